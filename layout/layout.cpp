/*
 * Turns design rectangles into ratios and back into rectangles for another client size.
 * DesignSlots indexes the design rows by slot, LaidOutRect adapts a rectangle to the number of
 * choices, SnapshotLayout stores client size divided by each measure, and PlaceSlot divides a new
 * client size by those ratios. SnapshotRibbons reads the same ratios, so it needs a filled
 * snapshot. Pixel and font conversions share one resolution value, which has to be set before
 * their results are used.
 */
#include "layout/layout.h"

#include "bank/textnumber.h"
#include "layout/formdesign.h"

#include <algorithm>
#include <cmath>

namespace dlt {

using namespace Qt::StringLiterals;

// Puts together again what BuildDesignSlots splits, so names compare equal to those of the
// design's rows.
QString DesignControl::objectName() const
{
    return index < 0 ? name : u"%1(%2)"_s.arg(name).arg(index);
}

namespace {

using Slots = std::array<std::optional<DesignControl>, LayoutSlotCount>;

// The layout's slots, taken from the design's rows: "Text_otg(0)" is the group "Text_otg",
// index 0.
Slots BuildDesignSlots()
{
    Slots table;
    for (const FormControl &row : MainFormDesign()) {
        // A slot of -1 would turn into a huge index once cast to size_t.
        if (row.slot < 0)
            continue;
        const qsizetype open = row.objectName.indexOf(u'(');
        const QString name = open < 0 ? row.objectName : row.objectName.left(open);
        // For "Text_otg(5)" open is 8, mid(9) gives "5)", and dropping the last character leaves
        // 5.
        const int index = open < 0 ? -1 : row.objectName.mid(open + 1).chopped(1).toInt();
        table[size_t(row.slot)] = DesignControl{name, index, row.twips, row.container};
    }
    return table;
}

// At the design size the question box gives 11880 / 1500 = 7.92 for its left and 8310 / 750 =
// 11.08 for its height. A measure of zero would give no finite ratio.
std::array<float, 4> RatiosOf(const QRectF &rect, float clientWidth, float clientHeight)
{
    return {clientWidth / float(rect.left()), clientHeight / float(rect.top()),
            clientWidth / float(rect.width()), clientHeight / float(rect.height())};
}

// The slot must hold a control, since the optional is read without a test; the callers pass choice
// rows and the explanation box.
float DesignTop(int slot)
{
    return float(DesignSlots()[slot]->rect.top());
}

float DesignHeight(int slot)
{
    return float(DesignSlots()[slot]->rect.height());
}

// Rounding first absorbs the small error of a measure that went through a ratio; the division then
// truncates, so 4100 twips over 60 seconds give 68.
qint32 RoundedDiv(float value, int divisor)
{
    return qint32(RoundHalfEven(value)) / qMax(1, divisor);
}

} // namespace

const Slots &DesignSlots()
{
    static const Slots table = BuildDesignSlots();
    return table;
}

int FindDesignSlot(QStringView objectName)
{
    const Slots &table = DesignSlots();
    for (int slot = 0; slot < LayoutSlotCount; ++slot) {
        if (table[slot] && table[slot]->objectName() == objectName)
            return slot;
    }
    return -1;
}

LayoutRatios SnapshotLayout(float clientWidth, float clientHeight, int choiceCount)
{
    // Starts all zero, and slots without a control stay so; PlaceSlot takes zero as the mark of an
    // empty slot.
    LayoutRatios ratios;
    const Slots &table = DesignSlots();
    for (int slot = 0; slot < LayoutSlotCount; ++slot) {
        if (table[slot])
            ratios.r[slot] = RatiosOf(LaidOutRect(slot, choiceCount), clientWidth, clientHeight);
    }
    return ratios;
}

namespace {

// The explanation box's top for a test of choiceCount choices (Text_otg(5) and Text_otg(6)
// are slots 5 and 6).
float ExplanationTop(int choiceCount)
{
    // The tops are 4800 for six choices, 4050 for five and 3400 for fewer.
    if (choiceCount >= 6)
        return DesignTop(ExplanationSlot);
    return choiceCount == 5 ? DesignTop(6) : DesignTop(5);
}

constexpr int FrameSlot = 37; // Frame1, the option buttons' frame

} // namespace

float QuestionBand(int choiceCount)
{
    // Needed for six choices, where the sum below would give 4800 - 50 - 4650 = 100 instead of 0.
    if (choiceCount > 3)
        return 0;
    const int last = std::max(1, choiceCount);
    const float rowGap = DesignTop(2) - (DesignTop(1) + DesignHeight(1));
    const float lastBottom = DesignTop(last) + DesignHeight(last);
    // With three choices this is 3400 - 50 - 2700 = 650, with two 1300.
    return std::max(0.0f, ExplanationTop(choiceCount) - rowGap - lastBottom);
}

QRectF LaidOutRect(int slot, int choiceCount)
{
    if (slot < 0 || slot >= LayoutSlotCount || !DesignSlots()[slot])
        return {};
    QRectF rect = DesignSlots()[slot]->rect;
    // QRectF::setTop keeps the bottom edge and so changes the height; the height therefore has to
    // be set after it.
    if (slot == ExplanationSlot && choiceCount <= 5) {
        rect.setTop(ExplanationTop(choiceCount));
        rect.setHeight(DesignHeight(6) + DesignHeight(ExplanationSlot));
    }
    const float band = QuestionBand(choiceCount);
    // With three choices the question box grows from 750 to 1400 twips and ends at 1420, and the
    // first choice moves from 800 to 1450. Rows of hidden choices stay where they are.
    if (band > 0) {
        if (slot == 0)
            rect.setHeight(rect.height() + band);
        else if (slot <= std::max(1, choiceCount))
            rect.translate(0, band);
        else if (slot == FrameSlot)
            rect.setTop(rect.top() + band); // the bottom stays
    }
    return rect;
}

QRectF PlaceSlot(const LayoutRatios &ratios, int slot, float clientWidth, float clientHeight)
{
    if (slot < 0 || slot >= LayoutSlotCount)
        return {};
    const auto &r = ratios.r[slot];
    if (r[0] == 0 || r[1] == 0 || r[2] == 0 || r[3] == 0)
        return {};
    // Each measure scales on its own axis: a left of 1500 snapshotted at a width of 11880 becomes
    // 750 at 5940.
    return QRectF(clientWidth / r[0], clientHeight / r[1], clientWidth / r[2], clientHeight / r[3]);
}

namespace {

// Shared by the conversions below; changing it does not touch values already converted.
double ScreenTwips = DesignTwipsPerPixel;

} // namespace

void SetScreenResolution(double logicalDpi)
{
    // 120 dots per inch give 12 twips per pixel. Zero, negative, infinite and NaN values keep the
    // previous setting.
    if (std::isfinite(logicalDpi) && logicalDpi > 0)
        ScreenTwips = 1440.0 / logicalDpi;
}

double ScreenTwipsPerPixel()
{
    return ScreenTwips;
}

int TwipsToPixels(double twips)
{
    return int(RoundHalfEven(twips / ScreenTwips));
}

// Converting the width itself can put the right edge a pixel off: at 15 twips per pixel, left 8
// and width 8 become 1 and 1, though 16 twips alone round to 1.
QRect TwipsToPixels(const QRectF &twips)
{
    return QRect(TwipsToPixels(twips.left()), TwipsToPixels(twips.top()),
                 TwipsToPixels(twips.width()), TwipsToPixels(twips.height()));
}

double PixelsToTwips(double pixels)
{
    return pixels * ScreenTwips;
}

QSizeF PixelsToTwips(const QSize &pixels)
{
    return QSizeF(pixels) * ScreenTwips;
}

double FontScale(const QSizeF &client, const QSizeF &reference)
{
    if (client.isEmpty() || reference.isEmpty())
        return 1;
    return std::min({1.0, client.width() / reference.width(), client.height() / reference.height()});
}

int FontPixels(double points)
{
    // A point is 20 twips. The small allowance keeps a size that is a whole number of pixels
    // (12 pt at 96 dpi, 16 pixels) from losing one to the division's rounding.
    return std::max(1, int(std::floor(points * 20.0 / ScreenTwips + 1e-6)));
}

double PixelPoints(int pixels)
{
    return pixels * ScreenTwips / 20.0;
}

double ScaledPoints(double points, double scale)
{
    // Going through whole pixels would alter even an unscaled font. At 96 dpi, 12 points at 0.7
    // are 8.4, or 11.2 pixels, cut to 11 and returned as 8.25.
    if (scale >= 1)
        return points;
    return PixelPoints(FontPixels(points * scale));
}

RibbonGeometry SnapshotRibbons(const LayoutRatios &ratios, float clientWidth, float clientHeight,
                               int questionCount, int limitSeconds)
{
    // These divide without PlaceSlot's test for zero, so the ribbon slots must be filled.
    const auto left = [&](int slot) { return clientWidth / ratios.r[slot][0]; };
    const auto top = [&](int slot) { return clientHeight / ratios.r[slot][1]; };
    const auto width = [&](int slot) { return clientWidth / ratios.r[slot][2]; };
    const auto height = [&](int slot) { return clientHeight / ratios.r[slot][3]; };
    // Shape_Lenta(i) is slot TimeRibbonSlot + i.
    const auto shape = [](int i) { return TimeRibbonSlot + i; };

    RibbonGeometry g;
    g.WrongTop = top(shape(2));
    g.RightTop = top(shape(3));
    g.WrongHeight = height(shape(2));
    g.RightHeight = height(shape(3));
    g.RestHeight = height(shape(4));
    // Steps are whole twips, so a remainder can be left: 6000 over 7 questions gives 857, and
    // seven steps cover 5999.
    g.AnswerStep = float(RoundedDiv(height(shape(4)), questionCount));
    g.CorrectDrawn = 0;

    g.TimeUsedTop = top(shape(1));
    g.TimeLeftHeight = height(shape(0));
    g.TimeUsedHeight = height(shape(1));
    g.TimeStep = float(RoundedDiv(height(shape(0)), limitSeconds));
    g.TimeTicks = 0;

    g.BottomRestLeft = left(shape(5));
    g.BottomRestWidth = width(shape(5));
    g.BottomDoneWidth = width(shape(6));
    g.BottomTicks = 0;
    g.BottomStep = float(RoundedDiv(width(shape(5)), limitSeconds));
    return g;
}

} // namespace dlt
