#include "app/mainform.h"

#include "app/firstshow.h"
#include "bank/testbank.h"
#include "bank/textnumber.h"
#include "layout/appearance.h"
#include "layout/formdesign.h"
#include "layout/fontfamily.h"
#include "platform/platform.h"
#include "ui/cwiat.h"
#include "ui/entrycombobox.h"
#include "ui/focusring.h"
#include "ui/paint/bandedstyle.h"
#include "ui/paint/boxtext.h"
#include "ui/paint/glyphwarmup.h"
#include "ui/paint/keptframestyle.h"
#include "ui/paint/paintcaches.h"
#include "ui/paint/programstyle.h"
#include "ui/pictureviewer.h"
#include "ui/proportionallayout.h"
#include "ui/ribbonshape.h"
#include "ui/textbox.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QThreadPool>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

const auto DesignFont = u"Times New Roman"_s;

// The start instructions: seven lines, each opened by a tab and closed by a line break.
const QStringList StartInstructions = {
    u"Тук може да се изписва  обяснение към дискутирания въпрос, ако това не е забранено"_s,
    u"За да започнете теста  трябва да:"_s,
    u"1) въведете името си;"_s,
    u"2) изберете и  посочите  номера си в клас;"_s,
    u"3) изберете и  посочите  класа си"_s,
    u"4) да натиснете бутон \"Въведи\""_s,
    u"Внимание! Прескачането на въпрос се оценява като грешен отговор."_s,
};

QString StartInstructionsText()
{
    QString text;
    for (const QString &line : StartInstructions)
        text += u'\t' + line + u'\n';
    return text;
}

QString InitialExplanationText()
{
    const QString indent(14, u' ');
    QString text = indent + u"Това са начални инструкции за динамичен обучващ тест.\t\n"_s;
    text += indent + StartInstructions[0] + u'\n';
    for (int line = 1; line < StartInstructions.size(); ++line)
        text += u'\t' + StartInstructions[line] + u'\n';
    return text;
}

void setBackColour(QWidget *w, QPalette::ColorRole role, quint32 value)
{
    QPalette p = w->palette();
    p.setColor(role, FromBgr(value));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QFont designFont(double points, bool bold = false, bool italic = false)
{
    QFont font(DrawnFamily(DesignFont));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

TextBox *makeTextBox(QWidget *parent, const QString &name, const QFont &font)
{
    auto *box = new TextBox(parent); // copying locked until the configuration allows it
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFont(font);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    return box;
}

QLineEdit *makeInfoBox(QWidget *parent, const QString &name, const QString &text)
{
    // The text after the font: a text given first is laid out in the default font as well.
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(designFont(12));
    box->setText(text);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Window));
    box->setPalette(p);
    return box;
}

QPushButton *makeButton(QWidget *parent, int index, const QString &caption, const QFont &font)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(u"cmdTest(%1)"_s.arg(index));
    button->setFont(font);
    button->setFocusPolicy(Qt::StrongFocus);
    // Enter presses the focused button as Space does; outside a dialog a button takes Enter
    // only when it is marked as a default one.
    button->setAutoDefault(true);
    return button;
}

// The arrows of the back and forward buttons: a white arrow on a green disc lit from the top
// left, drawn at the size the button asks for (twice or more of it on a scaled screen) and
// kept. The style's own arrows are image files, and the first image file read costs the
// start-up more than all the drawing.
class ArrowIconEngine : public QIconEngine
{
public:
    explicit ArrowIconEngine(Qt::ArrowType direction) : m_direction(direction) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const quint64 key = quint64(size.width()) << 40 | quint64(size.height()) << 8 | quint64(mode);
        if (const auto kept = m_drawn.constFind(key); kept != m_drawn.cend())
            return *kept;
        QPixmap drawn = draw(size);
        // Disabled and selected arrows are derived by the style, as it does for its own icons.
        if (mode != QIcon::Normal && mode != QIcon::Active) {
            QStyleOption option;
            option.palette = QApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        m_drawn.insert(key, drawn);
        return drawn;
    }

    QIconEngine *clone() const override { return new ArrowIconEngine(m_direction); }

private:
    QPixmap draw(const QSize &size) const
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // A unit square, centred in the pixmap.
        const int side = qMin(size.width(), size.height());
        painter.translate((size.width() - side) / 2.0, (size.height() - side) / 2.0);
        painter.scale(side, side);
        QLinearGradient light(0.2, 0.2, 0.62, 0.62);
        light.setColorAt(0, QColor(0x7e, 0xc3, 0x3b));
        light.setColorAt(1, QColor(0x3a, 0x77, 0x14));
        painter.setPen(QPen(QColor(0x0c, 0x4e, 0x00), 0.045));
        painter.setBrush(light);
        painter.drawEllipse(QPointF(0.5, 0.5), 0.44, 0.44);
        if (m_direction == Qt::RightArrow) {
            painter.translate(1, 0);
            painter.scale(-1, 1);
        }
        painter.setPen(QPen(Qt::white, 0.14, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF{{0.47, 0.25}, {0.245, 0.5}, {0.47, 0.75}});
        painter.drawLine(QPointF(0.27, 0.5), QPointF(0.79, 0.5));
        return pixmap;
    }

    Qt::ArrowType m_direction;
    QHash<quint64, QPixmap> m_drawn;
};

} // namespace

MainForm::MainForm(Platform &platform, const TestBank &bank, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_platform(platform)
    , m_bank(bank)
    , m_session(platform, bank, static_cast<RunView &>(*this))
{
    setObjectName(u"MainForm"_s);
    // Twips become pixels at the screen's own resolution.
    if (const QScreen *shown = screen())
        SetScreenResolution(shown->logicalDotsPerInch());
    const bool caches = PaintCaches::Enabled();
    if (caches)
        ProgramStyle::Install();
    // The raster engine hands a fill of many rows to the global thread pool and waits for
    // it; the pool's threads end after 30 s without work, and a student reads a question
    // for longer than that, so the next click would wait for new threads to be made. The
    // threads the first paint makes are kept instead (the setting holds for threads made
    // after it).
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    buildControls();
    buildMenus();
    new FirstShow(this);
    if (caches) {
        m_warmUp = new GlyphWarmUp(this, bank);
        m_warmUp->addLaterCaption(button(Command::Enter), HelpCaption);
    }
}

MainForm::~MainForm() = default;

void MainForm::buildControls()
{
    m_surface = new QWidget(this);
    m_surface->setObjectName(u"MainFormSurface"_s);
    setCentralWidget(m_surface);
    setBackColour(m_surface, QPalette::Window, 0x808080);
    setFont(designFont(12));
    m_layout = new ProportionalLayout(m_surface);
    // On a window too small for the design's fonts, every control's font shrinks with it.
    m_layout->setFontReference(QSizeF(FontReferenceWidth, FontReferenceHeight));
    m_answerGroup = new QButtonGroup(this);
    m_answerGroup->setExclusive(true);

    // Every control of the design's table, in its order, each at its design place.
    std::vector<std::pair<QWidget *, const FormControl *>> made;
    for (const FormControl &row : MainFormDesign()) {
        QWidget *control = makeControl(row);
        if (row.toolTip.size())
            control->setToolTip(row.toolTip);
        if (!row.enabled)
            control->setEnabled(false);
        if (!row.shown)
            control->hide();
        made.emplace_back(control, &row);
    }

    // What each control does beyond its row.
    static_cast<TextBox *>(m_questionBox)->setSmallestFontShare(QuestionFontShare); // a long question is shown smaller
    for (int slot = 1; slot <= 6; ++slot) {
        QRadioButton *choice = m_choiceButtons[size_t(slot)];
        m_answerGroup->addButton(choice, slot);
        connect(choice, &QRadioButton::toggled, this, [this, slot](bool checked) {
            if (checked && !m_selectingInCode)
                forward([this, slot] { m_session.choose(slot); });
        });
    }
    for (int number = 1; number <= 30; ++number)
        m_numberCombo->addItem(number < 10 ? u" "_s + QString::number(number) : QString::number(number));
    for (int grade : {9, 10, 11, 12})
        for (const QString &letter : {u"а"_s, u"б"_s, u"в"_s, u"г"_s, u"д"_s, u"е"_s})
            m_classCombo->addItem((grade < 10 ? u" "_s : QString()) + QString::number(grade) + letter);
    for (QComboBox *combo : {m_numberCombo, m_classCombo}) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        // The list offers what matches the typed text, anywhere in an entry; what the
        // student types is what is registered, never completed into another entry.
        combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
        combo->completer()->setFilterMode(Qt::MatchContains);
    }
    button(Command::Back)->setIcon(QIcon(new ArrowIconEngine(Qt::LeftArrow)));
    button(Command::Forward)->setIcon(QIcon(new ArrowIconEngine(Qt::RightArrow)));
    for (int i = 0; i < CommandCount; ++i)
        connect(m_commands[size_t(i)], &QPushButton::clicked, this, [this, i] { onCommand(Command(i)); });

    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(u"Timer1"_s);
    m_clockTimer->setInterval(1000);
    m_clockTimer->setTimerType(Qt::PreciseTimer);
    connect(m_clockTimer, &QTimer::timeout, this, &MainForm::onTimer1);
    m_revealTimer = new QTimer(this);
    m_revealTimer->setObjectName(u"Timer2"_s);
    m_revealTimer->setInterval(0);
    m_revealTimer->setTimerType(Qt::PreciseTimer);
    connect(m_revealTimer, &QTimer::timeout, this, &MainForm::onTimer2);

    // Every control by its slot of the proportional layout, at its design place.
    for (const auto &[control, row] : made) {
        if (row->slot < 0)
            continue;
        QRect place = TwipsToPixels(row->twips);
        if (row->kind == FormKind::ComboBox)
            place.setHeight(control->sizeHint().height());
        control->setGeometry(place);
        m_layout->addControl(control, row->slot);
    }

    // The text boxes' frames and the line edits' panels, drawn once for each state (see
    // KeptFrameStyle).
    if (PaintCaches::Enabled()) {
        auto *frames = new KeptFrameStyle(QStyleFactory::create(ProgramStyle::Key(style())));
        frames->setParent(this);
        for (QPlainTextEdit *box : textBoxes())
            box->setStyle(frames);
        m_directionsBox->setStyle(frames);
        for (QLineEdit *line : {m_nameBox, m_counterBox, m_percentBox, m_gradeBox, m_holdBox})
            line->setStyle(frames);
        for (QPushButton *command : m_commands)
            command->setStyle(frames);
        for (int slot = 1; slot <= 6; ++slot)
            m_choiceButtons[size_t(slot)]->setStyle(frames);
    }

    // The boxes' first texts: the design's, the explanation box's and the start instructions.
    for (const auto &[control, row] : made) {
        if (row->kind == FormKind::TextBox && row->text.size())
            SetBoxText(static_cast<QPlainTextEdit *>(control), row->text);
    }
    SetBoxText(m_explanationBox, InitialExplanationText());
    SetBoxText(m_directionsBox, StartInstructionsText());

    // The tall scroll bars, drawn as the style draws them but in bands (see BandedScrollBarStyle).
    if (PaintCaches::Enabled()) {
        auto *bands = new BandedScrollBarStyle(QStyleFactory::create(ProgramStyle::Key(style())));
        bands->setParent(this);
        for (QPlainTextEdit *box : textBoxes())
            box->verticalScrollBar()->setStyle(bands);
        m_directionsBox->verticalScrollBar()->setStyle(bands);
        m_picture->VScroll_T()->setStyle(bands);
    }

    // What a screen reader says of each control. A button with a caption is named by it and
    // a control with a tooltip is described by it, as the toolkit does when neither is set;
    // everything else is named by its row.
    for (const auto &[control, row] : made) {
        if (row->accessibleName.size())
            control->setAccessibleName(row->accessibleName);
        if (row->accessibleDescription.size())
            control->setAccessibleDescription(row->accessibleDescription);
    }
    describeChoices();

    // The keyboard walks the window as it stands on screen: the registration (the name box
    // takes the focus first), the question and its answers (one stop: the arrows move between
    // the option buttons), then the rest row by row from the top, each row left to right.
    // The choice boxes are reached by the mouse only: their option buttons carry their text.
    QWidget *tabOrder[] = {m_nameBox,
                           m_numberCombo,
                           m_classCombo,
                           button(Command::Enter),
                           m_questionBox,
                           m_choiceButtons[1],
                           m_choiceButtons[2],
                           m_choiceButtons[3],
                           m_choiceButtons[4],
                           m_choiceButtons[5],
                           m_choiceButtons[6],
                           m_explanationBox,
                           button(Command::Back),
                           button(Command::Forward),
                           m_counterBox,
                           m_percentBox,
                           m_gradeBox,
                           button(Command::Explain),
                           button(Command::Evaluate),
                           button(Command::Eliminate),
                           m_holdBox};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    for (int slot = 1; slot <= 6; ++slot)
        m_choiceBoxes[size_t(slot)]->setFocusPolicy(Qt::ClickFocus);

    new FocusRing(m_surface);

    // Key preview: the window sees every key before the focused control does.
    // (The application-wide filter sees each event once per receiver, so every check below
    // names the receiver it acts on.)
    qApp->installEventFilter(this);

    resize(TwipsToPixels(DesignClientWidth), TwipsToPixels(DesignClientHeight));
}

QWidget *MainForm::makeControl(const FormControl &row)
{
    const auto fontOf = [](const FormControl &r) {
        return designFont(r.font->points, r.font->bold, r.font->italic);
    };
    const auto pointerOf = [](FormPointer pointer) {
        switch (pointer) {
        case FormPointer::WhatsThis:
            return Qt::WhatsThisCursor;
        case FormPointer::Forbidden:
            return Qt::ForbiddenCursor;
        case FormPointer::SizeAll:
            return Qt::SizeAllCursor;
        case FormPointer::SizeHorizontal:
            return Qt::SizeHorCursor;
        case FormPointer::Default:
            break;
        }
        return Qt::ArrowCursor;
    };
    const QString &name = row.objectName;
    // The index of a group's member ("cmdTest(4)" is 4); 0 for a single control.
    const qsizetype open = name.indexOf(u'(');
    const int index = open < 0 ? 0 : QStringView(name).sliced(open + 1, name.size() - open - 2).toInt();
    switch (row.kind) {
    case FormKind::TextBox: {
        TextBox *box = makeTextBox(m_surface, name, fontOf(row));
        setBackColour(box, QPalette::Base, *row.backColour);
        box->viewport()->setCursor(pointerOf(row.pointer));
        if (name == u"Text_Dru(5)"_s)
            m_directionsBox = box;
        else if (index == 0)
            m_questionBox = box;
        else if (index == ExplanationSlot)
            m_explanationBox = box;
        else
            m_choiceBoxes[size_t(index)] = box;
        return box;
    }
    case FormKind::AnswerFrame:
        m_answerFrame = new QFrame(m_surface);
        m_answerFrame->setObjectName(name);
        m_answerFrame->setFrameShape(QFrame::NoFrame);
        setBackColour(m_answerFrame, QPalette::Window, *row.backColour);
        return m_answerFrame;
    case FormKind::OptionButton: {
        auto *choice = new QRadioButton(m_answerFrame);
        choice->setObjectName(name);
        choice->setEnabled(row.enabled);
        choice->setFont(fontOf(row));
        setBackColour(choice, QPalette::Window, *row.backColour);
        m_choiceButtons[size_t(index)] = choice;
        return choice;
    }
    case FormKind::NameEntry:
        m_nameBox = new QLineEdit(m_surface);
        m_nameBox->setObjectName(name);
        m_nameBox->setMaxLength(40);
        m_nameBox->setFont(fontOf(row));
        return m_nameBox;
    case FormKind::InfoBox: {
        QLineEdit *box = makeInfoBox(m_surface, name, row.text);
        box->setCursor(pointerOf(row.pointer));
        QLineEdit **boxes[] = {nullptr, &m_counterBox, &m_percentBox, &m_gradeBox, &m_holdBox};
        *boxes[index] = box;
        return box;
    }
    case FormKind::ComboBox: {
        auto *combo = new EntryComboBox(m_surface);
        combo->setObjectName(name);
        // The font first, so that the edit field is made in it.
        combo->setFont(fontOf(row));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        (index == 0 ? m_numberCombo : m_classCombo) = combo;
        return combo;
    }
    case FormKind::CommandButton: {
        QPushButton *command = makeButton(m_surface, index, row.text, fontOf(row));
        if (row.pointer != FormPointer::Default)
            command->setCursor(pointerOf(row.pointer));
        m_commands[size_t(index)] = command;
        return command;
    }
    case FormKind::Label: {
        auto *label = new QLabel(row.text, m_surface);
        label->setObjectName(name);
        if (index == 0) {
            label->setAlignment(Qt::AlignCenter);
            m_timeLabel = label;
        } else {
            m_fontCaption = label;
        }
        return label;
    }
    case FormKind::Ribbon:
        m_ribbonShapes[size_t(index)] = RibbonShape::CreateRibbon(index, m_surface);
        m_ribbonShapes[size_t(index)]->setObjectName(name);
        return m_ribbonShapes[size_t(index)];
    case FormKind::Picture:
        m_picture = new PictureViewer(m_surface);
        return m_picture;
    case FormKind::PictureScrollBar:
        return name == u"HScroll_T"_s ? m_picture->HScroll_T() : m_picture->VScroll_T();
    case FormKind::FontList:
        m_fontList = new QListWidget(m_surface);
        m_fontList->setObjectName(name);
        return m_fontList;
    }
    Q_UNREACHABLE();
}

void MainForm::buildMenus()
{
    auto makeAction = [this](const QString &name, const QString &caption) {
        auto *action = new QAction(caption, this);
        action->setObjectName(name);
        return action;
    };
    QMenuBar *bar = menuBar();
    m_exitAction = makeAction(u"mnuKrajtest"_s, u"&Изход"_s);
    connect(m_exitAction, &QAction::triggered, this, [this] { forward([this] { m_session.confirmExit(); }); });
    bar->addAction(m_exitAction);

    m_appearanceAction = makeAction(u"mnu_cwiat_fint"_s, u"&Цвят/шрифт"_s);
    connect(m_appearanceAction, &QAction::triggered, this, &MainForm::showAppearanceDialog);
    bar->addAction(m_appearanceAction);

    m_helpMenu = new QMenu(u"&Помощ"_s, this);
    m_helpMenu->setObjectName(u"mnu_help"_s);
    QAction *aboutTest = makeAction(u"mnu_help_Za_Test"_s, u"&За теста"_s);
    QAction *textbooks = makeAction(u"mnu_help_Odobr_uchebn"_s, u"&Одобрени учебници"_s);
    QAction *expected = makeAction(u"mnu_help_Ochakw_rez"_s, u"О&чаквани резултати"_s);
    m_materialInfoAction = makeAction(u"mnu_help_dopuln_pomosh"_s, u"&Информация за материала на теста"_s);
    QAction *questionMaterial = makeAction(u"mnu_help_dopuln_wypros"_s, u"&Спомагателен материал за въпроса"_s);
    questionMaterial->setEnabled(false);
    for (QAction *item : {aboutTest, textbooks, expected, m_materialInfoAction, questionMaterial})
        m_helpMenu->addAction(item);
    bar->addMenu(m_helpMenu);
    connect(aboutTest, &QAction::triggered, this, [this] { showHelpText(m_directionsBox->toPlainText()); });
    connect(textbooks, &QAction::triggered, this, [this] {
        QString text;
        for (const QString &row : m_bank.answerList(0))
            text += row + u'\n';
        showHelpText(text);
    });
    connect(expected, &QAction::triggered, this, [this] { showHelpText(m_bank.questionText(0)); });
    connect(m_materialInfoAction, &QAction::triggered, this,
            [this] { forward([this] { m_session.showMaterialInfo(); }); });

    auto *authors = new QMenu(u"&Автори"_s, this);
    authors->setObjectName(u"mnu_awtori"_s);
    m_testAuthorAction = makeAction(u"awtor_T"_s, u"Автор на теста: "_s);
    authors->addAction(m_testAuthorAction);
    authors->addAction(makeAction(u"awtor_P"_s,
                                  u"&Дизайн и програмиране: екипът на проекта \"Динамичен обучаващ тест\""_s));
    bar->addMenu(authors);
}

// ---------------------------------------------------------------------------------------
// Start-up

bool MainForm::Load()
{
    m_testAuthorAction->setText(m_bank.metadataRow(2));
    if (!m_session.openConfiguration())
        return false;
    fillFontList();
    if (!m_session.readConfiguration())
        return false;
    for (QPlainTextEdit *box : textBoxes())
        SetCopyLocked(box, m_session.settings().locksCopying());
    // Choice rows beyond the test's number of choices.
    for (int slot = 6; slot > m_session.run().ChoiceCount; --slot) {
        m_choiceBoxes[size_t(slot)]->hide();
        m_choiceButtons[size_t(slot)]->hide();
    }
    m_session.takeLayoutSnapshot();
    m_layout->setRatios(m_session.layoutRatios());
    m_session.showStartScreen();
    return true;
}

void MainForm::fillFontList()
{
    m_appearance = DefaultAppearanceList();
    // The system's fonts from its 19th on; indices past the last font add nothing.
    const QStringList fonts = m_platform.ScreenFonts();
    for (int i = 0; i + 18 < fonts.size(); ++i)
        m_appearance << fonts[i + 18];
    m_fontList->clear();
    m_fontList->addItems(m_appearance);
}

void MainForm::closeEvent(QCloseEvent *event)
{
    // The window has no close box: a run ends only through "Изход", the last obligatory
    // question or the time limit, so that its results are written. A close request from
    // elsewhere (a key of the window manager) is refused until the program has ended.
    if (m_session.ended())
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------------------------------
// Gestures

template<typename Gesture>
void MainForm::forward(Gesture gesture)
{
    if (m_session.ended())
        return;
    gesture();
    updateAnswerTabStop();
    describeChoices();
}

void MainForm::onCommand(Command command)
{
    switch (command) {
    case Command::Enter: {
        const bool registered = m_session.registered();
        forward([this] {
            m_session.enter({m_classCombo->currentText(), m_numberCombo->currentText(), m_nameBox->text()});
        });
        if (!registered && m_session.registered() && m_warmUp)
            m_warmUp->prepareQuestions(m_session.questionBoxTexts());
        break;
    }
    case Command::Evaluate:
        forward([this] { m_session.evaluate(); });
        break;
    case Command::Explain:
        forward([this] { m_session.explain(); });
        break;
    case Command::Back:
        forward([this] { m_session.goBack(); });
        break;
    case Command::Forward:
        forward([this] { m_session.goForward(); });
        break;
    case Command::Eliminate:
        forward([this] { m_session.eliminate(); });
        break;
    }
}

void MainForm::onTimer1()
{
    if (m_session.ended() || !m_clockTimer->isActive())
        return;
    forward([this] {
        if (const int next = m_session.tick(); next >= 0)
            m_clockTimer->start(next);
    });
}

void MainForm::onTimer2()
{
    if (m_session.ended() || !m_revealTimer->isActive())
        return;
    if (const int next = m_session.revealTick(); next >= 0)
        m_revealTimer->start(next);
}

void MainForm::showAppearanceDialog()
{
    if (m_session.ended())
        return;
    Cwiat dialog(m_appearance, this);
    dialog.exec();
    if (dialog.saved())
        m_appearance = dialog.appearanceList();
    applyAppearance();
}

void MainForm::applyAppearance()
{
    auto row = [this](int k) { return quint32(qint64(LeadingNumber(m_appearance.value(k)))); };
    setBackColour(m_surface, QPalette::Window, row(3));
    setBackColour(m_answerFrame, QPalette::Window, row(3));
    for (QPlainTextEdit *box : textBoxes()) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, FromBgr(row(7)));
        p.setColor(QPalette::Text, FromBgr(row(11)));
        box->setPalette(p);
        QFont font = box->font(); // bold and italic stay as designed
        if (!m_appearance.value(1).isEmpty())
            font.setFamily(m_appearance.value(1));
        box->setFont(font);
        // The layout shows the size chosen scaled to the window, never larger.
        if (const int points = int(row(2)); points > 0)
            m_layout->setFontPoints(box, points);
    }
    for (Command command : {Command::Enter, Command::Evaluate, Command::Explain, Command::Back, Command::Forward})
        setBackColour(button(command), QPalette::Button, row(15));
}

void MainForm::showHelpText(const QString &text)
{
    if (!m_session.ended())
        SetBoxText(m_explanationBox, text);
}

bool MainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (m_session.ended())
        return QMainWindow::eventFilter(watched, event);
    if (watched == m_surface && event->type() == QEvent::Resize) {
        m_session.clientResized(float(PixelsToTwips(m_surface->width())), float(PixelsToTwips(m_surface->height())));
    } else if (event->type() == QEvent::KeyPress) {
        // A key reaches the focused control first, then its parents while they ignore it.
        QWidget *focused = QApplication::focusWidget();
        const bool firstReceiver = focused ? watched == focused : watched == this;
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (firstReceiver && widget && widget->window() == this && key->key() == Qt::Key_Control
            && m_session.settings().locksCopying())
            onCopyKey();
    } else if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == m_surface) {
            // Only a press on the surface itself, not one that a control passed on.
            if (mouse->button() == Qt::RightButton && !m_surface->childAt(mouse->position().toPoint())) {
                m_helpMenu->popup(mouse->globalPosition().toPoint());
                m_platform.EmptyClipboard();
            }
        } else if (m_session.settings().locksCopying()) {
            for (QPlainTextEdit *box : textBoxes())
                if (watched == box->viewport())
                    onTextBoxMouse(box, mouse->button());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

namespace {

// Shrinks the selection of a text control to one character from the selection's start.
void collapseSelection(QWidget *focused)
{
    if (auto *box = qobject_cast<QPlainTextEdit *>(focused)) {
        QTextCursor cursor = box->textCursor();
        const int start = cursor.selectionStart();
        cursor.setPosition(start);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        return;
    }
    QLineEdit *line = qobject_cast<QLineEdit *>(focused);
    if (auto *combo = qobject_cast<QComboBox *>(focused))
        line = combo->lineEdit();
    if (line) {
        const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        line->setSelection(start, 1);
    }
}

} // namespace

void MainForm::onCopyKey()
{
    collapseSelection(QApplication::focusWidget());
    m_platform.EmptyClipboard();
}

void MainForm::onTextBoxMouse(QPlainTextEdit *box, Qt::MouseButton pressed)
{
    if (pressed != Qt::LeftButton && pressed != Qt::RightButton)
        return;
    const QTextCursor cursor = box->textCursor();
    if (cursor.selectionEnd() - cursor.selectionStart() > 1) {
        QWidget *focused = QApplication::focusWidget();
        collapseSelection(focused ? focused : box);
    }
    if (pressed == Qt::RightButton)
        m_platform.EmptyClipboard();
}

} // namespace dlt
