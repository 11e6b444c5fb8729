// dlt-bench: what a student at a classroom computer waits for, as one table of figures, each
// against a reference measured in the same run wherever there is one (the machine's speed
// drifts; ratios drift less). Not a test: run it by hand, see --help.
#include "sections.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;
using namespace dlt::bench;

namespace {

const QStringList Sections = {u"startup"_s, u"response"_s, u"clock"_s, u"reveal"_s, u"hold"_s};

// On the offscreen platform the screen is as large as asked; its default of 800 x 600 is
// smaller than any classroom screen, and the window and the hold effect grow with it.
bool UseOffscreenScreen(const QTemporaryDir &dir, const QSize &size)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return false;
    const QString path = dir.filePath(u"screen.json"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral(R"({"screens": [{"name": "Classroom", "x": 0, "y": 0, "width": %1, "height": %2,)"
                              R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(size.width())
                   .arg(size.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
    return true;
}

std::optional<QSize> ParseSize(const QString &text)
{
    const QStringList parts = text.split(u'x');
    bool w = false, h = false;
    if (parts.size() == 2) {
        const QSize size(parts[0].toInt(&w), parts[1].toInt(&h));
        if (w && h && size.width() >= 640 && size.height() >= 480)
            return size;
    }
    return std::nullopt;
}

QtMessageHandler QtHandler = nullptr;

// The offscreen platform's notes on what it cannot do say nothing about the figures.
void QuietMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && (text.contains(u"propagateSizeHints"_s) || text.contains(u"XDG_RUNTIME_DIR"_s)))
        return;
    QtHandler(type, context, text);
}

int Fail(const QString &text)
{
    std::fprintf(stderr, "dlt-bench: %s\n", qPrintable(text));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Measures what a student waits for: the start-up, the response to clicks, the one-second clock, "
        u"the tiled reveal and the hold effect. Prints one Markdown table."_s);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption only(u"only"_s, u"Sections to run, comma-separated: "_s + Sections.join(u','),
                                  u"list"_s, Sections.join(u','));
    const QCommandLineOption clockSeconds(u"clock-seconds"_s, u"Length of the clock's run in seconds."_s,
                                          u"N"_s, u"130"_s);
    const QCommandLineOption startupRuns(u"startup-runs"_s, u"Start-ups of each kind."_s, u"N"_s, u"30"_s);
    const QCommandLineOption responseRuns(u"response-runs"_s, u"Scripted runs of the whole test."_s, u"N"_s,
                                          u"50"_s);
    const QCommandLineOption revealRuns(u"reveal-runs"_s, u"Reveals of the explanation picture."_s, u"N"_s,
                                        u"3"_s);
    const QCommandLineOption holdRuns(u"hold-runs"_s, u"Penalty holds started."_s, u"N"_s, u"10"_s);
    const QCommandLineOption screen(u"screen"_s, u"Screen size on the offscreen platform."_s, u"WxH"_s,
                                    u"1920x1080"_s);
    QCommandLineOption child(u"child"_s, u"(internal) One sample in a fresh process."_s, u"mode"_s);
    QCommandLineOption root(u"root"_s, u"(internal) Drive root of a start-up child."_s, u"folder"_s);
    QCommandLineOption seed(u"seed"_s, u"(internal) Seed of a response child."_s, u"N"_s, u"1"_s);
    for (QCommandLineOption *internal : {&child, &root, &seed})
        internal->setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({only, clockSeconds, startupRuns, responseRuns, revealRuns, holdRuns, screen, child, root, seed});
    const bool parsed = parser.parse(arguments);

    // The platform is chosen before the application exists; children inherit the choice.
    QTemporaryDir screenDir;
    const std::optional<QSize> screenSize = ParseSize(parser.value(screen));
    if (parsed && screenSize && !parser.isSet(child))
        UseOffscreenScreen(screenDir, *screenSize);

    QtHandler = qInstallMessageHandler(QuietMessages);
    QApplication app(argc, argv);
    if (!parsed)
        return Fail(parser.errorText());
    if (parser.isSet(help)) {
        std::printf("%s", qPrintable(parser.helpText()));
        return 0;
    }

    if (parser.isSet(child)) {
        const QString mode = parser.value(child);
        if (mode == u"bare")
            return BareWindowChild();
        if (mode == u"startup")
            return StartupChild(parser.value(root));
        if (mode == u"response")
            return ResponseChild(parser.value(seed).toUInt());
        return Fail(u"unknown child mode "_s + mode);
    }

    if (!screenSize)
        return Fail(u"--screen takes a size such as 1920x1080 (at least 640x480)"_s);
    Options options;
    const std::map<const QCommandLineOption *, int *> counts = {
        {&clockSeconds, &options.clockSeconds}, {&startupRuns, &options.startupRuns},
        {&responseRuns, &options.responseRuns}, {&revealRuns, &options.revealRuns},
        {&holdRuns, &options.holdRuns}};
    for (const auto &[option, target] : counts) {
        bool ok = false;
        *target = parser.value(*option).toInt(&ok);
        if (!ok || *target < 1)
            return Fail(u"--"_s + option->names().first() + u" takes a whole number above 0"_s);
    }
    for (const QString &section : parser.value(only).split(u',', Qt::SkipEmptyParts)) {
        if (!Sections.contains(section.trimmed()))
            return Fail(u"unknown section "_s + section + u" (known: "_s + Sections.join(u", "_s) + u')');
        options.sections << section.trimmed();
    }

    const std::map<QString, std::function<QList<Row>(const Options &)>> run = {
        {u"startup"_s, StartupRows}, {u"response"_s, ResponseRows}, {u"clock"_s, ClockRows},
        {u"reveal"_s, RevealRows},   {u"hold"_s, HoldRows}};
    const QDateTime started = QDateTime::currentDateTime();
    QList<Row> rows;
    for (const QString &section : options.sections)
        rows << run.at(section)(options);

    const QRect geometry = QGuiApplication::primaryScreen()->geometry();
    std::printf("dlt-bench started %s, Qt %s, platform %s, screen %dx%d, %d cores\n\n",
                qPrintable(started.toString(Qt::ISODate)), qVersion(),
                qPrintable(QGuiApplication::platformName()), geometry.width(), geometry.height(),
                QThread::idealThreadCount());
    std::printf("%s", FormatTable(rows).toUtf8().constData());
    return 0;
}
