/*
 * Computes scroll ranges from how far a picture exceeds its box, and the source and target of one
 * reveal tile. Both run on plain sizes and keep no state between calls.
 */
#include "layout/picturescroll.h"

#include "bank/textnumber.h"

#include <cmath>

namespace dlt {

namespace {

ScrollRange RangeOver(float picture, float client)
{
    // Above this limit a tenth of the excess is at least 1, so the steps do not become zero; an
    // excess of 2000 gives steps of 200.
    if (picture - client > 10) {
        const qint16 maximum = ToInt16(std::fabs(picture - client));
        const auto step = qint16(maximum / 10);
        return {maximum, step, step};
    }
    return {};
}

qint32 TileSide(double box, double picture)
{
    return qint32(RoundHalfEven(qMin(box, picture))) / RevealGrid;
}

} // namespace

PictureScroll SetupPictureScroll(const QSizeF &picture, const QSizeF &boxClient)
{
    const auto width = float(picture.width());
    const auto height = float(ToInt16(picture.height()));
    return {RangeOver(width, float(boxClient.width())), RangeOver(height, float(boxClient.height()))};
}

RevealTile RevealTileGeometry(const QSizeF &boxOuter, const QSizeF &pictureOuter,
                              const QPointF &viewOrigin, int tileIndex)
{
    const qint32 width = TileSide(boxOuter.width(), pictureOuter.width());
    const qint32 height = TileSide(boxOuter.height(), pictureOuter.height());
    // Tile 23 is column 3, row 2; with tiles of 340 x 335 it starts at 1020, 670.
    const int column = tileIndex % RevealGrid;
    const int row = tileIndex / RevealGrid;
    const QPointF at(width * column, height * row);
    return {QRectF(at, QSizeF(width, height)), viewOrigin + at};
}

} // namespace dlt
