// The results window's file choices and messages, behind one seam so that tests answer them
// without opening a dialog.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace dlt::results {

enum class ExportKind { Pdf, Xlsx, Csv };

class ResultsDialogs
{
public:
    virtual ~ResultsDialogs() = default;

    // An existing SQLite file to open, or a new one to create, starting in folder; empty when
    // the teacher cancels.
    virtual QString openDatabasePath(QWidget *parent, const QString &folder) = 0;
    virtual QString newDatabasePath(QWidget *parent, const QString &folder) = 0;
    // A PostgreSQL connection string, starting from current; empty when cancelled.
    virtual QString postgresConnection(QWidget *parent, const QString &current) = 0;
    // Results files, or one folder (searched with its subfolders), starting in folder.
    virtual QStringList importFiles(QWidget *parent, const QString &folder) = 0;
    virtual QString importFolder(QWidget *parent, const QString &folder) = 0;
    // Where to export, starting from suggested (folder and file name).
    virtual QString exportPath(QWidget *parent, ExportKind kind, const QString &suggested) = 0;

    virtual void showError(QWidget *parent, const QString &text) = 0;
    virtual void showInformation(QWidget *parent, const QString &title, const QString &text) = 0;
};

// The real dialogs: QFileDialog, QInputDialog and QMessageBox, in Bulgarian.
class QtResultsDialogs : public ResultsDialogs
{
public:
    QString openDatabasePath(QWidget *parent, const QString &folder) override;
    QString newDatabasePath(QWidget *parent, const QString &folder) override;
    QString postgresConnection(QWidget *parent, const QString &current) override;
    QStringList importFiles(QWidget *parent, const QString &folder) override;
    QString importFolder(QWidget *parent, const QString &folder) override;
    QString exportPath(QWidget *parent, ExportKind kind, const QString &suggested) override;
    void showError(QWidget *parent, const QString &text) override;
    void showInformation(QWidget *parent, const QString &title, const QString &text) override;
};

} // namespace dlt::results
