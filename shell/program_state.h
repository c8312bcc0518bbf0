#pragma once
// Program-wide state of the shell, kept for the whole run.

#include <filesystem>

// The folder of the program's executable: the settings file, the language
// files and the default network file live here.
inline std::filesystem::path program_folder;
// The data folder of the settings, where the file windows start.
inline std::filesystem::path data_folder;
// 1 after the whole radio was read, 0 after a file replaced the radio-wide
// part; the radio-information and alignment commands need it.
inline int read_from_radio = 0;
