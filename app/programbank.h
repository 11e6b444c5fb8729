// Which test this copy of the program runs: the one joined to its executable when there is
// one, else the one built in. A copy whose joined test is damaged or altered runs none.
#pragma once

#include "bank/joinedbank.h"

#include <QString>

namespace dlt {

class TestBank;

// The plain notice of a copy that refuses to start; nothing has been written when it shows.
extern const QString DamagedProgramNotice;

struct ProgramBank
{
    // Null when the copy must refuse to start (DamagedProgramNotice).
    const TestBank *bank = nullptr;
    JoinedBank::State state = JoinedBank::State::None;
};

// Reads the program's own executable once (OpenOwnProgram). A joined test that checks out is
// kept for the life of the program; without a trailer the test is builtin() (BuiltinBank,
// asked for only then). An executable that cannot be opened is read as one without a
// trailer: the built-in test is the one it was built with.
ProgramBank ProgramBankAtStart(const TestBank &(*builtin)());

} // namespace dlt
