// The application's style while the main window lives: the toolkit's own, with the icons the
// window never shows read only when they are shown.
//
// Saves: 3.7 million instructions of the start-up, about 2 ms and 1 MiB: no image-format
// plugin, SVG or JPEG library is loaded for an icon never shown. Proven equal:
// tests/app/tst_display (the icon, once drawn, is the style's own). Off: DLT_PAINT_CACHES=off
// (paintcaches.h): the application keeps its style as it was.
#pragma once

#include <QProxyStyle>

namespace dlt {

// The style the application had, unchanged but for the extension buttons' icons of menu bars
// and tool bars (the ">>" shown when a bar's items do not fit). Every menu bar asks for that
// icon when it is made, and the style reads it from image files; the first image file read
// loads every image-format plugin there is (GIF, ICO, JPEG, SVG with the SVG library), which
// costs a start-up more than a millisecond and a megabyte, for an icon the window never
// shows. Here the icon stands in for the style's own and asks the style for it the first
// time it is drawn or measured.
class ProgramStyle : public QProxyStyle
{
public:
    // key: the name of the style to draw as (QStyleFactory's key).
    explicit ProgramStyle(const QString &key);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    // Makes the application's style a ProgramStyle over the style it has, once.
    static void Install();
    // The factory key a style draws as: a ProgramStyle's base style's.
    static QString Key(const QStyle *style);

private:
    QString m_key;
};

} // namespace dlt
