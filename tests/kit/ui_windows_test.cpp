// What the editor, alignment and shell windows ask of the kit: windows of the
// program's classes, the program's object classes, the kit's frame, and the
// objects and codes the windows use.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include "kit/store/object_class.h"
#include "tests/kit/kit_fixture.h"

namespace kit_test {
namespace ui_windows_test {
namespace {

using KitWindows = KitFixture;

// Two program classes that load the same entry, as the window factory and the
// label loader do.
class DataWindow : public Window {
 public:
  using Window::Window;
  int prepared = 0;
};
class LabelWindow : public Window {
 public:
  using Window::Window;
};

// A spin field of the program, registered by name.
class TestSpin : public Field {
 public:
  using Field::Field;
  void step(int count) override { Field::step(10 * count); }
};

std::unique_ptr<WindowObject> make_test_spin(const ObjectSpec& spec) {
  ObjectSpec integer = spec;
  integer.class_id = class_id::integer;
  return std::make_unique<TestSpin>(integer);
}

TEST_F(KitWindows, OneEntryLoadsIntoTheClassEachCallerChooses) {
  DataWindow data("W_FORM");
  ASSERT_TRUE(load_window(*test_windows(), data));
  std::unique_ptr<Window> label = load_window(*test_windows(), "W_FORM", [](std::string name) {
    return std::make_unique<LabelWindow>(std::move(name));
  });
  ASSERT_NE(dynamic_cast<LabelWindow*>(label.get()), nullptr);
  for (Window* w : {static_cast<Window*>(&data), label.get()}) {
    EXPECT_TRUE(w->loaded());
    EXPECT_EQ(w->title(), "Laid out as a form");
    ASSERT_NE(w->find("WFI_COUNT"), nullptr);
    EXPECT_EQ(w->find("WFI_COUNT")->window(), w);
  }
  DataWindow missing("W_NOT_IN_THE_FILE");
  EXPECT_FALSE(load_window(*test_windows(), missing));
  EXPECT_TRUE(missing.status() & status::not_loaded);
  EXPECT_NE(missing.load_error().find("W_NOT_IN_THE_FILE"), std::string::npos);
}

TEST_F(KitWindows, ObjectsOfTheProgramsClassesAreMadeByItsMakerOrRefusedByName) {
  auto unregistered = load_window(*test_windows(), "W_PROGRAM_CLASS");
  EXPECT_FALSE(unregistered->loaded());
  EXPECT_NE(unregistered->load_error().find("WFI_CHANNEL"), std::string::npos)
      << unregistered->load_error();
  EXPECT_NE(unregistered->load_error().find("C_TEST_SPIN"), std::string::npos);
  EXPECT_EQ(unregistered->find("WFP_CHANNEL"), nullptr);  // nothing half made

  register_object_class("C_TEST_SPIN", 4105, make_test_spin);
  auto window = load_window(*test_windows(), "W_PROGRAM_CLASS");
  register_object_class("C_TEST_SPIN", 0, nullptr);
  ASSERT_TRUE(window->loaded()) << window->load_error();
  auto* spin = dynamic_cast<TestSpin*>(window->find("WFI_CHANNEL"));
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->class_id(), class_id::integer);
  EXPECT_EQ(spin->table_id(), 4105);
  EXPECT_EQ(spin->value(), 3);
  spin->event(Event{.type = event_code::spin_step, .data = 1, .target = spin});
  EXPECT_EQ(spin->value(), 13);  // its own step
}

TEST_F(KitWindows, TitleBarClosesReachTheWindowOrTheMainWindow) {
  Window* main = show("W_ALL_CLASSES");
  main->set_status(status::main_window);
  Window* first = windows().add_child(load_window(*test_windows(), "W_CHILD"), 20007);
  Window* second = windows().add_child(load_window(*test_windows(), "W_GRID"), 20008);
  drain();
  EXPECT_EQ(main->current(), second);
  // The first one's close: it becomes the active child and the main window is asked.
  first->frame()->close();
  Event e;
  ASSERT_TRUE(take(event_code::close_active_child, e));
  EXPECT_EQ(e.route, Route::main_window);
  EXPECT_TRUE(windows().is_added(first));  // nothing closes until the event is handled
  windows().dispatch(e);
  EXPECT_FALSE(windows().is_added(first));
  EXPECT_TRUE(windows().is_added(second));

  // A top-level window's close arrives for that window as -11.
  Window* dialog = windows().add(load_window(*test_windows(), "W_FORM"));
  drain();
  dialog->frame()->close();
  ASSERT_TRUE(take(event_code::close_window, e));
  EXPECT_EQ(e.target, dialog);
}

// A top-level window that closes while it has the keyboard gives it to the
// window in front, as a desktop does: a key typed then reaches that window's
// field.
TEST_F(KitWindows, TheWindowInFrontGetsTheKeyboardAWindowClosingOverItHad) {
  Window* front = show("W_FORM");
  WindowObject* description = front->find("WFI_DESCRIPTION");
  description->widget()->setFocus();
  Window* over = windows().add(load_window(*test_windows(), "W_GRID"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(over->widget()));
  windows().dispatch(Event{.type = event_code::close_window, .target = over});
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), front->widget());
  QWindow* keyboard = QGuiApplication::focusWindow();
  ASSERT_NE(keyboard, nullptr);
  QTest::keyClick(keyboard, Qt::Key_X);
  dispatch_all();
  EXPECT_EQ(description->text(), "x");
}

TEST_F(KitWindows, AWindowBuiltInCodeHasTheFrameItsFlagsAsk) {
  struct CASE {
    unsigned flags;
    Qt::WindowFlags has;
    Qt::WindowFlags lacks;
  };
  for (const CASE& c : {
           CASE{frame::all, Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowMaximizeButtonHint,
                Qt::FramelessWindowHint},
           CASE{frame::border | frame::system_menu, Qt::WindowCloseButtonHint,
                Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint},
           CASE{frame::border, Qt::WindowTitleHint, Qt::WindowCloseButtonHint},
           CASE{0, Qt::FramelessWindowHint, Qt::WindowCloseButtonHint},
       }) {
    Window* w = windows().add(make_window("W_BROWSER", Geometry{0, 0, 66, 12}, c.flags));
    const Qt::WindowFlags f = w->frame()->windowFlags();
    EXPECT_EQ(f & c.has, c.has) << c.flags;
    EXPECT_FALSE(f & c.lacks) << c.flags;
    EXPECT_NE(w->title_object(), nullptr);
    EXPECT_EQ(w->widget()->width(), 66 * cell_width());
    // The same frame as a loaded window. Without a close button the
    // system's close does nothing.
    w->frame()->close();
    Event e;
    if (c.flags & frame::system_menu) {
      ASSERT_TRUE(take(event_code::close_window, e)) << c.flags;
      windows().dispatch(e);
    } else {
      EXPECT_FALSE(take(event_code::close_window, e)) << c.flags;
      windows().close(w);
    }
  }
  // Inside the main window too.
  Window* main = show("W_MAIN");
  main->set_status(status::main_window);
  Window* child = windows().add_child(
      make_window("W_CONTEXT_HELP", Geometry{0, 0, 66, 12}, frame::border | frame::system_menu));
  const Qt::WindowFlags f = child->frame()->windowFlags();
  EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_NE(qobject_cast<QMdiSubWindow*>(child->frame()), nullptr);
}

// Every text an event carried to the window, whole.
std::vector<std::string>& texts() {
  static std::vector<std::string> seen;
  return seen;
}
int note_text(WindowObject& object, const Event& event, int code) {
  if (!event.text.empty()) texts().push_back(event.text);
  return record_call(object, event, code);
}

TEST_F(KitWindows, FieldsLimitAndHideWhatIsTypedAndEventsCarryTexts) {
  Window* window = show("W_FORM");
  auto* search = qobject_cast<QLineEdit*>(window->find("WFI_SEARCH")->widget());
  QTest::keyClicks(search, QString(101, 'x'));
  EXPECT_EQ(window->find("WFI_SEARCH")->text(), std::string(100, 'x'));

  auto* password = qobject_cast<QLineEdit*>(window->find("WFI_PASSWORD")->widget());
  QTest::keyClicks(password, "Secret");
  EXPECT_EQ(window->find("WFI_PASSWORD")->text(), "Secret");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(password->displayText().contains("Secret"));
  auto* field = dynamic_cast<Field*>(window->find("WFI_DESCRIPTION"));
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->password());
  field->set_password(true);
  EXPECT_TRUE(field->password());

  texts().clear();
  register_user_function("callback", note_text);
  window->set_user_function("callback");
  const std::string code("de\0\xC3\xA9 long", 9);
  post(Event{.type = 30023, .target = window, .text = code});
  dispatch_all();
  EXPECT_EQ(texts(), (std::vector<std::string>{code}));
}

TEST_F(KitWindows, AWindowWithAHomeSurvivesItsCloseAndReopensAsItWas) {
  Window* main = show("W_ALL_CLASSES");
  main->set_status(status::main_window);
  std::unique_ptr<Window> home = load_window(*test_windows(), "W_FORM");
  Window* browser = home.get();
  browser->set_home(&home);
  browser->set_user_function("callback");
  windows().add_child(std::move(home), 20039);
  browser->find("WFI_SEARCH")->set_text("radio");
  windows().dispatch(Event{.type = event_code::close_active_child, .route = Route::main_window});
  ASSERT_EQ(home.get(), browser);
  EXPECT_FALSE(windows().is_added(browser));
  EXPECT_FALSE(browser->widget()->isVisible());
  EXPECT_EQ(types_for(calls(), "W_FORM"), (std::vector<int>{event_code::create, event_code::closing}));
  dispatch_all();  // what was queued for it is gone; it still lives
  ASSERT_TRUE(alive(browser));

  windows().add_child(std::move(home), 20039);
  EXPECT_TRUE(windows().is_added(browser));
  EXPECT_TRUE(browser->widget()->isVisible());
  EXPECT_EQ(browser->find("WFI_SEARCH")->text(), "radio");
}

TEST_F(KitWindows, AnObjectReplacedAtRunTimeKeepsItsPlaceInTabOrderAndOnScreen) {
  for (const char* name : {"W_FORM", "W_GRID"}) {
    SCOPED_TRACE(name);
    Window* window = show(name);
    const char* old_name = std::string(name) == "W_FORM" ? "WFI_COUNT" : "WFI_A";
    WindowObject* old = window->find(old_name);
    const QRect place = old->widget()->geometry();
    // Where Tab goes from it, and which object Tab from the one before reaches.
    auto tab_from = [](QWidget* w) {
      w->setFocus();
      QTest::keyClick(w, Qt::Key_Tab);
      return QApplication::focusWidget();
    };
    QWidget* tab_after = tab_from(old->widget());
    const std::size_t index = static_cast<std::size_t>(
        std::find_if(window->children().begin(), window->children().end(),
                     [&](const auto& c) { return c.get() == old; }) -
        window->children().begin());
    ObjectSpec spec;
    spec.class_name = "integer";
    spec.class_id = class_id::integer;
    spec.name = "WFI_SPIN_COUNT";
    spec.value = "7";
    std::unique_ptr<WindowObject> taken = window->replace(old, make_object(spec));
    ASSERT_EQ(taken.get(), old);
    WindowObject* now = window->find("WFI_SPIN_COUNT");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(window->children().at(index).get(), now);
    EXPECT_EQ(window->find(old_name), nullptr);
    QTest::qWait(1);
    // In a form the layout sizes it as its own kind; the place is the old one's.
    if (std::string(name) == "W_FORM")
      EXPECT_EQ(now->widget()->pos(), place.topLeft());
    else
      EXPECT_EQ(now->widget()->geometry(), place);
    EXPECT_TRUE(now->widget()->isVisible());
    EXPECT_FALSE(old->widget()->isVisible());
    // Tab goes on from it as from the old one, and comes back to it.
    QWidget* from_new = tab_from(now->widget());
    EXPECT_EQ(from_new, tab_after == old->widget() ? now->widget() : tab_after);
    QWidget* w = from_new;
    for (int i = 0; i < 20 && w != now->widget(); ++i) w = tab_from(w);
    EXPECT_EQ(w, now->widget());
    windows().clear();
    drain();
  }
}

// Programs put their own fields in while the window is made, before it is
// first shown: the new one takes the old one's row of the form.
TEST_F(KitWindows, AnObjectReplacedBeforeTheWindowIsShownTakesItsRowOfTheForm) {
  const QPoint place = show("W_FORM")->find("WFI_COUNT")->widget()->pos();
  windows().clear();
  drain();
  std::unique_ptr<Window> made = load_window(*test_windows(), "W_FORM");
  ObjectSpec spec;
  spec.class_name = "integer";
  spec.class_id = class_id::integer;
  spec.name = "WFI_SPIN_COUNT";
  ASSERT_NE(made->replace(made->find("WFI_COUNT"), make_object(spec)), nullptr);
  Window* window = windows().add(std::move(made));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
  QWidget* now = window->find("WFI_SPIN_COUNT")->widget();
  EXPECT_TRUE(now->isVisible());
  EXPECT_EQ(now->pos(), place);
  EXPECT_GT(now->width(), 0);
}

TEST_F(KitWindows, SizeChangesReachTheWindow) {
  Window* window = show("W_FORM");
  window->widget()->resize(window->widget()->size() + QSize(40, 30));
  Event e;
  ASSERT_TRUE(take(event_code::sized, e));
  EXPECT_EQ(e.target, window);
  EXPECT_EQ(e.region.width(), window->widget()->width());
  window->set_status(status::minimised);
  ASSERT_TRUE(take(event_code::window_state, e));
  EXPECT_EQ(e.target, window);
}

// Centred on the screen as the programs show their main windows and dialogs.
TEST_F(KitWindows, AWindowFirstShowsAtTheSizeOfItsGeometryElseAtWhatItsObjectsNeed) {
  const QSize main_size(80 * cell_width(), 24 * cell_height());
  for (const std::string_view name : {"W_MAIN", "W_FORM"}) {
    SCOPED_TRACE(std::string(name));
    std::unique_ptr<Window> made = load_window(*test_windows(), name);
    const QSize wanted = name == "W_MAIN" ? main_size : made->widget()->sizeHint();
    made->centre();
    Window* window = windows().add(std::move(made));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
    EXPECT_EQ(window->widget()->size(), wanted);
    windows().clear();
  }
}

// Its fields scroll; its buttons stay in view below them.
TEST_F(KitWindows, AChildWindowLargerThanTheAreaScrollsItsFields) {
  Window* main = show("W_CHILD");
  main->set_status(status::main_window);
  main->widget()->resize(300, 300);
  Window* child = windows().add_child(load_window(*test_windows(), "W_ALL_CLASSES"), 20007);
  QTest::qWait(1);
  auto* area = child->widget()->findChild<QScrollArea*>("kit_fields");
  ASSERT_NE(area, nullptr);
  QScrollBar* bar = area->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);  // the window is taller than its frame may be
  EXPECT_FALSE(child->frame()->findChild<QScrollArea*>("kit_content")->verticalScrollBar()->isVisible());
  for (const char* name : {"BTN_OK", "BTN_CANCEL"}) {
    QWidget* button = child->find(name)->widget();
    EXPECT_TRUE(child->frame()->rect().contains(QRect(button->mapTo(child->frame(), QPoint(0, 0)), button->size())))
        << name;
  }
  windows().dispatch(Event{.type = event_code::scroll_vertical, .data = 0x0750, .target = child});
  EXPECT_EQ(bar->value(), bar->maximum());
  // The main window's scroll commands move its active child.
  windows().dispatch(Event{.type = event_code::scroll_vertical, .data = 0xF8B1, .target = main});
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(KitWindows, GroupsTakeTheirChoiceAndListsEmptyAndTellClicks) {
  Window* window = show("W_FORM");
  auto* group = dynamic_cast<Group*>(window->find("WFI_DATA_TYPE"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->choice(), window->find("WFP_ALL"));
  group->choose(window->find("WFP_NETWORK"));
  EXPECT_EQ(group->choice(), window->find("WFP_NETWORK"));
  EXPECT_EQ(group->current(), window->find("WFP_NETWORK"));
  EXPECT_FALSE(qobject_cast<QRadioButton*>(window->find("WFP_ALL")->widget())->isChecked());

  WindowObject* list = window->find("WFI_FILE_LIST");
  auto* rows = qobject_cast<QListWidget*>(list->widget());
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(1)).center());
  dispatch_all();
  // The help list waits for 1055, the file lists for 1005: a click gives both.
  EXPECT_EQ(types_for(calls(), "WFB_FILE_ITEM_0002", 1000),
            (std::vector<int>{event_code::item_clicked, event_code::mouse_release}));
  windows().dispatch(Event{.type = event_code::empty_list, .target = list});
  EXPECT_TRUE(list->children().empty());
  EXPECT_EQ(rows->count(), 0);
}

TEST_F(KitWindows, AnIconShowsItsPictureAndCaption) {
  Window* window = show("W_FORM");
  WindowObject* icon = window->find("QUESTION");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->class_id(), class_id::icon);
  EXPECT_EQ(icon->text(), "Help topics");
  icon->set_text("Manual");
  EXPECT_EQ(icon->text(), "Manual");
  auto* picture = icon->widget()->findChild<QLabel*>("kit_picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->pixmap().isNull());
}

}  // namespace
}  // namespace ui_windows_test
}  // namespace kit_test
