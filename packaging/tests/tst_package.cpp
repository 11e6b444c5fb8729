// The parts of the installation that are made by the project: the icon drawn from its SVG,
// the table of settings made from the set-up tool's template, the manual pages, the AppStream
// metadata, the Bulgarian teacher's guide that follows the English text, and the documents'
// links.
#include "config/catalogue.h"
#include "packaging/icon/iconrender.h"
#include "tools/setup/setuptool.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>

using namespace Qt::StringLiterals;

namespace {

const QString IconSvg = u"" DLT_PACKAGING_DIR "/icon/dinamichen-test.svg"_s;
const QString TableScript = u"" DLT_PACKAGING_DIR "/settings-table.sh"_s;

// The pixel of the icon at a point of its 256 × 256 design.
QColor At(const QImage &image, double x, double y)
{
    const double scale = image.width() / 256.0;
    return image.pixelColor(int(x * scale), int(y * scale));
}

struct ScriptRun
{
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

// Runs the table script on a template text; with a configuration text, its values fill the
// last column.
ScriptRun RunTableScript(const QString &input, const QString &configText = QString())
{
    ScriptRun run;
    QTemporaryDir dir;
    QStringList args{TableScript};
    if (!configText.isNull()) {
        QFile config(dir.filePath(u"config.txt"_s));
        if (!config.open(QIODevice::WriteOnly) || config.write(configText.toUtf8()) < 0) {
            run.errors = config.errorString();
            return run;
        }
        args << u"-"_s << config.fileName();
    }
    QProcess bash;
    bash.start(u"bash"_s, args);
    if (!bash.waitForStarted()) {
        run.errors = bash.errorString();
        return run;
    }
    bash.write(input.toUtf8());
    bash.closeWriteChannel();
    bash.waitForFinished(30000);
    run.exitCode = bash.exitStatus() == QProcess::NormalExit ? bash.exitCode() : -1;
    run.lines = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(bash.readAllStandardError());
    return run;
}

const QString SourceDir = u"" DLT_SOURCE_DIR ""_s;
const QString BuiltPackagingDir = u"" DLT_PACKAGING_BUILD_DIR ""_s;
const QString BuiltTestCode = u"" DLT_BUILT_TEST_CODE ""_s;

QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct ToolRun
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs a tool of the system in the C.UTF-8 locale, with man's pages 80 columns wide.
ToolRun RunTool(const QString &program, const QStringList &args)
{
    ToolRun run;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    env.insert(u"MANWIDTH"_s, u"80"_s);
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForStarted()) {
        run.errors = process.errorString();
        return run;
    }
    process.waitForFinished(30000);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The part of a Markdown text from the heading line that starts with `from` to the next
// heading of its level or above, outside fenced blocks.
QString Section(const QString &text, const QString &from)
{
    const qsizetype level = from.indexOf(u' ');
    QStringList lines;
    bool fenced = false;
    for (const QString &line : text.split(u'\n')) {
        if (lines.isEmpty()) {
            if (line.startsWith(from))
                lines << line;
            continue;
        }
        if (line.startsWith(u"```"_s))
            fenced = !fenced;
        const qsizetype hashes = line.indexOf(u' ');
        if (!fenced && hashes > 0 && hashes <= level && line.left(hashes) == QString(hashes, u'#'))
            break;
        lines << line;
    }
    return lines.join(u'\n');
}

// The lines of the table that starts with the line `head`, up to the first line that is not a row.
QStringList Table(const QString &text, const QString &head)
{
    QStringList rows;
    bool inside = false;
    for (const QString &line : text.split(u'\n')) {
        if (line == head)
            inside = true;
        else if (inside && !line.startsWith(u'|'))
            break;
        if (inside)
            rows << line;
    }
    return rows;
}

// The number of each "### <word> N:" heading with the first fenced block under it (the message
// as the program shows it; empty when there is none).
QList<std::pair<int, QString>> Messages(const QString &text, const QString &word)
{
    QList<std::pair<int, QString>> messages;
    const QRegularExpression heading(u"^### %1 (\\d+):"_s.arg(word), QRegularExpression::MultilineOption);
    static const QRegularExpression block(u"\n```\n(.*?)\n```"_s, QRegularExpression::DotMatchesEverythingOption);
    for (auto it = heading.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QRegularExpressionMatch b = block.match(Section(text, m.captured(0)));
        messages.append({m.captured(1).toInt(), b.hasMatch() ? b.captured(1) : QString()});
    }
    return messages;
}

int CountMatches(const QString &text, const QRegularExpression &pattern)
{
    int count = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

// The lines of a Markdown text outside its fenced blocks.
QStringList UnfencedLines(const QString &text)
{
    QStringList lines;
    bool fenced = false;
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(u"```"_s))
            fenced = !fenced;
        else if (!fenced)
            lines << line;
    }
    return lines;
}

// The level of a heading line ("## A" is 2), 0 for any other line.
qsizetype HeadingLevel(const QString &line)
{
    const qsizetype hashes = line.indexOf(u' ');
    return hashes > 0 && line.left(hashes) == QString(hashes, u'#') ? hashes : 0;
}

// A Markdown text with every heading outside its fenced blocks `levels` levels lower.
QString HeadingsDown(const QString &text, int levels)
{
    QStringList lines;
    bool fenced = false;
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(u"```"_s))
            fenced = !fenced;
        lines << (!fenced && HeadingLevel(line) > 0 ? QString(levels, u'#') + line : line);
    }
    return lines.join(u'\n');
}

// For each "## " section of a Markdown text, the number of its "### " subsections.
QList<int> SubsectionsPerSection(const QString &text)
{
    QList<int> counts;
    for (const QString &line : UnfencedLines(text)) {
        const qsizetype level = HeadingLevel(line);
        if (level == 2)
            counts << 0;
        else if (level == 3 && !counts.isEmpty())
            ++counts.last();
    }
    return counts;
}

// The anchors of a Markdown text's headings as the hosting site makes them: lower case, every
// character but letters, digits, blanks, '-' and '_' dropped, blanks made '-'.
QSet<QString> HeadingAnchors(const QString &text)
{
    static const QRegularExpression dropped(u"[^\\p{L}\\p{M}\\p{N}_ -]"_s);
    QSet<QString> anchors;
    for (const QString &line : UnfencedLines(text)) {
        const qsizetype level = HeadingLevel(line);
        if (level > 0)
            anchors.insert(line.mid(level + 1).trimmed().toLower().remove(dropped).replace(u' ', u'-'));
    }
    return anchors;
}

// The targets of a Markdown text's links and pictures that lead within the tree, outside
// fenced blocks and code spans.
QStringList RelativeLinks(const QString &text)
{
    static const QRegularExpression code(u"`[^`]*`"_s);
    static const QRegularExpression link(u"\\]\\(([^)\\s]+)\\)"_s);
    QStringList links;
    for (QString line : UnfencedLines(text)) {
        line.remove(code);
        for (auto it = link.globalMatch(line); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (!target.contains(u"://"_s) && !target.startsWith(u"mailto:"_s))
                links << target;
        }
    }
    return links;
}

const QString TemplateHead = u"| № | Настройка | Стойности и значение | В образеца |"_s;
const QString ConfigHead = u"| № | Настройка | Стойности и значение | В примера |"_s;
const QString TableRule = u"|---:|---|---|---:|"_s;

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void iconAtThemeSize_data();
    void iconAtThemeSize();
    void iconRefuses_data();
    void iconRefuses();
    void settingsTable_data();
    void settingsTable();
    void settingsTableWithConfig_data();
    void settingsTableWithConfig();
    void settingsTableRejects_data();
    void settingsTableRejects();
    void settingsTableMatchesTheCatalogue();
    void manPage_data();
    void manPage();
    void manPagesInBothLanguagesAlike_data();
    void manPagesInBothLanguagesAlike();
    void metainfo();
    void bulgarianGuideFollowsTheEnglishText();
    void readmeStaysShort();
    void documentLinksResolve_data();
    void documentLinksResolve();
};

void TestPackage::iconAtThemeSize_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("48 pixels, the menu size") << 48;
    QTest::newRow("64 pixels") << 64;
    QTest::newRow("128 pixels") << 128;
    QTest::newRow("256 pixels, the design size") << 256;
}

void TestPackage::iconAtThemeSize()
{
    QFETCH(int, size);
    QString error;
    const QImage icon = dlt::RenderIcon(IconSvg, size, &error);
    QVERIFY2(!icon.isNull(), qPrintable(error));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());

    // Outside the rounded board the ground stays clear, at every corner.
    for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        QCOMPARE(icon.pixelColor(corner).alpha(), 0);

    // The parts are where the design puts them, and still there at the smallest size.
    const QColor board = At(icon, 28, 128);
    QCOMPARE(board.alpha(), 255);
    QVERIFY2(board.blue() > 150 && board.red() < 100, qPrintable(board.name()));
    const QColor sheet = At(icon, 120, 92);
    QVERIFY2(sheet.red() > 240 && sheet.green() > 240 && sheet.blue() > 240, qPrintable(sheet.name()));
    const QColor badge = At(icon, 184, 160);
    QVERIFY2(badge.green() > 130 && badge.red() < 80 && badge.blue() < 110, qPrintable(badge.name()));
    const QColor ribbon = At(icon, 60, 220);
    QVERIFY2(ribbon.red() > 230 && ribbon.green() > 170 && ribbon.blue() < 90, qPrintable(ribbon.name()));
}

void TestPackage::iconRefuses_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("reason");
    const QByteArray square = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                              "<rect width=\"10\" height=\"10\" fill=\"#000\"/></svg>";
    QTest::newRow("missing file") << u"none.svg"_s << QByteArray() << 48 << u"does not exist"_s;
    QTest::newRow("not an SVG") << u"notes.svg"_s << QByteArray("just text\n") << 48 << u"not an SVG"_s;
    QTest::newRow("wide picture would be squeezed")
        << u"wide.svg"_s
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 20 10\">"
                      "<rect width=\"20\" height=\"10\"/></svg>")
        << 48 << u"not square"_s;
    QTest::newRow("size zero") << u"square.svg"_s << square << 0 << u"not a positive"_s;
}

void TestPackage::iconRefuses()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(int, size);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(fileName);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QString error;
    QVERIFY(dlt::RenderIcon(path, size, &error).isNull());
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void TestPackage::settingsTable_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("one comment line gives one row")
        << u"# Образец\n#\n\n# 3 Връщане назад: 1 - може; 0 - не може.\n3 = 1\n"_s
        << QStringList{u"| 3 | Връщане назад | 1 - може; 0 - не може. | 1 |"_s};
    QTest::newRow("continued comment lines join with one blank")
        << u"# 20 Помощ „?“: 1 - бутонът премахва грешен отговор (настройка 42); 0\n"
           u"#   - бутонът е скрит.\n20 = 0\n"_s
        << QStringList{u"| 20 | Помощ „?“ | 1 - бутонът премахва грешен отговор (настройка 42); 0 - "
                       u"бутонът е скрит. | 0 |"_s};
    QTest::newRow("equal unused neighbours share a range")
        << u"# 20 Помощ: да.\n20 = 1\n# 21 Резерва: не се използва.\n21 = 0\n"
           u"# 22 Резерва: не се използва.\n22 = 0\n# 23 Резерва: не се използва.\n23 = 0\n"
           u"# 31 Начален въпрос: номер.\n31 = 1\n"_s
        << QStringList{u"| 20 | Помощ | да. | 1 |"_s, u"| 21–23 | Резерва | не се използва. | 0 |"_s,
                       u"| 31 | Начален въпрос | номер. | 1 |"_s};
    QTest::newRow("a gap in the numbers splits a range")
        << u"# 38 Резерва: не се използва.\n38 = 0\n# 40 Резерва: не се използва.\n40 = 0\n"_s
        << QStringList{u"| 38 | Резерва | не се използва. | 0 |"_s, u"| 40 | Резерва | не се използва. | 0 |"_s};
    QTest::newRow("same text with another value keeps its own row")
        << u"# 1 Ред: разбъркан.\n1 = 1\n# 2 Ред: разбъркан.\n2 = 0\n"_s
        << QStringList{u"| 1 | Ред | разбъркан. | 1 |"_s, u"| 2 | Ред | разбъркан. | 0 |"_s};
    QTest::newRow("pipe, asterisk and backslash are escaped for Markdown")
        << u"# 41 Означения: 1 „-“; 2 „*“; a|b в \\TEST.\n41 = 5\n"_s
        << QStringList{u"| 41 | Означения | 1 „-“; 2 „\\*“; a\\|b в \\\\TEST. | 5 |"_s};
    QTest::newRow("a remark does not join the description")
        << u"# 12 Помощни материали: 1 - да.\n# Внимание: стойността се закръгля\n#   до 2.\n12 = 2\n"_s
        << QStringList{u"| 12 | Помощни материали | 1 - да. | 2 |"_s};
    QTest::newRow("the grade section ends the table")
        << u"# 42 Цена: процент.\n42 = 50\n\n[Оценки]\n 0    Слаб (2.00)\n# 43 Резерва: не.\n43 = 0\n"_s
        << QStringList{u"| 42 | Цена | процент. | 50 |"_s};
    QTest::newRow("a negative template value")
        << u"# 10 Показване на времето: скрито.\n10 = -1\n"_s
        << QStringList{u"| 10 | Показване на времето | скрито. | -1 |"_s};
}

void TestPackage::settingsTable()
{
    QFETCH(QString, templateText);
    QFETCH(QStringList, rows);
    const ScriptRun run = RunTableScript(templateText);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QCOMPARE(run.lines.value(0), TemplateHead);
    QCOMPARE(run.lines.value(1), TableRule);
    QCOMPARE(run.lines.mid(2), rows);
}

void TestPackage::settingsTableWithConfig_data()
{
    QTest::addColumn<QString>("configText");
    QTest::addColumn<QStringList>("rows");
    // The template gives 0 everywhere; the configuration's values replace those.
    const QString head = u"# Настройки\n#\n"_s;
    QTest::newRow("the configuration's values fill the column")
        << head + u"1 = 1\n2 = 0\n3 = -4\n4 = 7\n"_s
        << QStringList{u"| 1 | Ред | да. | 1 |"_s, u"| 2 | Резерва | не. | 0 |"_s,
                       u"| 3 | Резерва | не. | -4 |"_s, u"| 4 | Резерва | не. | 7 |"_s};
    QTest::newRow("a setting the configuration leaves out reads 0")
        << head + u"1 = 3\n"_s
        << QStringList{u"| 1 | Ред | да. | 3 |"_s, u"| 2–4 | Резерва | не. | 0 |"_s};
    QTest::newRow("unused settings with other values keep their own rows")
        << head + u"1 = 0\n3 = 5\n"_s
        << QStringList{u"| 1 | Ред | да. | 0 |"_s, u"| 2 | Резерва | не. | 0 |"_s,
                       u"| 3 | Резерва | не. | 5 |"_s, u"| 4 | Резерва | не. | 0 |"_s};
    QTest::newRow("blanks, a plus sign, a remark and CR LF around a value")
        << head + u"  1=+2   # две\r\n[Оценки]\r\n50    Среден (3.00)\r\n"_s
        << QStringList{u"| 1 | Ред | да. | 2 |"_s, u"| 2–4 | Резерва | не. | 0 |"_s};
}

void TestPackage::settingsTableWithConfig()
{
    QFETCH(QString, configText);
    QFETCH(QStringList, rows);
    const QString templateText = u"# 1 Ред: да.\n1 = 0\n# 2 Резерва: не.\n2 = 0\n"
                                 u"# 3 Резерва: не.\n3 = 0\n# 4 Резерва: не.\n4 = 0\n"_s;
    const ScriptRun run = RunTableScript(templateText, configText);
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    QCOMPARE(run.lines.value(0), ConfigHead);
    QCOMPARE(run.lines.value(1), TableRule);
    QCOMPARE(run.lines.mid(2), rows);
}

void TestPackage::settingsTableRejects_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no settings at all") << u"# Образец\n#\n"_s << u"no settings found"_s;
    QTest::newRow("a value without its description")
        << u"# 1 Ред: разбъркан.\n1 = 1\n2 = 0\n"_s << u"setting 2 has no description"_s;
    QTest::newRow("a value under another setting's description")
        << u"# 4 Оценяване: да.\n5 = 1\n"_s << u"setting 5 has no description"_s;
    QTest::newRow("a description without its value")
        << u"# 4 Оценяване: да.\n# 5 Верен отговор: да.\n5 = 1\n"_s << u"setting 4 has no value"_s;
    QTest::newRow("the last description without its value")
        << u"# 4 Оценяване: да.\n4 = 1\n# 5 Верен отговор: да.\n"_s << u"setting 5 has no value"_s;
}

void TestPackage::settingsTableRejects()
{
    QFETCH(QString, templateText);
    QFETCH(QString, reason);
    const ScriptRun run = RunTableScript(templateText);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(reason), qPrintable(run.errors));
}

// The table made from the tool's real template names every setting once, with the name,
// text and starting value the catalogue gives it.
void TestPackage::settingsTableMatchesTheCatalogue()
{
    QString templateText;
    QString errors;
    QTextStream out(&templateText);
    QTextStream err(&errors);
    QCOMPARE(dlt::RunSetup({u"template"_s}, out, err), 0);
    const ScriptRun run = RunTableScript(templateText);
    QCOMPARE(run.exitCode, 0);

    static const QRegularExpression rowPattern(
        u"^\\| (\\d+)(?:–(\\d+))? \\| (.*) \\| (.*) \\| (-?\\d+) \\|$"_s);
    std::map<int, int> seen;
    for (const QString &line : run.lines.mid(2)) {
        const QRegularExpressionMatch m = rowPattern.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        const int first = m.captured(1).toInt();
        const int last = m.hasCaptured(2) ? m.captured(2).toInt() : first;
        for (int k = first; k <= last; ++k) {
            ++seen[k];
            const dlt::SettingInfo &info = dlt::SettingAbout(k);
            QCOMPARE(m.captured(3), info.title);
            QString about = info.values.simplified();
            about.replace(u"*"_s, u"\\*"_s);
            QCOMPARE(m.captured(4), about);
            QCOMPARE(m.captured(5).toInt(), int(info.templateValue));
        }
    }
    QCOMPARE(int(seen.size()), dlt::SettingCount);
    QCOMPARE(seen.begin()->first, 1);
    QCOMPARE(seen.rbegin()->first, dlt::SettingCount);
    for (const auto &[k, count] : seen)
        QVERIFY2(count == 1, qPrintable(u"setting %1 appears %2 times"_s.arg(k).arg(count)));
}

void TestPackage::manPage_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("description");
    for (const QString &program : u"" DLT_MAN_PROGRAMS ""_s.split(u',')) {
        QTest::addRow("%s, English", qPrintable(program))
            << program << BuiltPackagingDir + u"/man/"_s + program + u".1"_s << u"DESCRIPTION"_s;
        QTest::addRow("%s, Bulgarian", qPrintable(program))
            << program << BuiltPackagingDir + u"/man/bg/"_s + program + u".1"_s << u"ОПИСАНИЕ"_s;
    }
}

// Each manual page formats without a single groff warning, names its program in its NAME line
// as apropos shows it, and tells about the test this build carries.
void TestPackage::manPage()
{
    QFETCH(QString, program);
    QFETCH(QString, path);
    QFETCH(QString, description);
    if (QStandardPaths::findExecutable(u"man"_s).isEmpty())
        QSKIP("man (Debian: man-db) is not installed");
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const ToolRun run = RunTool(u"man"_s, {u"--warnings"_s, u"-E"_s, u"UTF-8"_s, u"-l"_s, path});
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.exitCode, 0);
    const QRegularExpression nameLine(u"^\\s+%1\\s+-\\s+\\S"_s.arg(QRegularExpression::escape(program)),
                                      QRegularExpression::MultilineOption);
    QVERIFY2(run.output.contains(nameLine), qPrintable(run.output.left(400)));
    QVERIFY(run.output.contains(description));
    QVERIFY(run.output.contains(BuiltTestCode));
    QVERIFY2(!run.output.contains(u'@'), "a placeholder is left unfilled");
}

void TestPackage::manPagesInBothLanguagesAlike_data()
{
    QTest::addColumn<QString>("program");
    for (const QString &program : u"" DLT_MAN_PROGRAMS ""_s.split(u','))
        QTest::newRow(qPrintable(program)) << program;
}

// The Bulgarian page has the English one's sections, entries, paragraphs and examples, one for
// one.
void TestPackage::manPagesInBothLanguagesAlike()
{
    QFETCH(QString, program);
    const QString english = ReadText(u"" DLT_PACKAGING_DIR "/man/"_s + program + u".1.in"_s);
    const QString bulgarian = ReadText(u"" DLT_PACKAGING_DIR "/man/bg/"_s + program + u".1.in"_s);
    QVERIFY(!english.isEmpty() && !bulgarian.isEmpty());
    for (const char *macro : {"SH", "TP", "PP", "nf"}) {
        const QRegularExpression pattern(u"^\\.%1\\b"_s.arg(QLatin1StringView(macro)),
                                         QRegularExpression::MultilineOption);
        QVERIFY2(CountMatches(english, pattern) == CountMatches(bulgarian, pattern), macro);
    }
}

// The AppStream metadata passes appstreamcli, and names the menu entry, the licence and
// pictures that docs/screenshots holds.
void TestPackage::metainfo()
{
    const QString path = BuiltPackagingDir + u"/" DLT_METAINFO_NAME ""_s;
    if (QStandardPaths::findExecutable(u"appstreamcli"_s).isEmpty())
        QSKIP("appstreamcli (Debian: appstream) is not installed");
    const ToolRun run = RunTool(u"appstreamcli"_s, {u"validate"_s, u"--no-net"_s, path});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output + run.errors));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString license;
    QString launchable;
    QStringList screenshots;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"project_license")
            license = xml.readElementText();
        else if (xml.name() == u"launchable")
            launchable = xml.readElementText();
        else if (xml.name() == u"image")
            screenshots << xml.readElementText().section(u'/', -1);
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(license, u"GPL-3.0-or-later"_s);
    QCOMPARE(launchable, u"dinamichen-test.desktop"_s);
    QVERIFY(QFile::exists(u"" DLT_PACKAGING_DIR "/"_s + launchable + u".in"_s));
    QVERIFY(!screenshots.isEmpty());
    for (const QString &name : screenshots)
        QVERIFY2(QFile::exists(SourceDir + u"/docs/screenshots/"_s + name), qPrintable(name));
}

// The Bulgarian guide is the teacher's text in English: the README's sections on setting up a
// lab, the set-up window and the results window, with the pages that hold the settings table,
// the results file and the messages. Both have the same settings table, the same messages
// quoted as the program shows them, and the same subsections in each section.
void TestPackage::bulgarianGuideFollowsTheEnglishText()
{
    const QString readme = ReadText(SourceDir + u"/README.md"_s);
    const QString settingsPage = ReadText(SourceDir + u"/docs/settings.md"_s);
    const QString resultsPage = ReadText(SourceDir + u"/docs/results-file.md"_s);
    const QString messagesPage = ReadText(SourceDir + u"/docs/messages.md"_s);
    const QString guide = ReadText(SourceDir + u"/docs/bg/README.md"_s);
    QVERIFY(!readme.isEmpty() && !settingsPage.isEmpty() && !resultsPage.isEmpty()
            && !messagesPage.isEmpty() && !guide.isEmpty());

    // The English text laid out as the guide is: each page in the place of the section it
    // translates, its headings moved down to that level.
    const QString english = Section(readme, u"## Setting up a computer lab"_s) + u"\n"_s
                            + HeadingsDown(settingsPage, 2) + u"\n"_s
                            + HeadingsDown(resultsPage, 2) + u"\n"_s
                            + Section(readme, u"## The set-up window"_s) + u"\n"_s
                            + Section(readme, u"## The results window"_s) + u"\n"_s
                            + HeadingsDown(messagesPage, 1);

    const QStringList settings = Table(english, ConfigHead);
    QVERIFY(settings.size() > 2);
    QCOMPARE(Table(guide, ConfigHead), settings);

    const auto messages = Messages(english, u"Message"_s);
    QVERIFY(!messages.isEmpty());
    QCOMPARE(Messages(guide, u"Съобщение"_s), messages);

    // Besides the translated sections the guide has "Собствен тест", which follows
    // docs/author.md, and "Кабинет с Windows", which follows docs/windows.md.
    QString teachers = guide;
    teachers.remove(Section(guide, u"## Собствен тест"_s));
    QVERIFY(!Section(guide, u"## Кабинет с Windows"_s).isEmpty());
    teachers.remove(Section(guide, u"## Кабинет с Windows"_s));
    const QList<int> outline = SubsectionsPerSection(english);
    QCOMPARE(outline.size(), 4);
    QVERIFY(outline.first() > 0 && outline.last() > 0);
    QCOMPARE(SubsectionsPerSection(teachers), outline);

    // The README's top leads a Bulgarian reader to the guide.
    QVERIFY(readme.left(readme.indexOf(u"\n## "_s)).contains(u"(docs/bg/README.md)"_s));
}

// The README is a door: what the program is, the two commands, setting up a lab, the two
// windows in brief and links; everything else is on the pages it links to.
void TestPackage::readmeStaysShort()
{
    QFile readme(SourceDir + u"/README.md"_s);
    QVERIFY(readme.open(QIODevice::ReadOnly));
    QVERIFY2(readme.size() <= 25000, qPrintable(u"%1 bytes"_s.arg(readme.size())));
}

void TestPackage::documentLinksResolve_data()
{
    QTest::addColumn<QString>("document");
    const QStringList documents{u"README.md"_s, u"bank/README.md"_s, u"bench/README.md"_s,
                                u"fuzz/README.md"_s, u"tests/data/README.md"_s};
    for (const QString &document : documents)
        QTest::newRow(qPrintable(document)) << document;
    QDirIterator pages(SourceDir + u"/docs"_s, {u"*.md"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext()) {
        const QString document = pages.next().mid(SourceDir.size() + 1);
        QTest::newRow(qPrintable(document)) << document;
    }
}

// Every relative link of a document reaches a file of the tree, and a link to a heading
// (file#anchor) reaches a heading of that file.
void TestPackage::documentLinksResolve()
{
    QFETCH(QString, document);
    const QString path = SourceDir + u'/' + document;
    const QString text = ReadText(path);
    QVERIFY(!text.isEmpty());
    const QDir folder = QFileInfo(path).dir();
    for (const QString &link : RelativeLinks(text)) {
        const QString file = link.section(u'#', 0, 0);
        const QString anchor = link.section(u'#', 1);
        const QString target = file.isEmpty() ? path : QDir::cleanPath(folder.filePath(file));
        QVERIFY2(QFileInfo::exists(target), qPrintable(link));
        if (!anchor.isEmpty())
            QVERIFY2(HeadingAnchors(ReadText(target)).contains(anchor), qPrintable(link));
    }
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
