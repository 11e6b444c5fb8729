// The rules of a run, through the run session alone: no window. A recording view stands for
// the screen and the test platform for the disk, the clock and the message boxes.
#include "session/session.h"

#include "assess/results.h"
#include "bank/testbank.h"
#include "config/configfile.h"
#include "config/cp1251.h"
#include "config/messages.h"
#include "tests/app/testplatform.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// What a window would show, as the session last told it.
class RecordingView : public RunView
{
public:
    void setTitle(const QString &t) override { title = t; }
    // The enum value of a command is its index in both arrays, which is why they hold CommandCount
    // entries. commandEnabled() reads a state back through the same cast.
    void setCommandEnabled(Command c, bool e) override { enabled[size_t(c)] = e; }
    void setCommandVisible(Command c, bool v) override { visible[size_t(c)] = v; }
    void showHelpCaption() override { helpCaption = true; }
    void setAppearanceOffered(bool o) override { appearanceOffered = o; }
    void disableMaterialInfo() override { materialInfo = false; }
    void lockRegistration(const StudentEntries &e) override
    {
        locked = true;
        entries = e;
    }
    void showEntries(const StudentEntries &e) override { entries = e; }
    void showQuestion(const QuestionScreen &s) override
    {
        screen = s;
        // Marks belong to one question, so a new screen empties them. Blank marks after moving on
        // mean that the session sent a new screen and has marked nothing since. The enabled states
        // are not emptied: they stay as the session last set them.
        marks = {};
    }
    void setChoiceMarks(int slot, ChoiceMarks m) override { marks[size_t(slot)] = m; }
    void setChoiceEnabled(int slot, bool e) override { choiceEnabled[size_t(slot)] = e; }
    void setCheckedChoice(int slot) override { checked = slot; }
    void focusQuestion() override {}
    void showExplanation(const QString &t) override { explanation = t; }
    void setScoreVisible(bool v) override { scoreVisible = v; }
    void showPercent(const QString &t) override { percent = t; }
    void showGrade(const QString &t) override { grade = t; }
    void setTimeVisible(bool v) override { timeVisible = v; }
    void showTime(const QString &t, bool) override { time = t; }
    void showHold(const QString &t) override
    {
        holdShown = true;
        hold = t;
    }
    // The text of the last hold stays in `hold`, so a test has to read `holdShown` to learn
    // whether the hold is over.
    void hideHold() override { holdShown = false; }
    void showHoldEffect() override { ++holdEffects; }
    void showPicture(PictureSet set, int) override { picture = set; }
    void hidePicture() override { picture.reset(); }
    void setPictureEnabled(bool) override {}
    // Emptying the list here keeps the tiles of the latest reveal only. Painted tiles are appended
    // with repeats, so the length counts paint calls, and a set made of the list counts distinct
    // tiles.
    void beginReveal() override { tiles.clear(); }
    void paintRevealTile(int, int tile) override { tiles << tile; }
    // A finished reveal leaves the same state as showPicture() with the explanation set, so a test
    // need not care which way the picture came.
    void endReveal(int) override { picture = PictureSet::Explanation; }
    void moveShapes(const ShapeUpdates &) override {}
    float clientHeightTwips() const override { return DesignClientHeight; }
    // A running timer is recorded as its interval and a stopped one as -1, so `clockMs > 0` asks
    // whether the clock is running.
    void startClockTimer(int ms) override { clockMs = ms; }
    void stopClockTimer() override { clockMs = -1; }
    void startRevealTimer(int ms) override { revealMs = ms; }
    void stopRevealTimer() override { revealMs = -1; }

    bool commandEnabled(Command c) const { return enabled[size_t(c)]; }

    QString title;
    std::array<bool, CommandCount> enabled{};
    // The state before the session says anything: the first five commands visible, the sixth
    // hidden. A command whose visibility is not set keeps this value.
    std::array<bool, CommandCount> visible{true, true, true, true, true, false};
    bool helpCaption = false;
    bool appearanceOffered = true;
    bool materialInfo = true;
    bool locked = false;
    StudentEntries entries;
    QuestionScreen screen;
    // Slots count from 1. With the three choices of the small bank the tests use entries 1 to 3,
    // and entry 0 is not read.
    std::array<ChoiceMarks, 7> marks{};
    std::array<bool, 7> choiceEnabled{};
    int checked = 0;
    QString explanation, percent, grade, time, hold;
    bool scoreVisible = true, timeVisible = false, holdShown = false;
    int holdEffects = 0;
    std::optional<PictureSet> picture;
    QList<int> tiles;
    int clockMs = -1, revealMs = -1;
};

// Six questions of three choices; the correct rows 2, 3, 1, 2, 1, 3; question 6 weighs 2;
// question 5 has an explanation picture.
TestBank SmallBank()
{
    TestBank bank;
    bank.metadata = {u"Малък тест "_s, u"Указатели"_s, u"Автор"_s, u"kt_small"_s, u"6"_s, u"3"_s};
    bank.expectedResults = u"Очаквани резултати"_s;
    bank.directions = u"Общи указания"_s;
    bank.textbooks = {u"Учебници"_s, u"Учебник 1"_s};
    // Rows count from 1 and are kept as text, as the bank holds them. Since q also starts at 1,
    // question q finds its row at q - 1: question 3 takes "1".
    const char *correct[] = {"2", "3", "1", "2", "1", "3"};
    for (int q = 1; q <= 6; ++q) {
        TestBank::Question question;
        question.text = u"Въпрос %1"_s.arg(q);
        question.hint = q == 1 ? u"Подсказка"_s : QString();
        // Every text carries its question number and a letter for its row, so no two are alike and
        // a wrong order or a wrong question shows up in a plain string comparison.
        question.choices = {u"отговор %1а"_s.arg(q), u"отговор %1б"_s.arg(q), u"отговор %1в"_s.arg(q)};
        question.correct = QString::fromLatin1(correct[q - 1]);
        question.weight = q == 6 ? u"2"_s : u"1"_s;
        question.explanation = u"Обяснение %1"_s.arg(q);
        // In bank order this question comes at position 5, where ReachPosition5() stops. Moving
        // the picture to another question would leave revealKeepsTheHold() with nothing to reveal.
        if (q == 5) {
            question.explanationPicture = QImage(40, 30, QImage::Format_RGB32);
            question.explanationPicture.fill(Qt::darkGreen);
        }
        bank.questions << question;
    }
    return bank;
}

// Builds the settings of one test from pairs of setting and value. The defaults are written first
// and the pairs after them, so a pair can replace a default, and of two pairs for the same setting
// the later one counts. Values are cast to 16 bits, so they have to lie in -32768..32767.
Settings With(std::initializer_list<std::pair<int, int>> values)
{
    Settings s;
    // A ".CSV" file that is appended to, unless a row says otherwise.
    s[Setting::ResultsFile] = 1;
    s[Setting::LearningAids] = 1;
    for (const auto &[k, v] : values)
        s[k] = qint16(v);
    return s;
}

// The order of the entries is class, number, name. The results file lists them in the same order
// after the name of the bank.
const StudentEntries Student{u"10а"_s, u"7"_s, u"Иван Петров"_s};

// One run with its own bank, platform, view and session. The constructor writes the configuration,
// start() goes as far as the start screen, and registered() goes on to the first question. A test
// may step in between construction and start() to change the files or the clock.
class Run
{
public:
    // The session is constructed before the body writes the configuration, which works because the
    // file is first opened in start(). The QFile closes at the end of the body, so the whole
    // content is on disk by then.
    explicit Run(const Settings &settings, const QStringList &grades = {u"50    Среден (3.00)"_s})
        : session(platform, bank, view)
    {
        // The files of a run bear the bank's name kt_small in capitals: KT_SMALL.CFG for the
        // configuration, KT_SMALL.0AS for the marker and KT_SMALL00.CSV for the results.
        QFile file(platform.file(u"KT_SMALL.CFG"_s));
        file.open(QIODevice::WriteOnly);
        file.write(WriteConfig(settings, grades));
    }

    bool start()
    {
        // The configuration is read only if it could be opened. On a failure of either step the
        // start screen is not shown, and the caller finds the reason in the messages the platform
        // recorded.
        if (!session.openConfiguration() || !session.readConfiguration())
            return false;
        session.takeLayoutSnapshot();
        session.showStartScreen();
        return true;
    }
    // Does the registering, not just the asking: it starts the run and enters the student, so a
    // test calls it once, in place of start(). It gives true only with question position 1
    // reached.
    bool registered(const StudentEntries &who = Student)
    {
        if (!start())
            return false;
        session.enter(who);
        return session.registered() && session.run().counters.Position == 1;
    }
    // The display slot of the correct answer of the question shown (choices in bank order).
    int correctSlot() const { return session.run().CorrectChoice[size_t(question())]; }
    // Gives slot 1 unless that is the right one, then slot 2: question 1 (right in 2) gives 1,
    // question 3 (right in 1) gives 2. The result follows the question shown, so keep it in a
    // variable if it is needed after moving on.
    int wrongSlot() const { return correctSlot() == 1 ? 2 : 1; }
    int question() const { return session.run().counters.CurrentQuestion; }
    int position() const { return session.run().counters.Position; }
    // Time passes in steps of 1000 ms with one tick after each, as a running timer would give
    // them. One jump of n seconds would show the session a single tick, and tests that count
    // seconds or effects would see something else.
    void seconds(int n)
    {
        for (int i = 0; i < n; ++i) {
            platform.monotonic += 1000;
            session.tick();
        }
    }
    // Gives the results file as separate lines. A file that cannot be opened gives an empty list,
    // so an empty result stands for "no file" as well as for "nothing written".
    QStringList resultLines() const
    {
        QFile file(platform.file(u"KT_SMALL00.CSV"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Each line ends in a line break, so the split leaves an empty piece at the end:
        // "a\r\nb\r\n" gives "a", "b" and "". Dropping that piece makes the size of the list the
        // number of lines.
        QStringList lines = DecodeCp1251(file.readAll()).split(u"\r\n"_s);
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Members are built in the order they are declared. The session has to stay last: its
    // constructor is handed the platform, the bank and the view, which must exist by then, and it
    // is destroyed before them.
    TestBank bank = SmallBank();
    TestPlatform platform;
    RecordingView view;
    RunSession session;
};

} // namespace

// Qt Test calls the private slots in turn. A slot ending in _data is not a test: it fills the
// table for the slot of the same name, which runs once for each row and fetches the columns by
// name and type. Each test builds its own Run, so the tests share no session.
class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void startUpRefuses_data();
    void startUpRefuses();
    void registration_data();
    void registration();
    void startQuestionAndBankOrder();
    void locking_data();
    void locking();
    void leavingUnanswered_data();
    void leavingUnanswered();
    void eliminationTakesAWrongChoice();
    void eliminationCost_data();
    void eliminationCost();
    void scoreAppearsFromTheRequiredCount();
    void explanationMarksAnswers();
    void penaltyHold();
    void revealKeepsTheHold();
    void timeLimits_data();
    void timeLimits();
    void endOfRun_data();
    void endOfRun();
    void reportLines();
    void endFromOutside_data();
    void endFromOutside();
};

// ---------------------------------------------------------------------------------------
// Start-up

void TestSession::startUpRefuses_data()
{
    // The fault is a keyword that the test compares with to decide which file to spoil. A new row
    // with another word would spoil nothing, and the start would then not be refused.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("message");
    QTest::newRow("no configuration") << u"missing"_s << int(MessageCode::ConfigMissing);
    QTest::newRow("configuration cut short") << u"short"_s << int(MessageCode::ConfigMissing);
    QTest::newRow("a run in progress") << u"marker"_s << int(MessageCode::RunMarkerBusy);
    QTest::newRow("the results file written a minute ago") << u"recent"_s << int(MessageCode::RepeatTooEarly);
}

void TestSession::startUpRefuses()
{
    QFETCH(QString, fault);
    QFETCH(int, message);
    // The constructor has written a good configuration at this point. The fault is applied
    // afterwards and before start(), so it is the only thing that differs from a normal start.
    Run run(With({{Setting::RepeatPause, 1}}));
    const QString config = run.platform.file(u"KT_SMALL.CFG"_s);
    if (fault == u"missing")
        QFile::remove(config);
    // Ten whole records and five bytes more are left, so the file exists but ends too early. The
    // session answers with the same message as for no file at all.
    if (fault == u"short")
        QFile::resize(config, RecordSize * 10 + 5);
    // Opening for writing creates the file, and the temporary object closes it again at once. An
    // empty marker is enough for the session to refuse.
    if (fault == u"marker")
        QFile(run.platform.file(u"KT_SMALL.0AS"_s)).open(QIODevice::WriteOnly);
    if (fault == u"recent") {
        QFile results(run.platform.file(u"KT_SMALL00.CSV"_s));
        QVERIFY(results.open(QIODevice::WriteOnly));
        results.write("line\r\n");
        results.close();
        // The test clock is set from the file's own time stamp, so the age is 60 seconds exactly,
        // whatever the real clock says and however slowly the test runs. With the pause at 1 that
        // is still too early.
        run.platform.now = QFileInfo(results).lastModified().addSecs(60);
    }
    QVERIFY(!run.start());
    // Comparing the whole list also proves that no second message followed the first.
    QCOMPARE(run.platform.shownCodes(), QList<quint8>{quint8(message)});
    QCOMPARE(run.platform.ended, 1);
    QVERIFY(run.session.ended());
    // A refused start leaves no marker of its own.
    if (fault != u"marker")
        QVERIFY(!QFile::exists(run.platform.file(u"KT_SMALL.0AS"_s)));
}

// ---------------------------------------------------------------------------------------
// Registration and order

void TestSession::registration_data()
{
    // The required rows leave out one entry each, so each entry is shown to be needed by itself.
    // The recorded name matters only in rows that register; the others leave it empty.
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("registers");
    QTest::addColumn<QString>("recordedName");
    QTest::newRow("required, complete") << true << u"Мария"_s << u"3"_s << u"9б"_s << true << u"Мария"_s;
    QTest::newRow("required, no name") << true << QString() << u"3"_s << u"9б"_s << false << QString();
    QTest::newRow("required, no number") << true << u"Мария"_s << QString() << u"9б"_s << false << QString();
    QTest::newRow("required, no class") << true << u"Мария"_s << u"3"_s << QString() << false << QString();
    QTest::newRow("free, no name") << false << QString() << QString() << QString() << true << u"Анонимен"_s;
    QTest::newRow("free, separators taken out") << false << u"Ана,\tЛи"_s << u"3"_s << u"9б"_s << true
                                                << u"Ана  Ли"_s;
}

void TestSession::registration()
{
    QFETCH(bool, required);
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, className);
    QFETCH(bool, registers);
    QFETCH(QString, recordedName);
    Run run(With({{Setting::RegistrationRequired, required ? 1 : 0}, {Setting::Explanations, 1}}));
    QVERIFY(run.start());
    run.session.enter({className, number, name});
    QCOMPARE(run.session.registered(), registers);
    // A refusal must leave everything as it was: one message, no position, open entry fields and
    // nothing in the results file, so that the student can correct the entries and try again.
    if (!registers) {
        QCOMPARE(run.platform.shownCodes(), QList<quint8>{MessageCode::RegistrationIncomplete});
        QCOMPARE(run.position(), 0);
        QVERIFY(!run.view.locked);
        QVERIFY(run.resultLines().isEmpty());
        return;
    }
    QVERIFY(run.platform.shownCodes().isEmpty());
    QVERIFY(run.view.locked);
    QCOMPARE(run.view.entries.name, recordedName);
    QCOMPARE(run.session.entries().name, recordedName);
    QCOMPARE(run.position(), 1);
    QVERIFY(run.view.helpCaption);
    QVERIFY(run.view.clockMs > 0);
    // The registration line opens the results file with the entries as recorded.
    const QStringList lines = run.resultLines();
    QCOMPARE(lines.size(), 1);
    // Field 3 is the fourth: bank, class, number, name. This is why separators are taken out of
    // entries. With its comma kept, "Ана,\tЛи" would spread over two fields and only "Ана" would
    // be found here; with a space for each separator it stays whole, with two spaces.
    QCOMPARE(lines[0].section(u',', 3, 3), recordedName);
    // "Помощ" then shows the general directions.
    run.session.enter({});
    QCOMPARE(run.view.explanation, run.bank.directions);
}

void TestSession::startQuestionAndBankOrder()
{
    Run inOrder(With({{Setting::GoingBack, 1}}));
    // Started but not yet registered, because the order of the questions exists only after
    // registration and the next check needs the moment before it.
    QVERIFY(inOrder.start());
    QVERIFY(inOrder.session.questionBoxTexts().isEmpty()); // no order yet
    inOrder.session.enter(Student);
    Run fromFour(With({{Setting::StartQuestion, 4}, {Setting::QuestionOrder, 1}, {Setting::GoingBack, 1}}));
    QVERIFY(fromFour.registered());
    QList<int> seen, seenFromFour;
    // The texts told ahead are those each position then shows.
    const QStringList ahead = inOrder.session.questionBoxTexts(), aheadFromFour = fromFour.session.questionBoxTexts();
    // Only this list has its size checked. value() gives an empty string past the end, so a second
    // list that is too short fails in the comparison below instead of reading out of range.
    QCOMPARE(ahead.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(inOrder.view.screen.question, ahead.value(i));
        QCOMPARE(fromFour.view.screen.question, aheadFromFour.value(i));
        seen << inOrder.question();
        seenFromFour << fromFour.question();
        // An answer is needed before each move: skipping is not turned on in either run, and an
        // unanswered question would not be left. Which answer it is does not matter here.
        inOrder.session.choose(1);
        fromFour.session.choose(1);
        inOrder.session.goForward();
        fromFour.session.goForward();
    }
    QCOMPARE(seen, (QList<int>{1, 2, 3, 4, 5, 6}));
    // The bank order is kept but begins at question 4 and wraps round after 6, so every question
    // still comes once.
    QCOMPARE(seenFromFour, (QList<int>{4, 5, 6, 1, 2, 3}));
    QCOMPARE(inOrder.view.screen.question, u" 6. Въпрос 6"_s);
    QCOMPARE(inOrder.view.screen.choices,
             (QStringList{u"     отговор 6а"_s, u"     отговор 6б"_s, u"     отговор 6в"_s}));
    QCOMPARE(inOrder.view.screen.counter, u"№6/6/6"_s);
}

// ---------------------------------------------------------------------------------------
// Answering, locking and moving

void TestSession::locking_data()
{
    // The number does two jobs: it is the index of the setting to turn on and, when 0, the sign
    // for none. The third flag is read only in rows that explain first, so in the evaluation row
    // it is not tested.
    QTest::addColumn<int>("feedback"); // 0 none, else the setting that gives it
    QTest::addColumn<bool>("explainFirst");
    QTest::addColumn<bool>("lockedAfterExplain");
    QTest::addColumn<bool>("lockedOnReturn");
    QTest::newRow("no feedback: answers stay changeable") << 0 << false << false << false;
    QTest::newRow("evaluation: locked on return") << int(Setting::Evaluation) << false << false << true;
    QTest::newRow("correct answer: locked once explained") << int(Setting::CorrectAnswer) << true << true << true;
    QTest::newRow("explanations: locked once explained") << int(Setting::Explanations) << true << true << true;
}

void TestSession::locking()
{
    QFETCH(int, feedback);
    QFETCH(bool, explainFirst);
    QFETCH(bool, lockedAfterExplain);
    QFETCH(bool, lockedOnReturn);
    // Going back is needed to return to question 1 at all. The elimination help is on so that its
    // button can be checked on a locked question.
    Settings settings = With({{Setting::GoingBack, 1}, {Setting::EliminationHelp, 1}});
    if (feedback)
        settings[feedback] = 1;
    Run run(settings);
    QVERIFY(run.registered());
    QVERIFY(run.view.choiceEnabled[1] && run.view.choiceEnabled[3]);
    run.session.choose(2);
    if (explainFirst) {
        run.session.explain();
        QCOMPARE(!run.view.choiceEnabled[2], lockedAfterExplain);
    }
    run.session.goForward();
    // The furthest question reached is always open.
    QCOMPARE(run.position(), 2);
    QVERIFY(run.view.choiceEnabled[1]);
    run.session.goBack();
    QCOMPARE(run.position(), 1);
    QCOMPARE(run.view.checked, 2);
    QCOMPARE(run.session.run().ChosenAnswer[1], qint16(2));
    // On return the lock covers all the choices, not just the one chosen, which is the only one
    // checked after the explanation above.
    for (int slot = 1; slot <= 3; ++slot)
        QCOMPARE(!run.view.choiceEnabled[size_t(slot)], lockedOnReturn);
    if (lockedOnReturn)
        QVERIFY(!run.view.commandEnabled(Command::Eliminate));
    // Coming back to the furthest question opens it again.
    run.session.goForward();
    QVERIFY(run.view.choiceEnabled[1]);
}

void TestSession::leavingUnanswered_data()
{
    QTest::addColumn<bool>("mayGoBack");
    QTest::addColumn<bool>("maySkip");
    QTest::addColumn<bool>("answerYes");
    // The codes of the messages expected, in order; 18 asks whether to leave the question
    // unanswered. With going back allowed nothing is asked and skipping alone decides. Without it,
    // moving on takes both a Yes and skipping: in the third of these rows the Yes alone leaves the
    // run at position 1.
    QTest::addColumn<QList<quint8>>("asked");
    QTest::addColumn<int>("position");
    QTest::newRow("no going back, asked, No") << false << true << false << QList<quint8>{18} << 1;
    QTest::newRow("no going back, asked, Yes, skipping") << false << true << true << QList<quint8>{18} << 2;
    QTest::newRow("no going back, Yes, no skipping") << false << false << true << QList<quint8>{18} << 1;
    QTest::newRow("going back, skipping: not asked") << true << true << false << QList<quint8>{} << 2;
    QTest::newRow("going back, no skipping: stays") << true << false << false << QList<quint8>{} << 1;
}

void TestSession::leavingUnanswered()
{
    QFETCH(bool, mayGoBack);
    QFETCH(bool, maySkip);
    QFETCH(bool, answerYes);
    QFETCH(QList<quint8>, asked);
    QFETCH(int, position);
    Run run(With({{Setting::GoingBack, mayGoBack ? 1 : 0}, {Setting::Skipping, maySkip ? 1 : 0}}));
    QVERIFY(run.registered());
    // The answer waits for the next question box. It is set after registration, so that it meets
    // the box of the forward button; in rows where nothing is asked it is left unused.
    run.platform.answers = {answerYes};
    run.session.goForward();
    QCOMPARE(run.platform.shownCodes(), asked);
    QCOMPARE(run.position(), position);
    // A question left unanswered is recorded as shown and unanswered.
    QCOMPARE(run.session.run().ChosenAnswer[1], qint16(0));
}

void TestSession::eliminationTakesAWrongChoice()
{
    Run run(With({{Setting::EliminationHelp, 1}}));
    QVERIFY(run.registered());
    QVERIFY(run.view.visible[size_t(Command::Eliminate)]);
    QVERIFY(run.view.commandEnabled(Command::Eliminate));
    // Refused: nothing changes.
    run.session.eliminate();
    QCOMPARE(run.session.run().HelpUsed[1], quint8(0));
    QVERIFY(run.view.commandEnabled(Command::Eliminate));
    for (int q = 1; q <= 6; ++q) {
        run.platform.answers = {true};
        run.session.eliminate();
        // 0 stands for no slot taken, which works because slots count from 1. Every disabled slot
        // must also carry the wrong mark.
        int taken = 0;
        for (int slot = 1; slot <= 3; ++slot)
            if (!run.view.choiceEnabled[size_t(slot)]) {
                taken = slot;
                QVERIFY(run.view.marks[size_t(slot)].wrong);
            }
        QVERIFY2(taken != 0 && taken != run.correctSlot(), qPrintable(u"question %1"_s.arg(q)));
        QCOMPARE(run.session.run().HelpUsed[size_t(q)], quint8(1));
        QVERIFY(!run.view.commandEnabled(Command::Eliminate));
        // Choosing the right answer shows that it survived the help, and it lets the run move on
        // without a box about an unanswered question.
        run.session.choose(run.correctSlot());
        run.session.goForward();
        // After the sixth question there is no next one to look at. For the first five, the help
        // must be on offer again, since its use is counted for each question separately.
        if (q < 6) {
            QVERIFY(run.view.commandEnabled(Command::Eliminate));
            QCOMPARE(run.view.marks[size_t(taken)], ChoiceMarks{});
        }
    }
}

void TestSession::eliminationCost_data()
{
    QTest::addColumn<int>("cost");
    QTest::addColumn<QString>("percent");
    // Five questions of weight 1, all right, the help used on the first: 4 + (1 - cost).
    QTest::newRow("free") << 0 << u" 100%"_s;
    // Half of the first question is lost: 4 + 0.5 = 4.5 of 5, which is 90%. At full cost it is 4
    // of 5, so 80%.
    QTest::newRow("half") << 50 << u" 90%"_s;
    QTest::newRow("all") << 100 << u" 80%"_s;
    // A cost outside 0..100 is held there: the help never pays, nor costs more than its
    // question.
    QTest::newRow("negative typo") << -50 << u" 100%"_s;
    // The two ends of the 16-bit range a setting can hold. They are held to 0 and 100, so the
    // results equal those of the free row and the full cost row.
    QTest::newRow("lowest") << -32768 << u" 100%"_s;
    QTest::newRow("highest") << 32767 << u" 80%"_s;
}

void TestSession::eliminationCost()
{
    QFETCH(int, cost);
    QFETCH(QString, percent);
    Run run(With({{Setting::EliminationHelp, 1}, {Setting::Evaluation, 1}, {Setting::EliminationCost, cost}}));
    QVERIFY(run.registered());
    run.platform.answers = {true};
    run.session.eliminate();
    for (int q = 1; q <= 5; ++q) {
        run.session.choose(run.correctSlot());
        // The run stays on the fifth question: the percentage is shown from there on, and moving
        // forward would clear it before it could be compared.
        if (q < 5)
            run.session.goForward();
    }
    run.session.evaluate();
    QCOMPARE(run.view.percent, percent);
}

void TestSession::scoreAppearsFromTheRequiredCount()
{
    Run run(With({{Setting::Evaluation, 1}, {Setting::GoingBack, 1}}), {u"50    Среден (3.00)"_s});
    QVERIFY(run.registered());
    // Before a second question nothing is scored.
    run.session.choose(run.correctSlot());
    run.session.evaluate();
    QCOMPARE(run.view.percent, QString());
    QCOMPARE(run.session.run().counters.Percent, qint16(0));
    // Positions 2..4: scored over the five obligatory questions, not shown yet.
    for (int q = 2; q <= 4; ++q) {
        run.session.goForward();
        // Question 2 is answered right, 3 and 4 wrong. Together with question 1 that makes 2 right
        // out of 5, the 40 checked after the loop, although only four questions have been
        // answered.
        run.session.choose(q == 2 ? run.correctSlot() : run.wrongSlot());
        run.session.evaluate();
        QVERIFY(run.view.scoreVisible);
        QCOMPARE(run.view.percent, QString());
    }
    QCOMPARE(run.session.run().counters.Percent, qint16(40));
    // An evaluated answer is locked.
    QVERIFY(!run.view.choiceEnabled[1]);
    run.session.goForward();
    run.session.choose(run.correctSlot());
    run.session.evaluate();
    // The fifth answer is right too: 3 of 5 is 60%. That reaches the 50 of the only grade line
    // given, so its text is shown without the number in front.
    QCOMPARE(run.view.percent, u" 60%"_s);
    QCOMPARE(run.view.grade, u"Среден (3.00)"_s);
    // Moving on clears both.
    run.session.goForward();
    QCOMPARE(run.view.percent, QString());
    QCOMPARE(run.view.grade, QString());
}

void TestSession::explanationMarksAnswers()
{
    Run run(With({{Setting::CorrectAnswer, 1}, {Setting::Explanations, 1}}));
    QVERIFY(run.registered());
    // Nothing is explained before an answer.
    run.session.explain();
    // A blank explanation is a single space. The view starts with an empty string, so this also
    // proves that the session wrote something.
    QCOMPARE(run.view.explanation, u" "_s);
    const int wrong = run.wrongSlot();
    run.session.choose(wrong);
    run.session.explain();
    QCOMPARE(run.view.explanation, u"Обяснение 1"_s);
    // The first flag marks the right answer, the second a wrong choice. The third slot is neither.
    QCOMPARE(run.view.marks[size_t(run.correctSlot())], (ChoiceMarks{true, false}));
    QCOMPARE(run.view.marks[size_t(wrong)], (ChoiceMarks{false, true}));
    for (int slot = 1; slot <= 3; ++slot)
        QVERIFY(!run.view.choiceEnabled[size_t(slot)]);
    run.session.goForward();
    for (int slot = 1; slot <= 3; ++slot)
        QCOMPARE(run.view.marks[size_t(slot)], ChoiceMarks{});
    QCOMPARE(run.view.explanation, u" "_s);
}

// ---------------------------------------------------------------------------------------
// The clock and the penalty hold

namespace {

// Answers and moves on until position 5 is shown.
bool ReachPosition5(Run &run)
{
    // Four rounds from position 1. Right answers keep the boxes about unanswered questions away,
    // and no seconds are let pass, so the test clock has not moved on when position 5 is reached.
    // The caller must check the result, since a run that got stuck earlier gives false.
    for (int i = 0; i < 4; ++i) {
        run.session.choose(run.correctSlot());
        run.session.goForward();
    }
    return run.position() == 5;
}

} // namespace

void TestSession::penaltyHold()
{
    // 10 s a question at least: at position 5 the test clock must reach 50 s.
    Run run(With({{Setting::PenaltyHold, 1}, {Setting::HoldSecondsPerQuestion, 10}}));
    QVERIFY(run.registered());
    QVERIFY(ReachPosition5(run));
    run.seconds(1);
    QVERIFY(run.view.holdShown);
    // One second of the 50 has passed, so the hold is 49 seconds long and its own count starts at
    // 0. After 48 more it reads 48/49 with 49 seconds gone, and the next second makes 50 and ends
    // it.
    QCOMPARE(run.view.hold, u"Наказателно задържане от: 0/49 [s]"_s);
    QCOMPARE(run.view.holdEffects, 1);
    QVERIFY(!run.view.commandEnabled(Command::Forward));
    run.seconds(48);
    QCOMPARE(run.view.hold, u"Наказателно задържане от: 48/49 [s]"_s);
    QVERIFY(!run.view.commandEnabled(Command::Forward));
    // The effect belongs to the start of the hold. It must not come again with each tick that
    // updates the text.
    QCOMPARE(run.view.holdEffects, 1);
    run.seconds(1);
    QVERIFY(!run.view.holdShown);
    QVERIFY(run.view.commandEnabled(Command::Forward));
    QCOMPARE(run.session.run().TestElapsed, 50);
}

void TestSession::revealKeepsTheHold()
{
    // Question 5 has an explanation picture and comes at position 5, held.
    Run run(With({{Setting::PenaltyHold, 1},
                  {Setting::HoldSecondsPerQuestion, 10},
                  {Setting::Explanations, 1},
                  {Setting::TiledReveal, 1}}));
    QVERIFY(run.registered());
    QVERIFY(ReachPosition5(run));
    QCOMPARE(run.question(), 5);
    run.seconds(2);
    QVERIFY(!run.view.commandEnabled(Command::Forward));
    run.session.choose(1);
    run.session.explain();
    QVERIFY(run.session.revealRunning());
    // The clock timer rests while the tiles are painted, and the reveal runs on its own ticks.
    QCOMPARE(run.view.clockMs, -1);
    while (run.session.revealRunning()) {
        run.platform.monotonic += 60;
        run.session.revealTick();
    }
    // Both sizes are needed: the list shows that 100 tiles were painted, the set that none was
    // painted twice. Together they mean that 100 different tiles were covered.
    QCOMPARE(run.view.tiles.size(), 100);
    QCOMPARE(QSet<int>(run.view.tiles.begin(), run.view.tiles.end()).size(), 100);
    // The reveal is over, the hold is not: the forward button stays as the hold has it.
    QVERIFY(run.view.clockMs > 0);
    QVERIFY(!run.view.commandEnabled(Command::Forward));
    // With the 2 seconds before the reveal these make 50, the least time for position 5, without
    // relying on the time the reveal itself took.
    run.seconds(48);
    QVERIFY(run.view.commandEnabled(Command::Forward));
}

void TestSession::timeLimits_data()
{
    QTest::addColumn<int>("testMinutes");
    QTest::addColumn<int>("questionMinutes");
    QTest::addColumn<bool>("maySkip");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QList<quint8>>("asked");
    QTest::addColumn<int>("position");
    // The whole test may last its full minute and ends on the first second past it, so 60 is
    // within and 61 is not. The limit for one question acts at 60 already.
    QTest::newRow("whole test, within") << 1 << 0 << false << 60 << false << QList<quint8>{} << 1;
    QTest::newRow("whole test, past") << 1 << 0 << false << 61 << true << QList<quint8>{} << 1;
    // Two boxes come in a row: 8 offers to go on as the time is up, and 18 follows because the
    // question is unanswered and there is no going back. Without skipping nothing is offered, even
    // after two minutes.
    QTest::newRow("per question, offered") << 0 << 1 << true << 60 << false << QList<quint8>{8, 18} << 2;
    QTest::newRow("per question, no skipping") << 0 << 1 << false << 120 << false << QList<quint8>{} << 1;
}

void TestSession::timeLimits()
{
    QFETCH(int, testMinutes);
    QFETCH(int, questionMinutes);
    QFETCH(bool, maySkip);
    QFETCH(int, seconds);
    QFETCH(bool, ended);
    QFETCH(QList<quint8>, asked);
    QFETCH(int, position);
    Run run(With({{Setting::TestMinutes, testMinutes},
                  {Setting::QuestionMinutes, questionMinutes},
                  {Setting::Skipping, maySkip ? 1 : 0},
                  {Setting::TimeDisplay, 1}}));
    QVERIFY(run.registered());
    // One Yes for each of the two boxes of the offered row. The other rows show no box and leave
    // both unused.
    run.platform.answers = {true, true};
    run.seconds(seconds);
    QCOMPARE(run.session.ended(), ended);
    QCOMPARE(run.platform.shownCodes(), asked);
    QCOMPARE(run.position(), position);
    if (ended) {
        QCOMPARE(run.view.clockMs, -1);
        // The report is written without a question: registration, report line, question 1.
        QCOMPARE(run.resultLines().size(), 3);
        QCOMPARE(run.platform.ended, 1);
    } else {
        QVERIFY(run.view.time.startsWith(u" t: "_s));
    }
}

// ---------------------------------------------------------------------------------------
// The end of a run and the results file

void TestSession::endOfRun_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("ended");
    QTest::newRow("exit refused") << u"exit-no"_s << false;
    QTest::newRow("exit") << u"exit-yes"_s << true;
    QTest::newRow("last obligatory question") << u"automatic"_s << true;
}

void TestSession::endOfRun()
{
    QFETCH(QString, way);
    QFETCH(bool, ended);
    Run run(With({{Setting::AutomaticEnd, 1}, {Setting::Skipping, 1}}));
    QVERIFY(run.registered());
    QVERIFY(QFile::exists(run.platform.file(u"KT_SMALL.0AS"_s)));
    if (way == u"automatic") {
        // Five obligatory questions: the forward button on the fifth ends the test.
        QVERIFY(ReachPosition5(run));
        // Reaching the fifth question is not enough to end the test; it takes the forward button
        // pressed there.
        QVERIFY(!run.session.ended());
        run.session.goForward();
    } else {
        run.platform.answers = {way == u"exit-yes"};
        run.session.confirmExit();
        QCOMPARE(run.platform.shownCodes(), QList<quint8>{MessageCode::ConfirmExit});
    }
    QCOMPARE(run.session.ended(), ended);
    QCOMPARE(run.platform.ended, ended ? 1 : 0);
    if (!ended) {
        // After a refused exit the run goes on: the clock is running, and the file still holds the
        // registration line alone.
        QVERIFY(run.view.clockMs > 0);
        QCOMPARE(run.resultLines().size(), 1);
        return;
    }
    // "Изход" deletes the marker this run made; the automatic end leaves it closed.
    const QString marker = run.platform.file(u"KT_SMALL.0AS"_s);
    if (way == u"exit-yes") {
        QVERIFY(!QFile::exists(marker));
    } else {
        QFile file(marker);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(" \r\n"));
    }
    // Only questions that were shown get a line, answered or not: five on the automatic way, one
    // on exit. The 2 stands for the registration line and the report line.
    const int reached = way == u"automatic" ? 5 : 1;
    QCOMPARE(run.resultLines().size(), 2 + reached);
    // Nothing more happens once the program has ended.
    run.session.goForward();
    run.session.confirmExit();
    QCOMPARE(run.resultLines().size(), 2 + reached);
}

void TestSession::reportLines()
{
    Run run(With({{Setting::GoingBack, 1}, {Setting::Skipping, 1}}));
    QVERIFY(run.registered());
    run.session.choose(run.correctSlot());           // question 1 right
    run.session.goForward();
    run.session.choose(run.wrongSlot());             // question 2 wrong,
    run.session.choose(run.correctSlot());           // then right: two attempts
    run.session.goForward();
    run.session.choose(run.wrongSlot());             // question 3 wrong
    run.session.goForward();                          // question 4 left unanswered
    // The time is spent with question 4 on screen, so it must appear in the line of that question
    // and in no other.
    run.seconds(3);
    run.platform.answers = {true};
    run.session.confirmExit();
    const QStringList lines = run.resultLines();
    // Registration, report and the four questions shown. Questions 5 and 6 were not reached and
    // have no line.
    QCOMPARE(lines.size(), 2 + 4);
    QCOMPARE(lines[0].section(u',', 0, 3), u"KT_SMALL,10а,7,Иван Петров"_s);
    // 2 of the 5 obligatory questions right.
    QCOMPARE(lines[1], ReportLine(u" 40%"_s, u"Слаб (2.00)"_s, u','));
    const QString who = u"KT_SMALL,10а,7,Иван Петров,"_s;
    // After the student come the question, the answer chosen, 1 for right, and behind the
    // underscore the right answer. The last two numbers are the seconds spent and the attempts:
    // question 2, changed once, ends in 2.
    QCOMPARE(lines[2], who + u" 1, 2, 1_ 2, 1, 0, 1"_s);
    QCOMPARE(lines[3], who + u" 2, 3, 1_ 3, 1, 0, 2"_s);
    // Answer 2 was chosen where 1 is right, so the mark is -1. In the next line an unanswered
    // question has 0 for the answer, the mark and the attempts, and the 3 seconds spent on it.
    QCOMPARE(lines[4], who + u" 3, 2,-1_ 1, 1, 0, 1"_s);
    QCOMPARE(lines[5], who + u" 4, 0, 0_ 2, 1, 3, 0"_s);
}

void TestSession::endFromOutside_data()
{
    QTest::addColumn<bool>("registered");
    QTest::newRow("during a run") << true;
    QTest::newRow("before registration") << false;
}

void TestSession::endFromOutside()
{
    QFETCH(bool, registered);
    Run run(With({}));
    if (registered)
        QVERIFY(run.registered());
    else
        QVERIFY(run.start());
    run.session.endFromOutside();
    QVERIFY(run.session.ended());
    QVERIFY(run.platform.shownCodes().isEmpty());
    // Ended during a run, the file gets its report as on a normal end: registration, report line
    // and question 1. Before registration there is nobody to report on and nothing is written.
    QCOMPARE(run.resultLines().size(), registered ? 3 : 0);
    QFile marker(run.platform.file(u"KT_SMALL.0AS"_s));
    // The marker stays behind with the same content in both cases, so it is made at the start and
    // not at registration. A confirmed exit deletes it instead.
    QVERIFY(marker.open(QIODevice::ReadOnly));
    QCOMPARE(marker.readAll(), QByteArray(" \r\n"));
}

// This main function sets up a core application without a window system, which is enough because
// the view only records. The moc file is included below because the class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
