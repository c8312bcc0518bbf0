// The system's base window: loading itself by name, being built in code, and
// the two scroll bars it finds by name.
#include "editor/base_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/window_storage.h"
#include "kit/store/object_class.h"

namespace base_window_test {
namespace {

// Three windows: W_SCROLLING has its horizontal bar at top level, its vertical bar one level down
// inside a group, and a third bar whose name is neither; W_STUCK's only bar has the range 0..0;
// W_PLAIN has no bar at all.
constexpr const char* WINDOW_FILE = R"(
windows:
  - name: W_SCROLLING
    title: Scrolling
    objects:
      - class: scroll_bar
        name: NUMID_HZ_SCROLL
        range: "0..100"
        value: "50"
      - class: group
        name: WFG_SIDE
        text: Side
        objects:
          - class: scroll_bar
            name: NUMID_VT_SCROLL
            range: "0..100"
      - class: scroll_bar
        name: WFI_OTHER_SCROLL
        range: "0..100"
  - name: W_STUCK
    title: A bar that cannot move
    objects:
      - class: scroll_bar
        name: NUMID_VT_SCROLL
        range: "0..0"
  - name: W_PLAIN
    title: Plain
    objects:
      - class: prompt
        name: WFP_TEXT
        text: Text
)";

// A concrete window whose event handling goes straight to kit::Window and whose child hook does
// nothing, so only C_BASE_WINDOW's own loading and bar lookup act.
class TEST_WINDOW : public C_BASE_WINDOW {
 public:
  using C_BASE_WINDOW::C_BASE_WINDOW;
  int event(const kit::Event& event) override { return kit::Window::event(event); }
  int child_hook(kit::WindowObject&, const kit::Event&, int) override { return 0; }
};

class BaseWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Windows load themselves by name from the global window_storage, so the file is parsed into
    // it before each test and the parse must succeed.
    window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse(WINDOW_FILE));
    ASSERT_EQ(window_storage->error(), kit::StorageError::none) << window_storage->error_text();
  }
  // Dropping the storage keeps one test's file from serving the next.
  void TearDown() override { window_storage.reset(); }
};

TEST_F(BaseWindow, LoadsItselfByNameAndFindsItsScrollBars) {
  TEST_WINDOW window("W_SCROLLING");
  ASSERT_TRUE(window.loaded()) << window.load_error();
  EXPECT_EQ(window.title(), "Scrolling");
  // Loading by name sets no creation failure.
  EXPECT_FALSE(window.creation_failed);
  // The vertical bar sits in a group; a bar of another name is neither.
  ASSERT_NE(window.vertical_scroll_bar(), nullptr);
  EXPECT_EQ(window.vertical_scroll_bar()->name(), "NUMID_VT_SCROLL");
  ASSERT_NE(window.horizontal_scroll_bar(), nullptr);
  EXPECT_EQ(window.horizontal_scroll_bar()->name(), "NUMID_HZ_SCROLL");
}

TEST_F(BaseWindow, WithoutItsWindowItStaysNotLoaded) {
  struct CASE {
    const char* what;
    std::shared_ptr<const kit::Storage> storage;
    const char* name;
  };
  // Three ways to lack the window: no storage at all, a storage without that name, and a file
  // whose unterminated list fails to parse.
  const CASE cases[] = {
      {"no window file open", nullptr, "W_PLAIN"},
      {"a window the file lacks", window_storage, "W_ABSENT"},
      {"a damaged file", std::make_shared<const kit::Storage>(kit::Storage::parse("windows: [")),
       "W_PLAIN"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case swaps the global storage before constructing; TearDown clears it afterwards.
    window_storage = c.storage;
    TEST_WINDOW window(c.name);
    EXPECT_FALSE(window.loaded());
    // The status word carries not_loaded alongside the false loaded() and a non-empty error text.
    EXPECT_TRUE(window.status() & kit::status::not_loaded);
    EXPECT_FALSE(window.load_error().empty());
    EXPECT_EQ(window.vertical_scroll_bar(), nullptr);
    // With no bar the query does nothing and answers 0.
    EXPECT_EQ(window.scroll_bar_query(false), 0);
  }
}

TEST_F(BaseWindow, ScrollBarQueryFlipsTheChosenBarAndAnswersWhatItKeeps) {
  TEST_WINDOW window("W_SCROLLING");
  kit::WindowObject* vertical = window.vertical_scroll_bar();
  kit::WindowObject* horizontal = window.horizontal_scroll_bar();
  ASSERT_TRUE(vertical && horizontal);
  // false picks the vertical bar: its value goes from unset to 1, which is returned, while the
  // horizontal bar keeps 50.
  EXPECT_EQ(window.scroll_bar_query(false), 1);
  EXPECT_EQ(vertical->value(), 1);
  EXPECT_EQ(horizontal->value(), 50);
  EXPECT_EQ(window.scroll_bar_query(false), 0);
  // true picks the horizontal bar: 50 becomes 0, then the next call turns 0 into 1.
  EXPECT_EQ(window.scroll_bar_query(true), 0);
  EXPECT_EQ(horizontal->value(), 0);
  EXPECT_EQ(window.scroll_bar_query(true), 1);

  // A bar whose range holds only 0 keeps 0, and that is the answer.
  TEST_WINDOW stuck("W_STUCK");
  EXPECT_EQ(stuck.scroll_bar_query(false), 0);
}

TEST_F(BaseWindow, ForgetsAScrollBarThatIsDeleted) {
  TEST_WINDOW window("W_SCROLLING");
  // The window drops its pointer to a destroyed bar; the query on it then answers 0 while the
  // other bar stays found.
  window.destroy(window.horizontal_scroll_bar());
  EXPECT_EQ(window.horizontal_scroll_bar(), nullptr);
  EXPECT_EQ(window.scroll_bar_query(true), 0);
  EXPECT_NE(window.vertical_scroll_bar(), nullptr);
}

TEST_F(BaseWindow, BuiltInCodeItHasItsFrameAndNoBars) {
  // No window file is open: the geometry and frame given here build the window without loading
  // anything.
  window_storage.reset();
  TEST_WINDOW window("W_HELP_BROWSER", kit::Geometry{2, 1, 50, 12}, kit::frame::border);
  EXPECT_TRUE(window.loaded());
  EXPECT_EQ(window.frame_flags(), kit::frame::border);
  // A window built in code still gets a title object, but no bars, since nothing named them.
  EXPECT_NE(window.title_object(), nullptr);
  EXPECT_EQ(window.vertical_scroll_bar(), nullptr);
  EXPECT_EQ(window.horizontal_scroll_bar(), nullptr);
  EXPECT_EQ(window.scroll_bar_query(true), 0);
}

}  // namespace
}  // namespace base_window_test
