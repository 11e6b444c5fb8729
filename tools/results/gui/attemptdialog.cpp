/*
 * Shows one attempt as heading lines above a table and saves the same AttemptDetail as a PDF. The
 * dialog keeps its own copy of the detail, so a later refresh of the report does not change what
 * it shows or writes. The button leads through askAndSave, which settles the path, to savePdf,
 * which writes the file and can also be called directly with a path.
 */
#include "tools/results/gui/attemptdialog.h"

#include "tools/results/core/exports.h"
#include "tools/results/export/reporttables.h"
#include "tools/results/gui/reporttablemodel.h"
#include "tools/results/gui/resultsdialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

// A file name from the student's name and the attempt's day, without the characters that
// file systems refuse.
QString SuggestedName(const AttemptRow &row)
{
    // The three values are filled in by one arg call, so a "%1" inside a name is not taken for a
    // placeholder.
    QString name = u"%1-%2-%3"_s.arg(row.testCode, row.className, row.name);
    if (row.started.isValid() && !row.dateFromFile)
        name += u'-' + row.started.toString(u"yyyy-MM-dd"_s);
    // Each refused character or space becomes one hyphen, so "Име Фамилия" gives "Име-Фамилия".
    for (QChar &c : name) {
        if (u"\\/:*?\"<>|"_s.contains(c) || c.isSpace())
            c = u'-';
    }
    return name + u".pdf"_s;
}

} // namespace

// dialogs is held by reference and must outlive this dialog. The body reads m_detail, as the
// parameter has been moved from.
AttemptDialog::AttemptDialog(AttemptDetail detail, ResultsDialogs &dialogs, const QString &folder, QWidget *parent)
    : QDialog(parent), m_detail(std::move(detail)), m_dialogs(dialogs), m_folder(folder)
{
    setObjectName(u"attemptDialog"_s);
    setWindowTitle(u"Опитът на %1"_s.arg(m_detail.row.name));
    resize(900, 600);

    m_heading = new QLabel(AttemptHeading(m_detail).join(u'\n'), this);
    m_heading->setObjectName(u"attemptHeading"_s);
    m_heading->setAccessibleName(u"Опитът"_s);
    m_heading->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_model = new ReportTableModel(this);
    m_model->setTable(AttemptTable(m_detail));
    m_table = new QTableView(this);
    m_table->setObjectName(u"attemptTable"_s);
    m_table->setAccessibleName(u"Въпрос по въпрос"_s);
    m_table->setModel(m_model);
    m_table->setWordWrap(false);
    m_table->setAlternatingRowColors(true);
    m_table->resizeColumnsToContents();
    // Column 1 is capped at 420 pixels after sizing to the contents; being Interactive, it can
    // still be dragged wider.
    m_table->setColumnWidth(1, std::min(m_table->columnWidth(1), 420));
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *pdf = buttons->addButton(u"Запиши като &PDF..."_s, QDialogButtonBox::ActionRole);
    pdf->setObjectName(u"attemptPdfButton"_s);
    buttons->button(QDialogButtonBox::Close)->setText(u"&Затвори"_s);
    connect(pdf, &QPushButton::clicked, this, &AttemptDialog::askAndSave);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
}

void AttemptDialog::askAndSave()
{
    QString path = m_dialogs.exportPath(this, ExportKind::Pdf, QDir(m_folder).filePath(SuggestedName(m_detail.row)));
    if (path.isEmpty())
        return;
    // The check ignores case: "a.PDF" stays as it is, "a.txt" becomes "a.txt.pdf".
    if (QFileInfo(path).suffix().compare(u"pdf"_s, Qt::CaseInsensitive) != 0)
        path += u".pdf"_s;
    savePdf(path);
}

// A failed write leaves m_saved at the last path that succeeded.
bool AttemptDialog::savePdf(const QString &path)
{
    QString error;
    if (!WriteAttemptPdf(m_detail, path, &error)) {
        m_dialogs.showError(this, error);
        return false;
    }
    m_saved = path;
    return true;
}

} // namespace dlt::results
