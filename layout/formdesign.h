// The main window's controls as the design has them: one row for each control, in the order
// the window makes them (later rows lie above earlier ones where they overlap).
#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace dlt {

enum class FormKind {
    TextBox,          // a read-only multi-line box with a vertical scroll bar
    AnswerFrame,      // the borderless frame of the option buttons
    OptionButton,     // an answer's option button, inside the answer frame
    NameEntry,        // the line the student types the name into
    InfoBox,          // a read-only, centred line (counter, percentage, grade, notice)
    ComboBox,         // an editable list (number in class, class)
    CommandButton,    // one of cmdTest(0)..cmdTest(5)
    Label,            // a plain label
    Ribbon,           // a filled shape of the progress ribbons
    Picture,          // the picture box
    PictureScrollBar, // a scroll bar of the picture box, made by it
    FontList,         // the hidden list of the appearance dialog's entries
};

struct DesignFont
{
    double points = 12;
    bool bold = false;
    bool italic = false;
};

// Mouse pointers the design gives its controls.
enum class FormPointer { Default, WhatsThis, Forbidden, SizeAll, SizeHorizontal };

struct FormControl
{
    QString objectName{};  // the design's name: "Text_otg(0)", "cmdTest(4)", "Picture_T"
    FormKind kind = FormKind::Label;
    int slot = -1;         // the proportional layout's slot; -1 for a control it does not place
    QRectF twips{};        // the design rectangle, relative to the container's client area
    QString container{};   // objectName of the container; empty for the window's own controls
    std::optional<DesignFont> font{}; // none: the window's font
    QString text{};        // the first caption or text
    QString toolTip{};
    QString accessibleName{};        // empty: the toolkit names it (a button by its caption)
    QString accessibleDescription{}; // empty: the toolkit describes it (by its tooltip)
    std::optional<quint32> backColour{}; // red + 256 × green + 65536 × blue
    FormPointer pointer = FormPointer::Default;
    bool shown = true;     // shown from the start
    bool enabled = true;   // enabled from the start
};

// Every control of the main window.
const QList<FormControl> &MainFormDesign();

// The row of the control with this objectName; nullptr when none.
const FormControl *FindFormControl(QStringView objectName);

} // namespace dlt
