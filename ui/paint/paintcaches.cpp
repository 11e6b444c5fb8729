/*
 * Settles the switch in a fixed order: a value set by SetEnabled wins over the environment, and
 * the environment over the build's default.
 */
#include "ui/paint/paintcaches.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

#ifndef DLT_PAINT_CACHES_DEFAULT
#define DLT_PAINT_CACHES_DEFAULT 1
#endif

namespace dlt::PaintCaches {

namespace {
std::optional<bool> &Override()
{
    static std::optional<bool> chosen;
    return chosen;
}

bool FromEnvironment()
{
    const QByteArray value = qgetenv("DLT_PAINT_CACHES").trimmed().toLower();
    if (value == "off" || value == "0" || value == "no" || value == "false")
        return false;
    if (value == "on" || value == "1" || value == "yes" || value == "true")
        return true;
    return DLT_PAINT_CACHES_DEFAULT != 0;
}
} // namespace

bool Enabled()
{
    if (const std::optional<bool> &chosen = Override())
        return *chosen;
    // Read once, at the first call without an override: changing the variable later in this
    // process has no effect.
    static const bool fromEnvironment = FromEnvironment();
    return fromEnvironment;
}

void SetEnabled(bool enabled)
{
    Override() = enabled;
}

} // namespace dlt::PaintCaches
