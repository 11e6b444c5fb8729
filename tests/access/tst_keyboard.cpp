// The whole test taken with the keyboard alone in the real window: the tab order, Enter and
// Space on the focused button, arrows and Space on the answers doing exactly what a click
// does, the text-copy lock still holding, and whole runs by keys that write the same results
// file as the same runs by mouse.
#include "windowtest.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// Keys go to the control that has the focus, as they come from a keyboard.
QString focusName()
{
    QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : u"(none)"_s;
}

bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return false;
    QTest::keyClick(focused, key, modifiers);
    return true;
}

// Letters of any alphabet, one key each.
bool type(const QString &text)
{
    for (QChar c : text) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            return false;
        QTest::sendKeyEvent(QTest::Click, focused, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    return true;
}

// Tab until the control has the focus; false when a whole round does not reach it.
bool tabTo(const QString &name)
{
    for (int i = 0; i < 40 && focusName() != name; ++i)
        if (!press(Qt::Key_Tab))
            return false;
    return focusName() == name;
}

// The focus walk from the current control: its name, then one per key press.
QStringList walk(Qt::Key key, int steps)
{
    QStringList names{focusName()};
    for (int i = 0; i < steps; ++i) {
        press(key);
        names << focusName();
    }
    return names;
}

Settings settingsOn(const QList<int> &on)
{
    Settings s;
    for (int k : on)
        s[qint16(k)] = 1;
    return s;
}

// Starts the program and makes its window the one that takes the keys.
bool startForKeys(WindowFixture &w, const Settings &s)
{
    w.writeConfig(s);
    if (!w.start())
        return false;
    QApplication::setActiveWindow(w.form.get());
    return QApplication::activeWindow() == w.form.get();
}

// Registers by keys from the name box: a name, a number and a class picked with the arrows.
bool registerByKeys(const QString &name, int numberDowns, int classDowns)
{
    if (focusName() != u"Text_Dru(0)"_s || !type(name) || !press(Qt::Key_Tab))
        return false;
    for (int i = 0; i < numberDowns; ++i)
        press(Qt::Key_Down);
    if (!press(Qt::Key_Tab))
        return false;
    for (int i = 0; i < classDowns; ++i)
        press(Qt::Key_Down);
    return tabTo(u"cmdTest(0)"_s) && press(Qt::Key_Return);
}

// The same registration by the mouse and the entries' lists.
bool registerByMouse(WindowFixture &w, const QString &name, int number, int klass)
{
    w.enterName(name);
    w.find<QComboBox>(u"klas(0)"_s)->setCurrentIndex(number);
    w.find<QComboBox>(u"klas(1)"_s)->setCurrentIndex(klass);
    return w.click(u"cmdTest(0)"_s);
}

// Tab into the answers and move with the arrows to `slot`, selecting nothing on the way
// (the question must be unanswered); then Space selects it.
bool chooseByKeys(int slot)
{
    if (!tabTo(u"Otgowor(1)"_s))
        return false;
    for (int i = 1; i < slot; ++i)
        press(Qt::Key_Down);
    return focusName() == u"Otgowor(%1)"_s.arg(slot) && press(Qt::Key_Space);
}

bool pressByKeys(const QString &button)
{
    return tabTo(button) && press(Qt::Key_Return);
}

int checkedSlot(WindowFixture &w)
{
    for (int slot = 1; slot <= 6; ++slot)
        if (w.find<QRadioButton>(u"Otgowor(%1)"_s.arg(slot))->isChecked())
            return slot;
    return 0;
}

// What the window shows and records of the current question, to compare two ways of
// getting there.
QStringList questionState(WindowFixture &w)
{
    const RunState &run = w.form->run();
    const int q = run.counters.CurrentQuestion;
    QStringList state{u"position %1 question %2"_s.arg(run.counters.Position).arg(q),
                      u"chosen %1 attempts %2 help %3 checked %4"_s.arg(run.ChosenAnswer[q])
                          .arg(run.Attempts[q])
                          .arg(run.HelpUsed[q])
                          .arg(checkedSlot(w)),
                      w.text(u"Text_otg(7)"_s), w.text(u"Text_Dru(2)"_s), w.text(u"Text_Dru(3)"_s)};
    for (int slot = 1; slot <= 3; ++slot) {
        const QFont font = w.find<QWidget>(u"Text_otg(%1)"_s.arg(slot))->font();
        state << u"slot %1 enabled %2 bold %3 underline %4"_s.arg(slot)
                     .arg(w.enabled(u"Otgowor(%1)"_s.arg(slot)))
                     .arg(font.bold())
                     .arg(font.underline());
    }
    for (quint8 code : w.platform.shownCodes())
        state << u"message %1"_s.arg(code);
    return state;
}

// Question 1 in bank order, choices in bank order: the correct answer is slot 1, the
// elimination help removes slot 2.
Settings BankOrder(QList<int> on)
{
    Settings s = settingsOn(on);
    s[1] = 0;
    s[2] = 0;
    return s;
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void tabWalksTheWindowInOrder_data();
    void tabWalksTheWindowInOrder();
    void answersAreOneTabStop_data();
    void answersAreOneTabStop();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void keysSelectAsClicksDo_data();
    void keysSelectAsClicksDo();
    void copyLockStillBlocks_data();
    void copyLockStillBlocks();
    void otherKeysPassTheLock_data();
    void otherKeysPassTheLock();
    void keysAloneReachTheLastObligatoryQuestion();
    void keysAloneLeaveThroughTheMenu();
    void typedEntriesAreRegistered_data();
    void typedEntriesAreRegistered();
    void focusIsFramed();
    void registrationHandsTheKeyboardToTheQuestion_data();
    void registrationHandsTheKeyboardToTheQuestion();
};

void TestKeyboard::tabWalksTheWindowInOrder_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("order");
    // As the controls stand on screen: the registration, the question and its answers, the
    // explanation, then the row of buttons and boxes under it from left to right.
    QTest::newRow("start screen: the registration first")
        << false << int(Qt::Key_Tab)
        << QStringList{u"Text_Dru(0)"_s, u"klas(0)"_s,     u"klas(1)"_s,     u"cmdTest(0)"_s,
                       u"Text_otg(0)"_s, u"Text_otg(7)"_s, u"cmdTest(4)"_s,  u"Text_Dru(1)"_s,
                       u"Text_Dru(2)"_s, u"Text_Dru(3)"_s, u"Text_Dru(4)"_s, u"Text_Dru(0)"_s};
    QTest::newRow("run: the question, its answers, then the buttons")
        << true << int(Qt::Key_Tab)
        << QStringList{u"Text_otg(0)"_s, u"Otgowor(1)"_s,  u"Text_otg(7)"_s, u"cmdTest(3)"_s,
                       u"cmdTest(4)"_s,  u"Text_Dru(1)"_s, u"Text_Dru(2)"_s, u"Text_Dru(3)"_s,
                       u"cmdTest(2)"_s,  u"cmdTest(1)"_s,  u"cmdTest(5)"_s,  u"cmdTest(0)"_s,
                       u"Text_otg(0)"_s};
    QTest::newRow("run: Shift+Tab walks back")
        << true << int(Qt::Key_Backtab)
        << QStringList{u"Text_otg(0)"_s, u"cmdTest(0)"_s, u"cmdTest(5)"_s,  u"cmdTest(1)"_s,
                       u"cmdTest(2)"_s,  u"Text_Dru(3)"_s, u"Text_Dru(2)"_s, u"Text_Dru(1)"_s,
                       u"cmdTest(4)"_s,  u"cmdTest(3)"_s, u"Text_otg(7)"_s, u"Otgowor(1)"_s,
                       u"Text_otg(0)"_s};
}

void TestKeyboard::tabWalksTheWindowInOrder()
{
    QFETCH(bool, registered);
    QFETCH(int, key);
    QFETCH(QStringList, order);
    WindowFixture w;
    QVERIFY(startForKeys(w, settingsOn({3, 4, 6, 20})));
    if (registered) {
        QVERIFY(registerByKeys(u"Ана"_s, 1, 1));
        QCOMPARE(w.form->run().counters.Position, qint16(1));
    }
    QCOMPARE(walk(Qt::Key(key), int(order.size()) - 1), order);
}

void TestKeyboard::answersAreOneTabStop_data()
{
    QTest::addColumn<int>("chosen");    // selected by a click first; 0 none
    QTest::addColumn<int>("focused");   // focused by the arrows before the help; 0 none
    QTest::addColumn<bool>("eliminate");
    QTest::addColumn<QString>("stop");  // where Tab from the question lands
    QTest::addColumn<QString>("down");  // where Down goes from there
    QTest::newRow("no answer yet: the first choice") << 0 << 0 << false << u"Otgowor(1)"_s << u"Otgowor(2)"_s;
    QTest::newRow("an answer: the chosen choice") << 3 << 0 << false << u"Otgowor(3)"_s << u"Otgowor(3)"_s;
    QTest::newRow("the focused choice eliminated: the first enabled one")
        << 0 << 2 << true << u"Otgowor(1)"_s << u"Otgowor(3)"_s;
    QTest::newRow("the chosen choice eliminated: the first enabled one")
        << 2 << 0 << true << u"Otgowor(1)"_s << u"Otgowor(3)"_s;
}

void TestKeyboard::answersAreOneTabStop()
{
    QFETCH(int, chosen);
    QFETCH(int, focused);
    QFETCH(bool, eliminate);
    QFETCH(QString, stop);
    QFETCH(QString, down);
    WindowFixture w;
    QVERIFY(startForKeys(w, BankOrder({3, 7, 20})));
    QVERIFY(registerByKeys(u"Ана"_s, 1, 1));
    if (chosen > 0)
        QVERIFY(w.choose(chosen));
    if (focused > 0) {
        QVERIFY(tabTo(u"Otgowor(1)"_s));
        for (int i = 1; i < focused; ++i)
            QVERIFY(press(Qt::Key_Down));
        QCOMPARE(focusName(), u"Otgowor(%1)"_s.arg(focused));
    }
    if (eliminate) {
        w.answer({true});
        QVERIFY(pressByKeys(u"cmdTest(5)"_s));
        QVERIFY(!w.enabled(u"Otgowor(2)"_s));
    }
    QVERIFY(tabTo(u"Text_otg(0)"_s));
    QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(focusName(), stop);
    QVERIFY(press(Qt::Key_Down));
    QCOMPARE(focusName(), down);
}

void TestKeyboard::keysPressTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("Return on the forward button") << u"cmdTest(4)"_s << int(Qt::Key_Return);
    QTest::newRow("keypad Enter on the back button") << u"cmdTest(3)"_s << int(Qt::Key_Enter);
    QTest::newRow("Space on Оцени") << u"cmdTest(1)"_s << int(Qt::Key_Space);
    QTest::newRow("Return on Обясни") << u"cmdTest(2)"_s << int(Qt::Key_Return);
    QTest::newRow("Space on ?") << u"cmdTest(5)"_s << int(Qt::Key_Space);
    QTest::newRow("Return on Помощ") << u"cmdTest(0)"_s << int(Qt::Key_Return);
}

void TestKeyboard::keysPressTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    // The same five questions answered in two windows; then one presses the button by key,
    // the other clicks it.
    WindowFixture byKeys;
    WindowFixture byMouse;
    const Settings s = settingsOn({3, 4, 5, 6, 7, 20});
    QVERIFY(startForKeys(byMouse, s));
    QVERIFY(registerByMouse(byMouse, u"Ана"_s, 1, 1));
    QVERIFY(startForKeys(byKeys, s));
    QVERIFY(registerByKeys(u"Ана"_s, 2, 2));
    for (WindowFixture *w : {&byKeys, &byMouse}) {
        for (int position = 1; position <= 5; ++position) {
            QVERIFY(w->choose(position % 3 + 1));
            if (position < 5)
                QVERIFY(w->click(u"cmdTest(4)"_s));
        }
        w->answer({true});
    }
    const QStringList before = questionState(byKeys);
    QCOMPARE(before, questionState(byMouse));
    QVERIFY(tabTo(button));
    QVERIFY(press(Qt::Key(key)));
    QVERIFY(byMouse.click(button));
    QCOMPARE(questionState(byKeys), questionState(byMouse));
    QVERIFY(questionState(byKeys) != before);
}

void TestKeyboard::keysSelectAsClicksDo_data()
{
    // Keys on the answers, from the first choice: S Space, D Down, U Up.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<bool>("eliminate");
    QTest::newRow("Space selects the focused choice") << u"S"_s << QList<int>{1} << false;
    QTest::newRow("Down moves without selecting, Space selects") << u"DDS"_s << QList<int>{3} << false;
    QTest::newRow("arrows from a selected choice select as they go") << u"SDD"_s << QList<int>{1, 2, 3} << false;
    QTest::newRow("Up from a selected choice selects back") << u"SDU"_s << QList<int>{1, 2, 1} << false;
    QTest::newRow("Space on the selected choice counts nothing more") << u"SS"_s << QList<int>{1, 1} << false;
    QTest::newRow("Down stops at the last choice") << u"SDDD"_s << QList<int>{1, 2, 3, 3} << false;
    QTest::newRow("arrows pass over the eliminated choice") << u"SD"_s << QList<int>{1, 3} << true;
}

void TestKeyboard::keysSelectAsClicksDo()
{
    QFETCH(QString, keys);
    QFETCH(QList<int>, clicks);
    QFETCH(bool, eliminate);
    WindowFixture byKeys;
    WindowFixture byMouse;
    const Settings s = BankOrder({3, 4, 5, 6, 7, 20});
    QVERIFY(startForKeys(byMouse, s));
    QVERIFY(registerByMouse(byMouse, u"Ана"_s, 1, 1));
    if (eliminate) {
        byMouse.answer({true});
        QVERIFY(byMouse.click(u"cmdTest(5)"_s));
    }
    for (int slot : clicks)
        byMouse.choose(slot);

    QVERIFY(startForKeys(byKeys, s));
    QVERIFY(registerByKeys(u"Ана"_s, 2, 2));
    if (eliminate) {
        byKeys.answer({true});
        QVERIFY(pressByKeys(u"cmdTest(5)"_s));
    }
    QVERIFY(tabTo(u"Otgowor(1)"_s));
    const QHash<QChar, Qt::Key> keyOf = {{u'S', Qt::Key_Space}, {u'D', Qt::Key_Down}, {u'U', Qt::Key_Up}};
    for (QChar k : keys)
        QVERIFY(press(keyOf.value(k)));
    QCOMPARE(questionState(byKeys), questionState(byMouse));
    QVERIFY(byKeys.form->run().ChosenAnswer[1] > 0);

    // What the selection leads to is the same: the explanation marks it and locks the
    // answers, so the arrows no longer change it.
    QVERIFY(pressByKeys(u"cmdTest(2)"_s));
    QVERIFY(byMouse.click(u"cmdTest(2)"_s));
    QCOMPARE(questionState(byKeys), questionState(byMouse));
    QVERIFY(!byKeys.enabled(u"Otgowor(1)"_s));
    QVERIFY(!tabTo(u"Otgowor(1)"_s) && !tabTo(u"Otgowor(3)"_s));
}

void TestKeyboard::copyLockStillBlocks_data()
{
    QTest::addColumn<int>("copying");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("selectAll"); // Ctrl+A before the copy
    QTest::addColumn<int>("copied");     // characters that reach the clipboard
    QTest::newRow("Ctrl+C in the question copies nothing") << 0 << u"Text_otg(0)"_s << int(Qt::Key_C) << false
                                                           << 0;
    QTest::newRow("Ctrl+Insert in the explanation copies nothing")
        << 0 << u"Text_otg(7)"_s << int(Qt::Key_Insert) << false << 0;
    QTest::newRow("Ctrl+A then Ctrl+C copies nothing") << 0 << u"Text_otg(0)"_s << int(Qt::Key_C) << true << 0;
    QTest::newRow("copying allowed: Ctrl+C copies the selection") << 1 << u"Text_otg(0)"_s << int(Qt::Key_C)
                                                                  << false << 12;
}

void TestKeyboard::copyLockStillBlocks()
{
    QFETCH(int, copying);
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(bool, selectAll);
    QFETCH(int, copied);
    WindowFixture w;
    Settings s = settingsOn({3, 6});
    s[13] = qint16(copying);
    QVERIFY(startForKeys(w, s));
    QVERIFY(registerByKeys(u"Ана"_s, 1, 1));
    QVERIFY(pressByKeys(u"cmdTest(0)"_s)); // "Помощ" fills the explanation box
    QVERIFY(tabTo(box));
    auto *text = w.find<QPlainTextEdit>(box);
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
    QGuiApplication::clipboard()->setText(u"earlier"_s);
    if (selectAll)
        QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    const int clears = w.platform.clipboardClears;
    QVERIFY(press(Qt::Key(key), Qt::ControlModifier));
    QCOMPARE(QGuiApplication::clipboard()->text(), w.text(box).mid(selectAll ? 0 : 3, copied));
    QCOMPARE(w.platform.clipboardClears, clears + (copying ? 0 : 1));
}

void TestKeyboard::otherKeysPassTheLock_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("Tab moves on") << u"Text_otg(0)"_s << int(Qt::Key_Tab) << u"Otgowor(1)"_s;
    QTest::newRow("Shift+Tab moves back") << u"Otgowor(1)"_s << int(Qt::Key_Backtab) << u"Text_otg(0)"_s;
    QTest::newRow("Down moves between the answers") << u"Otgowor(1)"_s << int(Qt::Key_Down) << u"Otgowor(2)"_s;
    QTest::newRow("Return on the forward button shows the next question")
        << u"cmdTest(4)"_s << int(Qt::Key_Return) << u"Text_otg(0)"_s;
}

void TestKeyboard::otherKeysPassTheLock()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    WindowFixture w;
    QVERIFY(startForKeys(w, settingsOn({3, 7})));
    QVERIFY(registerByKeys(u"Ана"_s, 1, 1));
    QVERIFY(tabTo(from));
    const int clears = w.platform.clipboardClears;
    const qint16 position = w.form->run().counters.Position;
    QVERIFY(press(Qt::Key(key)));
    QCOMPARE(focusName(), to);
    QCOMPARE(w.platform.clipboardClears, clears);
    QCOMPARE(w.form->run().counters.Position, qint16(position + (from == u"cmdTest(4)"_s ? 1 : 0)));
    // The lock still answers Ctrl wherever the focus went.
    QVERIFY(press(Qt::Key_Control));
    QCOMPARE(w.platform.clipboardClears, clears + 1);
}

// Five obligatory questions, no going back: the forward button on the fifth ends the run
// and writes the results file.
void TestKeyboard::keysAloneReachTheLastObligatoryQuestion()
{
    Settings s = settingsOn({4, 5, 6, 7, 9, 12, 19, 37});
    s[32] = 5;
    WindowFixture byKeys;
    WindowFixture byMouse;
    QVERIFY(startForKeys(byKeys, s));
    QVERIFY(registerByKeys(u"Мария Иванова"_s, 7, 9));
    QCOMPARE(byKeys.form->run().counters.Position, qint16(1));
    QCOMPARE(focusName(), u"Text_otg(0)"_s);
    QVERIFY(chooseByKeys(2));
    byKeys.tick(4);
    QVERIFY(pressByKeys(u"cmdTest(4)"_s));
    QVERIFY(chooseByKeys(1));
    QVERIFY(pressByKeys(u"cmdTest(2)"_s)); // the explanation locks the answers
    byKeys.tick(2);
    QVERIFY(pressByKeys(u"cmdTest(4)"_s));
    byKeys.answer({true}); // leave the third unanswered
    QVERIFY(pressByKeys(u"cmdTest(4)"_s));
    QCOMPARE(byKeys.form->run().counters.Position, qint16(4));
    QVERIFY(chooseByKeys(3));
    QVERIFY(pressByKeys(u"cmdTest(4)"_s));
    QVERIFY(chooseByKeys(1));
    QVERIFY(pressByKeys(u"cmdTest(1)"_s)); // the grade
    QVERIFY(!byKeys.text(u"Text_Dru(3)"_s).isEmpty());
    QCOMPARE(byKeys.form->run().counters.Position, qint16(5));
    QCOMPARE(byKeys.platform.ended, 0);
    QVERIFY(pressByKeys(u"cmdTest(4)"_s));
    QCOMPARE(byKeys.platform.ended, 1);

    QVERIFY(startForKeys(byMouse, s));
    QVERIFY(registerByMouse(byMouse, u"Мария Иванова"_s, 6, 8));
    QVERIFY(byMouse.choose(2));
    byMouse.tick(4);
    QVERIFY(byMouse.click(u"cmdTest(4)"_s));
    QVERIFY(byMouse.choose(1));
    QVERIFY(byMouse.click(u"cmdTest(2)"_s));
    byMouse.tick(2);
    QVERIFY(byMouse.click(u"cmdTest(4)"_s));
    byMouse.answer({true});
    QVERIFY(byMouse.click(u"cmdTest(4)"_s));
    QVERIFY(byMouse.choose(3));
    QVERIFY(byMouse.click(u"cmdTest(4)"_s));
    QVERIFY(byMouse.choose(1));
    QVERIFY(byMouse.click(u"cmdTest(1)"_s));
    QVERIFY(byMouse.click(u"cmdTest(4)"_s));
    QCOMPARE(byMouse.platform.ended, 1);

    const QByteArray results = byKeys.read(u"KT_VELO700.CSV"_s);
    // The registration line, the report line and one line per question shown.
    QCOMPARE(results.count("\r\n"), 2 + 5);
    QVERIFY(DecodeLine(results).contains(u"Мария Иванова"_s));
    QVERIFY(DecodeLine(results).contains(u" 7"_s));
    QCOMPARE(results, byMouse.read(u"KT_VELO700.CSV"_s));
}

// Going back allowed, the elimination help, and the end through "Изход" from the menu bar,
// reached with Alt and confirmed with Return.
void TestKeyboard::keysAloneLeaveThroughTheMenu()
{
    Settings s = settingsOn({3, 7, 12, 19, 20, 37});
    WindowFixture byKeys;
    WindowFixture byMouse;
    QVERIFY(startForKeys(byKeys, s));
    QVERIFY(registerByKeys(u"Петър"_s, 12, 3));
    QVERIFY(chooseByKeys(3));
    QVERIFY(pressByKeys(u"cmdTest(4)"_s));
    byKeys.answer({true});
    QVERIFY(pressByKeys(u"cmdTest(5)"_s));
    QCOMPARE(byKeys.platform.shownCodes(), QList<quint8>{22});
    QVERIFY(tabTo(u"Otgowor(1)"_s) || tabTo(u"Otgowor(2)"_s));
    QVERIFY(press(Qt::Key_Space));
    QVERIFY(pressByKeys(u"cmdTest(3)"_s));
    QCOMPARE(byKeys.form->run().counters.Position, qint16(1));
    QVERIFY(pressByKeys(u"cmdTest(4)"_s));
    QVERIFY(pressByKeys(u"cmdTest(4)"_s));
    QCOMPARE(byKeys.form->run().counters.Position, qint16(3));
    QVERIFY(press(Qt::Key_Alt, Qt::AltModifier));
    QVERIFY(qobject_cast<QMenuBar *>(QApplication::focusWidget()));
    byKeys.answer({true});
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(byKeys.platform.shownCodes(), QList<quint8>({22, 2}));
    QCOMPARE(byKeys.platform.ended, 1);
    QVERIFY(!byKeys.exists(u"KT_VELO7.0AS"_s));

    QVERIFY(startForKeys(byMouse, s));
    QVERIFY(registerByMouse(byMouse, u"Петър"_s, 11, 2));
    QVERIFY(byMouse.choose(3));
    QVERIFY(byMouse.click(u"cmdTest(4)"_s));
    byMouse.answer({true});
    QVERIFY(byMouse.click(u"cmdTest(5)"_s));
    QVERIFY(byMouse.choose(byMouse.enabled(u"Otgowor(1)"_s) ? 1 : 2));
    QVERIFY(byMouse.click(u"cmdTest(3)"_s));
    QVERIFY(byMouse.click(u"cmdTest(4)"_s));
    QVERIFY(byMouse.click(u"cmdTest(4)"_s));
    byMouse.answer({true});
    QVERIFY(byMouse.trigger(u"mnuKrajtest"_s));
    QCOMPARE(byMouse.platform.ended, 1);

    const QByteArray results = byKeys.read(u"KT_VELO700.CSV"_s);
    QCOMPARE(results.count("\r\n"), 2 + 3);
    QCOMPARE(results, byMouse.read(u"KT_VELO700.CSV"_s));
}

void TestKeyboard::typedEntriesAreRegistered_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("className");
    QTest::newRow("a digit that starts listed numbers") << u"3"_s << u"10а"_s;
    QTest::newRow("the start of ten numbers") << u"1"_s << u"9б"_s;
    QTest::newRow("a listed number") << u"12"_s << u"11в"_s;
    QTest::newRow("neither in the lists") << u"35"_s << u"7з"_s;
    QTest::newRow("the start of a listed class") << u"2"_s << u"1"_s;
}

// What the student types, key by key, is what the results file records: the lists may offer
// entries, never change the one left.
void TestKeyboard::typedEntriesAreRegistered()
{
    QFETCH(QString, number);
    QFETCH(QString, className);
    WindowFixture w;
    Settings s = settingsOn({3, 12});
    s[37] = 1;
    QVERIFY(startForKeys(w, s));
    QVERIFY(type(u"Ана"_s));
    QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(focusName(), u"klas(0)"_s);
    QVERIFY(type(number));
    QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(focusName(), u"klas(1)"_s);
    QCOMPARE(w.find<QComboBox>(u"klas(0)"_s)->currentText(), number);
    QVERIFY(type(className));
    QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(focusName(), u"cmdTest(0)"_s);
    QCOMPARE(w.find<QComboBox>(u"klas(1)"_s)->currentText(), className);
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(w.form->run().counters.Position, qint16(1));
    const QStringList fields = DecodeLine(w.read(w.code() + u"00.CSV"_s)).split(u',');
    QVERIFY(fields.size() >= 4);
    QCOMPARE(fields[1], className);
    QCOMPARE(fields[2], number);
    QCOMPARE(fields[3], u"Ана"_s);
}

// The control with the focus has a frame round it that the student can see at once.
void TestKeyboard::focusIsFramed()
{
    WindowFixture w;
    QVERIFY(startForKeys(w, settingsOn({3, 4, 6})));
    QVERIFY(registerByKeys(u"Ана"_s, 1, 1));
    auto *ring = w.find<QWidget>(u"FocusRing"_s);
    QVERIFY(ring);
    QWidget *surface = w.form->centralWidget();
    for (const QString &name : {u"Text_otg(0)"_s, u"Otgowor(1)"_s, u"cmdTest(3)"_s, u"cmdTest(1)"_s}) {
        QVERIFY(tabTo(name));
        QWidget *control = w.find<QWidget>(name);
        QVERIFY2(ring->isVisible(), qPrintable(name));
        const QRect place(control->mapTo(surface, QPoint(0, 0)), control->size());
        QCOMPARE(ring->geometry(), place.adjusted(-3, -3, 3, 3));
        // Drawn over the controls, and only as a band: the control itself stays uncovered.
        QVERIFY(!ring->mask().contains(ring->mapFrom(surface, place.center())));
        QVERIFY(ring->mask().contains(QPoint(1, 1)));
    }
    // Blue, with a gold line one pixel wide round its outer edge.
    const QImage drawn = ring->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(ring->size(), QImage::Format_RGB32);
    {
        QPainter painter(&expected);
        painter.fillRect(expected.rect(), QColor(0x00, 0x2b, 0x8c));
        painter.setPen(QPen(QColor(0xff, 0xd7, 0x00), 1));
        painter.drawRect(expected.rect().adjusted(0, 0, -1, -1));
    }
    const QRegion band = ring->mask();
    for (int y = 0; y < ring->height(); ++y) {
        for (int x = 0; x < ring->width(); ++x) {
            if (band.contains(QPoint(x, y)))
                QCOMPARE(drawn.pixel(x, y), expected.pixel(x, y));
        }
    }
    // The ring follows its control when the window's size changes.
    QVERIFY(tabTo(u"cmdTest(4)"_s));
    w.form->resize(w.form->size() + QSize(120, 90));
    QWidget *forward = w.find<QWidget>(u"cmdTest(4)"_s);
    QCOMPARE(ring->geometry().topLeft(), forward->mapTo(surface, QPoint(-3, -3)));
}

QTEST_MAIN(TestKeyboard)
// Whichever registration control holds the keyboard when "Въведи" takes the entries (a
// click by code, or Return, moves no focus), the keyboard ends on the question, every
// registration control disabled.
void TestKeyboard::registrationHandsTheKeyboardToTheQuestion_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("showsExplanations"); // otherwise "Въведи" itself is disabled and hidden
    for (const bool explains : {true, false}) {
        const QString suffix = explains ? QString() : u", \"Въведи\" hidden"_s;
        for (const QString &control : {u"Text_Dru(0)"_s, u"klas(0)"_s, u"klas(1)"_s, u"cmdTest(0)"_s})
            QTest::newRow(qPrintable(control + suffix)) << control << explains;
    }
}

void TestKeyboard::registrationHandsTheKeyboardToTheQuestion()
{
    QFETCH(QString, focused);
    QFETCH(bool, showsExplanations);
    WindowFixture w;
    QVERIFY(startForKeys(w, settingsOn(showsExplanations ? QList<int>{Setting::Explanations} : QList<int>{})));
    w.enterName(u"Ана"_s);
    w.find<QComboBox>(u"klas(0)"_s)->setCurrentIndex(1);
    w.find<QComboBox>(u"klas(1)"_s)->setCurrentIndex(1);
    w.find<QWidget>(focused)->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), focused);
    w.find<QAbstractButton>(u"cmdTest(0)"_s)->click();
    QCOMPARE(w.form->run().counters.Position, 1);
    QCOMPARE(focusName(), u"Text_otg(0)"_s);
    for (const QString &control : {u"Text_Dru(0)"_s, u"klas(0)"_s, u"klas(1)"_s})
        QVERIFY2(!w.enabled(control), qPrintable(control));
}

#include "tst_keyboard.moc"
