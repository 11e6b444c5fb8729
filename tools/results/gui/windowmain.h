// The window of dlt-results, as the program starts it when it is given no command.
#pragma once

namespace dlt::results {

// Shows the results window on the last database and runs it until it is closed; needs a
// QApplication. The result is the program's exit code.
int RunResultsWindow();

} // namespace dlt::results
