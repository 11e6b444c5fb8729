// What the program takes from the operating system, behind one small interface, so that
// the real window can run against a temporary folder with scripted answers and ticks.
#pragma once

#include "platform/random.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace dlt {

struct Message;

// Kinds of the drive that holds the current directory.
namespace DriveKind {
inline constexpr quint8 Unknown = 0;
inline constexpr quint8 Removable = 1;
inline constexpr quint8 Fixed = 2;
inline constexpr quint8 Network = 3;
inline constexpr quint8 CdRom = 4;
inline constexpr quint8 RamDisk = 5;
} // namespace DriveKind

class Platform : public Random
{
public:
    // The local folder that stands for the root of the current drive ("\" in "\TEST\...").
    virtual QString DriveRoot() const = 0;
    // The kind of the drive that holds the current directory (DriveKind).
    virtual quint8 DriveType() const = 0;
    virtual QDateTime Now() const = 0; // local date and time
    // Milliseconds of a steady clock that no change of the date or time moves; the run's
    // seconds are counted against it.
    virtual qint64 MonotonicMs() const;

    // Shows a catalogue message modally; true when the user answered Yes.
    virtual bool Ask(const Message &message) = 0;
    // A plain box with only OK, no icon and the program's name as its title.
    virtual void Notify(const QString &text) = 0;
    // Closes the message box that Ask is showing, as if its No (or its only button) had
    // been pressed; does nothing when none is open (nor on a platform that shows none).
    virtual void CloseMessage() {}

    virtual QStringList ScreenFonts() const = 0; // the system's font names, in its order
    virtual void EmptyClipboard() = 0;

    // Ends the program: the caller has closed its files; the real platform exits the
    // process here and never returns, a test platform records the end and returns.
    virtual void EndProgram() = 0;

    // Maps a path rooted at the current drive ("\TEST\X.CFG") to a local file path.
    QString LocalPath(const QString &drivePath) const;
};

} // namespace dlt
