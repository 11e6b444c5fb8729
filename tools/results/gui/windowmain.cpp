#include "tools/results/gui/windowmain.h"

#include "tools/results/gui/resultsdialogs.h"
#include "tools/results/gui/resultswindow.h"
#include "tools/results/gui/storebackend.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace dlt::results {

int RunResultsWindow(const QString &defaultDatabase)
{
    // Qt's own dialogs (files, dates) in Bulgarian where Qt's translations are installed.
    auto *qtTexts = new QTranslator(qApp);
    if (qtTexts->load(QLocale(QLocale::Bulgarian), u"qtbase"_s, u"_"_s,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    QLocale::setDefault(QLocale(QLocale::Bulgarian, QLocale::Bulgaria));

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
