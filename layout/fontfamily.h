// The family a font of the design is drawn in, resolved once.
#pragma once

#include <QString>

namespace dlt {

// The family the system draws `family` in: the family itself when it is installed, else
// the substitute the font configuration chooses for it (Liberation Serif or Tinos for Times
// New Roman on Debian). The answer is kept, so that a window asking for the family in many
// sizes and weights has the substitute looked up once instead of once for each of them.
QString DrawnFamily(const QString &family);

} // namespace dlt
