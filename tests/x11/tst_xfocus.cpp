// The keyboard under a real X server: the window takes the X input focus, Tab walks the
// controls in the screen's order, and the frame round the focused control is on the screen
// the X server shows, where the student sees it. The test starts its own Xvfb; without one it
// skips, saying why.
#include "../app/windowtest.h"
#include "xvfb.h"

#include <QApplication>
#include <QScreen>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

QString FocusName()
{
    QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : u"(none)"_s;
}

} // namespace

class XFocusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tabShowsItsFrameOnTheScreen();
};

void XFocusTest::initTestCase()
{
    if (!NoXServer().isEmpty())
        QSKIP(qPrintable(u"no X server for this test: "_s + NoXServer()));
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
}

void XFocusTest::tabShowsItsFrameOnTheScreen()
{
    WindowFixture w;
    Settings s;
    for (const int k : {Setting::GoingBack, Setting::Evaluation, Setting::Explanations})
        s[k] = 1;
    QVERIFY(w.startRun(s));
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    // The X server gives the window the input focus; the focus follows from its event.
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    QTRY_COMPARE(FocusName(), u"Text_otg(0)"_s);

    auto *ring = w.find<QWidget>(u"FocusRing"_s);
    QVERIFY(ring);
    const QStringList order{u"Otgowor(1)"_s, u"Text_otg(7)"_s, u"cmdTest(3)"_s, u"cmdTest(4)"_s,
                            u"Text_Dru(1)"_s, u"Text_Dru(2)"_s, u"Text_Dru(3)"_s, u"cmdTest(2)"_s,
                            u"cmdTest(1)"_s, u"cmdTest(0)"_s, u"Text_otg(0)"_s};
    for (const QString &next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(FocusName(), next);
        QWidget *control = w.find<QWidget>(next);
        QVERIFY(ring->isVisible());
        // The frame's dark band, read back from the X server's own screen, just left of the
        // control's middle.
        const QPoint corner = control->mapToGlobal(QPoint(-2, control->height() / 2));
        QImage screen;
        QTRY_VERIFY_WITH_TIMEOUT(
            (screen = QGuiApplication::primaryScreen()->grabWindow(0, corner.x(), corner.y(), 1, 1).toImage(),
             screen.pixelColor(0, 0) == QColor(0x00, 0x2b, 0x8c)),
            2000);
    }
}

int main(int argc, char *argv[])
{
    return RunOnXvfb<XFocusTest>(argc, argv, 1366, 768);
}

#include "tst_xfocus.moc"
