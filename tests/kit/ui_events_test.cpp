// Events made from what the user does to real widgets, and what the event
// manager, the window manager, timers and the modal run do with them.

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <climits>

#include "kit/store/object_class.h"
#include "kit/ui/timer.h"
#include "tests/kit/kit_fixture.h"

namespace kit_test {
namespace ui_events_test {
namespace {

using KitEvents = KitFixture;

TEST_F(KitEvents, TypingIntoAStringAndLeavingItMakesItCurrentThenLeavesIt) {
  Window* window = show("W_ALL_CLASSES");
  window->make_current(window->find("WFI_BIG"));
  drain();
  QWidget* field = window->find("WFI_STRING")->widget();
  QTest::mouseClick(field, Qt::LeftButton);
  QTest::keyClicks(field, "xyz");
  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClick(field, Qt::Key_Tab);
  EXPECT_EQ(types_for(drain(), "WFI_STRING"),
            (std::vector<int>{event_code::made_current, event_code::select, event_code::field_left}));
  EXPECT_EQ(window->find("WFI_STRING")->text(), "Alphaxyz");
  EXPECT_EQ(window->current(), window->find("WFI_INTEGER"));  // the focus moved on
}

// Alt and a letter is a menu's or a button's key: where none takes it, it
// types nothing into a field, a text or a list of choices; Ctrl+Alt, which
// some keyboards type letters with, still types.
TEST_F(KitEvents, AltAndALetterNoCommandTakesTypesNothing) {
  Window* window = show("W_ALL_CLASSES");
  for (const char* name : {"WFI_STRING", "WFI_TEXT"}) {
    SCOPED_TRACE(name);
    WindowObject* field = window->find(name);
    field->widget()->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field->widget())) edit->end(false);
    const std::string before = field->text();
    QTest::keyClick(field->widget(), 'v', Qt::AltModifier);
    QTest::keyClick(field->widget(), 'Q', Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(field->text(), before);
    QTest::keyClick(field->widget(), 'e', Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(field->text().size(), before.size() + 1) << field->text();
  }
  WindowObject* combo = window->find("WFI_COMBO");
  const std::string chosen = combo->text();
  QTest::keyClick(combo->widget(), 'o', Qt::AltModifier);
  EXPECT_EQ(combo->text(), chosen);
}

// A person leaves a multi-line text by Tab like any other field, and the
// text keeps what was typed.
TEST_F(KitEvents, TabLeavesAMultiLineTextWithoutTypingIntoIt) {
  Window* window = show("W_ALL_CLASSES");
  WindowObject* text = window->find("WFI_TEXT");
  text->widget()->setFocus();
  QTest::keyClick(text->widget(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(text->widget(), "!");
  QTest::keyClick(text->widget(), Qt::Key_Tab);
  EXPECT_EQ(text->text(), "Multi-line text,\nsecond line.!");
  EXPECT_NE(QApplication::focusWidget(), text->widget());
}

TEST_F(KitEvents, UserFunctionsGetTheEventsOfTheirObjects) {
  Window* window = show("W_ALL_CLASSES");
  QWidget* field = window->find("WFI_INTEGER")->widget();
  QTest::mouseClick(field, Qt::LeftButton);
  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClick(field, Qt::Key_Tab);
  dispatch_all();
  EXPECT_EQ(types_for(calls(), "WFI_INTEGER"),
            (std::vector<int>{event_code::made_current, event_code::select, event_code::field_left}));
  EXPECT_TRUE(types_for(calls(), "WFI_REAL").empty());  // no user function
}

TEST_F(KitEvents, ACheckBoxClickGivesAMouseReleaseAndTogglesTheSelectedBit) {
  Window* window = show("W_ALL_CLASSES");
  WindowObject* check = window->find("WFI_CHECK");
  const QPoint box(6, check->widget()->height() / 2);
  QTest::mouseClick(check->widget(), Qt::LeftButton, {}, box);
  Event e;
  ASSERT_TRUE(take(event_code::mouse_release, e));
  EXPECT_EQ(e.target, check);
  EXPECT_EQ(e.raw_code, raw_message::left_release);
  EXPECT_TRUE(check->status() & status::selected);
  QTest::mouseClick(check->widget(), Qt::LeftButton, {}, box);
  EXPECT_FALSE(check->status() & status::selected);

  // A raw left-button release for the window goes to its current object as 1005.
  calls().clear();
  windows().dispatch(Event{.type = event_code::raw, .raw_code = raw_message::left_release,
                           .target = window});
  EXPECT_EQ(calls(), (std::vector<Call>{{"WFI_CHECK", event_code::mouse_release}}));
}

TEST_F(KitEvents, ChangingTheTableRowTellsTheRecordAndTheHeader) {
  Window* window = show("W_ALL_CLASSES");
  auto* table = dynamic_cast<Table*>(window->find("WFI_TABLE"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->record_count(), 3);
  EXPECT_EQ(table->current_record(), 0);
  register_user_function("callback", note_row);
  rows_told().clear();
  auto* rows = table->widget()->findChild<QTableWidget*>("kit_rows");
  ASSERT_NE(rows, nullptr);
  // A cell of the third row outside the editors, which sit in the current row only.
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                    rows->visualRect(rows->model()->index(2, 0)).center());
  // Sent at once, the record first: the fields show the row before anything queued runs.
  EXPECT_EQ(rows_told(), (std::vector<std::pair<std::string, long>>{{"WFI_TABLE_RECORD", 2},
                                                                     {"WFI_TABLE_HEADER", 2}}));
  EXPECT_TRUE(types_for(drain(), "WFI_TABLE_RECORD").empty());
  EXPECT_EQ(table->current_record(), 2);
  EXPECT_EQ(table->header()->text(), "3 / 3");

  // Paging keys on the table arrive as raw records and move a record.
  QTest::keyClick(rows, Qt::Key_PageUp);
  Event e;
  ASSERT_TRUE(events().get(e, false));
  EXPECT_EQ(e.raw_code, raw_message::key_down);
  EXPECT_EQ(e.data, virtual_key::page_up);
  windows().dispatch(e);
  EXPECT_EQ(table->current_record(), 1);

  drain();
  rows_told().clear();
  EXPECT_TRUE(table->insert_record(3));
  EXPECT_EQ(table->record_count(), 4);
  EXPECT_EQ(table->current_record(), 3);
  EXPECT_TRUE(table->delete_record(3));
  EXPECT_EQ(table->current_record(), 2);
  EXPECT_FALSE(table->delete_record(3));
  EXPECT_EQ(rows_told(), (std::vector<std::pair<std::string, long>>{{"WFI_TABLE_RECORD", 3},
                                                                     {"WFI_TABLE_HEADER", 3},
                                                                     {"WFI_TABLE_RECORD", 2},
                                                                     {"WFI_TABLE_HEADER", 2}}));
  // Redraw, update and show-current keep the list of records in step.
  for (int type : {event_code::redraw, event_code::table_update, event_code::show_current}) {
    windows().dispatch(Event{.type = type, .target = table});
    EXPECT_EQ(rows->rowCount(), 3) << type;
    EXPECT_EQ(rows->currentRow(), 2) << type;
  }
  table->set_record_count(0);
  EXPECT_EQ(table->current_record(), -1);
  EXPECT_EQ(rows->rowCount(), 0);
}

TEST_F(KitEvents, ListItemsTellClicksDoubleClicksAndEnter) {
  Window* window = show("W_ALL_CLASSES");
  WindowObject* list = window->find("WFI_LIST");
  auto* rows = qobject_cast<QListWidget*>(list->widget());
  const QPoint second = rows->visualItemRect(rows->item(1)).center();
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, second);
  QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, second);
  QTest::keyClick(rows, Qt::Key_Return);
  const auto codes = types_for(drain(), "WFB_B");
  EXPECT_NE(std::find(codes.begin(), codes.end(), event_code::item_clicked), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), event_code::double_click), codes.end());
  EXPECT_EQ(codes.back(), event_code::select);
  EXPECT_EQ(list->current(), list->find("WFB_B"));

  list->make_current(list->find("WFB_C"));
  EXPECT_EQ(rows->currentRow(), 2);
  list->event(Event{.type = event_code::show_current, .target = list});
  EXPECT_EQ(rows->currentRow(), 2);
}

// Enter, as in any dialog: the object that has the keyboard has it first (a
// field or list entry its 1002), then the window's OK is pressed, unless the
// object uses Enter itself.
TEST_F(KitEvents, EnterPressesOkOnceTheObjectHadItUnlessTheObjectUsesIt) {
  Window* window = show("W_ALL_CLASSES");
  struct CASE {
    const char* object;
    std::vector<Call> queued;  // (target, type) from the key on
    const char* typed = "";    // typed into the object first
  };
  const std::vector<CASE> cases = {
      {"WFI_STRING", {{"WFI_STRING", event_code::select}, {"W_ALL_CLASSES", event_code::ok}}, "x"},
      {"WFI_CHECK", {{"W_ALL_CLASSES", event_code::ok}}},
      {"WFI_COMBO", {{"W_ALL_CLASSES", event_code::ok}}},
      {"WFI_SPIN_FIELD", {{"WFI_SPIN_FIELD", event_code::select}, {"W_ALL_CLASSES", event_code::ok}}},
      {"WFI_LIST", {{"WFB_A", event_code::select}, {"W_ALL_CLASSES", event_code::ok}}},
      // A cell takes what was typed into it; with nothing typed since, Enter
      // is the window's as in any field.
      {"WFI_CELL", {{"WFI_CELL", event_code::select}}, "7"},
      {"WFI_CELL", {{"WFI_CELL", event_code::select}, {"W_ALL_CLASSES", event_code::ok}}},
      // A multi-line text and a button take Enter themselves.
      {"WFI_TEXT", {}},
      {"BTN_CANCEL", {{"W_ALL_CLASSES", event_code::cancel}}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " typed \"" + c.typed + "\"");
    QWidget* widget = window->find(c.object)->widget();
    widget->setFocus();
    QTest::keyClicks(widget, c.typed);
    drain();
    QTest::keyClick(widget, Qt::Key_Return);
    std::vector<Call> queued;
    for (const Call& call : drain())
      if (call.code != event_code::made_current && call.code != event_code::field_left) queued.push_back(call);
    EXPECT_EQ(queued, c.queued);
  }
  EXPECT_EQ(window->find("WFI_TEXT")->text(), "\nMulti-line text,\nsecond line.");

  // A field whose Enter the program acts on alone.
  WindowObject* field = window->find("WFI_STRING");
  field->set_enter_used(true);
  field->widget()->setFocus();
  drain();
  QTest::keyClick(field->widget(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(drain(), (std::vector<Call>{{"WFI_STRING", event_code::select}}));
  // A disabled OK is not pressed.
  field->set_enter_used(false);
  window->find("BTN_OK")->set_flags(flag::not_selectable);
  QTest::keyClick(field->widget(), Qt::Key_Return);
  EXPECT_EQ(drain(), (std::vector<Call>{{"WFI_STRING", event_code::select}}));
}

// The one push button of a window without OK is its default; a window with
// none has no default, and the main window takes neither key.
TEST_F(KitEvents, EnterPressesTheOneButtonOfAWindowWithoutOk) {
  Window* child = show("W_CHILD");
  QTest::keyClick(child->widget(), Qt::Key_Return);
  EXPECT_EQ(drain(), (std::vector<Call>{{"W_CHILD", event_code::cancel}}));
  Window* grid = show("W_GRID");
  QTest::keyClick(grid->find("WFI_A")->widget(), Qt::Key_Return);
  EXPECT_EQ(drain(), (std::vector<Call>{{"WFI_A", event_code::select}}));
  Window* main = show("W_MAIN");
  main->set_status(status::main_window);
  QTest::keyClick(main->widget(), Qt::Key_Escape);
  QTest::keyClick(main->widget(), Qt::Key_Return);
  EXPECT_EQ(drain(), std::vector<Call>{});
}

// A window takes the keyboard when it opens: its first field, else its
// default button, else itself; a lone Cancel is no default button, so Enter
// leaves such a window alone while Escape still cancels it.
TEST_F(KitEvents, AWindowOpensWithTheKeyboardOnItsFieldItsDefaultButtonOrItself) {
  struct CASE {
    const char* window;
    const char* keyboard;  // the object that has it; nullptr: the window itself
  };
  for (const CASE& c : {CASE{"W_GRID", "WFI_A"}, CASE{"W_CHILD", "BTN_CLOSE"}, CASE{"W_PROGRESS", nullptr}}) {
    SCOPED_TRACE(c.window);
    Window* window = show(c.window);
    ASSERT_EQ(QApplication::focusWidget(), c.keyboard ? window->find(c.keyboard)->widget() : window->widget());
  }
  QWidget* progress = QApplication::focusWidget();
  QTest::keyClick(progress, Qt::Key_Return);
  EXPECT_EQ(types_for(drain(), "W_PROGRESS"), std::vector<int>{});
  QTest::keyClick(progress, Qt::Key_Escape);
  EXPECT_EQ(types_for(drain(), "W_PROGRESS"), std::vector<int>{event_code::cancel});
}

// Inside the main window, the child window that comes forward when another
// closes takes the keyboard, even one with nothing to put it on.
TEST_F(KitEvents, TheChildWindowThatComesForwardTakesTheKeyboard) {
  Window* main = show("W_CHILD");
  main->set_status(status::main_window);
  Window* first = windows().add_child(load_window(*test_windows(), "W_PROGRESS"), 20007);
  Window* second = windows().add_child(load_window(*test_windows(), "W_GRID"), 20008);
  dispatch_all();
  EXPECT_EQ(QApplication::focusWidget(), second->find("WFI_A")->widget());
  windows().close(second);
  dispatch_all();
  EXPECT_EQ(QApplication::focusWidget(), first->widget());
}

// When the front child window closes, the one used last before it comes
// forward with the keyboard: not the one opened after it, nor the first.
TEST_F(KitEvents, TheChildWindowUsedLastComesForwardWhenTheFrontOneCloses) {
  Window* main = show("W_MAIN");
  main->set_status(status::main_window);
  windows().set_window_menu(main->find("WFM_WINDOW"));
  std::vector<Window*> opened;
  for (const char* title : {"A", "B", "C"}) {
    auto window = load_window(*test_windows(), "W_GRID");
    window->set_title(title);
    opened.push_back(windows().add_child(std::move(window), 20007 + static_cast<long>(opened.size())));
  }
  dispatch_all();
  // A, then B, chosen in the Window menu.
  const auto choose = [&](const Window* window) {
    for (const auto& item : main->find("WFM_WINDOW")->children())
      if (item->text() == window->title()) qobject_cast<QAction*>(item->handle())->trigger();
    dispatch_all();
  };
  choose(opened[0]);
  choose(opened[1]);
  ASSERT_EQ(main->current(), opened[1]);
  windows().close(opened[1]);
  dispatch_all();
  EXPECT_EQ(main->current(), opened[0]);
  EXPECT_EQ(main->widget()->findChild<QMdiArea*>()->activeSubWindow(), opened[0]->frame());
  EXPECT_EQ(QApplication::focusWidget(), opened[0]->find("WFI_A")->widget());
}

// Escape presses Cancel wherever the keyboard is; a window without Cancel is
// closed as its title bar closes it, and one without a close button stays.
TEST_F(KitEvents, EscapeIsCancelOrTheCloseOfTheTitleBar) {
  Window* window = show("W_ALL_CLASSES");
  for (const char* object : {"WFI_STRING", "WFI_LIST", "WFI_COMBO", "WFI_TEXT", "WFI_CELL", "BTN_OK"}) {
    SCOPED_TRACE(object);
    QWidget* widget = window->find(object)->widget();
    widget->setFocus();
    drain();
    QTest::keyClick(widget, Qt::Key_Escape);
    EXPECT_EQ(types_for(drain(), "W_ALL_CLASSES"), std::vector<int>{event_code::cancel});
  }
  Window* grid = show("W_GRID");
  QTest::keyClick(grid->find("WFI_A")->widget(), Qt::Key_Escape);
  EXPECT_EQ(drain(), (std::vector<Call>{{"W_GRID", event_code::close_window}}));
  grid->set_frame_flags(frame::border);
  drain();
  QTest::keyClick(grid->find("WFI_A")->widget(), Qt::Key_Escape);
  EXPECT_EQ(types_for(drain(), "W_GRID", event_code::close_window), std::vector<int>{});
}

// A view-only push button has nothing to change and can still be pressed: a
// window whose fields are all locked can be closed. A check box cannot.
TEST_F(KitEvents, AViewOnlyButtonCanBePressedAViewOnlyCheckBoxCannotBeChanged) {
  Window* window = show("W_ALL_CLASSES");
  for (const char* object : {"BTN_CANCEL", "WFI_CHECK"}) window->find(object)->set_flags(flag::view_only);
  EXPECT_TRUE(window->find("BTN_CANCEL")->widget()->isEnabled());
  EXPECT_FALSE(window->find("WFI_CHECK")->widget()->isEnabled());
  QTest::keyClick(window->find("WFI_STRING")->widget(), Qt::Key_Escape);
  EXPECT_EQ(types_for(drain(), "W_ALL_CLASSES"), std::vector<int>{event_code::cancel});
  window->find("BTN_CANCEL")->set_flags(flag::not_selectable);
  EXPECT_FALSE(window->find("BTN_CANCEL")->widget()->isEnabled());
}

TEST_F(KitEvents, ScrollBarsTellTheirActionsAndTakeSteps) {
  Window* window = show("W_ALL_CLASSES");
  auto* bar = dynamic_cast<ScrollBar*>(window->find("NUMID_HZ_SCROLL"));
  auto* qbar = qobject_cast<QScrollBar*>(bar->widget());
  struct CASE {
    QAbstractSlider::SliderAction action;
    int code;
  };
  for (CASE c : {CASE{QAbstractSlider::SliderSingleStepSub, event_code::line_up},
                 CASE{QAbstractSlider::SliderSingleStepAdd, event_code::line_down},
                 CASE{QAbstractSlider::SliderPageStepSub, event_code::page_up},
                 CASE{QAbstractSlider::SliderPageStepAdd, event_code::page_down},
                 CASE{QAbstractSlider::SliderMove, event_code::slider_move}}) {
    qbar->triggerAction(c.action);
    EXPECT_EQ(types_for(drain(), bar->name()), (std::vector<int>{c.code}));
  }
  // Letting the slider go ends a drag.
  qbar->setSliderDown(true);
  qbar->setSliderDown(false);
  EXPECT_EQ(types_for(drain(), bar->name()), (std::vector<int>{event_code::mouse_release}));
  // A page-down key is a raw record; the scroll bar pages with it.
  bar->set_value(50);
  QTest::keyClick(qbar, Qt::Key_PageDown);
  Event e;
  ASSERT_TRUE(take(event_code::raw, e));
  EXPECT_EQ(e.data, virtual_key::page_down);
  windows().dispatch(e);
  EXPECT_EQ(bar->value(), 60);
  EXPECT_EQ(types_for(drain(), bar->name()), (std::vector<int>{event_code::page_down}));

  // A window passes a scroll with a step (signed, 16 bits) to its scroll bar.
  bar->set_value(50);
  windows().dispatch(Event{.type = event_code::scroll_horizontal, .data = 0xFFF6, .target = window});
  EXPECT_EQ(bar->value(), 40);
  windows().dispatch(Event{.type = event_code::scroll_horizontal, .data = 5, .target = window});
  EXPECT_EQ(bar->value(), 45);
  auto grid = load_window(*test_windows(), "W_GRID");
  grid->event(Event{.type = event_code::scroll_vertical, .data = 3, .target = grid.get()});
  WindowObject* vertical = grid->find("NUMID_VT_SCROLL");
  EXPECT_EQ(vertical->value(), 3);
  // A vertical bar takes its raw keys the other way round, as the program's
  // own bar exchanges them.
  vertical->event(Event{.type = event_code::raw, .raw_code = raw_message::key_down,
                        .data = virtual_key::page_up, .target = vertical});
  EXPECT_GT(vertical->value(), 3);
}

TEST_F(KitEvents, SpinArrowsAndArrowKeysAskTheFieldToStep) {
  Window* window = show("W_ALL_CLASSES");
  WindowObject* spin = window->find("WFI_SPIN");
  WindowObject* field = window->find("WFI_SPIN_FIELD");
  auto* up = spin->widget()->findChild<QToolButton*>("kit_up");
  auto* down = spin->widget()->findChild<QToolButton*>("kit_down");
  QTest::mouseClick(up, Qt::LeftButton);
  Event e;
  ASSERT_TRUE(take(event_code::spin_step, e));
  EXPECT_EQ(e.target, field);
  EXPECT_EQ(e.data, 1);
  windows().dispatch(e);
  EXPECT_EQ(spin->value(), 10);
  QTest::mouseClick(up, Qt::LeftButton);
  dispatch_all();
  EXPECT_EQ(spin->value(), 10);  // the top of its range
  QTest::mouseClick(down, Qt::LeftButton);
  QTest::keyClick(field->widget(), Qt::Key_Down);
  dispatch_all();
  EXPECT_EQ(spin->value(), 8);
  field->set_flags(flag::view_only);
  QTest::mouseClick(up, Qt::LeftButton);
  dispatch_all();
  EXPECT_EQ(spin->value(), 8);
}

TEST_F(KitEvents, MenuItemsPostTheirCommandOrSelectThemselves) {
  Window* window = show("W_ALL_CLASSES");
  qobject_cast<QAction*>(window->find("WFM_DEEP")->handle())->trigger();
  Event e;
  ASSERT_TRUE(events().get(e, false));
  EXPECT_EQ(e.type, 20099);
  EXPECT_EQ(e.target, window);
  WindowObject* menu = window->find("WFM_WINDOW");
  WindowObject* item = menu->add(std::make_unique<Item>(class_id::popup_item, "popup_item",
                                                        "WFM_X", "X", 20007));
  qobject_cast<QAction*>(item->handle())->trigger();
  ASSERT_TRUE(events().get(e, false));
  EXPECT_EQ(e.type, event_code::select);
  EXPECT_EQ(e.target, item);
}

TEST_F(KitEvents, RawMouseMovesAreQueuedOnceAtATime) {
  Window* window = show("W_CHILD");
  QTest::mouseMove(window->widget(), QPoint(5, 5));
  QTest::mouseMove(window->widget(), QPoint(9, 9));
  const auto seen = drain();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, event_code::raw);
}

// A window that notes every event it gets.
class NotingWindow : public Window {
 public:
  using Window::Window;
  std::vector<int> seen;
  int answer_to_ok = event_code::ok;
  int event(const Event& event) override {
    seen.push_back(event.type);
    return event.type == event_code::ok ? answer_to_ok : Window::event(event);
  }
};

std::unique_ptr<NotingWindow> noting(const char* name) {
  auto w = std::make_unique<NotingWindow>(name);
  w->set_handle(new QWidget);
  w->widget()->setWindowTitle(name);
  return w;
}

TEST_F(KitEvents, AddingAWindowCreatesItBeforeItIsMadeCurrent) {
  NotingWindow* w = static_cast<NotingWindow*>(windows().add(noting("W_ONE")));
  EXPECT_EQ(w->seen, (std::vector<int>{event_code::create}));
  EXPECT_TRUE(w->widget()->isVisible());
  dispatch_all();
  ASSERT_GE(w->seen.size(), 2u);
  EXPECT_EQ(w->seen[1], event_code::made_current);
  EXPECT_EQ(windows().front(), w);

  // Events without a target go to the front window; exit asks the exit function.
  windows().dispatch(Event{.type = 30000});
  EXPECT_EQ(w->seen.back(), 30000);
  int asked = 0;
  windows().set_exit_function([&] { return ++asked == 1 ? event_code::go_on : event_code::exit_program; });
  EXPECT_EQ(windows().dispatch(Event{.type = event_code::exit_request, .target = w}), event_code::go_on);
  EXPECT_EQ(windows().dispatch(Event{.type = event_code::exit_request}), event_code::exit_program);
  windows().set_exit_function(nullptr);

  // Closing tells the window first, then it goes; the manager then has none left.
  QPointer<QWidget> widget = w->widget();
  EXPECT_EQ(windows().dispatch(Event{.type = event_code::close_window, .target = w}),
            event_code::no_window_left);
  EXPECT_FALSE(windows().is_added(w));
  windows().dispatch(Event{.type = 1});  // deletes what the last event closed
  EXPECT_TRUE(widget.isNull());
}

TEST_F(KitEvents, AWindowHearsWhenAnotherOneBecomesActive) {
  Window* first = show("W_CHILD");
  Window* second = windows().add(load_window(*test_windows(), "W_GRID"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(second->widget()));
  const auto seen = drain();
  EXPECT_EQ(types_for(seen, first->name()), (std::vector<int>{event_code::deactivated}));
  EXPECT_EQ(types_for(seen, second->name()), (std::vector<int>{event_code::made_current}));
  EXPECT_EQ(windows().front(), second);
}

TEST_F(KitEvents, TheMainWindowKeepsChildWindowsWithWindowMenuItems) {
  Window* main = show("W_ALL_CLASSES");
  main->set_status(status::main_window);
  windows().set_window_menu(main->find("WFM_WINDOW"));
  ASSERT_EQ(windows().main_window(), main);

  Window* first = windows().add_child(load_window(*test_windows(), "W_CHILD"), 20007);
  auto hidden = load_window(*test_windows(), "W_GRID");
  hidden->set_flags(flag::no_window_menu);
  Window* second = windows().add_child(std::move(hidden), 20008);
  EXPECT_EQ(first->parent(), main);
  EXPECT_TRUE(windows().is_added(second));
  EXPECT_NE(qobject_cast<QMdiSubWindow*>(first->frame()), nullptr);
  EXPECT_EQ(main->find("BTN_CLOSE"), nullptr);  // child windows are not searched
  WindowObject* menu = main->find("WFM_WINDOW");
  ASSERT_EQ(menu->children().size(), 1u);  // the second is not listed
  WindowObject* item = menu->first_child();
  EXPECT_EQ(item->text(), "Child window");
  EXPECT_EQ(item->value(), 20007);

  // The Window-menu item brings its window back, restoring it when minimised.
  first->set_status(status::minimised);
  qobject_cast<QAction*>(item->handle())->trigger();
  dispatch_all();
  EXPECT_FALSE(first->status() & status::minimised);
  EXPECT_EQ(main->current(), first);

  // -511 closes the active child: it hears -20 first and its item goes.
  first->set_user_function("callback");
  windows().dispatch(Event{.type = event_code::close_active_child, .route = Route::main_window});
  EXPECT_EQ(types_for(calls(), "W_CHILD"), (std::vector<int>{event_code::closing}));
  EXPECT_FALSE(windows().is_added(first));
  EXPECT_TRUE(menu->children().empty());

  std::unique_ptr<Window> back = windows().subtract(second);
  EXPECT_EQ(back.get(), second);
  EXPECT_EQ(second->parent(), nullptr);
  EXPECT_TRUE(main->widget()->findChild<QMdiArea*>()->subWindowList().isEmpty());
}

TEST_F(KitEvents, TheManagerTakesWindowsOffAndPutsThemBack) {
  Window* w = show("W_CHILD");
  windows().dispatch(Event{.type = event_code::subtract_object, .object = w,
                           .route = Route::window_manager});
  EXPECT_FALSE(windows().is_added(w));
  EXPECT_FALSE(w->widget()->isVisible());
  windows().dispatch(Event{.type = event_code::add_object, .object = w,
                           .route = Route::window_manager});
  EXPECT_TRUE(windows().is_added(w));
  EXPECT_TRUE(w->widget()->isVisible());

  Window* other = windows().add(load_window(*test_windows(), "W_GRID"));
  other->set_status(status::minimised);
  windows().bring_to_front(other);
  EXPECT_FALSE(other->status() & status::minimised);
  EXPECT_EQ(windows().front(), other);
  windows().centre(other);
  const QRect area = other->widget()->screen()->availableGeometry();
  EXPECT_NEAR(other->widget()->frameGeometry().center().x(), area.center().x(), 1);
  EXPECT_NEAR(other->widget()->frameGeometry().center().y(), area.center().y(), 1);
}

TEST_F(KitEvents, ATimerTicksOnlyItsOwnerWhileRunning) {
  Window* owner = show("W_CHILD");
  windows().add(load_window(*test_windows(), "W_GRID"));
  drain();
  Timer timer(5, event_code::timer_stop);
  events().add(timer);
  timer.event(Event{.type = event_code::add_object, .object = owner});
  QTest::qWait(20);
  EXPECT_TRUE(drain().empty());  // stopped

  timer.event(Event{.type = event_code::timer_start});
  Event e;
  ASSERT_TRUE(events().get(e, true));
  EXPECT_EQ(e.type, event_code::timer_tick);
  EXPECT_EQ(e.target, owner);
  QTest::qWait(20);
  for (const Call& c : drain()) {
    EXPECT_EQ(c.code, event_code::timer_tick);
    EXPECT_EQ(c.name, "W_CHILD");
  }
  timer.event(Event{.type = event_code::timer_stop});
  QTest::qWait(15);
  EXPECT_TRUE(drain().empty());

  timer.event(Event{.type = event_code::timer_start});
  events().subtract(timer);  // a timer off the event manager is quiet
  QTest::qWait(15);
  EXPECT_TRUE(drain().empty());
  EXPECT_FALSE(events().has(timer));
}

TEST_F(KitEvents, AModalRunDefersClosesAndExitUntilItEnds) {
  Window* running = show("W_ALL_CLASSES");
  Window* other = windows().add(load_window(*test_windows(), "W_GRID"));
  drain();
  running->set_user_function("callback");
  other->set_user_function("callback");
  {
    ModalRun run(running);
    other->widget()->close();  // another window's title bar
    events().put(Event{.type = event_code::exit_request});
    events().put(Event{.type = 30000, .target = other});  // the program's own, for another window
    events().put(Event{.type = 20002, .route = Route::main_window});
    events().put(Event{.type = event_code::made_current, .target = other});  // input elsewhere
    events().put(Event{.type = event_code::redraw, .target = other});        // painting goes on
    events().put(Event{.type = 30001, .target = running});  // its own
    run.pump();
    EXPECT_TRUE(windows().is_added(other));
    EXPECT_EQ(types_for(calls(), "W_ALL_CLASSES", 10000), (std::vector<int>{30001}));
    EXPECT_EQ(types_for(calls(), "W_GRID"), (std::vector<int>{event_code::redraw}));
    EXPECT_EQ(events().pending(), 0u);
  }
  // Afterwards what waited comes first, in order; the dropped input does not.
  std::vector<Event> waited;
  Event e;
  while (events().get(e, false)) waited.push_back(e);
  ASSERT_GE(waited.size(), 4u);
  std::vector<int> order;
  for (std::size_t i = 0; i < 4; ++i) order.push_back(waited[i].type);
  EXPECT_EQ(order, (std::vector<int>{event_code::close_window, event_code::exit_request, 30000, 20002}));
  windows().dispatch(waited[0]);
  EXPECT_FALSE(windows().is_added(other));
  EXPECT_EQ(windows().dispatch(waited[1]), event_code::exit_program);
}

TEST_F(KitEvents, SendAndPutPlacesAndUserEventsPassUnchanged) {
  Window* window = show("W_ALL_CLASSES");
  WindowObject* field = window->find("WFI_STRING");
  EXPECT_EQ(events().send(Event{.type = event_code::user_first, .target = field}),
            event_code::user_first);
  post(Event{.type = 20006, .target = field});
  post(Event{.type = event_code::user_last, .target = field}, EventManager::Place::front);
  dispatch_all();
  EXPECT_EQ(types_for(calls(), "WFI_STRING"),
            (std::vector<int>{event_code::user_first, event_code::user_last, 20006}));
}

}  // namespace
}  // namespace ui_events_test
}  // namespace kit_test
