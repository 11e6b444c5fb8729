// The one-second clock: the seconds a run counts against the machine's steady clock over
// minutes of real ticks; and the hold effect, the one tick that blocks the window on purpose.
#include "benchplatform.h"
#include "sections.h"

#include "app/mainform.h"
#include "bank/testbank.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace dlt::bench {

namespace {

// Starts the window on the platform's folder with these settings, shows it and fills in the
// registration; false when the program ended during its start-up.
bool ShowStartScreen(MainForm &form, const Platform &platform, const Settings &settings)
{
    if (!WriteTestConfig(platform, BuiltinBank(), settings, SchoolGrades()) || !form.Load())
        return false;
    form.showMaximized();
    DrainEvents();
    FillRegistration(form);
    return true;
}

// "Въведи"; false when the first question is not on screen afterwards.
bool Register(MainForm &form)
{
    return ClickButton(Button(form, u"cmdTest(0)"_s)) && form.run().counters.Position == 1;
}

} // namespace

QList<Row> ClockRows(const Options &options)
{
    BenchPlatform platform(BenchPlatform::Clock::Real);
    Settings settings = ClassroomSettings();
    settings[8] = 1;   // penalty hold
    settings[36] = 10; // seconds per question: a student moving every 5 s is held
    settings[34] = 5;  // no time-out prompt within a question's 5 s
    settings[37] = 0;
    MainForm form(platform, BuiltinBank());

    struct Tick
    {
        qint64 ms;       // steady time since just before "Въведи"
        qint32 counted;  // TestElapsed right after the tick
    };
    QList<Tick> ticks;
    int holds = 0;
    qint16 holdBefore = 0;
    auto *timer1 = form.findChild<QTimer *>(u"Timer1"_s);
    if (!timer1)
        return {FailedRow(u"clock"_s, u"the window has no Timer1"_s)};
    if (!ShowStartScreen(form, platform, settings))
        return {FailedRow(u"clock"_s, u"the start-up ended the program"_s)};
    // The run's clock starts inside the click.
    const qint64 start = platform.MonotonicMs();
    if (!Register(form))
        return {FailedRow(u"clock"_s, u"the run did not start"_s)};
    // Connected after the window's own handler, so it sees the seconds that tick counted.
    QObject::connect(timer1, &QTimer::timeout, &form, [&] {
        ticks << Tick{platform.MonotonicMs() - start, form.run().TestElapsed};
        const qint16 hold = form.run().counters.HoldStart;
        if (hold != 0 && holdBefore == 0)
            ++holds;
        holdBefore = hold;
    });

    // A student who answers and moves on every 5 seconds, so that every fifth question holds
    // the run and plays the hold effect inside a tick.
    QTimer student;
    student.setInterval(5000);
    QObject::connect(&student, &QTimer::timeout, &form, [&form] {
        if (QAbstractButton *first = Button(form, u"Otgowor(1)"_s); first->isEnabled() && !first->isChecked())
            ClickButton(first);
        ClickButton(Button(form, u"cmdTest(4)"_s));
    });
    student.start();
    QTimer progress;
    progress.setInterval(10000);
    QObject::connect(&progress, &QTimer::timeout, &form, [&] {
        std::fprintf(stderr, "\rclock: %lld of %d s", static_cast<long long>((platform.MonotonicMs() - start) / 1000),
                     options.clockSeconds);
    });
    progress.start();
    QEventLoop loop;
    // Half a second after the last tick wanted; a coarse timer this long would round to seconds.
    QTimer::singleShot(options.clockSeconds * 1000 + 500, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    std::fprintf(stderr, "\n");

    if (ticks.isEmpty())
        return {FailedRow(u"clock"_s, u"no tick came"_s)};
    double worst = 0;
    for (const Tick &tick : ticks)
        worst = std::max(worst, std::abs(double(tick.counted) - double(tick.ms) / 1000.0));
    const Tick &last = ticks.last();
    const double realSeconds = double(last.ms) / 1000.0;
    const double drift = double(last.counted) - realSeconds;
    const QString seconds = u" s"_s;
    return {
        Row{u"clock: counted seconds at the last tick vs steady clock, %1 s run with a student held %2 times"_s
                .arg(options.clockSeconds).arg(holds),
            QString::number(last.counted) + seconds, QString::number(realSeconds, 'f', 3) + seconds,
            QString::number(double(last.counted) / realSeconds, 'f', 4), u"within 1 tick"_s,
            Met(std::abs(drift) < 1.0)},
        Row{u"clock: largest gap between counted and steady seconds at any of %1 ticks"_s.arg(ticks.size()),
            QString::number(worst, 'f', 3) + seconds, {}, {}, u"< 1 s"_s, Met(worst < 1.0)},
    };
}

QList<Row> HoldRows(const Options &options)
{
    QList<double> effectMs, plainMs;
    for (int run = 0; run < options.holdRuns; ++run) {
        BenchPlatform platform(BenchPlatform::Clock::Held, quint32(run + 1));
        Settings settings = ClassroomSettings();
        settings[8] = 1;
        settings[36] = 60;
        settings[37] = 0;
        MainForm form(platform, BuiltinBank());
        if (!ShowStartScreen(form, platform, settings) || !Register(form))
            return {FailedRow(u"hold effect"_s, u"the run did not start"_s)};
        // Four quick moves reach the fifth question long before 5 × 60 s.
        for (int move = 0; move < 4; ++move)
            ClickButton(Button(form, u"cmdTest(4)"_s));
        DrainEvents();
        if (form.run().counters.MaxPosition != 5)
            return {FailedRow(u"hold effect"_s, u"the fifth question was not reached"_s)};
        auto tick = [&] {
            platform.heldMs += 1000;
            QElapsedTimer clock;
            clock.start();
            form.onTimer1();
            DrainEvents();
            return double(clock.nsecsElapsed()) / 1e6;
        };
        effectMs << tick();
        if (form.run().counters.HoldStart != 1 || form.run().TestElapsed != 1)
            return {FailedRow(u"hold effect"_s, u"the first tick did not start the hold"_s)};
        plainMs << tick();
        if (form.run().TestElapsed != 2 || Button(form, u"cmdTest(4)"_s)->isEnabled())
            return {FailedRow(u"hold effect"_s, u"the second tick did not keep the hold"_s)};
    }
    const double effect = Median(effectMs), plain = Median(plainMs);
    return {Row{u"hold effect: first tick of a penalty hold (30000 dots) vs its next tick, median of %1"_s.arg(
                    options.holdRuns),
                FormatMs(effect, 1), FormatMs(plain, 1), FormatRatio(effect, plain), u"< 250 ms"_s, Met(effect < 250.0)}};
}

} // namespace dlt::bench
