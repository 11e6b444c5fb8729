#include "tools/setup-gui/setupmodel.h"

#include "config/catalogue.h"
#include "config/configfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

constexpr int Int16Max = std::numeric_limits<qint16>::max();
constexpr int MaxQuestionCount = 255; // QuestionCount is unsigned 8-bit
// 34 and 35 are minutes that the program turns into seconds in 16 bits: 546 × 60 = 32760.
constexpr int MaxLimitMinutes = 546;

SettingControl Number(int minimum, int maximum, const QString &suffix = {})
{
    SettingControl c;
    c.kind = ControlKind::Number;
    c.minimum = minimum;
    c.maximum = maximum;
    c.suffix = suffix;
    return c;
}

SettingControl Choice(QList<ChoiceItem> choices)
{
    SettingControl c;
    c.kind = ControlKind::Choice;
    c.choices = std::move(choices);
    return c;
}

SettingControl Switch(ControlKind kind)
{
    SettingControl c;
    c.kind = kind;
    c.minimum = 0;
    c.maximum = 1;
    return c;
}

} // namespace

SettingControl ControlFor(int k, int questionCount)
{
    const int questions = questionCount > 0 ? questionCount : MaxQuestionCount;
    switch (k) {
    case 1:
    case 2:
    case 15:
        return Switch(ControlKind::NonZeroSwitch);
    case 10:
        return Choice({{1, u"1 - времето се вижда"_s},
                       {-1, u"-1 - скрито, но се обновява"_s},
                       {0, u"0 - скрито"_s}});
    case 12:
        return Choice({{1, u"1 - с помощни материали"_s},
                       {-1, u"-1 - без тях; резултатите се добавят"_s},
                       {0, u"0 - без тях; файлът се започва наново"_s}});
    case 31:
        return Number(1, questions);
    case 32:
        return Number(0, questions);
    case 33:
        return Number(std::numeric_limits<qint16>::min(), Int16Max);
    case 34:
    case 35:
        return Number(0, MaxLimitMinutes, u" мин"_s);
    case 36:
        // The hold waits for Setting 36 × the highest position, which must stay in 16 bits.
        return Number(0, Int16Max / questions, u" с"_s);
    case 37:
        return Choice({{0, u"0 - без файл"_s},
                       {1, u"1 - .CSV със запетаи"_s},
                       {3, u"3 - .TXT с табулации"_s}});
    case 39:
        return Choice({{0, u"0 - без ограничение"_s},
                       {1, u"1 - 40 минути"_s},
                       {2, u"2 - 90 минути"_s},
                       {3, u"3 - 2 часа"_s},
                       {4, u"4 - 4 часа"_s},
                       {5, u"5 - 8 часа"_s},
                       {6, u"6 - 24 часа"_s}});
    case 41:
        return Choice({{0, u"0 - без означение"_s},
                       {1, u"1 - „-“"_s},
                       {2, u"2 - „*“"_s},
                       {3, u"3 - 1., 2., 3."_s},
                       {4, u"4 - 1), 2), 3)"_s},
                       {5, u"5 - A., B., C."_s},
                       {6, u"6 - a), b), c)"_s},
                       {7, u"7 - А., Б., В."_s},
                       {8, u"8 - а), б), в)"_s},
                       {9, u"9 - I., II., III."_s},
                       {10, u"10 - i), ii), iii)"_s}});
    case 42:
        return Number(0, 100, u" %"_s);
    default:
        if (k >= 1 && k <= 20)
            return Switch(ControlKind::Switch);
        // The spare settings: no run depends on them, every 16-bit value is kept.
        return Number(std::numeric_limits<qint16>::min(), Int16Max);
    }
}

GradeRowCells SplitGradeRow(const QString &row)
{
    return {row.left(2).trimmed(), row.mid(6)};
}

QString ComposeGradeRow(const QString &threshold, const QString &text)
{
    static const QRegularExpression trailingSpace(u"\\s+$"_s);
    QString row = threshold.trimmed().rightJustified(2, u' ') + u"    "_s + text;
    return row.remove(trailingSpace);
}

QStringList GradeRowsFaults(const QStringList &gradeRows)
{
    QStringList faults;
    if (gradeRows.size() > GradeRecordCount)
        faults << u"Редовете за оценки са %1, а във файла се побират най-много 13."_s.arg(gradeRows.size());
    for (qsizetype i = 0; i < gradeRows.size(); ++i) {
        const QString fault = GradeRowFault(gradeRows[i]);
        if (!fault.isEmpty())
            faults << u"Ред %1 на скалата: %2"_s.arg(i + 1).arg(fault);
    }
    return faults;
}

CheckReport CheckSetup(const Settings &settings, const QStringList &gradeRows, int questionCount)
{
    CheckReport report;
    for (int k = 1; k <= SettingCount; ++k)
        if (SettingAbout(k).used)
            report.effects << u"Настройка %1 = %2: %3"_s.arg(k).arg(settings[k]).arg(DescribeSetting(k, settings[k]));

    // The file the window would save, checked as the command line checks a file.
    QBuffer file;
    file.setData(WriteConfig(settings, gradeRows.mid(0, GradeRecordCount)));
    file.open(QIODevice::ReadOnly);
    const ConfigCheck check = CheckConfig(file, questionCount);
    for (const Finding &f : check.findings) {
        const bool aboutSetting = f.record >= 1 && f.record <= SettingCount;
        switch (f.kind) {
        case FindingKind::Effect:
            if (!aboutSetting) // the settings' effects are listed above, zeros included
                report.effects << f.text;
            break;
        case FindingKind::Note:
            // The command line's remark names its option; the window says it in its own words.
            if (f.record == 0 && f.text.contains(u"--questions"_s))
                report.notes << u"Броят на въпросите в теста не е известен: проверките на настройки 31, 32 "
                                u"и 36 спрямо него са пропуснати."_s;
            else
                report.notes << f.text;
            break;
        case FindingKind::Error:
            report.errors << f.text;
            if (aboutSetting && !report.faultySettings.contains(f.record))
                report.faultySettings << f.record;
            break;
        }
    }
    report.errors << GradeRowsFaults(gradeRows);
    return report;
}

QString DefaultConfigFolder(const QStringList &driveRoots, const QString &fallback)
{
    for (const QString &root : driveRoots) {
        const QFileInfo folder(QDir(root).filePath(u"TEST"_s));
        if (folder.isDir())
            return folder.absoluteFilePath();
    }
    return fallback;
}

ConfigText DemoConfig()
{
    QFile file(u":/setup-gui/KT_VELO7.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The demonstration configuration is not linked into the program");
    QList<TextError> errors;
    ConfigText config = ParseConfigText(QString::fromUtf8(file.readAll()), errors);
    // The build's own test of the set-up tool rejects a faulty demonstration text.
    Q_ASSERT(errors.isEmpty());
    return config;
}

} // namespace dlt
