// Response: from a click until the window has its new state, that is the click's handler has
// returned and every event it posted (the repaints among them) has been handled. A student
// works through the whole shipped test in a fresh process; the reference is a click on the
// button of a bare window that writes a number into a label, in the same process.
#include "benchplatform.h"
#include "sections.h"

#include "app/mainform.h"
#include "bank/testbank.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <random>

using namespace Qt::StringLiterals;

namespace dlt::bench {

namespace {

constexpr auto ReferenceKind = "reference";
constexpr int ReferenceClicks = 40;

struct Sample
{
    QString kind;
    qint64 ns = 0;        // until the window has its new state
    qint64 handlerNs = 0; // until the click's handler returned, before anything is repainted
};

// Times one gesture; nothing is recorded when it did not happen.
template<typename Gesture>
bool Timed(QList<Sample> &samples, const char *kind, const Gesture &gesture)
{
    QElapsedTimer clock;
    clock.start();
    const bool done = gesture();
    const qint64 handler = clock.nsecsElapsed();
    DrainEvents();
    if (done)
        samples.append(Sample{QString::fromLatin1(kind), clock.nsecsElapsed(), handler});
    return done;
}

QString Otgowor(int slot)
{
    return u"Otgowor(%1)"_s.arg(slot);
}

// The whole shipped test, every gesture timed: registration; on every question the
// elimination help (every third question), an answer, the grade (from the second question
// on), the explanation, a step back and forward again (every fourth question) and the move
// to the next; at the end "Изход". Returns what went wrong, or nothing.
QString RunStudent(quint32 seed, QList<Sample> &samples)
{
    BenchPlatform platform(BenchPlatform::Clock::Held, seed);
    const TestBank &bank = BuiltinBank();
    Settings settings = ClassroomSettings();
    settings[18] = 1;
    if (!WriteTestConfig(platform, bank, settings, SchoolGrades()))
        return u"the configuration file cannot be written"_s;
    MainForm form(platform, bank);
    if (!form.Load())
        return u"the start-up ended the program"_s;
    form.showMaximized();
    DrainEvents();
    FillRegistration(form);
    DrainEvents();

    auto click = [&](const char *kind, const QString &name) {
        QAbstractButton *button = Button(form, name);
        return Timed(samples, kind, [button] { return ClickButton(button); });
    };

    const RunState &run = form.run();
    const RunCounters &c = run.counters;
    if (!click("register", u"cmdTest(0)"_s) || c.Position != 1)
        return u"\"Въведи\" did not show the first question"_s;
    std::mt19937 pick(seed);
    for (int position = 1; position <= run.QuestionCount; ++position) {
        const QString where = u" at position %1"_s.arg(position);
        const int q = c.CurrentQuestion;
        if (position % 3 == 0 && (!click("help", u"cmdTest(5)"_s) || run.HelpUsed[q] != 1))
            return u"\"?\" did not eliminate a choice"_s + where;
        QList<int> open;
        for (int slot = 1; slot <= run.ChoiceCount; ++slot)
            if (Button(form, Otgowor(slot))->isEnabled())
                open << slot;
        if (open.isEmpty())
            return u"no choice can be selected"_s + where;
        const int slot = open[qsizetype(pick() % quint32(open.size()))];
        if (!click("answer", Otgowor(slot)) || run.ChosenAnswer[q] != slot)
            return u"the answer was not recorded"_s + where;
        // A graded answer is locked.
        if (position > 1 && (!click("evaluate", u"cmdTest(1)"_s) || Button(form, Otgowor(slot))->isEnabled()))
            return u"\"Оцени\" did not grade"_s + where;
        if (!click("explain", u"cmdTest(2)"_s)
            || form.findChild<QPlainTextEdit *>(u"Text_otg(7)"_s)->toPlainText() != bank.explanation(q))
            return u"\"Обясни\" did not explain"_s + where;
        if (position % 4 == 0) {
            if (!click("back", u"cmdTest(3)"_s) || c.Position != position - 1)
                return u"the back button did not go back"_s + where;
            if (!click("forward", u"cmdTest(4)"_s) || c.Position != position)
                return u"the forward button did not come back"_s + where;
        }
        if (position < run.QuestionCount && (!click("forward", u"cmdTest(4)"_s) || c.Position != position + 1))
            return u"the forward button did not move on"_s + where;
    }
    auto *exit = form.findChild<QAction *>(u"mnuKrajtest"_s);
    if (!exit || !Timed(samples, "finish", [exit] {
            exit->trigger();
            return true;
        }) || platform.ended != 1)
        return u"\"Изход\" did not end the run"_s;
    // Only the help's and the end's questions: any other message took part in a timed click.
    for (const quint8 code : platform.asked)
        if (code != MessageCode::EliminateChoice && code != MessageCode::ConfirmExit)
            return u"message %1 came up during the run"_s.arg(code);
    return {};
}

QString RunReference(QList<Sample> &samples)
{
    QMainWindow window;
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    auto *label = new QLabel(u"0"_s);
    auto *button = new QPushButton(u"Оцени"_s);
    layout->addWidget(label);
    layout->addWidget(button);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, label, [&clicks, label] { label->setNum(++clicks); });
    window.setCentralWidget(central);
    window.showMaximized();
    DrainEvents();
    for (int i = 0; i < ReferenceClicks; ++i)
        Timed(samples, ReferenceKind, [button] { return ClickButton(button); });
    return clicks == ReferenceClicks ? QString() : u"the reference button missed clicks"_s;
}

QString KindLabel(const QString &kind)
{
    static const QHash<QString, QString> labels = {
        {u"register"_s, u"\"Въведи\" (register)"_s}, {u"answer"_s, u"answer"_s},
        {u"forward"_s, u"forward"_s},                {u"back"_s, u"back"_s},
        {u"evaluate"_s, u"\"Оцени\" (evaluate)"_s},  {u"explain"_s, u"\"Обясни\" (explain)"_s},
        {u"help"_s, u"\"?\" (help)"_s},              {u"finish"_s, u"\"Изход\" with the report"_s},
        {u"overall"_s, u"every click"_s},
    };
    return labels.value(kind, kind);
}

} // namespace

QStringList ResponseKinds()
{
    return {u"register"_s, u"answer"_s, u"forward"_s, u"back"_s, u"evaluate"_s,
            u"explain"_s,  u"help"_s,   u"finish"_s};
}

int ResponseChild(quint32 seed)
{
    QList<Sample> samples;
    QString error = RunStudent(seed, samples);
    if (error.isEmpty())
        error = RunReference(samples);
    if (!error.isEmpty()) {
        std::printf("error %s\n", qPrintable(error));
        return 1;
    }
    for (const Sample &sample : samples)
        std::printf("sample %s %lld %lld\n", qPrintable(sample.kind), static_cast<long long>(sample.ns),
                    static_cast<long long>(sample.handlerNs));
    return 0;
}

QList<Row> ResponseRows(const Options &options)
{
    const QString reference = QString::fromLatin1(ReferenceKind);
    const QString overall = u"overall"_s;
    QHash<QString, QList<double>> ms, handlerMs; // by kind, and the overall of every click
    for (int run = 0; run < options.responseRuns; ++run) {
        QProcess process;
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(QCoreApplication::applicationFilePath(),
                      {u"--child"_s, u"response"_s, u"--seed"_s, QString::number(run + 1)});
        if (!process.waitForFinished(120000)) {
            process.kill();
            return {FailedRow(u"response"_s, u"a scripted run did not finish"_s)};
        }
        const QStringList lines =
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        if (lines.isEmpty() || lines.first().startsWith(u"error "_s))
            return {FailedRow(u"response"_s,
                              lines.isEmpty() ? u"a scripted run printed nothing"_s : lines.first().mid(6))};
        for (const QString &line : lines) {
            const QStringList fields = line.split(u' ');
            if (fields.size() != 4 || fields[0] != u"sample")
                continue;
            const QString &kind = fields[1];
            const double total = fields[2].toDouble() / 1e6, handler = fields[3].toDouble() / 1e6;
            ms[kind] << total;
            handlerMs[kind] << handler;
            if (kind != reference) {
                ms[overall] << total;
                handlerMs[overall] << handler;
            }
        }
        std::fprintf(stderr, "\rresponse: %d of %d", run + 1, options.responseRuns);
    }
    std::fprintf(stderr, "\n");

    QList<Row> rows;
    auto add = [&rows](const QString &what, const QList<double> &values, const QList<double> &ref, bool goal) {
        if (values.isEmpty()) {
            rows << FailedRow(what, u"no sample"_s);
            return;
        }
        for (const double p : {50.0, 99.0}) {
            const double value = Percentile(values, p), refValue = Percentile(ref, p);
            const bool judged = goal && p > 50;
            rows << Row{what + u", p%1 of %2 vs bare button"_s.arg(p).arg(values.size()), FormatMs(value), FormatMs(refValue),
                        FormatRatio(value, refValue), judged ? u"< 2 ms"_s : QString(), judged ? Met(value < 2.0) : QString()};
        }
    };
    const QStringList kinds = ResponseKinds() << overall;
    for (const QString &kind : kinds)
        add(u"click to new state: "_s + KindLabel(kind), ms[kind], ms[reference], true);
    // Where the time goes: the handlers themselves, before the window repaints.
    add(u"click to handler returned: every click"_s, handlerMs[overall], handlerMs[reference], false);
    return rows;
}

} // namespace dlt::bench
