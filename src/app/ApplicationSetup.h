#pragma once

namespace velkor {

// What the program sets before its QApplication exists.
void PrepareApplication();

// What the program gives its QApplication once it exists: its names, icon, palette and fonts.
// Anything that builds the program's windows outside the program (a benchmark, say) calls both,
// so that its windows look and cost as in the program.
void SetUpApplication();

}  // namespace velkor
