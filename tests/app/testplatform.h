// A platform for window tests: a temporary folder stands for the drive root, the clock and
// the random numbers are fixed, message boxes are answered from a script and the end of the
// program is recorded instead of ending the test.
#pragma once

#include "config/messages.h"
#include "platform/platform.h"

#include <QDir>
#include <QList>
#include <QTemporaryDir>

#include <functional>
#include <random>

namespace dlt {

class TestPlatform : public Platform
{
public:
    TestPlatform() { QDir(root.path()).mkpath(QStringLiteral("TEST")); }

    QString testFolder() const { return root.path() + QStringLiteral("/TEST"); }
    QString file(const QString &name) const { return testFolder() + u'/' + name; }

    QString DriveRoot() const override { return root.path(); }
    quint8 DriveType() const override { return drive; }
    QDateTime Now() const override { return now; }
    qint64 MonotonicMs() const override { return monotonic; }
    void Randomize() override { ++randomized; }
    double Rnd() override
    {
        if (!randoms.isEmpty())
            return randoms.takeFirst();
        return std::uniform_real_distribution<double>(0.0, 1.0)(fallback);
    }
    bool Ask(const Message &message) override
    {
        shown << message;
        const bool outerClosing = closing;
        closing = false;
        if (onAsk)
            onAsk(message);
        const bool answer = answers.isEmpty() ? false : answers.takeFirst();
        const bool closedByProgram = closing;
        closing = outerClosing;
        return answer && !closedByProgram;
    }
    void Notify(const QString &text) override { notices << text; }
    // The program closes the box it is showing: that box then answers No.
    void CloseMessage() override
    {
        ++closed;
        closing = true;
    }
    QStringList ScreenFonts() const override { return fonts; }
    void EmptyClipboard() override { ++clipboardClears; }
    void EndProgram() override { ++ended; }

    QList<quint8> shownCodes() const
    {
        QList<quint8> codes;
        for (const Message &m : shown)
            codes << m.code;
        return codes;
    }

    QTemporaryDir root;
    quint8 drive = DriveKind::Fixed;
    QDateTime now = QDateTime(QDate(2024, 5, 14), QTime(9, 5, 30));
    QList<bool> answers;       // the next answers to message boxes; No when the script is empty
    std::function<void(const Message &)> onAsk;
    QList<Message> shown;
    QStringList notices;
    QList<double> randoms;     // the next random numbers; a fixed-seed generator after them
    std::mt19937 fallback{12345};
    int randomized = 0;
    QStringList fonts;
    int clipboardClears = 0;
    int ended = 0;
    qint64 monotonic = 0;      // the steady clock in ms; the fixture's tick moves it on
    int closed = 0;            // message boxes closed by the program
    bool closing = false;
};

} // namespace dlt
