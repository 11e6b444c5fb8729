// What a screen reader gets from the real window: every control's name, description, role
// and text through the toolkit's accessibility interfaces, the marks of the explanation and
// the elimination help in words, the menu items, and a time label that stays quiet while
// its text changes every second.
#include "windowtest.h"

#include "layout/layout.h"

#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// The accessibility events the toolkit sends while accessibility is on, as a screen reader
// would receive them.
struct SentEvent
{
    // Used only to compare addresses. An entry can outlive its widget, so the pointer must not be
    // dereferenced.
    QObject *object;
    QAccessible::Event type;
};
// Kept at namespace scope because the toolkit takes the handler as a plain function pointer, which
// cannot carry a test object with it.
QList<SentEvent> sentEvents;

void recordEvent(QAccessibleEvent *event)
{
    sentEvents.append({event->object(), event->type()});
}

int countEvents(QObject *object, QAccessible::Event type)
{
    // Both the object and the type must match, so a name change of another control does not count.
    return int(std::count_if(sentEvents.cbegin(), sentEvents.cend(),
                             [&](const SentEvent &e) { return e.object == object && e.type == type; }));
}

// Returns null when no widget has that object name. The interface belongs to the toolkit's cache,
// so callers must not delete it.
QAccessibleInterface *accessible(WindowFixture &w, const QString &name)
{
    QWidget *widget = w.find<QWidget>(name);
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// The whole text of a control as a screen reader reads it.
QString readText(QAccessibleInterface *iface)
{
    // The text interface gives the full contents of an edit box; controls without one, such as a
    // plain combo box, are read through their value.
    if (QAccessibleTextInterface *text = iface->textInterface())
        return text->text(0, text->characterCount());
    return iface->text(QAccessible::Value);
}

// One letter is enough. The range from А to я is contiguous in Unicode and holds the whole
// Bulgarian alphabet in both cases.
bool hasCyrillic(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'А' && c <= u'я'; });
}

// Every answer help, explanations and marks on, five obligatory questions, results off.
Settings HelpfulSettings()
{
    Settings s;
    for (int k : {3, 4, 5, 6, 7, 11, 12, 20})
        s[k] = 1;
    // runTextsAreReadable depends on this 5: it answers four questions, moves on after each, and
    // asks for the grade on the fifth.
    s[32] = 5;
    return s;
}

} // namespace

// Each test function builds its own WindowFixture, so no window is shared between rows. What they
// do share is the event list, which init() empties before every row, and the handler, which
// initTestCase() installs once.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void controlsHaveTheirNames_data();
    void controlsHaveTheirNames();
    void everyDesignedControlIsNamedAndDescribed();
    void entriesKeepTheirNamesAfterRegistration();
    void runTextsAreReadable_data();
    void runTextsAreReadable();
    void optionButtonsSayTheirChoice();
    void tooltipsDescribeTheirBoxes_data();
    void tooltipsDescribeTheirBoxes();
    void marksAreSaidInWords_data();
    void marksAreSaidInWords();
    void menuItemsAreNamedByTheirCaptions();
    void timeLabelStaysQuietWhileItTicks_data();
    void timeLabelStaysQuietWhileItTicks();
};

void TestAccessibility::initTestCase()
{
    // The toolkit sends its events only while an assistive tool is listening.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    // A platform plugin may offer no accessibility support; stopping here is clearer than a null
    // pointer on the next step.
    QVERIFY(platform);
    platform->setActive(true);
    QAccessible::installUpdateHandler(recordEvent);
    // If accessibility stayed off, no event would reach recordEvent, and the clock rows that
    // expect zero events would pass without proving anything.
    QVERIFY(QAccessible::isActive());
}

void TestAccessibility::init()
{
    // Events left from an earlier window would spoil the counts, all the more as a new widget may
    // get the address of a deleted one.
    sentEvents.clear();
}

void TestAccessibility::controlsHaveTheirNames_data()
{
    // An empty description stands for "the control's tooltip, which it has".
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // The object name doubles as the row's tag, so a failure names its control; list each control
    // only once to keep the tags distinct.
    const auto row = [](const QString &control, QAccessible::Role role, const QString &name,
                        const QString &description = {}) {
        QTest::newRow(qPrintable(control)) << control << role << name << description;
    };
    // Box 0 holds the question and box 7 the explanation; boxes 1 and 6 stand for the answers
    // between them, which differ in the number in their name.
    row(u"Text_otg(0)"_s, QAccessible::EditableText, u"Въпрос"_s, u"Текстът на задавания въпрос"_s);
    row(u"Text_otg(1)"_s, QAccessible::EditableText, u"Отговор 1"_s, u"Текстът на възможен отговор"_s);
    row(u"Text_otg(6)"_s, QAccessible::EditableText, u"Отговор 6"_s, u"Текстът на възможен отговор"_s);
    row(u"Text_otg(7)"_s, QAccessible::EditableText, u"Обяснение"_s,
        u"Обяснения към въпроса, указания и помощни текстове"_s);
    // A radio button's name carries the answer's text after its number. Before a run that text is
    // still the placeholder; optionButtonsSayTheirChoice checks it with real questions.
    row(u"Otgowor(2)"_s, QAccessible::RadioButton, u"Отговор 2: Тук се изписва текстът на 2-рия възможен отговор"_s);
    row(u"Text_Dru(0)"_s, QAccessible::EditableText, u"Име"_s);
    row(u"klas(0)"_s, QAccessible::ComboBox, u"Номер в клас"_s);
    row(u"klas(1)"_s, QAccessible::ComboBox, u"Клас"_s);
    row(u"Text_Dru(1)"_s, QAccessible::EditableText, u"Номер на въпроса"_s);
    row(u"Text_Dru(2)"_s, QAccessible::EditableText, u"Процент"_s);
    row(u"Text_Dru(3)"_s, QAccessible::EditableText, u"Оценка"_s);
    row(u"Text_Dru(4)"_s, QAccessible::EditableText, u"Указание"_s,
        u"Какво трябва да се въведе, а по време на теста наказателното задържане"_s);
    row(u"cmdTest(0)"_s, QAccessible::Button, u"Въведи"_s);
    row(u"cmdTest(1)"_s, QAccessible::Button, u"Оцени"_s);
    row(u"cmdTest(2)"_s, QAccessible::Button, u"Обясни"_s);
    row(u"cmdTest(3)"_s, QAccessible::Button, u"Предходен въпрос"_s);
    row(u"cmdTest(4)"_s, QAccessible::Button, u"Следващ въпрос"_s);
    row(u"cmdTest(5)"_s, QAccessible::Button, u"Махане на грешен отговор"_s);
    row(u"Label1(0)"_s, QAccessible::StaticText, u"Време"_s);
    row(u"Shape_Lenta(3)"_s, QAccessible::Client, u"Лента на отговорите: верни отговори"_s,
        u"Цветна лента без текст, която показва напредъка"_s);
    row(u"Picture_T"_s, QAccessible::Border, u"Картина"_s, u"Картина към въпроса или към обяснението"_s);
    row(u"VScroll_T"_s, QAccessible::ScrollBar, u"Вертикално превъртане на картината"_s,
        u"Премества картината нагоре и надолу"_s);
}

void TestAccessibility::controlsHaveTheirNames()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    WindowFixture w;
    // Default settings and no run, so the names are those of the window as it opens. Some change
    // later: cmdTest(0) is "Въведи" here and "Помощ" during a run.
    w.writeConfig(Settings());
    QVERIFY(w.start());
    QAccessibleInterface *iface = accessible(w, control);
    QVERIFY(iface);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // Rows without a description compare with the live tooltip. The check that it is not empty
    // matters: two empty strings would be equal and the test would pass for a control that says
    // nothing.
    if (description.isEmpty()) {
        description = w.find<QWidget>(control)->toolTip();
        QVERIFY(!description.isEmpty());
    }
    QCOMPARE(iface->text(QAccessible::Description), description);
}

void TestAccessibility::entriesKeepTheirNamesAfterRegistration()
{
    WindowFixture w;
    w.writeConfig(Settings());
    QVERIFY(w.start());
    w.enterName(u"Ана"_s);
    w.enterCombo(0, u"7"_s);
    w.enterCombo(1, u"10б"_s);
    QVERIFY(w.click(u"cmdTest(0)"_s));
    // Proves that the registration was accepted and the first question is open. Without it the
    // names would be checked on entries still waiting for input, which controlsHaveTheirNames
    // already does.
    QCOMPARE(w.form->run().counters.Position, qint16(1));
    // The locked entries are still said by what they ask for, and read by what they hold.
    const QList<std::pair<QString, QString>> entries{
        {u"Text_Dru(0)"_s, u"Име"_s}, {u"klas(0)"_s, u"Номер в клас"_s}, {u"klas(1)"_s, u"Клас"_s}};
    for (const auto &[control, name] : entries) {
        QAccessibleInterface *iface = accessible(w, control);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), name);
    }
    // The name says what the entry is for and the value what was typed, so the two must stay
    // apart: "Номер в клас" against "7".
    QCOMPARE(accessible(w, u"klas(0)"_s)->text(QAccessible::Value), u"7"_s);
    QCOMPARE(accessible(w, u"klas(1)"_s)->text(QAccessible::Value), u"10б"_s);
}

void TestAccessibility::everyDesignedControlIsNamedAndDescribed()
{
    WindowFixture w;
    w.writeConfig(Settings());
    QVERIFY(w.start());
    // This list is added by hand, since the design slots are walked separately and do not supply
    // it here.
    QStringList controls{u"List_font(1)"_s};
    for (const auto &design : DesignSlots())
        if (design)
            controls << design->objectName();
    // One name by hand plus 41 filled design slots. The fixed number catches a loop that silently
    // visits fewer controls; after adding or removing a designed control it has to be changed too.
    QCOMPARE(controls.size(), 42);
    for (const QString &control : std::as_const(controls)) {
        QAccessibleInterface *iface = accessible(w, control);
        QVERIFY2(iface, qPrintable(control));
        // Asks only for some Cyrillic text, so that a missing name or an English default is
        // caught. The exact wording is compared in controlsHaveTheirNames for a selection of
        // controls.
        QVERIFY2(hasCyrillic(iface->text(QAccessible::Name)), qPrintable(control));
        QVERIFY2(hasCyrillic(iface->text(QAccessible::Description)), qPrintable(control));
    }
}

void TestAccessibility::runTextsAreReadable_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("the question with its number") << u"Text_otg(0)"_s << u"Въпрос"_s;
    QTest::newRow("the first choice") << u"Text_otg(1)"_s << u"Отговор 1"_s;
    // The questions of this run have three choices, so slot 3 is the last one filled.
    QTest::newRow("the last choice") << u"Text_otg(3)"_s << u"Отговор 3"_s;
    QTest::newRow("the explanation") << u"Text_otg(7)"_s << u"Обяснение"_s;
    QTest::newRow("the counter") << u"Text_Dru(1)"_s << u"Номер на въпроса"_s;
    QTest::newRow("the percentage") << u"Text_Dru(2)"_s << u"Процент"_s;
    QTest::newRow("the grade") << u"Text_Dru(3)"_s << u"Оценка"_s;
    // The expected name is the button's new caption, so a fixed name left from the start of the
    // window would fail here.
    QTest::newRow("the help button renamed by its caption") << u"cmdTest(0)"_s << u"Помощ"_s;
}

void TestAccessibility::runTextsAreReadable()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    WindowFixture w;
    QVERIFY(w.startRun(HelpfulSettings()));
    // The grade is shown from the last obligatory question on.
    for (int position = 1; position < 5; ++position) {
        // Varies the slot from question to question: positions 1, 2, 3 and 4 choose slots 2, 3, 1
        // and 2, always within the three choices.
        QVERIFY(w.choose(position % 3 + 1));
        QVERIFY(w.click(u"cmdTest(4)"_s));
    }
    QVERIFY(w.choose(2));
    // Grade first, then explanation, both on the fifth question: the rows for the grade and the
    // explanation need these boxes filled.
    QVERIFY(w.click(u"cmdTest(1)"_s));
    QVERIFY(w.click(u"cmdTest(2)"_s));
    const QString shown = w.text(control);
    // An empty box would equal an empty reading, so the comparison below means something only when
    // text is shown.
    QVERIFY(!shown.trimmed().isEmpty());
    QAccessibleInterface *iface = accessible(w, control);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // A button's caption is its name and not its contents, so it is compared with the name; the
    // boxes are compared by the text a reader gets from them.
    if (control.startsWith(u"cmdTest"))
        QCOMPARE(w.text(control), name);
    else
        QCOMPARE(readText(iface), shown);
}

void TestAccessibility::optionButtonsSayTheirChoice()
{
    WindowFixture w;
    QVERIFY(w.startRun(HelpfulSettings()));
    // Two questions are needed: names set once and never renewed would pass the first round and
    // fail the second.
    for (int position = 1; position <= 2; ++position) {
        const int q = w.form->run().counters.CurrentQuestion;
        for (int slot = 1; slot <= 3; ++slot) {
            // Each character of ChoiceOrder is the bank row shown in that slot. With "312", slot 1
            // shows row 3, so its button must end with the text of answer 3.
            const int row = w.form->run().ChoiceOrder.at(slot - 1).digitValue();
            const QString name = accessible(w, u"Otgowor(%1)"_s.arg(slot))->text(QAccessible::Name);
            QVERIFY2(name.startsWith(u"Отговор %1: "_s.arg(slot)), qPrintable(name));
            // The bank text is simplified because the name holds it with runs of spaces and line
            // breaks reduced to single spaces. Ending with it also shows that no mark has been
            // added yet.
            QVERIFY2(name.endsWith(w.bank.answerRow(q, row).simplified()), qPrintable(name));
        }
        QVERIFY(w.choose(1));
        QVERIFY(w.click(u"cmdTest(4)"_s));
    }
    // The name is renewed with the question, and announced.
    QVERIFY(countEvents(w.find<QWidget>(u"Otgowor(1)"_s), QAccessible::NameChanged) >= 2);
}

void TestAccessibility::tooltipsDescribeTheirBoxes_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("description"); // empty: the box's tooltip
    // Rows come in pairs for each box: with the setting on, the description is the tooltip; with
    // 0, there is no tooltip and the box falls back to its fixed description.
    QTest::newRow("the question's weight") << 11 << u"Text_otg(0)"_s << QString();
    QTest::newRow("no weight shown: what the question box is") << 0 << u"Text_otg(0)"_s
                                                               << u"Текстът на задавания въпрос"_s;
    QTest::newRow("the hint on the first choice") << 12 << u"Text_otg(1)"_s << QString();
    QTest::newRow("no hint: what the choice box is") << 0 << u"Text_otg(1)"_s << u"Текстът на възможен отговор"_s;
}

void TestAccessibility::tooltipsDescribeTheirBoxes()
{
    QFETCH(int, setting);
    QFETCH(QString, box);
    QFETCH(QString, description);
    WindowFixture w;
    Settings s;
    // Switched on for all rows, so that the rows differ only in the setting under test.
    s[7] = 1;
    if (setting > 0)
        s[qint16(setting)] = 1;
    QVERIFY(w.startRun(s));
    // The tooltip changes with the question, and the description with it.
    for (int position = 1; position <= 2; ++position) {
        const QString tip = w.find<QWidget>(box)->toolTip();
        // Tooltip and setting must agree before the description is judged. In a row with setting
        // 11 an empty tip would otherwise be compared with an equally empty description.
        QCOMPARE(tip.isEmpty(), setting == 0);
        // Asked afresh for each question: with setting 12 the expected value is the tip just read,
        // with 0 it is the row's fixed text both times.
        QCOMPARE(accessible(w, box)->text(QAccessible::Description), description.isEmpty() ? tip : description);
        QVERIFY(w.click(u"cmdTest(4)"_s));
    }
}

void TestAccessibility::marksAreSaidInWords_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("explain");
    QTest::addColumn<bool>("eliminate");
    QTest::addColumn<QString>("marks"); // per slot: c correct, w wrong, - none
    // Position 1 shows question 1 with its choices in bank order; its correct answer is
    // slot 1, so the elimination help removes slot 2.
    QTest::newRow("explanation marks the correct choice and the wrong one chosen") << 3 << true << false
                                                                                  << u"c-w"_s;
    QTest::newRow("explanation of a right answer marks only it") << 1 << true << false << u"c--"_s;
    QTest::newRow("elimination marks the removed choice as wrong") << 0 << false << true << u"-w-"_s;
    // The choice alone must not give away whether it is right: slot 3 is wrong and chosen, yet
    // stays unmarked until a help is used.
    QTest::newRow("no help, no marks") << 3 << false << false << u"---"_s;
}

void TestAccessibility::marksAreSaidInWords()
{
    QFETCH(int, chosen);
    QFETCH(bool, explain);
    QFETCH(bool, eliminate);
    QFETCH(QString, marks);
    WindowFixture w;
    Settings s = HelpfulSettings();
    s[1] = 0; // questions in bank order
    s[2] = 0; // choices in bank order
    QVERIFY(w.startRun(s));
    // The marks in the rows are written for question 1 with its correct answer in slot 1. If the
    // bank changes, the test stops here instead of failing on a mark.
    QCOMPARE(w.form->run().counters.CurrentQuestion, qint16(1));
    QCOMPARE(w.form->run().CorrectChoice[1], qint16(1));
    if (eliminate) {
        w.answer({true});
        QVERIFY(w.click(u"cmdTest(5)"_s));
    }
    if (chosen > 0)
        QVERIFY(w.choose(chosen));
    // Must come after the choice: the explanation marks the wrong answer that was chosen, so with
    // nothing chosen "c-w" could not arise.
    if (explain)
        QVERIFY(w.click(u"cmdTest(2)"_s));
    for (int slot = 1; slot <= 3; ++slot) {
        const QString name = accessible(w, u"Otgowor(%1)"_s.arg(slot))->text(QAccessible::Name);
        const QChar mark = marks.at(slot - 1);
        // Both endings are checked for every slot, so a wrong mark is caught as well as a missing
        // one. For "c-w", slot 2 must have neither ending and slot 3 only the second.
        QCOMPARE(name.endsWith(u" (верен отговор)"_s), mark == u'c');
        QCOMPARE(name.endsWith(u" (грешен отговор)"_s), mark == u'w');
    }
    // The next question starts unmarked.
    if (chosen == 0)
        QVERIFY(w.choose(1));
    // The elimination row has chosen nothing up to here, so it makes a choice just before this
    // click; the others keep theirs.
    QVERIFY(w.click(u"cmdTest(4)"_s));
    // Both marks end in the same word and bracket, so this one ending rules out either.
    for (int slot = 1; slot <= 3; ++slot)
        QVERIFY(!accessible(w, u"Otgowor(%1)"_s.arg(slot))->text(QAccessible::Name).endsWith(u"отговор)"_s));
}

void TestAccessibility::menuItemsAreNamedByTheirCaptions()
{
    WindowFixture w;
    w.writeConfig(Settings());
    QVERIFY(w.start());
    // The items are read through the interfaces without opening any menu, so no pop-up has to be
    // shown or closed.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(w.form->menuBar());
    QVERIFY(bar);
    QStringList items;
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface *item = bar->child(i);
        QCOMPARE(item->role(), QAccessible::MenuItem);
        // Submenu items get two leading spaces below. This keeps the level visible in the flat
        // list, so an item that moved to the bar would not compare equal.
        items << item->text(QAccessible::Name);
        // A submenu's items hang below its pop-up.
        for (int j = 0; j < item->childCount(); ++j)
            for (int k = 0; k < item->child(j)->childCount(); ++k)
                items << u"  "_s + item->child(j)->child(k)->text(QAccessible::Name);
    }
    // Compared as a whole, so order, number and level all count. The first authors' line comes
    // from the question bank and is read from there, not repeated here.
    const QStringList expected = {u"Изход"_s,
                                  u"Цвят/шрифт"_s,
                                  u"Помощ"_s,
                                  u"  За теста"_s,
                                  u"  Одобрени учебници"_s,
                                  u"  Очаквани резултати"_s,
                                  u"  Информация за материала на теста"_s,
                                  u"  Спомагателен материал за въпроса"_s,
                                  u"Автори"_s,
                                  u"  "_s + w.bank.metadataRow(2),
                                  u"  Дизайн и програмиране: екипът на проекта \"Динамичен обучаващ тест\""_s};
    QCOMPARE(items, expected);
}

void TestAccessibility::timeLabelStaysQuietWhileItTicks_data()
{
    QTest::addColumn<int>("setting15");
    QTest::addColumn<int>("perQuestion");
    QTest::addColumn<int>("wholeTest");
    QTest::addColumn<bool>("fixedName");
    QTest::newRow("question clock counting up") << 0 << 2 << 0 << true;
    QTest::newRow("question clock counting down") << 1 << 2 << 0 << true;
    // Here the limit is on the whole test and not on the question, yet it is shown in the same
    // label and must be as quiet.
    QTest::newRow("test clock") << 0 << 0 << 5 << true;
    // Without the fixed name the same ticks announce a new name every second: what the
    // counting above would catch.
    QTest::newRow("a label without a fixed name is renamed at every tick") << 0 << 2 << 0 << false;
}

void TestAccessibility::timeLabelStaysQuietWhileItTicks()
{
    QFETCH(int, setting15);
    QFETCH(int, perQuestion);
    QFETCH(int, wholeTest);
    QFETCH(bool, fixedName);
    WindowFixture w;
    Settings s;
    s[10] = 1;
    s[14] = 1;
    // Chooses whether the question clock counts up or down; the two settings after it give the
    // limits, of which each row uses one.
    s[15] = qint16(setting15);
    s[34] = qint16(perQuestion);
    s[35] = qint16(wholeTest);
    QVERIFY(w.startRun(s));
    auto *label = w.find<QLabel>(u"Label1(0)"_s);
    QVERIFY(label->isVisible());
    // With the accessible name emptied, the toolkit takes the label's text as its name, so every
    // new time becomes a name change.
    if (!fixedName)
        label->setAccessibleName(QString());
    // The first tick shows the time ribbon; from then on a tick changes only texts and sizes.
    w.tick(1);
    QStringList texts{label->text()};
    // Must follow the first tick, whose events from showing the ribbon would otherwise count
    // against the clock.
    sentEvents.clear();
    // Four ticks follow the first one, which gives five texts in the list and, without a fixed
    // name, four events.
    for (int second = 1; second < 5; ++second) {
        w.tick(1);
        texts << label->text();
    }
    texts.removeDuplicates();
    // Shows that the clock really ran. A label that stood still would be silent too, and the zero
    // below would prove nothing.
    QCOMPARE(texts.size(), 5); // a new text every second
    // The count of 4 in the last row shows that the handler does hear the label, so 0 in the other
    // rows is real silence.
    QCOMPARE(countEvents(label, QAccessible::NameChanged), fixedName ? 0 : 4);
    if (fixedName) {
        // Nothing reaches a screen reader from the ticks at all.
        QCOMPARE(sentEvents.size(), 0);
        // Being quiet must not mean being nameless: the label still says what it is when a reader
        // asks.
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), u"Време"_s);
    }
}

// Supplies main() with an application object. The test class is declared in a source file, so its
// meta-object code has to be included after it.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
