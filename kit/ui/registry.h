#pragma once
// What the program hands the kit at start-up, by name: the user functions the
// window file names, and its own classes for objects of the window file. The
// kit knows nothing of what they do.

#include <memory>
#include <string>
#include <string_view>

#include "kit/ui/event.h"

namespace kit {

class WindowObject;

// Called with every event an object with that user function gets; `code` is
// the event's kit code. Its answer is the object's answer.
using UserFunction = int (*)(WindowObject& object, const Event& event, int code);
// Orders two list entries: negative, 0 or positive.
using CompareFunction = int (*)(const WindowObject& a, const WindowObject& b);
// Makes an object of the program's own class; the loader gives it its widget.
using ObjectMaker = std::unique_ptr<WindowObject> (*)(const std::string& name);

// nullptr removes the entry.
void register_user_function(std::string_view name, UserFunction function);
void register_compare_function(std::string_view name, CompareFunction function);
UserFunction find_user_function(std::string_view name);
CompareFunction find_compare_function(std::string_view name);

// `name` is "UIW_TABLE" (the maker must give a Table) or "UIW_SCROLL_BAR" (a
// ScrollBar); every table or scroll bar loaded afterwards is made by it and
// carries `id` as its table id. nullptr removes the entry.
void register_object_class(std::string_view name, int id, ObjectMaker maker);

struct ObjectClassEntry {
  int id = 0;
  ObjectMaker maker = nullptr;
};
// The entry for a loaded object's class name ("table" and "scroll_bar" find
// the program's classes too); id 0 when none is registered.
ObjectClassEntry find_object_class_entry(std::string_view class_name);

}  // namespace kit
