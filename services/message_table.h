#pragma once
// The message table: every text the user reads, keyed by message number. The
// language-file reader fills it; the message boxes look texts up in it.

#include <map>
#include <string>

using MESSAGE_TABLE = std::map<int, std::string>;
