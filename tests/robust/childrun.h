// What the test programs that run the real window in a process of their own do with it: one
// student registers and answers the first three questions.
#pragma once

#include "app/mainform.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace dlt {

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
