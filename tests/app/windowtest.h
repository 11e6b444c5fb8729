// The real main window on a temporary folder, with one helper per gesture.
#pragma once

#include "app/mainform.h"
#include "bank/testbank.h"
#include "config/configfile.h"
#include "config/cp1251.h"
#include "testplatform.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <memory>

namespace dlt {

using namespace Qt::StringLiterals;

// The first line of a results file, decoded from Windows-1251.
inline QString DecodeLine(const QByteArray &bytes)
{
    return DecodeCp1251(bytes.left(bytes.indexOf("\r\n")));
}

class WindowFixture
{
public:
    explicit WindowFixture(const TestBank &bank = BuiltinBank()) : bank(bank) {}

    QString code() const { return bank.metadataRow(3).toUpper(); }

    void writeConfig(const Settings &settings, const QStringList &gradeRows = {})
    {
        QFile file(platform.file(code() + u".CFG"_s));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(WriteConfig(settings, gradeRows));
    }
    void writeRaw(const QString &name, const QByteArray &bytes)
    {
        QFile file(platform.file(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile file(platform.file(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool exists(const QString &name) const { return QFile::exists(platform.file(name)); }

    // Builds the window and runs its start-up; true when the program is still running.
    bool start()
    {
        form = std::make_unique<MainForm>(platform, bank);
        const bool running = form->Load();
        if (running)
            form->show();
        return running;
    }

    template<typename T>
    T *find(const QString &name) const
    {
        return form->findChild<T *>(name);
    }

    // A click on a visible, enabled button; false when it cannot be clicked.
    bool click(const QString &name)
    {
        auto *button = find<QAbstractButton>(name);
        if (!button || !button->isEnabled() || !button->isVisibleTo(form.get()))
            return false;
        button->click();
        return true;
    }
    bool choose(int slot) { return click(u"Otgowor(%1)"_s.arg(slot)); }
    bool enabled(const QString &name) const
    {
        auto *widget = find<QWidget>(name);
        return widget && widget->isEnabled();
    }
    // Lets a second pass on the steady clock and fires the tick, as the timer would.
    void tick(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            platform.monotonic += 1000;
            form->onTimer1();
        }
    }
    // One tick that comes `ms` after the previous one (a late or an early timer).
    void tickAfter(qint64 ms)
    {
        platform.monotonic += ms;
        form->onTimer1();
    }
    // Starts the program with these settings and registers; true when position 1 is shown.
    bool startRun(const Settings &settings)
    {
        writeConfig(settings);
        return start() && click(u"cmdTest(0)"_s) && form->run().counters.Position == 1;
    }
    bool trigger(const QString &name)
    {
        auto *action = form->findChild<QAction *>(name);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    void enterName(const QString &name) { find<QLineEdit>(u"Text_Dru(0)"_s)->setText(name); }
    void enterCombo(int index, const QString &text)
    {
        find<QComboBox>(u"klas(%1)"_s.arg(index))->setEditText(text);
    }
    QString text(const QString &name) const
    {
        if (auto *box = find<QPlainTextEdit>(name))
            return box->toPlainText();
        if (auto *line = find<QLineEdit>(name))
            return line->text();
        if (auto *button = find<QAbstractButton>(name))
            return button->text();
        return {};
    }
    // Answers the next message boxes in this order.
    void answer(std::initializer_list<bool> answers) { platform.answers.append(answers); }

    const TestBank &bank;
    TestPlatform platform;
    std::unique_ptr<MainForm> form;
};

// A run clicked with the mouse as a student clicks it: the window started with going back,
// the grade, the marks, the explanations, the elimination help and both ribbons, a name
// typed, "Въведи", then answers, "Обясни", "?", "Оцени", back and forward. After each click
// and its events, check(what was clicked) tells whether to go on; returns the clicks made
// (0 when the window did not start).
inline int ClickThroughARun(WindowFixture &w, const std::function<bool(const QString &clicked)> &check)
{
    Settings s;
    for (const int k : {Setting::GoingBack, Setting::Evaluation, Setting::CorrectAnswer, Setting::Explanations,
                        Setting::EliminationHelp, Setting::AnswerRibbon, Setting::TimeRibbon})
        s[k] = 1;
    w.writeConfig(s);
    if (!w.start())
        return 0;
    w.form->resize(1366, 740);
    w.enterName(QStringLiteral("Иван Петров"));
    QCoreApplication::processEvents();
    w.answer({true, true, true, true});
    const QStringList clicks{QStringLiteral("cmdTest(0)"), QStringLiteral("Otgowor(2)"), QStringLiteral("cmdTest(2)"),
                             QStringLiteral("cmdTest(4)"), QStringLiteral("cmdTest(5)"), QStringLiteral("Otgowor(1)"),
                             QStringLiteral("cmdTest(1)"), QStringLiteral("cmdTest(2)"), QStringLiteral("cmdTest(4)"),
                             QStringLiteral("Otgowor(3)"), QStringLiteral("cmdTest(3)"), QStringLiteral("cmdTest(4)"),
                             QStringLiteral("cmdTest(4)")};
    int clicked = 0;
    for (const QString &name : clicks) {
        auto *button = w.find<QAbstractButton>(name);
        if (!button || !button->isEnabled() || !button->isVisible())
            continue;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
        ++clicked;
        if (!check(name))
            break;
    }
    return clicked;
}

} // namespace dlt
