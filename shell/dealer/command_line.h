#pragma once
// What dealertool does when it is given options instead of opening its
// windows: its usage, and setting the access password of the alignment
// windows from standard input.

#include <filesystem>
#include <optional>

// Exit statuses of the commands.
inline constexpr int COMMAND_DONE = 0;
inline constexpr int COMMAND_FAILED = 1;    // the setting could not be stored; it is unchanged
inline constexpr int COMMAND_MISUSED = 2;   // an unknown option or too many arguments

// Runs the command the arguments name and gives its exit status; nothing when
// there are no arguments, and the program is to open its windows. Reasons go
// to standard error, one line each.
std::optional<int> run_command_line(int argc, char** argv, const std::filesystem::path& program_folder);
