// A test as its author edits it: the fields of bank.json, each in the form a teacher types it,
// and the pictures' files by the names the bank gives them. Read from a bank folder (or the
// program's resources), written back as bank.json and the pictures beside it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dlt {

struct AuthorQuestion
{
    QString text;
    QString hint;
    bool hasHint = true; // false: no "hint" at all (the check warns); true with "" is none on purpose
    QStringList choices;
    int correct = 1;           // 1..choiceCount
    QString weight = QStringLiteral("1");
    QString explanation;
    QString auxiliary;
    QString picture;            // file name inside the bank folder, empty when none
    QString explanationPicture; // file name inside the bank folder, empty when none
};

struct AuthorBank
{
    QString title;
    QString topic;
    QString author;
    QString code;
    int choiceCount = 3;
    QString expectedResults; // multi-line texts hold "\n" between lines
    QString directions;
    QString textbooksHeading;
    QStringList books;
    QString openingPicture;
    QList<AuthorQuestion> questions;

    // The bytes of every picture file the bank names, by its name.
    QHash<QString, QByteArray> pictureFiles;

    // Every picture name in use, opening picture first, each once.
    QStringList pictureNames() const;
    // A question with choiceCount empty choices.
    AuthorQuestion newQuestion() const;
};

// Reads bank.json and the pictures it names from a folder (a resource path such as ":/bank"
// too). It takes what TestBank::load takes; a bank.json that is not JSON, or not an object,
// gives nothing and one sentence in *error. Faults of content (a missing picture, a wrong
// answer number) are kept as they are, for the check to name.
std::optional<AuthorBank> ReadAuthorBank(const QString &folder, QString *error = nullptr);

// bank.json for the bank: keys in the order of the format's description, a multi-line text as
// a list of lines, a weight as a number when it is one.
QByteArray AuthorBankJson(const AuthorBank &bank);

// Writes bank.json and every picture file into the folder (made when missing). False and a
// sentence in *error when a file cannot be written.
bool WriteAuthorBank(const AuthorBank &bank, const QString &folder, QString *error = nullptr);

} // namespace dlt
