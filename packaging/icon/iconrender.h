// Turns the program's hand-written SVG icon into the PNG sizes of the desktop's icon theme.
#pragma once

#include <QImage>
#include <QString>

namespace dlt {

// The icon drawn from the SVG file at size × size pixels on a transparent ground. A null
// image, with the reason in error, when the file cannot be read, is not SVG, is not square
// or size is not positive.
QImage RenderIcon(const QString &svgPath, int size, QString *error = nullptr);

} // namespace dlt
