#pragma once
// The program's scroll bar: every scroll bar of the window file is one. It
// exchanges each paging and line key for its partner before the kit's bar
// acts on it, which the kit's vertical bar expects.

#include <memory>

#include "kit/ui/objects.h"

class C_SCROLL_BAR : public kit::ScrollBar {
 public:
  explicit C_SCROLL_BAR(const kit::ObjectSpec& spec) : kit::ScrollBar(spec) {}
  int event(const kit::Event& event) override;

  // The kit's maker for "UIW_SCROLL_BAR".
  static std::unique_ptr<kit::WindowObject> make(const kit::ObjectSpec& spec);
};

// Its id in the kit's class registry.
inline constexpr int SCROLL_BAR_CLASS_ID = 3501;
