// "Make the test program": a copy of the installed program with the teacher's test joined to
// it, and, on Debian, a package that installs that copy under a name of its own. No compiler:
// the program is copied as it is and the packed bank appended (bank/joinedbank.h).
#pragma once

#include "tools/author/core/authorbank.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace dlt {

// The program's bytes without any test joined to them: the built program. Empty and a
// sentence in *error when the file cannot be read or carries a damaged test.
QByteArray PlainProgram(const QString &programPath, QString *error);

// The made program: the plain program, then the bank's pack and its trailer. Faults of the
// bank (the loader's, as the build checks a bank) stop it with the sentences in *faults.
QByteArray MakeTestProgram(const QString &programPath, const AuthorBank &bank, QStringList *faults);

// Writes the made program, executable, to outPath (through a temporary file in its folder,
// so that a half-written program is never left under the name).
bool WriteTestProgram(const QString &programPath, const AuthorBank &bank, const QString &outPath, QStringList *faults);

// Debian names from a test's code: lower-case letters, digits and + - . only; the package,
// its program and its menu entry are "dlt-" and that ("KT_DEMO" gives "dlt-kt-demo").
QString PackageNameForCode(const QString &code);

// The demo configuration of a made test: the shipped demo's classroom settings, read with the
// set-up tool's catalogue, its obligatory questions no more than the test has; as the text
// form (titled with the test's code) and as the file.
QString DemoConfigText(const QString &code, int questionCount);
QByteArray DemoConfigFile(const QString &code, int questionCount);

// The configuration a preview of question `question` runs with: the demo's classroom
// settings, in bank order from that question, the choices shuffled, every help on and no
// clock that would hurry the author.
QByteArray PreviewConfigFile(const QString &code, int questionCount, int question);

struct PackageRequest
{
    QString programPath;   // the installed program (/usr/bin/dlt) or the build's
    QString outFolder;     // where the .deb is written
    QString version;       // Debian version of the package, e.g. "1.21+202601021005-1"
    // Name <address> of whoever answers for the package; the program's maintainers by default.
    QString maintainer = QStringLiteral("Dynamic Learning Test maintainers <maintainers@users.noreply.c-seed-9941f286.example>");
};

// Builds the package with dpkg-deb: usr/bin/dlt-<code> (the made program), its menu entry,
// its manual page, the demo configuration in usr/share/dlt/ (which the postinst copies into
// /TEST when there is none), the copyright and changelog. It depends on the program's own
// package (dinamichen-test), which brings the libraries, the group dlt and /TEST. The .deb's
// path, or empty and the sentences in *faults.
QString MakeDebianPackage(const AuthorBank &bank, const PackageRequest &request, QStringList *faults);

// Where an installer for Windows will be made once that build exists: for now it says so.
QString MakeWindowsInstaller(const AuthorBank &bank, const PackageRequest &request, QStringList *faults);

} // namespace dlt
