// The set-up window's modal questions and file choices, behind one seam so that tests
// answer them without opening a dialog.
#pragma once

#include <QString>

class QWidget;

namespace dlt {

enum class SaveAnswer { Save, Discard, Cancel };

class SetupDialogs
{
public:
    virtual ~SetupDialogs() = default;

    // The configuration file to open, starting in folder; empty when the teacher cancels.
    virtual QString OpenPath(QWidget *parent, const QString &folder) = 0;
    // Where to save, starting from suggested (folder and file name); empty when cancelled.
    virtual QString SavePath(QWidget *parent, const QString &suggested) = 0;
    // Unsaved changes in the document named name: save them, drop them or stay.
    virtual SaveAnswer AskSaveChanges(QWidget *parent, const QString &name) = 0;
    virtual void ShowError(QWidget *parent, const QString &text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget *parent, const QString &text) = 0;
};

// The real dialogs: QFileDialog and QMessageBox, in Bulgarian.
class QtSetupDialogs : public SetupDialogs
{
public:
    QString OpenPath(QWidget *parent, const QString &folder) override;
    QString SavePath(QWidget *parent, const QString &suggested) override;
    SaveAnswer AskSaveChanges(QWidget *parent, const QString &name) override;
    void ShowError(QWidget *parent, const QString &text) override;
    bool AskYesNo(QWidget *parent, const QString &text) override;
};

} // namespace dlt
