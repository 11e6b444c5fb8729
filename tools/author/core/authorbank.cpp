/*
 * Moves a test between a folder on disk and an AuthorBank in memory. Reading parses bank.json
 * leniently, giving absent fields defaults, and then loads the bytes of the pictures that the bank
 * names. Writing goes the other way: the pictures are saved under their names and the JSON after
 * them, so a bank read from one folder can be saved whole into another. Both directions take the
 * picture list from pictureNames(), and a pair of helpers converts multi-line text to and from the
 * JSON forms.
 */
#include "tools/author/core/authorbank.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

// A text or a list of lines, as bank.json allows both.
QString Lines(const QJsonValue &value)
{
    // A list element that is not a string becomes an empty line, so the line count is kept: ["a",
    // 5, "b"] gives "a", "", "b".
    if (value.isArray()) {
        QStringList lines;
        for (const QJsonValue &line : value.toArray())
            lines << line.toString();
        return lines.join(u'\n');
    }
    // An absent or non-string value gives an empty text. The pair \r\n must go first; replacing \r
    // alone before it would turn each Windows line end into two.
    QString text = value.toString();
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

// The inverse of Lines(): one line stays a plain string, more become an array. Empty parts are
// kept, so "a\n" is written as ["a", ""] and reads back as "a\n".
QJsonValue LinesValue(const QString &text)
{
    if (!text.contains(u'\n'))
        return text;
    QJsonArray lines;
    for (const QString &line : text.split(u'\n'))
        lines.append(line);
    return lines;
}

// Accepts a number or a number typed as text. Fifteen significant digits keep 0.1 as "0.1" and 2
// as "2"; an absent value gives an empty text, which toInt() in the callers turns into 0.
QString NumberText(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString().trimmed();
}

// Decides which weights are written as JSON numbers: "2" and "0.5" match, while "1,5", ".5" and
// "-1" do not.
const QRegularExpression PlainDecimal(u"^[0-9]+(\\.[0-9]+)?$"_s);

} // namespace

// Each non-empty name once, in order of first use, so a picture shared by several questions is
// read and written a single time.
QStringList AuthorBank::pictureNames() const
{
    QStringList names;
    auto add = [&names](const QString &name) {
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    };
    add(openingPicture);
    for (const AuthorQuestion &question : questions) {
        add(question.picture);
        add(question.explanationPicture);
    }
    return names;
}

AuthorQuestion AuthorBank::newQuestion() const
{
    AuthorQuestion question;
    for (int i = 0; i < choiceCount; ++i)
        question.choices << QString();
    return question;
}

// Fails only when bank.json cannot be opened, is not valid JSON or has no object at its top. The
// caller may pass a null error.
std::optional<AuthorBank> ReadAuthorBank(const QString &folder, QString *error)
{
    const QDir dir(folder);
    QFile file(dir.filePath(u"bank.json"_s));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"Папката %1 няма файл bank.json."_s.arg(QDir::toNativeSeparators(folder));
        return std::nullopt;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = u"Файлът bank.json в %1 не е тест: %2 (знак %3)."_s.arg(
                QDir::toNativeSeparators(folder), parse.errorString(), QString::number(parse.offset));
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    AuthorBank bank;
    bank.title = root.value(u"title"_s).toString();
    bank.topic = root.value(u"topic"_s).toString();
    bank.author = root.value(u"author"_s).toString();
    bank.code = root.value(u"code"_s).toString();
    bank.choiceCount = NumberText(root.value(u"choiceCount"_s)).toInt();
    bank.expectedResults = Lines(root.value(u"expectedResults"_s));
    bank.directions = Lines(root.value(u"directions"_s));
    const QJsonObject textbooks = root.value(u"textbooks"_s).toObject();
    bank.textbooksHeading = textbooks.value(u"heading"_s).toString();
    for (const QJsonValue &book : textbooks.value(u"books"_s).toArray())
        bank.books << book.toString();
    bank.openingPicture = root.value(u"openingPicture"_s).toString();
    for (const QJsonValue &value : root.value(u"questions"_s).toArray()) {
        const QJsonObject object = value.toObject();
        AuthorQuestion question;
        question.text = Lines(object.value(u"text"_s));
        // Kept apart from the text so that a hint that is present but empty survives saving.
        question.hasHint = object.contains(u"hint"_s);
        question.hint = Lines(object.value(u"hint"_s));
        for (const QJsonValue &choice : object.value(u"choices"_s).toArray())
            question.choices << Lines(choice);
        question.correct = NumberText(object.value(u"correct"_s)).toInt();
        // Only an absent weight counts as 1; one that is present is kept as text, even if it is no
        // number.
        question.weight = object.contains(u"weight"_s) ? NumberText(object.value(u"weight"_s)) : u"1"_s;
        question.explanation = Lines(object.value(u"explanation"_s));
        question.auxiliary = object.value(u"auxiliary"_s).toString();
        question.picture = object.value(u"picture"_s).toString();
        question.explanationPicture = object.value(u"explanationPicture"_s).toString();
        bank.questions << question;
    }
    // A picture that cannot be read, or has an absolute path, simply gets no entry in
    // pictureFiles; the bank still loads.
    for (const QString &name : bank.pictureNames()) {
        QFile picture(dir.filePath(QDir::cleanPath(name)));
        if (!QDir::isAbsolutePath(name) && picture.open(QIODevice::ReadOnly))
            bank.pictureFiles.insert(name, picture.readAll());
    }
    return bank;
}

QByteArray AuthorBankJson(const AuthorBank &bank)
{
    QJsonObject root;
    // Leaves empty texts out of the object; reading gives them back as empty.
    auto put = [](QJsonObject &object, const QString &key, const QString &text) {
        if (!text.isEmpty())
            object.insert(key, LinesValue(text));
    };
    put(root, u"title"_s, bank.title);
    put(root, u"topic"_s, bank.topic);
    put(root, u"author"_s, bank.author);
    root.insert(u"code"_s, bank.code);
    root.insert(u"choiceCount"_s, bank.choiceCount);
    put(root, u"expectedResults"_s, bank.expectedResults);
    put(root, u"directions"_s, bank.directions);
    if (!bank.textbooksHeading.isEmpty() || !bank.books.isEmpty())
        root.insert(u"textbooks"_s,
                    QJsonObject{{u"heading"_s, bank.textbooksHeading}, {u"books"_s, QJsonArray::fromStringList(bank.books)}});
    put(root, u"openingPicture"_s, bank.openingPicture);
    QJsonArray questions;
    for (const AuthorQuestion &question : bank.questions) {
        QJsonObject object;
        object.insert(u"text"_s, LinesValue(question.text));
        if (question.hasHint)
            object.insert(u"hint"_s, LinesValue(question.hint));
        QJsonArray choices;
        for (const QString &choice : question.choices)
            choices.append(LinesValue(choice));
        object.insert(u"choices"_s, choices);
        object.insert(u"correct"_s, question.correct);
        // "2.50" is stored as the number 2.5 and reads back as "2.5"; "1,5" stays a string, just
        // as typed.
        const QString weight = question.weight.trimmed();
        if (PlainDecimal.match(weight).hasMatch())
            object.insert(u"weight"_s, weight.toDouble());
        else
            object.insert(u"weight"_s, weight);
        put(object, u"explanation"_s, question.explanation);
        put(object, u"auxiliary"_s, question.auxiliary);
        put(object, u"picture"_s, question.picture);
        put(object, u"explanationPicture"_s, question.explanationPicture);
        questions.append(object);
    }
    root.insert(u"questions"_s, questions);
    // QJsonObject keeps its keys sorted; the order of bank.json does not matter to the loader.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Stops at the first failure. Pictures saved before it stay in the folder.
bool WriteAuthorBank(const AuthorBank &bank, const QString &folder, QString *error)
{
    const QDir dir(folder);
    auto write = [&](const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        // A picture name may hold subfolders, which are created here.
        if (!QDir().mkpath(QFileInfo(path).path())) {
            if (error)
                *error = u"Папката %1 не може да бъде създадена."_s.arg(QDir::toNativeSeparators(QFileInfo(path).path()));
            return false;
        }
        // QSaveFile replaces the target only at commit(), so a failed write leaves the earlier
        // file as it was.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            if (error)
                *error = u"Файлът %1 не може да бъде записан: %2."_s.arg(QDir::toNativeSeparators(path), file.errorString());
            return false;
        }
        return true;
    };
    // Names without loaded bytes are passed over without an error. The path is cleaned before the
    // check for "..", so "a/../../x.png" is seen as "../x.png" and skipped.
    for (const QString &name : bank.pictureNames()) {
        const auto found = bank.pictureFiles.constFind(name);
        if (found != bank.pictureFiles.cend() && !QDir::isAbsolutePath(name) && !QDir::cleanPath(name).startsWith(u".."_s)
            && !write(QDir::cleanPath(name), *found))
            return false;
    }
    // Written last, so the old bank.json is replaced only after the picture writes have succeeded.
    return write(u"bank.json"_s, AuthorBankJson(bank));
}

} // namespace dlt
