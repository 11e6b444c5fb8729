// A student's run through the Windows platform plugin (under Wine and an X server in
// scripts/test-windows.sh): the window maximised on the screen's work area, registration,
// answers clicked with the mouse, "Изход", and the results file in Windows-1251 with CR LF,
// byte for byte (tst_studentrun, run through the same plugin, compares whole files with its
// fixtures); and the end of a Windows session (WM_QUERYENDSESSION, WM_ENDSESSION), which
// ends a run as "Изход" does. Skipped on any other platform plugin.
#include "windowtest.h"

#include "app/systemend.h"
#include "config/cp1251.h"

#include <QGuiApplication>
#include <QScreen>

#include <windows.h>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

const QString Results = u"KT_VELO700.CSV"_s;

Settings ResultsOn()
{
    Settings s;
    s[Setting::LearningAids] = 1; // the file accumulates runs
    s[Setting::ResultsFile] = 1;
    s[Setting::RequiredQuestions] = 3;
    return s;
}

void ClickWithTheMouse(WindowFixture &w, const QString &name)
{
    auto *button = w.find<QAbstractButton>(name);
    QVERIFY2(button && button->isEnabled() && button->isVisible(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCoreApplication::processEvents();
}

// Registers "Иван Петров", 10б, number 7 and answers the first question.
void RegisterAndAnswer(WindowFixture &w)
{
    w.enterName(u"Иван Петров"_s);
    w.enterCombo(0, u" 7"_s);
    w.enterCombo(1, u"10б"_s);
    ClickWithTheMouse(w, u"cmdTest(0)"_s);
    QCOMPARE(w.form->run().counters.Position, qint16(1));
    ClickWithTheMouse(w, u"Otgowor(1)"_s);
}

// The bytes of the file: every line ends in CR LF, none with a lone LF, and the Cyrillic letters are single bytes.
void CheckResultsFile(const QByteArray &bytes, int lines)
{
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count("\r\n"), lines);
    QCOMPARE(bytes.count('\n'), lines);
    QVERIFY(bytes.startsWith("KT_VELO7,10\xe1, 7,\xc8\xe2\xe0\xed \xcf\xe5\xf2\xf0\xee\xe2,"));
    QCOMPARE(EncodeCp1251(DecodeCp1251(bytes)), bytes);
    QVERIFY(DecodeCp1251(bytes).contains(u"Иван Петров"_s));
    QVERIFY(!bytes.contains("\xd0")); // no UTF-8 lead byte of a Cyrillic letter
}

} // namespace

class TestWindowsRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void maximisedRunEndsThroughTheMenu();
    void endOfTheSessionEndsTheRunAsExitDoes();
};

void TestWindowsRun::initTestCase()
{
    if (!QGuiApplication::platformName().startsWith(u"windows"_s))
        QSKIP("Needs the Windows platform plugin (scripts/test-windows.sh runs it under Wine)");
}

void TestWindowsRun::maximisedRunEndsThroughTheMenu()
{
    WindowFixture w;
    w.writeConfig(ResultsOn());
    QVERIFY(w.start());
    // As main() shows it: maximised over the work area that the taskbar leaves.
    w.form->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QTRY_VERIFY(w.form->isMaximized());
    const QRect work = w.form->screen()->availableGeometry();
    QTRY_COMPARE(w.form->frameGeometry().united(work), w.form->frameGeometry());
    QVERIFY(w.form->geometry().width() >= work.width() - 16);

    RegisterAndAnswer(w);
    ClickWithTheMouse(w, u"cmdTest(4)"_s);
    ClickWithTheMouse(w, u"Otgowor(2)"_s);
    w.answer({true}); // "Изход" confirmed
    QVERIFY(w.trigger(u"mnuKrajtest"_s));
    QCOMPARE(w.platform.ended, 1);
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{MessageCode::ConfirmExit});

    // The registration line, the report line and one line for each question shown.
    const QByteArray bytes = w.read(Results);
    CheckResultsFile(bytes, 4);
    const QStringList lines = DecodeCp1251(bytes).split(u"\r\n"_s, Qt::SkipEmptyParts);
    QVERIFY(lines[1].startsWith(u"% успеваемост: ,"_s));
    QVERIFY(lines[2].startsWith(u"KT_VELO7,10б, 7,Иван Петров, "_s));
    QVERIFY(!w.exists(u"KT_VELO7.0AS"_s)); // "Изход" takes its own marker away
}

void TestWindowsRun::endOfTheSessionEndsTheRunAsExitDoes()
{
    WindowFixture w;
    w.writeConfig(ResultsOn());
    SystemEnd end(*qGuiApp);
    QVERIFY(w.start());
    QObject::connect(&end, &SystemEnd::ended, w.form.get(), &MainForm::endFromOutside);
    w.form->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    RegisterAndAnswer(w);
    QCOMPARE(w.platform.ended, 0);

    // What Windows sends every top-level window at logoff: the question, then the end.
    const auto window = reinterpret_cast<HWND>(w.form->winId());
    const LRESULT allowed = SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    QCOMPARE(w.platform.ended, 1); // ended on the question, without a box
    QVERIFY(allowed != 0);
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    QCOMPARE(w.platform.ended, 1);
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{});
    CheckResultsFile(w.read(Results), 3);
    QCOMPARE(w.read(u"KT_VELO7.0AS"_s), QByteArray(" \r\n"));
}

QTEST_MAIN(TestWindowsRun)
#include "tst_windowsrun.moc"
