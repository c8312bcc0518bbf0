#pragma once
// The dealer program's radio link and the serial port it sends through.

#include <string>

// Makes the program's radio_link, without a port yet; while the serial code
// waits for the radio, the windows are repainted but take no input.
void start_dealer_radio_link();
// Ends radio_link; the port is closed first.
void end_dealer_radio_link();

// Opens COM port index + 1 (0..3) as the program's serial_port and gives it
// to radio_link. The port already in use is closed and opened again. A port
// that cannot be opened is reported (message 13 and why) and a previous one of
// another index stays in use; an index outside 0..3 opens nothing. The radio
// link gets the port in use in every case.
bool open_dealer_serial_port(int index);
// The index of the open port, -1 when none is open.
int dealer_serial_port_index();
// Closes the port at the end of the run.
void close_dealer_serial_port();
// The device COM port index + 1 opens: $QPA_COMn, else /dev/ttyS<index>.
std::string dealer_port_device_name(int index);
