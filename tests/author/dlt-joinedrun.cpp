// The program's start as main() does it, on the drive root named on the command line: the
// test joined to this executable, or the built-in one, or the refusal of a damaged one. The
// tests join banks to copies of this executable as dlt-author joins them to the program.
// Message boxes are printed ("message N", "notice TEXT") and answered No.
//
//   dlt-joinedrun DRIVE_ROOT start|register
// prints "code CODE" once the test is chosen; with register a student registers, answers
// three questions and the run is ended as the system ends it, which writes its report.
#include "../robust/childrun.h"
#include "app/mainform.h"
#include "app/programbank.h"
#include "app/qtplatform.h"
#include "bank/testbank.h"
#include "config/messages.h"
#include "platform/console.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace dlt;

int main(int argc, char *argv[])
{
    dlt::WriteOutputAsIs(); // the tests read its lines as written
    const std::vector<std::string> given(argv, argv + argc);
    if (given.size() != 3)
        return Say("usage: dlt-joinedrun DRIVE_ROOT start|register", 2);
    QApplication app(argc, argv);
    // Qt reads the arguments as the system gave them (UTF-16 on Windows).
    PrintingPlatform platform(QCoreApplication::arguments().at(1));
    const ProgramBank programBank = ProgramBankAtStart(&BuiltinBank);
    if (!programBank.bank) {
        platform.Notify(DamagedProgramNotice);
        return 1;
    }
    Say("code " + programBank.bank->metadataRow(3).toStdString(), 0);
    MainForm form(platform, *programBank.bank);
    platform.setDialogParent(&form);
    if (!form.Load())
        return Say("failed: start-up", 3);
    form.show();
    if (given[2] == "register") {
        if (const char *failed = RegisterAndAnswerThree(form))
            return Say(std::string("failed: ") + failed, 3);
        QTimer::singleShot(0, &form, &MainForm::endFromOutside);
    } else {
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    }
    const int status = app.exec();
    return Say("ended", status);
}
