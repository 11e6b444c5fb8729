#include "layout/fontfamily.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

namespace dlt {

QString DrawnFamily(const QString &family)
{
    static QHash<QString, QString> resolved;
    if (const auto kept = resolved.constFind(family); kept != resolved.cend())
        return *kept;
    QString drawn = family;
    if (!QFontDatabase::hasFamily(family)) {
        // Matching a missing family asks the font configuration for its substitutes, once
        // for every size, weight and style of it; asked for by the substitute's own name,
        // a font is found in the toolkit's list at once.
        const QString substitute = QFontInfo(QFont(family)).family();
        if (!substitute.isEmpty())
            drawn = substitute;
    }
    resolved.insert(family, drawn);
    return drawn;
}

} // namespace dlt
