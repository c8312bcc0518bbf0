#pragma once
// The language data files: a window file (windows with their objects and the
// message table) or a help / manual file (topics). Reading never throws: a file
// that is missing or damaged leaves the storage in an error state.

#include <filesystem>
#include <span>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "services/message_table.h"

namespace kit {

// Position and size in character cells.
struct Geometry {
  int column = 0;
  int line = 0;
  int width = 0;
  int height = 0;
};

struct ObjectSpec {
  std::string class_name;  // as written in the file, e.g. "string"
  int class_id = 0;
  std::string name;
  std::string text;
  std::optional<std::string> value;
  unsigned long flags = 0;
  std::optional<Geometry> geometry;
  std::optional<std::string> range;  // "min..max" of a numeric field or scroll bar
  int length = 0;                     // most characters a string field takes; 0 for no limit
  bool password = false;              // a string field that hides what is typed
  std::string user_function;  // "callback", "compare_find_field" or empty
  int command = 0;            // event a button or menu item posts (a table: a row's double click)
  std::vector<ObjectSpec> objects;
};

// How a window places its objects: on the cell grid by their geometry, or
// by itself as a form (rows of a prompt and its field, buttons at the bottom).
enum class Layout { form, grid };

struct WindowSpec {
  std::string name;
  Layout layout = Layout::form;
  std::string title;
  std::string class_name;
  int class_id = 0;
  unsigned long flags = 0;
  std::optional<Geometry> geometry;
  std::string help;
  std::vector<ObjectSpec> objects;
};

struct HelpTopic {
  std::string name;
  std::string title;
  std::string text;
};

// The directory a help or manual file keeps its topics in.
inline constexpr std::string_view help_directory = "~UI_HELP";

// Where a storage file of that name is: the name as given, then each folder in
// order. Empty when it is nowhere.
std::filesystem::path find_storage_file(const std::filesystem::path& name,
                                        std::span<const std::filesystem::path> folders);

enum class StorageError { none, not_found, damaged };

class Storage {
 public:
  // A storage with nothing in it and no error.
  Storage() = default;

  static Storage open(const std::filesystem::path& path);
  // Opens `name` where find_storage_file finds it (not_found when nowhere).
  static Storage open(const std::filesystem::path& name,
                      std::span<const std::filesystem::path> folders);
  // Reads a file's text; `origin` names it in error texts.
  static Storage parse(std::string_view text, std::string_view origin = "<text>");

  StorageError error() const { return error_; }
  // Says what is wrong, naming the file and where possible the line.
  const std::string& error_text() const { return error_text_; }
  const std::string& origin() const { return origin_; }

  // nullptr when the file holds no window of that name (the window is "not loaded").
  const WindowSpec* window(std::string_view name) const;
  const std::vector<WindowSpec>& windows() const { return windows_; }

  // nullptr when the file holds no message table.
  std::shared_ptr<const MESSAGE_TABLE> messages() const { return messages_; }

  const std::vector<HelpTopic>& topics() const { return topics_; }
  const HelpTopic* topic(std::string_view name) const;
  // Topics are numbered from 1 in file order; nullptr for any other number.
  const HelpTopic* topic(int number) const;
  // The object names of a directory in file order, nullopt when the storage has
  // no such directory. Only help_directory exists, in a file with topics.
  std::optional<std::vector<std::string>> directory(std::string_view name) const;

 private:
  StorageError error_ = StorageError::none;
  std::string error_text_;
  std::string origin_;
  std::vector<WindowSpec> windows_;
  std::unordered_map<std::string, std::size_t> window_index_;
  std::shared_ptr<const MESSAGE_TABLE> messages_;
  std::vector<HelpTopic> topics_;
};

}  // namespace kit
