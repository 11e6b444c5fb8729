// The main window's proportional layout: the design rectangles of its controls, the ratios
// taken from them once, the rule that re-places every control on a resize, and the ribbon
// geometry that the same snapshot fills. Everything here is in twips.
#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace dlt {

// A twip is 1/1440 inch; the window was designed on a screen of 96 dots per inch.
inline constexpr double DesignTwipsPerPixel = 15.0;

// The screen's resolution, set once at start-up from its logical dots per inch, the ones
// its fonts are sized by, so that a box as many twips high as a font's points holds the
// font at any resolution. A value that is not a positive number leaves the design's 96.
void SetScreenResolution(double logicalDpi);
// 1440 / the logical dots per inch set last; 15 until a resolution is set.
double ScreenTwipsPerPixel();

// The window's client area as designed: the design outer size, which holds every control.
inline constexpr float DesignClientWidth = 11880, DesignClientHeight = 8310;

inline constexpr int LayoutSlotCount = 71;

struct DesignControl
{
    QString name; // the control group ("Text_otg") or the single control ("Picture_T")
    int index;    // index inside the group, -1 for a single control
    QRectF rect;  // twips, relative to the container's client area
    QString container; // objectName of the container; empty for the window's own controls

    // "Text_otg(0)" for a group member, "Picture_T" for a single control.
    QString objectName() const;
};

// Slots 0..37 and 40..42 hold the design's controls; 38, 39 and 43..70 are empty.
const std::array<std::optional<DesignControl>, LayoutSlotCount> &DesignSlots();

// The slot of the control with this objectName ("cmdTest(4)", "Frame1"), -1 when none.
int FindDesignSlot(QStringView objectName);

// Slots of the controls the layout treats apart.
inline constexpr int ExplanationSlot = 7;  // Text_otg(7)
inline constexpr int ComboSlots[] = {28, 29}; // klas(0), klas(1): they keep their own height
inline constexpr int TimeRibbonSlot = 30;  // Shape_Lenta(0); Shape_Lenta(1) is the next slot

struct LayoutRatios
{
    // Per slot: client width / left, client height / top, client width / width,
    // client height / height. An empty slot is all zero.
    std::array<std::array<float, 4>, LayoutSlotCount> r{};
};

// The snapshot at a client size in twips: the ratios of every design rectangle against it,
// as LaidOutRect gives them for the test's number of choices; the controls move there at the
// next placement.
LayoutRatios SnapshotLayout(float clientWidth, float clientHeight, int choiceCount);

// The rectangle a slot is laid out on (design twips) for a test of choiceCount choices:
// - with choiceCount 5 or less the explanation box is given the space of the hidden choice
//   rows (top of Text_otg(6), or of Text_otg(5) below 5 choices; height of Text_otg(6) and
//   Text_otg(7) together);
// - with choiceCount 3 or less the rows of the hidden choices that the explanation box leaves
//   free (QuestionBand) go to the question box: it grows by them, the shown choices and the
//   frame of their option buttons move down by them, and the frame ends where it ended.
// Every other slot, and every slot with 6 choices, keeps its design rectangle.
QRectF LaidOutRect(int slot, int choiceCount);
// The twips the question box grows by for a test of choiceCount choices: the space between
// the last choice shown and the explanation box, less the design's gap between two rows; 0
// for 4 choices and more.
float QuestionBand(int choiceCount);

// A question too long for the question box in its font is shown smaller, in whole pixels,
// down to this share of the box's font (9 of 12 points); below it the box scrolls.
inline constexpr double QuestionFontShare = 0.75;

// The resize rule: the rectangle of a slot, in twips, at a client size in twips. An empty
// slot gives a null rectangle.
QRectF PlaceSlot(const LayoutRatios &ratios, int slot, float clientWidth, float clientHeight);

// Fonts on a small client area. The design's fonts fit their boxes on a client area of at
// least this size, 1024 x 600 pixels at 96 dpi; on a smaller one every control's font is
// shown smaller, in proportion to the window. The shipped test's texts fit at their set
// sizes from 1022 x 528 pixels on, but a box's margins and frame do not shrink with its
// font: with a reference height of 528 the question box would show less than two lines on
// a client 361 pixels high (a screen of 768 at 200 %); from about 580 on it shows them.
inline constexpr float FontReferenceWidth = 15360, FontReferenceHeight = 9000;

// The factor a control's font is shown at on a client area (both in twips): the smaller of
// width / reference width and height / reference height, and never above 1. An empty
// client or reference gives 1.
double FontScale(const QSizeF &client, const QSizeF &reference);

// A font of `points` shown at `scale`: rounded down to whole pixels at the screen's
// resolution (a point is 20 twips), at least one pixel; at a scale of 1 or more, `points`
// exactly, whether or not that is a whole number of pixels.
double ScaledPoints(double points, double scale);
// The same in whole pixels, and back: the steps in which a font is made smaller still.
int FontPixels(double points);
double PixelPoints(int pixels);

// Twips to whole pixels at the screen's resolution, halves to even; a rectangle converts
// each of left, top, width and height on its own, as the window's controls take them.
int TwipsToPixels(double twips);
QRect TwipsToPixels(const QRectF &twips);
// Pixels to twips at the screen's resolution, unrounded.
double PixelsToTwips(double pixels);
QSizeF PixelsToTwips(const QSize &pixels);

// The positions, sizes and steps the three progress ribbons draw from, in client twips
// (counts for CorrectDrawn, TimeTicks, BottomTicks; AnswerRibbonDone is a 0/1 flag).
struct RibbonGeometry
{
    float CorrectDrawn = 0, WrongTop = 0, RightTop = 0, WrongHeight = 0, RightHeight = 0,
          RestHeight = 0, AnswerStep = 0, AnswerRibbonDone = 0, TimeUsedTop = 0,
          TimeLeftHeight = 0, TimeUsedHeight = 0, TimeTicks = 0, TimeStep = 0,
          BottomRestLeft = 0, BottomRestWidth = 0, BottomDoneWidth = 0, BottomTicks = 0,
          BottomStep = 0;
};

// The ribbon fields as the snapshot fills them from the shapes' slots at a client size.
// questionCount and limitSeconds are at least 1 (a smaller value is taken as 1).
RibbonGeometry SnapshotRibbons(const LayoutRatios &ratios, float clientWidth, float clientHeight,
                               int questionCount, int limitSeconds);

} // namespace dlt
