// dlt-results: given a command (import, report) it works on the command line; given none it
// opens the teacher's results window.
#include "platform/console.h"
#include "tools/results/cli/commandline.h"
#include "tools/results/core/questionbanks.h"
#include "tools/results/gui/windowmain.h"

#include <QApplication>
#include <QStringConverter>
#include <QTextStream>

int main(int argc, char **argv)
{
    // The reports' own CR LF go out as they are, UTF-8 shown as such in a Windows console.
    dlt::WriteOutputAsIs();
    dlt::UseUtf8Console();
    // "--bank PATH" (the questions of a test made with dlt-author) goes with a command or the
    // window alike.
    int commandArguments = argc - 1;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--bank") == 0) {
            commandArguments -= qMin(2, argc - i);
            ++i;
        }
    }
    const bool window = commandArguments == 0;
    // A command needs no display: the PDF's fonts and charts are drawn offscreen.
    if (!window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dlt-results"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!dlt::results::TakeQuestionBanks(arguments, err))
        return 1;
    if (window)
        return dlt::results::RunResultsWindow(dlt::results::DefaultDatabaseFile());
    return dlt::results::RunCommandLine(arguments, out, err);
}
