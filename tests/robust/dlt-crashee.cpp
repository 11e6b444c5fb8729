// A run that is about to be killed: the real window on the drive root named on the command
// line registers a student and answers three questions through its controls, so that the
// results file and the run marker are written, then prints "ready" and waits for events.
#include "../app/testplatform.h"
#include "childrun.h"
#include "app/mainform.h"
#include "bank/testbank.h"
#include "platform/console.h"

#include <QApplication>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// The test platform with its drive root in the folder the test chose.
class RootedPlatform : public TestPlatform
{
public:
    explicit RootedPlatform(const QString &root) : m_root(root) {}
    QString DriveRoot() const override { return m_root; }

private:
    QString m_root;
};

int Fail(const char *step)
{
    std::fprintf(stdout, "failed: %s\n", step);
    std::fflush(stdout);
    return 3;
}

} // namespace

int main(int argc, char *argv[])
{
    dlt::WriteOutputAsIs(); // the test reads "ready\n" as written
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dlt-crashee DRIVE_ROOT\n");
        return 2;
    }
    // Qt reads the arguments as the system gave them (UTF-16 on Windows): a folder of a
    // Cyrillic name survives where the ANSI code page has no Cyrillic.
    RootedPlatform platform(QCoreApplication::arguments().at(1));
    MainForm form(platform, BuiltinBank());
    if (!form.Load())
        return Fail("start-up");
    form.show();

    if (const char *failed = RegisterAndAnswerThree(form))
        return Fail(failed);
    std::fprintf(stdout, "ready\n");
    std::fflush(stdout);
    return app.exec();
}
