#include "app/mainform.h"
#include "app/qtplatform.h"
#include "app/translations.h"
#include "bank/testbank.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    dlt::InstallBulgarianTranslations(app);
    dlt::QtPlatform platform;
    dlt::MainForm window(platform, dlt::BuiltinBank());
    platform.setDialogParent(&window);
    if (!window.Load())
        return 0;
    window.showMaximized();
    return app.exec();
}
