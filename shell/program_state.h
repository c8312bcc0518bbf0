#pragma once
// Program-wide state the shell's windows share.

#include <string>

// The folder the file windows start in and relative print files go to.
std::string& data_folder();
// The folder of the running program, which holds its own files.
std::string& program_folder();
