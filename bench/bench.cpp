// Measures what a classroom computer waits for: the program's start-up, a whole run through
// the window, the results file and the penalty-hold effect. Prints milliseconds per item and the
// process's peak memory. Not a test: run it by hand on the machine in question.
#include "app/mainform.h"
#include "app/messages.h"
#include "app/permutationtables.h"
#include "app/platform.h"
#include "assess/results.h"
#include "bank/testbank.h"
#include "config/configfile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <random>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

class BenchPlatform : public Platform
{
public:
    BenchPlatform() { QDir(root.path()).mkpath(u"TEST"_s); }
    QString DriveRoot() const override { return root.path(); }
    quint8 DriveType() const override { return DriveKind::Fixed; }
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
    void Randomize() override {}
    double Rnd() override { return std::uniform_real_distribution<double>(0, 1)(random); }
    bool Ask(const Message &) override { return true; }
    void Notify(const QString &) override {}
    QStringList ScreenFonts() const override { return {}; }
    void EmptyClipboard() override {}
    void EndProgram() override {}
    QTemporaryDir root;
    std::mt19937 random{7};
};

void measure(const char *what, int repeats, const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repeats; ++i)
        work();
    std::printf("%-44s %9.3f ms\n", what, double(timer.nsecsElapsed()) / 1e6 / repeats);
}

void WriteTestConfig(const Platform &platform, const QByteArray &config)
{
    QFile file(platform.LocalPath(u"\\TEST\\KT_VELO7.CFG"_s));
    file.open(QIODevice::WriteOnly);
    file.write(config);
}

// Registers a student through the window's own controls.
void Register(MainForm &form)
{
    form.findChild<QLineEdit *>(u"Text_Dru(0)"_s)->setText(u"Иван Петров"_s);
    form.findChild<QComboBox *>(u"klas(0)"_s)->setEditText(u" 7"_s);
    form.findChild<QComboBox *>(u"klas(1)"_s)->setEditText(u"10б"_s);
    form.findChild<QAbstractButton *>(u"cmdTest(0)"_s)->click();
}

Settings Classroom()
{
    Settings s;
    for (int k : {1, 2, 3, 4, 5, 6, 7, 10, 12, 14, 16, 19, 20})
        s[k] = 1;
    s[32] = 10;
    s[34] = 2;
    s[37] = 1;
    s[41] = 5;
    s[42] = 50;
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QByteArray config = WriteConfig(Classroom(), {u" 0    Слаб (2.00)"_s, u"50    Среден (3.00)"_s});

    measure("bank from the resource (with its JPEG)", 20, [] {
        QStringList errors;
        TestBank::load(u":/bank"_s, &errors);
    });
    measure("configuration file read", 1000, [&config] {
        QBuffer buffer;
        buffer.setData(config);
        buffer.open(QIODevice::ReadOnly);
        ConfigData data;
        ReadConfig(buffer, data);
    });
    measure("permutation tables", 1, [] { PermutationTables(); });

    measure("window start-up (construct and load)", 10, [&config] {
        BenchPlatform platform;
        WriteTestConfig(platform, config);
        MainForm form(platform, BuiltinBank());
        form.Load();
    });

    measure("a whole run of 20 questions with its report", 10, [&config] {
        BenchPlatform platform;
        WriteTestConfig(platform, config);
        MainForm form(platform, BuiltinBank());
        form.Load();
        form.show();
        auto click = [&form](const QString &name) {
            if (auto *button = form.findChild<QAbstractButton *>(name); button && button->isEnabled())
                button->click();
        };
        Register(form);
        for (int position = 1; position <= 20; ++position) {
            click(u"Otgowor(1)"_s);
            click(u"cmdTest(2)"_s);
            click(u"cmdTest(1)"_s);
            for (int second = 0; second < 5; ++second)
                form.onTimer1();
            click(u"cmdTest(4)"_s);
        }
        form.findChild<QAction *>(u"mnuKrajtest"_s)->trigger();
    });

    measure("penalty hold (30000 dots, one tick)", 3, [&config] {
        BenchPlatform platform;
        Settings s = Classroom();
        s[8] = 1;
        s[36] = 60;
        WriteTestConfig(platform, WriteConfig(s, {}));
        MainForm form(platform, BuiltinBank());
        form.Load();
        form.show();
        Register(form);
        for (int position = 1; position < 5; ++position)
            form.findChild<QAbstractButton *>(u"cmdTest(4)"_s)->click();
        form.onTimer1(); // the first tick of the hold plays the effect
    });

    measure("results lines encoded and appended (22 lines)", 200, [] {
        static QTemporaryDir dir;
        QStringList lines;
        for (int i = 0; i < 22; ++i)
            lines << u"KT_VELO7,10б, 7,Иван Петров, %1, 2, 1_ 2, 1, 37, 1"_s.arg(i);
        AppendToFile(dir.filePath(u"R.CSV"_s), EncodeLines(lines));
    });

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-44s %9ld KiB\n", "peak memory of the whole measurement", usage.ru_maxrss);
    return 0;
}
