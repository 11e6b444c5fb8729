// The teacher's settings and the verbal grade scale, as read from the configuration file.
#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace dlt {

inline constexpr int SettingCount = 70;

// Setting 1..70, 16-bit signed, 0 when the file has no record for it. "On" means
// above 0; a few settings are tested against 0 exactly.
struct Settings
{
    std::array<qint16, SettingCount + 1> value{}; // index 0 unused

    qint16 operator[](int k) const { return value[k]; }
    qint16 &operator[](int k) { return value[k]; }
    bool on(int k) const { return value[k] > 0; }
};

// Entry 0 is the built-in lowest grade; entries 1..GradeCount come from the file.
struct GradeScale
{
    quint8 GradeCount = 0;
    std::array<quint8, 16> GradeThreshold{};
    std::array<QString, 16> GradeText;
};

} // namespace dlt
