/*
 * Builds one constant table of window controls on first request and hands out references to it.
 * BuildMainFormDesign appends the rows group by group, MainFormDesign keeps the result for the
 * rest of the run, and FindFormControl scans it by name. The proportional layout takes its slots
 * and rectangles from the same rows, so a number changed here also changes what the layout
 * computes. Order matters too: a container's row stands before the rows of the controls inside it.
 */
#include "layout/formdesign.h"

namespace dlt {

using namespace Qt::StringLiterals;

namespace {

// Red, green and blue are equal in each of the three greys, so the red-first byte order of
// backColour makes no difference to them.
constexpr quint32 Grey = 0x808080;      // the window's and the answer frame's back colour
constexpr quint32 BoxGrey = 0xC8C8C8;   // the text boxes' back colour
constexpr quint32 OptionGrey = 0xE0E0E0; // the option buttons' back colour

// A row names only what differs from FormControl's defaults: unless it says otherwise it is shown,
// enabled and without a font or back colour of its own. Designated initialisers must follow the
// order in which the struct declares its fields.
QList<FormControl> BuildMainFormDesign()
{
    QList<FormControl> rows;
    const auto add = [&rows](FormControl row) { rows.append(std::move(row)); };
    // 12 points are 240 twips, which leaves 160 of the 400 twips of an information line for its
    // frame and spacing.
    const DesignFont plain{12, false, false};

    // The question box, the six choice boxes and the explanation box.
    add({.objectName = u"Text_otg(0)"_s, .kind = FormKind::TextBox, .slot = 0, .twips = {1500, 20, 9800, 750},
         .font = DesignFont{12, true, false}, .text = u"Тук се изписва текстът на задавания въпрос\n"_s,
         .accessibleName = u"Въпрос"_s, .backColour = BoxGrey, .pointer = FormPointer::WhatsThis});
    // Rows 600 twips high every 650 leave a gap of 50. QuestionBand measures that gap on the first
    // two rows and ExplanationTop reads the fifth and sixth tops, so a top changed here also
    // shifts the layouts for fewer choices.
    const float choiceTops[] = {800, 1450, 2100, 2750, 3400, 4050};
    // The endings differ from number to number, so the ordinals are written out; entry i - 1
    // belongs to choice i.
    const QString ordinals[] = {u"1-вия"_s, u"2-рия"_s, u"3-тия"_s, u"4-тия"_s, u"5-тия"_s, u"6-тия"_s};
    // Choices count from 1 because Text_otg(0) is the question. Index and slot are the same
    // number, which LaidOutRect relies on when it compares a slot with the number of choices.
    for (int i = 1; i <= 6; ++i) {
        add({.objectName = u"Text_otg(%1)"_s.arg(i), .kind = FormKind::TextBox, .slot = i,
             .twips = {1500, choiceTops[i - 1], 9800, 600}, .font = plain,
             .text = u"Тук се изписва текстът на "_s + ordinals[i - 1] + u" възможен отговор\n"_s,
             .accessibleName = u"Отговор %1"_s.arg(i), .backColour = BoxGrey, .pointer = FormPointer::WhatsThis});
    }
    // This rectangle holds for six choices. For five, the layout starts the box at 4050 and makes
    // it 600 + 1700 = 2300 twips high.
    add({.objectName = u"Text_otg(7)"_s, .kind = FormKind::TextBox, .slot = 7, .twips = {3650, 4800, 7600, 1700},
         .font = DesignFont{12, true, true}, .accessibleName = u"Обяснение"_s,
         .accessibleDescription = u"Обяснения към въпроса, указания и помощни текстове"_s, .backColour = BoxGrey,
         .pointer = FormPointer::WhatsThis});

    // The option buttons in their frame.
    add({.objectName = u"Frame1"_s, .kind = FormKind::AnswerFrame, .slot = 37, .twips = {1000, 800, 480, 3800},
         .accessibleName = u"Отговори"_s, .accessibleDescription = u"Бутоните за избор на отговор"_s,
         .backColour = Grey});
    // Tops inside Frame1, whose own top is 800: the second button lies at 800 + 850 = 1650, within
    // the second choice's row from 1450 to 2050. The steps are uneven, so each top is listed.
    const float optionTops[] = {150, 850, 1450, 2050, 2700, 3350};
    for (int i = 1; i <= 6; ++i) {
        // Placed relative to the frame, the buttons need no shift of their own when the layout
        // moves the frame down for a short test. They take slots 14 to 19, between cmdTest(5) and
        // Label1(0).
        add({.objectName = u"Otgowor(%1)"_s.arg(i), .kind = FormKind::OptionButton, .slot = 13 + i,
             .twips = {200, optionTops[i - 1], 200, 250}, .container = u"Frame1"_s,
             .font = DesignFont{8.25, false, false}, .toolTip = u"За въвеждане номера на правилния отговор "_s,
             .backColour = OptionGrey, .enabled = false});
    }

    // The registration and the counters.
    add({.objectName = u"Text_Dru(0)"_s, .kind = FormKind::NameEntry, .slot = 22, .twips = {3650, 7080, 4300, 400},
         .font = DesignFont{11.25, false, false},
         .toolTip = u"Необходимо е да въведете името си във формат: Име Презиме Фамилия"_s,
         .accessibleName = u"Име"_s});
    // The controls at 6600 stand side by side without overlapping: this box ends at 6400, the next
    // runs from 6480 to 7080, the third from 7150 to 8750, and cmdTest(2) starts at 8850. Widening
    // one means moving its neighbours.
    add({.objectName = u"Text_Dru(1)"_s, .kind = FormKind::InfoBox, .slot = 23, .twips = {5200, 6600, 1200, 400},
         .font = plain, .text = u"№ въпрос"_s,
         .toolTip = u"Текущ номер въпрос/ достигнат максимален номер въпрос/ общ брой въпроси в теста"_s,
         .accessibleName = u"Номер на въпроса"_s, .pointer = FormPointer::Forbidden});
    add({.objectName = u"Text_Dru(2)"_s, .kind = FormKind::InfoBox, .slot = 24, .twips = {6480, 6600, 600, 400},
         .font = plain, .text = u"%"_s,
         .toolTip = u"Процент успеваемост - съотношение между броя правилни отговора/ броя зададени или "
                    u"задължителни въпроса"_s,
         .accessibleName = u"Процент"_s, .pointer = FormPointer::Forbidden});
    add({.objectName = u"Text_Dru(3)"_s, .kind = FormKind::InfoBox, .slot = 25, .twips = {7150, 6600, 1600, 400},
         .font = plain, .text = u"Оценка"_s,
         .toolTip = u"Текуща оценка - формирането й е в съответствие с получения процент правилни отговора/брой "
                    u"преминати въпроса"_s,
         .accessibleName = u"Оценка"_s, .pointer = FormPointer::Forbidden});
    // Ends at 7500 + 400 = 7900, 50 twips above the bottom ribbon, so the notice stays clear of
    // it.
    add({.objectName = u"Text_Dru(4)"_s, .kind = FormKind::InfoBox, .slot = 26, .twips = {3650, 7500, 6300, 400},
         .font = plain, .text = u"/Трябва да се въведат Име, презиме, фамилия;    №;    клас/"_s,
         .accessibleName = u"Указание"_s,
         .accessibleDescription = u"Какво трябва да се въведе, а по време на теста наказателното задържане"_s,
         .pointer = FormPointer::Forbidden});
    // A TextBox among the Text_Dru controls, so kind, not the prefix of the name, tells how a
    // control is to be made.
    add({.objectName = u"Text_Dru(5)"_s, .kind = FormKind::TextBox, .slot = 27, .twips = {50, 50, 700, 765},
         .font = plain, .accessibleName = u"Начални инструкции"_s,
         .accessibleDescription = u"Текстът на началните инструкции"_s, .backColour = BoxGrey,
         .pointer = FormPointer::WhatsThis, .shown = false});
    // Slots 28 and 29 are the layout's ComboSlots, whose controls keep their own height; the
    // height given here still has to be above zero for a finite ratio.
    add({.objectName = u"klas(0)"_s, .kind = FormKind::ComboBox, .slot = 28, .twips = {8000, 7050, 900, 405},
         .font = plain,
         .toolTip = u"Необходимо е да въведете и/или изберете (с плъзгача) и посочите (с курсора) номера си в клас"_s,
         .accessibleName = u"Номер в клас"_s});
    add({.objectName = u"klas(1)"_s, .kind = FormKind::ComboBox, .slot = 29, .twips = {8950, 7050, 900, 405},
         .font = plain,
         .toolTip = u"Необходимо е да въведете и/или изберете (с плъзгача) и посочите (с курсора) клас"_s,
         .accessibleName = u"Клас"_s});

    // The commands; a button with a caption is named by it.
    add({.objectName = u"cmdTest(0)"_s, .kind = FormKind::CommandButton, .slot = 8, .twips = {10000, 7050, 1100, 400},
         .font = plain, .text = u"Въведи"_s,
         .toolTip = u"Едва след въвеждане на данни за име, № в клас и клас ще стартира задаването на въпроси!"_s});
    // Of the six commands only cmdTest(0) starts both shown and enabled; 1 to 4 start disabled,
    // and 5 starts hidden.
    add({.objectName = u"cmdTest(1)"_s, .kind = FormKind::CommandButton, .slot = 9, .twips = {10000, 6600, 1100, 400},
         .font = plain, .text = u"Оцени"_s, .toolTip = u"Извежда текущата оценка"_s, .enabled = false});
    add({.objectName = u"cmdTest(2)"_s, .kind = FormKind::CommandButton, .slot = 10, .twips = {8850, 6600, 1000, 400},
         .font = plain, .text = u"Обясни"_s, .toolTip = u"Извежда обяснения към зададения въпрос"_s,
         .pointer = FormPointer::SizeAll, .enabled = false});
    // Without a caption the toolkit has nothing to name the button by, so this row and the next
    // give an accessible name.
    add({.objectName = u"cmdTest(3)"_s, .kind = FormKind::CommandButton, .slot = 11, .twips = {3650, 6650, 690, 400},
         .font = plain, .toolTip = u"Позволява връщане към предходен въпрос за корекция/преглед"_s,
         .accessibleName = u"Предходен въпрос"_s, .pointer = FormPointer::SizeHorizontal, .enabled = false});
    add({.objectName = u"cmdTest(4)"_s, .kind = FormKind::CommandButton, .slot = 12, .twips = {4450, 6650, 690, 400},
         .font = plain, .toolTip = u"Позволява преминаване към следващ въпрос"_s,
         .accessibleName = u"Следващ въпрос"_s, .pointer = FormPointer::SizeHorizontal, .enabled = false});
    // The caption is a bare question mark, so the accessible name says what the button does. Its
    // 24 points are 480 twips, in a button 540 high.
    add({.objectName = u"cmdTest(5)"_s, .kind = FormKind::CommandButton, .slot = 13, .twips = {11400, 6580, 375, 540},
         .font = DesignFont{24, true, false}, .text = u"?"_s,
         .toolTip = u"Маха грешен отговор, но намалява оценката"_s, .accessibleName = u"Махане на грешен отговор"_s,
         .shown = false});

    // The time label and the appearance dialog's caption. The time label keeps a fixed
    // name: a label without one announces each new text as a new name.
    const QString timeTip = u"Показва съотношение между изтекло и общо време отделени за въпроса/теста"_s;
    add({.objectName = u"Label1(0)"_s, .kind = FormKind::Label, .slot = 20, .twips = {10100, 7600, 1700, 400},
         .text = u"  "_s, .toolTip = timeTip, .accessibleName = u"Време"_s, .shown = false});
    add({.objectName = u"Label1(1)"_s, .kind = FormKind::Label, .slot = 21, .twips = {11295, 7180, 495, 300},
         .text = u"Избор на шрифт"_s, .toolTip = timeTip, .shown = false, .enabled = false});

    // The ribbons: the time ribbon on the left, the answers' ribbon on the right, the bottom
    // ribbon under the registration.
    const QRectF ribbons[] = {{300, 500, 200, 4100},  {300, 4580, 200, 20},    {11500, 6400, 250, 20},
                              {11500, 6400, 250, 20}, {11500, 400, 250, 6000}, {3720, 7950, 6600, 195},
                              {3720, 7950, 20, 200}};
    // Same order as the rectangles above. The bars that grow start 20 twips high or wide instead
    // of 0, which also keeps their ratios finite.
    const QString ribbonNames[] = {
        u"Лента на времето: оставащо време"_s,          u"Лента на времето: изразходвано време"_s,
        u"Лента на отговорите: без нов верен отговор"_s, u"Лента на отговорите: верни отговори"_s,
        u"Лента на отговорите: оставащи въпроси"_s,     u"Долна лента: оставаща част"_s,
        u"Долна лента: записана част"_s};
    // Shape_Lenta(i) must stay in slot 30 + i: the ribbon code reaches the shapes as
    // TimeRibbonSlot + i.
    for (int i = 0; i < 7; ++i) {
        add({.objectName = u"Shape_Lenta(%1)"_s.arg(i), .kind = FormKind::Ribbon, .slot = 30 + i,
             .twips = ribbons[i], .accessibleName = ribbonNames[i],
             .accessibleDescription = u"Цветна лента без текст, която показва напредъка"_s, .shown = false});
    }

    // The picture box and its scroll bars, which stand 1 twip off the box's edges so that no
    // ratio divides by zero.
    add({.objectName = u"Picture_T"_s, .kind = FormKind::Picture, .slot = 40, .twips = {150, 4680, 3400, 3350},
         .accessibleName = u"Картина"_s, .accessibleDescription = u"Картина към въпроса или към обяснението"_s,
         .shown = false});
    // Relative to Picture_T: 150 + 3250 = 3400 reaches the box's right edge, as 100 + 3250 = 3350
    // of the vertical bar reaches its bottom edge.
    add({.objectName = u"HScroll_T"_s, .kind = FormKind::PictureScrollBar, .slot = 41, .twips = {150, 1, 3250, 150},
         .container = u"Picture_T"_s, .accessibleName = u"Хоризонтално превъртане на картината"_s,
         .accessibleDescription = u"Премества картината наляво и надясно"_s});
    add({.objectName = u"VScroll_T"_s, .kind = FormKind::PictureScrollBar, .slot = 42, .twips = {1, 100, 150, 3250},
         .container = u"Picture_T"_s, .accessibleName = u"Вертикално превъртане на картината"_s,
         .accessibleDescription = u"Премества картината нагоре и надолу"_s});

    // The appearance dialog's entries, never shown.
    add({.objectName = u"List_font(1)"_s, .kind = FormKind::FontList, .accessibleName = u"Списък за цвят и шрифт"_s,
         .accessibleDescription = u"Цветовете и шрифтовете на прозореца"_s, .shown = false});
    // Each row but List_font(1) has a slot, and no two share one; with a repeated number the later
    // row would replace the earlier one in the layout's table.
    return rows;
}

} // namespace

// The list is built on the first call, once even if several threads ask together, and is not
// changed afterwards, so references and row pointers stay valid.
const QList<FormControl> &MainFormDesign()
{
    static const QList<FormControl> rows = BuildMainFormDesign();
    return rows;
}

// Compares whole names, case included, from the first row on. The pointer leads into the shared
// list, so the caller must not delete it.
const FormControl *FindFormControl(QStringView objectName)
{
    for (const FormControl &row : MainFormDesign()) {
        if (row.objectName == objectName)
            return &row;
    }
    return nullptr;
}

} // namespace dlt
