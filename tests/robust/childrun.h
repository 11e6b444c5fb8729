// What the test programs that run the real window in a process of their own share: the real
// platform on a drive root of the test's, printing its message boxes instead of showing them,
// one line said to the test, and one student who registers and answers the first three
// questions.
#pragma once

#include "app/mainform.h"
#include "app/qtplatform.h"
#include "config/messages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <cstdio>
#include <string>

namespace dlt {

// Message boxes are printed ("message N", "notice TEXT") and answered No, so that nothing
// waits for a click.
class PrintingPlatform : public QtPlatform
{
public:
    explicit PrintingPlatform(const QString &root) : m_root(root) {}
    QString DriveRoot() const override { return m_root; }
    quint8 DriveType() const override { return DriveKind::Fixed; }
    bool Ask(const Message &message) override
    {
        std::printf("message %d\n", int(message.code));
        std::fflush(stdout);
        return false;
    }
    void Notify(const QString &text) override
    {
        std::printf("notice %s\n", text.toUtf8().constData());
        std::fflush(stdout);
    }

private:
    QString m_root;
};

// Prints one line for the test at once and gives back the exit status.
inline int Say(const std::string &what, int status)
{
    std::printf("%s\n", what.c_str());
    std::fflush(stdout);
    return status;
}

inline bool ClickButton(const MainForm &form, const QString &name)
{
    auto *button = form.findChild<QAbstractButton *>(name);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

// The step that failed, or nullptr when the student reached question 4.
inline const char *RegisterAndAnswerThree(const MainForm &form)
{
    using namespace Qt::StringLiterals;
    form.findChild<QLineEdit *>(u"Text_Dru(0)"_s)->setText(u"Стоян Тодоров"_s);
    form.findChild<QComboBox *>(u"klas(0)"_s)->setEditText(u" 9"_s);
    form.findChild<QComboBox *>(u"klas(1)"_s)->setEditText(u"12а"_s);
    if (!ClickButton(form, u"cmdTest(0)"_s))
        return "registration";
    for (int slot = 1; slot <= 3; ++slot) {
        if (!ClickButton(form, u"Otgowor(%1)"_s.arg(slot)) || !ClickButton(form, u"cmdTest(4)"_s))
            return "answer";
    }
    return nullptr;
}

} // namespace dlt
