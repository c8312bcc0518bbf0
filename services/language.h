#pragma once

#include <string>

// The two-letter code of the language whose files the program uses; the shell
// sets it from the settings file.
inline std::string language_code = "en";
