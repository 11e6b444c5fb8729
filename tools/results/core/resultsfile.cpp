#include "tools/results/core/resultsfile.h"

#include "config/cp1251.h"
#include "config/fileerrors.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

// The student's entries and the grade are written with an apostrophe before a first
// character that a spreadsheet would take for a formula or a quote; the apostrophe is not
// part of the entry.
QString EntryText(QStringView field)
{
    QStringView text = field.trimmed();
    if (text.size() >= 2 && text.front() == u'\'') {
        const QChar next = text[1];
        if (next == u'=' || next == u'+' || next == u'-' || next == u'@' || next == u'"')
            text = text.mid(1);
    }
    return text.toString();
}

// A whole number in blank-signed form (" 7", "-1"); nothing when the field is not one.
std::optional<int> WholeNumber(QStringView field)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A number in blank-signed form, a fraction without the zero before the point (" .5").
std::optional<double> Number(QStringView field)
{
    const QStringView text = field.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = text.toDouble(&ok);
    if (!ok) {
        // ".5" and "-.5": QString's reader wants the digit before the point.
        QString padded = text.toString();
        padded.insert(padded.startsWith(u'-') ? 1 : 0, u'0');
        value = padded.toDouble(&ok);
    }
    return ok ? std::optional<double>(value) : std::nullopt;
}

// "MM-dd-yyyy" and "HH:mm:ss" as the registration line writes them.
QDateTime RegistrationTime(QStringView date, QStringView time)
{
    const QStringView d = date.trimmed();
    const QStringView t = time.trimmed();
    if (d.size() != 10 || d[2] != u'-' || d[5] != u'-' || t.size() != 8 || t[2] != u':' || t[5] != u':')
        return {};
    bool ok[6] = {};
    const int month = d.mid(0, 2).toInt(&ok[0]);
    const int day = d.mid(3, 2).toInt(&ok[1]);
    const int year = d.mid(6, 4).toInt(&ok[2]);
    const int hour = t.mid(0, 2).toInt(&ok[3]);
    const int minute = t.mid(3, 2).toInt(&ok[4]);
    const int second = t.mid(6, 2).toInt(&ok[5]);
    for (bool b : ok) {
        if (!b)
            return {};
    }
    const QDate onDay(year, month, day);
    const QTime atTime(hour, minute, second);
    if (!onDay.isValid() || !atTime.isValid())
        return {};
    return QDateTime(onDay, atTime);
}

// The separator of one line: a tab, else the character of code 0, else a comma. The
// student's entries never hold a tab or a comma, so a line's fields split only one way.
QChar SeparatorOf(QStringView line)
{
    if (line.contains(u'\t'))
        return u'\t';
    if (line.contains(QChar(0)))
        return QChar(0);
    return u',';
}

QString Digest(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

struct Identity
{
    QString testCode, className, numberInClass, name;
    friend bool operator==(const Identity &, const Identity &) = default;
};

// Groups a file's lines into attempts. A run on one machine writes its registration line,
// then (if it is finished) its report block, before the next run registers; so a report
// block belongs to the registration just before it when the names agree, and a registration
// followed by anything else was cut off.
class Pairing
{
public:
    Pairing(const QString &fileName, const QDateTime &fileTime) : m_fileName(fileName), m_fileTime(fileTime) {}

    void registration(AttemptRecord attempt, const Identity &who, QString keyText)
    {
        closeBlock();
        closeRegistration();
        attempt.testCode = who.testCode;
        attempt.className = who.className;
        attempt.numberInClass = who.numberInClass;
        attempt.name = who.name;
        attempt.registered = true;
        m_registration = std::move(attempt);
        m_registrationKey = std::move(keyText);
    }

    void report(int line, std::optional<double> percent, const QString &grade, const QString &keyText)
    {
        closeBlock();
        AttemptRecord attempt;
        attempt.line = line;
        attempt.reported = true;
        attempt.percent = percent;
        attempt.grade = grade;
        m_block = std::move(attempt);
        m_blockKey = keyText;
        m_blockIdentity.reset();
    }

    // Returns false when the line repeats a question of its block.
    bool answer(int line, const Identity &who, const AnswerRecord &answer, const QString &keyText)
    {
        if (m_block && m_blockIdentity && !(*m_blockIdentity == who))
            closeBlock();
        if (!m_block) {
            // Answers whose report line is missing (unreadable): kept, as an attempt without
            // a percentage.
            AttemptRecord attempt;
            attempt.line = line;
            m_block = std::move(attempt);
            m_blockKey = u"?"_s;
            m_blockIdentity.reset();
        }
        for (const AnswerRecord &earlier : std::as_const(m_block->answers)) {
            if (earlier.bankNumber == answer.bankNumber)
                return false;
        }
        if (!m_blockIdentity) {
            m_blockIdentity = who;
            m_block->testCode = who.testCode;
            m_block->className = who.className;
            m_block->numberInClass = who.numberInClass;
            m_block->name = who.name;
            // The registration of another student was never finished.
            if (m_registration && !(m_registration->testCode == who.testCode
                                    && m_registration->className == who.className
                                    && m_registration->numberInClass == who.numberInClass
                                    && m_registration->name == who.name))
                closeRegistration();
        }
        m_block->answers.append(answer);
        m_blockKey += u'\n' + keyText;
        return true;
    }

    QList<AttemptRecord> finish()
    {
        closeBlock();
        closeRegistration();
        return std::move(m_attempts);
    }

private:
    // The key text gets the count of its earlier twins in the file, so that two attempts
    // with identical lines (the same second, the same student) stay two.
    QString keyOf(const QString &text)
    {
        const int twins = m_seen[text]++;
        return Digest(text + u"\n#"_s + QString::number(twins));
    }

    void closeRegistration()
    {
        if (!m_registration)
            return;
        m_registration->key = keyOf(m_registrationKey);
        m_attempts.append(*std::move(m_registration));
        m_registration.reset();
    }

    void closeBlock()
    {
        if (!m_block)
            return;
        AttemptRecord attempt = *std::move(m_block);
        m_block.reset();
        if (m_registration) {
            // The block of the registration before it: the registration dates and keys it.
            AttemptRecord joined = *std::move(m_registration);
            m_registration.reset();
            joined.reported = attempt.reported;
            joined.percent = attempt.percent;
            joined.grade = attempt.grade;
            joined.answers = std::move(attempt.answers);
            joined.key = keyOf(m_registrationKey);
            m_attempts.append(std::move(joined));
            return;
        }
        // A block whose registration line is gone (a file started afresh at every run) is
        // dated by the file, which was last written when the block was.
        attempt.started = m_fileTime;
        attempt.key = keyOf(u"B\n"_s + m_blockKey);
        m_attempts.append(std::move(attempt));
    }

    QString m_fileName;
    QDateTime m_fileTime;
    std::optional<AttemptRecord> m_registration;
    QString m_registrationKey;
    std::optional<AttemptRecord> m_block;
    QString m_blockKey;
    std::optional<Identity> m_blockIdentity;
    QHash<QString, int> m_seen;
    QList<AttemptRecord> m_attempts;
};

Identity IdentityOf(const QList<QStringView> &fields)
{
    return Identity{fields[0].trimmed().toString(), EntryText(fields[1]), EntryText(fields[2]), EntryText(fields[3])};
}

QString Joined(const QList<QStringView> &fields, qsizetype count)
{
    QString text;
    for (qsizetype i = 0; i < count && i < fields.size(); ++i) {
        if (i > 0)
            text += u'\t';
        text += fields[i].trimmed();
    }
    return text;
}

} // namespace

std::optional<int> AttemptRecord::totalSeconds() const
{
    if (!reported)
        return std::nullopt;
    int total = 0;
    for (const AnswerRecord &answer : answers)
        total += answer.seconds;
    return total;
}

QString ReadIssue::text() const
{
    if (line > 0)
        return u"%1:%2: %3"_s.arg(file).arg(line).arg(reason);
    return u"%1: %2"_s.arg(file, reason);
}

ReadResult readResults(QByteArrayView bytes, const QString &fileName, const QDateTime &fileTime)
{
    ReadResult result;
    const QString text = DecodeCp1251(bytes);

    Pairing pairing(fileName, fileTime);
    QList<ReadIssue> unreadable;
    qsizetype start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;

        const QList<QStringView> fields = line.split(SeparatorOf(line));
        const QStringView first = fields[0].trimmed();
        auto unreadableLine = [&](const QString &why) { unreadable.append({fileName, lineNumber, why}); };

        if (first == u"Име на теста") {
            result.recognised = true; // a title line
            continue;
        }
        if (first.startsWith(u"% успеваемост")) {
            if (fields.size() < 4 || fields[2].trimmed() != u"Словесна оценка") {
                unreadableLine(u"редът с успеваемостта не може да се прочете"_s);
                continue;
            }
            QStringView percentText = fields[1].trimmed();
            if (percentText.endsWith(u'%'))
                percentText.chop(1);
            const std::optional<double> percent = Number(percentText);
            if (!percent) {
                unreadableLine(u"процентът „%1“ не е число"_s.arg(fields[1].trimmed()));
                continue;
            }
            result.recognised = true;
            pairing.report(lineNumber, percent, EntryText(fields[3]), Joined(fields, 4));
            continue;
        }
        if (fields.size() == 10 && fields[4].trimmed() == u"Дата" && fields[6].trimmed() == u"Час") {
            const QDateTime at = RegistrationTime(fields[5], fields[7]);
            if (!at.isValid() || first.isEmpty()) {
                unreadableLine(u"регистрацията не може да се прочете: датата или часът са повредени"_s);
                continue;
            }
            result.recognised = true;
            AttemptRecord attempt;
            attempt.line = lineNumber;
            attempt.started = at;
            attempt.choiceOrder = fields[9].trimmed().toString();
            pairing.registration(std::move(attempt), IdentityOf(fields), u"R\n"_s + Joined(fields, 10));
            continue;
        }
        if (fields.size() == 10) {
            const std::optional<int> number = WholeNumber(fields[4]);
            const std::optional<int> entered = WholeNumber(fields[5]);
            const QList<QStringView> validityParts = fields[6].split(u'_');
            std::optional<int> validity;
            std::optional<int> correct;
            if (validityParts.size() == 2) {
                validity = WholeNumber(validityParts[0]);
                correct = WholeNumber(validityParts[1]);
            }
            const std::optional<double> weight = Number(fields[7]);
            const std::optional<int> seconds = WholeNumber(fields[8]);
            const std::optional<int> selections = WholeNumber(fields[9]);
            if (number && entered && validity && correct && weight && seconds && selections) {
                if (*number < 1 || *entered < 0 || *validity < -1 || *validity > 1 || *correct < 0 || *weight < 0
                    || *seconds < 0 || *selections < 0 || first.isEmpty()) {
                    unreadableLine(u"редът на въпрос %1 има невъзможна стойност"_s.arg(*number));
                    continue;
                }
                result.recognised = true;
                const AnswerRecord answer{*number, *entered, *validity, *correct, *weight, *seconds, *selections};
                if (!pairing.answer(lineNumber, IdentityOf(fields), answer, Joined(fields, 10)))
                    unreadableLine(u"въпрос %1 се повтаря в същия отчет"_s.arg(*number));
                continue;
            }
        }
        unreadableLine(u"редът не може да се прочете"_s);
    }
    result.lines = lineNumber;
    result.attempts = pairing.finish();
    if (!result.recognised && !unreadable.isEmpty()) {
        // A file of another kind (a note, a spreadsheet) in the folder: one word for it.
        result.issues.append({fileName, 0, u"не е файл с резултати от теста"_s});
    } else {
        result.issues += unreadable;
    }
    return result;
}

ReadResult readResultsFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReadResult result;
        result.issues.append({path, 0, u"файлът не може да се отвори: %1"_s.arg(dlt::ReadFailure(file))});
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ReadResult result;
        result.issues.append({path, 0, u"файлът не може да се прочете: %1"_s.arg(dlt::ReadFailure(file))});
        return result;
    }
    const QDateTime written = QFileInfo(file).lastModified();
    return readResults(bytes, path, written);
}

} // namespace dlt::results
