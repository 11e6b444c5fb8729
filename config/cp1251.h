// The single-byte Windows Cyrillic code page (1251), in which the configuration file keeps
// its grade rows and the results file its lines.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace dlt {

// Byte 0x98 has no character of its own in the code page; it decodes to the control U+0098,
// which encodes back to it, so that every byte survives a round trip.
QString DecodeCp1251(QByteArrayView bytes);

// The code of ch in the code page, or -1 when the code page has no such character.
int Cp1251Code(QChar ch);

// Characters without a code become "?".
QByteArray EncodeCp1251(QStringView text);

// The index of the first character of text that the code page cannot hold, or -1.
qsizetype FirstNonCp1251(QStringView text);

} // namespace dlt
