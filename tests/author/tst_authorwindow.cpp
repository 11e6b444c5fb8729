// The author's window, driven by its controls' objectNames offscreen: a teacher's test made
// in it (a new code, three questions, a picture dropped in) is a bank the program's build
// takes and a program that runs it; the bank check's faults and warnings appear beside the
// field they concern as the teacher types; every bank of the tree opens; the preview shows a
// question through the program's own window and writes nothing.
#include "teacherbank.h"

#include "../fileio.h"
#include "app/mainform.h"
#include "bank/bankreview.h"
#include "bank/joinedbank.h"
#include "bank/testbank.h"
#include "config/messages.h"
#include "tools/author/core/testprogram.h"
#include "tools/author/gui/authorwindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace dlt;
using namespace dlt::test;

namespace {

const QString SourceDir = QStringLiteral(DLT_SOURCE_DIR);

template<typename T>
T *Find(const QWidget &window, const QString &name)
{
    T *control = window.findChild<T *>(name);
    if (!control)
        qWarning("no control %s", qPrintable(name));
    return control;
}

// Key presses that carry the characters, Cyrillic ones too (QTest's key clicks take ASCII
// only), a line break as Return.
void KeyIn(QWidget *box, const QString &text)
{
    for (const QChar c : text) {
        const int key = c == u'\n' ? int(Qt::Key_Return) : 0;
        const QString typed = c == u'\n' ? QString() : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(box, &release);
    }
}

// Types a text into a box as the teacher does, replacing what it held.
bool Type(const QWidget &window, const QString &name, const QString &text)
{
    if (auto *line = window.findChild<QLineEdit *>(name); line && line->isEnabled()) {
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        KeyIn(line, text);
        return line->text() == text;
    }
    if (auto *box = window.findChild<QPlainTextEdit *>(name); box && box->isEnabled()) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        KeyIn(box, text);
        return box->toPlainText() == text;
    }
    qWarning("no enabled text box %s", qPrintable(name));
    return false;
}

bool Click(const QWidget &window, const QString &name)
{
    auto *button = window.findChild<QAbstractButton *>(name);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

// A file dragged from a file manager onto a picture field and dropped there (the drop goes
// to the widget that accepted the drag's entry).
void Drop(QWidget *field, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &drop);
}

QString NoteBeside(const QWidget &window, const QString &field)
{
    auto *label = window.findChild<QLabel *>(u"note_"_s + field);
    return label && label->isVisibleTo(&window) ? label->text() : QString();
}

// Every file under a folder with its content.
QMap<QString, QByteArray> Snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, QFileInfo(path).isDir() ? QByteArray("(folder)") : ReadAll(path));
    }
    return files;
}

// A preview platform that answers every message box No and records it.
class ScriptedPreviewPlatform : public PreviewPlatform
{
public:
    using PreviewPlatform::PreviewPlatform;
    bool Ask(const Message &message) override
    {
        asked << message.code;
        return false;
    }
    QList<quint8> asked;
};

// The teacher's three questions typed into the window.
void TypeTeachersTest(AuthorWindow &window, const QString &picture)
{
    QVERIFY(Type(window, u"codeEdit"_s, u"KT_WIN3"_s));
    QVERIFY(Type(window, u"titleEdit"_s, u"Цикли - "_s));
    QVERIFY(Type(window, u"authorEdit"_s, u"Автор на теста: Мария Петрова"_s));
    Find<QSpinBox>(window, u"choiceCountSpin"_s)->setValue(3);
    const AuthorBank bank = TeacherBank();
    for (int q = 1; q <= 3; ++q) {
        if (q == 1)
            Find<QListWidget>(window, u"itemList"_s)->setCurrentRow(1); // the new test's first question
        else
            QVERIFY(Click(window, u"addQuestion"_s));
        QCOMPARE(window.currentItem(), q);
        const AuthorQuestion &question = bank.questions[q - 1];
        QVERIFY(Type(window, u"questionTextEdit"_s, question.text));
        for (int c = 1; c <= 3; ++c)
            QVERIFY(Type(window, u"choiceEdit%1"_s.arg(c), question.choices[c - 1]));
        QVERIFY(Click(window, u"correctRadio%1"_s.arg(question.correct)));
        QVERIFY(Type(window, u"weightEdit"_s, question.weight));
        QVERIFY(Type(window, u"hintEdit"_s, question.hint));
        QVERIFY(Type(window, u"explanationEdit"_s, question.explanation));
        if (q == 1) {

            Drop(Find<QWidget>(window, u"picture"_s), picture);
            // A photo: taken as JPEG.
            QVERIFY2(Find<QLabel>(window, u"pictureName"_s)->text() == u"q1.jpg"_s, qPrintable(Find<QLabel>(window, u"pictureName"_s)->text() + window.statusBar()->currentMessage()));
        }
    }
}

} // namespace

class TestAuthorWindow : public QObject
{
    Q_OBJECT

private slots:
    void teachersTestMadeInTheWindow();
    void notesAppearBesideTheField_data();
    void notesAppearBesideTheField();
    void opensEveryBankOfTheTree();
    void previewShowsTheQuestionAndWritesNothing();
};

void TestAuthorWindow::teachersTestMadeInTheWindow()
{
    QTemporaryDir work;
    // A camera's picture, larger than a bank needs and in a format it does not take.
    QImage photo(2400, 1800, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); x += 1)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    const QString picture = work.filePath(u"photo.bmp"_s);
    QVERIFY(photo.save(picture, "BMP"));

    AuthorWindow window(QStringLiteral(DLT_JOINEDRUN));
    window.show();
    TypeTeachersTest(window, picture);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(!HasErrors(window.notes()), qPrintable(window.notes().isEmpty() ? QString() : window.notes().first().sentence));

    // Saved, it is a bank the program's build takes: the new code, three questions, the
    // picture converted and sized to fit.
    const QString folder = work.filePath(u"KT_WIN3"_s);
    QVERIFY(window.saveTo(folder));
    QStringList faults;
    const std::optional<TestBank> bank = TestBank::load(folder, &faults);
    QVERIFY2(bank, qPrintable(faults.join(u'\n')));
    QCOMPARE(bank->metadataRow(3), u"KT_WIN3"_s);
    QCOMPARE(bank->questionCount(), 3);
    QCOMPARE(bank->choiceCount(), 3);
    QCOMPARE(bank->answerRow(2, 2), u"while"_s);
    QCOMPARE(bank->correctAnswerRow(2), u"2"_s);
    QCOMPARE(bank->weightRow(2), u"2"_s);
    const QImage shown = bank->picture(PictureSet::Question, 1);
    QCOMPARE(shown.size(), QSize(960, 720));
    QVERIFY(!bank->hasPicture(PictureSet::Question, 2));

    // The program made from the window runs it.
    const QString made = work.filePath(u"dlt-kt-win3"_s);
    QCOMPARE(window.makeProgram(made), made);
    QDir(work.path()).mkpath(u"TEST"_s);
    QVERIFY(WriteAll(work.filePath(u"TEST/KT_WIN3.CFG"_s), DemoConfigFile(u"KT_WIN3"_s, 3)));
    const ProgramRun run = RunProgram(made, {work.path(), u"register"_s});
    QVERIFY2(run.exitCode == 0, run.output.constData());
    QVERIFY2(run.output.startsWith("code KT_WIN3\n"), run.output.constData());
    QVERIFY(ReadAll(work.filePath(u"TEST/KT_WIN301.CSV"_s)).startsWith("KT_WIN3,"));
}

void TestAuthorWindow::notesAppearBesideTheField_data()
{
    QTest::addColumn<int>("item");       // 0 the test's fields, 1.. a question
    QTest::addColumn<QString>("box");    // what the teacher types into
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");  // where the note shows
    QTest::addColumn<QString>("note");   // a part of it
    QTest::newRow("an explanation that names a choice by its place is a warning")
        << 1 << u"explanationEdit"_s << u"Първият отговор е верен, защото i минава през 1, 2, 3 и 4."_s << u"explanation"_s
        << u"Предупреждение: Въпрос 1: обяснението посочва отговор по място"_s;
    QTest::newRow("a hint taken away is a warning with what to do")
        << 2 << u"hintEdit"_s << QString() << u"hint"_s << u"Предупреждение: Въпрос 2: няма подсказка"_s;
    QTest::newRow("a weight with a comma is a fault that says how to write it")
        << 3 << u"weightEdit"_s << u"0,5"_s << u"weight"_s
        << u"Грешка: Въпрос 3: тежестта „0,5“ не е положително число. Напишете я с цифри и точка"_s;
    QTest::newRow("an empty choice is a fault") << 2 << u"choiceEdit3"_s << QString() << u"choices"_s
                                                << u"Грешка: Въпрос 2: отговор 3 е празен. Напишете го."_s;
    QTest::newRow("a code with a blank is a fault") << 0 << u"codeEdit"_s << u"KT NEW"_s << u"code"_s
                                                    << u"Грешка: Кодът „KT NEW“ съдържа интервал"_s;
    QTest::newRow("no code is a fault") << 0 << u"codeEdit"_s << QString() << u"code"_s << u"Грешка: Тестът няма код."_s;
}

void TestAuthorWindow::notesAppearBesideTheField()
{
    QFETCH(int, item);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(QString, note);
    QTemporaryDir work;
    QVERIFY(WriteAuthorBank(TeacherBank(), work.path()));
    AuthorWindow window(QStringLiteral(DLT_JOINEDRUN));
    window.show();
    QVERIFY(window.openFolder(work.path()));
    QVERIFY(window.notes().isEmpty());
    window.showItem(item);
    QCOMPARE(NoteBeside(window, field), QString());

    QVERIFY(Type(window, box, typed));
    QVERIFY2(NoteBeside(window, field).contains(note), qPrintable(NoteBeside(window, field)));
    // The whole test's list names it too, and a fault stops the making of the program.
    const auto *all = Find<QListWidget>(window, u"allNotes"_s);
    QVERIFY(all->count() >= 1);
    QVERIFY(!all->findItems(note, Qt::MatchStartsWith).isEmpty());
    QTemporaryDir out;
    const bool fault = note.startsWith(u"Грешка"_s);
    QCOMPARE(window.makeProgram(out.filePath(u"made"_s)).isEmpty(), fault);
    // Beside no other question.
    window.showItem(item == 1 ? 2 : 1);
    QCOMPARE(NoteBeside(window, field), QString());
}

void TestAuthorWindow::opensEveryBankOfTheTree()
{
    QStringList folders{u":/bank"_s};
    QDirIterator it(SourceDir, {u"bank.json"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(u"/build"_s) && !path.contains(u"/.git/"_s))
            folders << QFileInfo(path).path();
    }
    QVERIFY(folders.size() >= 6); // the shipped test and the tests' banks
    AuthorWindow window(QStringLiteral(DLT_JOINEDRUN));
    for (const QString &folder : folders) {
        QVERIFY2(window.openFolder(folder), qPrintable(folder));
        QStringList faults;
        const std::optional<TestBank> original = TestBank::load(folder, &faults);
        if (!original) {
            // A faulty bank opens with its faults beside the items.
            QVERIFY2(HasErrors(window.notes()), qPrintable(folder));
            continue;
        }
        // What the window holds is the bank as the program reads it.
        std::optional<TestBank> again;
        QVERIFY2(LoaderFaults(window.bank(), &again).isEmpty(), qPrintable(folder));
        QCOMPARE(again->metadata, original->metadata);
        QCOMPARE(again->expectedResults, original->expectedResults);
        QCOMPARE(again->directions, original->directions);
        QCOMPARE(again->textbooks, original->textbooks);
        QCOMPARE(again->questions.size(), original->questions.size());
        for (qsizetype q = 0; q < original->questions.size(); ++q) {
            const TestBank::Question &a = again->questions[q];
            const TestBank::Question &o = original->questions[q];
            QCOMPARE(a.text, o.text);
            QCOMPARE(a.hint, o.hint);
            QCOMPARE(a.hintOmitted, o.hintOmitted);
            QCOMPARE(a.choices, o.choices);
            QCOMPARE(a.correct, o.correct);
            QCOMPARE(a.weight, o.weight);
            QCOMPARE(a.explanation, o.explanation);
            QCOMPARE(a.picture, o.picture);
            QCOMPARE(a.explanationPicture, o.explanationPicture);
        }
        // The window's notes are the review's warnings of that bank.
        QCOMPARE(window.notes().size(), ReviewBank(*original).size());
    }
}

void TestAuthorWindow::previewShowsTheQuestionAndWritesNothing()
{
    QTemporaryDir work;
    QVERIFY(WriteAuthorBank(TeacherBank(), work.path()));
    AuthorWindow window(QStringLiteral(DLT_JOINEDRUN));
    ScriptedPreviewPlatform *platform = nullptr;
    window.setPreviewPlatformMaker([&platform](const QString &root) {
        auto made = std::make_unique<ScriptedPreviewPlatform>(root);
        platform = made.get();
        return made;
    });
    window.show();
    QVERIFY(window.openFolder(work.path()));
    window.showItem(2);
    auto *size = Find<QComboBox>(window, u"screenSize"_s);
    size->setCurrentIndex(size->findData(QSize(1280, 1024)));
    const QMap<QString, QByteArray> before = Snapshot(work.path());
    const QString cwd = QDir::currentPath();
    const QMap<QString, QByteArray> cwdBefore = Snapshot(cwd);

    QVERIFY(Click(window, u"previewButton"_s));
    AuthorPreview *preview = window.findChild<AuthorPreview *>();
    QVERIFY(preview);
    const QString folder = preview->folder();
    const QMap<QString, QByteArray> previewBefore = Snapshot(folder);
    MainForm *form = preview->form();
    QCOMPARE(form->size(), QSize(1280, 1024));
    // Question 2 first, as the student sees it, with its hint on the first choice box.
    auto text = [form](const QString &name) { return form->findChild<QPlainTextEdit *>(name)->toPlainText(); };
    QVERIFY2(text(u"Text_otg(0)"_s).contains(TeacherBank().questions[1].text), qPrintable(text(u"Text_otg(0)"_s)));
    QCOMPARE(form->findChild<QPlainTextEdit *>(u"Text_otg(1)"_s)->toolTip(), TeacherBank().questions[1].hint);
    QStringList shown;
    for (int slot = 1; slot <= 3; ++slot)
        shown << text(u"Text_otg(%1)"_s.arg(slot)).remove(QRegularExpression(u"^\\s*\\S+\\s+"_s)); // " A.  " and the like
    QStringList choices = TeacherBank().questions[1].choices;
    std::sort(shown.begin(), shown.end());
    std::sort(choices.begin(), choices.end());
    QCOMPARE(shown, choices);

    // An answer, then "Обясни": the explanation, and its picture revealed tile by tile.
    auto *answer = form->findChild<QAbstractButton *>(u"Otgowor(1)"_s);
    QVERIFY(answer && answer->isEnabled());
    answer->click();
    auto *explain = form->findChild<QAbstractButton *>(u"cmdTest(2)"_s);
    QVERIFY(explain && explain->isEnabled());
    explain->click();
    QVERIFY2(text(u"Text_otg(7)"_s).contains(u"while проверява условие"_s), qPrintable(text(u"Text_otg(7)"_s)));
    QCOMPARE(form->run().PictureSource, quint8(2));
    auto *reveal = form->findChild<QTimer *>(u"Timer2"_s);
    QVERIFY(reveal && reveal->isActive()); // tile by tile
    // Nothing was written: not into the bank's folder, the working folder or the preview's.
    QCOMPARE(Snapshot(work.path()), before);
    QCOMPARE(Snapshot(cwd), cwdBefore);
    QCOMPARE(Snapshot(folder), previewBefore);
    QCOMPARE(platform->asked, QList<quint8>());
    delete preview;
    QVERIFY(!QFileInfo::exists(folder)); // the throw-away folder goes with the preview
}

QTEST_MAIN(TestAuthorWindow)
#include "tst_authorwindow.moc"
