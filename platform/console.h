// The console the command-line tools write to.
#pragma once

namespace dlt {

// Makes the console show the tools' UTF-8 output as it is: a Windows console otherwise reads
// the bytes in its own code page (866 or 1251 in a Bulgarian lab) and shows Cyrillic garbled.
// The console's code page is given back when the program ends. Nothing to do elsewhere.
void UseUtf8Console();

// Standard output and standard error take the bytes as the program writes them. On Windows
// the C library would otherwise turn each LF into CR LF, so that a report's CR LF arrived as
// CR CR LF. Nothing to do elsewhere.
void WriteOutputAsIs();

} // namespace dlt
