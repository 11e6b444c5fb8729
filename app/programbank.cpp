#include "app/programbank.h"

#include "bank/testbank.h"
#include "platform/ownprogram.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace dlt {

const QString DamagedProgramNotice =
    u"Тестът в това копие на програмата е повреден или променен и програмата не може да започне.\n"
    u"Нищо не е записано. Поискайте от учителя ново копие на програмата с този тест."_s;

ProgramBank ProgramBankAtStart(const TestBank &(*builtin)())
{
    // The pack's pictures are read in place, so it stays for the life of the program.
    static JoinedBank joined;
    QFile program;
    if (OpenOwnProgram(program))
        joined = ReadJoinedBank(program);
    ProgramBank result;
    result.state = joined.state;
    switch (joined.state) {
    case JoinedBank::State::None:
        result.bank = &builtin();
        break;
    case JoinedBank::State::Good:
        result.bank = &*joined.bank;
        break;
    case JoinedBank::State::Damaged:
        break;
    }
    return result;
}

} // namespace dlt
