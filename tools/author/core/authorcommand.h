// dlt-author's command line, for scripted builds of a test:
//   dlt-author check DIR [--strict]
//   dlt-author make DIR --out FILE [--program PATH]
//   dlt-author package DIR --out FOLDER [--program PATH] [--version VERSION]
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace dlt {

// The program a test is joined to when --program is not given: dlt beside dlt-author (the
// installed pair in /usr/bin), or the build's own in a build folder.
QString DefaultProgram(const QString &authorFolder);

// The arguments without the program's name; the exit code, 0 when it did what it was asked.
int RunAuthorCommand(const QStringList &arguments, const QString &authorFolder, QTextStream &out, QTextStream &err);

} // namespace dlt
