/*
 * Turns a picture file into bytes and a name for the bank. ImportPicture reads the file whole and
 * decodes it, which also proves that it is a picture; it then either returns the original bytes or
 * scales and encodes the image anew, with FewColours helping to choose the format. A failure
 * leaves a sentence in error and the name empty.
 */
#include "tools/author/core/authorpicture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

// A drawing has few colours; counted on a sample, so a large photo is not walked pixel by pixel.
bool FewColours(const QImage &image)
{
    QSet<QRgb> colours;
    // About 200 steps each way: a width of 960 gives step 4, and one under 200 gives 0, which qMax
    // raises to 1 so that the loop moves on.
    const int stepX = qMax(1, image.width() / 200);
    const int stepY = qMax(1, image.height() / 200);
    for (int y = 0; y < image.height(); y += stepY) {
        for (int x = 0; x < image.width(); x += stepX) {
            colours.insert(image.pixel(x, y));
            if (colours.size() > 256)
                return false;
        }
    }
    return true;
}

} // namespace

ImportedPicture ImportPicture(const QString &path, const QString &baseName)
{
    ImportedPicture result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = u"Файлът %1 не може да бъде отворен: %2."_s.arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    const QByteArray original = file.readAll();
    QByteArray bytes = original;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // Must be set before read(): the image then comes out upright, and the width and height
    // compared below are those the pupil will see.
    reader.setAutoTransform(true);
    // Asked before read(), while the buffer still stands at the start of the picture.
    const QByteArray format = reader.format();
    const bool upright = reader.transformation() == QImageIOHandler::TransformationNone;
    QImage image = reader.read();
    if (image.isNull()) {
        result.error = u"Файлът %1 не е картинка, която програмата чете (%2). Изберете JPEG, PNG, BMP или GIF."_s.arg(
            QDir::toNativeSeparators(path), reader.errorString());
        return result;
    }
    const bool fits = image.width() <= MaxPictureSize.width() && image.height() <= MaxPictureSize.height();
    if (fits && upright && (format == "png" || format == "jpeg")) {
        result.name = baseName + (format == "png" ? u".png"_s : u".jpg"_s);
        result.bytes = original;
        return result;
    }
    // 4000 x 3000 becomes 960 x 720. Smaller pictures are not enlarged.
    if (!fits)
        image = image.scaled(MaxPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // JPEG cannot hold transparency, so an alpha channel alone decides for PNG. Colours are
    // counted after scaling, on the image that will be written.
    const bool drawing = image.hasAlphaChannel() || FewColours(image);
    QBuffer out(&result.bytes);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, drawing ? "png" : "jpeg");
    if (!drawing)
        writer.setQuality(90);
    if (!writer.write(image)) {
        result.error = u"Картинката %1 не може да бъде преобразувана: %2."_s.arg(QDir::toNativeSeparators(path), writer.errorString());
        // The writer may have put part of a file here already.
        result.bytes.clear();
        return result;
    }
    result.name = baseName + (drawing ? u".png"_s : u".jpg"_s);
    return result;
}

} // namespace dlt
