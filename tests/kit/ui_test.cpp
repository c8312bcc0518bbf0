/*
 * Tests the kit's windows against real Qt widgets: loading stored window definitions, finding
 * objects, grid placement, the event queue, clicks and closes turned into queued events, message
 * boxes, the wait cursor and fatal errors. All tests share the current Application's event and
 * window managers through events() and windows(). TearDown clears both after each test so no
 * window or event carries into the next. The death tests run fatal_error in a child process. They
 * check exit code 255 and match what on_fatal_window printed to standard error.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/qt_user_port.h"
#include "services/busy.h"
#include "services/fatal_error.h"
#include "services/messages.h"
#include "support/test_paths.h"

namespace ui_test {
namespace {

using namespace kit;

// The static is opened on the first call and shared by every later test. The first test asserts
// that it opened without error.
std::shared_ptr<const Storage> dealer_windows() {
  static auto storage = std::make_shared<const Storage>(
      Storage::open(std::filesystem::path(QPA_LANG_SOURCE_DIR) / "w_dealer.en"));
  return storage;
}

// W_TEST puts a check box and a child window inside a group, so find() can be shown to reach into
// groups but stop at child windows. W_GRID gives its objects cell geometry.
const char* const test_windows = R"(
windows:
  - name: W_TEST
    title: Test window
    objects:
      - class: prompt
        name: WFP_NAME
        text: "Name:"
      - class: string
        name: WFI_NAME
        value: Alpha
      - class: group
        name: WFP_GROUP
        text: Options
        objects:
          - class: check_box
            name: WFB_CHECK
            text: Check
          - class: window
            name: W_INNER
            objects:
              - class: prompt
                name: WFP_HIDDEN
      - class: button
        name: BTN_OK
        text: OK
        command: 10000
  - name: W_GRID
    layout: grid
    geometry: [0, 0, 40, 10]
    objects:
      - class: prompt
        name: WFP_A
        text: A
        geometry: [1, 1, 10, 1]
      - class: string
        name: WFI_A
        geometry: [12, 1, 20, 1]
)";

EventManager& events() { return Application::current()->events(); }
WindowManager& windows() { return Application::current()->windows(); }

// The first queued event of that type, dropping those before it.
bool next_of(int type, Event& e) {
  // get() is called without waiting, so this returns false as soon as the queue is empty. Events
  // of other types are lost, not put back.
  while (events().get(e, false))
    if (e.type == type) return true;
  return false;
}

class KitUi : public ::testing::Test {
 protected:
  // The empty loop body is deliberate: get() removes each event, which drains the queue.
  void TearDown() override {
    windows().clear();
    Event e;
    while (events().get(e, false)) {
    }
  }
  // Parsed afresh for each test, so objects changed in one test do not show in another.
  Storage storage = Storage::parse(test_windows);
};

TEST_F(KitUi, LoadsADealerWindowIntoRealWidgets) {
  ASSERT_EQ(dealer_windows()->error(), StorageError::none) << dealer_windows()->error_text();
  auto window = load_window(*dealer_windows(), "W_FATAL_ERROR");
  ASSERT_TRUE(window->loaded());
  EXPECT_EQ(window->class_id(), class_id::window);
  EXPECT_FALSE(window->title().empty());
  WindowObject* info = window->find("WFP_ERR_INFO");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->class_id(), class_id::prompt);
  // The same "place, number" text that fatal_error("C_CODE", 478) puts in this prompt in the death
  // test below.
  info->set_text("C_CODE, 478");
  auto* label = qobject_cast<QLabel*>(info->widget());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "C_CODE, 478");
  // The label belongs to the loaded window's own top-level widget, not to a separate one.
  EXPECT_EQ(label->window(), window->widget());
  ASSERT_NE(window->find("BTN_OK"), nullptr);
  EXPECT_NE(qobject_cast<QPushButton*>(window->find("BTN_OK")->widget()), nullptr);
}

TEST_F(KitUi, FindsChildrenInTheWholeSubtreeButNotInChildWindows) {
  auto window = load_window(storage, "W_TEST");
  ASSERT_TRUE(window->loaded());
  EXPECT_EQ(window->title(), "Test window");
  WindowObject* check = window->find("WFB_CHECK");
  ASSERT_NE(check, nullptr);
  // A stored check_box is loaded with the button class id.
  EXPECT_EQ(check->class_id(), class_id::button);
  EXPECT_EQ(check->parent()->name(), "WFP_GROUP");
  EXPECT_EQ(check->window(), window.get());
  EXPECT_NE(window->find("W_INNER"), nullptr);
  // W_INNER itself is found, but the prompt inside it is not.
  EXPECT_EQ(window->find("WFP_HIDDEN"), nullptr);
  EXPECT_EQ(window->find("WFI_NOTHING"), nullptr);

  WindowObject* name = window->find("WFI_NAME");
  EXPECT_EQ(name->text(), "Alpha");
  // A two-byte UTF-8 sequence checks that text round-trips as UTF-8 through the QLineEdit.
  name->set_text("Bravo \xC3\xA9");
  EXPECT_EQ(qobject_cast<QLineEdit*>(name->widget())->text(), QString::fromUtf8("Bravo \xC3\xA9"));
  EXPECT_EQ(name->text(), "Bravo \xC3\xA9");
}

TEST_F(KitUi, AMissingWindowOrDamagedFileGivesAWindowMarkedNotLoaded) {
  EXPECT_FALSE(load_window(storage, "W_NOT_THERE")->loaded());
  // The unterminated list makes the text unparsable. load_window still returns a window, only
  // marked not loaded.
  EXPECT_FALSE(load_window(Storage::parse("windows: ["), "W_TEST")->loaded());
  EXPECT_TRUE(load_window(storage, "W_GRID")->loaded());
}

TEST_F(KitUi, GridWindowsPlaceObjectsByCells) {
  auto window = load_window(storage, "W_GRID");
  QWidget* a = window->find("WFP_A")->widget();
  QWidget* field = window->find("WFI_A")->widget();
  EXPECT_EQ(a->geometry().top(), field->geometry().top());
  EXPECT_GT(field->geometry().left(), a->geometry().right());
  EXPECT_GE(field->geometry().width(), a->geometry().width());
}

TEST_F(KitUi, EventQueuePutsAtEndOrFrontAndWaitingPumpsQt) {
  Event e;
  EXPECT_FALSE(events().get(e, false));
  events().put(Event{.type = 1});
  events().put(Event{.type = 2});
  // Placed at the front, event 3 is read first although it was put last. Events 1 and 2 keep their
  // order.
  events().put(Event{.type = 3}, EventManager::Place::front);
  std::vector<int> order;
  while (events().get(e, false)) order.push_back(e.type);
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));

  // Only Qt can deliver this one, so get() must pump while it waits.
  QTimer::singleShot(10, [] { events().put(Event{.type = 30003}); });
  ASSERT_TRUE(events().get(e, true));
  EXPECT_EQ(e.type, 30003);
}

TEST_F(KitUi, ButtonClicksAndTitleBarClosesBecomeEventsForTheWindow) {
  Window* window = windows().add(load_window(storage, "W_TEST"));
  EXPECT_TRUE(windows().is_added(window));
  EXPECT_TRUE(window->widget()->isVisible());

  QTest::mouseClick(window->find("BTN_OK")->widget(), Qt::LeftButton);
  Event e;
  ASSERT_TRUE(next_of(event_code::ok, e));
  EXPECT_EQ(e.target, window);

  window->widget()->close();
  ASSERT_TRUE(next_of(event_code::close_window, e));
  EXPECT_TRUE(windows().is_added(window));  // nothing closes until the event is handled
  // Closing the only window leaves none, which dispatch reports with no_window_left.
  EXPECT_EQ(windows().dispatch(e), event_code::no_window_left);
  EXPECT_FALSE(windows().is_added(window));
}

TEST_F(KitUi, SubtractKeepsTheWindowAndDropsItsQueuedEvents) {
  Window* window = windows().add(load_window(storage, "W_TEST"));
  events().put(Event{.type = 30000, .target = window->find("WFI_NAME")});
  // subtract hands the window back without destroying it. A second subtract finds it no longer
  // added and returns null.
  std::unique_ptr<Window> back = windows().subtract(window);
  ASSERT_EQ(back.get(), window);
  EXPECT_FALSE(windows().is_added(window));
  EXPECT_EQ(windows().subtract(window), nullptr);
  back.reset();
  Event e;
  EXPECT_FALSE(events().get(e, false));  // the event for a deleted field is gone
}

// Each kind of box has one title, whatever title its caller had; only a
// question has Cancel, and OK answers 32.
TEST_F(KitUi, MessageBoxesHaveTheTitleOfTheirKindAndAnswer32ForOk) {
  QtUserPort port;
  struct CASE {
    BOX_KIND kind;
    bool with_table;
    QMessageBox::StandardButton press;
    int answer;
    const char* title;
    QMessageBox::Icon icon;
  };
  // With the message table, each kind's title comes from entries 930 to 932 and the caller's title
  // is ignored. Without a table, the caller's title shows, as the last case checks. Errors use the
  // Warning icon.
  const CASE cases[] = {
      {BOX_KIND::information, true, QMessageBox::Ok, 32, "Information", QMessageBox::Information},
      {BOX_KIND::error, true, QMessageBox::Ok, 32, "Error", QMessageBox::Warning},
      {BOX_KIND::question, true, QMessageBox::Ok, 32, "Question", QMessageBox::Question},
      {BOX_KIND::question, true, QMessageBox::Cancel, 0, "Question", QMessageBox::Question},
      {BOX_KIND::error, false, QMessageBox::Ok, 32, "Radio error", QMessageBox::Warning},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.title);
    set_message_table(c.with_table ? std::make_shared<const MESSAGE_TABLE>(MESSAGE_TABLE{
                                         {930, "Information"}, {931, "Error"}, {932, "Question"}})
                                   : nullptr);
    QString shown_text, shown_title;
    QMessageBox::Icon shown_icon = QMessageBox::NoIcon;
    bool has_cancel = false;
    // show_text blocks in the box's own event loop, so a zero timer is what runs inside it. It
    // reads the box and presses the case's button.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      shown_text = box->text();
      shown_title = box->windowTitle();
      shown_icon = box->icon();
      has_cancel = box->button(QMessageBox::Cancel) != nullptr;
      QTest::mouseClick(box->button(c.press), Qt::LeftButton);
    });
    EXPECT_EQ(port.show_text("Radio error", "Radio not answering", c.kind), c.answer);
    EXPECT_EQ(shown_text, "Radio not answering");
    EXPECT_EQ(shown_title, c.title);
    EXPECT_EQ(shown_icon, c.icon);
    EXPECT_EQ(has_cancel, c.kind == BOX_KIND::question);
  }
  set_message_table(nullptr);
}

TEST_F(KitUi, WaitCursorFollowsTheBusyCounter) {
  QtUserPort port;
  install_user_port(&port);
  // Two begins need two ends before the cursor goes. The third end checks that an extra end still
  // leaves no cursor.
  busy_begin();
  busy_begin();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  busy_end();
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  busy_end();
  busy_end();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The port is a local, so it is uninstalled before it is destroyed.
  install_user_port(nullptr);
}

using KitUiDeathTest = KitUi;

// Reports on standard error what the fatal window shows, then lets `act` close it.
void on_fatal_window(void (*act)(QWidget* window)) {
  // The timer runs inside the loop fatal_error waits in. Only a visible W_FATAL_ERROR counts. The
  // printed line is what the EXPECT_EXIT patterns match.
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != "W_FATAL_ERROR" || !w->isVisible()) continue;
      auto* info = w->findChild<QLabel*>("WFP_ERR_INFO");
      std::fprintf(stderr, "window shows [%s], cursor %s\n",
                   info ? info->text().toStdString().c_str() : "?",
                   QGuiApplication::overrideCursor() ? "wait" : "normal");
      act(w);
    }
  });
}

std::shared_ptr<QtUserPort> fatal_port(std::shared_ptr<const Storage> storage) {
  // Only a raw pointer is installed. The returned shared_ptr keeps the port alive for the rest of
  // the child process.
  auto port = std::make_shared<QtUserPort>();
  port->set_window_storage(std::move(storage));
  install_user_port(port.get());
  return port;
}

TEST_F(KitUiDeathTest, FatalErrorShowsThePlaceAndEndsWith255AfterOk) {
  EXPECT_EXIT(
      {
        auto port = fatal_port(dealer_windows());
        busy_begin();
        busy_begin();
        busy_begin();
        on_fatal_window([](QWidget* w) {
          // Pressing OK ends the process with 255.
          QTest::mouseClick(w->findChild<QPushButton*>("BTN_OK"), Qt::LeftButton);
        });
        fatal_error("C_CODE", 478);
      },
      ::testing::ExitedWithCode(255), "window shows \\[C_CODE, 478\\], cursor normal");
}

TEST_F(KitUiDeathTest, FatalErrorEndsWhenItsWindowIsClosed) {
  EXPECT_EXIT(
      {
        auto port = fatal_port(dealer_windows());
        on_fatal_window([](QWidget* w) { w->close(); });
        fatal_error("MAIN", 1);
      },
      ::testing::ExitedWithCode(255), "window shows \\[MAIN, 1\\]");
}

TEST_F(KitUiDeathTest, FatalErrorWithoutItsWindowEndsAtOnce) {
  EXPECT_EXIT(
      {
        auto port = fatal_port(std::make_shared<const Storage>(Storage::parse("windows: []")));
        fatal_error("DSIRADIO", 7);  // nothing is queued: waiting here would hang
      },
      ::testing::ExitedWithCode(255), "DSIRADIO, 7");
}

}  // namespace
}  // namespace ui_test
