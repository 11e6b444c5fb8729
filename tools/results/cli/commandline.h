// The command line of dlt-results: "import" stores results files and folders, "report"
// writes the report of a selection. Messages are for the teacher, in Bulgarian.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace dlt::results {

// The arguments after the program's name; returns the exit code: 0 done, 1 failed (a
// database, a path or a file that could not be written), 2 wrong use.
int RunCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err);

// The database used when neither --db nor --pg is given.
QString DefaultDatabaseFile();

} // namespace dlt::results
