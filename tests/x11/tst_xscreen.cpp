// What a student sees under a real X server: through a run clicked with the mouse, the X
// server's own screen shows, after each click, what the window draws afresh. The boxes that
// draw again only the band of their new lines, the buttons and panels kept as images and the
// kept scroll bars leave nothing of an earlier state on it. The test starts its own Xvfb;
// without one it skips, saying why.
#include "../app/windowtest.h"
#include "xvfb.h"

#include <QApplication>
#include <QScreen>

using namespace Qt::StringLiterals;
using namespace dlt;

class XScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void screenShowsWhatTheWindowDrawsAfterEachClick();
};

void XScreenTest::initTestCase()
{
    if (!NoXServer().isEmpty())
        QSKIP(qPrintable(u"no X server for this test: "_s + NoXServer()));
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
}

void XScreenTest::screenShowsWhatTheWindowDrawsAfterEachClick()
{
    WindowFixture w;
    QString differs;
    const int clicked = ClickThroughARun(w, [&w, &differs](const QString &name) {
        if (!QTest::qWaitForWindowExposed(w.form.get())) {
            differs = name + u" (the window is not shown)"_s;
            return false;
        }
        // The server draws what it is sent a moment later: read back until the two agree.
        const QImage fresh = w.form->grab().toImage();
        const bool same = QTest::qWaitFor(
            [&] {
                const QImage onScreen = QGuiApplication::primaryScreen()->grabWindow(w.form->winId()).toImage();
                return onScreen.convertToFormat(fresh.format()) == fresh;
            },
            2000);
        if (!same)
            differs = name;
        return differs.isEmpty();
    });
    QVERIFY2(differs.isEmpty(), qPrintable(u"after "_s + differs));
    QVERIFY(clicked >= 9);
}

int main(int argc, char *argv[])
{
    return RunOnXvfb<XScreenTest>(argc, argv, 1366, 768);
}

#include "tst_xscreen.moc"
