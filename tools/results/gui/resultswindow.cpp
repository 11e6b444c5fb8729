#include "tools/results/gui/resultswindow.h"

#include "tools/results/core/exports.h"
#include "tools/results/export/csvtables.h"
#include "tools/results/export/reportcharts.h"
#include "tools/results/gui/attemptdialog.h"
#include "tools/results/gui/chartview.h"
#include "tools/results/export/reporttables.h"
#include "tools/results/gui/reporttablemodel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

// A date edit at its minimum shows this and means "no limit".
const QDate NoDateLimit(2000, 1, 1);

const QString SqliteKey = u"database/sqlite"_s;
const QString PostgresKey = u"database/postgres"_s;
const QString DatabaseFolderKey = u"folders/database"_s;
const QString ImportFolderKey = u"folders/import"_s;
const QString ExportFolderKey = u"folders/export"_s;
const QString TestKey = u"report/test"_s;

QString ImportText(const ImportReport &r)
{
    QString text = u"Прочетени файлове: %1\nНови опити: %2\nДопълнени прекъснати опити: %3\nВече внесени опити: %4"_s
                       .arg(r.files)
                       .arg(r.added)
                       .arg(r.completed)
                       .arg(r.alreadyStored);
    if (!r.problems.isEmpty()) {
        constexpr int Shown = 20;
        text += u"\n\nНепрочетени редове (%1), пропуснати:\n"_s.arg(r.problems.size());
        text += r.problems.mid(0, Shown).join(u'\n');
        if (r.problems.size() > Shown)
            text += u"\n… и още %1"_s.arg(r.problems.size() - Shown);
    }
    return text;
}

QString SafeFileName(QString text)
{
    static const QRegularExpression unsafe(u"[\\\\/:*?\"<>|\\s]+"_s);
    return text.replace(unsafe, u"_"_s);
}

// The files and folders of a drop.
QStringList LocalPaths(const QMimeData *data)
{
    QStringList paths;
    if (data)
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                paths << url.toLocalFile();
    return paths;
}

} // namespace

ResultsWindow::ResultsWindow(ResultsBackend &backend, ResultsDialogs &dialogs, QSettings &settings, QWidget *parent)
    : QMainWindow(parent), m_backend(backend), m_dialogs(dialogs), m_settings(settings)
{
    setObjectName(u"ResultsWindow"_s);
    setWindowTitle(u"Резултати от тестовете"_s);
    setAcceptDrops(true);
    buildActions();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(buildFilterBar());
    m_selectionLabel = new QLabel(central);
    m_selectionLabel->setObjectName(u"selectionLabel"_s);
    layout->addWidget(m_selectionLabel);
    layout->addWidget(buildTabs(), 1);
    setCentralWidget(central);

    m_databaseLabel = new QLabel(this);
    m_databaseLabel->setObjectName(u"databaseLabel"_s);
    statusBar()->addWidget(m_databaseLabel, 1);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"importProgress"_s);
    m_progress->setAccessibleName(u"Напредък на внасянето"_s);
    m_progress->setFormat(u"%v от %m файла"_s);
    m_progress->setVisible(false);
    statusBar()->addPermanentWidget(m_progress);

    resize(1100, 760);
    showReport();
    updateActions();
}

ResultsWindow::~ResultsWindow() = default;

void ResultsWindow::buildActions()
{
    const auto add = [this](QMenu *menu, const QString &name, const QString &text, const QKeySequence &keys,
                            auto slot) {
        auto *action = new QAction(text, this);
        action->setObjectName(name);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        menu->addAction(action);
        return action;
    };
    QMenu *file = menuBar()->addMenu(u"&Файл"_s);
    file->setObjectName(u"menuFile"_s);
    m_newDatabase = add(file, u"actionNewDatabase"_s, u"&Нова база данни..."_s, QKeySequence::New, &ResultsWindow::newDatabase);
    m_openDatabase = add(file, u"actionOpenDatabase"_s, u"&Отвори база данни..."_s, QKeySequence::Open,
                         &ResultsWindow::chooseDatabase);
    m_connectServer = add(file, u"actionConnectServer"_s, u"Свържи се със &сървър PostgreSQL..."_s, QKeySequence(),
                          &ResultsWindow::connectServer);
    file->addSeparator();
    m_importFiles = add(file, u"actionImportFiles"_s, u"&Внеси файлове..."_s, QKeySequence(u"Ctrl+I"_s),
                        &ResultsWindow::importFiles);
    m_importFolder = add(file, u"actionImportFolder"_s, u"Внеси &папка..."_s, QKeySequence(u"Ctrl+Shift+I"_s),
                         &ResultsWindow::importFolder);
    file->addSeparator();
    m_exportPdf = add(file, u"actionExportPdf"_s, u"Запиши отчета като &PDF..."_s, QKeySequence::Print,
                      [this] { exportReport(ExportKind::Pdf); });
    m_exportXlsx = add(file, u"actionExportXlsx"_s, u"Запиши отчета като &работна книга (.xlsx)..."_s,
                       QKeySequence(u"Ctrl+E"_s), [this] { exportReport(ExportKind::Xlsx); });
    m_exportCsv = add(file, u"actionExportCsv"_s, u"Запиши таблиците като &CSV..."_s, QKeySequence(u"Ctrl+Shift+E"_s),
                      [this] { exportReport(ExportKind::Csv); });
    file->addSeparator();
    add(file, u"actionQuit"_s, u"&Изход"_s, QKeySequence::Quit, &QWidget::close);

    QMenu *view = menuBar()->addMenu(u"&Изглед"_s);
    view->setObjectName(u"menuView"_s);
    m_showAttempt = add(view, u"actionShowAttempt"_s, u"Опитът &въпрос по въпрос..."_s, QKeySequence(u"Ctrl+D"_s),
                        [this] { showAttempt(); });
    m_refresh = add(view, u"actionRefresh"_s, u"&Обнови"_s, QKeySequence::Refresh, [this] {
        fillTests();
        refresh();
    });

    QMenu *help = menuBar()->addMenu(u"&Помощ"_s);
    help->setObjectName(u"menuHelp"_s);
    add(help, u"actionAbout"_s, u"&За програмата"_s, QKeySequence(), [this] {
        m_dialogs.showInformation(
            this, u"За програмата"_s,
            u"dlt-results: резултатите от динамичния обучаващ тест.\n\n"
            "Внася файловете с резултати от компютрите в кабинета, показва опитите, класа, анализа на "
            "въпросите и надеждността на теста и ги записва като PDF, работна книга или CSV.\n\n"
            "Лиценз: GNU GPL, версия 3 или по-нова."_s);
    });
}

QWidget *ResultsWindow::buildFilterBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"filterBar"_s);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);

    const auto label = [bar](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, bar);
        l->setBuddy(buddy);
        return l;
    };

    m_testCombo = new QComboBox(bar);
    m_testCombo->setObjectName(u"testCombo"_s);
    m_testCombo->setAccessibleName(u"Тест"_s);
    m_testCombo->setMinimumContentsLength(12);
    connect(m_testCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        m_settings.setValue(TestKey, m_testCombo->currentText());
        fillClasses();
        refresh();
    });

    m_classList = new QListWidget(bar);
    m_classList->setObjectName(u"classList"_s);
    m_classList->setAccessibleName(u"Класове"_s);
    m_classList->setToolTip(u"Отметнатите класове; без отметка или с всички отметнати — всички класове"_s);
    m_classList->setFlow(QListView::LeftToRight);
    m_classList->setWrapping(true);
    m_classList->setMaximumHeight(3 * fontMetrics().height() + 12);
    connect(m_classList, &QListWidget::itemChanged, this, [this] {
        if (!m_filling)
            refresh();
    });

    const auto dateEdit = [this, bar](const QString &name, const QString &accessible) {
        auto *edit = new QDateEdit(bar);
        edit->setObjectName(name);
        edit->setAccessibleName(accessible);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(u"dd.MM.yyyy"_s);
        edit->setMinimumDate(NoDateLimit);
        edit->setSpecialValueText(u"без граница"_s);
        edit->setDate(NoDateLimit);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(u"без граница"_s) + 48);
        connect(edit, &QDateEdit::dateChanged, this, [this] {
            if (!m_filling)
                refresh();
        });
        return edit;
    };
    m_fromDate = dateEdit(u"fromDate"_s, u"От дата"_s);
    m_toDate = dateEdit(u"toDate"_s, u"До дата"_s);

    layout->addWidget(label(u"&Тест:"_s, m_testCombo));
    layout->addWidget(m_testCombo);
    layout->addSpacing(12);
    layout->addWidget(label(u"&Класове:"_s, m_classList));
    layout->addWidget(m_classList, 1);
    layout->addSpacing(12);
    layout->addWidget(label(u"О&т:"_s, m_fromDate));
    layout->addWidget(m_fromDate);
    layout->addWidget(label(u"&До:"_s, m_toDate));
    layout->addWidget(m_toDate);
    return bar;
}

QTableView *ResultsWindow::addTable(const QString &objectName, const QString &accessibleName, ReportTableModel **model)
{
    auto *view = new QTableView(this);
    view->setObjectName(objectName);
    view->setAccessibleName(accessibleName);
    *model = new ReportTableModel(this);
    auto *sorted = new ReportSortModel(this);
    sorted->setSourceModel(*model);
    view->setModel(sorted);
    view->setSortingEnabled(true);
    view->sortByColumn(-1, Qt::AscendingOrder); // the report's own order until a heading is clicked
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    return view;
}

ChartView *ResultsWindow::addChart(const QString &objectName, const QString &accessibleName)
{
    auto *view = new ChartView(this);
    view->setObjectName(objectName);
    view->setAccessibleName(accessibleName);
    view->setMinimumSize(320, 240);
    return view;
}

QWidget *ResultsWindow::buildTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"reportTabs"_s);
    m_tabs->setAccessibleName(u"Отчет"_s);

    m_attemptsView = addTable(u"attemptsTable"_s, u"Опити"_s, &m_attempts);
    // A double click, or Enter, on an attempt shows it question by question.
    connect(m_attemptsView, &QAbstractItemView::activated, this, [this] { showAttempt(); });
    connect(m_attemptsView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateActions(); });
    m_tabs->addTab(m_attemptsView, u"&Опити"_s);

    auto *classPage = new QSplitter(Qt::Horizontal, this);
    classPage->setObjectName(u"classPage"_s);
    auto *classTables = new QSplitter(Qt::Vertical, classPage);
    classTables->addWidget(addTable(u"summaryTable"_s, u"Класът"_s, &m_summary));
    classTables->addWidget(addTable(u"gradesTable"_s, u"Разпределение на оценките"_s, &m_grades));
    classPage->addWidget(classTables);
    m_gradeChart = addChart(u"gradeChart"_s, ChartTitle(ChartKind::GradeDistribution));
    classPage->addWidget(m_gradeChart);
    classPage->setStretchFactor(1, 1);
    classPage->setSizes({420, 680});
    m_tabs->addTab(classPage, u"&Класът"_s);

    auto *itemsPage = new QSplitter(Qt::Vertical, this);
    itemsPage->setObjectName(u"itemsPage"_s);
    itemsPage->addWidget(addTable(u"itemsTable"_s, u"Анализ на въпросите"_s, &m_items));
    itemsPage->addWidget(addTable(u"choicesTable"_s, u"Избрани отговори"_s, &m_choices));
    m_tabs->addTab(itemsPage, u"&Въпроси"_s);

    auto *chartsPage = new QSplitter(Qt::Horizontal, this);
    chartsPage->setObjectName(u"chartsPage"_s);
    m_scatterChart = addChart(u"scatterChart"_s, ChartTitle(ChartKind::FacilityDiscrimination));
    m_secondsChart = addChart(u"secondsChart"_s, ChartTitle(ChartKind::SecondsPerQuestion));
    chartsPage->addWidget(m_scatterChart);
    chartsPage->addWidget(m_secondsChart);
    m_tabs->addTab(chartsPage, u"&Графики"_s);

    m_tabs->addTab(addTable(u"testTable"_s, u"Тестът"_s, &m_test), u"Т&естът"_s);
    return m_tabs;
}

QString ResultsWindow::lastFolder() const
{
    const QString folder = m_settings.value(ImportFolderKey).toString();
    return folder.isEmpty() ? QDir::homePath() : folder;
}

bool ResultsWindow::openLastDatabase()
{
    DatabaseChoice last{m_settings.value(SqliteKey).toString(), m_settings.value(PostgresKey).toString()};
    if (last.isEmpty() && !m_defaultDatabase.isEmpty() && QFileInfo::exists(m_defaultDatabase))
        last.sqliteFile = m_defaultDatabase;
    if (last.isEmpty())
        return false;
    // A file that has gone (a removed stick) is not made anew without being asked for.
    if (last.postgres.isEmpty() && !QFileInfo::exists(last.sqliteFile)) {
        statusBar()->showMessage(u"Последната база данни %1 не е намерена."_s.arg(last.sqliteFile));
        return false;
    }
    return openDatabase(last);
}

bool ResultsWindow::openDatabase(const DatabaseChoice &database)
{
    QString error;
    if (!m_backend.open(database, &error)) {
        m_dialogs.showError(this, error.isEmpty() ? u"Базата данни не може да бъде отворена."_s : error);
        return false;
    }
    m_settings.setValue(SqliteKey, database.sqliteFile);
    m_settings.setValue(PostgresKey, database.postgres);
    if (!database.sqliteFile.isEmpty())
        m_settings.setValue(DatabaseFolderKey, QFileInfo(database.sqliteFile).absolutePath());
    setWindowTitle(u"Резултати от тестовете — %1"_s.arg(m_backend.describe()));
    m_databaseLabel->setText(u"База данни: %1"_s.arg(m_backend.describe()));
    fillTests();
    refresh();
    updateActions();
    return true;
}

void ResultsWindow::newDatabase()
{
    const QString folder = m_settings.value(DatabaseFolderKey, QDir::homePath()).toString();
    const QString path = m_dialogs.newDatabasePath(this, folder);
    if (!path.isEmpty())
        openDatabase(DatabaseChoice{path, QString()});
}

void ResultsWindow::chooseDatabase()
{
    const QString folder = m_settings.value(DatabaseFolderKey, QDir::homePath()).toString();
    const QString path = m_dialogs.openDatabasePath(this, folder);
    if (!path.isEmpty())
        openDatabase(DatabaseChoice{path, QString()});
}

void ResultsWindow::connectServer()
{
    const QString connection = m_dialogs.postgresConnection(this, m_settings.value(PostgresKey).toString());
    if (!connection.isEmpty())
        openDatabase(DatabaseChoice{QString(), connection});
}

void ResultsWindow::importFiles()
{
    const QStringList files = m_dialogs.importFiles(this, lastFolder());
    if (!files.isEmpty())
        importPaths(files);
}

void ResultsWindow::importFolder()
{
    const QString folder = m_dialogs.importFolder(this, lastFolder());
    if (!folder.isEmpty())
        importPaths({folder});
}

bool ResultsWindow::importPaths(const QStringList &paths)
{
    if (!m_backend.isOpen() || m_busy || paths.isEmpty())
        return false;
    const QFileInfo first(paths.first());
    m_settings.setValue(ImportFolderKey, first.isDir() ? first.absoluteFilePath() : first.absolutePath());

    m_busy = true;
    updateActions();
    m_progress->setRange(0, 0);
    m_progress->setValue(0);
    m_progress->setVisible(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ImportReport result = m_backend.importPaths(paths, [this](int done, int total, const QString &path) {
        m_progress->setRange(0, total);
        m_progress->setValue(done);
        statusBar()->showMessage(u"Внасяне: %1"_s.arg(QDir::toNativeSeparators(path)));
        // Repaint the bar, but take no clicks or keys while the import runs.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    QApplication::restoreOverrideCursor();
    m_progress->setVisible(false);
    statusBar()->clearMessage();
    m_busy = false;

    if (!result.error.isEmpty()) {
        m_dialogs.showError(this, u"Внасянето не е извършено и нищо не е записано: %1"_s.arg(result.error));
        updateActions();
        return false;
    }
    fillTests();
    refresh();
    updateActions();
    m_dialogs.showInformation(this, u"Внасяне"_s, ImportText(result));
    return true;
}

void ResultsWindow::fillTests()
{
    const QString wanted = m_testCombo->currentText().isEmpty() ? m_settings.value(TestKey).toString()
                                                                : m_testCombo->currentText();
    m_filling = true;
    m_testCombo->clear();
    if (m_backend.isOpen())
        m_testCombo->addItems(m_backend.testCodes());
    const int index = m_testCombo->findText(wanted);
    m_testCombo->setCurrentIndex(index >= 0 ? index : (m_testCombo->count() > 0 ? 0 : -1));
    m_filling = false;
    fillClasses();
}

void ResultsWindow::fillClasses()
{
    QStringList unchecked;
    for (int i = 0; i < m_classList->count(); ++i)
        if (m_classList->item(i)->checkState() != Qt::Checked)
            unchecked << m_classList->item(i)->text();
    m_filling = true;
    m_classList->clear();
    if (m_backend.isOpen()) {
        for (const QString &name : m_backend.classes(m_testCombo->currentText())) {
            auto *item = new QListWidgetItem(name, m_classList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(unchecked.contains(name) ? Qt::Unchecked : Qt::Checked);
        }
    }
    m_filling = false;
}

ReportFilter ResultsWindow::filter() const
{
    ReportFilter f;
    f.testCode = m_testCombo->currentText();
    QStringList checked;
    for (int i = 0; i < m_classList->count(); ++i)
        if (m_classList->item(i)->checkState() == Qt::Checked)
            checked << m_classList->item(i)->text();
    if (checked.size() < m_classList->count())
        f.classes = checked;
    if (m_fromDate->date() != NoDateLimit)
        f.from = m_fromDate->date();
    if (m_toDate->date() != NoDateLimit)
        f.to = m_toDate->date();
    return f;
}

void ResultsWindow::refresh()
{
    m_report = Report{};
    if (m_backend.isOpen()) {
        QString error;
        m_report = m_backend.report(filter(), &error);
        if (!error.isEmpty())
            m_dialogs.showError(this, error);
    }
    showReport();
    updateActions();
}

void ResultsWindow::showReport()
{
    const QList<ReportTable> tables = ReportTables(m_report);
    ReportTableModel *models[] = {m_attempts, m_summary, m_grades, m_items, m_choices, m_test};
    for (int i = 0; i < tables.size(); ++i)
        models[i]->setTable(tables[i]);
    // Columns as wide as their contents, but a question's text no wider than a third of the
    // screen; its whole text is in the cell's tooltip.
    const int widest = std::max(240, screen() ? screen()->availableGeometry().width() / 3 : 400);
    for (QTableView *view : findChildren<QTableView *>()) {
        view->resizeColumnsToContents();
        for (int c = 0; c < view->model()->columnCount(); ++c)
            view->setColumnWidth(c, std::min(view->columnWidth(c), widest));
    }

    m_gradeChart->setChart(MakeChart(ChartKind::GradeDistribution, m_report));
    m_scatterChart->setChart(MakeChart(ChartKind::FacilityDiscrimination, m_report));
    m_secondsChart->setChart(MakeChart(ChartKind::SecondsPerQuestion, m_report));

    if (!m_backend.isOpen()) {
        m_selectionLabel->setText(u"Отворете или създайте база данни (Ctrl+O, Ctrl+N), после внесете файловете с "
                                  "резултати (Ctrl+I) или ги пуснете върху прозореца."_s);
        return;
    }
    const ClassSummary &s = m_report.summary;
    m_selectionLabel->setText(u"%1 — опити: %2, прекъснати: %3"_s.arg(FilterDescription(m_report.filter))
                                  .arg(m_report.attempts.size())
                                  .arg(s.interrupted));
}

void ResultsWindow::updateActions()
{
    const bool open = m_backend.isOpen() && !m_busy;
    const bool anything = open && !m_report.attempts.isEmpty();
    for (QAction *a : {m_newDatabase, m_openDatabase, m_connectServer, m_refresh})
        a->setEnabled(!m_busy);
    for (QAction *a : {m_importFiles, m_importFolder})
        a->setEnabled(open);
    for (QAction *a : {m_exportPdf, m_exportXlsx, m_exportCsv})
        a->setEnabled(anything);
    m_showAttempt->setEnabled(anything && m_attemptsView && m_attemptsView->currentIndex().isValid());
    if (centralWidget())
        centralWidget()->setEnabled(!m_busy);
}

void ResultsWindow::closeEvent(QCloseEvent *event)
{
    if (m_busy)
        event->ignore();
    else
        QMainWindow::closeEvent(event);
}

void ResultsWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_backend.isOpen() && !m_busy && !LocalPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ResultsWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = LocalPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    importPaths(paths);
}

QString ResultsWindow::suggestedExportPath(ExportKind kind) const
{
    const ReportFilter f = m_report.filter;
    QStringList parts{f.testCode.isEmpty() ? u"отчет"_s : f.testCode};
    if (!f.classes.isEmpty())
        parts << f.classes.join(u'-');
    parts << QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    const QString suffix = kind == ExportKind::Pdf ? u".pdf"_s : kind == ExportKind::Xlsx ? u".xlsx"_s : u".csv"_s;
    const QString folder = m_settings.value(ExportFolderKey, QDir::homePath()).toString();
    return QDir(folder).filePath(SafeFileName(parts.join(u'-')) + suffix);
}

void ResultsWindow::exportReport(ExportKind kind)
{
    QString path = m_dialogs.exportPath(this, kind, suggestedExportPath(kind));
    if (path.isEmpty())
        return;
    const QString suffix = kind == ExportKind::Pdf ? u"pdf"_s : kind == ExportKind::Xlsx ? u"xlsx"_s : u"csv"_s;
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        path += u'.' + suffix;
    exportTo(kind, path);
}

AttemptDialog *ResultsWindow::showAttempt()
{
    const QModelIndex current = m_attemptsView->currentIndex();
    if (!current.isValid() || m_busy)
        return nullptr;
    // The view sorts through a proxy: its row is found in the report's own order.
    const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(m_attemptsView->model());
    const int row = proxy ? proxy->mapToSource(current).row() : current.row();
    if (row < 0 || row >= m_report.attempts.size())
        return nullptr;
    QString error;
    std::optional<AttemptDetail> detail = m_backend.attempt(m_report.attempts[row].id, &error);
    if (!detail) {
        m_dialogs.showError(this, error.isEmpty() ? u"Опитът вече не е в базата данни."_s : error);
        return nullptr;
    }
    const QString folder = m_settings.value(ExportFolderKey, QDir::homePath()).toString();
    auto *dialog = new AttemptDialog(*std::move(detail), m_dialogs, folder, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

bool ResultsWindow::exportTo(ExportKind kind, const QString &path)
{
    QString error;
    QStringList written;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    switch (kind) {
    case ExportKind::Pdf:
        ok = WritePdfReport(m_report, path, &error);
        written << path;
        break;
    case ExportKind::Xlsx:
        ok = WriteXlsxReport(m_report, path, &error);
        written << path;
        break;
    case ExportKind::Csv:
        ok = WriteCsvTables(m_report, path, &written, &error);
        break;
    }
    QApplication::restoreOverrideCursor();
    if (!ok) {
        m_dialogs.showError(this, error);
        return false;
    }
    m_settings.setValue(ExportFolderKey, QFileInfo(path).absolutePath());
    statusBar()->showMessage(written.size() == 1
                                 ? u"Записан е файлът %1."_s.arg(QDir::toNativeSeparators(written.first()))
                                 : u"Записани са %1 файла в %2."_s.arg(written.size()).arg(
                                       QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    return true;
}

} // namespace dlt::results
