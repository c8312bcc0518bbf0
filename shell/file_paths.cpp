#include "shell/file_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace fs = std::filesystem;

namespace file_paths {

namespace {

std::optional<fs::path> home_folder() {
  std::string home;
  if (const char* variable = std::getenv("HOME"); variable && *variable)
    home = variable;
  else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
    home = user->pw_dir;
  if (home.empty()) return std::nullopt;
  const fs::path folder = normal_path(home);
  std::error_code ec;
  if (folder == folder.root_path() || !fs::is_directory(folder, ec)) return std::nullopt;
  return folder;
}

bool same_letter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool matches(std::string_view mask, std::string_view name) {
  // The last "*" seen and where the name stood then, to retry one further on.
  std::size_t m = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_at = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      star = m++;
      star_at = n;
    } else if (m < mask.size() && (mask[m] == '?' || same_letter(mask[m], name[n]))) {
      ++m;
      ++n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++star_at;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

std::optional<fs::path> drive_root(char drive) {
  if (drive == ROOT_DRIVE) return fs::path("/");
  if (drive == HOME_DRIVE) return home_folder();
  return std::nullopt;
}

char drive_of(const fs::path& folder) {
  const std::optional<fs::path> home = home_folder();
  if (!home) return ROOT_DRIVE;
  const fs::path relative = normal_path(folder).lexically_relative(*home);
  const bool below = !relative.empty() && *relative.begin() != "..";
  return below ? HOME_DRIVE : ROOT_DRIVE;
}

bool mask_matches(std::string_view mask, std::string_view name) {
  if (mask.empty()) return false;
  if (mask == "*.*") return true;
  return matches(mask, name);
}

bool has_wildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool extension_too_long(std::string_view name) {
  return fs::path{std::string(name)}.extension().string().size() > 4;
}

fs::path normal_path(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = fs::path("/") / path;
  absolute = absolute.lexically_normal();
  if (absolute != absolute.root_path() && !absolute.has_filename()) absolute = absolute.parent_path();
  return absolute;
}

std::string joined(const fs::path& folder, std::string_view name) {
  return (folder / fs::path(std::string(name))).string();
}

}  // namespace file_paths
