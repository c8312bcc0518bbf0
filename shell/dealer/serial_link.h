#pragma once
// The dealer program's serial port, which the radio link sends through.

// Opens COM port index + 1 (0..3) as the program's serial_port and gives it
// to radio_link. A port that cannot be opened is reported (message 13 and
// why) and the previous one stays in use; an index outside 0..3 opens
// nothing. The radio link gets the port in use in every case.
bool open_dealer_serial_port(int index);
// The index of the open port, -1 when none is open.
int dealer_serial_port_index();
// Closes the port at the end of the run.
void close_dealer_serial_port();
