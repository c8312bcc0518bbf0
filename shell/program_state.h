#pragma once
// Folders the whole program shares for the run.

#include <string>

// The folder of the program's executable: the settings file, the language
// files and the default network file live here.
std::string& program_folder();
// The data folder taken from the settings; the file windows start in it.
std::string& data_folder();
