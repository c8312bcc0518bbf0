#include "kit/store/storage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "kit/store/document.h"
#include "kit/store/object_class.h"

namespace kit {

namespace {

constexpr std::uintmax_t max_file_size = 16u << 20;
constexpr int max_object_depth = 32;
constexpr int format_version = 1;

// Our own failure inside the parse; turned into the damaged state at the boundary.
struct Damaged : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const DocNode& node, const std::string& what) {
  if (node.line < 0) throw Damaged(what);
  throw Damaged("line " + std::to_string(node.line + 1) + ": " + what);
}

std::string scalar(const DocNode& node, const char* key) {
  if (!node.is_scalar()) fail(node, std::string(key) + " must be a plain value");
  return std::string(node.text);
}

// Decimal, or hexadecimal with 0x, with at most one sign in front. A number
// outside long long's range is damage, never a wrap or an overflow.
long long integer(const DocNode& node, const char* key) {
  const std::string text = scalar(node, key);
  const std::string not_a_number = std::string(key) + " must be a number, not \"" + text + "\"";
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  // from_chars would take a second sign; the magnitude must be digits only.
  const auto digit = [base](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) ||
           (base == 16 && std::isxdigit(static_cast<unsigned char>(c)));
  };
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), digit)) fail(node, not_a_number);
  unsigned long long magnitude = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (ec == std::errc::result_out_of_range) fail(node, std::string(key) + " is out of range");
  if (ec != std::errc() || end != digits.data() + digits.size()) fail(node, not_a_number);
  constexpr auto largest = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
  if (magnitude > largest + (negative ? 1 : 0)) fail(node, std::string(key) + " is out of range");
  if (!negative) return static_cast<long long>(magnitude);
  // -(2^63) has no positive partner: negate in unsigned arithmetic.
  return magnitude == largest + 1 ? std::numeric_limits<long long>::min()
                                  : -static_cast<long long>(magnitude);
}

int small_integer(const DocNode& node, const char* key) {
  const long long v = integer(node, key);
  if (v < -2147483647LL || v > 2147483647LL) fail(node, std::string(key) + " is out of range");
  return static_cast<int>(v);
}

unsigned long flags_of(const DocNode& node) {
  const long long v = integer(node, "flags");
  if (v < 0 || v > 0xFFFFFFFFLL) fail(node, "flags must fit in 32 bits");
  return static_cast<unsigned long>(v);
}

Geometry geometry_of(const DocNode& node) {
  if (!node.is_sequence() || node.items.size() != 4)
    fail(node, "geometry must be [column, line, width, height]");
  const auto& n = node.items;
  Geometry g{small_integer(n[0], "geometry"), small_integer(n[1], "geometry"),
             small_integer(n[2], "geometry"), small_integer(n[3], "geometry")};
  if (g.column < 0 || g.line < 0 || g.width < 0 || g.height < 0 || g.column > 1000 ||
      g.line > 1000 || g.width > 1000 || g.height > 1000)
    fail(node, "geometry out of range");
  return g;
}

void check_keys(const DocNode& map, std::initializer_list<std::string_view> allowed) {
  for (std::size_t i = 0; i < map.items.size(); i += 2) {
    const std::string key = scalar(map.items[i], "key");
    bool known = false;
    for (auto a : allowed) known = known || a == key;
    if (!known) fail(map.items[i], "unknown key \"" + key + "\"");
  }
}

// A kit class with its id, or a program's class (id 0), which the program
// registers with the kit before it loads the window.
ObjectClass class_of(const DocNode* node, std::string& name) {
  if (!node) throw Damaged("an object has no class");
  name = scalar(*node, "class");
  if (const ObjectClass* c = find_object_class(name)) return *c;
  if (!is_program_class_name(name)) fail(*node, "unknown object class \"" + name + "\"");
  return ObjectClass{name, 0};
}

bool boolean(const DocNode& node, const char* key) {
  const std::string text = scalar(node, key);
  if (text == "true" || text == "yes") return true;
  if (text == "false" || text == "no") return false;
  fail(node, std::string(key) + " must be true or false, not \"" + text + "\"");
}

// Objects that take a place of their own in their window or group; entries of
// lists and menus and the parts of a table are placed by their holder.
bool placed_by_holder(int class_id) {
  return class_id == class_id::menu_bar || class_id == class_id::title;
}

bool holds_placed_objects(int class_id) { return class_id == class_id::group; }

// A grid window places every object by its geometry: one without is refused.
void check_grid(const DocNode& node, const std::string& window,
                const std::vector<ObjectSpec>& objects) {
  for (const ObjectSpec& o : objects) {
    if (placed_by_holder(o.class_id)) continue;
    if (!o.geometry)
      fail(node, "window " + window + " is laid out on the grid, but its object " +
                     (o.name.empty() ? "of class " + o.class_name : o.name) + " has no geometry");
    if (holds_placed_objects(o.class_id)) check_grid(node, window, o.objects);
  }
}

std::vector<ObjectSpec> objects_of(const DocNode& node, int depth);

ObjectSpec object_of(const DocNode& node, int depth) {
  if (!node.is_map()) fail(node, "an object must be a mapping");
  check_keys(node, {"class", "name", "text", "value", "flags", "geometry", "range", "length",
                    "password", "user_function", "command", "objects"});
  ObjectSpec o;
  o.class_id = class_of(node.find("class"), o.class_name).id;
  if (const DocNode* n = node.find("name")) o.name = scalar(*n, "name");
  if (const DocNode* n = node.find("text")) o.text = scalar(*n, "text");
  if (const DocNode* n = node.find("value")) o.value = scalar(*n, "value");
  if (const DocNode* n = node.find("flags")) o.flags = flags_of(*n);
  if (const DocNode* n = node.find("geometry")) o.geometry = geometry_of(*n);
  if (const DocNode* n = node.find("range")) o.range = scalar(*n, "range");
  if (const DocNode* n = node.find("length")) {
    o.length = small_integer(*n, "length");
    if (o.length < 0 || o.length > 32000) fail(*n, "length out of range");
  }
  if (const DocNode* n = node.find("password")) o.password = boolean(*n, "password");
  if (const DocNode* n = node.find("user_function")) o.user_function = scalar(*n, "user_function");
  if (const DocNode* n = node.find("command")) o.command = small_integer(*n, "command");
  if (const DocNode* n = node.find("objects")) o.objects = objects_of(*n, depth + 1);
  return o;
}

std::vector<ObjectSpec> objects_of(const DocNode& node, int depth) {
  if (depth > max_object_depth) fail(node, "objects nested too deeply");
  if (!node.is_sequence()) fail(node, "objects must be a list");
  std::vector<ObjectSpec> list;
  list.reserve(node.items.size());
  for (const DocNode& child : node.items) list.push_back(object_of(child, depth));
  return list;
}

WindowSpec window_of(const DocNode& node) {
  if (!node.is_map()) fail(node, "a window must be a mapping");
  check_keys(node, {"name", "title", "class", "layout", "flags", "geometry", "help", "objects"});
  WindowSpec w;
  const DocNode* name = node.find("name");
  if (!name) fail(node, "a window has no name");
  w.name = scalar(*name, "name");
  if (w.name.empty()) fail(node, "a window has an empty name");
  w.class_name = "window";
  const DocNode* window_class = node.find("class");
  if (window_class && class_of(window_class, w.class_name).id != class_id::window)
    fail(*window_class, "a window must be of class window, not \"" + w.class_name + "\"");
  w.class_id = class_id::window;
  if (const DocNode* n = node.find("layout")) {
    const std::string layout = scalar(*n, "layout");
    if (layout == "grid") w.layout = Layout::grid;
    else if (layout != "form") fail(*n, "layout must be grid or form, not \"" + layout + "\"");
  }
  if (const DocNode* n = node.find("title")) w.title = scalar(*n, "title");
  if (const DocNode* n = node.find("flags")) w.flags = flags_of(*n);
  if (const DocNode* n = node.find("geometry")) w.geometry = geometry_of(*n);
  if (const DocNode* n = node.find("help")) w.help = scalar(*n, "help");
  if (const DocNode* n = node.find("objects")) w.objects = objects_of(*n, 1);
  if (w.layout == Layout::grid) check_grid(node, w.name, w.objects);
  return w;
}

MESSAGE_TABLE messages_of(const DocNode& node) {
  if (!node.is_map()) fail(node, "QPA_MSG_TABLE must map numbers to texts");
  MESSAGE_TABLE table;
  for (std::size_t i = 0; i < node.items.size(); i += 2) {
    const DocNode& key = node.items[i];
    const int number = small_integer(key, "message number");
    if (!table.emplace(number, scalar(node.items[i + 1], "message text")).second)
      fail(key, "message " + std::to_string(number) + " is given twice");
  }
  return table;
}

HelpTopic topic_of(const DocNode& node) {
  if (!node.is_map()) fail(node, "a topic must be a mapping");
  check_keys(node, {"name", "title", "text"});
  const DocNode* name = node.find("name");
  if (!name) fail(node, "a topic has no name");
  HelpTopic t;
  t.name = scalar(*name, "name");
  if (const DocNode* n = node.find("title")) t.title = scalar(*n, "title");
  if (const DocNode* n = node.find("text")) t.text = scalar(*n, "text");
  return t;
}

}  // namespace

Storage Storage::parse(std::string_view text, std::string_view origin) {
  Storage s;
  s.origin_ = std::string(origin);
  try {
    std::optional<Document> block = Document::read_block(std::string(text));
    const Document document = block ? std::move(*block) : Document::read_any(std::string(text));
    const DocNode& root = document.root();
    if (!root.is_map()) throw Damaged("the file is not a mapping of sections");
    check_keys(root, {"format", "windows", "QPA_MSG_TABLE", "topics"});
    if (const DocNode* n = root.find("format"); n && integer(*n, "format") != format_version)
      fail(*n, "format " + scalar(*n, "format") + " is not supported");
    if (const DocNode* n = root.find("windows")) {
      if (!n->is_sequence()) fail(*n, "windows must be a list");
      for (const auto& w : n->items) {
        WindowSpec spec = window_of(w);
        if (!s.window_index_.emplace(spec.name, s.windows_.size()).second)
          fail(w, "window " + spec.name + " is given twice");
        s.windows_.push_back(std::move(spec));
      }
    }
    if (const DocNode* n = root.find("QPA_MSG_TABLE"))
      s.messages_ = std::make_shared<const MESSAGE_TABLE>(messages_of(*n));
    if (const DocNode* n = root.find("topics")) {
      if (!n->is_sequence()) fail(*n, "topics must be a list");
      for (const auto& t : n->items) s.topics_.push_back(topic_of(t));
    }
    return s;
  } catch (const std::exception& e) {
    Storage damaged;
    damaged.origin_ = std::string(origin);
    damaged.error_ = StorageError::damaged;
    damaged.error_text_ = damaged.origin_ + ": " + e.what();
    return damaged;
  } catch (...) {
    Storage damaged;
    damaged.origin_ = std::string(origin);
    damaged.error_ = StorageError::damaged;
    damaged.error_text_ = damaged.origin_ + ": unreadable";
    return damaged;
  }
}

std::filesystem::path find_storage_file(const std::filesystem::path& name,
                                        std::span<const std::filesystem::path> folders) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(name, ec)) return name;
  if (name.empty() || name.is_absolute()) return {};
  for (const auto& folder : folders) {
    const auto candidate = folder / name;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

Storage Storage::open(const std::filesystem::path& name,
                      std::span<const std::filesystem::path> folders) {
  const auto found = find_storage_file(name, folders);
  return open(found.empty() ? name : found);
}

Storage Storage::open(const std::filesystem::path& path) {
  const std::string origin = path.string();
  auto failed = [&](StorageError error, const std::string& why) {
    Storage s;
    s.origin_ = origin;
    s.error_ = error;
    s.error_text_ = origin + ": " + why;
    return s;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return failed(StorageError::not_found, "not found");
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return failed(StorageError::not_found, ec.message());
  if (size > max_file_size) return failed(StorageError::damaged, "too large for a language file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return failed(StorageError::not_found, "cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return failed(StorageError::damaged, "cannot be read");
  return parse(text.str(), origin);
}

const WindowSpec* Storage::window(std::string_view name) const {
  auto it = window_index_.find(std::string(name));
  return it == window_index_.end() ? nullptr : &windows_[it->second];
}

const HelpTopic* Storage::topic(std::string_view name) const {
  for (const auto& t : topics_)
    if (t.name == name) return &t;
  return nullptr;
}

const HelpTopic* Storage::topic(int number) const {
  if (number < 1 || static_cast<std::size_t>(number) > topics_.size()) return nullptr;
  return &topics_[static_cast<std::size_t>(number) - 1];
}

std::optional<std::vector<std::string>> Storage::directory(std::string_view name) const {
  if (name != help_directory || topics_.empty()) return std::nullopt;
  std::vector<std::string> names;
  names.reserve(topics_.size());
  for (const auto& t : topics_) names.push_back(t.name);
  return names;
}

}  // namespace kit
