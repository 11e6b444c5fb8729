#include "packaging/icon/iconrender.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

QImage Fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return QImage();
}

} // namespace

QImage RenderIcon(const QString &svgPath, int size, QString *error)
{
    if (size <= 0)
        return Fail(error, u"the size %1 is not a positive number of pixels"_s.arg(size));
    if (!QFileInfo(svgPath).isFile())
        return Fail(error, u"%1 does not exist"_s.arg(svgPath));
    QSvgRenderer renderer(svgPath);
    if (!renderer.isValid())
        return Fail(error, u"%1 is not an SVG picture Qt can draw"_s.arg(svgPath));
    const QRectF box = renderer.viewBoxF();
    if (box.isEmpty() || !qFuzzyCompare(box.width(), box.height()))
        return Fail(error, u"%1 is not square (%2 × %3)"_s.arg(svgPath).arg(box.width()).arg(box.height()));

    // A new QImage holds whatever memory it got; the ground must be cleared explicitly.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace dlt
