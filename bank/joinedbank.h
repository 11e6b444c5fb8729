// A test joined to a copy of the program: the packed bank appended to the executable, with a
// trailer at the very end that says where it starts and what its SHA-256 digest is. The copy
// finds it at start and runs that test instead of the one built in; the program itself is
// not changed, so a copy without a trailer is exactly the built program.
#pragma once

#include "bank/testbank.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

class QIODevice;

namespace dlt {

// The trailer, the last JoinedTrailerSize bytes of the file:
//   "DLTJOIN" and a zero byte; the length of the pack before it (quint64, little-endian);
//   the SHA-256 digest of the pack (32 bytes).
inline constexpr qsizetype JoinedTrailerSize = 8 + 8 + 32;

// The bytes to append to a program: the pack, then its trailer.
QByteArray JoinedPart(QByteArrayView pack);

struct JoinedBank
{
    enum class State {
        None,    // no trailer: the program's built-in test
        Good,    // a trailer whose pack has its digest and unpacks
        Damaged, // a trailer whose pack is cut, altered or not a pack
    };
    State state = State::None;
    QByteArray pack;              // Good: the pack (the bank's pictures may point into it)
    qint64 programSize = 0;       // the size of the file without the joined part
    std::optional<TestBank> bank; // Good: the unpacked bank
};

// Looks at the end of an executable opened for reading (a file or a buffer that can seek),
// reads only the trailer and the pack it names. An ELF executable with bytes after its own
// end (its section headers) and no trailer is damaged too: a joined test cut short.
JoinedBank ReadJoinedBank(QIODevice &program);
// Where an ELF executable's own bytes end (the end of its section header table, which the
// linker writes last); -1 for any other file.
qint64 ExecutableEnd(QIODevice &program);

// The same on the whole file's bytes.
JoinedBank ReadJoinedBank(QByteArrayView file);

} // namespace dlt
