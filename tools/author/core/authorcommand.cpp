/*
 * Runs the check, make and package commands and turns their outcome into text and an exit code.
 * RunAuthorCommand parses the arguments into Options, reads the bank once, and then branches:
 * check prints notes and loader faults, while make and package pass the bank on to the functions
 * that build the program or the package. Errors go to err and results to out. The exit code is 2
 * for wrong usage, 1 for a failure and 0 for success.
 */
#include "tools/author/core/authorcommand.h"

#include "tools/author/core/authorbank.h"
#include "tools/author/core/authorcheck.h"
#include "tools/author/core/testprogram.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

QString Usage()
{
    return u"Употреба:\n"
           "  dlt-author                                   прозорецът за съставяне на тест\n"
           "  dlt-author check ПАПКА [--strict]            проверява теста в папката\n"
           "  dlt-author make ПАПКА --out ФАЙЛ [--program ПРОГРАМА]\n"
           "                                               прави програмата с теста\n"
           "  dlt-author package ПАПКА --out ПАПКА [--program ПРОГРАМА] [--version ВЕРСИЯ]\n"
           "                                               прави пакет за Debian с програмата\n"_s;
}

// An empty string means that the option was not given; RunAuthorCommand then supplies a default
// or, for a missing --out, shows the usage.
struct Options
{
    QString command;
    QString folder;
    QString out;
    QString program;
    QString version;
    bool strict = false;
};

// Checks only the shape of the line: a command, a folder, then known options. Whether the command
// exists and needs --out is decided by the caller. An option given twice keeps its last value.
bool Parse(const QStringList &arguments, Options &options)
{
    if (arguments.size() < 2)
        return false;
    options.command = arguments[0];
    options.folder = arguments[1];
    for (int i = 2; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // An option at the very end has no value. For "make bank --out" i is 2 and the size 3, so
        // this is false, no branch matches and the line is refused.
        const bool hasValue = i + 1 < arguments.size();
        if (a == u"--strict"_s)
            options.strict = true;
        else if (a == u"--out"_s && hasValue)
            options.out = arguments[++i];
        else if (a == u"--program"_s && hasValue)
            options.program = arguments[++i];
        else if (a == u"--version"_s && hasValue)
            options.version = arguments[++i];
        else
            return false;
    }
    return true;
}

} // namespace

QString DefaultProgram(const QString &authorFolder)
{
#ifdef Q_OS_WIN
    const QString name = u"dlt.exe"_s;
#else
    const QString name = u"dlt"_s;
#endif
    const QDir here(authorFolder);
    // The neighbour wins over the build folder. From "/b/tools/author" the second candidate is
    // "/b/app/dlt".
    if (QFileInfo(here.filePath(name)).isFile())
        return here.filePath(name);
    // A build folder: tools/author/dlt-author and app/dlt.
    const QString built = QDir::cleanPath(here.filePath(u"../../app/"_s + name));
    // When neither file exists the neighbour's path is returned all the same, so that the later
    // message about an unreadable program names the place where it was expected.
    return QFileInfo(built).isFile() ? built : here.filePath(name);
}

int RunAuthorCommand(const QStringList &arguments, const QString &authorFolder, QTextStream &out, QTextStream &err)
{
    Options options;
    // Parse must come first, since the other tests read what it has filled in.
    if (!Parse(arguments, options)
        || (options.command != u"check"_s && options.command != u"make"_s && options.command != u"package"_s)
        || (options.command != u"check"_s && options.out.isEmpty())) {
        err << Usage();
        return 2;
    }
    QString error;
    const std::optional<AuthorBank> bank = ReadAuthorBank(options.folder, &error);
    if (!bank) {
        err << error << u'\n';
        return 1;
    }
    const QString program = options.program.isEmpty() ? DefaultProgram(authorFolder) : options.program;

    if (options.command == u"check"_s) {
        const QList<AuthorNote> notes = CheckAuthorBank(*bank);
        int errors = 0;
        for (const AuthorNote &note : notes) {
            const bool isError = note.severity == AuthorNote::Severity::Error;
            errors += isError ? 1 : 0;
            (isError ? err : out) << (isError ? u"грешка: "_s : u"предупреждение: "_s) << note.sentence << u'\n';
        }
        // The loader's round trip through the disk is made only for a bank without errors, and
        // what it finds counts as errors too.
        if (errors == 0) {
            const QStringList faults = LoaderFaults(*bank);
            for (const QString &fault : faults)
                err << u"грешка: "_s << fault << u'\n';
            errors += int(faults.size());
        }
        if (errors > 0) {
            err << u"Тестът има %1 грешки и не може да стане програма.\n"_s.arg(errors);
            return 1;
        }
        // Reached only with no errors, so every note left in the list is a warning.
        out << u"Тестът %1: %2 въпроса с по %3 отговора, %4 предупреждения.\n"_s.arg(bank->code.toUpper())
                   .arg(bank->questions.size())
                   .arg(bank->choiceCount)
                   .arg(notes.size());
        // With --strict a single warning is enough for exit code 1, though the summary has already
        // been printed as for a good test.
        return options.strict && !notes.isEmpty() ? 1 : 0;
    }

    QStringList faults;
    if (options.command == u"make"_s) {
        // No check is needed before this call: MakeTestProgram, which it uses, runs both the quick
        // check and the loader, and their sentences come back in faults.
        if (!WriteTestProgram(program, *bank, options.out, &faults)) {
            for (const QString &fault : faults)
                err << fault << u'\n';
            return 1;
        }
        out << u"Програмата с теста %1 е в %2.\n"_s.arg(bank->code.toUpper(), QDir::toNativeSeparators(options.out));
        return 0;
    }

    // The default version carries the UTC time from year down to minute, so its digits grow with
    // time and a later package compares as newer. Its "-1" is the revision that MakeDebianPackage
    // insists on.
    PackageRequest request;
    request.programPath = program;
    request.outFolder = options.out;
    // A later package of the same test is a newer version of it.
    request.version = options.version.isEmpty()
                          ? u"1.21+"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMddHHmm"_s) + u"-1"_s
                          : options.version;
#ifdef Q_OS_WIN
    // The Windows build's installer, once it exists (testprogram.h).
    const QString deb = MakeWindowsInstaller(*bank, request, &faults);
#else
    const QString deb = MakeDebianPackage(*bank, request, &faults);
#endif
    // An empty path is the sign of failure; the reasons are in faults.
    if (deb.isEmpty()) {
        for (const QString &fault : faults)
            err << fault << u'\n';
        return 1;
    }
    out << u"Пакетът е %1.\n"_s.arg(QDir::toNativeSeparators(deb));
    return 0;
}

} // namespace dlt
