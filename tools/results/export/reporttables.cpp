#include "tools/results/export/reporttables.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

QVariant Optional(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant Optional(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// The number in class as a number where it is one, so that it sorts and sums as one.
QVariant NumberInClass(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? QVariant(number) : QVariant(text);
}

QLocale BulgarianLocale()
{
    QLocale locale(QLocale::Bulgarian, QLocale::Bulgaria);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString DateText(const QDate &date)
{
    return date.toString(u"dd.MM.yyyy"_s);
}

ReportTable AttemptsTable(const Report &report)
{
    const bool wholePercents = std::all_of(report.attempts.begin(), report.attempts.end(), [](const AttemptRow &a) {
        return !a.percent || *a.percent == std::floor(*a.percent);
    });
    ReportTable table;
    table.key = u"Опити"_s;
    table.title = u"Опити"_s;
    table.columns = {
        {u"Клас"_s, CellKind::Text},
        {u"№"_s, CellKind::Integer},
        {u"Име"_s, CellKind::Text, 0, true, true},
        {u"Дата и час"_s, CellKind::DateTime},
        {u"Процент"_s, CellKind::Percent, wholePercents ? 0 : 2},
        {u"Оценка"_s, CellKind::Text},
        {u"Време, s"_s, CellKind::Integer},
        {u"Достигнати въпроси"_s, CellKind::Integer},
        {u"Прекъснат"_s, CellKind::Text},
        {u"Файл"_s, CellKind::Text, 0, false, true},
        {u"Дата на файла"_s, CellKind::DateTime},
    };
    // An attempt without a registration line has no date of its own; the last write of its
    // file stands apart, since a copy of the file may have changed it.
    for (const AttemptRow &a : report.attempts) {
        const QVariant time = a.started.isValid() ? QVariant(a.started) : QVariant();
        table.rows.append({a.className, NumberInClass(a.numberInClass), a.name, a.dateFromFile ? QVariant() : time,
                           Optional(a.percent), a.grade.isEmpty() ? QVariant() : QVariant(a.grade),
                           Optional(a.totalSeconds), a.questionsReached, a.interrupted ? u"да"_s : u"не"_s,
                           a.sourceFile, a.dateFromFile ? time : QVariant()});
    }
    return table;
}

// The whole selection, then each class (or day) of it beside, when there are several.
ReportTable ClassTable(const Report &report)
{
    ReportTable table;
    table.key = u"Класът"_s;
    table.title = u"Класът"_s;
    table.columns = {{u"Показател"_s, CellKind::Text}, {u"Стойност"_s, CellKind::Percent, 2}};
    QList<const ClassSummary *> summaries{&report.summary};
    for (const SummaryPart &part : report.parts) {
        table.columns.append({part.label, CellKind::Percent, 2});
        summaries.append(&part.summary);
    }
    const std::pair<QString, double ClassSummary::*> percents[] = {
        {u"Среден процент"_s, &ClassSummary::mean},
        {u"Медиана на процента"_s, &ClassSummary::median},
        {u"Стандартно отклонение"_s, &ClassSummary::standardDeviation},
        {u"Най-нисък процент"_s, &ClassSummary::lowest},
        {u"Най-висок процент"_s, &ClassSummary::highest},
    };
    QVariantList finished{u"Завършени опити"_s}, interrupted{u"Прекъснати опити"_s};
    for (const ClassSummary *s : std::as_const(summaries)) {
        finished.append(s->count);
        interrupted.append(s->interrupted);
    }
    table.rows = {finished, interrupted};
    for (const auto &[title, member] : percents) {
        QVariantList row{title};
        for (const ClassSummary *s : std::as_const(summaries))
            row.append(s->count > 0 ? QVariant(s->*member) : QVariant());
        table.rows.append(row);
    }
    return table;
}

ReportTable GradesTable(const Report &report)
{
    ReportTable table;
    table.key = u"Оценки"_s;
    table.title = u"Разпределение на оценките"_s;
    table.columns = {{u"Оценка"_s, CellKind::Text}, {u"Брой"_s, CellKind::Integer},
                     {u"Дял, %"_s, CellKind::Percent, 1}};
    int total = 0;
    for (const GradeCount &g : report.summary.distribution)
        total += g.count;
    for (const GradeCount &g : report.summary.distribution)
        table.rows.append({g.grade, g.count, total > 0 ? QVariant(100.0 * g.count / total) : QVariant()});
    return table;
}

ReportTable ItemsTable(const Report &report)
{
    ReportTable table;
    table.key = u"Въпроси"_s;
    table.title = u"Анализ на въпросите"_s;
    table.columns = {
        {u"№"_s, CellKind::Integer},
        {u"Въпрос"_s, CellKind::Text, 0, false, true},
        {u"Тегло"_s, CellKind::Number, 2},
        {u"Видели"_s, CellKind::Integer},
        {u"Без отговор"_s, CellKind::Integer},
        {u"Дял верни"_s, CellKind::Share, 2},
        {u"Дискриминация"_s, CellKind::Share, 2},
        {u"Опити в групите"_s, CellKind::Integer},
        {u"Корелация с останалите"_s, CellKind::Share, 2},
        {u"Средно време, s"_s, CellKind::Number, 1},
        {u"Медиана на времето, s"_s, CellKind::Number, 1},
        {u"Смени на отговора"_s, CellKind::Integer},
        {u"За преглед"_s, CellKind::Text, 0, false, true},
    };
    for (const ItemStats &item : report.items) {
        table.rows.append({item.bankNumber, item.text, item.weight, item.seen, item.unanswered,
                           Optional(item.facility), Optional(item.discrimination),
                           item.discrimination ? QVariant(item.groupSeen) : QVariant(),
                           Optional(item.itemRestCorrelation), Optional(item.meanSeconds),
                           Optional(item.medianSeconds), item.answerChanges,
                           item.flags.isEmpty() ? QVariant() : QVariant(item.flags.join(u"; "_s))});
    }
    return table;
}

// One row per question, one column per answer of the bank: how many chose it.
ReportTable ChoicesTable(const Report &report)
{
    int answers = 0;
    for (const ItemStats &item : report.items)
        for (const ChoiceCount &c : item.choices)
            answers = std::max(answers, c.bankAnswer);

    ReportTable table;
    table.key = u"Отговори"_s;
    table.title = u"Избрани отговори"_s;
    table.columns = {{u"№"_s, CellKind::Integer}, {u"Видели"_s, CellKind::Integer},
                     {u"Верен отговор"_s, CellKind::Text}};
    for (int k = 1; k <= answers; ++k)
        table.columns.append({u"Отг. %1"_s.arg(k), CellKind::Integer});
    table.columns.append({u"Без отговор"_s, CellKind::Integer});

    for (const ItemStats &item : report.items) {
        QVariantList row{item.bankNumber, item.seen, QVariant()};
        QStringList correct;
        for (int k = 1; k <= answers; ++k)
            row.append(QVariant());
        for (const ChoiceCount &c : item.choices) {
            if (c.bankAnswer < 1 || c.bankAnswer > answers)
                continue;
            row[2 + c.bankAnswer] = c.count;
            if (c.correct)
                correct << QString::number(c.bankAnswer);
        }
        row[2] = correct.isEmpty() ? QVariant() : QVariant(correct.join(u", "_s));
        row.append(item.unanswered);
        table.rows.append(row);
    }
    return table;
}

ReportTable TestTable(const Report &report)
{
    const ReportFilter &f = report.filter;
    ReportTable table;
    table.key = u"Тестът"_s;
    table.title = u"Тестът"_s;
    table.columns = {{u"Показател"_s, CellKind::Text}, {u"Стойност"_s, CellKind::Share, 2}};
    table.rows = {
        {u"Код на теста"_s, f.testCode},
        {u"Класове"_s, f.classes.isEmpty() ? u"всички"_s : f.classes.join(u", "_s)},
        {u"От дата"_s, f.from.isValid() ? QVariant(DateText(f.from)) : QVariant()},
        {u"До дата"_s, f.to.isValid() ? QVariant(DateText(f.to)) : QVariant()},
        {u"Опити"_s, int(report.attempts.size())},
        {u"Метод"_s, MethodName(report.test.method)},
        {u"Надеждност"_s, Optional(report.test.reliability)},
        {u"Стандартна грешка на измерването, процентни пункта"_s, Optional(report.test.standardError)},
        {u"Въпроси в надеждността"_s, report.test.questions},
        {u"Завършени опити в надеждността и корелациите"_s, report.test.attempts},
    };
    return table;
}

} // namespace

QList<ReportTable> ReportTables(const Report &report)
{
    return {AttemptsTable(report), ClassTable(report), GradesTable(report),
            ItemsTable(report),    ChoicesTable(report), TestTable(report)};
}

ReportTable AttemptTable(const AttemptDetail &detail)
{
    ReportTable table;
    table.key = u"Опит"_s;
    table.title = u"Въпрос по въпрос"_s;
    table.columns = {
        {u"№"_s, CellKind::Integer},
        {u"Въпрос"_s, CellKind::Text, 0, true, true},
        {u"Избран отговор"_s, CellKind::Integer},
        {u"Верен отговор"_s, CellKind::Integer},
        {u"Резултат"_s, CellKind::Text},
        {u"Тегло"_s, CellKind::Number, 2},
        {u"Секунди"_s, CellKind::Integer},
        {u"Избори"_s, CellKind::Integer},
    };
    struct Line
    {
        int number;
        const AttemptAnswer *answer;
    };
    QList<Line> lines;
    for (const AttemptAnswer &a : detail.answers)
        lines.append({a.bankNumber, &a});
    for (int number : detail.notShown)
        lines.append({number, nullptr});
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.number < b.number; });
    for (const Line &line : std::as_const(lines)) {
        const QString text = detail.texts.value(line.number);
        const QVariant question = text.isEmpty() ? QVariant() : QVariant(text);
        if (!line.answer) {
            table.rows.append({line.number, question, QVariant(), QVariant(), u"не е показан"_s, QVariant(), QVariant(),
                               QVariant()});
            continue;
        }
        const AttemptAnswer &a = *line.answer;
        const QString result = a.validity == 1 ? u"верен"_s : a.validity == 0 ? u"без отговор"_s : u"грешен"_s;
        table.rows.append({line.number, question, a.entered > 0 ? QVariant(a.entered) : QVariant(), a.correctAnswer,
                           result, a.weight, a.seconds, a.selections});
    }
    return table;
}

QStringList AttemptHeading(const AttemptDetail &detail)
{
    const AttemptRow &a = detail.row;
    QStringList lines;
    lines << u"Ученик: %1, клас %2, № %3"_s.arg(a.name, a.className, a.numberInClass);
    lines << u"Тест %1"_s.arg(a.testCode);
    const QString time = a.started.isValid() ? a.started.toString(u"dd.MM.yyyy HH:mm"_s) : u"—"_s;
    if (a.dateFromFile)
        lines << u"Без ред за регистрация: няма собствена дата; файлът е записан последно на %1 (копиране на файла "
                 "променя тази дата)"_s.arg(time);
    else
        lines << u"Дата и час: %1"_s.arg(time);
    if (a.percent) {
        const TableColumn percent{QString(), CellKind::Percent, *a.percent == std::floor(*a.percent) ? 0 : 2};
        lines << u"Процент: %1 %, оценка: %2"_s.arg(FormatCell(*a.percent, percent), a.grade);
    } else {
        lines << u"Прекъснат опит: без процент и оценка"_s;
    }
    int right = 0, wrong = 0, empty = 0;
    for (const AttemptAnswer &answer : detail.answers) {
        right += answer.validity == 1 ? 1 : 0;
        wrong += answer.validity == -1 ? 1 : 0;
        empty += answer.validity == 0 ? 1 : 0;
    }
    QString counts = u"Показани въпроси: %1 (верни %2, грешни %3, без отговор %4)"_s.arg(detail.answers.size())
                         .arg(right)
                         .arg(wrong)
                         .arg(empty);
    if (a.totalSeconds)
        counts += u"; време: %1 s"_s.arg(*a.totalSeconds);
    lines << counts;
    lines << u"Помощта „?“ и исканията „Оцени“ не се записват във файла с резултати, затова не са показани."_s;
    lines << u"Файл: %1"_s.arg(a.sourceFile);
    return lines;
}

QString FormatCell(const QVariant &value, const TableColumn &column)
{
    if (!value.isValid() || value.isNull())
        return u"—"_s;
    static const QLocale locale = BulgarianLocale();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return locale.toString(value.toLongLong());
    case QMetaType::Double:
        if (column.kind == CellKind::Integer)
            return locale.toString(std::llround(value.toDouble()));
        return locale.toString(value.toDouble(), 'f', column.decimals);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(u"dd.MM.yyyy HH:mm"_s);
    case QMetaType::QDate:
        return DateText(value.toDate());
    default:
        return value.toString();
    }
}

QString MethodName(const QString &method)
{
    if (method.compare(u"Cronbach alpha"_s, Qt::CaseInsensitive) == 0)
        return u"алфа на Кронбах"_s;
    return method;
}

QString FilterDescription(const ReportFilter &filter)
{
    QStringList parts;
    parts << (filter.testCode.isEmpty() ? u"Всички тестове"_s : u"Тест %1"_s.arg(filter.testCode));
    if (filter.classes.isEmpty())
        parts << u"всички класове"_s;
    else
        parts << (filter.classes.size() == 1 ? u"клас %1"_s : u"класове %1"_s).arg(filter.classes.join(u", "_s));
    if (filter.from.isValid() && filter.to.isValid())
        parts << u"от %1 до %2"_s.arg(DateText(filter.from), DateText(filter.to));
    else if (filter.from.isValid())
        parts << u"от %1"_s.arg(DateText(filter.from));
    else if (filter.to.isValid())
        parts << u"до %1"_s.arg(DateText(filter.to));
    else
        parts << u"всички дати"_s;
    return parts.join(u" · "_s);
}

} // namespace dlt::results
