// Numbers as the test bank and the configuration hold them, and as the files write them.
#pragma once

#include <QString>
#include <QtGlobal>

namespace dlt {

// The leading numeric part of a text, as a decimal ("12abc" is 12, " 3" is 3,
// "-2.5x" is -2.5, "abc" and "" are 0). Leading blanks are skipped.
double LeadingNumber(const QString &text);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
double RoundHalfEven(double value);

// RoundHalfEven clamped into the 16-bit signed range; NaN gives 0.
qint16 ToInt16(double value);

// A number with one leading blank when zero or positive, a leading "-" when
// negative; a fraction has "." and no zero before the point (0.5 is " .5").
QString BlankSigned(double value);

} // namespace dlt
