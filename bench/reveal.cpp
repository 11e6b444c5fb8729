// The tiled reveal of an explanation picture on Timer2, in a real event loop, against the
// duration its intervals add up to. The shipped test has no explanation pictures, so the
// reveal is measured on the six-question test bank of the tests.
#include "benchplatform.h"
#include "sections.h"

#include "app/mainform.h"
#include "bank/testbank.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace dlt::bench {

namespace {

// Step 1 is painted at once with the interval at 0; after step a the interval grows by 2 ms
// while a <= 50 and shrinks by 2 ms after; step 100 ends the reveal. The gaps before steps
// 2..100 are the intervals after steps 1..99.
double NominalRevealMs()
{
    int interval = 0;
    double total = 0;
    for (int step = 1; step < 100; ++step) {
        interval += step <= 50 ? 2 : -2;
        total += interval;
    }
    return total;
}

} // namespace

QList<Row> RevealRows(const Options &options)
{
    QStringList errors;
    const std::optional<TestBank> bank = TestBank::load(QStringLiteral(DLT_BENCH_REVEAL_BANK), &errors);
    if (!bank)
        return {FailedRow(u"reveal"_s, u"the bank " DLT_BENCH_REVEAL_BANK " does not load"_s)};
    // The largest explanation picture of the bank.
    int question = 0;
    for (int q = 1; q <= bank->questionCount(); ++q)
        if (bank->hasPicture(PictureSet::Explanation, q)
            && (question == 0
                || bank->picture(PictureSet::Explanation, q).width()
                       > bank->picture(PictureSet::Explanation, question).width()))
            question = q;
    if (question == 0)
        return {FailedRow(u"reveal"_s, u"the bank has no explanation picture"_s)};
    const QSize pictureSize = bank->picture(PictureSet::Explanation, question).size();

    Settings settings;
    for (int k : {3, 5, 6, 7, 18})
        settings[k] = 1;
    settings[31] = qint16(question); // the run starts at that question

    QList<double> durations;
    for (int run = 0; run < options.revealRuns; ++run) {
        BenchPlatform platform;
        if (!WriteTestConfig(platform, *bank, settings))
            return {FailedRow(u"reveal"_s, u"the configuration file cannot be written"_s)};
        MainForm form(platform, *bank);
        if (!form.Load())
            return {FailedRow(u"reveal"_s, u"the start-up ended the program"_s)};
        form.showMaximized();
        DrainEvents();
        FillRegistration(form);
        if (!ClickButton(Button(form, u"cmdTest(0)"_s)) || form.run().counters.CurrentQuestion != question
            || !ClickButton(Button(form, u"Otgowor(1)"_s)))
            return {FailedRow(u"reveal"_s, u"the question with the picture is not on screen"_s)};
        DrainEvents();

        auto *timer2 = form.findChild<QTimer *>(u"Timer2"_s);
        QEventLoop loop;
        QElapsedTimer clock;
        double ended = -1;
        // Connected after the window's own handler: it sees the step that ended the reveal.
        QObject::connect(timer2, &QTimer::timeout, &loop, [&] {
            if (!timer2->isActive() && ended < 0) {
                ended = double(clock.nsecsElapsed()) / 1e6;
                loop.quit();
            }
        });
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        clock.start();
        if (!ClickButton(Button(form, u"cmdTest(2)"_s)) || !timer2->isActive())
            return {FailedRow(u"reveal"_s, u"\"Обясни\" did not start the reveal"_s)};
        loop.exec();
        if (ended < 0 || form.run().RevealStep != 101)
            return {FailedRow(u"reveal"_s, u"the reveal did not reach its last tile within 30 s"_s)};
        durations << ended;
        std::fprintf(stderr, "\rreveal: %d of %d", run + 1, options.revealRuns);
    }
    std::fprintf(stderr, "\n");

    const double nominal = NominalRevealMs();
    const double median = Median(durations);
    const double slowest = *std::max_element(durations.begin(), durations.end());
    const QString picture = u"%1 x %2 px"_s.arg(pictureSize.width()).arg(pictureSize.height());
    auto within = [nominal](double ms) { return Met(std::abs(ms / nominal - 1.0) <= 0.02); };
    return {
        Row{u"reveal of a %1 explanation picture vs its nominal intervals, median of %2"_s.arg(picture).arg(
                options.revealRuns),
            FormatMs(median, 1), FormatMs(nominal, 1), FormatRatio(median, nominal), u"within 2 %"_s, within(median)},
        Row{u"reveal, slowest of %1"_s.arg(options.revealRuns), FormatMs(slowest, 1), FormatMs(nominal, 1),
            FormatRatio(slowest, nominal), u"within 2 %"_s, within(slowest)},
    };
}

} // namespace dlt::bench
