// One student's attempt question by question, beside the report: what a teacher shows a
// parent, and saves as a printable page.
#pragma once

#include "tools/results/core/reportmodel.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace dlt::results {

class ReportTableModel;
class ResultsDialogs;

class AttemptDialog : public QDialog
{
    Q_OBJECT

public:
    // The PDF's path is asked through dialogs, starting in folder.
    AttemptDialog(AttemptDetail detail, ResultsDialogs &dialogs, const QString &folder, QWidget *parent = nullptr);

    const AttemptDetail &detail() const { return m_detail; }
    // Writes the attempt's PDF at path; false (and the reason shown) when it cannot.
    bool savePdf(const QString &path);
    // Where the PDF was last written; empty before.
    QString savedPath() const { return m_saved; }

private:
    void askAndSave();

    AttemptDetail m_detail;
    ResultsDialogs &m_dialogs;
    QString m_folder;
    QString m_saved;
    QLabel *m_heading = nullptr;
    QTableView *m_table = nullptr;
    ReportTableModel *m_model = nullptr;
};

} // namespace dlt::results
