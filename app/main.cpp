#include "app/mainform.h"
#include "app/qtplatform.h"
#include "app/securestart.h"
#include "app/systemend.h"
#include "bank/testbank.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before anything of Qt runs: a program installed set-group-id makes itself safe first.
    if (!dlt::SecureStart(argc, argv))
        return 1;
    QApplication app(argc, argv);
    dlt::SystemEnd systemEnd(app);
    dlt::QtPlatform platform;
    dlt::MainForm window(platform, dlt::BuiltinBank());
    platform.setDialogParent(&window);
    // Logout, shutdown or a signal end a run as "Изход" does, without asking.
    QObject::connect(&systemEnd, &dlt::SystemEnd::ended, &window, &dlt::MainForm::endFromOutside);
    if (!window.Load())
        return 0;
    window.showMaximized();
    return app.exec();
}
