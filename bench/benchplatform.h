// The platform of the measurements: a temporary folder stands for the drive root, message
// boxes are answered without being shown (Yes to the codes in yesTo, No to any other), the end
// of the program is recorded instead of leaving the process, and the steady clock is either
// the real one or held by the caller.
#pragma once

#include "config/messages.h"
#include "platform/platform.h"

#include <QDir>
#include <QFontDatabase>
#include <QList>
#include <QTemporaryDir>

#include <random>

namespace dlt::bench {

class BenchPlatform : public Platform
{
public:
    // Real: the run's seconds follow the machine's steady clock. Held: the clock stands at
    // heldMs, so the real timer's wake-ups count nothing until the caller moves it on.
    enum class Clock { Real, Held };

    explicit BenchPlatform(Clock clock = Clock::Real, quint32 seed = 7) : clock(clock), random(seed)
    {
        QDir(root.path()).mkpath(QStringLiteral("TEST"));
    }

    QString DriveRoot() const override { return root.path(); }
    quint8 DriveType() const override { return DriveKind::Fixed; }
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
    qint64 MonotonicMs() const override { return clock == Clock::Real ? Platform::MonotonicMs() : heldMs; }
    void Randomize() override {}
    double Rnd() override { return std::uniform_real_distribution<double>(0.0, 1.0)(random); }
    bool Ask(const Message &message) override
    {
        asked << message.code;
        return yesTo.contains(message.code);
    }
    void Notify(const QString &) override {}
    // The real font list: filling the appearance list from it is part of the start-up.
    QStringList ScreenFonts() const override { return QFontDatabase::families(); }
    void EmptyClipboard() override {}
    void EndProgram() override { ++ended; }

    QTemporaryDir root;
    Clock clock;
    qint64 heldMs = 0;
    std::mt19937 random;
    // A student who takes the elimination help, ends the test and moves on when offered; No
    // to anything else, so that an unexpected question cannot loop (a results file that cannot
    // be written asks again on Yes).
    QList<quint8> yesTo = {MessageCode::EliminateChoice, MessageCode::ConfirmExit, MessageCode::NextQuestion};
    QList<quint8> asked; // codes of the messages shown, in order
    int ended = 0;
};

} // namespace dlt::bench
