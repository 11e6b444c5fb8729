// The warnings of the bank check. Texts are compared as a reader sees them: case and the
// spacing of lines do not matter, and words are compared by their first letters, so that
// "стекът" and "стека" are one word.
#include "bank/bankreview.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

// Lower case, every run of blanks and line breaks one blank.
QString Plain(const QString &text)
{
    return text.toLower().simplified();
}

// A choice as it may be quoted: plain, without the ";" or "." that ends a statement or a
// sentence.
QString Quotable(const QString &text)
{
    QString plain = Plain(text);
    while (!plain.isEmpty() && (plain.endsWith(u';') || plain.endsWith(u'.')))
        plain.chop(1);
    return plain.trimmed();
}

int AlphanumericCount(const QString &text)
{
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); }));
}

// Whether needle stands in haystack (both plain) as a whole: not inside a longer word or number.
bool ContainsWhole(const QString &haystack, const QString &needle)
{
    if (needle.isEmpty())
        return false;
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at + 1)) {
        const qsizetype end = at + needle.size();
        const bool startsWord = at == 0 || !haystack[at - 1].isLetterOrNumber() || !needle[0].isLetterOrNumber();
        const bool endsWord = end == haystack.size() || !haystack[end].isLetterOrNumber() || !needle.back().isLetterOrNumber();
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// A text for a sentence: on one line, at most 60 characters.
QString Shown(const QString &text)
{
    QString line = text.simplified();
    if (line.size() > 60)
        line = line.left(60).trimmed() + u'…';
    return u"„"_s + line + u"“"_s;
}

const QSet<QString> &CommonWords()
{
    static const QSet<QString> words = {
        u"която"_s, u"който"_s, u"което"_s, u"които"_s, u"това"_s, u"тази"_s, u"този"_s, u"тези"_s, u"като"_s,
        u"защото"_s, u"само"_s, u"още"_s, u"него"_s, u"нея"_s, u"тях"_s, u"след"_s, u"преди"_s, u"при"_s,
        u"без"_s, u"във"_s, u"със"_s, u"към"_s, u"един"_s, u"една"_s, u"едно"_s, u"също"_s, u"вече"_s,
        u"може"_s, u"трябва"_s, u"всички"_s, u"когато"_s, u"така"_s, u"затова"_s, u"тогава"_s, u"всеки"_s,
        u"между"_s, u"върху"_s, u"чрез"_s, u"или"_s, u"ако"_s, u"дори"_s, u"изобщо"_s, u"винаги"_s,
    };
    return words;
}

// The words of a text (letters and digits), by their first five letters; common words left out.
QSet<QString> WordStems(const QString &text, int minimumLength)
{
    static const QRegularExpression word(u"[\\p{L}\\p{N}]+"_s);
    QSet<QString> stems;
    for (auto it = word.globalMatch(text.toLower()); it.hasNext();) {
        const QString w = it.next().captured();
        if (w.size() >= minimumLength && !CommonWords().contains(w))
            stems.insert(w.left(5));
    }
    return stems;
}

// The pieces a choice can be recognised by when it is a program fragment: its statements, cut
// again where a keyword such as then, else, do or and begins a part, and every two
// neighbouring pieces (a wrong order shows only in the pair).
QStringList StatementPieces(const QString &choice)
{
    static const QRegularExpression keyword(u"(?<![\\p{L}\\p{N}_])(?=(then|else|do|begin|end|until|and|or)(?![\\p{L}\\p{N}_]))"_s,
                                            QRegularExpression::UseUnicodePropertiesOption);
    QStringList pieces;
    QList<bool> afterSemicolon;
    for (const QString &statement : Plain(choice).split(u';')) {
        bool first = true;
        for (const QString &part : statement.split(keyword)) {
            if (AlphanumericCount(part) >= 3) {
                pieces.append(part.trimmed());
                afterSemicolon.append(first);
            }
            first = false;
        }
    }
    const qsizetype single = pieces.size();
    for (qsizetype i = 1; i < single; ++i)
        pieces.append(pieces[i - 1] + (afterSemicolon[i] ? u"; "_s : u" "_s) + pieces[i]);
    return pieces;
}

// The words and signs of a choice, in order: names and numbers, ":=", "<>", "<=", ">=", and
// every other sign on its own.
QStringList Tokens(const QString &choice)
{
    static const QRegularExpression token(u"[\\p{L}\\p{N}_]+|:=|<>|<=|>=|\\S"_s, QRegularExpression::UseUnicodePropertiesOption);
    QStringList tokens;
    for (auto it = token.globalMatch(Plain(choice)); it.hasNext();)
        tokens.append(it.next().captured());
    return tokens;
}

// Whether a choice is a program fragment rather than a sentence or a printed result.
bool IsCode(const QString &choice)
{
    return choice.contains(u":="_s) || choice.contains(u';') || choice.contains(u'^');
}

// The units a change is counted in: a fragment's statements and the parts its keywords open
// ("if c", "then s", "else t"), a sentence's or a result's words.
QStringList Units(const QString &choice)
{
    if (!IsCode(choice))
        return Tokens(choice).filter(QRegularExpression(u"[\\p{L}\\p{N}]"_s, QRegularExpression::UseUnicodePropertiesOption));
    static const QRegularExpression keyword(u"(?<![\\p{L}\\p{N}_])(?=(then|else|do|begin|end|until|and|or)(?![\\p{L}\\p{N}_]))"_s,
                                            QRegularExpression::UseUnicodePropertiesOption);
    QStringList units;
    for (const QString &statement : Plain(choice).split(u';'))
        for (const QString &part : statement.split(keyword))
            if (AlphanumericCount(part) >= 1)
                units.append(part.trimmed());
    return units;
}

// The fewest changes that turn one list of units into the other: a unit put in, left out,
// replaced, or two neighbouring units swapped.
int ChangeCount(const QStringList &a, const QStringList &b)
{
    const qsizetype n = a.size(), m = b.size();
    QList<QList<int>> d(n + 1, QList<int>(m + 1, 0));
    for (qsizetype i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

// Whether every token of part stands in whole as often, and whole has more.
bool StrictlyWithin(const QStringList &part, const QStringList &whole)
{
    if (part.size() >= whole.size())
        return false;
    QHash<QString, int> left;
    for (const QString &t : whole)
        ++left[t];
    for (const QString &t : part)
        if (--left[t] < 0)
            return false;
    return true;
}

// Whether an explanation names a wrong choice: quotes it whole, quotes a piece of it (or two
// in its order) that the key does not have, or uses at least a third of its words that the
// key does not. A choice that differs from the key only by what it leaves out cannot be told
// apart, and counts as named; a choice too short for pieces and words must be quoted.
bool NamesChoice(const QString &explanation, const QString &choice, const QString &key)
{
    const QString plainExplanation = Plain(explanation);
    if (ContainsWhole(plainExplanation, Quotable(choice)))
        return true;
    const QStringList keyPieces = StatementPieces(key);
    const QStringList pieces = StatementPieces(choice);
    bool hasOwnPiece = false;
    for (const QString &piece : pieces) {
        if (keyPieces.contains(piece))
            continue;
        hasOwnPiece = true;
        if (ContainsWhole(plainExplanation, piece))
            return true;
    }
    QSet<QString> own = WordStems(choice, 3);
    // A choice too short to have pieces or words ("5", "42") is named only by quoting it.
    if (pieces.isEmpty() && own.isEmpty())
        return false;
    own.subtract(WordStems(key, 3));
    if (own.isEmpty())
        return !hasOwnPiece;
    const QSet<QString> explained = WordStems(explanation, 3);
    const qsizetype found = std::count_if(own.begin(), own.end(), [&](const QString &stem) { return explained.contains(stem); });
    return found >= 1 && found * 3 >= own.size();
}

// A place or letter standing for a choice: "Първият фрагмент", "третия отговор", "отговор Б",
// "B)", and "Вторият" opening a sentence before a verb ("Вторият освобождава...").
QString PositionReference(const QString &text)
{
    static const QRegularExpression ordinalNoun(
        u"(?<![\\p{L}])(първ|втор|трет|четвърт|пет|шест|последн|предпоследн|горн|долн|средн)(ият|ия|ата|ото|ите|и|а|о)?"
        "\\s+(отговор|фрагмент|вариант|избор|възможност|твърдение|алтернатив)\\p{L}*"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression bareOrdinal(
        u"(?:^|[.!?]\\s+)((Първият|Вторият|Третият|Четвъртият|Петият|Шестият|Последният)\\s+\\p{Ll}*[аяеиоу])(?![\\p{L}])"_s,
        QRegularExpression::UseUnicodePropertiesOption);
    // The letter in capitals only: "отговорът в този случай" is no reference.
    static const QRegularExpression letterAfterNoun(
        u"(?<![\\p{L}])(?i:отговор|вариант|избор|букв)\\p{L}*\\s+[„\"(]?[АБВГДЕABCDEF][)\"“”]?(?![\\p{L}\\p{N}])"_s,
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression bareLetter(
        u"(?<![\\p{L}\\p{N}^.@])[(]?[АБВГДЕABCDEF][).](?=\\s|$)"_s, QRegularExpression::UseUnicodePropertiesOption);
    for (const QRegularExpression *pattern : {&ordinalNoun, &bareOrdinal, &letterAfterNoun, &bareLetter}) {
        const QRegularExpressionMatch match = pattern->match(text);
        if (match.hasMatch())
            return (match.lastCapturedIndex() >= 1 && pattern == &bareOrdinal ? match.captured(1) : match.captured()).trimmed();
    }
    return {};
}

// The first content word after a denial opening a choice ("Не е допустимо..." gives
// "допустимо"), or nothing when the choice does not open with one.
QString DeniedWord(const QString &choice)
{
    static const QRegularExpression word(u"[\\p{L}\\p{N}]+"_s);
    static const QSet<QString> denials = {u"не"_s, u"няма"_s, u"нито"_s, u"никога"_s};
    static const QSet<QString> auxiliaries = {u"е"_s, u"се"_s, u"са"_s, u"ще"_s, u"би"_s, u"да"_s, u"може"_s, u"бива"_s};
    QStringList words;
    for (auto it = word.globalMatch(choice.toLower()); it.hasNext() && words.size() < 5;)
        words.append(it.next().captured());
    if (words.isEmpty() || !denials.contains(words.first()))
        return {};
    for (qsizetype i = 1; i < words.size(); ++i)
        if (!auxiliaries.contains(words[i]))
            return words[i].size() >= 5 ? words[i] : QString();
    return {};
}

// Whether the question text uses a word of the same stem without denying it.
bool AffirmsWord(const QString &text, const QString &word)
{
    static const QRegularExpression words(u"[\\p{L}\\p{N}]+"_s);
    const QString stem = word.left(5);
    QString previous;
    for (auto it = words.globalMatch(text.toLower()); it.hasNext();) {
        const QString w = it.next().captured();
        if (w.startsWith(stem) && previous != u"не"_s && previous != u"няма"_s)
            return true;
        if (w != u"е"_s && w != u"се"_s)
            previous = w;
    }
    return false;
}

double Similarity(const QSet<QString> &a, const QSet<QString> &b)
{
    const qsizetype all = (a | b).size();
    return all == 0 ? 0 : double((a & b).size()) / double(all);
}

class Reviewer
{
public:
    explicit Reviewer(const TestBank &bank) : m_bank(bank) {}

    QList<BankWarning> review()
    {
        for (int q = 1; q <= int(m_bank.questions.size()); ++q) {
            const TestBank::Question &question = m_bank.questions[q - 1];
            const int correct = question.correct.toInt();
            if (correct < 1 || correct > question.choices.size())
                continue;
            positionReferences(q, question);
            const bool givenAway = keyGivenAway(q, question, question.choices[correct - 1]);
            keyMuchLonger(q, question, correct);
            hintAndExplanation(q, question, correct);
            nearDuplicates(q, question);
            stemRefutesChoice(q, question);
            keyUnionOfOthers(q, question, correct);
            if (!givenAway)
                keyPieceElsewhere(q, question, correct);
            keyCommonPoint(q, question, correct);
            explanationSwapped(q, question, correct);
            keyOddFirstWord(q, question, correct);
            keyEchoesResult(q, question, correct);
        }
        return m_warnings;
    }

private:
    void warn(BankWarning::Kind kind, int q, const QString &reason)
    {
        m_warnings.append({kind, q, u"Въпрос %1: %2"_s.arg(q).arg(reason)});
    }

    void positionReferences(int q, const TestBank::Question &question)
    {
        const std::pair<QString, QString> texts[] = {{u"обяснението"_s, question.explanation}, {u"подсказката"_s, question.hint}};
        for (const auto &[name, text] : texts) {
            const QString reference = PositionReference(text);
            if (!reference.isEmpty())
                warn(BankWarning::Kind::PositionReference, q,
                     u"%1 посочва отговор по място или с буква („%2“), а програмата разбърква отговорите и ги "
                     "означава с A., B., C. в нов ред при всеки ученик; назовете отговора по съдържанието му."_s.arg(name, reference));
        }
    }

    bool keyGivenAway(int q, const TestBank::Question &question, const QString &key)
    {
        const QString needle = Quotable(key);
        // Too short to tell ("5", "nil"): such a key appears in many texts by chance.
        if (AlphanumericCount(needle) < 4)
            return false;
        QStringList places;
        if (ContainsWhole(Plain(question.text), needle))
            places << u"в условието на същия въпрос"_s;
        if (ContainsWhole(Plain(question.hint), needle))
            places << u"в подсказката му"_s;
        for (int other = 1; other <= int(m_bank.questions.size()); ++other) {
            if (other == q)
                continue;
            const TestBank::Question &o = m_bank.questions[other - 1];
            const std::pair<QString, QString> texts[] = {
                {u"в условието"_s, o.text}, {u"в подсказката"_s, o.hint}, {u"в обяснението"_s, o.explanation}};
            for (const auto &[where, text] : texts)
                if (ContainsWhole(Plain(text), needle))
                    places << u"%1 на въпрос %2"_s.arg(where).arg(other);
            if (std::any_of(o.choices.begin(), o.choices.end(),
                            [&](const QString &choice) { return ContainsWhole(Plain(choice), needle); }))
                places << u"в отговорите на въпрос %1"_s.arg(other);
        }
        if (ContainsWhole(Plain(m_bank.directions), needle))
            places << u"в указанията към теста"_s;
        if (!places.isEmpty())
            warn(BankWarning::Kind::KeyGivenAway, q,
                 u"верният отговор %1 е написан %2, така че ученикът може да го прочете, вместо да го намери."_s.arg(
                     Shown(key), places.join(u", "_s)));
        return !places.isEmpty();
    }

    // Much longer: by a third and by 8 characters at least, against the longest other choice.
    void keyMuchLonger(int q, const TestBank::Question &question, int correct)
    {
        if (question.choices.size() < 2)
            return;
        const qsizetype keyLength = Plain(question.choices[correct - 1]).size();
        qsizetype longestOther = 0;
        for (qsizetype i = 0; i < question.choices.size(); ++i)
            if (i != correct - 1)
                longestOther = std::max(longestOther, Plain(question.choices[i]).size());
        if (keyLength * 3 >= longestOther * 4 && keyLength - longestOther >= 8)
            warn(BankWarning::Kind::KeyMuchLonger, q,
                 u"верният отговор е много по-дълъг от другите (%1 знака, а най-дългият от другите – %2) и може да се "
                 "познае по дължината си; изравнете дължините."_s.arg(keyLength).arg(longestOther));
    }

    void hintAndExplanation(int q, const TestBank::Question &question, int correct)
    {
        if (question.hintOmitted)
            warn(BankWarning::Kind::NoHint, q,
                 u"няма подсказка, така че ученикът, който поиска помощ, вижда само „За този въпрос няма въведена "
                 "допълнителна информация !“; напишете подсказка, която насочва към начина на мислене, без да "
                 "казва отговора."_s);
        else if (question.hint.trimmed().isEmpty())
            warn(BankWarning::Kind::EmptyHint, q,
                 u"подсказката е празна, така че ученикът, който поиска помощ, не получава нищо; напишете подсказка, "
                 "която насочва към начина на мислене, без да казва отговора."_s);
        if (question.explanation.trimmed().isEmpty()) {
            warn(BankWarning::Kind::NoExplanation, q,
                 u"няма обяснение: бутонът „Обясни“ само ще отбележи верния отговор, без да каже защо е верен."_s);
            return;
        }
        // Only the key explained: not one wrong choice is named.
        const QString &key = question.choices[correct - 1];
        QStringList wrong;
        bool anyNamed = false;
        for (qsizetype i = 0; i < question.choices.size(); ++i) {
            if (i == correct - 1)
                continue;
            wrong << Shown(question.choices[i]);
            anyNamed = anyNamed || NamesChoice(question.explanation, question.choices[i], key);
        }
        if (!wrong.isEmpty() && !anyNamed)
            warn(BankWarning::Kind::ExplanationSkipsChoice, q,
                 u"обяснението говори само за верния отговор и не казва защо са грешни другите (%1); назовете всеки от "
                 "тях и кажете в какво греши."_s.arg(wrong.join(u", "_s)));
    }

    // Nearly the same question text, or a similar one with the same choices.
    void nearDuplicates(int q, const TestBank::Question &question)
    {
        const QSet<QString> words = WordStems(question.text, 3);
        QSet<QString> choices;
        for (const QString &choice : question.choices)
            choices.insert(Quotable(choice));
        for (int earlier = 1; earlier < q; ++earlier) {
            const TestBank::Question &e = m_bank.questions[earlier - 1];
            const double similarity = Similarity(words, WordStems(e.text, 3));
            qsizetype shared = 0;
            for (const QString &choice : e.choices)
                shared += choices.contains(Quotable(choice)) ? 1 : 0;
            const qsizetype enoughShared = std::min<qsizetype>(2, question.choices.size());
            if (similarity >= 0.75 || (similarity >= 0.5 && shared >= enoughShared)) {
                warn(BankWarning::Kind::NearDuplicate, q,
                     u"почти повтаря въпрос %1 (%2): двата въпроса проверяват едно и също, а отговорът на единия "
                     "подсказва другия."_s.arg(earlier).arg(shared >= enoughShared ? u"сходно условие и същите отговори"_s
                                                                                   : u"почти същото условие"_s));
                return;
            }
        }
    }

    void stemRefutesChoice(int q, const TestBank::Question &question)
    {
        for (const QString &choice : question.choices) {
            const QString denied = DeniedWord(choice);
            if (!denied.isEmpty() && AffirmsWord(question.text, denied))
                warn(BankWarning::Kind::StemRefutesChoice, q,
                     u"условието приема за вярно „%1“, а отговорът %2 го отрича, така че самото условие показва, "
                     "че този отговор е грешен."_s.arg(denied, Shown(choice)));
        }
    }

    // Every other choice is the key with something left out: the key is the one that has it all.
    void keyUnionOfOthers(int q, const TestBank::Question &question, int correct)
    {
        if (question.choices.size() < 3)
            return;
        const QStringList key = Tokens(question.choices[correct - 1]);
        for (qsizetype i = 0; i < question.choices.size(); ++i)
            if (i != correct - 1 && !StrictlyWithin(Tokens(question.choices[i]), key))
                return;
        warn(BankWarning::Kind::KeyUnionOfOthers, q,
             u"верният отговор съдържа всичко, което има във всеки от другите, и още нещо, така че се познава като "
             "най-пълния; направете всеки грешен отговор грешен със свое, а не с липса на част от верния."_s);
    }

    // The lines (for a fragment) or the terms (for a sentence) that only the key has, found in
    // the key's own hint, in another question or in the directions.
    void keyPieceElsewhere(int q, const TestBank::Question &question, int correct)
    {
        const QString &key = question.choices[correct - 1];
        QStringList texts{Plain(m_bank.directions), Plain(question.hint)};
        QStringList names{u"в указанията към теста"_s, u"в подсказката му"_s};
        for (int other = 1; other <= int(m_bank.questions.size()); ++other) {
            if (other == q)
                continue;
            const TestBank::Question &o = m_bank.questions[other - 1];
            texts << Plain(o.text) << Plain(o.hint) << Plain(o.explanation) << Plain(o.choices.join(u'\n'));
            names << u"в условието на въпрос %1"_s.arg(other) << u"в подсказката на въпрос %1"_s.arg(other)
                  << u"в обяснението на въпрос %1"_s.arg(other) << u"в отговорите на въпрос %1"_s.arg(other);
        }
        QString found, where;
        if (IsCode(key)) {
            QStringList others;
            for (qsizetype i = 0; i < question.choices.size(); ++i)
                if (i != correct - 1)
                    others << StatementPieces(question.choices[i]);
            for (const QString &piece : StatementPieces(key)) {
                if (others.contains(piece) || AlphanumericCount(piece) < 5)
                    continue;
                for (qsizetype t = 0; t < texts.size() && found.isEmpty(); ++t)
                    if (ContainsWhole(texts[t], piece)) {
                        found = piece;
                        where = names[t];
                    }
                if (!found.isEmpty())
                    break;
            }
        } else {
            QSet<QString> own = WordStems(key, 4);
            for (qsizetype i = 0; i < question.choices.size(); ++i)
                if (i != correct - 1)
                    own.subtract(WordStems(question.choices[i], 3));
            if (own.size() < 2)
                return;
            for (qsizetype t = 0; t < texts.size() && found.isEmpty(); ++t) {
                const QSet<QString> words = WordStems(texts[t], 3);
                if (std::all_of(own.begin(), own.end(), [&](const QString &stem) { return words.contains(stem); })) {
                    QStringList terms(own.begin(), own.end());
                    terms.sort();
                    found = terms.join(u", "_s);
                    where = names[t];
                }
            }
        }
        if (!found.isEmpty())
            warn(BankWarning::Kind::KeyPieceElsewhere, q,
                 u"това, с което верният отговор се различава от другите (%1), е написано %2, така че ученикът може да "
                 "го разпознае, вместо да го намери; преформулирайте единия от двата текста."_s.arg(Shown(found), where));
    }

    // The choices are sentences, every wrong one opens with the same word and the key with
    // another: the key is the one that stands apart ("Адрес…" against "Цяло число…" twice).
    void keyOddFirstWord(int q, const TestBank::Question &question, int correct)
    {
        if (question.choices.size() < 3)
            return;
        static const QRegularExpression word(u"[\\p{L}]+"_s);
        QStringList first, shown;
        for (const QString &choice : question.choices) {
            const QRegularExpressionMatch match = word.match(choice);
            // Sentences only: a fragment or a printed result is judged by its units, not its opening.
            if (IsCode(choice) || !match.hasMatch() || match.capturedStart() != 0 || Units(choice).size() < 3)
                return;
            first << match.captured().toLower().left(5);
            shown << match.captured();
        }
        const QString key = first[correct - 1];
        QString shared;
        for (qsizetype i = 0; i < first.size(); ++i) {
            if (i == correct - 1)
                continue;
            if (shared.isEmpty())
                shared = first[i];
            else if (first[i] != shared)
                return;
        }
        if (shared != key)
            warn(BankWarning::Kind::KeyOddFirstWord, q,
                 u"всички грешни отговори започват с една и съща дума (%1), а верният – с друга, така че се познава "
                 "като различния; започнете поне един грешен отговор като верния или разнообразете началата."_s.arg(
                     Shown(shown[correct == 1 ? 1 : 0])));
    }

    // Printed results of numbers only: a key that is a wrong result read backwards ("625" and
    // "526" as 6 2 5 and 5 2 6), or that a wrong result begins or ends ("6 2" of "6 2 5"), is
    // found from that result without tracing the code.
    void keyEchoesResult(int q, const TestBank::Question &question, int correct)
    {
        static const QRegularExpression number(u"^-?\\d+$"_s);
        const auto values = [](const QString &choice) {
            QStringList list;
            for (const QString &unit : Units(choice)) {
                if (!number.match(unit).hasMatch())
                    return QStringList();
                list << unit;
            }
            // One number of several digits is read digit by digit: "625" is 6 2 5.
            if (list.size() == 1 && list.first().size() > 1 && !list.first().startsWith(u'-'))
                return list.first().split(QString(), Qt::SkipEmptyParts);
            return list;
        };
        if (IsCode(question.choices[correct - 1]))
            return;
        const QStringList key = values(question.choices[correct - 1]);
        if (key.size() < 2)
            return;
        for (qsizetype i = 0; i < question.choices.size(); ++i) {
            if (i == correct - 1)
                continue;
            const QStringList other = values(question.choices[i]);
            if (other.isEmpty() || other == key)
                continue;
            QStringList reversed(other.rbegin(), other.rend());
            const qsizetype shorter = std::min(key.size(), other.size());
            const bool echoes = reversed == key
                                || (other.size() != key.size()
                                    && (key.mid(0, shorter) == other.mid(0, shorter)
                                        || key.mid(key.size() - shorter) == other.mid(other.size() - shorter)));
            if (echoes) {
                warn(BankWarning::Kind::KeyEchoesResult, q,
                     u"верният отговор е грешният отговор %1, прочетен отзад напред или с отрязано или добавено начало или край, "
                     "така че се познава по него; постройте грешния отговор върху друга грешка."_s.arg(Shown(question.choices[i])));
                return;
            }
        }
    }

    // Each wrong choice one change from the key, no two of them one change from each other:
    // the key is the one choice that shares something with every other.
    void keyCommonPoint(int q, const TestBank::Question &question, int correct)
    {
        if (question.choices.size() < 3)
            return;
        QList<QStringList> units;
        for (const QString &choice : question.choices) {
            units.append(Units(choice));
            if (units.last().size() < 2)
                return;
        }
        for (qsizetype i = 0; i < units.size(); ++i) {
            if (i == correct - 1)
                continue;
            if (ChangeCount(units[i], units[correct - 1]) != 1)
                return;
            for (qsizetype j = i + 1; j < units.size(); ++j)
                if (j != correct - 1 && ChangeCount(units[i], units[j]) <= 1)
                    return;
        }
        warn(BankWarning::Kind::KeyCommonPoint, q,
             u"всеки грешен отговор се различава от верния с една промяна, а помежду си – с повече, така че верният "
             "се познава като общото между другите; направете поне два грешни отговора близки помежду си или "
             "променете верния повече."_s);
    }

    // With one line for each choice, the first is about the key and the others follow the wrong
    // choices in their order; a line that quotes another choice and not its own is misplaced.
    void explanationSwapped(int q, const TestBank::Question &question, int correct)
    {
        const QStringList lines = question.explanation.split(u'\n');
        if (lines.size() != question.choices.size())
            return;
        const QString &key = question.choices[correct - 1];
        int line = 1;
        for (qsizetype own = 0; own < question.choices.size(); ++own) {
            if (own == correct - 1)
                continue;
            const QString text = Plain(lines[line++]);
            if (NamesChoice(text, question.choices[own], key))
                continue;
            for (qsizetype other = 0; other < question.choices.size(); ++other) {
                const QString quoted = Quotable(question.choices[other]);
                if (other != own && ContainsWhole(text, quoted) && !Plain(question.choices[own]).contains(quoted)) {
                    warn(BankWarning::Kind::ExplanationSwapped, q,
                         u"редът от обяснението за отговора %1 говори за отговора %2, така че ученикът, избрал първия, "
                         "чете обяснение за друг отговор; подредете редовете: първо верният отговор, после грешните в "
                         "реда им в \"choices\"."_s.arg(Shown(question.choices[own]), Shown(question.choices[other])));
                    return;
                }
            }
        }
    }

    const TestBank &m_bank;
    QList<BankWarning> m_warnings;
};

} // namespace

QList<BankWarning> ReviewBank(const TestBank &bank)
{
    return Reviewer(bank).review();
}

bool ExplanationNamesChoice(const QString &explanation, const QString &choice, const QString &key)
{
    return NamesChoice(explanation, choice, key);
}

} // namespace dlt
