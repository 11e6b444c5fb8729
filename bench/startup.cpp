// Start-up: from the start of a fresh process to the start screen shown and idle, against a
// bare Qt window started the same way; and the peak memory of both at that moment.
#include "benchplatform.h"
#include "sections.h"

#include "app/mainform.h"
#include "app/qtplatform.h"
#include "bank/testbank.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace dlt::bench {

namespace {

// The real program's platform on the benchmark's folder. A message at start-up means the
// folder is not as prepared, and a real box would wait for a click forever: it is reported.
class StartupPlatform : public QtPlatform
{
public:
    explicit StartupPlatform(const QString &root) : m_root(root) {}
    QString DriveRoot() const override { return m_root; }
    quint8 DriveType() const override { return DriveKind::Fixed; }
    bool Ask(const Message &message) override
    {
        std::printf("error message %d at start-up\n", int(message.code));
        return false;
    }
    void Notify(const QString &text) override { std::printf("error notice %s\n", qPrintable(text)); }

private:
    QString m_root;
};

// Once the window is shown and every event that showing it caused has been handled, prints
// the peak memory and leaves the event loop.
int ReportWhenIdle()
{
    QTimer::singleShot(0, qApp, [] {
        DrainEvents();
        std::printf("idle %ld\n", PeakMemoryKiB());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return QCoreApplication::exec();
}

struct ChildStart
{
    double ms = 0;
    long peakKiB = 0;
    QString error;
};

// Wall time from starting the process to its "idle" line.
ChildStart RunIdleChild(const QStringList &arguments)
{
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(arguments);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start();
    QByteArray out;
    while (!out.contains('\n') && process.waitForReadyRead(60000))
        out += process.readAllStandardOutput();
    ChildStart result;
    result.ms = double(clock.nsecsElapsed()) / 1e6;
    if (!process.waitForFinished(60000))
        process.kill();
    out += process.readAllStandardOutput();
    const QString line = QString::fromUtf8(out.left(out.indexOf('\n')));
    if (line.startsWith(u"idle "_s))
        result.peakKiB = line.mid(5).toLong();
    else
        result.error = line.isEmpty() ? u"the child printed nothing"_s : line;
    return result;
}

} // namespace

int BareWindowChild()
{
    QMainWindow window;
    window.setCentralWidget(new QLabel(u"Динамичен обучаващ тест"_s));
    window.showMaximized();
    return ReportWhenIdle();
}

int StartupChild(const QString &root)
{
    // The sequence of the program's main().
    StartupPlatform platform(root);
    MainForm window(platform, BuiltinBank());
    platform.setDialogParent(&window);
    if (!window.Load()) {
        std::printf("error the start-up ended the program\n");
        return 1;
    }
    window.showMaximized();
    return ReportWhenIdle();
}

QList<Row> StartupRows(const Options &options)
{
    BenchPlatform folder;
    if (!WriteTestConfig(folder, BuiltinBank(), ClassroomSettings(), SchoolGrades()))
        return {FailedRow(u"start-up"_s, u"the configuration file cannot be written"_s)};

    QList<double> programMs, bareMs, programKiB, bareKiB;
    const QStringList program = {u"--child"_s, u"startup"_s, u"--root"_s, folder.root.path()};
    const QStringList bare = {u"--child"_s, u"bare"_s};
    for (int run = 0; run < options.startupRuns; ++run) {
        // Interleaved, and in turn first, so that a drift of the machine hits both alike.
        for (int turn = 0; turn < 2; ++turn) {
            const bool programNow = (run + turn) % 2 == 0;
            const ChildStart start = RunIdleChild(programNow ? program : bare);
            if (!start.error.isEmpty())
                return {FailedRow(u"start-up"_s, start.error)};
            (programNow ? programMs : bareMs) << start.ms;
            (programNow ? programKiB : bareKiB) << double(start.peakKiB);
        }
        std::fprintf(stderr, "\rstart-up: %d of %d", run + 1, options.startupRuns);
    }
    std::fprintf(stderr, "\n");

    const double ms = Median(programMs), refMs = Median(bareMs);
    const double kib = Median(programKiB), refKiB = Median(bareKiB);
    const auto mib = [](double k) { return QString::number(k / 1024.0, 'f', 1) + u" MiB"_s; };
    const QString runs = QString::number(options.startupRuns);
    return {
        Row{u"start-up to idle start screen vs bare window, median of "_s + runs, FormatMs(ms, 1), FormatMs(refMs, 1),
            FormatRatio(ms, refMs), u"<= 1.5x"_s, Met(ms <= 1.5 * refMs)},
        Row{u"peak memory at idle vs bare window, median of "_s + runs, mib(kib), mib(refKiB), FormatRatio(kib, refKiB),
            u"<= 1.5x"_s, Met(kib <= 1.5 * refKiB)},
    };
}

} // namespace dlt::bench
