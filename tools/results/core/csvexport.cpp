/*
 * Turns a finished report into one CSV text and writes it to disk. ReportCsv builds the tables
 * from top to bottom, each cell going through a small formatter for its kind and each line through
 * Row; it calculates no statistics itself. WriteReportCsv puts the byte order mark before that
 * text and replaces the target file only when everything was written.
 */
#include "tools/results/core/csvexport.h"

#include "assess/results.h"
#include "config/fileerrors.h"

#include <QLocale>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

// A text field: quoted when it holds a comma, a quote or a line break; an entry that a
// spreadsheet would take for a formula gets an apostrophe first.
QString Text(const QString &text)
{
    // The formula guard comes first, so that its apostrophe lands inside the quotes and not before
    // them.
    QString field = SpreadsheetSafe(text);
    if (field.contains(u',') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r')) {
        // Inner quotes are doubled before the outer pair is added, else the outer pair would be
        // doubled too: a"b becomes "a""b".
        field.replace(u"\""_s, u"\"\""_s);
        field = u'"' + field + u'"';
    }
    return field;
}

// Fixed decimals first, then the zeros at the end are cut. QString::number ignores the system's
// locale, so the separator is a point even where the locale writes a comma, which would split the
// cell.
QString Number(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // 60.50 -> 60.5, 75.00 -> 75
    if (text.contains(u'.')) {
        // Zeros are cut only after a point was found; without that test 100 with no decimals would
        // shrink to 1.
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A small negative value rounds to this: -0.001 with two decimals is "-0.00", cut to "-0".
    if (text == u"-0")
        text = u"0"_s;
    return text;
}

// A value that does not exist leaves its cell empty, so it cannot be mistaken for a measured 0.
QString Optional(const std::optional<double> &value, int decimals)
{
    return value ? Number(*value, decimals) : QString();
}

// Joins the fields as they are: free text must have gone through Text before, or a comma in it
// would shift the columns.
QString Row(const QStringList &fields)
{
    return fields.join(u',') + u"\r\n"_s;
}

} // namespace

QByteArray ReportCsv(const Report &report)
{
    QString out;
    const ReportFilter &f = report.filter;
    out += Row({Text(u"Отчет за резултатите"_s)});
    out += Row({Text(u"Тест"_s), Text(f.testCode.isEmpty() ? u"всички"_s : f.testCode)});
    out += Row({Text(u"Класове"_s), Text(f.classes.isEmpty() ? u"всички"_s : f.classes.join(u", "_s))});
    // A bound that was not set is an invalid date and leaves the cell empty.
    out += Row({Text(u"От"_s), f.from.isValid() ? f.from.toString(u"dd.MM.yyyy"_s) : QString()});
    out += Row({Text(u"До"_s), f.to.isValid() ? f.to.toString(u"dd.MM.yyyy"_s) : QString()});

    // The empty line that parts two tables is written at the start of the later one.
    out += u"\r\n"_s + Row({Text(u"Опити"_s)});
    out += Row({Text(u"Клас"_s), Text(u"№ в клас"_s), Text(u"Име"_s), Text(u"Дата и час"_s), Text(u"Процент"_s),
                Text(u"Оценка"_s), Text(u"Време [s]"_s), Text(u"Достигнати въпроси"_s), Text(u"Прекъснат"_s),
                Text(u"Файл"_s), Text(u"Дата на файла"_s)});
    for (const AttemptRow &a : report.attempts) {
        // An attempt without a registration line has no date of its own: the file's is told apart.
        const QString time = a.started.isValid() ? a.started.toString(u"dd.MM.yyyy HH:mm:ss"_s) : QString();
        // The time goes into one of two columns: the fourth when the attempt has its own date, the
        // last when it was taken from the file. The other stays empty, and the cells must keep the
        // order of the heading above.
        out += Row({Text(a.className), Text(a.numberInClass), Text(a.name), a.dateFromFile ? QString() : time,
                    Optional(a.percent, 2), Text(a.grade), a.totalSeconds ? QString::number(*a.totalSeconds) : QString(),
                    QString::number(a.questionsReached), Text(a.interrupted ? u"да"_s : u"не"_s), Text(a.sourceFile),
                    a.dateFromFile ? time : QString()});
    }

    const ClassSummary &s = report.summary;
    out += u"\r\n"_s + Row({Text(u"Класът"_s)});
    out += Row({Text(u"Завършени опити"_s), QString::number(s.count)});
    out += Row({Text(u"Прекъснати опити"_s), QString::number(s.interrupted)});
    // With no finished attempt there is no mean or median to tell, so these rows are left out
    // instead of showing zeros.
    if (s.count > 0) {
        out += Row({Text(u"Среден процент"_s), Number(s.mean, 2)});
        out += Row({Text(u"Медиана"_s), Number(s.median, 2)});
        out += Row({Text(u"Стандартно отклонение"_s), Number(s.standardDeviation, 2)});
        out += Row({Text(u"Най-нисък процент"_s), Number(s.lowest, 2)});
        out += Row({Text(u"Най-висок процент"_s), Number(s.highest, 2)});
    }
    out += Row({Text(u"Оценка"_s), Text(u"Брой"_s)});
    for (const GradeCount &g : s.distribution)
        out += Row({Text(g.grade), QString::number(g.count)});

    out += u"\r\n"_s + Row({Text(u"Въпроси"_s)});
    out += Row({Text(u"№ въпрос"_s), Text(u"Текст"_s), Text(u"Тежест"_s), Text(u"Видели"_s), Text(u"Без отговор"_s),
                Text(u"Дял верни"_s), Text(u"Дискриминация (27 %)"_s), Text(u"Опити в групите"_s),
                Text(u"Корелация с останалите"_s), Text(u"Опити в корелацията"_s),
                Text(u"Средно време [s]"_s), Text(u"Медиана на времето [s]"_s), Text(u"Смени на отговора"_s),
                Text(u"Избрани отговори"_s), Text(u"За преглед"_s)});
    for (const ItemStats &i : report.items) {
        QStringList choices;
        // One entry per answer, joined by "; " into a single cell: answer 2, correct and chosen 14
        // times, reads "2 (верен): 14".
        for (const ChoiceCount &c : i.choices)
            choices.append(u"%1%2: %3"_s.arg(c.bankAnswer).arg(c.correct ? u" (верен)"_s : QString()).arg(c.count));
        // Fifteen cells in the order of the fifteen headings above; a new column has to be added
        // in both places.
        out += Row({QString::number(i.bankNumber), Text(i.text), Number(i.weight, 3), QString::number(i.seen),
                    QString::number(i.unanswered), Optional(i.facility, 3), Optional(i.discrimination, 3),
                    QString::number(i.groupSeen), Optional(i.itemRestCorrelation, 3),
                    QString::number(i.correlationAttempts), Optional(i.meanSeconds, 1), Optional(i.medianSeconds, 1),
                    QString::number(i.answerChanges), Text(choices.join(u"; "_s)), Text(i.flags.join(u"; "_s))});
    }

    out += u"\r\n"_s + Row({Text(u"Тестът"_s)});
    // This table has three columns: label, method, value. Rows without a method keep an empty
    // second cell so that the values stay in line.
    out += Row({Text(u"Надеждност"_s), Text(report.test.method), Optional(report.test.reliability, 3)});
    out += Row({Text(u"Стандартна грешка на измерването [процентни пункта]"_s), QString(),
                Optional(report.test.standardError, 2)});
    out += Row({Text(u"Въпроси в надеждността"_s), QString(), QString::number(report.test.questions)});
    out += Row({Text(u"Завършени опити в надеждността"_s), QString(), QString::number(report.test.attempts)});
    return out.toUtf8();
}

bool WriteReportCsv(const Report &report, const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file and renames it on commit, so a failure leaves an
    // earlier report at this path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = u"%1 не може да се запише: %2"_s.arg(path, dlt::WriteFailure(file));
        return false;
    }
    file.write("\xEF\xBB\xBF");
    file.write(ReportCsv(report));
    // The writes above are not checked one by one: QSaveFile remembers a write error and commit
    // then returns false.
    if (!file.commit()) {
        if (error)
            *error = u"%1 не може да се запише: %2"_s.arg(path, dlt::WriteFailure(file));
        return false;
    }
    return true;
}

} // namespace dlt::results
