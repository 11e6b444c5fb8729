/*
 * Joins a bank to a copy of the program and packs the result for Debian. MakeTestProgram is the
 * centre: it checks the bank, loads it back from files, strips the base program to its own bytes
 * and appends the packed bank. WriteTestProgram saves that to a file, and MakeDebianPackage puts
 * it in a folder tree with configuration, manual page and control files for dpkg-deb. The demo
 * configuration is built as text first, and both the packaged and the preview binary forms are
 * parsed from it. Faults gather in a list that must be empty at the start, since a non-empty list
 * is read as failure.
 */
#include "tools/author/core/testprogram.h"

#include "bank/bankpack.h"
#include "bank/joinedbank.h"
#include "config/configfile.h"
#include "tools/author/core/authorcheck.h"
#include "tools/setup/setuptool.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

// The shipped demo's classroom text (config/demo), whose settings a made test's demo takes.
QString ShippedDemoText()
{
    // Gives an empty string when the resource cannot be opened.
    QFile file(u":/author/demo.txt"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Makes the parent folders first, so callers may write the package's files in any order. A short
// write counts as a failure.
bool WriteFileBytes(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
           && file.setPermissions(permissions);
}

// rw-r--r--, for the package's data files.
constexpr QFileDevice::Permissions Plain = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::ReadOther;
// rwxr-xr-x, for programs and scripts, and for folders, where the execute bit is what lets one
// enter.
constexpr QFileDevice::Permissions Runnable = Plain | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

QByteArray Gzipped(const QByteArray &bytes, QStringList *faults)
{
    // gzip -n: no name and no time in the header, so that the same text gives the same bytes.
    QProcess gzip;
    gzip.start(u"gzip"_s, {u"-9"_s, u"-n"_s, u"-c"_s});
    if (!gzip.waitForStarted()) {
        faults->append(u"Програмата gzip липсва."_s);
        return {};
    }
    gzip.write(bytes);
    // Tells gzip that its input has ended. Without it gzip would wait for more, and the wait
    // without a time limit below would never return.
    gzip.closeWriteChannel();
    gzip.waitForFinished(-1);
    return gzip.readAllStandardOutput();
}

QString ManPage(const QString &name, const AuthorBank &bank)
{
    QString title = (bank.title + bank.topic).trimmed();
    // A backslash starts a command in a manual page's source; \e prints one.
    title.replace(u'\\', u"\\e"_s);
    // The three texts go in with a single arg call, which replaces all the places in one pass, so
    // a "%1" inside the author's title stays as typed.
    return u".TH %1 1\n.SH NAME\n%1 \\- the dynamic learning test %2\n.SH SYNOPSIS\n.B %1\n"
           ".SH DESCRIPTION\n.B %1\nruns the test %2 (%3), made by its author with dlt-author.\n"
           "It reads its configuration from\n.I /TEST/%2.CFG\nand writes its results file beside it,\n"
           "as the program\n.B dlt\ndoes.\n.SH FILES\n.TP\n.I /usr/share/dlt/%2.CFG\n"
           "The demo configuration; the package copies it into\n.I /TEST\nwhen there is none yet.\n"
           ".SH SEE ALSO\n.BR dlt (1),\n.BR dlt-setup (1)\n"_s
        .arg(name, bank.code.toUpper(), title.isEmpty() ? bank.code : title);
}

// The architecture this program was built for, as Debian names it.
QString DebianArchitecture()
{
    const QString cpu = QSysInfo::buildCpuArchitecture();
    if (cpu == u"x86_64"_s)
        return u"amd64"_s;
    if (cpu == u"i386"_s)
        return u"i386"_s;
    if (cpu == u"arm"_s)
        return u"armhf"_s;
    return cpu; // arm64, riscv64, ppc64el... are Debian's names too
}

} // namespace

// Accepts a program that already carries a test: only its first programSize bytes are returned, so
// the new bank takes the old one's place instead of being added behind it. An empty result means
// failure, with the reason in *error.
QByteArray PlainProgram(const QString &programPath, QString *error)
{
    QFile program(programPath);
    if (!program.open(QIODevice::ReadOnly)) {
        *error = u"Програмата %1 не може да бъде прочетена: %2."_s.arg(QDir::toNativeSeparators(programPath), program.errorString());
        return {};
    }
    const JoinedBank joined = ReadJoinedBank(program);
    if (joined.state == JoinedBank::State::Damaged) {
        *error = u"Тестът в програмата %1 е повреден; изберете инсталираната програма."_s.arg(QDir::toNativeSeparators(programPath));
        return {};
    }
    // Back to the start, wherever the search for a joined bank left the file's position.
    program.seek(0);
    QByteArray bytes = program.read(joined.programSize);
    if (bytes.size() != joined.programSize) {
        *error = u"Програмата %1 не може да бъде прочетена докрай."_s.arg(QDir::toNativeSeparators(programPath));
        return {};
    }
    return bytes;
}

// Returns the whole program in memory, or nothing and at least one sentence in faults. The caller
// must pass an empty list, because anything already in it stops the work after the first check.
QByteArray MakeTestProgram(const QString &programPath, const AuthorBank &bank, QStringList *faults)
{
    const QList<AuthorNote> notes = CheckAuthorBank(bank);
    for (const AuthorNote &note : notes) {
        if (note.severity == AuthorNote::Severity::Error)
            faults->append(note.sentence);
    }
    if (!faults->isEmpty())
        return {};
    // The bank as the build of a test reads it, from its files: what the program will hold.
    std::optional<TestBank> loaded;
    // What gets packed is the bank as loaded back from files, not the author's form, so the
    // program holds exactly what the loader accepted.
    const QStringList loaderFaults = LoaderFaults(bank, &loaded);
    if (!loaderFaults.isEmpty() || !loaded) {
        for (const QString &fault : loaderFaults)
            faults->append(u"Проверката на bank.json: "_s + fault);
        return {};
    }
    QString error;
    QByteArray program = PlainProgram(programPath, &error);
    if (program.isEmpty()) {
        faults->append(error);
        return {};
    }
    // The bank goes behind the program, whose own bytes stay unchanged in front.
    return program + JoinedPart(PackBank(*loaded));
}

bool WriteTestProgram(const QString &programPath, const AuthorBank &bank, const QString &outPath, QStringList *faults)
{
    const QByteArray made = MakeTestProgram(programPath, bank, faults);
    if (made.isEmpty())
        return false;
    // Canonical paths follow links, so the same file under another name is recognised. An outPath
    // that does not exist yet gives an empty path, which cannot equal that of the program just
    // read.
    if (QFileInfo(outPath).canonicalFilePath() == QFileInfo(programPath).canonicalFilePath()) {
        faults->append(u"Направената програма не може да замени програмата, от която се прави; изберете друго име."_s);
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place only at commit, so a failure on
    // the way leaves an earlier file at outPath as it was.
    QSaveFile file(outPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(made) != made.size() || !file.setPermissions(Runnable)
        || !file.commit()) {
        faults->append(u"Файлът %1 не може да бъде записан: %2."_s.arg(QDir::toNativeSeparators(outPath), file.errorString()));
        return false;
    }
    return true;
}

// "KT_VELO7" becomes "kt_velo7", then "kt-velo7", and the result is "dlt-kt-velo7". A code wholly
// in Cyrillic shrinks to one dash, which is then trimmed away, and the empty result tells the
// caller that no name can be made.
QString PackageNameForCode(const QString &code)
{
    QString part = code.toLower();
    part.replace(QRegularExpression(u"[^a-z0-9+.-]+"_s), u"-"_s);
    part.remove(QRegularExpression(u"^-+|-+$"_s));
    return part.contains(QRegularExpression(u"[a-z0-9]"_s)) ? u"dlt-"_s + part : QString();
}

QString DemoConfigText(const QString &code, int questionCount)
{
    QList<TextError> errors;
    ConfigText config = ParseConfigText(ShippedDemoText(), errors);
    // One error is enough to drop the whole parsed text; a half-read configuration is not used.
    if (!errors.isEmpty())
        config = TemplateConfig();
    qint16 &required = config.settings[Setting::RequiredQuestions];
    // A test cannot require more questions than it has: a demo asking for 20 gives 12 in a test of
    // 12. The inner qMax keeps the upper bound at 1 for a bank with no questions. The result never
    // exceeds the larger of 1 and the old value, so it fits qint16.
    required = qint16(qBound(1, int(required), qMax(1, questionCount)));
    return FormatConfigText(config, u"Настройки за класна стая на теста %1 (демонстрация)"_s.arg(code.toUpper()));
}

// Parsed from the same text that DemoConfigText returns, so the .CFG and the .txt in a package
// hold the same settings.
QByteArray DemoConfigFile(const QString &code, int questionCount)
{
    QList<TextError> errors;
    const ConfigText config = ParseConfigText(DemoConfigText(code, questionCount), errors);
    return WriteConfig(config.settings, config.gradeRows);
}

// Starts from the demo's settings and then overwrites those that matter for a preview. The
// settings not named here, and the grade rows, stay as in the demo.
QByteArray PreviewConfigFile(const QString &code, int questionCount, int question)
{
    QList<TextError> errors;
    ConfigText config = ParseConfigText(DemoConfigText(code, questionCount), errors);
    Settings &s = config.settings;
    s[Setting::QuestionOrder] = 0;
    // Kept within the bank: question 9 of 5 becomes 5, and 0 becomes 1.
    s[Setting::StartQuestion] = qint16(qBound(1, question, qMax(1, questionCount)));
    s[Setting::ChoiceOrder] = 1;
    s[Setting::CorrectAnswer] = 1;
    s[Setting::Explanations] = 1;
    s[Setting::LearningAids] = 1;
    s[Setting::TiledReveal] = 1;
    s[Setting::GoingBack] = 1;
    s[Setting::Skipping] = 1;
    s[Setting::PenaltyHold] = 0;
    s[Setting::QuestionMinutes] = 0;
    s[Setting::TestMinutes] = 0;
    s[Setting::RepeatPause] = 0;
    s[Setting::RegistrationRequired] = 0;
    return WriteConfig(config.settings, config.gradeRows);
}

// Name and version are checked before the costly making of the program. Returns the package's
// path, or an empty string with the reasons in faults.
QString MakeDebianPackage(const AuthorBank &bank, const PackageRequest &request, QStringList *faults)
{
    const QString name = PackageNameForCode(bank.code);
    if (name.isEmpty()) {
        faults->append(u"От кода „%1“ не става име на пакет: кодът трябва да съдържа латински букви или цифри."_s.arg(bank.code));
        return {};
    }
    // A Debian revision at the end: the package is not Debian-native.
    if (!QRegularExpression(u"^[0-9][A-Za-z0-9.+~]*-[A-Za-z0-9.+~]+$"_s).match(request.version).hasMatch()) {
        // The pattern wants a digit first and exactly one hyphen, with something on each side:
        // "1.21+1-1" passes, while "1.21" and "v1-1" do not.
        faults->append(u"Версията „%1“ не е версия на пакет (например 1.21+1-1)."_s.arg(request.version));
        return {};
    }
    const QByteArray program = MakeTestProgram(request.programPath, bank, faults);
    if (program.isEmpty())
        return {};

    QTemporaryDir work;
    // A subfolder of the temporary one, laid out as the target's "/"; dpkg-deb is pointed at it.
    // It disappears with work when the function ends.
    const QString root = work.path() + u"/root"_s;
    const QString code = bank.code.toUpper();
    const QString doc = root + u"/usr/share/doc/"_s + name;
    // Paths are as on the installed system; root is put before them only when the files are
    // written, so the same strings serve for the checksums.
    QList<QPair<QString, QByteArray>> files = {
        {u"/usr/share/applications/"_s + name + u".desktop"_s,
         u"[Desktop Entry]\nType=Application\nVersion=1.4\nName=Dynamic Learning Test %1\n"
         "Name[bg]=Динамичен обучаващ тест %1\nGenericName=Learning test\nGenericName[bg]=Обучаващ тест\n"
         "Comment=Multiple-choice test %1 with grading, explanations and a results file\n"
         "Comment[bg]=Тест %1 с избор на отговор, оценка, обяснения и файл с резултати\n"
         "Keywords=test;quiz;school;grade;\nKeywords[bg]=тест;изпитване;училище;оценка;\n"
         "Icon=dinamichen-test\nExec=%2\nPath=/\nTerminal=false\nCategories=Education;\nStartupNotify=true\n"
         "StartupWMClass=%2\n"_s.arg(code, name).toUtf8()},
        {u"/usr/share/dlt/"_s + code + u".CFG"_s, DemoConfigFile(code, int(bank.questions.size()))},
        {u"/usr/share/dlt/"_s + code + u".txt"_s, DemoConfigText(code, int(bank.questions.size())).toUtf8()},
    };
    QFile copyright(u":/author/copyright"_s);
    copyright.open(QIODevice::ReadOnly);
    files.append({u"/usr/share/doc/"_s + name + u"/copyright"_s,
                  copyright.readAll()
                      + u"\nFiles: usr/bin/%1\nCopyright: the test %2 (its questions, texts and pictures) is its author's: %3\n"
                        "License: GPL-3+\n"_s.arg(name, code, bank.author.isEmpty() ? u"see the test"_s : bank.author)
                            .toUtf8()});
    // The changelog's form is fixed: two spaces before the date, and English day and month names,
    // which this toString gives in Qt 6. The time is taken in UTC, so the literal +0000 is true.
    const QByteArray changelog = u"%1 (%2) unstable; urgency=medium\n\n  * The test %3, made with dlt-author.\n\n -- %4  %5\n"_s
                                     .arg(name, request.version, code, request.maintainer,
                                          QDateTime::currentDateTimeUtc().toString(u"ddd, dd MMM yyyy HH:mm:ss +0000"_s))
                                     .toUtf8();
    files.append({u"/usr/share/doc/"_s + name + u"/changelog.Debian.gz"_s, Gzipped(changelog, faults)});
    files.append({u"/usr/share/man/man1/"_s + name + u".1.gz"_s, Gzipped(ManPage(name, bank).toUtf8(), faults)});
    // Gzipped tells of a missing gzip only through faults, so the list is looked at once after
    // both calls.
    if (!faults->isEmpty())
        return {};

    qint64 bytes = program.size();
    QByteArray md5sums;
    // One line of md5sums: the hash in hex, two spaces, and the path without its leading slash, as
    // "usr/bin/dlt-kt-velo7".
    auto addSum = [&md5sums](const QString &path, const QByteArray &content) {
        md5sums += QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex() + "  " + path.mid(1).toUtf8() + '\n';
    };
    // The program is written apart from the list because it alone needs the execute bits; the loop
    // below writes the rest as plain files.
    if (!WriteFileBytes(root + u"/usr/bin/"_s + name, program, Runnable)) {
        faults->append(u"Временните файлове на пакета не могат да бъдат записани."_s);
        return {};
    }
    addSum(u"/usr/bin/"_s + name, program);
    for (const auto &[path, content] : files) {
        if (!WriteFileBytes(root + path, content, Plain)) {
            faults->append(u"Временните файлове на пакета не могат да бъдат записани."_s);
            return {};
        }
        bytes += content.size();
        addSum(path, content);
    }
    // Folders as Debian has them: rwxr-xr-x.
    QDirIterator dirs(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // Has to follow the writing of the files, which is what creates these folders. DEBIAN does not
    // exist yet and gets its permissions further down.
    while (dirs.hasNext())
        QFile::setPermissions(dirs.next(), Runnable);

    // The first arg call fills %1 to %4; each later one takes the lowest number left, so the size
    // goes to %5 and the code to every %6. The size is in KiB rounded up: 2049 bytes give 3. In
    // the description each further line must begin with a space, and " ." stands for a blank one.
    const QString control = u"Package: %1\nVersion: %2\nArchitecture: %3\nMaintainer: %4\nInstalled-Size: %5\n"
                            "Depends: dinamichen-test, libc6, libstdc++6, libqt6core6, libqt6gui6, libqt6widgets6\n"
                            "Section: education\nPriority: optional\n"
                            "Description: Динамичен обучаващ тест %6 - dynamic learning test %6\n"
                            " Тестът %6, направен от своя автор с dlt-author: програмата\n"
                            " %1 го задава на ученика въпрос по въпрос и записва файл\n"
                            " с резултати в /TEST.\n .\n"
                            " The test %6, made by its author with dlt-author: the program\n"
                            " %1 asks it question by question and writes a results file\n"
                            " in /TEST.\n"_s
                                .arg(name, request.version, DebianArchitecture(), request.maintainer)
                                .arg((bytes + 1023) / 1024)
                                .arg(code);
    QFile postinstTemplate(u":/author/postinst"_s);
    postinstTemplate.open(QIODevice::ReadOnly);
    QString postinst = QString::fromUtf8(postinstTemplate.readAll());
    // The template's three marks are replaced by the installed path, the upper-case code and the
    // package name, so it must spell them exactly so.
    postinst.replace(u"@PROGRAM@"_s, u"/usr/bin/"_s + name).replace(u"@CODE@"_s, code).replace(u"@PACKAGE@"_s, name);
    // Written after the sums are complete: the control files are listed neither in md5sums nor in
    // the installed size. postinst is Runnable because dpkg executes it.
    if (!WriteFileBytes(root + u"/DEBIAN/control"_s, control.toUtf8(), Plain)
        || !WriteFileBytes(root + u"/DEBIAN/md5sums"_s, md5sums, Plain)
        || !WriteFileBytes(root + u"/DEBIAN/postinst"_s, postinst.toUtf8(), Runnable)) {
        faults->append(u"Временните файлове на пакета не могат да бъдат записани."_s);
        return {};
    }
    // dpkg-deb refuses a control folder with permissions narrower than rwxr-xr-x.
    QFile::setPermissions(root + u"/DEBIAN"_s, Runnable);

    const QString deb =
        QDir(request.outFolder).filePath(u"%1_%2_%3.deb"_s.arg(name, request.version, DebianArchitecture()));
    QDir().mkpath(request.outFolder);
    QProcess dpkg;
    // Puts the error output into the same stream, so that readAll below can quote dpkg-deb's own
    // reason.
    dpkg.setProcessChannelMode(QProcess::MergedChannels);
    // --root-owner-group records the files as root's, so the package can be made by an ordinary
    // user.
    dpkg.start(u"dpkg-deb"_s, {u"--root-owner-group"_s, u"-Zxz"_s, u"--build"_s, root, deb});
    if (!dpkg.waitForStarted()) {
        faults->append(u"Програмата dpkg-deb липсва: пакет се прави само в Debian."_s);
        return {};
    }
    dpkg.waitForFinished(-1);
    // The exit code means something only after a normal exit, so a crash is tested for first.
    if (dpkg.exitStatus() != QProcess::NormalExit || dpkg.exitCode() != 0) {
        faults->append(u"dpkg-deb не направи пакета: %1"_s.arg(QString::fromLocal8Bit(dpkg.readAll()).trimmed()));
        return {};
    }
    return deb;
}

QString MakeWindowsInstaller(const AuthorBank &, const PackageRequest &, QStringList *faults)
{
    // The hook for the Windows build: its installer will carry the made program (the joined
    // copy of dlt.exe, which WriteTestProgram already makes) under the test's name.
    faults->append(u"Инсталатор за Windows още не се прави: направете програмата с теста (dlt-author make) "
                   u"и я копирайте в C:\\TEST."_s);
    return {};
}

} // namespace dlt
