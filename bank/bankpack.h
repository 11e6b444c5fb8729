// The packed form of a bank, the one a build embeds: its texts and its pictures already
// decoded, so that the program reads its test without parsing JSON or decoding an image.
#pragma once

#include "bank/testbank.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace dlt {

// The layout, all numbers little-endian:
//   "DLTBANK" and a zero byte; the format version (quint32, 1); the length of the text part
//   (quint32);
//   the text part: a QDataStream (Qt 6.4) of the bank's texts, and for every picture slot
//   (the opening picture, then each question's picture and explanation picture) whether it
//   holds a picture and, when it does, its width, height, QImage format, bytes per line,
//   dots per metre, colour table and the offset and length of its pixels;
//   the pixels of every picture, each starting at a multiple of PackAlignment from the
//   start of the pack, the offsets counted from the first multiple of PackAlignment after
//   the text part.
inline constexpr int PackAlignment = 16;

QByteArray PackBank(const TestBank &bank);

// Reads a packed bank. A picture whose pixels lie at an address a QImage can use is read in
// place, so the bytes must outlive the bank (an embedded resource lives as long as the
// program); one that does not is copied. Nothing when the bytes are not a whole pack of
// this version.
std::optional<TestBank> UnpackBank(QByteArrayView pack);

} // namespace dlt
