#pragma once

// An internal inconsistency: shows the fatal-error window naming the module and
// line, then ends the program with exit code -1. Callers pass literals.
[[noreturn]] void fatal_error(const char* source_file, int line);
