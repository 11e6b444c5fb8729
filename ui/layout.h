// The main window's proportional layout: the design rectangles of its controls, the ratios
// taken from them once, the rule that re-places every control on a resize, and the ribbon
// geometry that the same snapshot fills. Everything here is in twips.
#pragma once

#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace dlt {

// The window converts twips to pixels at a fixed 15 twips per pixel (96 dots per inch).
inline constexpr double TwipsPerPixel = 15.0;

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

// The snapshot at a client size in twips: the ratios of every design rectangle against it.
// With choiceCount 5 or less the explanation box is given the space of the hidden choice
// rows (top of Text_otg(6), or of Text_otg(5) below 5 choices; height of Text_otg(6) and
// Text_otg(7) together); it moves there at the next placement.
LayoutRatios SnapshotLayout(float clientWidth, float clientHeight, int choiceCount);

// The resize rule: the rectangle of a slot, in twips, at a client size in twips. An empty
// slot gives a null rectangle.
QRectF PlaceSlot(const LayoutRatios &ratios, int slot, float clientWidth, float clientHeight);

// Twips to whole pixels, halves to even; a rectangle converts each of left, top, width and
// height on its own, as the window's controls take them.
int TwipsToPixels(double twips);
QRect TwipsToPixels(const QRectF &twips);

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
