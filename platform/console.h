// The console the command-line tools write to.
#pragma once

namespace dlt {

// Makes the console show the tools' UTF-8 output as it is: a Windows console otherwise reads
// the bytes in its own code page (866 or 1251 in a Bulgarian lab) and shows Cyrillic garbled.
// The console's code page is given back when the program ends. Nothing to do elsewhere.
void UseUtf8Console();

} // namespace dlt
