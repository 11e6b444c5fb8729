// The results window driven through its controls' objectNames, on a scripted store and
// with its dialogs answered by the test: it opens the last database, turns the teacher's
// choices into the report's selection, shows the tables and charts, imports with a progress
// bar, exports, and can be used from the keyboard with every control named.
#include "reportfixture.h"
#include "tools/results/gui/resultswindow.h"
#include "tools/results/gui/attemptdialog.h"
#include "tools/results/gui/chartview.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace dlt::results;

namespace {

// A store with two tests and two classes; records what the window asks of it.
class ScriptedBackend : public ResultsBackend
{
public:
    // While this is set, open() fails and leaves opened as it was, so isOpen() goes on answering
    // for the earlier choice.
    bool failOpen = false;
    // The last choice that opened successfully. isOpen() is derived from it, so a test can close
    // the store by assigning an empty DatabaseChoice.
    DatabaseChoice opened;
    // One entry for each call of report(), oldest first. The tests read last() to see the
    // selection the window asked for most recently.
    QList<ReportFilter> filters;
    QStringList importedPaths;
    ImportReport importResult;
    // What the progress bar showed at each file of an import: visible, value, maximum.
    struct BarState { bool visible; int value; int maximum; };
    // Taken after the progress callback has returned, so an entry shows what the window made of
    // the numbers, not the numbers themselves.
    QList<BarState> barStates;
    // Not owned. init() sets it once the window exists; while it is null, importPaths() records no
    // bar states.
    QProgressBar *bar = nullptr;
    QWidget *window = nullptr;
    // Starts as true so that the import test passes only if a close was really attempted during
    // the import and refused.
    bool closedDuringImport = true;

    bool open(const DatabaseChoice &database, QString *error) override
    {
        if (failOpen) {
            *error = u"Базата данни %1 не може да бъде отворена."_s.arg(database.sqliteFile);
            return false;
        }
        opened = database;
        return true;
    }
    bool isOpen() const override { return !opened.isEmpty(); }
    QString describe() const override { return opened.sqliteFile.isEmpty() ? opened.postgres : opened.sqliteFile; }

    // Plays an import of three files without reading anything. The callback gets 0, 1 and 2 of 3,
    // so the count is of files already finished, and the prepared importResult is returned
    // whatever the paths were.
    ImportReport importPaths(const QStringList &paths, const ImportProgressCallback &progress) override
    {
        importedPaths = paths;
        for (int i = 0; i < 3; ++i) {
            progress(i, 3, u"/media/usb/pc0%1/KT_VELO701.CSV"_s.arg(i + 1));
            if (bar)
                barStates.append({bar->isVisible(), bar->value(), bar->maximum()});
            // Closing the window in the middle of an import keeps it open.
            if (window && i == 1)
                closedDuringImport = window->close();
        }
        return importResult;
    }

    QStringList testCodes() const override { return {u"KT_DRUG"_s, u"KT_VELO7"_s}; }
    QStringList classes(const QString &testCode) const override
    {
        return testCode == u"KT_VELO7"_s ? QStringList{u"7а"_s, u"7б"_s} : QStringList{u"6в"_s};
    }
    // Only KT_VELO7 has data; any other code gives a default Report, which is how the tests reach
    // an empty selection. The filter is copied into the result so that the report carries the
    // selection it was made for. The method is const in the interface, so recording the call needs
    // the cast, which is valid because m_backend is not a const object.
    Report report(const ReportFilter &filter, QString *) const override
    {
        const_cast<ScriptedBackend *>(this)->filters.append(filter);
        Report r = filter.testCode == u"KT_VELO7"_s ? fixture::SampleReport() : Report{};
        r.filter = filter;
        return r;
    }
    mutable QList<qint64> attemptsAsked;
    // Notes the id before looking it up, so unknown ids are recorded too. A match is built from
    // the fixture's row plus fixed answers; an id that is not in the fixture gives a message in
    // error, which must point to a string, and no value.
    std::optional<AttemptDetail> attempt(qint64 id, QString *error) const override
    {
        attemptsAsked.append(id);
        for (const AttemptRow &row : fixture::SampleReport().attempts) {
            if (row.id != id)
                continue;
            // Question 1 right, 2 wrong; the bank's question 3 was not shown.
            AttemptDetail detail;
            detail.row = row;
            // Two answers and one question not shown make the three rows the attempt dialog has to
            // list. Question 2 has no entry in texts, so the dialog also has to cope with a
            // question whose wording is missing.
            detail.answers = {{1, 2, 1, 2, 1, 20, 1}, {2, 1, -1, 3, 2, 45, 3}};
            detail.texts = {{1, u"Коя част на велосипеда спира задното колело?"_s}, {3, u"Кой знак?"_s}};
            detail.notShown = {3};
            return detail;
        }
        *error = u"няма такъв опит"_s;
        return std::nullopt;
    }
};

// Answers every dialog at once from its fields, so no modal loop stops a test. A test must set the
// answer before it triggers the action, and reads afterwards what was asked or said.
class ScriptedDialogs : public ResultsDialogs
{
public:
    // Serves both the open and the new database dialog.
    QString databasePath;
    QString postgres;
    QStringList files;
    QString folder;
    // Serves the exports of the report and the page of a single attempt alike.
    QString exportTo;
    QStringList errors;
    QStringList information;
    // The folder offered by the latest of the four pickers that take one; each call overwrites it.
    QString askedFolder;
    QString suggested;

    QString openDatabasePath(QWidget *, const QString &f) override { askedFolder = f; return databasePath; }
    QString newDatabasePath(QWidget *, const QString &f) override { askedFolder = f; return databasePath; }
    QString postgresConnection(QWidget *, const QString &) override { return postgres; }
    QStringList importFiles(QWidget *, const QString &f) override { askedFolder = f; return files; }
    QString importFolder(QWidget *, const QString &f) override { askedFolder = f; return folder; }
    QString exportPath(QWidget *, ExportKind, const QString &s) override { suggested = s; return exportTo; }
    void showError(QWidget *, const QString &text) override { errors << text; }
    void showInformation(QWidget *, const QString &, const QString &text) override { information << text; }
};

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row of the
// data-driven ones, so a test starts with an empty settings file, a fresh store and a new window.
// Nothing carries over from one test to the next.
class TestResultsWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensTheLastDatabaseAndShowsTheReport();
    void withoutADatabaseOnlyOpeningIsOffered();
    void aDatabaseThatFailsToOpenIsNotRemembered();
    void choicesBecomeTheSelection();
    void importShowsProgressAndWhatItDid();
    void importErrorSaysNothingWasStored();
    void droppedFoldersAreImported();
    void exportsWriteTheChosenFiles_data();
    void exportsWriteTheChosenFiles();
    void attemptIsShownQuestionByQuestion();
    void everyControlIsNamedAndReachable();
    void usualShortcuts_data();
    void usualShortcuts();

private:
    // Searches the window's children at every depth, so controls inside a child dialog are found
    // as well. A missing name is logged and gives null, which tells a renamed control from one
    // with the wrong content.
    template <typename T> T *find(const QString &name)
    {
        T *widget = m_window->findChild<T *>(name);
        if (!widget)
            qWarning() << "no control" << name;
        return widget;
    }
    QAction *action(const QString &name) { return find<QAction>(name); }
    // Reads the text through the view's own model, so after a sort row 0 is the first row as
    // displayed. A missing table gives an empty string, which fails against the expected text.
    QString cell(const QString &table, int row, int column)
    {
        auto *view = find<QTableView>(table);
        return view ? view->model()->index(row, column).data().toString() : QString();
    }
    // QAction::trigger() does nothing on a disabled action, so the enabled state is checked first
    // to make that a clear failure. A failing QVERIFY returns from this helper only: the failure
    // is recorded, but the calling test runs on.
    void trigger(const QString &name)
    {
        QAction *a = action(name);
        QVERIFY(a);
        QVERIFY2(a->isEnabled(), qPrintable(name));
        a->trigger();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
    ScriptedBackend m_backend;
    ScriptedDialogs m_dialogs;
    // Declared after the settings, store and dialogs because it works on them by reference;
    // members are destroyed in reverse order, so the window goes first here too.
    std::unique_ptr<ResultsWindow> m_window;
    QString m_database;
};

void TestResultsWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<QSettings>(m_dir->filePath(u"dlt-results.ini"_s), QSettings::IniFormat);
    m_database = m_dir->filePath(u"2025-26.sqlite"_s);
    // An empty file is enough: the window looks for its presence, and the scripted store does not
    // read it.
    QFile file(m_database);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Replacing the whole object also clears its bar and window pointers, so this has to come
    // before the two assignments below that set them for the new window.
    m_backend = ScriptedBackend{};
    m_dialogs = ScriptedDialogs{};
    m_window = std::make_unique<ResultsWindow>(m_backend, m_dialogs, *m_settings);
    m_backend.bar = find<QProgressBar>(u"importProgress"_s);
    m_backend.window = m_window.get();
    m_window->show();
    // The tests check isVisible() and send keys and mouse clicks, which need a window that is
    // really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestResultsWindow::cleanup()
{
    // The window uses the settings, and QSettings writes pending changes when it is destroyed, so
    // both must be gone before the folder holding the ini file is removed.
    m_window.reset();
    m_settings.reset();
    m_dir.reset();
}

void TestResultsWindow::opensTheLastDatabaseAndShowsTheReport()
{
    // These values are written after the window was constructed, so the window has to read them
    // when the database is opened and not in its constructor.
    m_settings->setValue(u"database/sqlite"_s, m_database);
    m_settings->setValue(u"report/test"_s, u"KT_VELO7"_s);
    QVERIFY(m_window->openLastDatabase());
    QCOMPARE(m_backend.opened.sqliteFile, m_database);
    QVERIFY(m_window->windowTitle().contains(m_database));

    auto *tests = find<QComboBox>(u"testCombo"_s);
    QCOMPARE(tests->count(), 2);
    // KT_DRUG comes first in the store's list, so merely showing the first entry would not pass.
    QCOMPARE(tests->currentText(), u"KT_VELO7"_s); // the test chosen last time
    QCOMPARE(m_backend.filters.last().testCode, u"KT_VELO7"_s);

    // The attempts, in the report's order, as the exports print them.
    QCOMPARE(find<QTableView>(u"attemptsTable"_s)->model()->rowCount(), 4);
    QCOMPARE(cell(u"attemptsTable"_s, 0, 2), u"Иван Петров"_s);
    // Numbers appear with a decimal comma and two places: 45.5 becomes 45,50.
    QCOMPARE(cell(u"attemptsTable"_s, 2, 4), u"45,50"_s);
    // The attempt that was cut off has no percentage. It shows a dash here and "да" in column 8.
    QCOMPARE(cell(u"attemptsTable"_s, 3, 4), u"—"_s);
    QCOMPARE(cell(u"attemptsTable"_s, 3, 8), u"да"_s);
    // This is the mean of the finished attempts: (95 + 72 + 45.5) / 3 = 70.83. The cut-off attempt
    // is left out and does not count as zero.
    QCOMPARE(cell(u"summaryTable"_s, 2, 1), u"70,83"_s);
    QCOMPARE(cell(u"itemsTable"_s, 1, 6), u"-0,50"_s);
    QCOMPARE(cell(u"choicesTable"_s, 0, 4), u"3"_s);
    QCOMPARE(cell(u"testTable"_s, 5, 1), u"алфа на Кронбах"_s);
    QVERIFY(find<QLabel>(u"selectionLabel"_s)->text().contains(u"опити: 4, прекъснати: 1"_s));

    // The charts hold the report: five grades, a point per question seen, a bar per question.
    const Chart &grades = find<ChartView>(u"gradeChart"_s)->chart();
    QCOMPARE(grades.categories.size(), 5);
    QCOMPARE(grades.title, u"Разпределение на оценките"_s);
    // One point for each of the two questions someone saw; a mean and a median bar for each.
    QCOMPARE(find<ChartView>(u"scatterChart"_s)->chart().points.size(), 2);
    const Chart &seconds = find<ChartView>(u"secondsChart"_s)->chart();
    // The bank's third question, which nobody saw, gets no category.
    QCOMPARE(seconds.categories, (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(seconds.series.size(), 2);

    // Sorting by a heading sorts by the value: 95 above 72 above 45.5, the cut-off run last.
    auto *attempts = find<QTableView>(u"attemptsTable"_s);
    attempts->sortByColumn(4, Qt::DescendingOrder);
    QCOMPARE(cell(u"attemptsTable"_s, 0, 4), u"95,00"_s);
    QCOMPARE(cell(u"attemptsTable"_s, 2, 4), u"45,50"_s);
    QCOMPARE(cell(u"attemptsTable"_s, 3, 4), u"—"_s);
    // The dash must stay in the last row in this direction too. Simply reversing the descending
    // order would bring it to row 0.
    attempts->sortByColumn(4, Qt::AscendingOrder);
    QCOMPARE(cell(u"attemptsTable"_s, 0, 4), u"45,50"_s);
    QCOMPARE(cell(u"attemptsTable"_s, 3, 4), u"—"_s);
}

// The settings file is new and empty here, so the window has no database to reopen and must leave
// disabled whatever needs one.
void TestResultsWindow::withoutADatabaseOnlyOpeningIsOffered()
{
    QVERIFY(!m_window->openLastDatabase());
    for (const QString &name : {u"actionNewDatabase"_s, u"actionOpenDatabase"_s, u"actionConnectServer"_s})
        QVERIFY2(action(name)->isEnabled(), qPrintable(name));
    for (const QString &name : {u"actionImportFiles"_s, u"actionImportFolder"_s, u"actionExportPdf"_s,
                                u"actionExportXlsx"_s, u"actionExportCsv"_s})
        QVERIFY2(!action(name)->isEnabled(), qPrintable(name));
    QVERIFY(find<QLabel>(u"selectionLabel"_s)->text().contains(u"Отворете или създайте база данни"_s));

    // The command line's database is opened when the window remembers none.
    m_window->setDefaultDatabase(m_dir->filePath(u"results.sqlite"_s));
    QVERIFY(!m_window->openLastDatabase()); // not made when it is not there
    QVERIFY(m_backend.opened.isEmpty());
    // The temporary QFile closes at the end of the statement and leaves an empty file, which is
    // all the next call needs to accept the default.
    QVERIFY(QFile(m_dir->filePath(u"results.sqlite"_s)).open(QIODevice::WriteOnly));
    QVERIFY(m_window->openLastDatabase());
    QCOMPARE(m_backend.opened.sqliteFile, m_dir->filePath(u"results.sqlite"_s));
    // Emptied by hand so that the next check can tell a new opening from the one just made.
    m_backend.opened = DatabaseChoice{};

    // A remembered file that has gone is not made anew behind the teacher's back.
    m_settings->setValue(u"database/sqlite"_s, m_dir->filePath(u"изтрита.sqlite"_s));
    // The default results.sqlite exists by now, so this also shows that a remembered file which is
    // missing does not fall back to the default.
    QVERIFY(!m_window->openLastDatabase());
    QVERIFY(m_backend.opened.isEmpty());

    // A new database through the menu is opened and remembered.
    m_dialogs.databasePath = m_dir->filePath(u"нова.sqlite"_s);
    // The chosen file does not exist yet. Unlike reopening the last database, this action has to
    // accept such a path.
    trigger(u"actionNewDatabase"_s);
    QCOMPARE(m_backend.opened.sqliteFile, m_dialogs.databasePath);
    QCOMPARE(m_settings->value(u"database/sqlite"_s).toString(), m_dialogs.databasePath);
    QVERIFY(action(u"actionImportFiles"_s)->isEnabled());
}

void TestResultsWindow::aDatabaseThatFailsToOpenIsNotRemembered()
{
    m_backend.failOpen = true;
    m_dialogs.databasePath = m_database;
    trigger(u"actionOpenDatabase"_s);
    QCOMPARE(m_dialogs.errors.size(), 1);
    QVERIFY(m_dialogs.errors.first().contains(m_database));
    // The key must be absent, not merely empty, or the next start would try the failed choice
    // again.
    QVERIFY(!m_settings->contains(u"database/sqlite"_s));

    // A PostgreSQL server is remembered as such.
    m_backend.failOpen = false;
    m_dialogs.postgres = u"host=/run/postgresql dbname=results"_s;
    trigger(u"actionConnectServer"_s);
    QCOMPARE(m_backend.opened.postgres, m_dialogs.postgres);
    QCOMPARE(m_settings->value(u"database/postgres"_s).toString(), m_dialogs.postgres);
}

void TestResultsWindow::choicesBecomeTheSelection()
{
    // The second field is the PostgreSQL connection; leaving it empty selects the SQLite file.
    QVERIFY(m_window->openDatabase(DatabaseChoice{m_database, QString()}));
    auto *tests = find<QComboBox>(u"testCombo"_s);
    // Looked up by name, so the test does not depend on the order of the store's list.
    tests->setCurrentIndex(tests->findText(u"KT_VELO7"_s));
    QCOMPARE(m_backend.filters.last().testCode, u"KT_VELO7"_s);
    // An empty list means no restriction by class, so the window must not list both names when
    // both are checked.
    QCOMPARE(m_backend.filters.last().classes, QStringList()); // every class checked: all

    auto *classes = find<QListWidget>(u"classList"_s);
    QCOMPARE(classes->count(), 2);
    // Item 1 is 7б, which leaves only 7а. Changing the check state alone must ask for a new
    // report, without any further button.
    classes->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(m_backend.filters.last().classes, QStringList{u"7а"_s});

    auto *from = find<QDateEdit>(u"fromDate"_s);
    auto *to = find<QDateEdit>(u"toDate"_s);
    // A QDateEdit has no empty state, so the window must translate its "no limit" display into an
    // invalid QDate, which stands for an open end of the range.
    QVERIFY(!m_backend.filters.last().from.isValid()); // "без граница"
    QCOMPARE(from->text(), u"без граница"_s);
    from->setDate(QDate(2026, 3, 1));
    to->setDate(QDate(2026, 3, 31));
    // Each date change asks for its own report; the latest filter has to hold both ends as well as
    // the class chosen earlier.
    const ReportFilter f = m_backend.filters.last();
    QCOMPARE(f.from, QDate(2026, 3, 1));
    QCOMPARE(f.to, QDate(2026, 3, 31));
    QCOMPARE(f.classes, QStringList{u"7а"_s});
    QVERIFY(find<QLabel>(u"selectionLabel"_s)->text().contains(u"клас 7а · от 01.03.2026 до 31.03.2026"_s));

    // Another test has its own classes; the date range stays.
    tests->setCurrentIndex(tests->findText(u"KT_DRUG"_s));
    // The same list widget is refilled, so the pointer taken earlier stays good.
    QCOMPARE(classes->count(), 1);
    QCOMPARE(classes->item(0)->text(), u"6в"_s);
    QCOMPARE(m_backend.filters.last().testCode, u"KT_DRUG"_s);
    QCOMPARE(m_backend.filters.last().from, QDate(2026, 3, 1));
    // An empty selection offers nothing to export.
    QVERIFY(!action(u"actionExportPdf"_s)->isEnabled());
}

void TestResultsWindow::importShowsProgressAndWhatItDid()
{
    QVERIFY(m_window->openDatabase(DatabaseChoice{m_database, QString()}));
    const QString folder = m_dir->filePath(u"usb"_s);
    QVERIFY(QDir().mkpath(folder + u"/pc01"_s));
    m_dialogs.folder = folder;
    // The second, third and fourth numbers return in the message as 7 new, 1 completed and 2
    // already imported attempts. The list holds the one unread row, and the empty last field means
    // the import succeeded.
    m_backend.importResult = ImportReport{3, 7, 1, 2, {u"KT_VELO701.CSV, ред 12: няма дата"_s}, QString()};

    QVERIFY(!find<QProgressBar>(u"importProgress"_s)->isVisible());
    trigger(u"actionImportFolder"_s);
    QCOMPARE(m_backend.importedPaths, QStringList{folder});
    QCOMPARE(m_backend.barStates.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The bar is visible from the first call on and reads 0, 1 and 2 of 3. It is hidden again
        // once the import has returned.
        QVERIFY(m_backend.barStates[i].visible);
        QCOMPARE(m_backend.barStates[i].value, i);
        QCOMPARE(m_backend.barStates[i].maximum, 3);
    }
    QVERIFY(!find<QProgressBar>(u"importProgress"_s)->isVisible());
    // The close was tried at the second file; the window must refuse it because the import is
    // still running on its call stack.
    QVERIFY(!m_backend.closedDuringImport);
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_dialogs.information.size(), 1);
    const QString said = m_dialogs.information.first();
    QVERIFY2(said.contains(u"Нови опити: 7"_s) && said.contains(u"Допълнени прекъснати опити: 1"_s)
                 && said.contains(u"Вече внесени опити: 2"_s)
                 && said.contains(u"Непрочетени редове (1), пропуснати:\nKT_VELO701.CSV, ред 12: няма дата"_s),
             qPrintable(said));
    // The folder is remembered and offered next time.
    QCOMPARE(m_settings->value(u"folders/import"_s).toString(), folder);
    // The file need not exist, since the scripted store reads none. It lies one level below the
    // remembered folder, so the two checks that follow can tell the folder offered from the one
    // stored afterwards.
    m_dialogs.files = {folder + u"/pc01/KT_VELO701.CSV"_s};
    trigger(u"actionImportFiles"_s);
    QCOMPARE(m_dialogs.askedFolder, folder);
    QCOMPARE(m_settings->value(u"folders/import"_s).toString(), folder + u"/pc01"_s);
}

void TestResultsWindow::importErrorSaysNothingWasStored()
{
    QVERIFY(m_window->openDatabase(DatabaseChoice{m_database, QString()}));
    // A non-empty error alone marks the import as failed: importPaths() returns false and one
    // error is shown in place of the summary.
    m_backend.importResult.error = u"дискът е пълен"_s;
    QVERIFY(!m_window->importPaths({m_dir->path()}));
    QCOMPARE(m_dialogs.errors, QStringList{u"Внасянето не е извършено и нищо не е записано: дискът е пълен"_s});
    QVERIFY(m_dialogs.information.isEmpty());
    QVERIFY(action(u"actionImportFiles"_s)->isEnabled()); // the window is usable again
}

void TestResultsWindow::droppedFoldersAreImported()
{
    QMimeData data;
    // The drag events keep only a pointer to the mime data, so it has to outlive each call of
    // drop().
    data.setUrls({QUrl::fromLocalFile(m_dir->path())});
    // Acts out a drag in Qt's order: the drop is sent only if the window accepted the enter event.
    // sendEvent() delivers directly, so the import has finished when this returns true.
    const auto drop = [&] {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_window.get(), &dropped);
        return true;
    };
    QVERIFY(!drop()); // nowhere to import into yet
    QVERIFY(m_backend.importedPaths.isEmpty());

    QVERIFY(m_window->openDatabase(DatabaseChoice{m_database, QString()}));
    QVERIFY(drop());
    QCOMPARE(m_backend.importedPaths, QStringList{m_dir->path()});
    QCOMPARE(m_dialogs.information.size(), 1);
}

void TestResultsWindow::exportsWriteTheChosenFiles_data()
{
    // The column names and types must match the QFETCH lines of the test, which looks them up by
    // name at run time.
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QByteArray>("start");

    QTest::newRow("PDF") << u"actionExportPdf"_s << u"отчет.pdf"_s << QStringList{u"отчет.pdf"_s} << QByteArray("%PDF-");
    // The chosen name has no suffix, so the window must add .xlsx. A workbook is a ZIP archive,
    // hence the PK at its start.
    QTest::newRow("workbook, suffix added") << u"actionExportXlsx"_s << u"отчет"_s << QStringList{u"отчет.xlsx"_s}
                                            << QByteArray("PK");
    // One name yields a file per table, with the table's name put before the suffix: отчет.csv
    // becomes отчет-Опити.csv. Two of the files are checked. The three bytes are the UTF-8 byte
    // order mark.
    QTest::newRow("CSV per table") << u"actionExportCsv"_s << u"отчет.csv"_s
                                   << QStringList{u"отчет-Опити.csv"_s, u"отчет-Тестът.csv"_s}
                                   << QByteArray("\xEF\xBB\xBF");
}

void TestResultsWindow::exportsWriteTheChosenFiles()
{
    QFETCH(QString, actionName);
    QFETCH(QString, chosen);
    QFETCH(QStringList, written);
    QFETCH(QByteArray, start);

    // Set before opening, because the store has data only for this test; with an empty report the
    // exports would be disabled.
    m_settings->setValue(u"report/test"_s, u"KT_VELO7"_s);
    QVERIFY(m_window->openDatabase(DatabaseChoice{m_database, QString()}));
    m_dialogs.exportTo = m_dir->filePath(chosen);
    trigger(actionName);
    QVERIFY2(m_dialogs.errors.isEmpty(), qPrintable(m_dialogs.errors.join(u'\n')));
    QVERIFY(m_dialogs.suggested.contains(u"KT_VELO7-"_s)); // named after the test
    for (const QString &name : written) {
        QFile file(m_dir->filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        // Reads just as many bytes as the expected signature has, so the row's data decides the
        // length compared.
        QVERIFY(file.read(start.size()) == start);
    }
    QCOMPARE(m_settings->value(u"folders/export"_s).toString(), m_dir->path());
}

void TestResultsWindow::attemptIsShownQuestionByQuestion()
{
    m_settings->setValue(u"report/test"_s, u"KT_VELO7"_s);
    QVERIFY(m_window->openDatabase(DatabaseChoice{m_database, QString()}));
    QAction *show = action(u"actionShowAttempt"_s);
    QVERIFY(!show->isEnabled()); // no attempt chosen yet
    auto *attempts = find<QTableView>(u"attemptsTable"_s);
    // Sorted by percentage, highest first: the first row is Мария (95 %), the store's attempt 2.
    attempts->sortByColumn(4, Qt::DescendingOrder);
    // The index comes from the sorted model, where row 0 is not the report's first attempt. The
    // window must therefore map the row back to its attempt and not use the row number.
    attempts->setCurrentIndex(attempts->model()->index(0, 0));
    QVERIFY(show->isEnabled());
    show->trigger();
    // Exactly one request, carrying the store's id 2.
    QCOMPARE(m_backend.attemptsAsked, QList<qint64>{2});

    // The dialog is still visible after trigger() has returned, so it must be opened without
    // blocking; a modal loop would hang the test here.
    auto *dialog = m_window->findChild<AttemptDialog *>(u"attemptDialog"_s);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(find<QLabel>(u"attemptHeading"_s)->text().contains(u"Мария Иванова, Георгиева, клас 7а, № 12"_s));
    const QAbstractItemModel *rows = dialog->findChild<QTableView *>(u"attemptTable"_s)->model();
    // Two answered questions and one not shown: 2 + 1 = 3 rows, the latter at the end.
    QCOMPARE(rows->rowCount(), 3);
    QCOMPARE(rows->index(0, 4).data().toString(), u"верен"_s);
    QCOMPARE(rows->index(1, 2).data().toString(), u"1"_s);
    QCOMPARE(rows->index(1, 4).data().toString(), u"грешен"_s);
    QCOMPARE(rows->index(1, 7).data().toString(), u"3"_s);
    QCOMPARE(rows->index(2, 4).data().toString(), u"не е показан"_s);

    // Its printable page, through the dialogs' seam.
    m_dialogs.exportTo = m_dir->filePath(u"мария"_s);
    auto *pdf = dialog->findChild<QPushButton *>(u"attemptPdfButton"_s);
    QVERIFY(pdf && pdf->isEnabled());
    QTest::mouseClick(pdf, Qt::LeftButton);
    // The dialogs answered without a suffix, so .pdf must be added, and savedPath() must report
    // the name actually written.
    QCOMPARE(dialog->savedPath(), m_dir->filePath(u"мария.pdf"_s));
    // The suggestion joins test, class, pupil and date with hyphens. Spaces in the name become
    // hyphens as well, while its comma stays.
    QVERIFY(m_dialogs.suggested.endsWith(u"KT_VELO7-7а-Мария-Иванова,-Георгиева-2026-03-02.pdf"_s));
    QFile file(dialog->savedPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(m_dialogs.errors.isEmpty());
}

void TestResultsWindow::everyControlIsNamedAndReachable()
{
    QVERIFY(m_window->openDatabase(DatabaseChoice{m_database, QString()}));
    auto *tabs = find<QTabWidget>(u"reportTabs"_s);
    // Collects what the loop really examined. Without it, a control that was hidden or skipped on
    // every page would go unnoticed.
    QStringList checked;
    for (int page = 0; page < tabs->count(); ++page) {
        // Controls on the other pages are not visible and would be skipped, so each page is
        // brought to the front in turn.
        tabs->setCurrentIndex(page);
        QVERIFY2(tabs->tabText(page).contains(u'&'), qPrintable(tabs->tabText(page))); // Alt + letter
        for (QWidget *w : m_window->findChildren<QWidget *>()) {
            if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus || !w->isEnabled())
                continue;
            // Parts of a compound control (a combo's list, a date edit's text) speak for it.
            if (w->parentWidget() && !w->parentWidget()->accessibleName().isEmpty()
                && w->parentWidget()->objectName() != u"filterBar"_s && !qobject_cast<QTabWidget *>(w->parentWidget()))
                continue;
            // The tab bar and the viewports of scroll areas are made by Qt itself, and the
            // controls that own them are checked instead.
            if (qobject_cast<QTabBar *>(w) || w->objectName() == u"qt_scrollarea_viewport"_s)
                continue;
            QVERIFY2(!w->objectName().isEmpty(), w->metaObject()->className());
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            checked << w->objectName();
        }
    }
    for (const QString &name : {u"testCombo"_s, u"classList"_s, u"fromDate"_s, u"toDate"_s, u"attemptsTable"_s,
                                u"summaryTable"_s, u"itemsTable"_s, u"scatterChart"_s, u"testTable"_s})
        QVERIFY2(checked.contains(name), qPrintable(name));
    // The filter's labels lead to their controls with Alt and a letter.
    for (QLabel *label : find<QWidget>(u"filterBar"_s)->findChildren<QLabel *>())
        QVERIFY2(label->buddy() && label->text().contains(u'&'), qPrintable(label->text()));
    // Keyboard focus and Alt shortcuts work only in the active window, so the test waits for
    // activation before sending keys.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Alt and a Cyrillic letter, as the Bulgarian keyboard sends it.
    const auto altLetter = [this](char16_t letter) {
        // Keys go to the focused control, as from a real keyboard, and to the window only when
        // nothing has the focus yet.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
        const QString text(QChar(letter).toLower());
        // For Cyrillic, Qt's key code is the Unicode value of the capital letter, so the letter is
        // cast directly, while the text carries the lower-case form typed without Shift.
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key(letter), text, Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key(letter), text, Qt::AltModifier);
    };
    altLetter(u'Д'); // "&До:"
    QCOMPARE(QApplication::focusWidget(), find<QWidget>(u"toDate"_s));
    // The focus is now in the date field, so this also shows that the field does not swallow the
    // shortcut.
    altLetter(u'Т'); // "&Тест:"
    QCOMPARE(QApplication::focusWidget(), find<QWidget>(u"testCombo"_s));
}

void TestResultsWindow::usualShortcuts_data()
{
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QKeySequence>("keys");
    // The standard keys are resolved by Qt for the platform the test runs on, so these rows do not
    // fix a particular combination; the rows with a written sequence do.
    QTest::newRow("new database") << u"actionNewDatabase"_s << QKeySequence(QKeySequence::New);
    QTest::newRow("open database") << u"actionOpenDatabase"_s << QKeySequence(QKeySequence::Open);
    QTest::newRow("import files") << u"actionImportFiles"_s << QKeySequence(u"Ctrl+I"_s);
    QTest::newRow("import folder") << u"actionImportFolder"_s << QKeySequence(u"Ctrl+Shift+I"_s);
    QTest::newRow("print to PDF") << u"actionExportPdf"_s << QKeySequence(QKeySequence::Print);
    QTest::newRow("workbook") << u"actionExportXlsx"_s << QKeySequence(u"Ctrl+E"_s);
    QTest::newRow("refresh") << u"actionRefresh"_s << QKeySequence(QKeySequence::Refresh);
    QTest::newRow("quit") << u"actionQuit"_s << QKeySequence(QKeySequence::Quit);
}

void TestResultsWindow::usualShortcuts()
{
    QFETCH(QString, actionName);
    QFETCH(QKeySequence, keys);
    QAction *a = action(actionName);
    QVERIFY(a);
    QCOMPARE(a->shortcut(), keys);

    // Pressed on the window, the key does what the menu item does.
    if (actionName == u"actionOpenDatabase"_s) {
        // The answer must be in place before the key is pressed, because the dialog is asked
        // during the key event itself. The other rows compare only the assigned shortcut.
        m_dialogs.databasePath = m_database;
        QTest::keySequence(m_window.get(), keys);
        QCOMPARE(m_backend.opened.sqliteFile, m_database);
    }
}

// Supplies main() with the application object the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestResultsWindow)
#include "tst_results_window.moc"
