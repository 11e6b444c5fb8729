#include "tools/results/gui/windowmain.h"

#include "app/translations.h"
#include "tools/results/gui/resultsdialogs.h"
#include "tools/results/gui/resultswindow.h"
#include "tools/results/gui/storebackend.h"

#include <QApplication>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace dlt::results {

int RunResultsWindow(const QString &defaultDatabase)
{
    // Qt's own dialogs (files, dates, message boxes) in Bulgarian too.
    dlt::InstallBulgarianTranslations(*qApp);

    QSettings settings(u"dlt"_s, u"dlt-results"_s);
    StoreBackend backend;
    QtResultsDialogs dialogs;
    ResultsWindow window(backend, dialogs, settings);
    window.setDefaultDatabase(defaultDatabase);
    window.openLastDatabase();
    window.show();
    return QApplication::exec();
}

} // namespace dlt::results
