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
struct ObjectSpec;

// Called with every event an object with that user function gets; `code` is
// the event's kit code. Its answer is the object's answer.
using UserFunction = int (*)(WindowObject& object, const Event& event, int code);
// Orders two list entries: negative, 0 or positive.
using CompareFunction = int (*)(const WindowObject& a, const WindowObject& b);
// Makes an object of the program's own class from its description: an
// object of a kit class (objects.h), which makes its own widget.
using ObjectMaker = std::unique_ptr<WindowObject> (*)(const ObjectSpec& spec);

// nullptr removes the entry.
void register_user_function(std::string_view name, UserFunction function);
void register_compare_function(std::string_view name, CompareFunction function);
UserFunction find_user_function(std::string_view name);
CompareFunction find_compare_function(std::string_view name);

// The program's class for objects of class `name` in the window file: every
// object of that class loaded afterwards is made by `maker` and carries `id`
// as its table id. "UIW_TABLE" and "UIW_SCROLL_BAR" also make every "table"
// and "scroll_bar". A name the kit has no class of (a spin field of the
// program) can only be loaded while registered. nullptr removes the entry.
void register_object_class(std::string_view name, int id, ObjectMaker maker);

struct ObjectClassEntry {
  int id = 0;
  ObjectMaker maker = nullptr;
};
// The program's entry for a class name; no maker when none is registered.
ObjectClassEntry find_object_class_entry(std::string_view class_name);

}  // namespace kit
