// Keys the window system meant for a window that closed before they were
// handled (a menu the key before them closed, all of them read at once): the
// X server's key records are pointed at the window with the keyboard before
// Qt reads them, and a key Qt hands to a hidden window goes where a key typed
// now goes.

#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QLineEdit>
#include <QWindow>
#include <cstdint>

#include "tests/kit/kit_fixture.h"

namespace kit_test {
namespace input_order_test {
namespace {

using InputOrderKeys = KitFixture;

// No window of the program has this id.
constexpr xcb_window_t NO_WINDOW = 0x3fffffff;

xcb_window_t id_of(QWidget& widget) {
  return static_cast<xcb_window_t>(widget.windowHandle()->winId());
}

// An X server's record of the kind for that window, passed through the
// program's filters of the window system's events as Qt's X platform passes
// it: the window it is for afterwards, and whether a filter kept it from Qt.
struct FILTERED {
  xcb_window_t window;
  bool eaten;
};
FILTERED filtered(std::uint8_t kind, xcb_window_t window) {
  // A key press, key release and button press share one layout.
  xcb_key_press_event_t record{};
  record.response_type = kind;
  record.detail = 53;  // the X key code of the letter x
  record.event = window;
  record.same_screen = 1;
  qintptr result = 0;
  const bool eaten =
      QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &record, &result);
  return {record.event, eaten};
}

TEST_F(InputOrderKeys, AnXKeyForAWindowThatIsGoneGoesToTheWindowWithTheKeyboard) {
  QWidget other;  // shown, without the keyboard
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QWidget closed;  // a menu that closed
  closed.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&closed));
  closed.hide();
  Window* front = show("W_FORM");
  ASSERT_EQ(QGuiApplication::focusWindow(), front->widget()->windowHandle());
  const xcb_window_t keyboard = id_of(*front->widget());

  struct CASE {
    const char* what;
    std::uint8_t kind;
    xcb_window_t to;
    xcb_window_t after;
  };
  const CASE cases[] = {
      {"a press for no window", XCB_KEY_PRESS, NO_WINDOW, keyboard},
      {"its release", XCB_KEY_RELEASE, NO_WINDOW, keyboard},
      {"a press sent by another client", XCB_KEY_PRESS | 0x80, NO_WINDOW, keyboard},
      {"a press for a hidden window", XCB_KEY_PRESS, id_of(closed), keyboard},
      {"a press for a window shown", XCB_KEY_PRESS, id_of(other), id_of(other)},
      {"a release for a window shown", XCB_KEY_RELEASE, id_of(other), id_of(other)},
      {"a click for no window", XCB_BUTTON_PRESS, NO_WINDOW, NO_WINDOW},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    const FILTERED f = filtered(c.kind, c.to);
    EXPECT_EQ(f.window, c.after);
    EXPECT_FALSE(f.eaten);  // Qt still reads it
  }
}

// Qt hands a key the window system sent to a window hidden since (a menu
// closed) to that window; the key goes to the field with the keyboard.
TEST_F(InputOrderKeys, AKeyQtHandsToAHiddenWindowIsTypedWhereTheKeyboardIs) {
  QWidget closed;
  closed.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&closed));
  closed.hide();
  Window* front = show("W_FORM");
  auto* edit = qobject_cast<QLineEdit*>(front->find("WFI_DESCRIPTION")->widget());
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->clear();
  drain();
  QTest::keyClick(closed.windowHandle(), Qt::Key_X);
  dispatch_all();
  EXPECT_EQ(edit->text(), "x");
  EXPECT_EQ(front->find("WFI_DESCRIPTION")->text(), "x");
}

}  // namespace
}  // namespace input_order_test
}  // namespace kit_test
