// Start-up of the real window: its exits, the run marker, the repeat guard, the start screen,
// the layout, the menus and the text-copy lock.
#include "windowtest.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using namespace dlt;

// Lets QTest carry a QList<int> column in a QVariant for addColumn and QFETCH. The macro has to
// stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// The base configuration for the tests here. It is returned by value, so a test can overwrite
// single settings, even ones switched on here (17 and 19), before writing the file and starting
// the window.
Settings classroomSettings()
{
    Settings s;
    s[1] = 1;
    s[3] = 1;
    s[4] = 1;
    s[6] = 1;
    s[17] = 1;
    s[19] = 1;
    return s;
}

const QString Marker = u"KT_VELO7.0AS"_s;

} // namespace

// The tests build their own WindowFixture, so files, shown messages and clipboard counts start
// afresh. Where a setting is tried with several values in a loop, the fixture is made inside the
// loop for the same reason.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void exits_data();
    void exits();
    void repeatGuard_data();
    void repeatGuard();
    void limitSeconds_data();
    void limitSeconds();
    void startScreen();
    void startScreenHidesSurplusChoiceRows();
    void resizeKeepsProportions();
    void fontListSkipsTheFirstEighteenFonts();
    void colourMenuFollowsSetting17();
    void forwardBeforeRegistrationAsksForData();
    void exitThroughTheMenu();
    void helpViews();
    void materialInfoGreysOutDuringARun();
    void textCopyLock();
    void rightClickOpensHelpMenu();
    void appearanceDialogIsAppliedWhenItCloses_data();
    void appearanceDialogIsAppliedWhenItCloses();
};

// A row describes the disk before start-up (drive kind, configuration, marker) and then what must
// follow: the message codes, whether the window runs, and the marker left behind. Keep the values
// in the order of the columns, because newRow takes them by position.
void TestStartup::exits_data()
{
    QTest::addColumn<int>("drive");
    QTest::addColumn<bool>("hasConfig");
    QTest::addColumn<QByteArray>("config"); // empty: a valid classroom file
    QTest::addColumn<int>("markerBefore");  // -1 none, else its length
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("markerAfter");   // -1 none, else its length

    // Default-constructed, hence null, which exits() reads as a request for the classroom
    // settings. The empty-file row passes QByteArray("", 0) instead: also of size 0 but not null,
    // so it is written as it is.
    const QByteArray valid;
    QTest::newRow("no configuration file ends with message 1")
        << int(DriveKind::Fixed) << false << valid << -1 << QList<int>{1} << false << -1;
    // 50 bytes are one block of 48 and 2 left over, so the file is refused just like a missing
    // one.
    QTest::newRow("a length not a multiple of 48 ends with message 1")
        << int(DriveKind::Fixed) << true << QByteArray(50, 'x') << -1 << QList<int>{1} << false << -1;
    QTest::newRow("an empty configuration file starts")
        << int(DriveKind::Fixed) << true << QByteArray("", 0) << -1 << QList<int>{} << true << 0;
    // Length tells the two marker states apart. A started run on a fixed disk leaves a marker of 0
    // bytes, so finding 0 bytes beforehand stops the start with message 10, while the 3 bytes of a
    // closed marker let it go on and are replaced by 0.
    QTest::newRow("a zero-length marker ends with message 10 and stays")
        << int(DriveKind::Fixed) << true << valid << 0 << QList<int>{10} << false << 0;
    QTest::newRow("a closed marker is deleted and made anew")
        << int(DriveKind::Fixed) << true << valid << 3 << QList<int>{} << true << 0;
    QTest::newRow("off a fixed disk a closed marker is left alone")
        << int(DriveKind::CdRom) << true << valid << 3 << QList<int>{} << true << 3;
    QTest::newRow("off a fixed disk no marker is made")
        << int(DriveKind::Network) << true << valid << -1 << QList<int>{} << true << -1;
    QTest::newRow("off a fixed disk a zero-length marker still ends")
        << int(DriveKind::Removable) << true << valid << 0 << QList<int>{10} << false << 0;
}

// Sets up the disk from the row, starts the window once and compares the platform's records with
// the expected outcome.
void TestStartup::exits()
{
    QFETCH(int, drive);
    QFETCH(QByteArray, config);
    QFETCH(int, markerBefore);
    QFETCH(bool, hasConfig);
    QFETCH(QList<int>, codes);
    QFETCH(bool, running);
    QFETCH(int, markerAfter);
    WindowFixture w;
    w.platform.drive = quint8(drive);
    if (hasConfig) {
        // The test is for null, not for empty: isEmpty() would swallow the row that needs a real
        // file of length 0.
        if (config.isNull())
            w.writeConfig(classroomSettings());
        else
            w.writeRaw(u"KT_VELO7.CFG"_s, config);
    }
    if (markerBefore >= 0)
        w.writeRaw(Marker, QByteArray(" \r\n").left(markerBefore));

    // start() tells whether the window came up; a refusal is an expected result here, so it is
    // stored and compared instead of verified at once.
    const bool started = w.start();

    QCOMPARE(started, running);
    QCOMPARE(w.platform.ended, running ? 0 : 1);
    QList<int> shown;
    // The platform records codes as quint8 while the column holds int, and QCOMPARE needs both
    // sides to be of one type.
    for (quint8 c : w.platform.shownCodes())
        shown << c;
    QCOMPARE(shown, codes);
    // The warning about the disk is a notice, counted apart from the message codes. It is due on
    // the other drive kinds even when the start is then refused, as in the Removable row that ends
    // with message 10.
    QCOMPARE(w.platform.notices.size(), drive == DriveKind::Fixed ? 0 : 1);
    if (drive != DriveKind::Fixed)
        QCOMPARE(w.platform.notices.first(), u"Програмата работи коректно, само ако е инсталирана на твърд диск!"_s);
    const QFileInfo marker(w.platform.file(Marker));
    QCOMPARE(marker.exists(), markerAfter >= 0);
    if (markerAfter >= 0)
        QCOMPARE(int(marker.size()), markerAfter);
    if (running && drive != DriveKind::Fixed)
        QCOMPARE(w.form->settings()[37], qint16(0));
}

// Setting 39 picks the waiting time: 1 asks for 40 minutes, 2 for 90 and 3 for two hours, while 0
// and 7 ask for none. For the first two, one row lies inside the wait and one a minute past it,
// such as 30 and 41 minutes against 40. The last row shows setting 12 at 0 overriding the guard.
void TestStartup::repeatGuard_data()
{
    QTest::addColumn<int>("setting39");
    QTest::addColumn<int>("setting12");
    QTest::addColumn<int>("minutesAgo");
    QTest::addColumn<bool>("running");

    QTest::newRow("40 minutes asked, written 30 minutes ago") << 1 << 1 << 30 << false;
    QTest::newRow("40 minutes asked, written 41 minutes ago") << 1 << 1 << 41 << true;
    QTest::newRow("90 minutes asked, written 80 minutes ago") << 2 << 1 << 80 << false;
    QTest::newRow("90 minutes asked, written 91 minutes ago") << 2 << 1 << 91 << true;
    QTest::newRow("two hours asked, written 100 minutes ago") << 3 << 1 << 100 << false;
    QTest::newRow("no guard asked") << 0 << 1 << 1 << true;
    QTest::newRow("values from 7 on set no guard") << 7 << 1 << 1 << true;
    QTest::newRow("a fresh file each run never stops a run") << 1 << 0 << 1 << true;
}

// Leaves a results file of a chosen age, starts the window and expects message 20 if the file is
// too young. With the settings made here the form derives the name KT_VELO701.CSV, so the file
// prepared below must carry exactly that name or the guard would find nothing.
void TestStartup::repeatGuard()
{
    QFETCH(int, setting39);
    QFETCH(int, setting12);
    QFETCH(int, minutesAgo);
    QFETCH(bool, running);
    WindowFixture w;
    Settings s = classroomSettings();
    s[37] = 1;
    s[33] = 1;
    s[39] = qint16(setting39);
    s[12] = qint16(setting12);
    w.writeConfig(s);
    const QString results = u"KT_VELO701.CSV"_s;
    w.writeRaw(results, "earlier run\r\n");
    {
        // setFileTime works only on an open file, and the inner block closes it again before the
        // window starts and looks at it.
        QFile file(w.platform.file(results));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The age is counted back from the platform's clock, not the system's: 41 minutes ago is
        // now minus 2460 seconds.
        QVERIFY(file.setFileTime(w.platform.now.addSecs(-60 * minutesAgo),
                                 QFileDevice::FileModificationTime));
    }

    const bool started = w.start();

    QCOMPARE(started, running);
    QCOMPARE(w.platform.shownCodes(), running ? QList<quint8>{} : QList<quint8>{20});
    // The form is read after a refused start too, so it must still exist then and have derived the
    // name before the guard stopped it.
    QCOMPARE(w.form->resultsFileName(), u"\\TEST\\KT_VELO701.CSV"_s);
    // Setting 12 at 0 starts the file afresh as soon as its name is derived.
    QCOMPARE(w.exists(results), s[12] != 0);
}

// Minutes become seconds, 2 giving 120, and a whole-test limit replaces the one per question
// instead of adding to it. Without a limit the field holds 1, not 0. The last row is the 16-bit
// edge: 546 minutes are 32760 seconds, while 547 would be 32820, above 32767.
void TestStartup::limitSeconds_data()
{
    QTest::addColumn<int>("perQuestion");
    QTest::addColumn<int>("wholeTest");
    QTest::addColumn<int>("seconds");

    QTest::newRow("two minutes a question") << 2 << 0 << 120;
    QTest::newRow("the whole-test limit wins") << 2 << 3 << 180;
    QTest::newRow("three minutes for the test") << 0 << 3 << 180;
    QTest::newRow("no limit") << 0 << 0 << 1;
    QTest::newRow("minutes beyond 16 bits are held at 546") << 600 << 0 << 32760;
}

// Setting 34 carries the minutes per question and setting 35 those for the whole test; the limit
// is read from the run state right after start-up, before a question is opened.
void TestStartup::limitSeconds()
{
    QFETCH(int, perQuestion);
    QFETCH(int, wholeTest);
    QFETCH(int, seconds);
    WindowFixture w;
    Settings s = classroomSettings();
    s[34] = qint16(perQuestion);
    s[35] = qint16(wholeTest);
    w.writeConfig(s);
    QVERIFY(w.start());
    QCOMPARE(int(w.form->run().LimitSeconds), seconds);
}

// Nothing is clicked in this test, so what it reads is the state start-up alone leaves: titles and
// paths, instruction texts, buttons, registration lists, menus and picture.
void TestStartup::startScreen()
{
    WindowFixture w;
    w.writeConfig(classroomSettings());
    QVERIFY(w.start());
    MainForm &form = *w.form;

    // The name comes from the bank, so a different test bank does not break this line; the version
    // text is literal and has to be changed along with the program's.
    QCOMPARE(form.windowTitle(), w.bank.metadataRow(0) + u"Версия 1.21"_s);
    QCOMPARE(form.testCode(), u"KT_VELO7"_s);
    QCOMPARE(form.configPath(), u"\\TEST\\KT_VELO7.CFG"_s);
    QCOMPARE(form.markerPath(), u"\\TEST\\KT_VELO7.0AS"_s);
    QCOMPARE(form.run().counters.CurrentQuestion, qint16(0));
    // The mask joins three flags, and one of them being set is enough to fail. Leaving is meant to
    // go through the menu, see exitThroughTheMenu.
    QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                    | Qt::WindowCloseButtonHint)));

    QCOMPARE(w.text(u"Text_otg(0)"_s), u"Тук се изписва текстът на задавания въпрос\n"_s);
    QCOMPARE(w.text(u"Text_otg(2)"_s), u"Тук се изписва текстът на 2-рия възможен отговор\n"_s);
    // Eight lines, each ended by a line break, split into nine parts; the ninth is the empty one
    // checked as explanation[8].
    const QStringList explanation = w.text(u"Text_otg(7)"_s).split(u'\n');
    QCOMPARE(explanation.size(), 9);
    QCOMPARE(explanation[0], QString(14, u' ') + u"Това са начални инструкции за динамичен обучващ тест.\t"_s);
    QCOMPARE(explanation[1], QString(14, u' ')
                                 + u"Тук може да се изписва  обяснение към дискутирания въпрос, ако това не е забранено"_s);
    QCOMPARE(explanation[6], u"\t4) да натиснете бутон \"Въведи\""_s);
    QCOMPARE(explanation[8], QString());
    QCOMPARE(w.text(u"Text_Dru(1)"_s), u"№ въпрос"_s);
    QCOMPARE(w.text(u"Text_Dru(2)"_s), u"%"_s);
    QCOMPARE(w.text(u"Text_Dru(3)"_s), u"Оценка"_s);
    QCOMPARE(w.text(u"Text_Dru(4)"_s), u"/Трябва да се въведат Име, презиме, фамилия;    №;    клас/"_s);
    QCOMPARE(w.find<QLineEdit>(u"Text_Dru(0)"_s)->maxLength(), 40);

    // Buttons as designed; the forward button is enabled by the end of start-up.
    QCOMPARE(w.text(u"cmdTest(0)"_s), u"Въведи"_s);
    QVERIFY(w.find<QAbstractButton>(u"cmdTest(0)"_s)->isEnabled());
    for (int i : {1, 2, 3})
        QVERIFY(!w.find<QAbstractButton>(u"cmdTest(%1)"_s.arg(i))->isEnabled());
    QVERIFY(w.find<QAbstractButton>(u"cmdTest(4)"_s)->isEnabled());
    QVERIFY(!w.find<QAbstractButton>(u"cmdTest(5)"_s)->isVisible());
    QCOMPARE(w.find<QAbstractButton>(u"cmdTest(5)"_s)->toolTip(), u"Маха грешен отговор, но намалява оценката"_s);
    QCOMPARE(w.find<QAbstractButton>(u"Otgowor(1)"_s)->toolTip(), u"За въвеждане номера на правилния отговор "_s);
    QVERIFY(!w.find<QAbstractButton>(u"Otgowor(1)"_s)->isEnabled());
    QVERIFY(!w.find<QLabel>(u"Label1(0)"_s)->isVisible());
    QVERIFY(!w.find<QLabel>(u"Label1(1)"_s)->isEnabled());
    // The seven ribbons stay out of sight until a run gives them something to show.
    for (int i = 0; i < 7; ++i)
        QVERIFY(!w.find<QWidget>(u"Shape_Lenta(%1)"_s.arg(i))->isVisible());
    QVERIFY(!w.find<QTimer>(u"Timer1"_s)->isActive());
    QVERIFY(!w.find<QTimer>(u"Timer2"_s)->isActive());

    // The registration lists.
    auto *number = w.find<QComboBox>(u"klas(0)"_s);
    auto *klass = w.find<QComboBox>(u"klas(1)"_s);
    // Entries are padded to two places, so the first is " 1" with a leading space and the tenth is
    // "10". Code or tests that look an entry up by its text need the space.
    QCOMPARE(number->count(), 30);
    QCOMPARE(number->itemText(0), u" 1"_s);
    QCOMPARE(number->itemText(9), u"10"_s);
    // The 24 entries run from " 9а" to "12е", which is four grades with six letters each.
    QCOMPARE(klass->count(), 24);
    QCOMPARE(klass->itemText(0), u" 9а"_s);
    QCOMPARE(klass->itemText(23), u"12е"_s);
    // A combo box usually selects its first entry once it is filled, so an empty text shows that
    // start-up leaves number and class for the student to choose.
    QVERIFY(number->currentText().isEmpty());

    // Menus in their order, with the author line from the bank.
    QStringList captions;
    for (QAction *action : form.menuBar()->actions())
        captions << action->text();
    QCOMPARE(captions, QStringList({u"&Изход"_s, u"&Цвят/шрифт"_s, u"&Помощ"_s, u"&Автори"_s}));
    // Every menu's items have a mnemonic letter of their own (the author line is the bank's).
    QList<QList<QAction *>> menus{form.menuBar()->actions()};
    // The first list is the menu bar itself; this adds the items of the menus directly below it.
    for (QAction *action : form.menuBar()->actions())
        if (action->menu())
            menus << action->menu()->actions();
    for (const QList<QAction *> &items : menus) {
        // A new set for each menu: a letter may come back in another menu, since just one menu's
        // letters compete at a time.
        QSet<QChar> letters;
        for (QAction *action : items) {
            // This caption is text from the bank and is not bound to hold a mnemonic.
            if (action->objectName() == u"awtor_T")
                continue;
            const QString text = action->text();
            const qsizetype amp = text.indexOf(u'&');
            // The length test comes before the index, so a caption ending in & fails instead of
            // reading past its end. A doubled &&, which Qt shows as a plain ampersand, fails as
            // well because no letter follows the first one.
            QVERIFY2(amp >= 0 && amp + 1 < text.size() && text[amp + 1].isLetter(), qPrintable(text));
            // Compared in lower case because Alt shortcuts ignore case: &И and &и would clash.
            QVERIFY2(!letters.contains(text[amp + 1].toLower()), qPrintable(text));
            letters << text[amp + 1].toLower();
        }
    }
    QCOMPARE(form.findChild<QAction *>(u"awtor_T"_s)->text(), w.bank.metadataRow(2));
    QVERIFY(!form.findChild<QAction *>(u"mnu_help_dopuln_wypros"_s)->isEnabled());

    // The opening picture is on the start screen.
    QVERIFY(w.find<QWidget>(u"Picture_T"_s)->isVisible());
    QCOMPARE(form.run().PictureSource, quint8(1));
}

// The classroom settings give three choices, so of the six rows 1 to 3 must show and 4 to 6 must
// not. Text box and option button are checked together, since a row with one of them missing could
// not be used.
void TestStartup::startScreenHidesSurplusChoiceRows()
{
    WindowFixture w;
    w.writeConfig(classroomSettings());
    QVERIFY(w.start());
    for (int slot = 1; slot <= 6; ++slot) {
        QCOMPARE(w.find<QWidget>(u"Text_otg(%1)"_s.arg(slot))->isVisible(), slot <= 3);
        QCOMPARE(w.find<QWidget>(u"Otgowor(%1)"_s.arg(slot))->isVisible(), slot <= 3);
    }
}

// Brings the client area to a known size and compares controls with positions worked out by hand
// from the design. A design value in twips becomes pixels by dividing by 15 and multiplying by
// 1.3.
void TestStartup::resizeKeepsProportions()
{
    WindowFixture w;
    w.writeConfig(classroomSettings());
    QVERIFY(w.start());
    QWidget *surface = w.form->centralWidget();
    auto *combo = w.find<QComboBox>(u"klas(0)"_s);
    // What the window needs beyond its central widget, such as the menu bar. It is added to the
    // wanted size so that the surface, not the window, comes out at 1030 x 720.
    const QSize chrome = w.form->size() - surface->size();
    // 1.3 times the design client area of 11880 x 8310 twips at 15 twips a pixel.
    w.form->resize(QSize(1030, 720) + chrome);
    QApplication::processEvents();
    QCOMPARE(surface->size(), QSize(1030, 720));

    // Allows one pixel either way, because the scaled values are fractions and the exact factors
    // are slightly off 1.3: 1030 / 792 across and 720 / 554 down.
    auto near = [](const QRect &actual, const QRect &expected) {
        return qAbs(actual.x() - expected.x()) <= 1 && qAbs(actual.y() - expected.y()) <= 1
            && qAbs(actual.width() - expected.width()) <= 1 && qAbs(actual.height() - expected.height()) <= 1;
    };
    // With three choices the question box takes the hidden fourth row, 650 twips: Text_otg(1)
    // at (1500, 800 + 650, 9800 x 600) twips scaled by 1.3, the question box 750 + 650 high.
    const QRect choice = w.find<QWidget>(u"Text_otg(1)"_s)->geometry();
    // For the top edge, 1450 twips / 15 * 1.3 = 125.7, hence 126; for the width, 9800 / 15 * 1.3 =
    // 849.3, hence 849.
    QVERIFY2(near(choice, QRect(130, 126, 849, 52)), qPrintable(u"%1,%2 %3x%4"_s.arg(choice.x()).arg(choice.y())
                                                                   .arg(choice.width()).arg(choice.height())));
    QVERIFY(near(w.find<QWidget>(u"Text_otg(0)"_s)->geometry(), QRect(130, 2, 849, 121)));
    // With three choices the explanation box moves up to Text_otg(5)'s top: 3400 twips, 2300 high.
    const QRect explanation = w.find<QWidget>(u"Text_otg(7)"_s)->geometry();
    // The top is 3400 / 15 * 1.3 = 294.7 and the height 2300 / 15 * 1.3 = 199.3.
    QVERIFY(near(explanation, QRect(316, 295, 659, 199)));
    // The ribbons are measured at the window's final size: the answer column of 6000 twips
    // grows by the same factor, one step for each of the 20 questions.
    const RibbonGeometry &ribbons = w.form->ribbons();
    // This length stays in twips: 6000 * 720 / 554 = 7797.8.
    QVERIFY(qAbs(ribbons.RestHeight - 7798) < 2);
    // qRound gives an int, so the division by 20 drops the remainder: 7798 / 20 is 389, not 389.9.
    // The step must be whole twips in just this way.
    QCOMPARE(ribbons.AnswerStep, float(qRound(ribbons.RestHeight) / 20));
    // The combo boxes keep the height their font gives them, not a proportional one.
    QCOMPARE(combo->height(), combo->sizeHint().height());
    // The left edge still follows the window's width; just the height is left to the font.
    QVERIFY(qAbs(combo->x() - 693) <= 1);
}

// The list starts with 19 entries that are not fonts (0 to 18), and the fonts follow from index
// 19. Of the 20 offered, Font 0 to Font 17 are dropped, which leaves Font 18 and Font 19 and makes
// 21 entries.
void TestStartup::fontListSkipsTheFirstEighteenFonts()
{
    WindowFixture w;
    for (int i = 0; i < 20; ++i)
        w.platform.fonts << u"Font %1"_s.arg(i);
    w.writeConfig(classroomSettings());
    QVERIFY(w.start());
    const QStringList list = w.form->appearanceList();
    QCOMPARE(list.size(), 21);
    // Colours are stored as decimal text of red + 256 * green + 65536 * blue. 8421504 is 128 in
    // all three parts; 13486794 is red 202, green 202, blue 205.
    QCOMPARE(list[3], u"8421504"_s);
    QCOMPARE(list[15], u"13486794"_s);
    QCOMPARE(list.mid(19), QStringList({u"Font 18"_s, u"Font 19"_s}));
}

// The switch takes effect at start-up, so both values need a window and a configuration file of
// their own.
void TestStartup::colourMenuFollowsSetting17()
{
    for (int value : {0, 1}) {
        WindowFixture w;
        Settings s = classroomSettings();
        s[17] = qint16(value);
        w.writeConfig(s);
        QVERIFY(w.start());
        QCOMPARE(w.form->findChild<QAction *>(u"mnu_cwiat_fint"_s)->isEnabled(), value > 0);
    }
}

// The forward button is enabled from the start, so the form itself has to hold the student back:
// message 4 appears and the position stays 0.
void TestStartup::forwardBeforeRegistrationAsksForData()
{
    WindowFixture w;
    w.writeConfig(classroomSettings());
    QVERIFY(w.start());
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{4});
    QCOMPARE(w.form->run().counters.Position, qint16(0));
}

// Goes through the ways out in order: closing the window is refused, the menu command is answered
// with no, then with yes. The order matters, because after the yes the form has ended and the
// earlier checks could no longer hold.
void TestStartup::exitThroughTheMenu()
{
    WindowFixture w;
    Settings s = classroomSettings();
    s[37] = 1;
    w.writeConfig(s);
    QVERIFY(w.start());
    QVERIFY(w.exists(Marker));

    // Closing the window another way does not end the program.
    QVERIFY(!w.form->close());
    // close() returned false, so the close event was ignored and the window must still be on
    // screen.
    QVERIFY(w.form->isVisible());

    // The answer has to be in place before the command is triggered, because the question is put
    // while trigger() is still running.
    w.answer({false});
    QVERIFY(w.trigger(u"mnuKrajtest"_s));
    QCOMPARE(w.platform.ended, 0);
    QVERIFY(w.exists(Marker));

    w.answer({true});
    QVERIFY(w.trigger(u"mnuKrajtest"_s));
    // Code 2 is the question itself: once for the no and once for the yes.
    QCOMPARE(w.platform.shownCodes(), QList<quint8>({2, 2}));
    QCOMPARE(w.platform.ended, 1);
    // The same call that was refused above must now be accepted, and the marker has to be gone
    // afterwards, or the next start would end with message 10.
    QVERIFY(w.form->close());
    QVERIFY(!w.exists(Marker));
    // Before registration there is nothing to report.
    QVERIFY(!w.exists(u"KT_VELO700.CSV"_s));
    // Once ended, the window does nothing more.
    QVERIFY(w.click(u"cmdTest(0)"_s));
    // Still the two questions from before: the click on the ended form added no message.
    QCOMPARE(w.platform.shown.size(), 2);
}

// The help commands share one box and replace its text, so each check reads the result of the
// command just before it.
void TestStartup::helpViews()
{
    WindowFixture w;
    w.writeConfig(classroomSettings());
    QVERIFY(w.start());
    const QString box = u"Text_otg(7)"_s;

    QVERIFY(w.trigger(u"mnu_help_Odobr_uchebn"_s));
    const QStringList books = w.text(box).split(u'\n');
    // Seven lines with a closing line break give eight parts, the last one empty.
    QCOMPARE(books.size(), 8);
    QCOMPARE(books.first(), u"Списък на използваната литература и на одобрените учебници"_s);
    QCOMPARE(books.last(), QString());

    QVERIFY(w.trigger(u"mnu_help_Za_Test"_s));
    // The start-up text has a similar sentence, but behind 14 spaces; the leading tab shows that
    // the box was really rewritten.
    QVERIFY(w.text(box).startsWith(u"\tТук може да се изписва  обяснение"_s));
    QCOMPARE(w.text(box).count(u'\n'), 7);

    QVERIFY(w.trigger(u"mnu_help_Ochakw_rez"_s));
    // No question is open yet, so the views fall back on entry 0 of the bank, here its question
    // text and below its explanation.
    QCOMPARE(w.text(box), w.bank.questionText(0));

    QVERIFY(w.trigger(u"mnu_help_dopuln_pomosh"_s));
    QCOMPARE(w.text(box), w.bank.explanation(0));
    // This is the item startScreen finds disabled, so triggering it has to fail.
    QVERIFY(!w.trigger(u"mnu_help_dopuln_wypros"_s));
}

// Setting 12 decides whether the material may be read during a run. When it may not, the item is
// greyed out by the attempt to use it, not by the start of the run.
void TestStartup::materialInfoGreysOutDuringARun()
{
    for (int aids : {0, 1}) {
        WindowFixture w;
        Settings s = classroomSettings();
        s[12] = qint16(aids);
        // With this setting at 0 the first button opens question 1 although no name, number or
        // class was entered.
        s[19] = 0;
        w.writeConfig(s);
        QVERIFY(w.start());
        QVERIFY(w.trigger(u"mnu_help_dopuln_pomosh"_s)); // the start screen always shows it
        QVERIFY(w.click(u"cmdTest(0)"_s));
        QCOMPARE(w.form->run().counters.Position, qint16(1));
        // Kept for the case without permission, where the command must leave the box as it was.
        const QString before = w.text(u"Text_otg(7)"_s);
        // Has to succeed for both values: the item can still be triggered here, and its state is
        // looked at afterwards.
        QVERIFY(w.trigger(u"mnu_help_dopuln_pomosh"_s));
        auto *item = w.form->findChild<QAction *>(u"mnu_help_dopuln_pomosh"_s);
        QCOMPARE(item->isEnabled(), aids > 0);
        QCOMPARE(w.text(u"Text_otg(7)"_s), aids > 0 ? w.bank.explanation(0) : before);
    }
}

// Setting 13 at 1 permits copying and at 0 locks it. The three steps share one window, so its
// selection and clipboard count carry over from step to step.
void TestStartup::textCopyLock()
{
    for (int copying : {0, 1}) {
        WindowFixture w;
        Settings s = classroomSettings();
        s[13] = qint16(copying);
        w.writeConfig(s);
        QVERIFY(w.start());
        // Keyboard focus takes effect just in the active window; without this the setFocus() calls
        // below might not reach the button or the box.
        QApplication::setActiveWindow(w.form.get());

        // Ctrl on a button only empties the clipboard.
        auto *button = w.find<QAbstractButton>(u"cmdTest(0)"_s);
        button->setFocus();
        QTest::keyPress(button, Qt::Key_Control);
        QCOMPARE(w.platform.clipboardClears, copying ? 0 : 1);

        // Ctrl in a text box shrinks its selection to one character.
        auto *box = w.find<QPlainTextEdit>(u"Text_otg(0)"_s);
        box->setFocus();
        // textCursor() returns a copy, so a selection made on it does nothing until
        // setTextCursor() hands it back.
        QTextCursor cursor = box->textCursor();
        // The first call sets the anchor and the second moves the position away from it:
        // characters 3 to 12 are selected. Under the lock 3 to 4 remain, a single character.
        cursor.setPosition(3);
        cursor.setPosition(12, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        QTest::keyPress(box, Qt::Key_Control);
        QCOMPARE(box->textCursor().selectionStart(), 3);
        QCOMPARE(box->textCursor().selectionEnd(), copying ? 12 : 4);

        // A right click in a text box with a long selection shrinks it and empties the clipboard.
        cursor.setPosition(2);
        cursor.setPosition(9, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
        // The count is taken anew because the key presses above may already have raised it; the
        // click is judged by the difference.
        const int clears = w.platform.clipboardClears;
        // The press goes to the viewport, since that is the child of a text box that receives its
        // mouse events.
        QTest::mousePress(box->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(box->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(w.platform.clipboardClears, clears + (copying ? 0 : 1));
        if (!copying)
            QCOMPARE(box->textCursor().selectionEnd() - box->textCursor().selectionStart(), 1);
    }
}

// On the window's bare surface a right click opens the help menu and empties the clipboard once
// even where copying is permitted. In a text box the same setting leaves the clipboard alone, see
// textCopyLock.
void TestStartup::rightClickOpensHelpMenu()
{
    WindowFixture w;
    Settings s = classroomSettings();
    s[13] = 1; // the pop-up comes whatever the copy setting
    w.writeConfig(s);
    QVERIFY(w.start());
    QWidget *surface = w.form->centralWidget();
    // The test goes on with the menu open, so it must be shown without waiting for a choice; a
    // blocking menu would hold the test at this line.
    QTest::mousePress(surface, Qt::RightButton, {}, QPoint(2, 2));
    auto *menu = w.form->findChild<QMenu *>(u"mnu_help"_s);
    QVERIFY(menu->isVisible());
    QCOMPARE(w.platform.clipboardClears, 1);
    menu->close();
}

// Both rows choose the same option in the dialog and differ in the command that closes it, so the
// button colour shows whether the choice was kept or dropped.
void TestStartup::appearanceDialogIsAppliedWhenItCloses_data()
{
    QTest::addColumn<QString>("closeWith");
    QTest::addColumn<QColor>("buttons");
    QTest::newRow("Запис keeps the button colour mixed") << u"mnu_zapis"_s << QColor(202, 202, 202);
    QTest::newRow("Отказ re-applies the list as it was") << u"mnu_Otkaz"_s << QColor(202, 202, 205);
}

// Opens the dialog through the menu, lets a timer operate it, and then checks the stored list and
// the colours of the controls.
void TestStartup::appearanceDialogIsAppliedWhenItCloses()
{
    QFETCH(QString, closeWith);
    QFETCH(QColor, buttons);
    WindowFixture w;
    w.writeConfig(classroomSettings());
    QVERIFY(w.start());
    bool answered = false;
    // The dialog is modal: it is driven from inside its own event loop.
    QTimer::singleShot(0, w.form.get(), [&] {
        // The timer fires while trigger() below is waiting on the dialog. If no modal window is up
        // at that moment, the handler returns and `answered` stays false, which fails the test
        // after trigger() returns.
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        // The option has to be clicked before the closing command, so that there is a change to
        // keep or to drop.
        if (auto *option = dialog->findChild<QAbstractButton *>(u"Option1(3)"_s))
            option->click();
        if (auto *close = dialog->findChild<QAction *>(closeWith)) {
            close->trigger();
            answered = true;
        }
    });
    QVERIFY(w.trigger(u"mnu_cwiat_fint"_s));
    QVERIFY(answered);
    // In the encoding red + 256 * green + 65536 * blue, 13290186 is 202, 202, 202 and 13486794 is
    // 202, 202, 205: the same colours the rows expect on the buttons.
    QCOMPARE(w.form->appearanceList()[15], closeWith == u"mnu_zapis" ? u"13290186"_s : u"13486794"_s);
    for (int i = 0; i <= 4; ++i)
        QCOMPARE(w.find<QWidget>(u"cmdTest(%1)"_s.arg(i))->palette().color(QPalette::Button), buttons);
    auto *question = w.find<QWidget>(u"Text_otg(0)"_s);
    // Neither the box colour nor the bold font depends on the row, so they must hold after Отказ
    // as well: closing applies the whole list, not just the changed entry.
    QCOMPARE(question->palette().color(QPalette::Base), QColor(200, 200, 200));
    QVERIFY(question->font().bold());
    // The sixth button stands outside the list's colours and keeps the application's own.
    QCOMPARE(w.find<QWidget>(u"cmdTest(5)"_s)->palette().color(QPalette::Button),
             QApplication::palette().color(QPalette::Button));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
