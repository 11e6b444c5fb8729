// Bulgarian everywhere a student or teacher reads: the main window through a run, its message
// boxes and context menus, the appearance dialog, the set-up window with its file dialogs and
// messages, and the set-up tool's file errors, with Qt's own texts from Debian's Bulgarian
// translations, as the programs load them. The test's own texts (questions, choices,
// explanations, file and font names) are names or content, not the programs' words.
#include "latinwords.h"
#include "windowtest.h"

#include "app/qtplatform.h"
#include "app/translations.h"
#include "config/messages.h"
#include "layout/appearance.h"
#include "tools/setup-gui/setupdialogs.h"
#include "tools/setup-gui/setupwindow.h"
#include "tools/setup/setuptool.h"
#include "ui/cwiat.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// The bank's texts wherever the window shows them.
QStringList BankTexts(const TestBank &bank)
{
    QStringList texts;
    for (int row = 0; row < 10; ++row)
        texts << bank.metadataRow(row);
    // Both ends are included: with 10 questions q takes 11 values, 0 to 10.
    for (int q = 0; q <= bank.questionCount(); ++q) {
        texts << bank.questionText(q) << bank.explanation(q) << bank.answerList(q) << bank.weightRow(q)
              << bank.auxiliaryRow(q);
    }
    return texts;
}

// "text: word, word" for every text that holds Latin words.
QStringList Offending(const QStringList &texts)
{
    // An empty result means that no Latin words were found. Otherwise each entry quotes the text
    // and lists its words, ready to be printed as the failure message.
    QStringList found;
    for (const QString &text : texts) {
        const QStringList words = LatinWords(text);
        // The whole text is searched, but the report quotes just its first 80 characters. The
        // two-argument arg() fills both places in one pass, so a "%2" inside a quoted text is not
        // replaced by mistake.
        if (!words.isEmpty())
            found << u"„%1“: %2"_s.arg(text.left(80), words.join(u", "_s));
    }
    // The same label is read again on screen after screen; it is reported once.
    found.removeDuplicates();
    return found;
}

// A macro rather than a function, because QVERIFY returns from the function it stands in: here
// that ends the test itself. An empty list fails too, so a dialog that never opened cannot pass as
// Bulgarian. The argument is evaluated once, and do/while makes the whole a single statement.
#define VERIFY_BULGARIAN(texts)                                                                    \
    do {                                                                                           \
        const QStringList texts_ = (texts);                                                        \
        QVERIFY(!texts_.isEmpty());                                                                \
        const QStringList latin_ = Offending(texts_);                                              \
        QVERIFY2(latin_.isEmpty(), qPrintable(latin_.join(u"; "_s)));                              \
    } while (false)

// Runs `gesture`, which opens a modal dialog, and reads that dialog's texts while it is open,
// then closes it with `close` (or rejects it).
QStringList ReadModal(const std::function<void()> &gesture, const std::function<void(QWidget *)> &close = {})
{
    // The gesture blocks while its dialog is open, so the reading is queued first and runs from
    // the dialog's own event loop. The lambda borrows these locals by reference, so the gesture
    // must not return before the timer has fired; a modal dialog's exec() meets that.
    QStringList texts;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        // With no modal dialog up, the list stays empty, which VERIFY_BULGARIAN reports as a
        // failure.
        if (!dialog)
            return;
        seen = true;
        texts = VisibleTexts(dialog);
        if (close)
            close(dialog);
        else if (auto *d = qobject_cast<QDialog *>(dialog))
            d->reject();
    });
    // Returns once the queued lambda has closed the dialog; by then the texts have been read.
    gesture();
    if (!seen)
        texts.clear();
    return texts;
}

// A folder for the test's files, named without blanks (a path is a name, not words).
QTemporaryDir TempFolder()
{
    // Qt replaces the six X with characters that make the name unique. The caller's variable owns
    // the folder: when it goes out of scope the folder is removed with its contents, so it must
    // outlive every use of its paths.
    return QTemporaryDir(QDir::tempPath() + u"/папка-XXXXXX"_s);
}

// The set-up tool's template, as a teacher starts from it.
bool WriteTemplate(const QString &path)
{
    // The tool runs inside this process and writes the form into a string, while its errors go to
    // the test's real stderr. The form is then saved as UTF-8, to serve as the input of the tool's
    // "write" command.
    QString form;
    QTextStream out(&form), err(stderr);
    if (RunSetup({u"template"_s}, out, err) != 0)
        return false;
    out.flush();
    QFile file(path);
    // True only when the file opened and at least one byte was written, so an empty form counts as
    // a failure.
    return file.open(QIODevice::WriteOnly) && file.write(form.toUtf8()) > 0;
}

Settings AllHelps()
{
    // Starts from a default Settings and changes just the entries below; the others keep their
    // defaults.
    Settings s;
    for (int k : {3, 4, 5, 6, 7, 10, 11, 12, 14, 16, 17, 20})
        s[k] = 1;
    s[32] = 5;
    s[34] = 2;
    s[41] = 7; // Cyrillic letters before the choices
    s[42] = 50;
    return s;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase once before
// the rest. A slot named X_data fills a table first, and X then runs once for each of its rows,
// reading the row with QFETCH. Should initTestCase fail, the other tests are not run, since
// without the translations their results would mean nothing.
class LanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void qtTextsAreBulgarian_data();
    void qtTextsAreBulgarian();
    void mainWindowThroughARun();
    void contextMenusOfTheEntries();
    void catalogueMessages_data();
    void catalogueMessages();
    void appearanceDialog();
    void setupWindow();
    void setupDialogs_data();
    void setupDialogs();
    void setupFileErrors_data();
    void setupFileErrors();
    void setupFileErrorsOfAnotherAccount_data();
    void setupFileErrorsOfAnotherAccount();
};

void LanguageTest::initTestCase()
{
    // As the programs start: Debian's qt6-translations-l10n is a dependency of the package.
    QVERIFY2(InstallBulgarianTranslations(*qApp),
             qPrintable(u"no Bulgarian translations of Qt in "_s + QtTranslationsFolder()));
}

void LanguageTest::qtTextsAreBulgarian_data()
{
    // The button travels as an int and is cast back to StandardButton in the test. The texts are
    // compared exactly, so the & that marks the keyboard shortcut belongs to them.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << u"&Да"_s;
    QTest::newRow("No") << int(QMessageBox::No) << u"&Не"_s;
    QTest::newRow("OK") << int(QMessageBox::Ok) << u"Добре"_s;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << u"Отказ"_s;
}

void LanguageTest::qtTextsAreBulgarian()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    // The box is never shown: adding a standard button is enough for it to get its text.
    QMessageBox box;
    QCOMPARE(box.addButton(QMessageBox::StandardButton(button))->text(), text);
}

void LanguageTest::mainWindowThroughARun()
{
    WindowFixture w;
    w.writeConfig(AllHelps());
    QVERIFY(w.start());
    // The bank's texts are content that may hold Latin words, so they are taken out of what the
    // window shows before the check.
    const QStringList bank = BankTexts(w.bank);
    QStringList read;
    // Adds what can be read at this moment to one growing list. Menus are read from their objects,
    // without being opened, apart from the window's visible texts. The help menu is looked up by
    // name and has the bank's texts taken out as well.
    const auto look = [&] {
        read << Without(VisibleTexts(w.form.get()), bank);
        for (QMenu *menu : w.form->menuBar()->findChildren<QMenu *>())
            read << MenuTexts(menu);
        read << Without(MenuTexts(w.form->findChild<QMenu *>(u"mnu_help"_s)), bank);
    };
    look(); // the start screen
    // The steps follow a student's run and depend on each other: the name and the two boxes are
    // filled before cmdTest(0) is clicked, and a choice is made before cmdTest(1). A click that
    // fails stops the test at that step, not at a later, puzzling one.
    w.enterName(u"Ана Иванова Петрова"_s);
    w.enterCombo(0, u" 7"_s);
    w.enterCombo(1, u"10б"_s);
    QVERIFY(w.click(u"cmdTest(0)"_s));
    look(); // the first question
    QVERIFY(w.choose(1));
    QVERIFY(w.click(u"cmdTest(1)"_s)); // the grade
    QVERIFY(w.click(u"cmdTest(2)"_s)); // the explanation
    w.tick(3);
    look();
    QVERIFY(w.click(u"cmdTest(4)"_s));
    w.answer({true});
    QVERIFY(w.click(u"cmdTest(5)"_s)); // a wrong choice removed
    QVERIFY(w.trigger(u"mnu_help_Za_Test"_s));
    look();
    // Checked once, after the last screen, so that a single failure names the offending texts of
    // the whole run.
    VERIFY_BULGARIAN(read);
}

void LanguageTest::contextMenusOfTheEntries()
{
    // What a right click in the name or the class box offers comes from Qt.
    WindowFixture w;
    w.writeConfig(AllHelps());
    QVERIFY(w.start());
    QStringList read;
    for (const QString &name : {u"Text_Dru(0)"_s, u"klas(0)"_s, u"klas(1)"_s}) {
        // The three entries are of two kinds. Where the name does not give a line edit, it is
        // taken for a combo box, whose inner line edit is used instead.
        QLineEdit *line = w.find<QLineEdit>(name);
        if (!line)
            line = w.find<QComboBox>(name)->lineEdit();
        QVERIFY(line);
        // Selected text gives the menu's copying entry something to act on.
        line->setText(u"Ана"_s);
        line->selectAll();
        // Qt hands the ownership of this menu to the caller, hence the unique_ptr. The menu is
        // read without being popped up.
        const std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
        read << MenuTexts(menu.get());
    }
    // Finding no Latin words does not prove that the menu was translated, so one known Bulgarian
    // entry is required as well.
    QVERIFY(read.join(u' ').contains(u"Копиране"_s));
    VERIFY_BULGARIAN(read);
}

void LanguageTest::catalogueMessages_data()
{
    QTest::addColumn<int>("code");
    for (int code : {MessageCode::ConfigMissing, MessageCode::ConfirmExit, MessageCode::RegistrationIncomplete,
                     MessageCode::NextQuestion, MessageCode::RunMarkerBusy, MessageCode::ConfigUnreadable,
                     MessageCode::LeaveUnanswered, MessageCode::RepeatTooEarly, MessageCode::EliminateChoice,
                     MessageCode::ResultsUnwritable})
        QTest::newRow(qPrintable(u"message %1"_s.arg(code))) << code;
    // The notice is not taken from the catalogue; 0 marks its row, and the test then calls Notify
    // instead of Ask.
    QTest::newRow("the fixed-disk notice") << 0;
}

void LanguageTest::catalogueMessages()
{
    // The real boxes the program shows, with the buttons Qt names.
    QFETCH(int, code);
    QtPlatform platform;
    // No closing function is passed, so ReadModal rejects the box after reading it. Ask's answer
    // is ignored: just the texts matter here.
    QStringList read = ReadModal([&] {
        if (code == 0)
            platform.Notify(u"Програмата работи коректно, само ако е инсталирана на твърд диск!"_s);
        else
            platform.Ask(CatalogueMessage(quint8(code), u"\\TEST\\KT_VELO7.CFG"_s, u"\\TEST\\KT_VELO701.CSV"_s));
    });
    VERIFY_BULGARIAN(read);
    const QString all = read.join(u'\n');
    // Looked up again, without the paths, to learn which buttons to expect. For the notice the
    // result is not used, because the code != 0 test comes first. A YesNo message must show both
    // &Да and &Не, any other box Добре.
    const Message message = CatalogueMessage(quint8(code));
    if (code != 0 && message.buttons == Message::Buttons::YesNo)
        QVERIFY2(all.contains(u"&Да"_s) && all.contains(u"&Не"_s), qPrintable(all));
    else
        QVERIFY2(all.contains(u"Добре"_s), qPrintable(all));
}

void LanguageTest::appearanceDialog()
{
    QtPlatform platform;
    QStringList list = DefaultAppearanceList();
    // A font name with a foundry's tag is added by hand, so the check on '[' at the end has a case
    // to work on whatever fonts the machine has.
    list << platform.ScreenFonts() << u"Nimbus Roman [UKWN]"_s;
    Cwiat dialog(list);
    dialog.show();
    QStringList read = VisibleTexts(&dialog);
    // The dialog has been read as it opens; now options 1, 2 and 3 are clicked in turn and it is
    // read after each, since a click may change what is visible.
    for (int option = 1; option < 4; ++option) {
        dialog.findChild<QAbstractButton *>(u"Option1(%1)"_s.arg(option))->click();
        read << VisibleTexts(&dialog);
    }
    VERIFY_BULGARIAN(read);
    // The font names, which are names, without the foundries' tags.
    const auto *fonts = dialog.findChild<QListWidget *>(u"List_font(0)"_s);
    // The added "Nimbus Roman [UKWN]", for one, must therefore appear without its bracketed part.
    for (int row = 0; row < fonts->count(); ++row)
        QVERIFY2(!fonts->item(row)->text().contains(u'['), qPrintable(fonts->item(row)->text()));
}

namespace {

// Answers the set-up window's questions without dialogs, so that its own texts can be read.
class NoDialogs : public SetupDialogs
{
public:
    QString OpenPath(QWidget *, const QString &) override { return {}; }
    QString SavePath(QWidget *, const QString &) override { return {}; }
    SaveAnswer AskSaveChanges(QWidget *, const QString &) override { return SaveAnswer::Cancel; }
    void ShowError(QWidget *, const QString &text) override { errors << text; }
    bool AskYesNo(QWidget *, const QString &text) override
    {
        // Questions are kept together with the errors, so their wording is checked too; the answer
        // is no.
        errors << text;
        return false;
    }
    QStringList errors;
};

} // namespace

void LanguageTest::setupWindow()
{
    // Declared before the window that uses it: locals are destroyed in reverse order, so it
    // outlives the window.
    NoDialogs dialogs;
    SetupWindow window(dialogs, BuiltinBank().questionCount(), BuiltinBank().metadataRow(3));
    window.NewFromDemo();
    window.show();
    QStringList read;
    auto *tabs = window.findChild<QTabWidget *>();
    QVERIFY(tabs);
    // A tab widget shows just its current page, so each tab is made current before the visible
    // texts are read.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        read << VisibleTexts(&window);
    }
    // A saved file, and a file that cannot be opened.
    const QTemporaryDir folder = TempFolder();
    QVERIFY(window.SaveToPath(folder.filePath(u"KT_VELO7.CFG"_s)));
    read << VisibleTexts(&window);
    // Opening must fail here, and the message for it lands in dialogs.errors instead of a box that
    // would block the test.
    QVERIFY(!window.OpenPath(folder.filePath(u"Липсва.CFG"_s)));
    read << dialogs.errors;
    VERIFY_BULGARIAN(read);
}

void LanguageTest::setupDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("opening a file") << u"open"_s;
    QTest::newRow("saving as") << u"save"_s;
    QTest::newRow("unsaved changes") << u"changes"_s;
    QTest::newRow("an error") << u"error"_s;
    QTest::newRow("a question") << u"question"_s;
}

void LanguageTest::setupDialogs()
{
    QFETCH(QString, dialog);
    QtSetupDialogs dialogs;
    const QTemporaryDir folder = TempFolder();
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // file dialogs thus meet a folder with a file in it, and the save dialog is offered a name
    // that already exists.
    QFile(folder.filePath(u"KT_VELO7.CFG"_s)).open(QIODevice::WriteOnly);
    QWidget parent;
    parent.show();
    // The real dialogs block, so they run as ReadModal's gesture and are rejected once read. Their
    // return values are dropped.
    const QStringList read = ReadModal([&] {
        if (dialog == u"open")
            dialogs.OpenPath(&parent, folder.path());
        else if (dialog == u"save")
            dialogs.SavePath(&parent, folder.filePath(u"KT_VELO7.CFG"_s));
        else if (dialog == u"changes")
            dialogs.AskSaveChanges(&parent, u"KT_VELO7.CFG"_s);
        else if (dialog == u"question")
            dialogs.AskYesNo(&parent, u"Да се премахне ли маркерът на прекъснатия опит?"_s);
        else
            dialogs.ShowError(&parent, u"Файлът KT_VELO7.CFG не може да се запише: на диска няма достатъчно място."_s);
    });
    VERIFY_BULGARIAN(read);
    if (dialog == u"open" || dialog == u"save") {
        // Qt's own dialog, whatever desktop the lab runs: its texts come with Qt's translations.
        QVERIFY2(read.join(u'\n').contains(u"Отказ"_s), qPrintable(read.join(u" | "_s)));
    }
}

void LanguageTest::setupFileErrors_data()
{
    // The reason is searched for inside the tool's error output, so part of a message is enough,
    // as in "папката". The full-disk row differs: there the whole text must be equal.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("reading a file that is not there") << u"read missing"_s << u"няма такъв файл."_s;
    QTest::newRow("reading a folder") << u"read folder"_s << u"това е папка, а не файл."_s;
    QTest::newRow("writing into a folder that is not there") << u"write no folder"_s << u"папката"_s;
    QTest::newRow("writing where a folder stands") << u"write folder"_s << u"на това място има папка."_s;
#ifndef Q_OS_WIN // /dev/full, a device that is always full
    QTest::newRow("writing on a full disk") << u"write full"_s << u"на диска няма достатъчно място."_s;
#endif
}

void LanguageTest::setupFileErrors()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    const QTemporaryDir folder = TempFolder();
    const QString text = folder.filePath(u"настройки.txt"_s);
    QVERIFY(WriteTemplate(text));
    if (fault == u"write full") {
        // The device that is always full refuses the write as a full disk does.
        QFile full(u"/dev/full"_s);
        // Unbuffered, so that write() reaches the device and returns -1 at once. With a buffer the
        // 8 bytes would be accepted and the failure would show up only at the flush.
        QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QCOMPARE(full.write("KT_VELO7"), qint64(-1));
        QCOMPARE(WriteFailure(full), reason);
        // This row checks WriteFailure's wording directly and never runs the tool, so the checks
        // on its exit code and output do not apply.
        return;
    }
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    int code = 0;
    if (fault == u"read missing") {
        code = RunSetup({u"read"_s, folder.filePath(u"KT_VELO7.CFG"_s)}, outStream, errStream);
    } else if (fault == u"read folder") {
        code = RunSetup({u"check"_s, folder.path()}, outStream, errStream);
    } else if (fault == u"write no folder") {
        code = RunSetup({u"write"_s, text, folder.filePath(u"няма/KT_VELO7.CFG"_s)}, outStream, errStream);
    } else {
        // A folder takes the very name that the tool is about to write.
        QVERIFY(QDir(folder.path()).mkdir(u"KT_VELO7.CFG"_s));
        code = RunSetup({u"write"_s, text, folder.filePath(u"KT_VELO7.CFG"_s)}, outStream, errStream);
    }
    errStream.flush();
    // Each of these faults must end with exit code 1 and with its reason on the error stream.
    QCOMPARE(code, 1);
    QVERIFY2(err.contains(reason), qPrintable(err));
    VERIFY_BULGARIAN(QStringList{err});
}

void LanguageTest::setupFileErrorsOfAnotherAccount_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("reading a file the account may not read") << u"unreadable"_s
                                                             << u"нямате право да четете този файл."_s;
    QTest::newRow("replacing a file the account may not change") << u"read-only file"_s
                                                                 << u"нямате право да променяте този файл."_s;
    QTest::newRow("writing into a folder the account may not write to") << u"read-only folder"_s
                                                                        << u"нямате право да записвате в папката"_s;
}

void LanguageTest::setupFileErrorsOfAnotherAccount()
{
    // The real tool, run by an account that the files' permissions keep out: as root, the
    // account nobody; otherwise this one, as permissions bind it.
    QFETCH(QString, fault);
    QFETCH(QString, reason);
#ifdef Q_OS_WIN
    QSKIP("POSIX by nature: another account and the files' modes");
#else
    const QString tool = QStringLiteral(DLT_SETUP_TOOL);
    QStringList command;
    // Permission bits do not hold root back, so the faults could not arise under root itself. The
    // "--" ends runuser's own options; what follows is the command to run.
    if (geteuid() == 0) {
        const QString runuser = QStandardPaths::findExecutable(u"runuser"_s);
        if (runuser.isEmpty())
            QSKIP("running as root without runuser: no other account to run the tool as");
        command << runuser << u"-u"_s << u"nobody"_s << u"--"_s;
    }
    QTemporaryDir folder = TempFolder();
    // QTemporaryDir makes its folder for its owner alone. Here owner, user, group and others get 7
    // each, that is read, write and enter, so the other account can reach the files and the folder
    // itself is not what refuses.
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
    const QString text = folder.filePath(u"настройки.txt"_s);
    QVERIFY(WriteTemplate(text));
    // The input stays readable to everyone, so that a refusal concerns the target and not this
    // file.
    QFile::setPermissions(text, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QString config = folder.filePath(u"KT_VELO7.CFG"_s);
    QStringList arguments;
    if (fault == u"unreadable") {
        QFile(config).open(QIODevice::WriteOnly);
        // No one has the right to read, not even the owner, so the fault also arises when the tool
        // runs under the test's own account.
        QFile::setPermissions(config, QFileDevice::WriteOwner);
        arguments << u"read"_s << config;
    } else if (fault == u"read-only file") {
        QFile(config).open(QIODevice::WriteOnly);
        QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        arguments << u"write"_s << text << config;
    } else {
        const QString locked = folder.filePath(u"заключена"_s);
        QVERIFY(QDir(folder.path()).mkdir(u"заключена"_s));
        // Reading and entering are allowed to all, writing to none: the tool can go into the
        // folder but cannot create the file there.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        arguments << u"write"_s << text << locked + u"/KT_VELO7.CFG"_s;
    }
    command << tool << arguments;
    QProcess process;
    // The first item is the program and the rest its arguments. As root that gives runuser -u
    // nobody -- tool write text config; otherwise the tool itself is the program.
    process.start(command.first(), command.mid(1));
    QVERIFY(process.waitForFinished(10000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // Must come before the exit code is compared. The English "Permission denied" with a code
    // other than 1 means that the tool never started, because nobody cannot reach or run it where
    // it was built; that says nothing about its messages.
    if (process.exitCode() != 1 && err.contains(u"Permission denied"_s) && geteuid() == 0)
        QSKIP(qPrintable(u"the account nobody cannot run the tool from this build folder: "_s + err));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(err.contains(reason), qPrintable(err));
    VERIFY_BULGARIAN(QStringList{err});
#endif
}

// Supplies main() with a QApplication, which the widgets need. The .moc include below it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(LanguageTest)
#include "tst_language.moc"
