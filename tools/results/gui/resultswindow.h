// The teacher's results workbench: choose the database, import the lab's results files,
// choose a test, classes and dates, read the report's tables and charts, export them.
#pragma once

#include "tools/results/core/reportmodel.h"
#include "tools/results/gui/resultsbackend.h"
#include "tools/results/gui/resultsdialogs.h"

#include <QMainWindow>

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QProgressBar;
class QSettings;
class QTabWidget;
class QTableView;

namespace dlt::results {

class AttemptDialog;
class ChartView;
class ReportTableModel;

class ResultsWindow : public QMainWindow
{
    Q_OBJECT

public:
    // settings keeps the last database and folders between starts.
    ResultsWindow(ResultsBackend &backend, ResultsDialogs &dialogs, QSettings &settings,
                  QWidget *parent = nullptr);
    ~ResultsWindow() override;

    // The database the command line uses when it is given none: the window opens it when it
    // has no database of its own to remember and the file exists.
    void setDefaultDatabase(const QString &sqliteFile) { m_defaultDatabase = sqliteFile; }
    // Opens the database the window used last (else the default one), when there is one;
    // false when none opened.
    bool openLastDatabase();
    bool openDatabase(const DatabaseChoice &database);
    // Imports files and folders into the open database, with the progress bar.
    bool importPaths(const QStringList &paths);
    bool exportTo(ExportKind kind, const QString &path);

    ReportFilter filter() const;
    const Report &report() const { return m_report; }

    // The gestures behind the menu items: they ask through the dialogs.
    void newDatabase();
    void chooseDatabase();
    void connectServer();
    void importFiles();
    void importFolder();
    void exportReport(ExportKind kind);
    // The attempt of the attempts table's current row, question by question, in a dialog of
    // its own; the dialog, or nothing when no attempt is chosen.
    AttemptDialog *showAttempt();

protected:
    // Files and folders dropped on the window are imported.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The window stays while an import runs: the import is one transaction.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    QWidget *buildFilterBar();
    QWidget *buildTabs();
    QTableView *addTable(const QString &objectName, const QString &accessibleName, ReportTableModel **model);
    ChartView *addChart(const QString &objectName, const QString &accessibleName);

    void fillTests();
    void fillClasses();
    void refresh();
    void showReport();
    void updateActions();
    QString suggestedExportPath(ExportKind kind) const;
    QString lastFolder() const;

    ResultsBackend &m_backend;
    ResultsDialogs &m_dialogs;
    QSettings &m_settings;
    Report m_report;
    QString m_defaultDatabase;
    bool m_filling = false;
    bool m_busy = false;

    QAction *m_newDatabase = nullptr;
    QAction *m_openDatabase = nullptr;
    QAction *m_connectServer = nullptr;
    QAction *m_importFiles = nullptr;
    QAction *m_importFolder = nullptr;
    QAction *m_exportPdf = nullptr;
    QAction *m_exportXlsx = nullptr;
    QAction *m_exportCsv = nullptr;
    QAction *m_showAttempt = nullptr;
    QAction *m_refresh = nullptr;

    QComboBox *m_testCombo = nullptr;
    QListWidget *m_classList = nullptr;
    QDateEdit *m_fromDate = nullptr;
    QDateEdit *m_toDate = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_selectionLabel = nullptr;
    QLabel *m_databaseLabel = nullptr;
    QProgressBar *m_progress = nullptr;

    QTableView *m_attemptsView = nullptr;
    ReportTableModel *m_attempts = nullptr;
    ReportTableModel *m_summary = nullptr;
    ReportTableModel *m_grades = nullptr;
    ReportTableModel *m_items = nullptr;
    ReportTableModel *m_choices = nullptr;
    ReportTableModel *m_test = nullptr;
    ChartView *m_gradeChart = nullptr;
    ChartView *m_scatterChart = nullptr;
    ChartView *m_secondsChart = nullptr;
};

} // namespace dlt::results
