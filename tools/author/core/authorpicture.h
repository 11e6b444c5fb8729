// A picture a teacher drops in or chooses, made into a file the bank takes: JPEG or PNG, no
// larger than the bank needs. The program keeps every picture of its test decoded in memory
// and shows it at its natural size in a box of about 227 x 223 pixels, so a photograph
// straight from a camera would cost tens of megabytes and be scrolled through a keyhole.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace dlt {

// Larger pictures are scaled down to fit, keeping their proportions: about four picture boxes
// each way, enough for a program listing or a diagram to be read after scrolling.
inline constexpr QSize MaxPictureSize{960, 960};

struct ImportedPicture
{
    QString name;     // baseName with the extension of its format (".png" or ".jpg")
    QByteArray bytes; // the file's content
    QString error;    // Bulgarian, when the file is not a picture Qt reads
};

// A JPEG or PNG file that fits is taken as it is; any other picture Qt reads (BMP, GIF, WebP,
// a JPEG turned by its camera) is turned upright and scaled down when larger, then written as
// PNG when it has transparency or few colours (a drawing) and as JPEG otherwise (a photo).
ImportedPicture ImportPicture(const QString &path, const QString &baseName);

} // namespace dlt
