/*
 * Advances the progress ribbons one step per call and reports what changed. The Advance functions
 * update the running RibbonGeometry and return, for each shape, only the properties to set;
 * appliedTo merges such an update into the shape's present rectangle. The geometry has to come
 * from SnapshotRibbons first, and ResetTimeRibbon restarts the time part alone. Colours are held
 * as numbers with red in the lowest byte.
 */
#include "layout/ribbons.h"

#include "bank/textnumber.h"

namespace dlt {

// 0x0000C0 is therefore a red of 192, not a blue. Bits above the third byte are ignored.
QColor FromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 ToBgr(const QColor &colour)
{
    return quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16;
}

RibbonStyle RibbonShapeStyle(int index)
{
    static constexpr RibbonStyle styles[RibbonShapeCount] = {
        {ShapeKind::Circle, 0x00C0C0, ShapeBorder::Solid},    // time left
        {ShapeKind::Oval, 0xE0E0E0, ShapeBorder::Solid},      // time used
        {ShapeKind::Rectangle, 0x0000C0, ShapeBorder::None},  // wrong answers
        {ShapeKind::Rectangle, 0x00C000, ShapeBorder::None},  // right answers
        {ShapeKind::Rectangle, 0xFFFFFF, ShapeBorder::None},  // questions left
        {ShapeKind::Oval, 0x0000C0, ShapeBorder::Dotted},     // report: remaining
        {ShapeKind::Oval, 0x00C000, ShapeBorder::Solid},      // report: done
    };
    // An index outside the table takes the style of the nearest end.
    return styles[qBound(0, index, RibbonShapeCount - 1)];
}

// moveLeft and moveTop keep the size, so a new top does not alter the height. Top 4580 and height
// 20, updated to 4512 and 88, keep the bottom at 4600.
QRectF ShapeUpdate::appliedTo(const QRectF &current) const
{
    QRectF rect = current;
    if (left)
        rect.moveLeft(*left);
    if (top)
        rect.moveTop(*top);
    if (width)
        rect.setWidth(*width);
    if (height)
        rect.setHeight(*height);
    return rect;
}

int CountCorrectAnswers(std::span<const qint16> ChosenAnswer, std::span<const qint16> CorrectChoice,
                        int questionCount)
{
    // Questions count from 1 and entry 0 is not read. An empty span gives -1 here, so the loop
    // does not run.
    const int last = qMin<qsizetype>(questionCount, qMin(ChosenAnswer.size(), CorrectChoice.size()) - 1);
    int count = 0;
    for (int q = 1; q <= last; ++q) {
        // -1 does not count as correct, even where both entries hold it.
        if (ChosenAnswer[q] != -1 && ChosenAnswer[q] == CorrectChoice[q])
            ++count;
    }
    return count;
}

ShapeUpdates AdvanceAnswerRibbon(RibbonGeometry &g, qint16 &RibbonSteps, int Position,
                                 int RequiredCount, int correctCount)
{
    ShapeUpdates updates;
    // Counted before the test, so the counter also moves on a call that draws nothing.
    RibbonSteps = qint16(RibbonSteps + 1);
    if (RibbonSteps > Position)
        return updates;

    // Until Position reaches RequiredCount the bars are hidden, but their geometry still advances.
    const bool shown = Position >= RequiredCount;
    for (int i : {2, 3, 4})
        updates[i].visible = shown;

    // At most one correct answer is drawn per call; a count that is ahead by two is caught up on
    // the next one.
    const bool right = float(correctCount) > g.CorrectDrawn;
    if (right)
        g.CorrectDrawn += 1;

    // A bar lower than the correct answers drawn collapses to nothing at its bottom edge.
    if (g.WrongHeight < g.CorrectDrawn) {
        g.WrongTop += g.WrongHeight;
        g.WrongHeight = 0;
    }
    if (g.RightHeight < g.CorrectDrawn) {
        g.RightTop += g.RightHeight;
        g.RightHeight = 0;
    }

    // Top and height change by the same step, so the bottom edge stays: with a step of 300, 6400
    // and 20 become 6100 and 320.
    g.RightTop -= g.AnswerStep;
    g.RightHeight += g.AnswerStep;
    updates[3].top = g.RightTop;
    updates[3].height = g.RightHeight;

    // The white bar keeps its top and shrinks from the bottom.
    g.RestHeight -= g.AnswerStep;
    // A negative height is not passed on; the bar then keeps the last height it was given.
    if (g.RestHeight >= 0)
        updates[4].height = g.RestHeight;

    // Takes back the growth made above but not the rise. In the example green ends at 6100 with
    // height 20 and red covers 6100 to 6420, so the next right answer stacks on top of the red.
    if (!right) {
        // The green bar keeps its new top without growing; the red one grows upwards.
        g.RightHeight -= g.AnswerStep;
        updates[3].height = g.RightHeight;
        g.WrongTop -= g.AnswerStep;
        g.WrongHeight += g.AnswerStep;
        updates[2].top = g.WrongTop;
        updates[2].height = g.WrongHeight;
    }
    return updates;
}

ShapeUpdates AdvanceTimeRibbon(RibbonGeometry &g, qint16 setting14, int LimitSeconds)
{
    ShapeUpdates updates;
    const bool shown = setting14 >= 1 && LimitSeconds >= 3;
    updates[0].visible = shown;
    updates[1].visible = shown;
    // Lets exactly LimitSeconds calls advance the ribbon; later ones only repeat the visibility.
    if (g.TimeTicks > float(LimitSeconds - 1))
        return updates;

    g.TimeTicks += 1;
    g.TimeUsedTop -= g.TimeStep;
    g.TimeLeftHeight -= g.TimeStep;
    // Less than one twip counts as nothing left, which also stops the height from going negative.
    if (g.TimeLeftHeight < 1)
        g.TimeLeftHeight = 0;
    g.TimeUsedHeight += g.TimeStep;

    // The time-left disc keeps its top; the time-used oval rises and grows.
    updates[0].height = g.TimeLeftHeight;
    updates[1].top = g.TimeUsedTop;
    updates[1].height = g.TimeUsedHeight;
    return updates;
}

ShapeUpdates AdvanceBottomRibbon(RibbonGeometry &g, int LimitSeconds)
{
    ShapeUpdates updates;
    updates[5].visible = true;
    updates[6].visible = true;
    if (g.BottomTicks > float(LimitSeconds - 1))
        return updates;

    g.BottomTicks += 1;
    // Left and width change by opposite amounts, so the right edge stays until the width is cut to
    // 0. The done part keeps its left edge and only widens.
    g.BottomRestLeft += g.BottomStep;
    g.BottomRestWidth -= g.BottomStep;
    if (g.BottomRestWidth < 1)
        g.BottomRestWidth = 0;
    g.BottomDoneWidth += g.BottomStep;

    updates[5].left = g.BottomRestLeft;
    updates[5].width = g.BottomRestWidth;
    updates[6].width = g.BottomDoneWidth;
    return updates;
}

void ResetTimeRibbon(RibbonGeometry &g, const LayoutRatios &ratios, float clientHeight,
                     int LimitSeconds, qint16 setting35)
{
    // A positive setting35 lets the ribbon run on from where it is.
    if (setting35 > 0)
        return;
    const auto &timeLeft = ratios.r[TimeRibbonSlot];
    const auto &timeUsed = ratios.r[TimeRibbonSlot + 1];
    g.TimeUsedTop = clientHeight / timeUsed[1];
    g.TimeLeftHeight = clientHeight / timeLeft[3];
    g.TimeUsedHeight = clientHeight / timeUsed[3];
    g.TimeTicks = 0;
    // Same sum as in SnapshotRibbons, with the limit passed now. Nothing is returned to draw: the
    // shapes follow at the next AdvanceTimeRibbon.
    g.TimeStep = float(qint32(RoundHalfEven(clientHeight / timeLeft[3])) / qMax(1, LimitSeconds));
}

} // namespace dlt
