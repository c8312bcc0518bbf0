#pragma once
// The walk every window makes over its fields: its children in order,
// entering groups at the first two levels, so fields up to two groups deep
// are reached. Each group comes before its children; a group two levels down
// is returned but not entered, and nothing inside tables, lists or child
// windows is reached.

namespace kit {
class WindowObject;
}

class C_CHILD_ITERATOR {
 public:
  explicit C_CHILD_ITERATOR(const kit::WindowObject& window) : window_(window) {}

  // Starts the walk again; nullptr for a window without children.
  kit::WindowObject* first();
  // nullptr once every object was returned.
  kit::WindowObject* next();

 private:
  const kit::WindowObject& window_;
  kit::WindowObject* next_ = nullptr;  // what next() returns
  int depth_ = 0;                      // groups between the window and next_
};
