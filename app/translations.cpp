#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace dlt {

QString QtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool InstallBulgarianTranslations(QCoreApplication &app)
{
    const QLocale bulgarian(QLocale::Bulgarian, QLocale::Bulgaria);
    QLocale::setDefault(bulgarian);
    // qtbase holds the texts of the widgets and dialogs the programs use.
    auto *translator = new QTranslator(&app);
    if (!translator->load(bulgarian, QStringLiteral("qtbase"), QStringLiteral("_"), QtTranslationsFolder())) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace dlt
