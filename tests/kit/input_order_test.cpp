// Keys the window system meant for a window that closed before they were
// handled (a menu the key before them closed, all of them read at once): the
// X server's key records are pointed at the window with the keyboard before
// Qt reads them, and a key Qt hands to a hidden window goes where a key typed
// now goes.

#include <xcb/xcb.h>

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/qt_user_port.h"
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

// Keys typed while a window that covers another is shown, all read at once
// after the first of them closed it: none is lost, and those after it go
// where they would have gone typed a moment later, to the field with the
// keyboard in the window it covered, once that window has the keyboard back.
TEST_F(InputOrderKeys, KeysReadAsACoveringWindowClosesGoToTheWindowItCovered) {
  // Shows the covering window over the form, and once it has the keyboard
  // hands the keys to the window system for it.
  using COVER = std::function<void(const std::function<void(QWindow*)>& typed)>;
  // Once `window` has the keyboard, `typed` with it, from the event loop.
  const auto when_active = [](const std::function<QWindow*()>& window, const std::function<void(QWindow*)>& typed) {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp,
                                   [window, typed, connection](QWindow* now) {
                                     if (!now || now != window()) return;
                                     QObject::disconnect(*connection);
                                     QTimer::singleShot(0, now, [now, typed] { typed(now); });
                                   });
  };
  struct CASE {
    const char* what;
    COVER cover;
  };
  const CASE cases[] = {
      {"a message box, closed by Return",
       [&](const std::function<void(QWindow*)>& typed) {
         when_active([] { return QApplication::activeModalWidget() ? QApplication::activeModalWidget()->windowHandle() : nullptr; },
                     [typed](QWindow* box) {
                       QTest::keyClick(box, Qt::Key_Return);
                       typed(box);
                     });
         QtUserPort port;
         EXPECT_EQ(port.show_text("Radio", "Radio not answering", BOX_KIND::information), BOX_ANSWER_OK);
       }},
      {"a window run modal (a file window, the print window), closed as by its OK",
       [](const std::function<void(QWindow*)>& typed) {
         Window* modal = windows().add_modal(load_window(*test_windows(), "W_CHILD"));
         ASSERT_TRUE(QTest::qWaitForWindowActive(modal->widget()));
         QWindow* its = modal->widget()->windowHandle();
         windows().close(modal);
         typed(its);
       }},
      {"a menu, closed by Escape",
       [](const std::function<void(QWindow*)>& typed) {
         QMenu menu;
         menu.addAction("Item");
         menu.popup(QPoint(10, 10));
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
         QTest::keyClick(menu.windowHandle(), Qt::Key_Escape);
         typed(menu.windowHandle());
       }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    Window* covered = show("W_FORM");
    WindowObject* description = covered->find("WFI_DESCRIPTION");
    description->widget()->setFocus();
    drain();
    c.cover([](QWindow* closed) {
      QTest::keyClick(closed, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(closed, Qt::Key_X);
      QTest::keyClick(closed, Qt::Key_Y);
    });
    dispatch_all();
    QCoreApplication::processEvents();
    dispatch_all();
    EXPECT_EQ(description->text(), "xy");
    windows().clear();
    drain();
  }
}

// A key an open list of choices takes as it comes, before its press (Enter
// chooses the entry there), closes the list and does nothing else: its press,
// which comes to the closed list, goes to no window's OK. Escape closes the
// list only.
TEST_F(InputOrderKeys, AKeyAnOpenListTakesClosesTheListOnly) {
  struct CASE {
    const char* key;
    Qt::Key code;
    Qt::KeyboardModifiers held;
    const char* chosen;
  };
  const CASE cases[] = {
      {"Return", Qt::Key_Return, Qt::NoModifier, "One"},
      {"Enter", Qt::Key_Enter, Qt::KeypadModifier, "One"},
      {"Escape", Qt::Key_Escape, Qt::NoModifier, "Zero"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.key);
    Window* window = show("W_ALL_CLASSES");
    WindowObject* choices = window->find("WFI_COMBO");
    auto* combo = qobject_cast<QComboBox*>(choices->widget());
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    dispatch_all();
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QWindow* list = combo->view()->window()->windowHandle();
    ASSERT_TRUE(list && list->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    dispatch_all();
    QTest::keyClick(list, c.code, c.held);
    std::vector<int> told;  // what the window was told meanwhile
    Event e;
    while (events().get(e, false)) {
      if (e.target == window) told.push_back(e.type);
      windows().dispatch(e);
    }
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(combo->currentText(), c.chosen);
    EXPECT_EQ(std::count(told.begin(), told.end(), event_code::ok), 0);
    EXPECT_EQ(std::count(told.begin(), told.end(), event_code::cancel), 0);
    windows().clear();
    drain();
  }
}

}  // namespace
}  // namespace input_order_test
}  // namespace kit_test
