#include "tools/results/gui/resultsdialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

const QString DatabaseFilter = u"База данни SQLite (*.sqlite *.db);;Всички файлове (*)"_s;

} // namespace

QString QtResultsDialogs::openDatabasePath(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, u"Отваряне на база данни"_s, folder, DatabaseFilter);
}

QString QtResultsDialogs::newDatabasePath(QWidget *parent, const QString &folder)
{
    QString path = QFileDialog::getSaveFileName(parent, u"Нова база данни"_s, folder, DatabaseFilter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u".sqlite"_s;
    return path;
}

QString QtResultsDialogs::postgresConnection(QWidget *parent, const QString &current)
{
    bool ok = false;
    const QString text = QInputDialog::getText(
        parent, u"Сървър PostgreSQL"_s,
        u"Връзка към сървъра (например host=server dbname=results user=teacher):"_s, QLineEdit::Normal,
        current, &ok);
    return ok ? text.trimmed() : QString();
}

QStringList QtResultsDialogs::importFiles(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileNames(parent, u"Внасяне на файлове с резултати"_s, folder,
                                         u"Файлове с резултати (*.csv *.CSV *.txt *.TXT);;Всички файлове (*)"_s);
}

QString QtResultsDialogs::importFolder(QWidget *parent, const QString &folder)
{
    return QFileDialog::getExistingDirectory(parent, u"Внасяне на папка с резултати"_s, folder);
}

QString QtResultsDialogs::exportPath(QWidget *parent, ExportKind kind, const QString &suggested)
{
    switch (kind) {
    case ExportKind::Pdf:
        return QFileDialog::getSaveFileName(parent, u"Запис на отчета като PDF"_s, suggested, u"PDF (*.pdf)"_s);
    case ExportKind::Xlsx:
        return QFileDialog::getSaveFileName(parent, u"Запис на отчета като работна книга"_s, suggested,
                                            u"Работна книга Excel (*.xlsx)"_s);
    case ExportKind::Csv:
        return QFileDialog::getSaveFileName(parent, u"Запис на таблиците като CSV"_s, suggested,
                                            u"CSV (*.csv)"_s);
    }
    return QString();
}

void QtResultsDialogs::showError(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, u"Резултати от тестовете"_s, text);
}

void QtResultsDialogs::showInformation(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::information(parent, title, text);
}

} // namespace dlt::results
