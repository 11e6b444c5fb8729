// A run that is about to be killed: the real window on the drive root named on the command
// line registers a student and answers three questions through its controls, so that the
// results file and the run marker are written, then prints "ready" and waits for events.
#include "../app/testplatform.h"
#include "app/mainform.h"
#include "bank/testbank.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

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

bool Click(const MainForm &form, const QString &name)
{
    auto *button = form.findChild<QAbstractButton *>(name);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

int Fail(const char *step)
{
    std::fprintf(stdout, "failed: %s\n", step);
    std::fflush(stdout);
    return 3;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dlt-crashee DRIVE_ROOT\n");
        return 2;
    }
    RootedPlatform platform(QString::fromLocal8Bit(argv[1]));
    MainForm form(platform, BuiltinBank());
    if (!form.Load())
        return Fail("start-up");
    form.show();

    form.findChild<QLineEdit *>(u"Text_Dru(0)"_s)->setText(u"Стоян Тодоров"_s);
    form.findChild<QComboBox *>(u"klas(0)"_s)->setEditText(u" 9"_s);
    form.findChild<QComboBox *>(u"klas(1)"_s)->setEditText(u"12а"_s);
    if (!Click(form, u"cmdTest(0)"_s))
        return Fail("registration");
    for (int slot = 1; slot <= 3; ++slot) {
        if (!Click(form, u"Otgowor(%1)"_s.arg(slot)) || !Click(form, u"cmdTest(4)"_s))
            return Fail("answer");
    }
    std::fprintf(stdout, "ready\n");
    std::fflush(stdout);
    return app.exec();
}
