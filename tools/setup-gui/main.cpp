// dlt-setup-gui: the set-up window in which a teacher makes and edits the configuration file
// of the built-in test. An argument names a file to open; without one the window opens the
// test's file in the TEST folder, or starts from the demonstration settings.
#include "bank/testbank.h"
#include "tools/setup-gui/setupwindow.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const dlt::TestBank &bank = dlt::BuiltinBank();
    dlt::QtSetupDialogs dialogs;
    dlt::SetupWindow window(dialogs, bank.questionCount(), bank.metadataRow(3));

    const QStringList arguments = app.arguments().mid(1);
    const QString path = arguments.isEmpty() ? window.defaultFilePath() : arguments.first();
    const bool opened = (!arguments.isEmpty() || QFileInfo::exists(path)) && window.OpenPath(path);
    if (!opened)
        window.NewFromDemo();
    window.show();
    window.OfferStaleMarkerRemoval();
    return app.exec();
}
