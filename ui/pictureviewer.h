// The picture box Picture_T with its two scroll bars: a picture at its natural size, viewed
// through the bars' offsets.
#pragma once

#include <QFrame>
#include <QImage>

class QScrollBar;

namespace dlt {

// Holds a background picture drawn at the top left of its client area and, over it, what was
// painted into it: the view of the current picture at the scroll offsets, or tiles of a
// reveal. The painted content is kept across system repaints; a new or cleared background
// picture drops it. Scroll values are source offsets in twips, at the screen's resolution;
// the view starts just right of VScroll_T and just below HScroll_T.
class PictureViewer : public QFrame
{
    Q_OBJECT

public:
    explicit PictureViewer(QWidget *parent = nullptr);

    QScrollBar *HScroll_T() const { return m_horizontal; }
    QScrollBar *VScroll_T() const { return m_vertical; }

    // SetupPictureScroll: the picture becomes the background and the current picture; the
    // scroll ranges follow its excess over the client area, the values are kept as far as
    // the new maxima allow.
    void setPicture(const QImage &picture);
    // Empties the background and forgets the current picture and everything painted.
    void clearPicture();
    const QImage &picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

    // PaintPictureView: copies the current picture, from the scroll offsets on, to the view
    // origin, without scaling; nothing without a current picture.
    void paintPictureView();
    // Copies a rectangle of a picture into the box (twips; the target relative to the client
    // area's top left), as the tiles of a reveal do. Parts outside the picture are left as
    // they were.
    void paintTile(const QImage &source, const QRectF &sourceTwips, const QPointF &targetTwips);

    QSizeF clientSizeTwips() const;
    QSizeF outerSizeTwips() const;
    // (VScroll_T width, HScroll_T height), relative to the client area.
    QPointF viewOriginTwips() const;
    // (HScroll_T value, VScroll_T value).
    QPointF sourceOffsetTwips() const;

    // What has been painted over the background, client area sized (transparent elsewhere).
    const QImage &paintedLayer() const { return m_painted; }

signals:
    // A click on the box; the view has already been repainted when there is a picture.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void copyInto(const QImage &source, const QRect &sourcePixels, const QPoint &targetPixels);
    void onScrolled();
    void ensurePaintedLayer();

    QScrollBar *m_horizontal;
    QScrollBar *m_vertical;
    QImage m_background;
    QImage m_picture;
    QImage m_painted;
    bool m_viewPainted = false; // the painted layer holds the view, not reveal tiles
};

} // namespace dlt
