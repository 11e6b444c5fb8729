// The three progress ribbons drawn with Shape_Lenta(0)..Shape_Lenta(6): their looks, and the
// procedures that advance them. The procedures change only RibbonGeometry and the counters
// they are given, and return what the window has to do with each shape.
#pragma once

#include "layout/layout.h"

#include <QColor>
#include <QRectF>
#include <QtGlobal>

#include <array>
#include <optional>
#include <span>

namespace dlt {

inline constexpr int RibbonShapeCount = 7;

// A colour written as &HBBGGRR (red + 256 x green + 65536 x blue).
QColor FromBgr(quint32 bgr);
quint32 ToBgr(const QColor &colour);

enum class ShapeKind { Rectangle, Oval, Circle };
enum class ShapeBorder { Solid, Dotted, None };

struct RibbonStyle
{
    ShapeKind kind;
    quint32 fillBgr;
    ShapeBorder border;
};

// The look of Shape_Lenta(index), index 0..6.
RibbonStyle RibbonShapeStyle(int index);

// What one ribbon procedure does to one shape: the coordinates it sets (twips, client
// coordinates) and whether it shows or hides it. Unset fields stay as they are.
struct ShapeUpdate
{
    std::optional<float> left, top, width, height;
    std::optional<bool> visible;

    bool movesShape() const { return left || top || width || height; }
    // The shape's rectangle with the set coordinates replaced; setting left or top moves the
    // shape and keeps its size.
    QRectF appliedTo(const QRectF &current) const;
};

// Indexed by the Shape_Lenta index.
using ShapeUpdates = std::array<ShapeUpdate, RibbonShapeCount>;

// The questions 1..questionCount whose chosen slot is the correct one; a question never
// shown (chosen -1) never counts. Both spans are indexed by question number.
int CountCorrectAnswers(std::span<const qint16> ChosenAnswer, std::span<const qint16> CorrectChoice,
                        int questionCount);

// One question done: RibbonSteps counts every call, and only a call that does not run ahead
// of Position draws a step; the step is right when correctCount has grown past CorrectDrawn.
// Shapes 2..4 are shown from Position RequiredCount on and hidden below it.
ShapeUpdates AdvanceAnswerRibbon(RibbonGeometry &g, qint16 &RibbonSteps, int Position,
                                 int RequiredCount, int correctCount);

// One second passed. Shapes 0 and 1 are shown when setting14 is on and LimitSeconds is 3 or
// more, hidden otherwise; the fields advance in both cases, at most LimitSeconds times.
ShapeUpdates AdvanceTimeRibbon(RibbonGeometry &g, qint16 setting14, int LimitSeconds);

// One step of the final report: shapes 5 and 6 are shown, and advance at most LimitSeconds
// times.
ShapeUpdates AdvanceBottomRibbon(RibbonGeometry &g, int LimitSeconds);

// Re-derives the time ribbon's fields from the ratios at the current client height, unless
// the whole test is timed (setting35 on). The shapes move at the next AdvanceTimeRibbon.
void ResetTimeRibbon(RibbonGeometry &g, const LayoutRatios &ratios, float clientHeight,
                     int LimitSeconds, qint16 setting35);

} // namespace dlt
