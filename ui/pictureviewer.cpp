#include "ui/pictureviewer.h"

#include "layout/layout.h"
#include "layout/picturescroll.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace dlt {

using namespace Qt::StringLiterals;

namespace {

void ApplyRange(QScrollBar *bar, const ScrollRange &range)
{
    // setRange limits the value to the new maximum and reports the change.
    bar->setRange(0, range.maximum);
    bar->setPageStep(range.largeStep);
    bar->setSingleStep(range.smallStep);
}

} // namespace

PictureViewer::PictureViewer(QWidget *parent)
    : QFrame(parent)
    , m_horizontal(new QScrollBar(Qt::Horizontal, this))
    , m_vertical(new QScrollBar(Qt::Vertical, this))
{
    setObjectName(u"Picture_T"_s);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setCursor(Qt::ArrowCursor);
    setToolTip(u" За да разгледате съдържанието на графиката посредством курсора преместете  плъзгачите  "_s);

    m_horizontal->setObjectName(u"HScroll_T"_s);
    m_vertical->setObjectName(u"VScroll_T"_s);
    for (QScrollBar *bar : {m_horizontal, m_vertical}) {
        ApplyRange(bar, ScrollRange{});
        // Change (a new value) and Scroll (the thumb dragged) both repaint the view.
        connect(bar, &QScrollBar::valueChanged, this, &PictureViewer::onScrolled);
        connect(bar, &QScrollBar::sliderMoved, this, &PictureViewer::onScrolled);
    }

    // The design places of the bars until a layout places them.
    const QPoint origin = contentsRect().topLeft();
    m_horizontal->setGeometry(TwipsToPixels(QRectF(150, 1, 3250, 150)).translated(origin));
    m_vertical->setGeometry(TwipsToPixels(QRectF(1, 100, 150, 3250)).translated(origin));
}

void PictureViewer::setPicture(const QImage &picture)
{
    m_painted.fill(Qt::transparent);
    m_viewPainted = false;
    m_background = picture;
    m_picture = picture;
    const PictureScroll scroll = SetupPictureScroll(PixelsToTwips(picture.size()), clientSizeTwips());
    ApplyRange(m_horizontal, scroll.horizontal);
    ApplyRange(m_vertical, scroll.vertical);
    update();
}

void PictureViewer::clearPicture()
{
    m_painted.fill(Qt::transparent);
    m_viewPainted = false;
    m_background = QImage();
    m_picture = QImage();
    update();
}

void PictureViewer::paintPictureView()
{
    if (m_picture.isNull())
        return;
    const QPoint offset(TwipsToPixels(m_horizontal->value()), TwipsToPixels(m_vertical->value()));
    const QPoint origin(m_vertical->width(), m_horizontal->height());
    copyInto(m_picture, QRect(offset, contentsRect().size()), origin);
    m_viewPainted = true;
}

void PictureViewer::paintTile(const QImage &source, const QRectF &sourceTwips, const QPointF &targetTwips)
{
    m_viewPainted = false;
    copyInto(source, TwipsToPixels(sourceTwips),
             QPoint(TwipsToPixels(targetTwips.x()), TwipsToPixels(targetTwips.y())));
}

void PictureViewer::copyInto(const QImage &source, const QRect &sourcePixels, const QPoint &targetPixels)
{
    const QRect part = sourcePixels & source.rect();
    if (part.isEmpty())
        return;
    ensurePaintedLayer();
    QPainter painter(&m_painted);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(targetPixels + (part.topLeft() - sourcePixels.topLeft()), source, part);
    painter.end();
    update();
}

void PictureViewer::onScrolled()
{
    paintPictureView();
}

QSizeF PictureViewer::clientSizeTwips() const
{
    return PixelsToTwips(contentsRect().size());
}

QSizeF PictureViewer::outerSizeTwips() const
{
    return PixelsToTwips(size());
}

QPointF PictureViewer::viewOriginTwips() const
{
    return QPointF(PixelsToTwips(m_vertical->width()), PixelsToTwips(m_horizontal->height()));
}

QPointF PictureViewer::sourceOffsetTwips() const
{
    return QPointF(m_horizontal->value(), m_vertical->value());
}

void PictureViewer::paintEvent(QPaintEvent *event)
{
    ensurePaintedLayer();
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect client = contentsRect();
    painter.setClipRect(client);
    if (!m_background.isNull())
        painter.drawImage(client.topLeft(), m_background);
    painter.drawImage(client.topLeft(), m_painted);
}

void PictureViewer::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    ensurePaintedLayer();
    // The window's layout resizes the box: the view fills it again at the same offsets.
    if (m_viewPainted)
        paintPictureView();
}

void PictureViewer::ensurePaintedLayer()
{
    // A hidden box gets no resize event, so the layer follows the client area on demand too.
    const QSize size = contentsRect().size().expandedTo(QSize(1, 1));
    if (m_painted.size() == size)
        return;
    QImage painted(size, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    if (!m_painted.isNull()) {
        QPainter painter(&painted);
        painter.drawImage(0, 0, m_painted);
    }
    m_painted = painted;
}

void PictureViewer::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    paintPictureView();
    emit clicked();
}

} // namespace dlt
