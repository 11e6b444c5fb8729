/*
 * Edits a test bank in a window and makes a preview, a program or a package from it. The whole
 * test is held in m_bank; the two pages mirror the part chosen by m_item, where 0 is the test
 * itself and 1 and up are its questions. A change in a box goes through edited() into the bank and
 * on to recheck(), which shows the notes; showItem() goes the other way and fills a page from the
 * bank. While m_filling is set, signals raised by the filling are ignored, so that they are not
 * read back as edits.
 */
#include "tools/author/gui/authorwindow.h"

#include "tools/author/core/authorpicture.h"
#include "tools/author/core/testprogram.h"
#include "tools/author/gui/picturefield.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

// Screen sizes of the lab's computers that a preview is shown at.
const QList<QSize> ScreenSizes = {{800, 600}, {1024, 768}, {1280, 1024}, {1366, 768}, {1920, 1080}};

QPlainTextEdit *TextBox(const QString &name, int lines, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    // Tab moves to the next field instead of typing a tab character into the text.
    box->setTabChangesFocus(true);
    // Room for `lines` rows of the box's font and 12 pixels more; longer text scrolls.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * lines + 12);
    return box;
}

QLineEdit *LineBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// Leaves an equal text alone: setPlainText would move the cursor to the start and drop the undo
// history, which the author would notice when the page is refilled after taking a picture.
void SetText(QPlainTextEdit *box, const QString &text)
{
    if (box->toPlainText() != text)
        box->setPlainText(text);
}

// The same rule for one-line boxes, where setText would send the cursor to the end and clear the
// undo history.
void SetText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

// Base name for an imported picture. For question 3, "picture" gives "q3" and "explanationPicture"
// gives "q3-explanation"; the opening picture has one name and ignores the number.
QString PictureBase(int question, const QString &field)
{
    if (field == u"openingPicture"_s)
        return u"opening"_s;
    return field == u"picture"_s ? u"q%1"_s.arg(question) : u"q%1-explanation"_s.arg(question);
}

} // namespace

AuthorWindow::AuthorWindow(const QString &programPath, QWidget *parent)
    : QMainWindow(parent)
    , m_programPath(programPath)
{
    setObjectName(u"AuthorWindow"_s);
    // The widgets must exist before newBank(), which fills the list and the test page and then
    // walks the note labels.
    buildWidgets();
    buildMenus();
    newBank();
    resize(1100, 800);
}

void AuthorWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(u"&Тест"_s);
    // `slot` may be a lambda or a member function; the action is returned so that a caller can add
    // a shortcut. With `this` as the connection's context, the lambdas are not called after the
    // window is gone.
    auto action = [this](QMenu *menu, const QString &name, const QString &text, auto slot) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // newBank() and openFolder() replace the bank without asking, so whoever calls them for the
    // author asks mayDiscard() first.
    action(file, u"newAction"_s, u"&Нов тест"_s, [this] {
        if (mayDiscard())
            newBank();
    })->setShortcut(QKeySequence::New);
    action(file, u"openAction"_s, u"&Отвори папка с тест…"_s, &AuthorWindow::chooseFolder)->setShortcut(QKeySequence::Open);
    action(file, u"openBuiltinAction"_s, u"Отвори &теста на програмата"_s, [this] {
        if (mayDiscard())
            openFolder(u":/bank"_s);
    });
    action(file, u"saveAction"_s, u"&Запиши"_s, &AuthorWindow::save)->setShortcut(QKeySequence::Save);
    action(file, u"saveAsAction"_s, u"Запиши &като…"_s, &AuthorWindow::saveAs);
    file->addSeparator();
    // close() passes through closeEvent, so leaving by the menu asks about unsaved changes too.
    action(file, u"closeAction"_s, u"&Изход"_s, &QWidget::close);
    QMenu *make = menuBar()->addMenu(u"&Програма"_s);
    action(make, u"previewAction"_s, u"&Преглед на въпроса"_s, [this] { openPreview(); })->setShortcut(Qt::Key_F5);
    action(make, u"makeProgramAction"_s, u"Направи &програмата с теста…"_s, &AuthorWindow::chooseProgramFile);
    action(make, u"makePackageAction"_s, u"Направи пакет за &Debian…"_s, &AuthorWindow::choosePackageFolder);
}

void AuthorWindow::buildWidgets()
{
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    auto *splitter = new QSplitter(Qt::Horizontal, central);

    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    m_items = new QListWidget(left);
    m_items->setObjectName(u"itemList"_s);
    leftLayout->addWidget(m_items);
    auto *add = new QPushButton(u"Добави въпрос"_s, left);
    add->setObjectName(u"addQuestion"_s);
    auto *remove = new QPushButton(u"Махни въпроса"_s, left);
    remove->setObjectName(u"removeQuestion"_s);
    leftLayout->addWidget(add);
    leftLayout->addWidget(remove);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(u"Екран:"_s, left));
    m_screenSize = new QComboBox(left);
    m_screenSize->setObjectName(u"screenSize"_s);
    // The QSize travels as the item's data; openPreview reads that and not the caption.
    for (const QSize &size : ScreenSizes)
        m_screenSize->addItem(u"%1 × %2"_s.arg(size.width()).arg(size.height()), size);
    // Index 1 is 1024 × 768, so a change in the order of ScreenSizes changes the default.
    m_screenSize->setCurrentIndex(1);
    sizeRow->addWidget(m_screenSize, 1);
    leftLayout->addLayout(sizeRow);
    auto *preview = new QPushButton(u"Преглед"_s, left);
    preview->setObjectName(u"previewButton"_s);
    preview->setToolTip(u"Показва въпроса така, както го вижда ученикът. Нищо не се записва."_s);
    leftLayout->addWidget(preview);
    connect(add, &QPushButton::clicked, this, &AuthorWindow::addQuestion);
    connect(remove, &QPushButton::clicked, this, &AuthorWindow::removeQuestion);
    connect(preview, &QPushButton::clicked, this, [this] { openPreview(); });
    // Row -1 means that no row is current, as in an emptied list. The flag keeps the window's own
    // setCurrentRow calls from coming back into showItem.
    connect(m_items, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0)
            showItem(row);
    });

    m_pages = new QStackedWidget(splitter);
    auto scrolled = [this](QWidget *page) {
        auto *area = new QScrollArea(m_pages);
        area->setWidget(page);
        area->setWidgetResizable(true);
        return area;
    };
    // The order matters: showItem picks index 0 for the test and 1 for a question.
    m_pages->addWidget(scrolled(buildTestPage()));
    m_pages->addWidget(scrolled(buildQuestionPage()));
    splitter->addWidget(left);
    splitter->addWidget(m_pages);
    splitter->setStretchFactor(1, 1);
    outer->addWidget(splitter, 1);

    outer->addWidget(new QLabel(u"Грешки и предупреждения на теста:"_s, central));
    m_allNotes = new QListWidget(central);
    m_allNotes->setObjectName(u"allNotes"_s);
    m_allNotes->setWordWrap(true);
    m_allNotes->setMaximumHeight(150);
    outer->addWidget(m_allNotes);
    // The number is taken out of the item before showItem runs, because its recheck clears this
    // list and deletes the item.
    connect(m_allNotes, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        showItem(item->data(Qt::UserRole).toInt());
    });
    setCentralWidget(central);
    setWindowTitle(u"Съставяне на тест"_s);
}

// Makes the label for one field's notes and registers it in m_noteLabels. The key has to equal the
// note's `field`, or the note appears only in the list at the bottom. Both pages share the map, so
// a key may be used once: a second insert would take the first label's place and leave that one
// hidden for good. The label has no parent until the form layout takes it in.
QLabel *AuthorWindow::noteLabel(const QString &field)
{
    auto *label = new QLabel;
    label->setObjectName(u"note_"_s + field);
    label->setWordWrap(true);
    // Shown literally, so that a "<" in a sentence is not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->hide();
    m_noteLabels.insert(field, label);
    return label;
}

QWidget *AuthorWindow::buildTestPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    // Adds a captioned box and, under it, the label for its notes; an empty key means that the box
    // gets no label.
    auto field = [&](const QString &caption, QWidget *box, const QString &key) {
        form->addRow(caption, box);
        if (!key.isEmpty())
            form->addRow(QString(), noteLabel(key));
    };
    m_title = LineBox(u"titleEdit"_s, page);
    m_title->setPlaceholderText(u"Главното заглавие; завършете го с „ - “"_s);
    m_topic = LineBox(u"topicEdit"_s, page);
    m_author = LineBox(u"authorEdit"_s, page);
    m_code = LineBox(u"codeEdit"_s, page);
    m_code->setPlaceholderText(u"Например KT_DEMO: имената на файловете на теста"_s);
    m_choiceCount = new QSpinBox(page);
    m_choiceCount->setObjectName(u"choiceCountSpin"_s);
    // The upper limit is also the number of choice rows that buildQuestionPage creates.
    m_choiceCount->setRange(1, MaxChoices);
    m_expectedResults = TextBox(u"expectedResultsEdit"_s, 4, page);
    m_directions = TextBox(u"directionsEdit"_s, 4, page);
    m_textbooksHeading = LineBox(u"textbooksHeadingEdit"_s, page);
    m_books = TextBox(u"booksEdit"_s, 4, page);
    m_books->setPlaceholderText(u"По един учебник на ред"_s);
    m_openingPicture = new PictureField(u"openingPicture"_s, u"Началната картинка"_s, page);
    field(u"Заглавие:"_s, m_title, u"title"_s);
    field(u"Тема:"_s, m_topic, QString());
    field(u"Автор:"_s, m_author, QString());
    field(u"Код на теста:"_s, m_code, u"code"_s);
    field(u"Отговори на въпрос:"_s, m_choiceCount, u"choiceCount"_s);
    field(u"Очаквани резултати:"_s, m_expectedResults, QString());
    field(u"Указания:"_s, m_directions, QString());
    field(u"Литература, заглавие:"_s, m_textbooksHeading, QString());
    field(u"Учебници:"_s, m_books, QString());
    field(QString(), m_openingPicture, u"openingPicture"_s);
    // Notes under "questions" have no box on this page, so their label stands alone.
    form->addRow(QString(), noteLabel(u"questions"_s));

    for (QLineEdit *box : {m_title, m_topic, m_author, m_code, m_textbooksHeading})
        connect(box, &QLineEdit::textChanged, this, &AuthorWindow::edited);
    for (QPlainTextEdit *box : {m_expectedResults, m_directions, m_books})
        connect(box, &QPlainTextEdit::textChanged, this, &AuthorWindow::edited);
    connect(m_choiceCount, &QSpinBox::valueChanged, this, &AuthorWindow::edited);
    connect(m_openingPicture, &PictureField::picked, this, [this](const QString &path) { takePicture(u"openingPicture"_s, path); });
    connect(m_openingPicture, &PictureField::removed, this, [this] {
        m_bank.openingPicture.clear();
        fillTestPage();
        recheck();
    });
    return page;
}

QWidget *AuthorWindow::buildQuestionPage()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_questionHeading = new QLabel(page);
    m_questionHeading->setObjectName(u"questionHeading"_s);
    form->addRow(m_questionHeading);
    m_text = TextBox(u"questionTextEdit"_s, 4, page);
    form->addRow(u"Въпрос:"_s, m_text);
    form->addRow(QString(), noteLabel(u"text"_s));

    // Each radio button sits in a row widget of its own, and Qt makes radio buttons exclusive by
    // themselves only among siblings. The group is what allows one correct answer across all rows.
    auto *correctGroup = new QButtonGroup(page);
    auto *choices = new QWidget(page);
    auto *choiceLayout = new QVBoxLayout(choices);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    // All MaxChoices rows are built once; fillQuestionPage hides those beyond the bank's
    // choiceCount. Object names and the group's ids count from 1, as q.correct does.
    for (int i = 0; i < MaxChoices; ++i) {
        m_choiceRows[i] = new QWidget(choices);
        auto *row = new QHBoxLayout(m_choiceRows[i]);
        row->setContentsMargins(0, 0, 0, 0);
        m_correct[i] = new QRadioButton(u"верен"_s, m_choiceRows[i]);
        m_correct[i]->setObjectName(u"correctRadio%1"_s.arg(i + 1));
        correctGroup->addButton(m_correct[i], i + 1);
        m_choices[i] = TextBox(u"choiceEdit%1"_s.arg(i + 1), 2, m_choiceRows[i]);
        row->addWidget(new QLabel(u"%1."_s.arg(i + 1), m_choiceRows[i]));
        row->addWidget(m_choices[i], 1);
        row->addWidget(m_correct[i]);
        choiceLayout->addWidget(m_choiceRows[i]);
        connect(m_choices[i], &QPlainTextEdit::textChanged, this, &AuthorWindow::edited);
        // Moving the mark switches one button off and another on; answering only the "on" gives
        // one edit instead of two.
        connect(m_correct[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                edited();
        });
    }
    form->addRow(u"Отговори:"_s, choices);
    form->addRow(QString(), noteLabel(u"choices"_s));
    form->addRow(QString(), noteLabel(u"correct"_s));

    m_weight = LineBox(u"weightEdit"_s, page);
    m_weight->setToolTip(u"Тежестта на въпроса в оценката: 1, 2, 0.5…"_s);
    form->addRow(u"Тежест:"_s, m_weight);
    form->addRow(QString(), noteLabel(u"weight"_s));
    m_hint = TextBox(u"hintEdit"_s, 3, page);
    form->addRow(u"Подсказка:"_s, m_hint);
    m_noHint = new QCheckBox(u"Въпросът нарочно е без подсказка"_s, page);
    m_noHint->setObjectName(u"noHintCheck"_s);
    form->addRow(QString(), m_noHint);
    form->addRow(QString(), noteLabel(u"hint"_s));
    m_explanation = TextBox(u"explanationEdit"_s, 5, page);
    form->addRow(u"Обяснение:"_s, m_explanation);
    form->addRow(QString(), noteLabel(u"explanation"_s));
    m_auxiliary = LineBox(u"auxiliaryEdit"_s, page);
    form->addRow(u"Спомагателен материал:"_s, m_auxiliary);
    m_picture = new PictureField(u"picture"_s, u"Картинка към въпроса"_s, page);
    form->addRow(m_picture);
    form->addRow(QString(), noteLabel(u"picture"_s));
    m_explanationPicture = new PictureField(u"explanationPicture"_s, u"Картинка към обяснението"_s, page);
    form->addRow(m_explanationPicture);
    form->addRow(QString(), noteLabel(u"explanationPicture"_s));

    for (QPlainTextEdit *box : {m_text, m_hint, m_explanation})
        connect(box, &QPlainTextEdit::textChanged, this, &AuthorWindow::edited);
    for (QLineEdit *box : {m_weight, m_auxiliary})
        connect(box, &QLineEdit::textChanged, this, &AuthorWindow::edited);
    connect(m_noHint, &QCheckBox::toggled, this, &AuthorWindow::edited);
    for (auto [field, box] : {std::pair{u"picture"_s, m_picture}, std::pair{u"explanationPicture"_s, m_explanationPicture}}) {
        // A copy that the lambdas can keep, since the loop's own variables are gone when the
        // signals arrive.
        const QString key = field;
        connect(box, &PictureField::picked, this, [this, key](const QString &path) { takePicture(key, path); });
        connect(box, &PictureField::removed, this, [this, key] {
            if (m_item < 1)
                return;
            AuthorQuestion &q = m_bank.questions[m_item - 1];
            (key == u"picture"_s ? q.picture : q.explanationPicture).clear();
            fillQuestionPage();
            recheck();
        });
    }
    return page;
}

// ---------------------------------------------------------------------------------------
// Between the form and the bank

void AuthorWindow::readTestPage()
{
    m_bank.title = m_title->text();
    m_bank.topic = m_topic->text();
    m_bank.author = m_author->text();
    m_bank.code = m_code->text();
    m_bank.expectedResults = m_expectedResults->toPlainText();
    m_bank.directions = m_directions->toPlainText();
    m_bank.textbooksHeading = m_textbooksHeading->text();
    // One book to a line, empty lines dropped: "A", an empty line and "B" give two books, and the
    // next fillTestPage shows them without the gap.
    m_bank.books = m_books->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    const int count = m_choiceCount->value();
    if (count != m_bank.choiceCount) {
        // Every question keeps its first choices; new ones start empty.
        m_bank.choiceCount = count;
        // From 3 to 5, a question with three choices gets two empty ones. From 5 to 3, empty
        // choices are taken off the end, but the first filled one stops the loop, so lowering the
        // count does not itself delete written text.
        for (AuthorQuestion &q : m_bank.questions) {
            while (q.choices.size() < count)
                q.choices << QString();
            while (q.choices.size() > count && q.choices.last().isEmpty())
                q.choices.removeLast();
        }
    }
}

void AuthorWindow::readQuestionPage()
{
    // Questions count from 1 and the list from 0, hence the -1 below; with the test itself
    // selected there is nothing to read.
    if (m_item < 1 || m_item > m_bank.questions.size())
        return;
    AuthorQuestion &q = m_bank.questions[m_item - 1];
    q.text = m_text->toPlainText();
    q.hint = m_hint->toPlainText();
    // An empty hint has two meanings: with the box ticked hasHint is true, the question has none
    // on purpose; unticked it is false, and the checker can tell the two apart.
    q.hasHint = !q.hint.isEmpty() || m_noHint->isChecked();
    // The tick means something only beside an empty hint, so it can be changed only then.
    m_noHint->setEnabled(q.hint.isEmpty());
    q.choices.clear();
    for (int i = 0; i < m_bank.choiceCount; ++i)
        q.choices << m_choices[i]->toPlainText();
    // With no button checked, q.correct keeps the value it had.
    for (int i = 0; i < MaxChoices; ++i) {
        if (m_correct[i]->isChecked())
            q.correct = i + 1;
    }
    // Kept as typed text, not as a number, so a half-written "0." reaches the checker as it
    // stands.
    q.weight = m_weight->text();
    q.explanation = m_explanation->toPlainText();
    q.auxiliary = m_auxiliary->text();
}

void AuthorWindow::fillTestPage()
{
    // Every box changed below emits its signal. Without the flag the first one would make edited()
    // read the boxes that are not filled yet, and their old contents would overwrite the bank.
    m_filling = true;
    SetText(m_title, m_bank.title);
    SetText(m_topic, m_bank.topic);
    SetText(m_author, m_bank.author);
    SetText(m_code, m_bank.code);
    // A count outside the range is shown as the nearest limit; the bank keeps its own value until
    // the page is next edited.
    m_choiceCount->setValue(qBound(1, m_bank.choiceCount, MaxChoices));
    SetText(m_expectedResults, m_bank.expectedResults);
    SetText(m_directions, m_bank.directions);
    SetText(m_textbooksHeading, m_bank.textbooksHeading);
    SetText(m_books, m_bank.books.join(u'\n'));
    // The bank stores a picture's name and, apart from it, the bytes under that name; a name
    // without an entry gives the field an empty value.
    m_openingPicture->showPicture(m_bank.openingPicture, m_bank.pictureFiles.value(m_bank.openingPicture));
    m_filling = false;
}

void AuthorWindow::fillQuestionPage()
{
    if (m_item < 1 || m_item > m_bank.questions.size())
        return;
    // The same guard as in fillTestPage: otherwise the first box set would copy the previous
    // question's remaining boxes into this one.
    m_filling = true;
    const AuthorQuestion &q = m_bank.questions[m_item - 1];
    m_questionHeading->setText(u"Въпрос %1 от %2"_s.arg(m_item).arg(m_bank.questions.size()));
    SetText(m_text, q.text);
    SetText(m_hint, q.hint);
    // The reverse of readQuestionPage: hasHint with an empty text can only be shown as a tick.
    m_noHint->setChecked(q.hasHint && q.hint.isEmpty());
    m_noHint->setEnabled(q.hint.isEmpty());
    for (int i = 0; i < MaxChoices; ++i) {
        const bool used = i < m_bank.choiceCount;
        m_choiceRows[i]->setVisible(used);
        // Hidden rows are emptied, and a question with fewer choices than the count shows empty
        // boxes for the rest, so nothing of the question shown before remains.
        SetText(m_choices[i], used && i < q.choices.size() ? q.choices[i] : QString());
        m_correct[i]->setChecked(q.correct == i + 1);
    }
    SetText(m_weight, q.weight);
    SetText(m_explanation, q.explanation);
    SetText(m_auxiliary, q.auxiliary);
    m_picture->showPicture(q.picture, m_bank.pictureFiles.value(q.picture));
    m_explanationPicture->showPicture(q.explanationPicture, m_bank.pictureFiles.value(q.explanationPicture));
    m_filling = false;
}

void AuthorWindow::fillQuestionList()
{
    m_filling = true;
    m_items->clear();
    // Row 0 is the test and row n is question n, so a row number serves directly as m_item.
    m_items->addItem(u"Тестът"_s);
    for (int i = 0; i < m_bank.questions.size(); ++i) {
        // Only the first line of the question is used, cut to 40 characters and an ellipsis, to
        // keep each entry short.
        QString text = m_bank.questions[i].text.section(u'\n', 0, 0);
        if (text.size() > 40)
            text = text.left(40) + u'…';
        // The text is put in last, so that a "%1" written in a question is left as it is.
        m_items->addItem(u"%1. %2"_s.arg(i + 1).arg(text));
    }
    // The flag is still set, so this does not open the item; callers follow with showItem(), whose
    // recheck also puts the error marks back on the new rows.
    m_items->setCurrentRow(m_item);
    m_filling = false;
}

// The common slot of the boxes on both pages. A real edit marks the test as modified, goes into
// the bank and has it checked again.
void AuthorWindow::edited()
{
    if (m_filling)
        return;
    m_modified = true;
    // Only the page in view matches m_item; the hidden one still holds whatever it showed last.
    if (m_item == 0)
        readTestPage();
    else
        readQuestionPage();
    recheck();
}

void AuthorWindow::recheck()
{
    // The whole bank is checked each time, not just the item in view, because the marks in the
    // list and the notes at the bottom cover all questions. It also runs when only the selection
    // changes, as the notes beside the fields depend on m_item.
    m_notes = CheckAuthorBank(m_bank);
    showNotes();
}

void AuthorWindow::showNotes()
{
    // Lines for the labels, grouped by field and taken only from notes on the item in view; the
    // list at the bottom gets them all.
    QHash<QString, QStringList> beside;
    m_allNotes->clear();
    QSet<int> withErrors;
    for (const AuthorNote &note : m_notes) {
        const bool error = note.severity == AuthorNote::Severity::Error;
        const QString line = (error ? u"Грешка: "_s : u"Предупреждение: "_s) + note.sentence;
        auto *item = new QListWidgetItem(line, m_allNotes);
        // Kept for itemActivated, which opens the question that the note is about.
        item->setData(Qt::UserRole, note.question);
        item->setForeground(error ? QColor(0xb0, 0, 0) : QColor(0x80, 0x50, 0));
        if (note.question == m_item)
            beside[note.field] << line;
        if (error)
            withErrors.insert(note.question);
    }
    // Goes through all labels and not just those with notes, so that a label whose fault has been
    // mended, or that belongs to the other item, is emptied and hidden.
    for (auto it = m_noteLabels.cbegin(); it != m_noteLabels.cend(); ++it) {
        const QStringList lines = beside.value(it.key());
        it.value()->setText(lines.join(u'\n'));
        it.value()->setVisible(!lines.isEmpty());
        // One error among the lines is enough to make the whole label red.
        it.value()->setStyleSheet(lines.join(QString()).contains(u"Грешка"_s) ? u"color: #b00000"_s : u"color: #805000"_s);
    }
    for (int row = 0; row < m_items->count(); ++row) {
        QListWidgetItem *item = m_items->item(row);
        QString text = item->text();
        // The old mark, a sign and a space, is two characters. It is taken off before a new one is
        // put on, or the marks would pile up with each check. A question's own text cannot be
        // mistaken for it, since its row begins with the number.
        if (text.startsWith(u"⚠ "_s))
            text = text.mid(2);
        item->setText(withErrors.contains(row) ? u"⚠ "_s + text : text);
    }
    // Takes the place of any earlier message, so a sentence that is meant to stay has to be shown
    // after the recheck, as saveTo does on its own.
    statusBar()->showMessage(HasErrors(m_notes)        ? u"Тестът има грешки: програмата с него не може да бъде направена."_s
                             : m_notes.isEmpty() ? u"Тестът е без грешки и предупреждения."_s
                                                 : u"Тестът е без грешки, с %1 предупреждения."_s.arg(m_notes.size()));
}

// ---------------------------------------------------------------------------------------
// Actions

void AuthorWindow::newBank()
{
    m_bank = AuthorBank();
    // A test starts with one question, the fewest that removeQuestion leaves.
    m_bank.questions << m_bank.newQuestion();
    // With no folder known, save() asks for one.
    m_folder.clear();
    m_modified = false;
    m_item = 0;
    fillQuestionList();
    showItem(0);
}

bool AuthorWindow::openFolder(const QString &folder)
{
    QString error;
    std::optional<AuthorBank> bank = ReadAuthorBank(folder, &error);
    // A folder that cannot be read leaves the open test, its folder and its modified state as they
    // were.
    if (!bank) {
        statusBar()->showMessage(error);
        return false;
    }
    m_bank = *std::move(bank);
    // The program's own test is read from its resources; it is saved elsewhere.
    m_folder = folder.startsWith(u':') ? QString() : folder;
    m_modified = false;
    m_item = 0;
    // The list comes before showItem, which selects a row in it and marks the rows with errors.
    fillQuestionList();
    showItem(0);
    return true;
}

bool AuthorWindow::saveTo(const QString &folder)
{
    QString error;
    // The folder and the modified flag change only after a successful write, so after a failure
    // the author is still asked before the changes are dropped.
    if (!WriteAuthorBank(m_bank, folder, &error)) {
        QMessageBox::warning(this, windowTitle(), error);
        return false;
    }
    m_folder = folder;
    m_modified = false;
    statusBar()->showMessage(u"Тестът е записан в %1."_s.arg(QDir::toNativeSeparators(folder)));
    return true;
}

void AuthorWindow::showItem(int item)
{
    // A number past the end selects the last question: with 4 questions, 6 becomes 4.
    m_item = qBound(0, item, int(m_bank.questions.size()));
    m_pages->setCurrentIndex(m_item == 0 ? 0 : 1);
    if (m_item == 0)
        fillTestPage();
    else
        fillQuestionPage();
    // Needed when the call came from a note or from code and not from a click in the list; the
    // flag keeps the selection from calling showItem again.
    if (m_items->currentRow() != m_item) {
        m_filling = true;
        m_items->setCurrentRow(m_item);
        m_filling = false;
    }
    recheck();
}

int AuthorWindow::currentItem() const
{
    return m_item;
}

void AuthorWindow::addQuestion()
{
    // At the limit the button does nothing.
    if (m_bank.questions.size() >= MaxQuestions)
        return;
    m_bank.questions << m_bank.newQuestion();
    m_modified = true;
    // The new question is the last one, so its number equals the new size.
    m_item = int(m_bank.questions.size());
    fillQuestionList();
    showItem(m_item);
}

void AuthorWindow::removeQuestion()
{
    // The test's own row cannot be removed, nor can the only question left.
    if (m_item < 1 || m_bank.questions.size() <= 1)
        return;
    m_bank.questions.removeAt(m_item - 1);
    m_modified = true;
    // The question that moves up is shown next: after removing 2 of 5 it is the former 3, now
    // number 2. After removing 5 of 5 there is none, and 4 is shown.
    m_item = qMin(m_item, int(m_bank.questions.size()));
    fillQuestionList();
    showItem(m_item);
}

// Imports a picture file into the bank for one field and returns whether it was taken. The bank is
// touched only after the import has succeeded, so a bad file leaves the earlier picture in place.
bool AuthorWindow::takePicture(const QString &field, const QString &path)
{
    // The two other fields belong to a question, so one has to be selected; the opening picture
    // belongs to the test.
    if (field != u"openingPicture"_s && m_item < 1)
        return false;
    const ImportedPicture picture = ImportPicture(path, PictureBase(m_item, field));
    if (!picture.error.isEmpty()) {
        statusBar()->showMessage(picture.error);
        return false;
    }
    // The bytes go in under the name that ImportPicture returned, replacing an entry of the same
    // name; the field below stores only that name.
    m_bank.pictureFiles.insert(picture.name, picture.bytes);
    m_modified = true;
    if (field == u"openingPicture"_s) {
        m_bank.openingPicture = picture.name;
        fillTestPage();
    } else {
        AuthorQuestion &q = m_bank.questions[m_item - 1];
        (field == u"picture"_s ? q.picture : q.explanationPicture) = picture.name;
        fillQuestionPage();
    }
    recheck();
    return true;
}

bool AuthorWindow::mayDiscard()
{
    if (!m_modified)
        return true;
    const auto answer = QMessageBox::question(this, windowTitle(), u"Тестът е променен. Да бъдат ли записани промените?"_s,
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                              QMessageBox::Save);
    if (answer == QMessageBox::Save) {
        save();
        // Saving can fail, or the folder dialog can be cancelled. The flag is then still set, and
        // the answer is no, so the test stays open.
        return !m_modified;
    }
    return answer == QMessageBox::Discard;
}

void AuthorWindow::closeEvent(QCloseEvent *event)
{
    if (mayDiscard())
        event->accept();
    else
        event->ignore();
}

void AuthorWindow::chooseFolder()
{
    if (!mayDiscard())
        return;
    const QString folder = QFileDialog::getExistingDirectory(this, u"Папка с тест (bank.json)"_s, m_folder);
    if (!folder.isEmpty())
        openFolder(folder);
}

void AuthorWindow::save()
{
    // A new test has no folder, and neither has the program's own test after it is opened.
    if (m_folder.isEmpty())
        saveAs();
    else
        saveTo(m_folder);
}

void AuthorWindow::saveAs()
{
    const QString folder = QFileDialog::getExistingDirectory(this, u"Папка, в която да бъде записан тестът"_s, m_folder);
    if (!folder.isEmpty())
        saveTo(folder);
}

// Makes the program from the bank in memory, so unsaved changes go into it. Returns outPath, or an
// empty string with the faults left in the status bar.
QString AuthorWindow::makeProgram(const QString &outPath)
{
    QStringList faults;
    if (!WriteTestProgram(m_programPath, m_bank, outPath, &faults)) {
        statusBar()->showMessage(faults.join(u' '));
        return {};
    }
    statusBar()->showMessage(u"Програмата с теста е в %1."_s.arg(QDir::toNativeSeparators(outPath)));
    return outPath;
}

// Also works from the bank in memory; an empty result means failure, with the faults in the status
// bar.
QString AuthorWindow::makePackage(const QString &outFolder, const QString &version)
{
    PackageRequest request;
    request.programPath = m_programPath;
    request.outFolder = outFolder;
    request.version = version;
    QStringList faults;
#ifdef Q_OS_WIN
    const QString deb = MakeWindowsInstaller(m_bank, request, &faults);
#else
    const QString deb = MakeDebianPackage(m_bank, request, &faults);
#endif
    statusBar()->showMessage(deb.isEmpty() ? faults.join(u' ') : u"Пакетът е %1."_s.arg(QDir::toNativeSeparators(deb)));
    return deb;
}

void AuthorWindow::chooseProgramFile()
{
    const QString name = PackageNameForCode(m_bank.code);
    // Proposes the name that the package's program would have, "dlt-kt-demo" for KT_DEMO, or
    // "dlt-test" when the code gives no name.
    const QString path = QFileDialog::getSaveFileName(this, u"Програмата с теста"_s,
                                                      QDir::home().filePath(name.isEmpty() ? u"dlt-test"_s : name));
    if (path.isEmpty())
        return;
    // makeProgram has just put its faults in the status bar and the box repeats them, so no other
    // message may be shown in between.
    if (makeProgram(path).isEmpty())
        QMessageBox::warning(this, windowTitle(), statusBar()->currentMessage());
}

void AuthorWindow::choosePackageFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, u"Папка за пакета"_s, QDir::homePath());
    if (folder.isEmpty())
        return;
    // The time runs from year to minute with a fixed width, giving for example
    // "1.21+202601021005-1", so dpkg takes a later build for the newer one. UTC keeps that order
    // when local clocks are set back. Two builds within one minute get the same version.
    const QString version = u"1.21+"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMddHHmm"_s) + u"-1"_s;
    if (makePackage(folder, version).isEmpty())
        QMessageBox::warning(this, windowTitle(), statusBar()->currentMessage());
}

AuthorPreview *AuthorWindow::openPreview()
{
    // The earlier preview is deleted first, so the window has at most one open.
    if (m_preview)
        delete m_preview;
    QString error;
    const QSize size = m_screenSize->currentData().toSize();
    // With the test itself selected m_item is 0 and question 1 is shown. The bank is passed as it
    // stands, saved or not, and `this` as parent makes the preview end with the window.
    m_preview = AuthorPreview::open(m_bank, qMax(1, m_item), size, m_previewMaker, &error, this);
    if (!m_preview)
        statusBar()->showMessage(error);
    return m_preview;
}

} // namespace dlt
