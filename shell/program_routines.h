#pragma once
// The routines start-up and the main window share: the language's window file
// with its main window, the serial port, the exit question and the default
// network file.

class C_CODEPLUG;
namespace kit {
class WindowObject;
}

// Opens the window file "w_dealer." + code (or, when it is missing, the
// English one: message 119) and makes the edition's main window on it; a
// second call replaces the main window, which hands over its data state.
// 1 when a main window stands on the file; 0 when there is none (message 14
// or 10), and then whatever was in use stays. A null code returns 1 at once.
int load_language(const char* code);
// The main window a language change replaced, once the new one asks.
void retire_main_window(const kit::WindowObject* old);

// Opens COM port index + 1 (0..3) through the edition; false when it did not.
bool open_serial_port(int index);

// The window manager's exit function: 1000 when the user confirms, else -7.
int confirm_exit();

// Reads the default network file qpa.net of the program folder into the
// codeplug's current (trunked) personality. 1 when it was read; 0 with the
// reason shown (16 missing, 159 for a conventional personality, 157 damaged,
// the recorded error otherwise), and the codeplug unchanged.
int load_default_network_file(C_CODEPLUG* codeplug);
