#include "assess/results.h"

#include "assess/labfiles.h"

#include "bank/textnumber.h"
#include "config/cp1251.h"

#include <QLocale>

#include <QFile>

#include <array>


using namespace Qt::StringLiterals;

namespace dlt {

namespace {

// The question's texts that hold numbers are written as numbers.
QString NumberField(const QString &text)
{
    return BlankSigned(LeadingNumber(text));
}

// A text that comes from outside the program (an entry of the student, a grade text of the
// configuration) as one field: no separator, line break or other control character of its
// own (the byte of U+0098 stops a strict reader of the code page), and nothing a
// spreadsheet would take for a formula or for the opening quote of a quoted field.
QString TextField(const QString &entry)
{
    QString field = CleanEntry(entry);
    for (QChar &c : field) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    if (field.startsWith(u'"'))
        return u"'"_s + field;
    return SpreadsheetSafe(field);
}

} // namespace

QString BuildResultsFileName(const QString &testCode, qint16 setting33, qint16 setting37)
{
    const bool csv = setting37 == 1 || setting37 == 2;
    return u"\\TEST\\"_s + testCode + ResultsNumberPart(setting33) + (csv ? u".CSV"_s : u".TXT"_s);
}

QChar FieldSeparator(qint16 setting37)
{
    // Values 5 and above once joined the fields with the character of code 0, which
    // spreadsheets do not split on; they share the tab of the other ".TXT" kinds.
    if (setting37 == 1 || setting37 == 2)
        return u',';
    return u'\t';
}

qint32 MinimumInterval(qint16 setting39)
{
    switch (setting39) {
    case 1:
        return 2400;
    case 2:
        return 5400;
    case 3:
        return 2 * 3600;
    case 4:
        return 4 * 3600;
    case 5:
        return 8 * 3600;
    case 6:
        return 24 * 3600;
    default:
        return 0;
    }
}

bool RepeatTooEarly(const QDateTime &lastWrite, const QDateTime &now, qint16 setting39)
{
    const qint32 interval = MinimumInterval(setting39);
    if (interval == 0 || !lastWrite.isValid() || !now.isValid())
        return false;
    // A file written "after now" refuses too: setting the clock back must not open a way
    // past the pause. After a flat clock battery the teacher sets the clock right.
    return lastWrite.secsTo(now) < interval;
}

QString ReplaceCommas(const QString &text)
{
    QString result = text;
    result.replace(u',', u' ');
    return result;
}

QString CleanEntry(const QString &text)
{
    // Tabs and line breaks would split a field or a line of the file, as a comma would.
    QString result = ReplaceCommas(text);
    for (QChar &c : result) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return result;
}

QString SpreadsheetSafe(const QString &field)
{
    // A name such as "=HYPERLINK(...)" must not run as a formula when a teacher opens the
    // file; the apostrophe makes Calc and Excel show the entry as typed.
    if (!field.isEmpty()) {
        const QChar first = field.front();
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@')
            return u"'"_s + field;
    }
    return field;
}

QString RegistrationLine(const QString &testCode, const StudentEntries &who, const QDateTime &at,
                         const QString &choiceOrder, QChar separator)
{
    const QStringList fields{
        testCode,
        TextField(who.className),
        TextField(who.number),
        TextField(who.name),
        u" Дата "_s,
        QLocale::c().toString(at, u"MM-dd-yyyy"_s),
        u" Час "_s,
        QLocale::c().toString(at, u"HH:mm:ss"_s),
        u" Вид пермутация "_s,
        choiceOrder,
    };
    return fields.join(separator);
}

QString ReportLine(const QString &percentText, const QString &gradeText, QChar separator)
{
    const QStringList fields{
        u"% успеваемост: "_s,
        percentText,
        u"Словесна оценка "_s,
        TextField(gradeText),
        u" Въпрос "_s,
        u" Отговор "_s,
        u" Валидност "_s,
        u"Тежест "_s,
        u" Секунди "_s,
        u"Опити"_s,
    };
    return fields.join(separator);
}

std::optional<QString> QuestionLine(const RunState &run, const TestBank &bank, const QString &testCode,
                                    const StudentEntries &who, int f, QChar separator)
{
    if (f < 1 || f >= QuestionSlots)
        return std::nullopt;
    const qint16 chosen = run.ChosenAnswer[f];
    if (chosen < 0)
        return std::nullopt;

    // The entered answer is the answer-list row shown in the chosen slot.
    double entered = 0;
    if (chosen > 0 && chosen <= run.ChoiceOrder.size())
        entered = LeadingNumber(QString(run.ChoiceOrder[chosen - 1]));
    int validity = -1;
    if (chosen == run.CorrectChoice[f])
        validity = 1;
    else if (chosen == 0)
        validity = 0;

    const QStringList fields{
        testCode,
        TextField(who.className),
        TextField(who.number),
        TextField(who.name),
        BlankSigned(f),
        BlankSigned(entered),
        BlankSigned(validity) + u"_"_s + NumberField(bank.correctAnswerRow(f)),
        NumberField(bank.weightRow(f)),
        BlankSigned(run.QuestionSeconds[f]),
        BlankSigned(run.Attempts[f]),
    };
    return fields.join(separator);
}

QByteArray EncodeLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += EncodeCp1251(line);
        bytes += "\r\n";
    }
    return bytes;
}

bool WriteAll(QIODevice &device, const QByteArray &bytes, QString *error)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            if (error)
                *error = device.errorString();
            return false;
        }
        done += n;
    }
    return true;
}


} // namespace dlt
