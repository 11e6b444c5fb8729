// The teachers' set-up window: every setting with a control that fits it, the grade scale as
// a table, and the check of the file it would write, kept up to date on every edit. It writes
// exactly the bytes that `dlt-setup write` writes for the same settings and rows.
#pragma once

#include "tools/setup-gui/setupdialogs.h"
#include "tools/setup-gui/setupmodel.h"

#include <QMainWindow>

#include <array>

class QAction;
class QGridLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;

namespace dlt {

class SetupWindow : public QMainWindow
{
    Q_OBJECT

public:
    // questionCount and testCode are the test's (the built-in bank's); questionCount 0 leaves
    // the checks against the number of questions out.
    SetupWindow(SetupDialogs &dialogs, int questionCount, const QString &testCode,
                QWidget *parent = nullptr);

    // Entry points that ask nothing; the menu's gestures ask about unsaved changes first.
    void NewFromDefaults(); // the command line's template
    void NewFromDemo();     // the shipped test's classroom settings
    bool OpenPath(const QString &path);
    bool SaveToPath(const QString &path);

    // The gestures behind "Отвори...", "Запиши" and "Запиши като...".
    bool Open();
    bool Save();
    bool SaveAs();

    // The settings and grade rows as the controls hold them: what a save writes.
    ConfigText config() const;
    const CheckReport &report() const { return m_report; }
    QString filePath() const { return m_path; }
    bool isModified() const;
    // The TEST folder at the root of the current drive (or of "/"), else the current folder.
    QString defaultFolder() const;
    QString defaultFilePath() const; // defaultFolder() + test code + ".CFG"

    // The run marker of the folder of the open file (else of defaultFolder()), when a run
    // that did not end left it empty: it keeps the test from starting. When no run of this
    // computer holds it, the teacher is asked whether to remove it. True when removed; with
    // quiet, nothing is said when there is no such marker.
    bool OfferStaleMarkerRemoval(bool quiet = true);
    QString markerPath() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    QWidget *BuildSettingsPage(const QList<int> &settings, const QString &intro);
    QWidget *BuildGradePage();
    QWidget *BuildControl(int k);

    void Load(const ConfigText &config, const QString &path, const QStringList &remarks);
    void ShowSetting(int k);
    void SetSetting(int k, int value);
    void FillGradeTable(const QStringList &rows);
    void SetGradeRow(int row, const QString &raw);
    QStringList GradeRows() const;
    void GradeItemChanged(QTableWidgetItem *item);
    void AddGradeRow();
    void RemoveGradeRow();
    void MoveGradeRow(int delta);

    bool MaybeSave();
    void Changed();
    void UpdateActions();
    void UpdateCheckPanel();
    QString DocumentName() const;

    SetupDialogs &m_dialogs;
    const int m_questionCount;
    const QString m_testCode;

    Settings m_settings;
    ConfigText m_clean; // as last loaded or saved
    QString m_path;
    QStringList m_openRemarks; // what the file held that the window does not keep as it was
    CheckReport m_report;
    bool m_filling = false;

    std::array<QWidget *, SettingCount + 1> m_controls{};
    std::array<QLabel *, SettingCount + 1> m_labels{};
    QTableWidget *m_gradeTable = nullptr;
    QPushButton *m_addRow = nullptr;
    QPushButton *m_removeRow = nullptr;
    QPushButton *m_rowUp = nullptr;
    QPushButton *m_rowDown = nullptr;
    QTextEdit *m_checkPanel = nullptr;
};

} // namespace dlt
