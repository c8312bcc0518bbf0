// The start-up window over the real window file: the version texts with each
// program's kit number, OK, and a second opening beside the first.
#include "shell/startup_window.h"

#include <gtest/gtest.h>

#include <string>

#include "dialog_windows.h"

namespace startup_window_test {
namespace {

class StartupWindow : public DIALOG_WINDOWS {};

TEST_F(StartupWindow, ShowsTheVersionAndTheKitNumberOfEachProgram) {
  struct CASE {
    const EDITION& edition;
    const char* kit;
  };
  for (const CASE& c : {CASE{dealer_edition(), "TXKR5083A"}, CASE{network_edition(), "TXKR5084A"}}) {
    SCOPED_TRACE(c.kit);
    set_edition(c.edition);
    C_STARTUP* window = C_STARTUP::open();
    pump();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->find("WFD_SWVER_NO")->text(), "R 00.01.05");
    EXPECT_EQ(window->find("WFD_SWVER_DATE")->text(), "15 Dec 98");
    EXPECT_EQ(window->find("WFD_KIT")->text(), c.kit);
    if (&c.edition == &dealer_edition()) save_picture(*window, "W_STARTUP");
    click(*window, "BTN_OK");
    EXPECT_EQ(app().windows().count(), 0u);
  }
  EXPECT_TRUE(port.boxes.empty());
}

// The window is not registered as its command's open window: each command makes one.
TEST_F(StartupWindow, EachOpeningMakesAWindowOfItsOwn) {
  C_STARTUP* first = C_STARTUP::open();
  C_STARTUP* second = C_STARTUP::open();
  pump();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(app().windows().count(), 2u);
}

TEST_F(StartupWindow, WithoutItsWindowItSaysSoAndDoesNotOpen) {
  window_storage.reset();
  EXPECT_EQ(C_STARTUP::open(), nullptr);
  EXPECT_EQ(numbers_shown(), std::vector<int>{11});
  EXPECT_EQ(app().windows().count(), 0u);
}

}  // namespace
}  // namespace startup_window_test
