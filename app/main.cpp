#include "app/mainform.h"
#include "app/programbank.h"
#include "app/qtplatform.h"
#include "app/securestart.h"
#include "app/systemend.h"
#include "app/translations.h"
#include "bank/testbank.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before anything of Qt runs: a program installed set-group-id makes itself safe first.
    if (!dlt::SecureStart(argc, argv))
        return 1;
    QApplication app(argc, argv);
    dlt::InstallBulgarianTranslations(app);
    dlt::QtPlatform platform;
    // A test joined to this copy of the program comes before the built-in one; a damaged one
    // ends the program before it has looked at, or written, any file of the lab.
    const dlt::ProgramBank programBank = dlt::ProgramBankAtStart(&dlt::BuiltinBank);
    if (!programBank.bank) {
        platform.Notify(dlt::DamagedProgramNotice);
        return 1;
    }
    dlt::SystemEnd systemEnd(app);
    dlt::MainForm window(platform, *programBank.bank);
    platform.setDialogParent(&window);
    // Logout, shutdown or a signal end a run as "Изход" does, without asking.
    QObject::connect(&systemEnd, &dlt::SystemEnd::ended, &window, &dlt::MainForm::endFromOutside);
    if (!window.Load())
        return 0;
    window.showMaximized();
    return app.exec();
}
