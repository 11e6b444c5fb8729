// The built-in test: questions, choices, answers, weights, explanations, pictures and
// help texts. Read-only; every access is by group and index, row 0 of a per-question
// group holding a test-level item or an authoring heading.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace dlt {

// The two picture sets: Test_Gra holds explanation pictures, Test_GraD question
// pictures and, at index 0, the opening picture of the start screen.
enum class PictureSet { Explanation, Question };

inline constexpr int MaxQuestions = 69;
inline constexpr int MaxChoices = 6;

class TestBank
{
public:
    // Reads bank.json and the pictures beside it from a folder (a resource path such
    // as ":/bank" works too). On failure returns nothing and fills errors with one
    // plain sentence per fault found.
    static std::optional<TestBank> load(const QString &folder, QStringList *errors = nullptr);

    // List_awtori(0) of Text_wyp: 0 main title, 1 topic, 2 author line, 3 test code,
    // 4 number of questions, 5 number of choices. Beyond row 5: empty.
    QString metadataRow(int row) const;

    // Tex_Vyp(q): question text; q = 0 the expected learning results.
    QString questionText(int q) const;
    // Text_Opis(q) of text_dop: explanation; q = 0 the general directions.
    QString explanation(int q) const;
    // List_awtori(1) of Text_wyp: row 0 its heading, row q the auxiliary material.
    QString auxiliaryRow(int q) const;

    // Distrak(q) of Test_Dis: row 0 the hint (q = 0: the textbooks' heading), rows
    // 1..ChoiceCount the choices in bank order (q = 0: one row per textbook).
    QStringList answerList(int q) const;
    QString answerRow(int q, int row) const; // empty beyond the list's end

    // Otgowori(0) and Otgowori(1): row 0 their heading, row q the correct answer's
    // row number and the weight of question q, as text.
    QString correctAnswerRow(int q) const;
    QString weightRow(int q) const;

    // Grafika_Spi(0) of the set: row q, read as a number, is above 0 when question q
    // has a picture in that set (row 0 of the question set flags the opening picture).
    QString pictureKindRow(PictureSet set, int q) const;
    bool hasPicture(PictureSet set, int q) const;
    // Grafika(q) of the set; a null image when there is none.
    QImage picture(PictureSet set, int q) const;

    int questionCount() const; // metadata row 4 as a number
    int choiceCount() const;   // metadata row 5 as a number

    // Multi-line texts hold "\n" between lines.
    struct Question
    {
        QString text;
        QString hint;
        // No "hint" at all in bank.json (an empty one says "none, on purpose"); for the bank
        // check's review, not kept in the packed bank.
        bool hintOmitted = false;
        QStringList choices;
        QString correct;
        QString weight;
        QString explanation;
        QString auxiliary;
        QImage picture;            // question picture, null when none
        QImage explanationPicture; // null when none
    };

    QStringList metadata;       // 6 rows
    QString expectedResults;
    QString directions;
    QStringList textbooks;      // heading, then one row per book
    QImage openingPicture;
    QVector<Question> questions; // index 0 is question 1
};

// The bank compiled into this build.
const TestBank &BuiltinBank();

} // namespace dlt
