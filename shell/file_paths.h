#pragma once
// How the file windows see the file system: two drives, the root ("/") and
// the user's home folder, file masks with "*" and "?", and the extensions a
// file name may have.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace file_paths {

inline constexpr char ROOT_DRIVE = 'R';
inline constexpr char HOME_DRIVE = 'H';

// The folder a drive stands for; none for a letter of no drive, and for the
// home drive when the user has no home folder of their own.
std::optional<std::filesystem::path> drive_root(char drive);
// The drive a folder lies on: the home drive at or below the home folder.
char drive_of(const std::filesystem::path& folder);

// "*" stands for any run of characters and "?" for one; letters match in
// either case. "*.*" matches every name, with or without a dot; an empty mask
// matches none.
bool mask_matches(std::string_view mask, std::string_view name);
bool has_wildcard(std::string_view name);
// An extension of more than 3 characters after its dot; the name before it
// may be as long as the file system takes.
bool extension_too_long(std::string_view name);

// An absolute path without "." and ".." steps and without a final "/"
// (except the root itself).
std::filesystem::path normal_path(const std::filesystem::path& path);
// A name in a folder; a name that is a path of its own stands alone.
std::string joined(const std::filesystem::path& folder, std::string_view name);

}  // namespace file_paths
