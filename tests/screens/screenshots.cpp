// dlt-screenshots [FOLDER [WIDTHxHEIGHT@PERCENT]]: renders the real window with the shipped
// test and its demo configuration, maximised on an offscreen screen (by default 1366 x 768 at
// 100 %), and saves the start screen, a question being answered and its explanation as PNG
// files in FOLDER (by default docs/screenshots of the source tree). The run happens in a
// temporary folder.
#include "shippedwindow.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

bool Save(ShippedWindow &w, const QDir &folder, const QString &name)
{
    QCoreApplication::sendPostedEvents();
    const QString path = folder.filePath(name);
    // The window's few colours fit a palette, which keeps the files small.
    const QImage image = w.form->grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (!image.save(path, "PNG", 0)) { // 0: the strongest compression
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
    return true;
}

// Answers the questions up to `position`, every third one wrongly, with 15 seconds on each,
// more than the demo's 10 a question below which the penalty hold covers the window in dots.
bool AnswerUpTo(ShippedWindow &w, int position)
{
    const RunState &run = w.form->run();
    for (int p = 1; p <= position; ++p) {
        const int correct = run.CorrectChoice[run.counters.CurrentQuestion];
        const int slot = p % 3 == 0 ? correct % run.ChoiceCount + 1 : correct;
        if (!w.choose(slot) || !w.click(u"cmdTest(1)"_s))
            return false;
        w.tick(p < position ? 15 : 37);
        if (p < position && !w.click(u"cmdTest(4)"_s))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The screen: native pixels and a scaling, which Qt takes from the logical dots per inch.
    int width = 1366, height = 768, percent = 100;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d@%d", &width, &height, &percent) != 3) {
        std::fprintf(stderr, "the screen is given as WIDTHxHEIGHT@PERCENT, as 1024x768@150\n");
        return 1;
    }
    QTemporaryDir scratch;
    const QString screen = scratch.filePath(u"screen.json"_s);
    QFile config(screen);
    if (!scratch.isValid() || !config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral(R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": false, "screens": [)"
                                R"({"name": "lab", "x": 0, "y": 0, "width": %1, "height": %2, )"
                                R"("logicalDpi": %3, "logicalBaseDpi": 96, "dpr": 1.0}]})")
                     .arg(width).arg(height).arg(96 * percent / 100)
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.toLocal8Bit());

    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(DLT_SOURCE_DIR "/docs/screenshots"));
    if (!QDir().mkpath(folder.path()))
        return 1;

    ShippedWindow w;
    if (!w.open()) {
        std::fprintf(stderr, "the window did not start on the demo configuration\n");
        return 1;
    }
    if (!Save(w, folder, u"start.png"_s))
        return 1;
    // The eleventh question: past the ten obligatory ones, so the answer ribbon is on screen.
    if (!w.registerStudent() || !AnswerUpTo(w, 11) || !Save(w, folder, u"question.png"_s))
        return 1;
    if (!w.click(u"cmdTest(2)"_s) || !Save(w, folder, u"explanation.png"_s))
        return 1;
    return 0;
}
