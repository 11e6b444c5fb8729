// dlt-setup: makes, shows and checks the configuration file of a test.
#include "tools/setup/setuptool.h"

#include "platform/console.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    dlt::WriteOutputAsIs();
    dlt::UseUtf8Console();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return dlt::RunSetup(app.arguments().mid(1), out, err);
}
