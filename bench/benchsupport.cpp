#include "benchsupport.h"

#include "app/mainform.h"
#include "bank/testbank.h"
#include "config/configfile.h"
#include "platform/platform.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace dlt::bench {

QString FormatTable(const QList<Row> &rows)
{
    const QStringList header = {u"measure"_s, u"value"_s, u"reference"_s, u"ratio"_s, u"goal"_s, u"met"_s};
    QList<QStringList> cells;
    cells << header;
    for (const Row &row : rows) {
        QStringList line = {row.measure, row.value, row.reference, row.ratio, row.goal, row.met};
        for (QString &cell : line) {
            if (cell.isEmpty())
                cell = u"-"_s;
            cell.replace(u"|"_s, u"\\|"_s);
        }
        cells << line;
    }
    QList<qsizetype> widths(header.size(), 3);
    for (const QStringList &line : cells)
        for (qsizetype c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], line[c].size());
    auto format = [&widths](const QStringList &line) {
        QString text = u"|"_s;
        for (qsizetype c = 0; c < line.size(); ++c)
            text += u' ' + line[c].leftJustified(widths[c]) + u" |"_s;
        return text + u'\n';
    };
    QString table = format(cells.first());
    QStringList rule;
    for (qsizetype width : widths)
        rule << QString(width, u'-');
    table += format(rule);
    for (qsizetype i = 1; i < cells.size(); ++i)
        table += format(cells[i]);
    return table;
}

Row FailedRow(const QString &section, const QString &why)
{
    return Row{section + u": not measured ("_s + why + u')', {}, {}, {}, {}, u"no"_s};
}

QString Met(bool met)
{
    return met ? u"yes"_s : u"no"_s;
}

QString FormatMs(double ms, int decimals)
{
    return QString::number(ms, 'f', decimals) + u" ms"_s;
}

QString FormatRatio(double value, double reference)
{
    if (reference <= 0)
        return {};
    return QString::number(value / reference, 'f', 2) + u"x"_s;
}

double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = qsizetype(std::ceil(p / 100.0 * double(values.size())));
    return values[std::clamp<qsizetype>(rank, 1, values.size()) - 1];
}

Settings ClassroomSettings()
{
    Settings s;
    for (int k : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 14, 16, 17, 19, 20})
        s[k] = 1;
    s[32] = 5;
    s[34] = 2;
    s[37] = 1;
    s[41] = 5;
    s[42] = 50;
    return s;
}

bool WriteTestConfig(const Platform &platform, const TestBank &bank, const Settings &settings,
                     const QStringList &gradeRows)
{
    QFile file(platform.LocalPath(u"\\TEST\\"_s + bank.metadataRow(3).toUpper() + u".CFG"_s));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = WriteConfig(settings, gradeRows);
    return file.write(bytes) == bytes.size();
}

QStringList SchoolGrades()
{
    return {u" 0    Слаб (2.00)"_s, u"50    Среден (3.00)"_s, u"63    Добър (4.00)"_s,
            u"75    Много добър (5.00)"_s, u"88    Отличен (6.00)"_s};
}

void FillRegistration(MainForm &form)
{
    form.findChild<QLineEdit *>(u"Text_Dru(0)"_s)->setText(u"Иван Петров Иванов"_s);
    form.findChild<QComboBox *>(u"klas(0)"_s)->setEditText(u" 7"_s);
    form.findChild<QComboBox *>(u"klas(1)"_s)->setEditText(u"10б"_s);
}

void DrainEvents()
{
    QCoreApplication::sendPostedEvents();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int turn = 0; turn < 10000 && dispatcher->processEvents(QEventLoop::AllEvents); ++turn) {
    }
}

bool ClickButton(QAbstractButton *button)
{
    if (!button || !button->isEnabled() || !button->isVisible())
        return false;
    QPoint where = button->rect().center();
    if (auto *radio = qobject_cast<QRadioButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        where = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio).center();
    }
    // Sent through the application, so that its event filters see the click as they see a
    // real one.
    const QPointF local(where);
    const QPointF global(button->mapToGlobal(where));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
    return true;
}

QAbstractButton *Button(const MainForm &form, const QString &objectName)
{
    return form.findChild<QAbstractButton *>(objectName);
}

long PeakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace dlt::bench
