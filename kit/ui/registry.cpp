/*
 * Keeps one name-keyed table per value type, which the register functions fill or clear and the
 * find functions read. A lookup of a name never registered, or removed, gives a value-initialized
 * entry.
 */
#include "kit/ui/registry.h"

#include <map>

namespace kit {

namespace {

template <typename T>
std::map<std::string, T, std::less<>>& table() {
  static std::map<std::string, T, std::less<>> entries;
  return entries;
}

template <typename T>
void set_entry(std::string_view name, T value, bool keep) {
  auto& entries = table<T>();
  // When keep is false the name is erased; a name that is absent is left alone.
  if (keep)
    entries.insert_or_assign(std::string(name), value);
  else if (auto it = entries.find(name); it != entries.end())
    entries.erase(it);
}

template <typename T>
T get_entry(std::string_view name) {
  auto& entries = table<T>();
  auto it = entries.find(name);
  // T{} is nullptr for the function types, and id 0 with no maker for a class entry.
  return it == entries.end() ? T{} : it->second;
}

}  // namespace

void register_user_function(std::string_view name, UserFunction function) {
  set_entry(name, function, function != nullptr);
}

void register_compare_function(std::string_view name, CompareFunction function) {
  set_entry(name, function, function != nullptr);
}

UserFunction find_user_function(std::string_view name) { return get_entry<UserFunction>(name); }

CompareFunction find_compare_function(std::string_view name) {
  return get_entry<CompareFunction>(name);
}

void register_object_class(std::string_view name, int id, ObjectMaker maker) {
  set_entry(name, ObjectClassEntry{id, maker}, maker != nullptr);
}

ObjectClassEntry find_object_class_entry(std::string_view class_name) {
  // The short names are looked up under the entries registered for the upper-case class names.
  if (class_name == "table") class_name = "UIW_TABLE";
  if (class_name == "scroll_bar") class_name = "UIW_SCROLL_BAR";
  return get_entry<ObjectClassEntry>(class_name);
}

}  // namespace kit
