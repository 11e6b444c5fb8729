// Measures what the window's boxes show of a text, from the box's font and the part of the
// box its text is drawn in, and where its controls stand against each other.
#pragma once

#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace dlt {

// A text laid out in a multi-line box as the box lays it out: in its document's font, wrapped
// at the width of its viewport less the document's margins, line heights with their leading.
struct PlainTextFit
{
    int lines = 0;
    double textHeight = 0;  // pixels, every line
    double lineHeight = 0;  // pixels, the first line
    double widestLine = 0;  // pixels, the widest line's natural width
    double width = 0;       // pixels available to a line
    double height = 0;      // pixels of the viewport less the top and bottom margins and one
};

PlainTextFit MeasurePlainText(const QPlainTextEdit *box, const QString &text);

// Every line is shown whole without scrolling.
bool ShowsWhole(const PlainTextFit &fit);
// No line is wider than the box, and the box shows at least `lines` whole lines at once.
bool ShowsLinesWithin(const PlainTextFit &fit, int lines);

// The part of a one-line box its text is drawn in (clipped to), in the box's coordinates.
QRect LineEditTextRect(const QLineEdit *box);
// The whole text fits that part, in width and in height.
bool LineEditShows(const QLineEdit *box, const QString &text);

// A control's rectangle in the coordinates of `top`, one of its ancestors.
QRect RectIn(const QWidget *widget, const QWidget *top);

// Objects named "Name(index)" or "Name", in the order given, that are visible under `top`.
QList<QWidget *> VisibleControls(const QWidget *top, const QStringList &names);

// Pairs (by objectName, each pair in the order of `names`) of visible controls whose
// rectangles in `top` share an area.
QList<QPair<QString, QString>> Overlaps(const QWidget *top, const QStringList &names);

} // namespace dlt
