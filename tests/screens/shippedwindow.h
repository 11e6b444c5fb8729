// The real main window with the shipped test (or another bank) and the shipped configuration,
// opened maximised on whatever screen the platform gives.
#pragma once

#include "windowtest.h"

#include <QApplication>
#include <QFile>
#include <QScreen>

namespace dlt {

struct ShippedWindow : WindowFixture
{
    // The shipped test, or another bank (which must outlive the window) on the same settings.
    explicit ShippedWindow(const TestBank &bank = BuiltinBank()) : WindowFixture(bank) {}

    // Starts the program on the demo configuration and shows it maximised; true while it runs.
    bool open()
    {
        QFile::remove(platform.file(code() + u".CFG"_s));
        if (!QFile::copy(QStringLiteral(DLT_DEMO_CFG), platform.file(code() + u".CFG"_s)))
            return false;
        if (!start())
            return false;
        form->showMaximized();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        return true;
    }
    // Registers a student; true when the first question is on screen.
    bool registerStudent()
    {
        enterName(u"Иван Петров Иванов"_s);
        enterCombo(0, u"12"_s);
        enterCombo(1, u"11б"_s);
        return click(u"cmdTest(0)"_s) && form->run().counters.Position == 1;
    }
    QWidget *surface() const { return form->centralWidget(); }
};

} // namespace dlt
