#include "tools/setup/setuptool.h"

#include "bank/textnumber.h"
#include "config/catalogue.h"
#include "config/cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

constexpr int Int16Min = std::numeric_limits<qint16>::min();
constexpr int Int16Max = std::numeric_limits<qint16>::max();
constexpr int MaxQuestionCount = 255; // QuestionCount is unsigned 8-bit

QString Quoted(const QString &text)
{
    return u"„"_s + text + u"“"_s;
}

QString NumberText(double value)
{
    return QString::number(value, 'g', 15);
}

// A stored Value and how the reader turns it into a setting, when they differ.
QString ValueRemark(double value)
{
    const qint16 read = ToInt16(value);
    if (std::isnan(value))
        return u"стойността във файла не е число; програмата я чете като 0."_s;
    const double rounded = RoundHalfEven(value);
    if (rounded < Int16Min || rounded > Int16Max)
        return u"стойността във файла %1 е извън 16 бита (от -32768 до 32767); програмата я "
               u"чете като %2."_s.arg(NumberText(value)).arg(read);
    if (rounded != value)
        return u"стойността във файла %1 се закръгля до %2."_s.arg(NumberText(value)).arg(read);
    return QString();
}

bool IsBlankRun(QStringView text)
{
    for (const QChar ch : text)
        if (ch != u' ')
            return false;
    return true;
}

// Why the reader skips a row; empty when it keeps it.
QString SkipReason(const QString &row)
{
    if (IsAcceptedGradeRow(row))
        return QString();
    if (row.startsWith(u"   "_s))
        return u"започва с три интервала"_s;
    return u"има само %1 знака, а са нужни поне 9"_s.arg(row.size());
}

// A comment of several lines, each "# " and at most CommentWidth characters; later lines
// are indented so the setting's number stands out.
constexpr qsizetype CommentWidth = 100;

QString CommentLines(const QString &text)
{
    QString result;
    QString line = u"#"_s;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (line.size() > 4 && line.size() + 1 + word.size() > CommentWidth) {
            result += line + u"\n"_s;
            line = u"#   "_s;
        }
        line += (line.endsWith(u' ') ? u""_s : u" "_s) + word;
    }
    return result + line + u"\n"_s;
}

QString Usage()
{
    return u"Употреба:\n"
           u"  dlt-setup template [ТЕКСТ]               образец на настройките (в ТЕКСТ или на екрана)\n"
           u"  dlt-setup write ТЕКСТ CFG                записва конфигурационния файл CFG от ТЕКСТ\n"
           u"  dlt-setup read CFG [ТЕКСТ]               показва CFG като текст (в ТЕКСТ или на екрана)\n"
           u"  dlt-setup check CFG [--questions N]      казва какво ще прави CFG и какво е сгрешено;\n"
           u"                                           N е броят на въпросите в теста\n"
           u"ТЕКСТ е текстов файл в UTF-8; CFG е конфигурационният файл на теста, например KT_VELO7.CFG.\n"_s;
}

bool ReadTextFile(const QString &path, QString &text, QTextStream &err)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << u"Файлът %1 не може да се отвори: %2\n"_s.arg(path, ReadFailure(file));
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    text = decoder(file.readAll());
    if (decoder.hasError()) {
        err << u"Файлът %1 не е записан в кодировка UTF-8.\n"_s.arg(path);
        return false;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return true;
}

bool WriteFile(const QString &path, const QByteArray &bytes, QTextStream &err)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        err << u"Файлът %1 не може да се запише: %2\n"_s.arg(path, WriteFailure(file));
        return false;
    }
    return true;
}

// Text goes to the named file, or to out when there is no name.
bool Emit(const QString &text, const QString &path, QTextStream &out, QTextStream &err)
{
    if (path.isEmpty()) {
        out << text;
        return true;
    }
    return WriteFile(path, text.toUtf8(), err);
}

int RunTemplate(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() > 1) {
        err << Usage();
        return 1;
    }
    const QString text = FormatConfigText(TemplateConfig(),
                                          u"Образец на настройките на динамичния обучаващ тест"_s);
    return Emit(text, args.value(0), out, err) ? 0 : 1;
}

int RunWrite(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 2) {
        err << Usage();
        return 1;
    }
    const QString &textPath = args[0];
    const QString &cfgPath = args[1];
    QString text;
    if (!ReadTextFile(textPath, text, err))
        return 1;
    QList<TextError> errors;
    const ConfigText config = ParseConfigText(text, errors);
    if (!errors.isEmpty()) {
        for (const TextError &e : errors)
            err << u"%1, ред %2: %3\n"_s.arg(textPath).arg(e.line).arg(e.message);
        err << u"Конфигурационният файл не е записан.\n"_s;
        return 1;
    }
    if (!WriteFile(cfgPath, WriteConfig(config.settings, config.gradeRows), err))
        return 1;
    out << u"Записан е %1: %2 настройки и %3 реда за оценки.\n"_s.arg(cfgPath)
               .arg(SettingCount)
               .arg(config.gradeRows.size());

    // Values the program cannot use are written as given; the teacher is told where they are.
    for (int k = 1; k <= SettingCount; ++k)
        for (const QString &problem : SettingProblems(k, config.settings[k]))
            err << u"Внимание, %1, ред %2: настройка %3: %4\n"_s.arg(textPath)
                       .arg(config.settingLines[k])
                       .arg(k)
                       .arg(problem);
    for (const RowFinding &f : GradeRowFindings(config.gradeRows))
        err << u"Внимание, %1, ред %2: %3\n"_s.arg(textPath).arg(config.rowLines.value(f.row)).arg(f.text);
    return 0;
}

int RunRead(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty() || args.size() > 2) {
        err << Usage();
        return 1;
    }
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << u"Файлът %1 не може да се отвори: %2\n"_s.arg(args[0], ReadFailure(file));
        return 1;
    }
    ConfigText config;
    switch (ReadConfigText(file, config)) {
    case ConfigStatus::Ok:
        break;
    case ConfigStatus::BadLength:
        err << u"Дължината на %1 (%2 байта) не е кратна на 48: това не е конфигурационен файл.\n"_s
                   .arg(args[0])
                   .arg(file.size());
        return 1;
    case ConfigStatus::Unreadable:
        err << u"Файлът %1 не може да се прочете.\n"_s.arg(args[0]);
        return 1;
    }
    const QString title = u"Настройки, прочетени от %1"_s.arg(QFileInfo(args[0]).fileName());
    return Emit(FormatConfigText(config, title), args.value(1), out, err) ? 0 : 1;
}

int RunCheck(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString path;
    int questions = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString number;
        if (args[i] == u"--questions"_s && i + 1 < args.size())
            number = args[++i];
        else if (args[i].startsWith(u"--questions="_s))
            number = args[i].mid(12);
        else if (path.isEmpty() && !args[i].startsWith(u"--"_s)) {
            path = args[i];
            continue;
        } else {
            err << Usage();
            return 1;
        }
        bool ok = false;
        questions = number.toInt(&ok);
        if (!ok || questions < 1 || questions > MaxQuestionCount) {
            err << u"Броят на въпросите трябва да е цяло число от 1 до 255, а не %1.\n"_s.arg(Quoted(number));
            return 1;
        }
    }
    if (path.isEmpty()) {
        err << Usage();
        return 1;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << u"Файлът %1 не може да се отвори: %2\n"_s.arg(path, ReadFailure(file));
        return 1;
    }
    const ConfigCheck check = CheckConfig(file, questions);
    out << u"Проверка на %1: %2 байта, %3 записа по 48 байта.\n"_s.arg(path)
               .arg(file.size())
               .arg(check.recordCount);
    const auto section = [&](FindingKind kind, const QString &heading) {
        bool first = true;
        for (const Finding &f : check.findings) {
            if (f.kind != kind)
                continue;
            if (first)
                out << u"\n"_s << heading << u"\n"_s;
            first = false;
            out << u"  "_s << f.text << u"\n"_s;
        }
    };
    section(FindingKind::Effect, u"Какво ще прави програмата:"_s);
    section(FindingKind::Note, u"Бележки:"_s);
    section(FindingKind::Error, u"Грешки:"_s);
    const int errors = check.errorCount();
    out << u"\n"_s << (errors == 0 ? u"Няма грешки."_s : u"Грешки: %1."_s.arg(errors)) << u"\n"_s;
    return errors == 0 ? 0 : 1;
}

} // namespace

QString GradeSectionHeader()
{
    return u"[Оценки]"_s;
}

QStringList TemplateGradeRows()
{
    return {u" 0    Слаб (2.00)"_s, u"50    Среден (3.00)"_s, u"63    Добър (4.00)"_s,
            u"75    Много добър (5.00)"_s, u"88    Отличен (6.00)"_s};
}

ConfigText TemplateConfig()
{
    ConfigText config;
    for (int k = 1; k <= SettingCount; ++k)
        config.settings[k] = SettingAbout(k).templateValue;
    config.gradeRows = TemplateGradeRows();
    return config;
}

QString FormatConfigText(const ConfigText &config, const QString &title)
{
    QString text;
    QTextStream s(&text);
    s << u"# "_s << title << u"\n"_s
      << u"#\n"
         u"# Всеки ред „N = стойност“ задава настройка N (от 1 до 70) с цяло число от -32768 до 32767;\n"
         u"# настройка, която липсва, е 0. Редовете, които започват с „#“, са бележки.\n"
         u"# Под реда [Оценки] всеки ред е една оценка от скалата, в реда на праговете:\n"
         u"#   знаци 1-2  прагът в проценти, от който оценката се дава (например „ 0“ или „50“),\n"
         u"#   знаци 3-6  интервали,\n"
         u"#   от знак 7  текстът на оценката, който вижда ученикът.\n"
         u"# Най-много 13 реда с по не повече от 35 знака; редове от 8 знака или по-къси и редове,\n"
         u"# които започват с три интервала, програмата пропуска.\n"_s;
    for (int k = 1; k <= SettingCount; ++k) {
        const SettingInfo &info = SettingAbout(k);
        s << u"\n"_s << CommentLines(u"%1 %2: %3"_s.arg(k).arg(info.title, info.values));
        if (config.settingRemarks.contains(k))
            s << CommentLines(u"Внимание: "_s + config.settingRemarks[k]);
        s << k << u" = "_s << config.settings[k] << u"\n"_s;
    }
    s << u"\n"_s << GradeSectionHeader() << u"\n"_s;
    for (qsizetype i = 0; i < config.gradeRows.size(); ++i) {
        if (config.rowRemarks.contains(int(i)))
            s << CommentLines(u"Внимание: "_s + config.rowRemarks[int(i)]);
        s << config.gradeRows[i] << u"\n"_s;
    }
    s.flush();
    return text;
}

QString GradeRowFault(const QString &row)
{
    const qsizetype bad = FirstNonCp1251(row);
    if (bad >= 0) {
        const QString ch = row.mid(bad, row[bad].isHighSurrogate() ? 2 : 1);
        return u"знакът %1 (U+%2) не може да се запише в кодовата таблица Windows-1251."_s
            .arg(Quoted(ch))
            .arg(ch.toUcs4().value(0), 4, 16, QChar(u'0'));
    }
    if (row.size() > GradeRowCapacity)
        return u"редът за оценка има %1 знака, а в записа се побират най-много 35."_s.arg(row.size());
    return QString();
}

ConfigText ParseConfigText(const QString &text, QList<TextError> &errors)
{
    static const QRegularExpression settingLine(u"^\\s*([^=\\s]+)\\s*=\\s*(.*?)\\s*$"_s);
    static const QRegularExpression integer(u"^[+-]?[0-9]+$"_s);
    static const QRegularExpression trailingSpace(u"\\s+$"_s);

    ConfigText config;
    bool inGrades = false;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i) + 1;
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.compare(GradeSectionHeader(), Qt::CaseInsensitive) == 0) {
            if (inGrades)
                errors << TextError{lineNo, u"редът %1 се среща втори път."_s.arg(GradeSectionHeader())};
            inGrades = true;
            continue;
        }
        if (inGrades) {
            // Leading blanks are part of the row; trailing ones the reader drops anyway.
            const QString row = line.remove(trailingSpace);
            if (config.gradeRows.size() == GradeRecordCount) {
                errors << TextError{lineNo, u"редовете за оценки са повече от 13."_s};
                continue;
            }
            const QString fault = GradeRowFault(row);
            if (!fault.isEmpty()) {
                errors << TextError{lineNo, fault};
                continue;
            }
            config.gradeRows << row;
            config.rowLines << lineNo;
            continue;
        }
        const QString content = line.section(u'#', 0, 0);
        const QRegularExpressionMatch m = settingLine.match(content);
        if (!m.hasMatch()) {
            errors << TextError{lineNo, u"очаква се „номер = стойност“ или редът %1."_s.arg(GradeSectionHeader())};
            continue;
        }
        bool ok = false;
        const int k = m.captured(1).toInt(&ok);
        if (!ok || k < 1 || k > SettingCount) {
            errors << TextError{lineNo, u"няма настройка %1: номерата са от 1 до 70."_s.arg(Quoted(m.captured(1)))};
            continue;
        }
        const QString valueText = m.captured(2);
        const qlonglong value = integer.match(valueText).hasMatch() ? valueText.toLongLong(&ok) : 0;
        if (!integer.match(valueText).hasMatch() || !ok || value < Int16Min || value > Int16Max) {
            errors << TextError{lineNo, u"стойността %1 на настройка %2 не е цяло число от -32768 до "
                                        u"32767."_s.arg(Quoted(valueText)).arg(k)};
            continue;
        }
        if (config.settingLines[k] != 0) {
            errors << TextError{lineNo, u"настройка %1 вече е зададена на ред %2."_s.arg(k).arg(config.settingLines[k])};
            continue;
        }
        config.settings[k] = static_cast<qint16>(value);
        config.settingLines[k] = lineNo;
    }
    return config;
}

ConfigStatus ReadConfigText(QIODevice &file, ConfigText &out, quint8 key)
{
    QList<ConfigRecord> records;
    const ConfigStatus status = ReadRecords(file, records);
    if (status != ConfigStatus::Ok)
        return status;
    ConfigText config;
    for (int k = 1; k <= SettingCount && k <= records.size(); ++k) {
        const double value = records[k - 1].Value;
        config.settings[k] = ToInt16(value);
        const QString remark = ValueRemark(value);
        if (!remark.isEmpty())
            config.settingRemarks[k] = remark;
    }
    for (int r = FirstGradeRecord; r <= LastGradeRecord && r <= records.size(); ++r) {
        const QString row = DecodeGradeRow(records[r - 1].Text, key);
        if (row.isEmpty())
            continue;
        const QString reason = SkipReason(row);
        if (!reason.isEmpty())
            config.rowRemarks[int(config.gradeRows.size())] = u"програмата пропуска този ред: той "_s + reason + u"."_s;
        config.gradeRows << row;
    }
    out = std::move(config);
    return ConfigStatus::Ok;
}

QList<RowFinding> GradeRowFindings(const QStringList &rows)
{
    QList<RowFinding> findings;
    int previous = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString &row = rows[i];
        if (row.isEmpty())
            continue;
        const int index = int(i);
        const QString reason = SkipReason(row);
        if (!reason.isEmpty()) {
            findings << RowFinding{index, true,
                                   u"редът за оценка %1 %2: програмата го пропуска."_s.arg(Quoted(row), reason)};
            continue;
        }
        const QString head = row.left(2);
        const bool hasDigit = head.contains(QRegularExpression(u"[0-9]"_s));
        const double threshold = RoundHalfEven(LeadingNumber(head));
        if (!hasDigit)
            findings << RowFinding{index, true,
                                   u"редът за оценка %1 няма число в първите два знака: прагът му е 0."_s
                                       .arg(Quoted(row))};
        else if (threshold < 0 || threshold > 100)
            findings << RowFinding{index, true,
                                   u"прагът %1 на реда %2 е извън 0..100; програмата го чете като %3."_s
                                       .arg(NumberText(threshold), Quoted(row))
                                       .arg(GradeRowThreshold(row))};
        if (!IsBlankRun(QStringView(row).mid(2, 4)))
            findings << RowFinding{index, true,
                                   u"в реда %1 знаците от 3-ти до 6-и не са интервали: прагът се чете само "
                                   u"от първите два знака (%2), а текстът на оценката започва от 7-ия знак (%3)."_s
                                       .arg(Quoted(row))
                                       .arg(GradeRowThreshold(row))
                                       .arg(Quoted(GradeRowText(row)))};
        const int current = GradeRowThreshold(row);
        if (previous >= 0 && current <= previous)
            findings << RowFinding{index, true,
                                   u"прагът %1 на реда %2 не е по-голям от прага на предходната оценка (%3): "
                                   u"праговете трябва да растат."_s.arg(current).arg(Quoted(row)).arg(previous)};
        previous = current;
    }
    return findings;
}

int ConfigCheck::errorCount() const
{
    int n = 0;
    for (const Finding &f : findings)
        n += f.kind == FindingKind::Error;
    return n;
}

ConfigCheck CheckConfig(QIODevice &file, int questionCount, quint8 key)
{
    ConfigCheck check;
    QList<ConfigRecord> records;
    check.status = ReadRecords(file, records);
    if (check.status == ConfigStatus::BadLength) {
        check.findings << Finding{FindingKind::Error, 0,
                                  u"Дължината на файла (%1 байта) не е кратна на 48: програмата няма да "
                                  u"започне и ще съобщи, че конфигурационният файл липсва или е повреден."_s
                                      .arg(file.size())};
        return check;
    }
    if (check.status == ConfigStatus::Unreadable) {
        check.findings << Finding{FindingKind::Error, 0, u"Файлът не може да се прочете."_s};
        return check;
    }
    const int count = int(records.size());
    check.recordCount = count;
    auto add = [&](FindingKind kind, int record, const QString &text) {
        check.findings << Finding{kind, record, text};
    };

    if (count == 0)
        add(FindingKind::Error, 0, u"Файлът е празен: всички настройки ще бъдат 0 и няма скала за оценяване."_s);
    else if (count < SettingCount)
        add(FindingKind::Error, 0,
            u"Файлът има само %1 записа: настройките от %2 до 70 ще бъдат 0."_s.arg(count).arg(count + 1));
    if (count > LastGradeRecord)
        add(FindingKind::Note, 0,
            u"Записите след 83-ти (%1 на брой) не се четат от програмата."_s.arg(count - LastGradeRecord));
    if (questionCount <= 0)
        add(FindingKind::Note, 0,
            u"Броят на въпросите не е зададен (--questions N): проверките на настройки 31, 32 и 36 "
            u"спрямо него са пропуснати."_s);

    Settings settings;
    for (int k = 1; k <= SettingCount && k <= count; ++k) {
        const double value = records[k - 1].Value;
        settings[k] = ToInt16(value);
        const QString remark = ValueRemark(value);
        if (remark.isEmpty())
            continue;
        const double rounded = RoundHalfEven(value);
        const bool clamped = std::isnan(value) || rounded < Int16Min || rounded > Int16Max;
        add(clamped ? FindingKind::Error : FindingKind::Note, k, u"Настройка %1: %2"_s.arg(k).arg(remark));
    }
    for (int k = 1; k <= SettingCount; ++k) {
        const qint16 v = settings[k];
        if (v == 0)
            continue;
        const QString subject = u"Настройка %1 = %2: "_s.arg(k).arg(v);
        add(SettingAbout(k).used ? FindingKind::Effect : FindingKind::Note, k, subject + DescribeSetting(k, v));
        for (const QString &problem : SettingProblems(k, v, questionCount))
            add(FindingKind::Error, k, subject + problem);
    }
    for (const QString &note : CombinationNotes(settings))
        add(FindingKind::Note, 0, note);

    QStringList rows;
    for (int r = FirstGradeRecord; r <= LastGradeRecord && r <= count; ++r)
        rows << DecodeGradeRow(records[r - 1].Text, key);
    int grade = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!IsAcceptedGradeRow(rows[i]))
            continue;
        ++grade;
        if (grade == 1 && GradeRowThreshold(rows[i]) > 0)
            add(FindingKind::Effect, 0,
                u"Под %1 % ученикът получава вградената оценка „Слаб (2.00)“."_s.arg(GradeRowThreshold(rows[i])));
        add(FindingKind::Effect, FirstGradeRecord + int(i),
            u"Оценка %1: от %2 % нагоре - %3."_s.arg(grade).arg(GradeRowThreshold(rows[i])).arg(Quoted(GradeRowText(rows[i]))));
    }
    if (grade == 0)
        add(FindingKind::Note, 0, u"Няма редове за оценки: програмата ще показва само „Слаб (2.00)“."_s);
    for (const RowFinding &f : GradeRowFindings(rows))
        add(f.error ? FindingKind::Error : FindingKind::Note, FirstGradeRecord + f.row,
            u"Запис %1: %2"_s.arg(FirstGradeRecord + f.row).arg(f.text));
    return check;
}

int RunSetup(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString command = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    int code = 1;
    if (command == u"template"_s)
        code = RunTemplate(rest, out, err);
    else if (command == u"write"_s)
        code = RunWrite(rest, out, err);
    else if (command == u"read"_s)
        code = RunRead(rest, out, err);
    else if (command == u"check"_s)
        code = RunCheck(rest, out, err);
    else if (command == u"help"_s || command == u"--help"_s || command == u"-h"_s) {
        out << Usage();
        code = 0;
    } else {
        if (!command.isEmpty())
            err << u"Непозната команда %1.\n"_s.arg(Quoted(command));
        err << Usage();
    }
    out.flush();
    err.flush();
    return code;
}

} // namespace dlt
