// The program as main() starts it (the set-group-id start, the system's end wired to the
// window, the real platform), on the drive root named on the command line. With "register"
// it registers a student and answers three questions through its controls; then it prints
// "ready" and runs until something ends it. Message boxes are not shown but printed
// ("message N") and answered No, so that nothing waits for a click.
//
//   dlt-systemrun DRIVE_ROOT start|register
//   dlt-systemrun --environment ...  prints its groups, how many arguments Qt would see and
//                                    its environment after the start
#include "app/mainform.h"
#include "app/qtplatform.h"
#include "app/securestart.h"
#include "app/systemend.h"
#include "assess/labfiles.h"
#include "bank/testbank.h"
#include "childrun.h"
#include "config/messages.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/auxv.h>
#include <sys/fsuid.h>
#include <unistd.h>

extern char **environ;

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

int PrintStart(int argc)
{
    gid_t r = 0, e = 0, s = 0;
    getresgid(&r, &e, &s);
    std::printf("groups real %u effective %u saved %u files %u held %d\n", unsigned(r), unsigned(e), unsigned(s),
                unsigned(setfsgid(gid_t(-1))), int(FolderGroup::Held()));
    std::printf("arguments %d\n", argc);
    for (char **entry = environ; entry && *entry; ++entry)
        std::printf("env %s\n", *entry);
    std::fflush(stdout);
    return 0;
}

} // namespace

// In a sanitizer build LeakSanitizer cannot look into a set-group-id process (it is not
// dumpable, nor can it read its own environment's options) and fails at its end: there, and
// only there, it is left out.
extern "C" const char *__asan_default_options()
{
    return getauxval(AT_SECURE) != 0 ? "detect_leaks=0" : "";
}

int main(int argc, char *argv[])
{
    // The test's own arguments, which a set-group-id start leaves out of what Qt sees.
    const std::vector<std::string> given(argv, argv + argc);
    if (!SecureStart(argc, argv))
        return Say("failed: secure start", 4);
    if (given.size() >= 2 && given[1] == "--environment")
        return PrintStart(argc);
    if (given.size() != 3)
        return Say("usage: dlt-systemrun DRIVE_ROOT start|register", 2);
    QApplication app(argc, argv);
    SystemEnd systemEnd(app);
    PrintingPlatform platform(QString::fromLocal8Bit(given[1].c_str()));
    MainForm form(platform, BuiltinBank());
    platform.setDialogParent(&form);
    QObject::connect(&systemEnd, &SystemEnd::ended, &form, &MainForm::endFromOutside);
    if (!form.Load())
        return Say("failed: start-up", 3);
    form.show();
    if (given[2] == "register") {
        if (const char *failed = RegisterAndAnswerThree(form))
            return Say(std::string("failed: ") + failed, 3);
    }
    Say("ready", 0);
    const int status = app.exec();
    return Say("ended", status);
}
