#pragma once

namespace fourmend {

// Gives the running QApplication the program's name, version, desktop entry, icon and font.
void SetUpApplication();

} // namespace fourmend
