#pragma once

namespace velkor {

// Gives the application's palette a link colour that reads on the program's dark panels. Rich
// text takes the colour of its links from the application's palette when the text is set, not
// from the label that shows it, so this has to be done once for the whole program.
void InstallApplicationPalette();

}  // namespace velkor
