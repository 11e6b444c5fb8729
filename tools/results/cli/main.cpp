// dlt-results on the command line: import results files, write reports.
#include "tools/results/cli/commandline.h"

#include <QCoreApplication>
#include <QStringConverter>

#include <cstdio>

#ifdef DLT_RESULTS_HAVE_EXPORTS
#include <QGuiApplication>
#include <memory>
#endif

int main(int argc, char **argv)
{
#ifdef DLT_RESULTS_HAVE_EXPORTS
    // The PDF is drawn with Qt Gui's fonts, without a window: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("dlt-results"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    return dlt::results::RunCommandLine(QCoreApplication::arguments().mid(1), out, err);
}
