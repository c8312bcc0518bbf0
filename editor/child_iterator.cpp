#include "editor/child_iterator.h"

#include "kit/store/object_class.h"
#include "kit/ui/window_object.h"

namespace {

// Groups at depths 0 and 1 are entered.
constexpr int deepest_entered = 1;

}  // namespace

kit::WindowObject* C_CHILD_ITERATOR::first() {
  next_ = window_.first_child();
  depth_ = 0;
  return next();
}

kit::WindowObject* C_CHILD_ITERATOR::next() {
  kit::WindowObject* object = next_;
  if (!object) return nullptr;
  if (object->class_id() == kit::class_id::group && depth_ <= deepest_entered &&
      object->first_child()) {
    next_ = object->first_child();
    ++depth_;
    return object;
  }
  kit::WindowObject* at = object;
  while (!at->next() && depth_ > 0) {
    at = at->parent();
    --depth_;
  }
  next_ = at->next();
  return object;
}
