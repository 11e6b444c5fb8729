// The drawing caches change nothing a student sees: the same run, clicked with the caches
// and without them, leaves the same window after every click, and the switch really takes
// the caches out (a window without them has none of their styles).
#include "windowtest.h"

#include "ui/paint/keptframestyle.h"
#include "ui/paint/paintcaches.h"

#include <QPlainTextEdit>
#include <QScrollBar>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

struct Screens
{
    QStringList clicks;
    QList<QImage> images;
    bool kept = false; // whether the question box draws through the kept frames
};

Screens RunStudent(bool caches)
{
    PaintCaches::SetEnabled(caches);
    Screens screens;
    WindowFixture w;
    ClickThroughARun(w, [&](const QString &clicked) {
        screens.clicks.append(clicked);
        screens.images.append(w.form->grab().toImage());
        return true;
    });
    if (w.form) {
        if (auto *question = w.find<QPlainTextEdit>(u"Text_otg(0)"_s))
            screens.kept = dynamic_cast<KeptFrameStyle *>(question->style()) != nullptr;
    }
    return screens;
}

} // namespace

class PaintCachesTest : public QObject
{
    Q_OBJECT

private slots:
    void sameScreensWithAndWithoutCaches();
    void cleanupTestCase() { PaintCaches::SetEnabled(true); }
};

void PaintCachesTest::sameScreensWithAndWithoutCaches()
{
    // Without the caches first: the program style the cached window installs stays with the
    // application.
    const Screens plain = RunStudent(false);
    const Screens cached = RunStudent(true);
    QVERIFY(!plain.kept);
    QVERIFY(cached.kept);
    QVERIFY(plain.clicks.size() >= 9);
    QCOMPARE(cached.clicks, plain.clicks);
    for (qsizetype i = 0; i < plain.images.size(); ++i) {
        const QImage &a = plain.images[i];
        const QImage b = cached.images[i].convertToFormat(a.format());
        QVERIFY2(!a.isNull(), qPrintable(plain.clicks[i]));
        QVERIFY2(a == b, qPrintable(u"the screens differ after click %1 (%2)"_s.arg(i + 1).arg(plain.clicks[i])));
    }
}

QTEST_MAIN(PaintCachesTest)
#include "tst_paintcaches.moc"
