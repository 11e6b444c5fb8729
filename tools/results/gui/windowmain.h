// The window of dlt-results, as the program starts it when it is given no command.
#pragma once

#include <QString>

namespace dlt::results {

// Shows the results window on the last database (else on defaultDatabase, the command
// line's, when it exists) and runs it until it is closed; needs a QApplication. The result
// is the program's exit code.
int RunResultsWindow(const QString &defaultDatabase);

} // namespace dlt::results
