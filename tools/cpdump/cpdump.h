#pragma once
// cpdump: prints a codeplug file or raw radio image as NAME=value lines,
// changes fields through the model's checks and saves the result in the
// input's format. A test aid; main() only hands over its arguments.

#include <ostream>
#include <string>
#include <vector>

// Exit statuses.
inline constexpr int CPDUMP_VALID = 0;
inline constexpr int CPDUMP_INVALID = 1;  // read, but the data does not validate
// The input cannot be read, or a request (an option, a --set, the --out
// file) cannot be carried out; nothing is saved then.
inline constexpr int CPDUMP_FAILED = 2;

// `args` without the program name.
int run_cpdump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
