// Qt's own texts in Bulgarian: the buttons of message boxes ("Да", "Не"), file dialogs and the
// context menus of text boxes, whatever language the machine is set to.
#pragma once

#include <QString>

class QCoreApplication;

namespace dlt {

// Installs Debian's Bulgarian translations of Qt (qt6-translations-l10n, from Qt's
// translations folder) into the application and makes Bulgarian its default locale, so that
// dates and sizes in the toolkit's dialogs are written as in Bulgaria. False when the
// translations are not installed: Qt's texts then stay English.
bool InstallBulgarianTranslations(QCoreApplication &app);

// The folder the translations come from.
QString QtTranslationsFolder();

} // namespace dlt
