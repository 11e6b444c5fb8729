// The set-up window, driven through its controls' objectNames with its dialogs answered by
// a script: it writes the bytes the command line writes, keeps what a file holds, holds the
// grade rows within the record, checks as the teacher edits and asks before dropping edits.
#include "assess/labfiles.h"
#include "config/configfile.h"
#include "tests/fileio.h"
#include "tools/setup-gui/setupwindow.h"
#include "tools/setup/setuptool.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;
using namespace dlt;
using dlt::test::ReadAll;
using dlt::test::WriteAll;

namespace {

// Drives a real SetupWindow under Qt Test and compares the files, texts and control states it
// produces with what the configuration code gives for the same input. Before each test init()
// supplies an empty temporary folder and a reset ScriptedDialogs; the test builds its window on
// that shared script, acts through the free helpers and then checks the window, the file on disk
// or what the script recorded. The gesture helpers return false instead of asserting, so callers
// wrap them in QVERIFY. An answer must be set in m_dialogs before the gesture that asks for it,
// because the script replies at once. Data-driven tests take their rows from the slot of the same
// name ending in _data.
constexpr int Questions = 20;
// The window builds its suggested file name from this code: saveAsStartsAtTheTestsFile expects it
// to end in KT_VELO7.CFG.
const QString TestCode = u"KT_VELO7"_s;

// Answers the window's questions from fields the test sets, and records what was asked.
class ScriptedDialogs : public SetupDialogs
{
public:
    QString openPath;
    // An empty path stands for a file dialog closed without a choice, which is also what a test
    // gets when it sets nothing.
    QString savePath;
    // With Cancel as the default, a question the test did not plan for halts the gesture and
    // leaves the edits in place.
    SaveAnswer answer = SaveAnswer::Cancel;

    // Tests compare these counts as well as the outcome: a zero shows that a gesture went through
    // without asking, and a one that it asked just once.
    int openCalls = 0;
    int saveCalls = 0;
    int questions = 0;
    QString openFolder;
    // Holds the path offered by the latest SavePath call only; an earlier suggestion is
    // overwritten.
    QString suggested;
    // Messages pile up in order and nothing blocks, so a refused open or save returns to the test,
    // which then checks both the text and the number of messages.
    QStringList errors;

    QString OpenPath(QWidget *, const QString &folder) override
    {
        ++openCalls;
        openFolder = folder;
        return openPath;
    }
    QString SavePath(QWidget *, const QString &suggestedPath) override
    {
        ++saveCalls;
        suggested = suggestedPath;
        return savePath;
    }
    SaveAnswer AskSaveChanges(QWidget *, const QString &) override
    {
        ++questions;
        return answer;
    }
    void ShowError(QWidget *, const QString &text) override { errors << text; }
    // The whole question is stored, so that a test can check that it names the file concerned.
    bool AskYesNo(QWidget *, const QString &text) override
    {
        yesNoQuestions << text;
        return yes;
    }

    bool yes = false;
    QStringList yesNoQuestions;
};

ConfigText Demo()
{
    // DLT_DEMO_TEXT is a macro holding a string literal. Placed between u"" and ""_s it joins with
    // them into one UTF-16 QString literal.
    QList<TextError> errors;
    return ParseConfigText(QString::fromUtf8(ReadAll(u"" DLT_DEMO_TEXT ""_s)), errors);
}

// The demonstration as a complete file, used both as input for OpenPath and as the yardstick for
// what was saved.
QByteArray DemoBytes()
{
    const ConfigText demo = Demo();
    return WriteConfig(demo.settings, demo.gradeRows);
}

// One record built by hand: the Value's bytes little-endian, zeros, blank text.
QByteArray ValueRecord(double value)
{
    // The double's bits are copied into an integer, because shifts work on integers only and
    // memcpy reads the bits without breaking the aliasing rules.
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes;
    // The lowest byte goes first whatever the byte order of the machine. For 2.5 the bits are
    // 0x4004000000000000, so six zero bytes are followed by 04 and 40.
    for (int i = 0; i < 8; ++i)
        bytes += char((bits >> (8 * i)) & 0xFF);
    // 8 bytes of value, 4 zeros and 36 blanks make the 48 bytes of one record.
    return bytes + QByteArray(4, '\0') + QByteArray(36, ' ');
}

// The data may be used only after a true result: when the file does not open, ReadConfig is not
// called and data stays as it was.
bool ReadBack(const QString &path, ConfigData &data)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && ReadConfig(file, data) == ConfigStatus::Ok;
}

// Gestures. Each returns false, with a warning, when the control is missing or disabled.
template<typename T>
T *Find(SetupWindow &window, const QString &name)
{
    // The search goes through all descendants and matches type as well as name, so a control that
    // has the right name but another class also gives null and the warning.
    T *widget = window.findChild<T *>(name);
    if (!widget)
        qWarning("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return widget;
}

// Picks the gesture by the class of the control, so a test can name a setting by its number
// without knowing whether it is a switch, a number box or a list.
bool SetSetting(SetupWindow &window, int k, int value)
{
    QWidget *control = Find<QWidget>(window, u"setting%1"_s.arg(k));
    if (!control || !control->isEnabled())
        return false;
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        // click() toggles, so it is sent only when the state has to change. Unlike setChecked() it
        // also emits clicked(), as a real mouse click would. Any value other than 0 counts as on.
        if (box->isChecked() != (value != 0))
            box->click();
        return box->isChecked() == (value != 0);
    }
    if (auto *spin = qobject_cast<QSpinBox *>(control)) {
        // The spin box cuts the value to its own range and the helper still returns true.
        // openedFileEditsReadBack relies on this: 600 for setting 34 ends up as 546.
        spin->setValue(value);
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // Entries are found by the value they carry, not by their text. When none matches, the
        // index is -1, which leaves the list with no selection, and the helper reports failure.
        const int index = combo->findData(value);
        if (index < 0)
            qWarning("setting %d offers no %d", k, value);
        combo->setCurrentIndex(index);
        return index >= 0;
    }
    return false;
}

bool Click(SetupWindow &window, const QString &name)
{
    auto *button = Find<QPushButton>(window, name);
    // click() on a disabled button does nothing and says nothing, so without this check a test
    // would go on as if the gesture had happened.
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool Trigger(SetupWindow &window, const QString &name)
{
    auto *action = Find<QAction>(window, name);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// Writes straight into the cells and so passes by the limits of the cell editors. That is how the
// tests bring a text that is too long or cannot be encoded into the window. Rows count from 0.
bool EnterGradeRow(SetupWindow &window, int row, const QString &threshold, const QString &text)
{
    auto *table = Find<QTableWidget>(window, u"gradeTable"_s);
    if (!table || row >= table->rowCount() || !table->item(row, 0) || !table->item(row, 1))
        return false;
    table->item(row, 0)->setText(threshold);
    table->item(row, 1)->setText(text);
    return true;
}

bool ClearGradeTable(SetupWindow &window)
{
    auto *table = Find<QTableWidget>(window, u"gradeTable"_s);
    while (table && table->rowCount() > 0) {
        // The remove button acts on the current row, so row 0 is selected afresh each time round;
        // the rows below move up until the table is empty.
        table->setCurrentCell(0, 0);
        if (!Click(window, u"removeGradeRow"_s))
            return false;
    }
    return table != nullptr;
}

// A missing panel gives an empty string, which would satisfy a check that some text is absent.
// Pair such a check with one for text that must be there.
QString Panel(SetupWindow &window)
{
    auto *panel = Find<QTextEdit>(window, u"checkPanel"_s);
    return panel ? panel->toPlainText() : QString();
}

bool HasProblem(SetupWindow &window, int k)
{
    auto *label = Find<QLabel>(window, u"settingLabel%1"_s.arg(k));
    // The mark is a dynamic property on the label. When it was never set, property() gives an
    // invalid QVariant and the result is false.
    return label && label->property("hasProblem").toBool();
}

} // namespace

// Qt Test runs the private slots in the order declared and calls init() before each test function,
// and again before each data row, so no file or recorded answer carries over from one row to the
// next.
class TestSetupGui : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void writesWhatTheCommandLineWrites_data();
    void writesWhatTheCommandLineWrites();
    void openedFileEditsReadBack_data();
    void openedFileEditsReadBack();
    void valuesTheControlsDoNotOfferSurvive();
    void openTellsWhatTheFileHeldDifferently();
    void openRefuses_data();
    void openRefuses();
    void gradeTableEdgeRows_data();
    void gradeTableEdgeRows();
    void gradeRowsTheRecordCannotHold_data();
    void gradeRowsTheRecordCannotHold();
    void gradeEditorsStayWithinTheRecord();
    void gradeTableButtons();
    void checkPanelFollowsSettings_data();
    void checkPanelFollowsSettings();
    void checkPanelFollowsGradeRows();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void saveAsStartsAtTheTestsFile();
    void defaultFolder_data();
    void defaultFolder();
    void staleMarkerRemoval_data();
    void staleMarkerRemoval();

private:
    // Replacing the pointer in init() destroys the previous QTemporaryDir, which by default
    // deletes its folder and the files in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Windows work on this very object, not on a copy: tests change the answers after building the
    // window and read the counts afterwards. The windows are locals of the test functions, so the
    // script outlives them.
    ScriptedDialogs m_dialogs;
    // Only puts the name together with the folder; nothing is created, so a test can also name
    // files that must not exist.
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestSetupGui::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Assigning a fresh object resets answers, counters and recorded texts together, so a field
    // added to the class later is reset too.
    m_dialogs = ScriptedDialogs();
}

void TestSetupGui::writesWhatTheCommandLineWrites_data()
{
    QTest::addColumn<bool>("fromDemoAction");
    QTest::newRow("every control set by hand from the template") << false;
    QTest::newRow("new from the demonstration") << true;
}

void TestSetupGui::writesWhatTheCommandLineWrites()
{
    QFETCH(bool, fromDemoAction);

    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // The command-line tool runs inside the test process and writes to strings instead of the
    // console. Its result 0 is required before its file may serve as the expected one.
    QCOMPARE(RunSetup({u"write"_s, u"" DLT_DEMO_TEXT ""_s, path(u"cli.CFG"_s)}, outStream, errStream), 0);
    const QByteArray expected = ReadAll(path(u"cli.CFG"_s));
    // 70 setting records and 13 grade records make 83. The check also keeps an empty or cut file
    // from becoming the yardstick.
    QCOMPARE(expected.size(), 83 * RecordSize);

    SetupWindow window(m_dialogs, Questions, TestCode);
    // The new window must differ from the demonstration at the start, otherwise the match at the
    // end would prove nothing about the edits.
    QVERIFY(WriteConfig(window.config().settings, window.config().gradeRows) != expected);
    if (fromDemoAction) {
        QVERIFY(Trigger(window, u"actionNewFromDemo"_s));
        // A window just built holds no edits, so replacing its content must not raise the question
        // about saving.
        QCOMPARE(m_dialogs.questions, 0);
    } else {
        const ConfigText demo = Demo();
        for (int k = 1; k <= SettingCount; ++k)
            QVERIFY2(SetSetting(window, k, demo.settings[k]), qPrintable(QString::number(k)));
        // The template's own rows have to go first, or the rows entered below would not begin at
        // row 0.
        QVERIFY(ClearGradeTable(window));
        // Thresholds are given as a teacher types them, without padding. Lining "0" up as " 0"
        // followed by four blanks is left to the window.
        const QList<QStringList> cells = {{u"0"_s, u"Слаб (2.00)"_s},
                                          {u"50"_s, u"Среден (3.00)"_s},
                                          {u"63"_s, u"Добър (4.00)"_s},
                                          {u"75"_s, u"Много добър (5.00)"_s},
                                          {u"88"_s, u"Отличен (6.00)"_s}};
        for (int r = 0; r < int(cells.size()); ++r) {
            // Each added row becomes the current one and the next is placed below it, so the row
            // added in pass r has index r.
            QVERIFY(Click(window, u"addGradeRow"_s));
            QVERIFY(EnterGradeRow(window, r, cells[r][0], cells[r][1]));
        }
    }
    QVERIFY(window.SaveToPath(path(u"gui.CFG"_s)));
    QCOMPARE(ReadAll(path(u"gui.CFG"_s)), expected);
    QVERIFY(m_dialogs.errors.isEmpty());
}

void TestSetupGui::openedFileEditsReadBack_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("value");
    // What the file holds after saving. It differs from value where the control stops at a limit.
    // Each row must really change the demonstration's setting, because the test expects the window
    // to count as modified.
    QTest::addColumn<int>("readBack");

    QTest::newRow("going back switched off") << 3 << 0 << 0;
    QTest::newRow("questions in the bank's order") << 1 << 0 << 0;
    QTest::newRow("results in a tab-separated file") << 37 << 3 << 3;
    QTest::newRow("no results file") << 37 << 0 << 0;
    QTest::newRow("Roman numeral prefixes") << 41 << 9 << 9;
    QTest::newRow("time hidden but still updated") << 10 << -1 << -1;
    QTest::newRow("results file started afresh") << 12 << 0 << 0;
    QTest::newRow("a day between two runs") << 39 << 6 << 6;
    QTest::newRow("minutes per question at their limit") << 34 << 546 << 546;
    QTest::newRow("minutes per question stop at 546") << 34 << 600 << 546;
    QTest::newRow("help cost stops at 100 %") << 42 << 150 << 100;
    QTest::newRow("start question stops at the last question") << 31 << 25 << 20;
    // 20 questions at 1638 seconds make 32760, which fits under 32767; 1639 seconds would make
    // 32780.
    QTest::newRow("hold seconds stop where 20 questions fit 16 bits") << 36 << 5000 << 1638;
    QTest::newRow("spare setting takes the lowest 16-bit value") << 60 << -32768 << -32768;
}

void TestSetupGui::openedFileEditsReadBack()
{
    QFETCH(int, setting);
    QFETCH(int, value);
    QFETCH(int, readBack);

    const ConfigText demo = Demo();
    QVERIFY(WriteAll(path(u"KT_VELO7.CFG"_s), DemoBytes()));
    SetupWindow window(m_dialogs, Questions, TestCode);
    QVERIFY(window.OpenPath(path(u"KT_VELO7.CFG"_s)));
    // Filling the controls from a file changes their values too, but must not count as an edit by
    // the teacher.
    QVERIFY(!window.isModified());

    QVERIFY(SetSetting(window, setting, value));
    QVERIFY(window.isModified());
    // windowTitle() returns the text with its [*] placeholder; Qt turns that into the modified
    // mark only when it displays the title.
    QVERIFY(window.windowTitle().startsWith(u"KT_VELO7.CFG[*]"_s));
    QVERIFY(Trigger(window, u"actionSave"_s));
    QCOMPARE(m_dialogs.saveCalls, 0); // the file has a name already
    QVERIFY(!window.isModified());

    ConfigData data;
    QVERIFY(ReadBack(path(u"KT_VELO7.CFG"_s), data));
    // Every setting is compared, not just the edited one, so an edit that spills over into a
    // neighbour is caught.
    for (int k = 1; k <= SettingCount; ++k)
        QCOMPARE(int(data.settings[k]), k == setting ? readBack : int(demo.settings[k]));
    QCOMPARE(int(data.grades.GradeCount), 5);
    // Grades are numbered from 1, so index 4 is the fourth grade and not the fifth.
    QCOMPARE(data.grades.GradeText[4], u"Много добър (5.00)"_s);
}

void TestSetupGui::valuesTheControlsDoNotOfferSurvive()
{
    ConfigText odd = Demo();
    // Setting 3 is shown as a check box, which has no way to show a 2; the value has to survive
    // behind it until the switch is clicked.
    odd.settings[3] = 2;
    odd.settings[1] = -1;
    odd.settings[10] = 5;
    odd.settings[37] = 4;
    odd.settings[39] = 300;
    odd.settings[41] = 11;
    odd.settings[42] = 150;
    odd.settings[33] = -5;
    // Rows the table cannot show cell for cell: a threshold spilling into characters 3..6, and a
    // row the program skips for its three leading blanks.
    odd.gradeRows << u"100   Отличен (6.00)"_s << u"   50 Среден"_s;
    // These bytes are both the file to open and the expected result of saving it untouched.
    const QByteArray bytes = WriteConfig(odd.settings, odd.gradeRows);
    QVERIFY(WriteAll(path(u"ODD.CFG"_s), bytes));

    SetupWindow window(m_dialogs, Questions, TestCode);
    QVERIFY(window.OpenPath(path(u"ODD.CFG"_s)));
    QVERIFY(!window.isModified());
    QVERIFY(Find<QCheckBox>(window, u"setting3"_s)->isChecked());
    // The box is ticked for -1 just as for 1: anything but 0 shows as on.
    QVERIFY(Find<QCheckBox>(window, u"setting1"_s)->isChecked());
    auto *guard = Find<QComboBox>(window, u"setting39"_s);
    // 300 is not among the list's own entries, so opening the file adds one for it; otherwise the
    // list could not show what the file holds.
    QCOMPARE(guard->currentData().toInt(), 300);
    QVERIFY(guard->currentText().startsWith(u"300"_s));
    // The same box stops at 100 when edited, yet must stretch to show the 150 from the file.
    QCOMPARE(Find<QSpinBox>(window, u"setting42"_s)->value(), 150);
    QCOMPARE(Find<QSpinBox>(window, u"setting33"_s)->value(), -5);
    // Keeping a value does not mean approving it: these three are shown as the file has them and
    // marked as problems. The 2 in setting 3 is kept without a mark.
    for (int k : {39, 41, 42})
        QVERIFY2(HasProblem(window, k), qPrintable(QString::number(k)));
    QVERIFY(!HasProblem(window, 3));

    QVERIFY(window.SaveToPath(path(u"SAME.CFG"_s)));
    // The comparison covers the whole file, so the odd grade rows must come back character for
    // character as well.
    QCOMPARE(ReadAll(path(u"SAME.CFG"_s)), bytes);

    // Clicked off and on again, the switch holds the 1 it writes.
    QVERIFY(SetSetting(window, 3, 0));
    QVERIFY(SetSetting(window, 3, 1));
    // The stored 2 is gone once the switch has been used, since it can write only 0 or 1.
    QCOMPARE(int(window.config().settings[3]), 1);
    // A list that was stretched for a file's value offers only its own values in the next file.
    window.NewFromDefaults();
    QCOMPARE(guard->findData(300), -1);
}

void TestSetupGui::openTellsWhatTheFileHeldDifferently()
{
    // 70 records only, and Setting 1 stored as 2.5.
    QByteArray bytes = DemoBytes().left(70 * RecordSize);
    // Setting 1 is the first record, so the bytes from 0 to 47 are exchanged and the length stays
    // at 70 records.
    bytes.replace(0, RecordSize, ValueRecord(2.5));
    QVERIFY(WriteAll(path(u"SHORT.CFG"_s), bytes));

    SetupWindow window(m_dialogs, Questions, TestCode);
    QVERIFY(window.OpenPath(path(u"SHORT.CFG"_s)));
    const QString panel = Panel(window);
    QVERIFY2(panel.contains(u"Файлът има 70 записа по 48 байта"_s), qPrintable(panel));
    // 2.5 lies halfway between two whole numbers, and the remark must name 2, not 3, as the value
    // taken.
    QVERIFY2(panel.contains(u"Настройка 1: стойността във файла 2.5 се закръгля до 2."_s), qPrintable(panel));
    // The 70 records hold settings only, so there is nothing from which a grade row could come.
    QVERIFY(window.config().gradeRows.isEmpty());

    // Saved, the file is whole again and the remarks are gone.
    QVERIFY(window.SaveToPath(path(u"SHORT.CFG"_s)));
    // Saving puts back the 13 grade records the short file lacked, even though the scale is empty.
    QCOMPARE(ReadAll(path(u"SHORT.CFG"_s)).size(), 83 * RecordSize);
    QVERIFY(!Panel(window).contains(u"При отварянето на файла"_s));
}

void TestSetupGui::openRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("message");
    // 100 bytes are two records of 48 and 4 bytes over.
    QTest::newRow("length not a multiple of 48") << DemoBytes().left(100) << true << u"(100 байта) не е кратна на 48"_s;
    // With exists false the file is never written, so the empty bytes of this row play no part.
    QTest::newRow("missing file") << QByteArray() << false << u"не може да се отвори"_s;
}

void TestSetupGui::openRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, exists);
    QFETCH(QString, message);

    QVERIFY(WriteAll(path(u"KT_VELO7.CFG"_s), DemoBytes()));
    if (exists)
        QVERIFY(WriteAll(path(u"BAD.CFG"_s), bytes));
    SetupWindow window(m_dialogs, Questions, TestCode);
    QVERIFY(window.OpenPath(path(u"KT_VELO7.CFG"_s)));
    // The edit gives the window something to lose; without it the checks after the refusal could
    // not tell a kept state from a reloaded one.
    QVERIFY(SetSetting(window, 3, 0));

    QVERIFY(!window.OpenPath(path(u"BAD.CFG"_s)));
    QCOMPARE(m_dialogs.errors.size(), 1);
    QVERIFY2(m_dialogs.errors[0].contains(message), qPrintable(m_dialogs.errors[0]));
    // The window keeps its file and its edits.
    QCOMPARE(window.filePath(), path(u"KT_VELO7.CFG"_s));
    QCOMPARE(int(window.config().settings[3]), 0);
    QVERIFY(window.isModified());
}

void TestSetupGui::gradeTableEdgeRows_data()
{
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<QString>("text");
    // The row as the record holds it: the threshold right-aligned in two characters, four blanks,
    // then the text from the seventh character on.
    QTest::addColumn<QString>("stored");
    // Whether the reader counts the row as a grade. A row that is not kept is still written to the
    // file.
    QTest::addColumn<bool>("kept");

    QTest::newRow("single-digit threshold is right-aligned") << u"5"_s << u"Слаб (2.00)"_s << u" 5    Слаб (2.00)"_s << true;
    QTest::newRow("threshold 0") << u"0"_s << u"Слаб"_s << u" 0    Слаб"_s << true;
    QTest::newRow("threshold 99 fills both characters") << u"99"_s << u"Отличен"_s << u"99    Отличен"_s << true;
    QTest::newRow("three-character text is the shortest the program keeps") << u"50"_s << u"abc"_s << u"50    abc"_s << true;
    QTest::newRow("two-character text is skipped by the program") << u"50"_s << u"ab"_s << u"50    ab"_s << false;
    QTest::newRow("trailing blanks are dropped") << u"63"_s << u"Добър   "_s << u"63    Добър"_s << true;
    QTest::newRow("leading blanks of the text are kept") << u"63"_s << u"  Добър"_s << u"63      Добър"_s << true;
    // 6 characters before the text and 29 of text make 35, the longest row that is accepted; the
    // test for rows that cannot be held tries 36.
    QTest::newRow("text that fills the record") << u"75"_s << QString(29, u'я') << u"75    "_s + QString(29, u'я') << true;
    QTest::newRow("empty text leaves a row the program skips") << u"88"_s << QString() << u"88"_s << false;
}

void TestSetupGui::gradeTableEdgeRows()
{
    QFETCH(QString, threshold);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(bool, kept);

    SetupWindow window(m_dialogs, Questions, TestCode);
    QVERIFY(ClearGradeTable(window));
    QVERIFY(Click(window, u"addGradeRow"_s));
    QVERIFY(EnterGradeRow(window, 0, threshold, text));
    QCOMPARE(window.config().gradeRows, QStringList{stored});
    QVERIFY(window.SaveToPath(path(u"G.CFG"_s)));

    const QByteArray bytes = ReadAll(path(u"G.CFG"_s));
    QCOMPARE(bytes.size(), 83 * RecordSize);
    // Reads the first grade record straight from its place, 70 * 48 = 3360 bytes into the file, so
    // the stored row is checked even when the reader skips it.
    QCOMPARE(DecodeGradeRow(ParseRecord(QByteArrayView(bytes).sliced(70 * RecordSize, RecordSize)).Text), stored);
    ConfigData data;
    QVERIFY(ReadBack(path(u"G.CFG"_s), data));
    QCOMPARE(int(data.grades.GradeCount), kept ? 1 : 0);
    if (kept) {
        QCOMPARE(int(data.grades.GradeThreshold[1]), threshold.toInt());
        // Dropping the first 6 characters leaves the text with its own leading blanks: the row for
        // "  Добър" must give back both of them.
        QCOMPARE(data.grades.GradeText[1], stored.mid(6));
    } else {
        // A row the program skips is reported as an error, yet the save above succeeded. Only rows
        // that cannot be stored at all stop a save.
        QVERIFY2(window.report().errors.join(u'\n').contains(u"програмата го пропуска"_s),
                 qPrintable(window.report().errors.join(u'\n')));
    }
}

void TestSetupGui::gradeRowsTheRecordCannotHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("character outside Windows-1251") << u"Добър ✓"_s << u"знакът „✓“ (U+2713)"_s;
    QTest::newRow("text one character longer than the record") << QString(30, u'я') << u"има 36 знака"_s;
}

void TestSetupGui::gradeRowsTheRecordCannotHold()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    SetupWindow window(m_dialogs, Questions, TestCode);
    // Row 2 of the table is the third one on the scale, which is why the messages speak of row 3.
    QVERIFY(EnterGradeRow(window, 2, u"63"_s, text));
    QVERIFY2(Panel(window).contains(u"Ред 3 на скалата: "_s), qPrintable(Panel(window)));
    QVERIFY2(Panel(window).contains(message), qPrintable(Panel(window)));

    QVERIFY(!window.SaveToPath(path(u"NO.CFG"_s)));
    // The refusal has to come before the file is created, so that no empty or half-written file is
    // left behind.
    QVERIFY(!QFile::exists(path(u"NO.CFG"_s)));
    QCOMPARE(m_dialogs.errors.size(), 1);
    QVERIFY2(m_dialogs.errors[0].contains(u"Ред 3 на скалата: "_s) && m_dialogs.errors[0].contains(message),
             qPrintable(m_dialogs.errors[0]));
    // A refused save leaves the edits unsaved, so the window must still ask before dropping them.
    QVERIFY(window.isModified());
}

void TestSetupGui::gradeEditorsStayWithinTheRecord()
{
    SetupWindow window(m_dialogs, Questions, TestCode);
    auto *table = Find<QTableWidget>(window, u"gradeTable"_s);
    QVERIFY(table && table->rowCount() > 0);
    // Editors are requested from the delegate directly, which shows their limits without starting
    // an edit in the view.
    QAbstractItemDelegate *delegate = table->itemDelegate();
    const QStyleOptionViewItem option;

    // The editor has the viewport as its parent and is owned here as well. It is declared after
    // the window, so it is destroyed first and leaves its parent before the window deletes its
    // children.
    std::unique_ptr<QWidget> thresholdEditor(delegate->createEditor(table->viewport(), option, table->model()->index(0, 0)));
    auto *spin = qobject_cast<QSpinBox *>(thresholdEditor.get());
    QVERIFY(spin);
    QCOMPARE(spin->minimum(), 0);
    QCOMPARE(spin->maximum(), 99);

    std::unique_ptr<QWidget> textEditor(delegate->createEditor(table->viewport(), option, table->model()->index(0, 1)));
    auto *line = qobject_cast<QLineEdit *>(textEditor.get());
    QVERIFY(line && line->validator());
    // 29 characters after the 6 for threshold and blanks give the 35 a row may have.
    QCOMPARE(line->maxLength(), 29);
    // validate() takes both the position and the text by non-const reference, so it needs
    // variables and cannot be given literals.
    int pos = 0;
    QString refused = u"Добър ✓"_s;
    QString accepted = u"Отличен (6.00) – № 1"_s;
    QCOMPARE(line->validator()->validate(refused, pos), QValidator::Invalid);
    QCOMPARE(line->validator()->validate(accepted, pos), QValidator::Acceptable);

    // An edit through the spin box stores the threshold as the row's first two characters.
    spin->setValue(7);
    // This is the call a view makes when editing ends; it carries the spin box's 7 into the cell,
    // and from there it reaches the window's rows.
    delegate->setModelData(spin, table->model(), table->model()->index(0, 0));
    QCOMPARE(window.config().gradeRows.first(), u" 7    Слаб (2.00)"_s);
}

void TestSetupGui::gradeTableButtons()
{
    SetupWindow window(m_dialogs, Questions, TestCode);
    auto *table = Find<QTableWidget>(window, u"gradeTable"_s);
    QVERIFY(table);
    QCOMPARE(window.config().gradeRows, TemplateGradeRows());

    // A row added below "50" starts one above it, so the thresholds keep rising.
    table->setCurrentCell(1, 1);
    QVERIFY(Click(window, u"addGradeRow"_s));
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(table->item(2, 0)->text(), u"51"_s);
    QVERIFY(EnterGradeRow(window, 2, u"51"_s, u"Междинна"_s));
    // The neighbours are compared too, to show that the new row went between 50 and 63 and
    // replaced neither.
    QCOMPARE(window.config().gradeRows.mid(1, 3),
             (QStringList{u"50    Среден (3.00)"_s, u"51    Междинна"_s, u"63    Добър (4.00)"_s}));

    table->setCurrentCell(0, 0);
    QVERIFY(!Find<QPushButton>(window, u"moveGradeRowUp"_s)->isEnabled());
    QVERIFY(Click(window, u"moveGradeRowDown"_s));
    QCOMPARE(window.config().gradeRows.mid(0, 2), (QStringList{u"50    Среден (3.00)"_s, u" 0    Слаб (2.00)"_s}));
    // The selection moves along with the row, so pressing the button again would go on moving the
    // same one.
    QCOMPARE(table->currentRow(), 1);
    QVERIFY(Click(window, u"moveGradeRowUp"_s));
    QCOMPARE(window.config().gradeRows.first(), u" 0    Слаб (2.00)"_s);
    table->setCurrentCell(table->rowCount() - 1, 0);
    // The last row has nowhere to go down to. The button's state is read after the current cell
    // changes, because it depends on the selected row.
    QVERIFY(!Find<QPushButton>(window, u"moveGradeRowDown"_s)->isEnabled());

    // The file holds 13 grade records: the fourteenth cannot be added.
    while (table->rowCount() < 13)
        QVERIFY(Click(window, u"addGradeRow"_s));
    QVERIFY(!Find<QPushButton>(window, u"addGradeRow"_s)->isEnabled());
    // Removing one row must make the add button usable again, not just lower the count.
    QVERIFY(Click(window, u"removeGradeRow"_s));
    QCOMPARE(table->rowCount(), 12);
    QVERIFY(Find<QPushButton>(window, u"addGradeRow"_s)->isEnabled());
}

void TestSetupGui::checkPanelFollowsSettings_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("going back allowed")
        << 3 << 1 << u"Настройка 3 = 1: Ученикът може да се връща към предишни въпроси."_s;
    QTest::newRow("going back forbidden") << 3 << 0 << u"Настройка 3 = 0: Ученикът не може да се връща назад"_s;
    QTest::newRow("a setting switched off is described too")
        << 9 << 0 << u"Настройка 9 = 0: Тестът не завършва сам на последния задължителен въпрос."_s;
    // The demonstration has going back switched on, and this row leaves it so; that is why the
    // panel says setting 9 has no effect.
    QTest::newRow("automatic end cancelled by going back") << 9 << 1 << u"Настройка 9 не действа"_s;
    QTest::newRow("elimination help costing nothing") << 42 << 0 << u"не струва точки, защото настройка 42 е 0"_s;
    QTest::newRow("tab-separated results") << 37 << 3 << u"Резултатите се записват във файл .TXT"_s;
    QTest::newRow("start question overrides the order") << 31 << 4 << u"Настройка 1 не действа, защото настройка 31"_s;
}

void TestSetupGui::checkPanelFollowsSettings()
{
    QFETCH(int, setting);
    QFETCH(int, value);
    QFETCH(QString, shown);

    SetupWindow window(m_dialogs, Questions, TestCode);
    window.NewFromDemo();
    // When the demonstration already has the wanted value, another is set first. For setting 3 = 1
    // this means 0 and then 1, so the text has to appear through the edit.
    if (Demo().settings[setting] == value) // make the edit a real one
        QVERIFY(SetSetting(window, setting, value == 0 ? 1 : 0));
    // Without this check a text that is always in the panel would pass as a reaction to the
    // setting.
    QVERIFY(!Panel(window).contains(shown));
    QVERIFY(SetSetting(window, setting, value));
    const QString panel = Panel(window);
    QVERIFY2(panel.contains(shown), qPrintable(panel));
    QVERIFY(panel.startsWith(u"Няма грешки."_s));
}

void TestSetupGui::checkPanelFollowsGradeRows()
{
    SetupWindow window(m_dialogs, Questions, TestCode);
    window.NewFromDemo();
    QVERIFY(Panel(window).contains(u"Оценка 3: от 63 % нагоре - „Добър (4.00)“."_s));

    // 40 is lower than the 50 of the row before, so the thresholds no longer rise.
    QVERIFY(EnterGradeRow(window, 2, u"40"_s, u"Добър (4.00)"_s));
    QString panel = Panel(window);
    QVERIFY2(panel.startsWith(u"Грешки: 1."_s), qPrintable(panel));
    // The third grade row lies in record 70 + 3 = 73, and the message names it by that number.
    QVERIFY(panel.contains(u"Запис 73: прагът 40 на реда „40    Добър (4.00)“ не е по-голям от прага на "
                           u"предходната оценка (50): праговете трябва да растат."_s));
    // The description goes on showing the scale as entered, next to the error, instead of giving
    // way to it.
    QVERIFY(panel.contains(u"Оценка 3: от 40 % нагоре"_s));

    QVERIFY(EnterGradeRow(window, 2, u"60"_s, u"Добър (4.00)"_s));
    panel = Panel(window);
    QVERIFY2(panel.startsWith(u"Няма грешки."_s), qPrintable(panel));
    QVERIFY(panel.contains(u"Оценка 3: от 60 % нагоре - „Добър (4.00)“."_s));
}

void TestSetupGui::unsavedChangesQuestion_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("untitled");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    // How often the question about saving must come up, whatever is answered.
    QTest::addColumn<int>("asked");
    // Whether KT_VELO7.CFG on disk ends up different from what it was at the start.
    QTest::addColumn<bool>("written");

    const int save = int(SaveAnswer::Save);
    const int discard = int(SaveAnswer::Discard);
    const int cancel = int(SaveAnswer::Cancel);
    QTest::newRow("unchanged window closes without asking") << u"close"_s << false << false << cancel << true << 0 << false;
    QTest::newRow("cancel keeps the window open") << u"close"_s << true << false << cancel << false << 1 << false;
    QTest::newRow("discard closes and writes nothing") << u"close"_s << true << false << discard << true << 1 << false;
    QTest::newRow("save writes the file and closes") << u"close"_s << true << false << save << true << 1 << true;
    // The window has no file name yet, so the answer Save leads on to the file dialog. The script
    // returns an empty path there, which counts as cancelling and must stop the closing too.
    QTest::newRow("save of a new file cancelled in its dialog keeps the window")
        << u"close"_s << true << true << save << false << 1 << false;
    QTest::newRow("new after cancel keeps the edits") << u"new"_s << true << false << cancel << false << 1 << false;
    QTest::newRow("new after discard starts from the template") << u"new"_s << true << false << discard << true << 1 << false;
    QTest::newRow("open after cancel chooses no file") << u"open"_s << true << false << cancel << false << 1 << false;
    QTest::newRow("open after save opens the chosen file") << u"open"_s << true << false << save << true << 1 << true;
}

void TestSetupGui::unsavedChangesQuestion()
{
    QFETCH(QString, gesture);
    QFETCH(bool, edited);
    QFETCH(bool, untitled);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(int, asked);
    QFETCH(bool, written);

    const QByteArray original = DemoBytes();
    QVERIFY(WriteAll(path(u"KT_VELO7.CFG"_s), original));
    // The file to switch to holds default settings and no grade rows, so it is valid to open but
    // is not the demonstration.
    QVERIFY(WriteAll(path(u"OTHER.CFG"_s), WriteConfig(Settings{}, {})));
    SetupWindow window(m_dialogs, Questions, TestCode);
    if (untitled)
        window.NewFromDemo();
    else
        QVERIFY(window.OpenPath(path(u"KT_VELO7.CFG"_s)));
    // The window must be visible first, or the later check that a refused close leaves it on
    // screen would mean nothing.
    window.show();
    if (edited)
        QVERIFY(SetSetting(window, 3, 0));
    m_dialogs.answer = SaveAnswer(answer);
    m_dialogs.openPath = path(u"OTHER.CFG"_s);

    bool wentOn = false;
    if (gesture == u"close"_s) {
        // close() returns whether the window accepted the request, so a cancelled question shows
        // up as false.
        wentOn = window.close();
        QCOMPARE(window.isVisible(), !wentOn);
    } else if (gesture == u"new"_s) {
        QVERIFY(Trigger(window, u"actionNew"_s));
        // Going on is recognised by the content: all settings equal the template's again. The
        // empty file path below must agree with it.
        wentOn = window.config().settings.value == TemplateConfig().settings.value;
        QCOMPARE(window.filePath().isEmpty(), wentOn);
    } else {
        QVERIFY(Trigger(window, u"actionOpen"_s));
        wentOn = window.filePath() == path(u"OTHER.CFG"_s);
        // The question comes before the file dialog, so after Cancel the dialog must not have been
        // opened at all.
        QCOMPARE(m_dialogs.openCalls, wentOn ? 1 : 0);
    }
    QCOMPARE(wentOn, goesOn);
    QCOMPARE(m_dialogs.questions, asked);
    QCOMPARE(ReadAll(path(u"KT_VELO7.CFG"_s)) != original, written);
    // When the gesture was stopped, the edit must still be there, not merely the window.
    if (!goesOn && edited)
        QCOMPARE(int(window.config().settings[3]), 0);
}

void TestSetupGui::saveAsStartsAtTheTestsFile()
{
    SetupWindow window(m_dialogs, Questions, TestCode);
    window.NewFromDemo();
    QVERIFY(window.windowTitle().startsWith(u"Нов файл"_s));
    m_dialogs.savePath = path(u"NEW.CFG"_s);
    // Save in a window without a file name has to ask for one, just as "Запиши като..." does.
    QVERIFY(Trigger(window, u"actionSave"_s));
    QCOMPARE(m_dialogs.saveCalls, 1);
    QCOMPARE(m_dialogs.suggested, window.defaultFilePath());
    QVERIFY(m_dialogs.suggested.endsWith(u"/KT_VELO7.CFG"_s));
    QCOMPARE(ReadAll(path(u"NEW.CFG"_s)), DemoBytes());
    QCOMPARE(window.filePath(), path(u"NEW.CFG"_s));
    QVERIFY(window.windowTitle().startsWith(u"NEW.CFG[*]"_s));

    // From now on "Запиши" writes to that file, and "Запиши като..." starts from it.
    QVERIFY(SetSetting(window, 41, 3));
    QVERIFY(Trigger(window, u"actionSave"_s));
    // Still 1: the second save used the known name and opened no dialog.
    QCOMPARE(m_dialogs.saveCalls, 1);
    ConfigData data;
    QVERIFY(ReadBack(path(u"NEW.CFG"_s), data));
    QCOMPARE(int(data.settings[41]), 3);
    // The empty path plays a cancelled dialog. The suggestion is recorded all the same, and the
    // window must keep the file it had.
    m_dialogs.savePath.clear();
    QVERIFY(Trigger(window, u"actionSaveAs"_s));
    QCOMPARE(m_dialogs.suggested, path(u"NEW.CFG"_s));
    QCOMPARE(window.filePath(), path(u"NEW.CFG"_s));
}

void TestSetupGui::defaultFolder_data()
{
    QTest::addColumn<QStringList>("roots"); // what each root holds under the name TEST
    QTest::addColumn<int>("chosen");        // -1: the fallback
    QTest::newRow("the drive root's TEST folder") << QStringList{u"folder"_s, u"folder"_s} << 0;
    QTest::newRow("the next root's when the first has none") << QStringList{u"none"_s, u"folder"_s} << 1;
    QTest::newRow("the current folder when no root has one") << QStringList{u"none"_s, u"none"_s} << -1;
    QTest::newRow("a file named TEST is no folder") << QStringList{u"file"_s} << -1;
}

void TestSetupGui::defaultFolder()
{
    QFETCH(QStringList, roots);
    QFETCH(int, chosen);

    QStringList paths;
    // Every root folder is created, also for "none", so that row tests a root without TEST rather
    // than a missing root.
    for (int i = 0; i < int(roots.size()); ++i) {
        const QString root = path(u"root%1"_s.arg(i));
        QVERIFY(QDir().mkpath(root));
        if (roots[i] == u"folder"_s)
            QVERIFY(QDir(root).mkdir(u"TEST"_s));
        else if (roots[i] == u"file"_s)
            QVERIFY(WriteAll(QDir(root).filePath(u"TEST"_s), "x"));
        paths << root;
    }
    // This folder is never created: the function has to hand the fallback back as given, without
    // requiring that it exists.
    const QString fallback = path(u"current"_s);
    const QString expected = chosen < 0 ? fallback : QDir(paths[chosen]).filePath(u"TEST"_s);
    QCOMPARE(DefaultConfigFolder(paths, fallback), expected);
}

void TestSetupGui::staleMarkerRemoval_data()
{
    QTest::addColumn<QString>("marker");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("kept");
    QTest::newRow("a stale marker is removed on Yes") << u"stale"_s << true << true << false;
    QTest::newRow("a stale marker stays on No") << u"stale"_s << false << true << true;
    QTest::newRow("the marker of a run in progress here is not offered") << u"held"_s << true << false << true;
    QTest::newRow("the marker of an ended run is not offered") << u"closed"_s << true << false << true;
    QTest::newRow("a link in the marker's place is not offered") << u"link"_s << true << false << true;
}

void TestSetupGui::staleMarkerRemoval()
{
    QFETCH(QString, marker);
    QFETCH(bool, yes);
    QFETCH(bool, asked);
    QFETCH(bool, kept);
    const QString config = path(u"KT_VELO7.CFG"_s);
    // The marker stands beside the configuration file and shares its base name, with the extension
    // 0AS.
    const QString place = path(u"KT_VELO7.0AS"_s);
    {
        // The inner block closes the file before the window opens it, so the buffered bytes are on
        // disk by then.
        QFile file(config);
        const ConfigText settings = TemplateConfig();
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(WriteConfig(settings.settings, settings.gradeRows)) > 0);
    }
    // Declared outside the branches so that a marker held by this run stays held until the test
    // ends, including while the window looks at it.
    RunMarker run;
    if (marker == u"held") {
        QVERIFY(run.create(place));
    } else if (marker == u"link") {
        QFile empty(path(u"empty"_s));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QVERIFY(QFile::link(empty.fileName(), place));
    } else {
        QFile file(place);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An ended run is played by a marker with content, a stale one by an empty file; that
        // content is the only difference between the two rows.
        if (marker == u"closed")
            file.write(" \r\n");
    }
    SetupWindow window(m_dialogs, Questions, TestCode);
    QVERIFY(window.OpenPath(config));
    QCOMPARE(window.markerPath(), place);
    m_dialogs.yes = yes;
    // True means that the marker was removed, so both the question and a Yes are needed. In the
    // rows that must not ask, yes is true, which shows that the answer alone removes nothing.
    QCOMPARE(window.OfferStaleMarkerRemoval(), asked && yes);
    QCOMPARE(m_dialogs.yesNoQuestions.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY(m_dialogs.yesNoQuestions.first().contains(QDir::toNativeSeparators(place)));
    // exists() follows a link to its target, so isSymLink() is asked as well to see the link
    // itself.
    QCOMPARE(QFileInfo(place).exists() || QFileInfo(place).isSymLink(), kept);
}

// Provides main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSetupGui)
#include "tst_setupgui.moc"
