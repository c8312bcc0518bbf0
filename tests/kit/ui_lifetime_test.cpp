// Windows and objects that go while events for them are on their way: closed
// during an event, deleted by the program itself, taken out with -401. No
// event may reach a deleted object (the sanitizer build proves it); each test
// also checks, from a log the windows keep, that nothing reached them late.

#include <QAction>
#include <QMenu>

#include "kit/store/object_class.h"
#include "kit/ui/event_source.h"
#include "tests/kit/kit_fixture.h"

namespace kit_test {
namespace ui_lifetime_test {
namespace {

using KitLifetime = KitFixture;

// What the logged windows saw, in order; `gone` marks a deletion.
constexpr int gone = 0;
std::vector<Call>& log() {
  static std::vector<Call> seen;
  return seen;
}

// A window that logs every event it gets and its own deletion.
class LoggedWindow : public Window {
 public:
  using Window::Window;
  ~LoggedWindow() override { log().push_back({name(), gone}); }
  int event(const Event& event) override {
    log().push_back({name(), event.type});
    return Window::event(event);
  }
};

std::unique_ptr<LoggedWindow> logged(const char* name) {
  auto w = std::make_unique<LoggedWindow>(name);
  w->set_handle(new QWidget);
  w->widget()->setWindowTitle(name);
  connect_object(*w);  // Qt's own events (activation) become kit events
  ObjectSpec field;
  field.class_name = "string";
  field.class_id = class_id::string;
  field.name = std::string("WFI_IN_") + name;
  field.user_function = "callback";
  w->add(make_object(field));
  return w;
}

// Whether the window was deleted and nothing reached it afterwards.
::testing::AssertionResult deleted_and_quiet(const std::string& name) {
  const auto& l = log();
  auto it = std::find(l.begin(), l.end(), Call{name, gone});
  if (it == l.end()) return ::testing::AssertionFailure() << name << " was not deleted";
  for (++it; it != l.end(); ++it)
    if (it->name == name) return ::testing::AssertionFailure() << name << " got " << it->code << " after deletion";
  return ::testing::AssertionSuccess();
}

void p(Window* w, int type) { post(Event{.type = type, .target = w}); }

Window* add_active(std::unique_ptr<Window> window) {
  Window* w = windows().add(std::move(window));
  QApplication::setActiveWindow(w->widget());
  EXPECT_TRUE(QTest::qWaitForWindowActive(w->widget()));
  return w;
}

// The main window with its Window menu, as the program sets it up.
Window* main_window() {
  Window* main = windows().add(load_window(*test_windows(), "W_ALL_CLASSES"));
  main->set_status(status::main_window);
  windows().set_window_menu(main->find("WFM_WINDOW"));
  return main;
}

TEST_F(KitLifetime, EventsForAClosedWindowNeverReachIt) {
  struct CASE {
    const char* what;
    void (*act)(Window* closing);
  };
  for (const CASE& c : std::vector<CASE>{
           {"Qt's deactivation after a close in an event",
            [](Window* w) {
              windows().dispatch(Event{.type = event_code::close_window, .target = w});
              QTest::qWait(20);
            }},
           {"Qt's deactivation after a close outside any event",
            [](Window* w) {
              windows().close(w);
              QTest::qWait(20);
            }},
           {"two closes for one window",
            [](Window* w) {
              p(w, event_code::close_window);
              p(w, event_code::close_window);
            }},
           {"a close, then an event for the window and one for its field",
            [](Window* w) {
              p(w, event_code::close_window);
              p(w, 30000);
              post(Event{.type = event_code::select, .target = w->first_child()->next()});
            }},
           {"a close through the manager, then a title-bar close",
            [](Window* w) {
              post(Event{.type = event_code::close_window, .object = w, .route = Route::window_manager});
              p(w, event_code::close_window);
              p(w, event_code::made_current);
            }},
       }) {
    SCOPED_TRACE(c.what);
    log().clear();
    add_active(load_window(*test_windows(), "W_CHILD"));
    Window* closing = add_active(logged("W_LOGGED"));
    drain();
    c.act(closing);
    dispatch_all();
    windows().dispatch(Event{.type = 1});
    EXPECT_TRUE(deleted_and_quiet("W_LOGGED"));
    EXPECT_EQ(std::count(log().begin(), log().end(), Call{"W_LOGGED", event_code::closing}), 1);
    windows().clear();
    drain();
  }
}

TEST_F(KitLifetime, ClosingTheMainWindowTakesItsChildWindowsAndTheirEvents) {
  log().clear();
  Window* main = main_window();
  Window* child = windows().add_child(logged("W_LOGGED_CHILD"), 20007);
  dispatch_all();
  post(Event{.type = event_code::close_window, .target = main});
  post(Event{.type = 30000, .target = child});
  post(Event{.type = event_code::field_left, .target = child->first_child()->next()});
  dispatch_all();
  windows().dispatch(Event{.type = 1});
  EXPECT_TRUE(deleted_and_quiet("W_LOGGED_CHILD"));
  EXPECT_EQ(windows().count(), 0u);
}

TEST_F(KitLifetime, AChildWindowDeletedByTheProgramTakesEverythingTheKitKeptForIt) {
  log().clear();
  Window* main = main_window();
  Window* other = windows().add(load_window(*test_windows(), "W_GRID"));
  Window* child = windows().add_child(logged("W_LOGGED_CHILD"), 20007);
  WindowObject* menu = main->find("WFM_WINDOW");
  ASSERT_EQ(menu->children().size(), 1u);
  // The program's own item for the same window, as it lists windows itself.
  auto own = std::make_unique<Item>(class_id::popup_item, "popup_item", "WFM_OWN", "Own", 20099);
  own->set_shows(child);
  Item* own_item = static_cast<Item*>(menu->add(std::move(own)));
  dispatch_all();
  {
    ModalRun run(other);
    post(Event{.type = 30000, .target = child});  // waits for the run's end
    post(Event{.type = event_code::close_window, .target = child});
    run.pump();
    main->destroy(child);  // the program deletes its child windows itself
    EXPECT_TRUE(deleted_and_quiet("W_LOGGED_CHILD"));
    // The kit's Window-menu item went with the window; the program's stays.
    ASSERT_EQ(menu->children().size(), 1u);
    EXPECT_EQ(menu->first_child(), own_item);
    EXPECT_EQ(qobject_cast<QMenu*>(menu->handle())->actions().size(), 1);
    EXPECT_EQ(own_item->shows(), nullptr);
    qobject_cast<QAction*>(own_item->handle())->trigger();
    run.pump();
  }
  dispatch_all();  // what the run held back for the child is gone
  EXPECT_TRUE(deleted_and_quiet("W_LOGGED_CHILD"));
  EXPECT_EQ(std::count(log().begin(), log().end(), Call{"W_LOGGED_CHILD", 30000}), 0);
}

TEST_F(KitLifetime, ObjectsTakenOutWithMinus401BelongToTheSender) {
  Window* main = main_window();
  WindowObject* menu = main->find("WFM_WINDOW");
  auto* qmenu = qobject_cast<QMenu*>(menu->handle());

  // The program lists a window itself: its item is added with -400 and taken
  // out with -401, then deleted by the program.
  auto* item = new Item(class_id::popup_item, "popup_item", "WFM_LISTED", "Listed", 20007);
  menu->event(Event{.type = event_code::add_object, .target = menu, .object = item});
  ASSERT_EQ(item->parent(), menu);
  EXPECT_EQ(qmenu->actions().size(), 1);
  // The kit adds no item of its own for a value the program's item carries.
  Window* child = windows().add_child(load_window(*test_windows(), "W_CHILD"), 20007);
  EXPECT_EQ(menu->children().size(), 1u);
  menu->event(Event{.type = event_code::subtract_object, .target = menu, .object = item});
  EXPECT_EQ(item->parent(), nullptr);
  EXPECT_TRUE(qmenu->actions().isEmpty());
  std::unique_ptr<WindowObject> taken(item);  // the sender's to keep or delete
  taken.reset();
  windows().close(child);
  windows().dispatch(Event{.type = 1});

  // -400 refuses what is not free to take: its own window, an object with
  // another parent, a window the manager holds.
  WindowObject* field = main->find("WFI_STRING");
  Window* grid = windows().add(load_window(*test_windows(), "W_GRID"));
  for (WindowObject* refused : {static_cast<WindowObject*>(main), field, static_cast<WindowObject*>(grid)}) {
    menu->event(Event{.type = event_code::add_object, .target = menu, .object = refused});
    EXPECT_NE(refused->parent(), menu) << refused->name();
  }

  // The manager alike: -401 hands the window over, -400 adds a new one.
  windows().dispatch(Event{.type = event_code::subtract_object, .object = grid,
                           .route = Route::window_manager});
  EXPECT_FALSE(windows().is_added(grid));
  std::unique_ptr<WindowObject> off(grid);
  off.reset();
  calls().clear();
  std::unique_ptr<Window> fresh = load_window(*test_windows(), "W_CHILD");
  fresh->set_user_function("callback");
  Window* added = fresh.release();
  windows().dispatch(Event{.type = event_code::add_object, .object = added,
                           .route = Route::window_manager});
  EXPECT_TRUE(windows().is_added(added));
  EXPECT_EQ(calls(), (std::vector<Call>{{"W_CHILD", event_code::create}}));
}

}  // namespace
}  // namespace ui_lifetime_test
}  // namespace kit_test
