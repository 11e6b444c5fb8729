// The arithmetic of the picture viewer: the scroll bars' ranges for a picture, and where a
// tile of the reveal comes from and goes to. Sizes and offsets are in twips.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

namespace dlt {

struct ScrollRange
{
    qint16 maximum = 10; // the minimum is always 0
    qint16 largeStep = 1;
    qint16 smallStep = 1;

    friend bool operator==(const ScrollRange &, const ScrollRange &) = default;
};

struct PictureScroll
{
    ScrollRange horizontal, vertical;
};

// The ranges over a picture's excess over the box's whole client area: the excess itself with
// steps of a tenth of it, or 0..10 with steps 1 when the picture exceeds the area by 10 twips
// or less. The picture's height is taken to a whole number first, its width is not.
PictureScroll SetupPictureScroll(const QSizeF &picture, const QSizeF &boxClient);

inline constexpr int RevealGrid = 10; // the reveal cuts the picture into 10 x 10 tiles

struct RevealTile
{
    QRectF source;  // in the picture
    QPointF target; // in the box's client area
};

// Tile k (0..99, column k mod 10, row k div 10 from the top left) of a reveal: a tenth of the
// smaller of the box's and the picture holder's outer sizes (taken to whole twips, then
// divided truncating), copied to the same place behind the view origin.
RevealTile RevealTileGeometry(const QSizeF &boxOuter, const QSizeF &pictureOuter,
                              const QPointF &viewOrigin, int tileIndex);

} // namespace dlt
