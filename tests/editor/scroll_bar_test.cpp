// The program's scroll bars: Page Down and the down arrow move a vertical bar
// towards its end, through the kit's bar, whatever orientation the kit gives keys.
#include "editor/scroll_bar.h"

#include <gtest/gtest.h>

#include "kit/store/storage.h"
#include "kit/ui/registry.h"
#include "kit/ui/window.h"

namespace scroll_bar_test {
namespace {

// Both bars share the range 0..100, so a start of 50 leaves room to move either way.
constexpr const char* WINDOW_FILE = R"(
windows:
  - name: W_BARS
    title: Bars
    objects:
      - class: scroll_bar
        name: NUMID_VT_SCROLL
        range: "0..100"
      - class: scroll_bar
        name: NUMID_HZ_SCROLL
        range: "0..100"
)";

class ScrollBar : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory is registered before any window loads, so the bar objects in the window file are
    // made as C_SCROLL_BAR.
    kit::register_object_class("UIW_SCROLL_BAR", SCROLL_BAR_CLASS_ID, &C_SCROLL_BAR::make);
  }
  // Registering again with id 0 and no factory withdraws the class so it does not reach later
  // tests.
  void TearDown() override { kit::register_object_class("UIW_SCROLL_BAR", 0, nullptr); }
};

TEST_F(ScrollBar, KeysMoveAVerticalBarAsTheyRead) {
  const kit::Storage storage = kit::Storage::parse(WINDOW_FILE);
  auto window = kit::load_window(storage, "W_BARS");
  ASSERT_TRUE(window && window->loaded());
  auto* bar = dynamic_cast<C_SCROLL_BAR*>(window->find("NUMID_VT_SCROLL"));
  ASSERT_NE(bar, nullptr);
  // This check shows the bar came from the registered factory and not from a default kit class.
  EXPECT_EQ(bar->table_id(), SCROLL_BAR_CLASS_ID);
  struct CASE {
    long key;
    long from;
    long to;
  };
  // From 50, a page key moves the value by 10 and an arrow key by 1. Down and Page Down raise the
  // value.
  for (const CASE& c : {CASE{kit::virtual_key::page_down, 50, 60}, CASE{kit::virtual_key::page_up, 50, 40},
                        CASE{kit::virtual_key::down, 50, 51}, CASE{kit::virtual_key::up, 50, 49}}) {
    bar->set_value(c.from);
    // The key arrives as a raw key-down message aimed at the bar, as a key from the platform
    // would.
    bar->event(kit::Event{.type = kit::event_code::raw, .raw_code = kit::raw_message::key_down,
                          .data = c.key, .target = bar});
    EXPECT_EQ(bar->value(), c.to) << c.key;
  }
}

}  // namespace
}  // namespace scroll_bar_test
