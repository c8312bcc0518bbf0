#pragma once
// Folders the whole program shares for the run.

#include <string>

// The folder of the program's executable: the settings file, the language
// files and the default network file live here.
std::string& program_folder();
// The folder the file windows start in: the data folder of the settings at
// first, then the folder a file was last chosen in.
std::string& data_folder();
// The data folder of the settings, as start-up and the configuration window
// take it; choices in the file windows leave it. Relative print files go here.
std::string& settings_data_folder();
// The file name last chosen in a file window, in data_folder.
std::string& selected_file_name();
// 1 after the whole radio was read, 0 after a file replaced the radio-wide
// part; the radio-information and alignment commands need it.
inline int read_from_radio = 0;
