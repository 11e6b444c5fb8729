// AppearanceList, the in-memory store of the main window's colours and text-box font, and
// the arithmetic of the dialog that edits it. Rows 0..18 are fixed, rows 19 on name the
// fonts the dialog offers; numbers are written in decimal. A colour is red + 256 x green +
// 65536 x blue (&HBBGGRR).
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

namespace dlt {

inline constexpr int AppearanceFixedRows = 19;   // rows 0..18; the font names follow
inline constexpr int AppearanceFontNameRow = 1;  // empty: the text boxes keep their design font
inline constexpr int AppearanceFontSizeRow = 2;  // points
inline constexpr int AppearanceElementCount = 4; // window, text background, text colour, button

// Rows 0..18 as they stand at every start of the program. The button colour (row 15,
// &HCDCACA) and its components (rows 16..18, 202 each) differ in blue, as shipped.
QStringList DefaultAppearanceList();

// The dialog's working copy, indexed like the rows: entry 1 the index of the selected font
// in the dialog's list, entries 2..18 the numbers of rows 2..18; entry 0 is never set.
// mixed is the colour the sliders made last.
struct DialogValues
{
    std::array<qint32, AppearanceFixedRows> v{};
    qint32 mixed = 0;
};

// Entries 2..18 from the leading numbers of rows 2..18 (halves rounded to even); a missing
// or non-numeric row gives 0.
DialogValues LoadDialogValues(const QStringList &appearanceList);

qint32 MixColour(int red, int green, int blue);

// "Цвят в 10/16-тичен код =", the colour in decimal after one blank, " /H" and the colour in
// upper-case hexadecimal without leading zeros.
QString ColourCaption(qint32 colour);

// The entries of one element; option 0..3 as the dialog's option buttons number them.
struct Element
{
    int colourEntry, red, green, blue;
};
Element ElementOf(int option);

// A font family as people know it: the system's name without the foundry that the toolkit adds
// in brackets where two foundries offer a family of one name ("Nimbus Roman [UKWN]" is
// "Nimbus Roman"). The name chooses the family whichever foundry draws it.
QString FamilyName(const QString &fontName);

// The font names the dialog offers, from rows 19 on: each as FamilyName gives it, a family
// that several foundries offer once, in the rows' order.
QStringList OfferedFontNames(const QStringList &appearanceList);

// "Запис": rows 2..18 := entries 2..18 in plain decimal, row 1 := fontName. A list shorter
// than 19 rows is first padded with empty rows.
void StoreDialogValues(QStringList &appearanceList, const DialogValues &values, const QString &fontName);

} // namespace dlt
