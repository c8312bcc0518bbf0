#pragma once
// The program itself, shared by both programs: what each program's main runs
// once it has handed its edition to set_edition, made the kit's application
// and installed the kit's user port, through which every message is shown.

namespace kit {
class Application;
}

// Reads the settings of the application's program folder, opens the
// language's window file with the main window, the radio link and its serial
// port (where the edition has them) and the start-up window, then runs the
// event loop until the user ends the program. 0 after a normal end; -1 when
// start-up failed (no window file could be opened, or no main window made),
// the user having been told why.
int program_main(kit::Application& app);
