#pragma once
// The access password that guards the alignment windows: a setting of the
// installation, one line in qpa.key in the program folder. The line holds a
// salted hash of the password (crypt(3), yescrypt), never the password; no
// file or an empty line means no password is asked for.

#include <filesystem>
#include <string>
#include <string_view>

inline constexpr const char* ACCESS_PASSWORD_FILE = "qpa.key";
inline constexpr std::size_t ACCESS_PASSWORD_LIMIT = 31;  // characters

struct ACCESS_PASSWORD {
  enum class STATE { none, set, unobtainable };
  STATE state = STATE::none;
  std::string hash;  // with STATE::set
};

// The setting in `folder`. A file that cannot be read or holds no valid hash
// is unobtainable, with (2, 8) recorded in last_error for the caller to show.
ACCESS_PASSWORD read_access_password(const std::filesystem::path& folder);

// Hashes `password` with a new salt and replaces the setting in `folder`
// atomically (an empty password removes the need for one). Empty when it
// was written, else why not: a password over 31 characters or with a NUL is
// refused and the old setting stays.
std::string write_access_password(const std::filesystem::path& folder, std::string_view password);

// Whether the whole entry, hashed with the stored hash's salt, gives that
// hash; compared in constant time, case-sensitively.
bool access_password_matches(const std::string& hash, std::string_view entry);
