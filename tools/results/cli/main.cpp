// dlt-results: given a command (import, report) it works on the command line; given none it
// opens the teacher's results window.
#include "tools/results/cli/commandline.h"
#include "tools/results/gui/windowmain.h"

#include <QApplication>
#include <QStringConverter>
#include <QTextStream>

int main(int argc, char **argv)
{
    const bool window = argc < 2;
    // A command needs no display: the PDF's fonts and charts are drawn offscreen.
    if (!window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dlt-results"));
    if (window)
        return dlt::results::RunResultsWindow(dlt::results::DefaultDatabaseFile());

    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    return dlt::results::RunCommandLine(QCoreApplication::arguments().mid(1), out, err);
}
