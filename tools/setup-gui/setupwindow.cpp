#include "tools/setup-gui/setupwindow.h"

#include "assess/labfiles.h"
#include "bank/textnumber.h"
#include "config/catalogue.h"
#include "config/configfile.h"
#include "config/cp1251.h"
#include "platform/drive.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

// A row read from a file is written back as it was until the teacher edits it; the raw row
// sits on the threshold cell.
constexpr int RawRowRole = Qt::UserRole;
constexpr int ThresholdColumn = 0;
constexpr int TextColumn = 1;

QString ToolTipOf(int k)
{
    const SettingInfo &info = SettingAbout(k);
    return u"Настройка %1, %2: %3"_s.arg(k).arg(info.title, info.values);
}

// Refuses characters that the configuration file's code page cannot hold.
class Cp1251Validator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        return FirstNonCp1251(input) >= 0 ? Invalid : Acceptable;
    }
};

// The threshold is edited in a spin box of 0..99 (two characters), the grade's text in a line
// that holds at most what the record has room for.
class GradeCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        if (index.column() == ThresholdColumn) {
            auto *spin = new QSpinBox(parent);
            spin->setObjectName(u"gradeThresholdEditor"_s);
            spin->setRange(0, GradeThresholdMaximum);
            spin->setSuffix(u" %"_s);
            return spin;
        }
        auto *line = new QLineEdit(parent);
        line->setObjectName(u"gradeTextEditor"_s);
        line->setMaxLength(GradeTextCapacity);
        line->setValidator(new Cp1251Validator(line));
        return line;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *spin = qobject_cast<QSpinBox *>(editor))
            spin->setValue(std::clamp(int(RoundHalfEven(LeadingNumber(text))), 0, GradeThresholdMaximum));
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setText(text);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *spin = qobject_cast<QSpinBox *>(editor))
            model->setData(index, QString::number(spin->value()), Qt::EditRole);
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            model->setData(index, line->text(), Qt::EditRole);
    }
};

QString HtmlList(const QStringList &items, const QString &colour = {})
{
    QString html = colour.isEmpty() ? u"<ul>"_s : u"<ul style=\"color:%1\">"_s.arg(colour);
    // The blanks of a grade row are part of it: they are shown as they are.
    for (const QString &item : items)
        html += u"<li style=\"white-space:pre-wrap\">"_s + item.toHtmlEscaped() + u"</li>"_s;
    return html + u"</ul>"_s;
}

QString Quoted(const QString &text)
{
    return u"„"_s + text + u"“"_s;
}

} // namespace

SetupWindow::SetupWindow(SetupDialogs &dialogs, int questionCount, const QString &testCode, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_questionCount(questionCount), m_testCode(testCode)
{
    QList<int> used;
    QList<int> spare;
    for (int k = 1; k <= SettingCount; ++k)
        (SettingAbout(k).used ? used : spare) << k;

    auto *pages = new QTabWidget;
    pages->setObjectName(u"pages"_s);
    pages->addTab(BuildSettingsPage(used, u"Задръжте мишката над настройка, за да видите какво означават "
                                          u"стойностите ѝ. Вдясно е какво ще прави програмата с тези настройки."_s),
                  u"Настройки"_s);
    pages->addTab(BuildGradePage(), u"Скала за оценяване"_s);
    pages->addTab(BuildSettingsPage(spare, u"Тези настройки се пазят във файла, но програмата не ги използва."_s),
                  u"Резерва"_s);

    m_checkPanel = new QTextEdit;
    m_checkPanel->setObjectName(u"checkPanel"_s);
    m_checkPanel->setReadOnly(true);
    auto *checkBox = new QGroupBox(u"Проверка"_s);
    auto *checkLayout = new QVBoxLayout(checkBox);
    checkLayout->addWidget(m_checkPanel);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(pages);
    splitter->addWidget(checkBox);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({600, 550});
    setCentralWidget(splitter);

    BuildMenus();
    statusBar()->showMessage(m_questionCount > 0
                                 ? u"Тестът %1 има %2 въпроса."_s.arg(m_testCode).arg(m_questionCount)
                                 : u"Тестът %1."_s.arg(m_testCode));
    resize(1150, 720);
    NewFromDefaults();
}

void SetupWindow::BuildMenus()
{
    QMenu *file = menuBar()->addMenu(u"&Файл"_s);
    const auto add = [&](const QString &name, const QString &text, QKeySequence keys, auto slot) {
        QAction *action = file->addAction(text);
        action->setObjectName(name);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(u"actionNew"_s, u"&Нов"_s, QKeySequence::New, [this] {
        if (MaybeSave())
            NewFromDefaults();
    });
    add(u"actionNewFromDemo"_s, u"Нов по &демонстрационния пример"_s, QKeySequence(), [this] {
        if (MaybeSave())
            NewFromDemo();
    });
    add(u"actionOpen"_s, u"&Отвори..."_s, QKeySequence::Open, [this] { Open(); });
    add(u"actionSave"_s, u"&Запиши"_s, QKeySequence::Save, [this] { Save(); });
    add(u"actionSaveAs"_s, u"Запиши &като..."_s, QKeySequence::SaveAs, [this] { SaveAs(); });
    file->addSeparator();
    add(u"actionRemoveMarker"_s, u"Премахни &маркера на прекъснат опит..."_s, QKeySequence(),
        [this] { OfferStaleMarkerRemoval(false); });
    add(u"actionQuit"_s, u"&Изход"_s, QKeySequence::Quit, [this] { close(); });
}

QWidget *SetupWindow::BuildSettingsPage(const QList<int> &settings, const QString &intro)
{
    auto *content = new QWidget;
    auto *grid = new QGridLayout(content);
    auto *introLabel = new QLabel(intro);
    introLabel->setWordWrap(true);
    grid->addWidget(introLabel, 0, 0, 1, 3);
    int row = 1;
    for (const int k : settings) {
        auto *label = new QLabel(u"%1. %2"_s.arg(k).arg(SettingAbout(k).title));
        label->setObjectName(u"settingLabel%1"_s.arg(k));
        label->setToolTip(ToolTipOf(k));
        QWidget *control = BuildControl(k);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        m_labels[k] = label;
        m_controls[k] = control;
        ++row;
    }
    grid->setColumnStretch(2, 1); // the controls keep their own width
    grid->setRowStretch(row, 1);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    return scroll;
}

QWidget *SetupWindow::BuildControl(int k)
{
    const SettingControl shape = ControlFor(k, m_questionCount);
    QWidget *control = nullptr;
    switch (shape.kind) {
    case ControlKind::Switch:
    case ControlKind::NonZeroSwitch: {
        auto *box = new QCheckBox;
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) { SetSetting(k, on ? 1 : 0); });
        control = box;
        break;
    }
    case ControlKind::Number: {
        auto *spin = new QSpinBox;
        spin->setRange(shape.minimum, shape.maximum);
        spin->setSuffix(shape.suffix);
        spin->setMinimumWidth(spin->fontMetrics().horizontalAdvance(u"-32768 мин"_s) + 40);
        connect(spin, &QSpinBox::valueChanged, this, [this, k](int v) { SetSetting(k, v); });
        control = spin;
        break;
    }
    case ControlKind::Choice: {
        auto *combo = new QComboBox;
        for (const ChoiceItem &item : shape.choices)
            combo->addItem(item.text, int(item.value));
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, k, combo](int i) { SetSetting(k, combo->itemData(i).toInt()); });
        control = combo;
        break;
    }
    }
    control->setObjectName(u"setting%1"_s.arg(k));
    control->setToolTip(ToolTipOf(k));
    control->setAccessibleName(u"%1. %2"_s.arg(k).arg(SettingAbout(k).title));
    return control;
}

QWidget *SetupWindow::BuildGradePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *intro = new QLabel(u"Всеки ред е една оценка: от прага нагоре ученикът получава текста ѝ. Под първия "
                             u"праг оценката е „Слаб (2.00)“. Праговете трябва да растат; най-много 13 реда, "
                             u"текстът е до %1 знака."_s.arg(GradeTextCapacity));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_gradeTable = new QTableWidget(0, 2);
    m_gradeTable->setObjectName(u"gradeTable"_s);
    m_gradeTable->setHorizontalHeaderLabels({u"Праг, %"_s, u"Текст на оценката"_s});
    m_gradeTable->horizontalHeader()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    m_gradeTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gradeTable->setItemDelegate(new GradeCellDelegate(m_gradeTable));
    connect(m_gradeTable, &QTableWidget::itemChanged, this, &SetupWindow::GradeItemChanged);
    connect(m_gradeTable, &QTableWidget::currentCellChanged, this, &SetupWindow::UpdateActions);
    layout->addWidget(m_gradeTable);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &name, const QString &text, auto slot) {
        auto *b = new QPushButton(text);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    m_addRow = button(u"addGradeRow"_s, u"Добави ред"_s, [this] { AddGradeRow(); });
    m_removeRow = button(u"removeGradeRow"_s, u"Премахни ред"_s, [this] { RemoveGradeRow(); });
    m_rowUp = button(u"moveGradeRowUp"_s, u"Нагоре"_s, [this] { MoveGradeRow(-1); });
    m_rowDown = button(u"moveGradeRowDown"_s, u"Надолу"_s, [this] { MoveGradeRow(1); });
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

void SetupWindow::NewFromDefaults()
{
    Load(TemplateConfig(), QString(), {});
}

void SetupWindow::NewFromDemo()
{
    Load(DemoConfig(), QString(), {});
}

bool SetupWindow::OpenPath(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_dialogs.ShowError(this, u"Файлът %1 не може да се отвори: %2"_s.arg(path, ReadFailure(file)));
        return false;
    }
    ConfigText config;
    switch (ReadConfigText(file, config)) {
    case ConfigStatus::Ok:
        break;
    case ConfigStatus::BadLength:
        m_dialogs.ShowError(this, u"Дължината на %1 (%2 байта) не е кратна на 48: това не е конфигурационен файл."_s
                                      .arg(path)
                                      .arg(file.size()));
        return false;
    case ConfigStatus::Unreadable:
        m_dialogs.ShowError(this, u"Файлът %1 не може да се прочете."_s.arg(path));
        return false;
    }
    QStringList remarks;
    const qint64 records = file.size() / RecordSize;
    if (records != LastGradeRecord)
        remarks << u"Файлът има %1 записа по 48 байта; записан отново, той ще има 83 (70 настройки и 13 реда "
                   u"за оценки)."_s.arg(records);
    for (auto it = config.settingRemarks.cbegin(); it != config.settingRemarks.cend(); ++it)
        remarks << u"Настройка %1: %2"_s.arg(it.key()).arg(it.value());
    Load(config, path, remarks);
    return true;
}

bool SetupWindow::SaveToPath(const QString &path)
{
    const QStringList rows = GradeRows();
    const QStringList faults = GradeRowsFaults(rows);
    if (!faults.isEmpty()) {
        m_dialogs.ShowError(this, u"Конфигурационният файл не е записан.\n"_s + faults.join(u'\n'));
        return false;
    }
    const QByteArray bytes = WriteConfig(m_settings, rows);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_dialogs.ShowError(this, u"Файлът %1 не може да се запише: %2"_s.arg(path, WriteFailure(file)));
        return false;
    }
    m_path = path;
    m_clean = config();
    m_openRemarks.clear();
    statusBar()->showMessage(u"Записан е %1: %2 настройки и %3 реда за оценки."_s.arg(QDir::toNativeSeparators(path))
                                 .arg(SettingCount)
                                 .arg(rows.size()));
    Changed();
    return true;
}

bool SetupWindow::Open()
{
    if (!MaybeSave())
        return false;
    const QString folder = m_path.isEmpty() ? defaultFolder() : QFileInfo(m_path).absolutePath();
    const QString path = m_dialogs.OpenPath(this, folder);
    return !path.isEmpty() && OpenPath(path);
}

bool SetupWindow::Save()
{
    return m_path.isEmpty() ? SaveAs() : SaveToPath(m_path);
}

bool SetupWindow::SaveAs()
{
    const QString path = m_dialogs.SavePath(this, m_path.isEmpty() ? defaultFilePath() : m_path);
    return !path.isEmpty() && SaveToPath(path);
}

ConfigText SetupWindow::config() const
{
    ConfigText config;
    config.settings = m_settings;
    config.gradeRows = GradeRows();
    return config;
}

bool SetupWindow::isModified() const
{
    return m_settings.value != m_clean.settings.value || GradeRows() != m_clean.gradeRows;
}

QString SetupWindow::defaultFolder() const
{
    return DefaultConfigFolder({DriveRootOf(QDir::currentPath()), QDir::rootPath()}, QDir::currentPath());
}

QString SetupWindow::markerPath() const
{
    const QString folder = m_path.isEmpty() ? defaultFolder() : QFileInfo(m_path).absolutePath();
    return QDir(folder).filePath(m_testCode + u".0AS"_s);
}

bool SetupWindow::OfferStaleMarkerRemoval(bool quiet)
{
    const QString marker = markerPath();
    const QString shown = QDir::toNativeSeparators(marker);
    const FolderEntry entry = InspectEntry(marker);
    // A marker of one line is that of a run that ended: the next start removes it.
    if (entry.kind != FolderEntry::Kind::File || entry.size != 0) {
        if (!quiet)
            statusBar()->showMessage(u"Няма маркер на прекъснат опит (%1)."_s.arg(shown));
        return false;
    }
    if (MarkerInUse(marker)) {
        statusBar()->showMessage(u"На този компютър тече опит: маркерът %1 е негов."_s.arg(shown));
        return false;
    }
    const QString question =
        u"Маркерът %1 е останал от опит, който не е завършил (компютърът е бил изключен или програмата е "
        u"била спряна). Докато го има, тестът не започва, а показва празно съобщение с червен знак.\n\n"
        u"На този компютър в момента не тече опит. Ако папката не се използва и от друг компютър, на който "
        u"тече опит, маркерът може да бъде премахнат.\n\nДа бъде ли премахнат маркерът?"_s.arg(shown);
    if (!m_dialogs.AskYesNo(this, question))
        return false;
    if (!RemoveRegularFile(marker)) {
        m_dialogs.ShowError(this, u"Маркерът %1 не може да бъде премахнат: нужно е право да се пише в папката "
                                  u"(членство в групата dlt)."_s.arg(shown));
        return false;
    }
    statusBar()->showMessage(u"Маркерът %1 е премахнат: тестът може да започне отново."_s.arg(shown));
    return true;
}

QString SetupWindow::defaultFilePath() const
{
    return QDir(defaultFolder()).filePath(m_testCode + u".CFG"_s);
}

void SetupWindow::closeEvent(QCloseEvent *event)
{
    if (MaybeSave())
        event->accept();
    else
        event->ignore();
}

void SetupWindow::Load(const ConfigText &config, const QString &path, const QStringList &remarks)
{
    m_filling = true;
    m_settings = config.settings;
    for (int k = 1; k <= SettingCount; ++k)
        ShowSetting(k);
    FillGradeTable(config.gradeRows);
    m_filling = false;
    m_path = path;
    m_openRemarks = remarks;
    m_clean = this->config();
    Changed();
}

// Shows the stored value without changing it: a check box shows a 2 as on and keeps the 2
// until it is clicked, a spin box stretches its range to a value outside it, a list gains an
// entry for a value it does not offer.
void SetupWindow::ShowSetting(int k)
{
    const qint16 v = m_settings[k];
    const SettingControl shape = ControlFor(k, m_questionCount);
    switch (shape.kind) {
    case ControlKind::Switch:
        static_cast<QCheckBox *>(m_controls[k])->setChecked(v > 0);
        break;
    case ControlKind::NonZeroSwitch:
        static_cast<QCheckBox *>(m_controls[k])->setChecked(v != 0);
        break;
    case ControlKind::Number: {
        auto *spin = static_cast<QSpinBox *>(m_controls[k]);
        spin->setRange(std::min<int>(shape.minimum, v), std::max<int>(shape.maximum, v));
        spin->setValue(v);
        break;
    }
    case ControlKind::Choice: {
        auto *combo = static_cast<QComboBox *>(m_controls[k]);
        while (combo->count() > shape.choices.size())
            combo->removeItem(combo->count() - 1);
        int index = combo->findData(int(v));
        if (index < 0) {
            combo->addItem(u"%1 - стойност от файла"_s.arg(v), int(v));
            index = combo->count() - 1;
        }
        combo->setCurrentIndex(index);
        break;
    }
    }
}

void SetupWindow::SetSetting(int k, int value)
{
    if (m_filling)
        return;
    m_settings[k] = qint16(value);
    Changed();
}

void SetupWindow::FillGradeTable(const QStringList &rows)
{
    const bool filling = std::exchange(m_filling, true);
    m_gradeTable->setRowCount(0);
    m_gradeTable->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        SetGradeRow(r, rows[r]);
    m_filling = filling;
}

void SetupWindow::SetGradeRow(int row, const QString &raw)
{
    const GradeRowCells cells = SplitGradeRow(raw);
    auto *threshold = new QTableWidgetItem(cells.threshold);
    threshold->setData(RawRowRole, raw);
    threshold->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *text = new QTableWidgetItem(cells.text);
    // A row that the cells do not show as it is (characters 3..6 not blank) says so on hover.
    if (ComposeGradeRow(cells.threshold, cells.text) != raw) {
        threshold->setToolTip(u"Във файла: %1"_s.arg(Quoted(raw)));
        text->setToolTip(threshold->toolTip());
    }
    m_gradeTable->setItem(row, ThresholdColumn, threshold);
    m_gradeTable->setItem(row, TextColumn, text);
}

QStringList SetupWindow::GradeRows() const
{
    QStringList rows;
    for (int r = 0; r < m_gradeTable->rowCount(); ++r) {
        const QTableWidgetItem *threshold = m_gradeTable->item(r, ThresholdColumn);
        const QTableWidgetItem *text = m_gradeTable->item(r, TextColumn);
        const QVariant raw = threshold ? threshold->data(RawRowRole) : QVariant();
        if (raw.isValid())
            rows << raw.toString();
        else
            rows << ComposeGradeRow(threshold ? threshold->text() : QString(), text ? text->text() : QString());
    }
    return rows;
}

void SetupWindow::GradeItemChanged(QTableWidgetItem *item)
{
    if (m_filling)
        return;
    // An edited row is composed from its cells from now on.
    if (QTableWidgetItem *threshold = m_gradeTable->item(item->row(), ThresholdColumn)) {
        m_filling = true;
        threshold->setData(RawRowRole, QVariant());
        threshold->setToolTip(QString());
        if (QTableWidgetItem *text = m_gradeTable->item(item->row(), TextColumn))
            text->setToolTip(QString());
        m_filling = false;
    }
    Changed();
}

void SetupWindow::AddGradeRow()
{
    if (m_gradeTable->rowCount() >= GradeRecordCount)
        return;
    const int current = m_gradeTable->currentRow();
    const int row = current >= 0 ? current + 1 : m_gradeTable->rowCount();
    // The new grade starts one above the grade before it, which keeps the thresholds rising.
    int threshold = 0;
    if (row > 0)
        if (const QTableWidgetItem *above = m_gradeTable->item(row - 1, ThresholdColumn))
            threshold = std::clamp(int(RoundHalfEven(LeadingNumber(above->text()))) + 1, 0, GradeThresholdMaximum);
    m_filling = true;
    m_gradeTable->insertRow(row);
    m_gradeTable->setItem(row, ThresholdColumn, new QTableWidgetItem(QString::number(threshold)));
    m_gradeTable->item(row, ThresholdColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_gradeTable->setItem(row, TextColumn, new QTableWidgetItem());
    m_filling = false;
    m_gradeTable->setCurrentCell(row, TextColumn);
    if (m_gradeTable->isVisible())
        m_gradeTable->editItem(m_gradeTable->item(row, TextColumn));
    Changed();
}

void SetupWindow::RemoveGradeRow()
{
    const int row = m_gradeTable->currentRow();
    if (row < 0)
        return;
    m_gradeTable->removeRow(row);
    Changed();
}

void SetupWindow::MoveGradeRow(int delta)
{
    const int row = m_gradeTable->currentRow();
    const int target = row + delta;
    if (row < 0 || target < 0 || target >= m_gradeTable->rowCount())
        return;
    m_filling = true;
    for (int column : {ThresholdColumn, TextColumn}) {
        QTableWidgetItem *a = m_gradeTable->takeItem(row, column);
        QTableWidgetItem *b = m_gradeTable->takeItem(target, column);
        m_gradeTable->setItem(row, column, b);
        m_gradeTable->setItem(target, column, a);
    }
    m_filling = false;
    m_gradeTable->setCurrentCell(target, m_gradeTable->currentColumn());
    Changed();
}

bool SetupWindow::MaybeSave()
{
    if (!isModified())
        return true;
    switch (m_dialogs.AskSaveChanges(this, DocumentName())) {
    case SaveAnswer::Save:
        return Save();
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

void SetupWindow::Changed()
{
    m_report = CheckSetup(m_settings, GradeRows(), m_questionCount);
    for (int k = 1; k <= SettingCount; ++k) {
        const bool problem = m_report.faultySettings.contains(k);
        if (m_labels[k]->property("hasProblem").toBool() == problem)
            continue;
        m_labels[k]->setProperty("hasProblem", problem);
        m_labels[k]->setStyleSheet(problem ? u"color: #b00000; font-weight: bold;"_s : QString());
    }
    UpdateCheckPanel();
    setWindowTitle(u"%1[*] - Настройки на теста %2"_s.arg(DocumentName(), m_testCode));
    setWindowModified(isModified());
    UpdateActions();
}

void SetupWindow::UpdateActions()
{
    const int rows = m_gradeTable->rowCount();
    const int current = m_gradeTable->currentRow();
    m_addRow->setEnabled(rows < GradeRecordCount);
    m_removeRow->setEnabled(current >= 0 && current < rows);
    m_rowUp->setEnabled(current > 0 && current < rows);
    m_rowDown->setEnabled(current >= 0 && current + 1 < rows);
}

void SetupWindow::UpdateCheckPanel()
{
    const int errors = int(m_report.errors.size());
    QString html = errors == 0 ? u"<p><b>Няма грешки.</b></p>"_s
                               : u"<p style=\"color:#b00000\"><b>Грешки: %1.</b></p>"_s.arg(errors);
    if (errors > 0)
        html += u"<p><b>Грешки:</b></p>"_s + HtmlList(m_report.errors, u"#b00000"_s);
    if (!m_openRemarks.isEmpty())
        html += u"<p><b>При отварянето на файла:</b></p>"_s + HtmlList(m_openRemarks);
    if (!m_report.notes.isEmpty())
        html += u"<p><b>Бележки:</b></p>"_s + HtmlList(m_report.notes);
    html += u"<p><b>Какво ще прави програмата:</b></p>"_s + HtmlList(m_report.effects);
    // Keep the teacher's place in the panel while it is rewritten.
    const int scroll = m_checkPanel->verticalScrollBar() ? m_checkPanel->verticalScrollBar()->value() : 0;
    m_checkPanel->setHtml(html);
    if (m_checkPanel->verticalScrollBar())
        m_checkPanel->verticalScrollBar()->setValue(scroll);
}

QString SetupWindow::DocumentName() const
{
    return m_path.isEmpty() ? u"Нов файл"_s : QFileInfo(m_path).fileName();
}

} // namespace dlt
