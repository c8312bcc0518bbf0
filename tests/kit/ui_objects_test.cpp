// Window objects on real widgets: classes, texts and values, flags, status
// bits, the tree, regions and the program's registered classes.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "kit/store/object_class.h"
#include "tests/kit/kit_fixture.h"

namespace kit_test {
namespace ui_objects_test {
namespace {

using KitObjects = KitFixture;

// The program's own classes, as it registers them at start-up.
class SystemTable : public Table {
 public:
  using Table::Table;
};

// Takes the place of the program's registered scroll bar class. Before the kit's own handling it
// swaps a raw key-down of page-up for page-down and the other way round, so a test can tell this
// class from the kit's by the way it reacts.
class SystemScrollBar : public ScrollBar {
 public:
  using ScrollBar::ScrollBar;
  // Page and arrow keys act as their partners.
  int event(const Event& event) override {
    // The event comes in as a const reference, so the swap is made on a copy and the caller's
    // event stays as it was.
    Event e = event;
    // Only raw key-down messages are changed; every other event reaches the base class untouched.
    if (e.type == event_code::raw && e.raw_code == raw_message::key_down) {
      if (e.data == virtual_key::page_up) e.data = virtual_key::page_down;
      else if (e.data == virtual_key::page_down) e.data = virtual_key::page_up;
    }
    // The base scroll bar does all the real work, with the data already swapped.
    return ScrollBar::event(e);
  }
};

// Factories of the shape register_object_class takes: each builds one object of the program's
// class from the spec the loader read from the file.
std::unique_ptr<WindowObject> make_system_table(const ObjectSpec& spec) {
  return std::make_unique<SystemTable>(spec);
}
std::unique_ptr<WindowObject> make_system_scroll_bar(const ObjectSpec& spec) {
  return std::make_unique<SystemScrollBar>(spec);
}

// True only for a non-null object whose handle is a W. It checks handle() rather than widget() so
// that menu items, whose handle is a QAction and not a widget, can be checked too.
template <typename W>
bool is(WindowObject* o) {
  return o && qobject_cast<W*>(o->handle()) != nullptr;
}

// Every entry in W_ALL_CLASSES must load with its class id and the Qt type that backs it. The spin
// control and the table only have to exist, because no Qt type is required of them.
TEST_F(KitObjects, EveryClassLoadsWithItsIdAndARealWidget) {
  auto window = load_window(*test_windows(), "W_ALL_CLASSES");
  ASSERT_TRUE(window->loaded());
  struct CASE {
    const char* name;
    int id;
    bool widget_ok;
  };
  auto* w = window.get();
  for (const CASE& c : std::vector<CASE>{
           {"WFI_STRING", class_id::string, is<QLineEdit>(w->find("WFI_STRING"))},
           {"WFI_INTEGER", class_id::integer, is<QLineEdit>(w->find("WFI_INTEGER"))},
           {"WFI_REAL", class_id::real, is<QLineEdit>(w->find("WFI_REAL"))},
           {"WFI_BIG", class_id::big_number, is<QLineEdit>(w->find("WFI_BIG"))},
           {"WFI_TIME", class_id::time, is<QLineEdit>(w->find("WFI_TIME"))},
           {"WFP_STRING", class_id::prompt, is<QLabel>(w->find("WFP_STRING"))},
           {"BTN_OK", class_id::button, is<QPushButton>(w->find("BTN_OK"))},
           {"WFI_CHECK", class_id::button, is<QCheckBox>(w->find("WFI_CHECK"))},
           {"WFB_2", class_id::button, is<QRadioButton>(w->find("WFB_2"))},
           {"WFI_GROUP", class_id::group, is<QGroupBox>(w->find("WFI_GROUP"))},
           {"WFI_COMBO", class_id::combo_box, is<QComboBox>(w->find("WFI_COMBO"))},
           {"WFI_SPIN", class_id::spin_control, w->find("WFI_SPIN") != nullptr},
           {"WFI_SPIN_FIELD", class_id::integer, is<QLineEdit>(w->find("WFI_SPIN_FIELD"))},
           {"NUMID_HZ_SCROLL", class_id::scroll_bar, is<QScrollBar>(w->find("NUMID_HZ_SCROLL"))},
           {"WFI_LIST", class_id::vt_list, is<QListWidget>(w->find("WFI_LIST"))},
           {"WFI_TEXT", class_id::text, is<QPlainTextEdit>(w->find("WFI_TEXT"))},
           {"WFI_TABLE", class_id::table, w->find("WFI_TABLE") != nullptr},
           {"WFI_TABLE_RECORD", class_id::table_record, w->find("WFI_TABLE_RECORD") != nullptr},
           {"WFI_TABLE_HEADER", class_id::table_header, is<QLabel>(w->find("WFI_TABLE_HEADER"))},
           {"WFM_BAR", class_id::menu_bar, is<QMenuBar>(w->find("WFM_BAR"))},
           {"WFM_FILE", class_id::popup_menu, is<QMenu>(w->find("WFM_FILE"))},
           {"WFM_DEEP", class_id::popup_item, is<QAction>(w->find("WFM_DEEP"))},
       }) {
    // ASSERT stops the loop at the first missing name, because the next lines dereference o.
    WindowObject* o = w->find(c.name);
    ASSERT_NE(o, nullptr) << c.name;
    EXPECT_EQ(o->class_id(), c.id) << c.name;
    EXPECT_TRUE(c.widget_ok) << c.name;
    // A QMenu is a popup and its own top-level window, so its window() is never the window's
    // widget; menus are left out of this check.
    if (QWidget* widget = o->widget(); widget && !qobject_cast<QMenu*>(widget)) {
      EXPECT_EQ(widget->window(), w->widget()) << c.name;
    }
  }
  ASSERT_NE(w->title_object(), nullptr);
  EXPECT_EQ(w->title_object()->class_id(), class_id::title);
  EXPECT_EQ(w->title_object()->text(), "Every object class");
  // The title object drives the window title: renaming it retitles the widget.
  w->title_object()->set_text("Renamed");
  EXPECT_EQ(w->widget()->windowTitle(), "Renamed");
  EXPECT_EQ(w->help_topic(), "HLPALL_CLASSES");
  // With no program class registered, table_id() falls back to the kit's own class id.
  EXPECT_EQ(w->find("WFI_TABLE")->table_id(), class_id::table);  // nothing registered
}

// A registration applies only to windows loaded while it holds. Two windows are loaded under it
// and then it is reset; the window loaded at the end gets the kit's classes again. class_id()
// stays the kit's id, and only table_id() reports the program's one.
TEST_F(KitObjects, TheProgramsTableAndScrollBarClassesAreUsedForEveryOneLoaded) {
  register_object_class("UIW_TABLE", class_id::system_table, make_system_table);
  register_object_class("UIW_SCROLL_BAR", class_id::system_scroll_bar, make_system_scroll_bar);
  auto window = load_window(*test_windows(), "W_ALL_CLASSES");
  auto grid = load_window(*test_windows(), "W_GRID");
  // Passing 0 and nullptr removes each registration, so the load at the end of the test gets the
  // plain table again.
  register_object_class("UIW_TABLE", 0, nullptr);
  register_object_class("UIW_SCROLL_BAR", 0, nullptr);

  WindowObject* table = window->find("WFI_TABLE");
  EXPECT_NE(dynamic_cast<SystemTable*>(table), nullptr);
  EXPECT_EQ(table->class_id(), class_id::table);
  EXPECT_EQ(table->table_id(), class_id::system_table);
  // Both a horizontal bar in one window and a vertical bar in another take the registered class,
  // so the class does not depend on orientation or window.
  for (WindowObject* bar : {window->find("NUMID_HZ_SCROLL"), grid->find("NUMID_VT_SCROLL")}) {
    EXPECT_NE(dynamic_cast<SystemScrollBar*>(bar), nullptr) << bar->name();
    EXPECT_EQ(bar->class_id(), class_id::scroll_bar);
    EXPECT_EQ(bar->table_id(), class_id::system_scroll_bar);
  }
  auto again = load_window(*test_windows(), "W_ALL_CLASSES");
  EXPECT_EQ(dynamic_cast<SystemTable*>(again->find("WFI_TABLE")), nullptr);
}

TEST_F(KitObjects, TextsAndValuesGoThroughTheWidgets) {
  auto window = load_window(*test_windows(), "W_ALL_CLASSES");
  auto* w = window.get();
  auto edit = [&](const char* name) { return qobject_cast<QLineEdit*>(w->find(name)->widget()); };

  // 42 is the value the file gives the field.
  EXPECT_EQ(w->find("WFI_INTEGER")->value(), 42);
  w->find("WFI_INTEGER")->set_value(-17);
  EXPECT_EQ(edit("WFI_INTEGER")->text(), "-17");
  EXPECT_EQ(w->find("WFI_TIME")->value(), 254);
  // 3725 seconds is 1 hour, 2 minutes and 5 seconds, shown as "1:02:05" with minutes and seconds
  // padded to two digits.
  w->find("WFI_TIME")->set_value(3725);
  EXPECT_EQ(edit("WFI_TIME")->text(), "1:02:05");
  EXPECT_DOUBLE_EQ(w->find("WFI_BIG")->real_value(), 451.0125);
  w->find("WFI_REAL")->set_real_value(1.3);
  EXPECT_EQ(edit("WFI_REAL")->text(), "1.3");
  w->find("WFI_STRING")->set_text("Bravo \xC3\xA9");
  EXPECT_EQ(edit("WFI_STRING")->text(), QString::fromUtf8("Bravo \xC3\xA9"));

  // What the user types is read without overflowing.
  struct TYPED {
    const char* name;
    const char* text;
    long value;
  };
  // Worked cases: "1:00:01" is 3600 + 1 = 3601; hours too large for a long clamp to LONG_MAX; four
  // parts are not a time and read as 0; a leading minus negates the whole value, -(3600 + 120 + 5)
  // = -3725; "-1e300" clamps to LONG_MIN in both fields; "12abc" reads as 0, not 12.
  for (const TYPED& t : std::vector<TYPED>{{"WFI_TIME", "1:00:01", 3601},
                                           {"WFI_TIME", "9999999999999999999:00:00", LONG_MAX},
                                           {"WFI_TIME", "1:2:3:4", 0},
                                           {"WFI_TIME", "-1:02:05", -3725},
                                           {"WFI_TIME", "-1e300", LONG_MIN},
                                           {"WFI_INTEGER", "-1e300", LONG_MIN},
                                           {"WFI_INTEGER", "12abc", 0}}) {
    edit(t.name)->setText(t.text);
    EXPECT_EQ(w->find(t.name)->value(), t.value) << t.text;
  }

  WindowObject* check = w->find("WFI_CHECK");
  check->set_value(1);
  EXPECT_TRUE(qobject_cast<QCheckBox*>(check->widget())->isChecked());
  // WFB_1 reads 1 because it is the radio button the file selects.
  EXPECT_EQ(w->find("WFB_1")->value(), 1);  // the radio button the file selects

  WindowObject* spin = w->find("WFI_SPIN");
  EXPECT_EQ(spin->value(), 9);
  // The spin control writes its value into its own field object, WFI_SPIN_FIELD.
  spin->set_value(3);
  EXPECT_EQ(edit("WFI_SPIN_FIELD")->text(), "3");

  WindowObject* bar = w->find("NUMID_HZ_SCROLL");
  EXPECT_EQ(bar->value(), 50);
  // 500 lies beyond the bar's range and is held at 100.
  bar->set_value(500);
  EXPECT_EQ(bar->value(), 100);  // held in its range

  // Entries carry their own text and value and show in their parent's widget.
  WindowObject* list = w->find("WFI_LIST");
  // List entries are child objects, and each one maps to a row of the parent's QListWidget.
  // Because of sorting, WFB_B ("Bravo") is row 1, between "alpha" and "Charlie".
  auto* rows = qobject_cast<QListWidget*>(list->widget());
  WindowObject* bravo = list->find("WFB_B");
  EXPECT_EQ(bravo->value(), 2);
  bravo->set_text("Bravissimo");
  EXPECT_EQ(rows->item(1)->text(), "Bravissimo");
  w->find("WFM_DEEP")->set_text("Deeper");
  // A menu item has no widget, so its text is checked through its QAction handle.
  EXPECT_EQ(qobject_cast<QAction*>(w->find("WFM_DEEP")->handle())->text(), "Deeper");
  EXPECT_EQ(qobject_cast<QComboBox*>(w->find("WFI_COMBO")->widget())->itemText(1), "One");
}

// A window's texts can be read from its file without making it: what each
// prompt, button, group and field shows once made.
TEST_F(KitObjects, TheTextAnObjectShowsOnceMadeIsKnownWithoutMakingIt) {
  // The specs are hand-made edge cases plus every prompt, button, group, string, integer and text
  // spec from W_ALL_CLASSES. Each spec is really made, and text_when_made must agree with the made
  // object's text. No fixed texts are written down.
  std::vector<ObjectSpec> specs;
  const auto add = [&](const char* class_name, int class_id, const char* text, std::optional<std::string> value,
                       int length) {
    ObjectSpec spec;
    spec.class_name = class_name;
    spec.class_id = class_id;
    spec.text = text;
    spec.value = std::move(value);
    spec.length = length;
    specs.push_back(spec);
  };
  add("prompt", class_id::prompt, "Label", std::nullopt, 0);
  // A value, when one is given, is what the prompt shows in place of its text.
  add("prompt", class_id::prompt, "Label", "Shown instead", 0);
  add("string", class_id::string, "Longer than it takes", std::nullopt, 6);
  // Each é is two bytes in UTF-8; a length of 3 keeps three characters, not three bytes.
  add("string", class_id::string, "\xC3\xA9t\xC3\xA9 long", std::nullopt, 3);  // cut by characters, not bytes
  // Integer with an empty text and a value longer than its length of 2.
  add("integer", class_id::integer, "", "1234", 2);
  add("text", class_id::text, "Lines\nof text", std::nullopt, 0);
  add("check_box", class_id::button, "&Check", "1", 0);
  add("group", class_id::group, "Group", std::nullopt, 0);
  for (const ObjectSpec& o : test_windows()->window("W_ALL_CLASSES")->objects)
    if (o.class_id == class_id::prompt || o.class_id == class_id::button || o.class_id == class_id::group ||
        o.class_id == class_id::string || o.class_id == class_id::integer || o.class_id == class_id::text)
      specs.push_back(o);
  for (const ObjectSpec& spec : specs) {
    SCOPED_TRACE(spec.class_name + " " + spec.text);
    const std::unique_ptr<WindowObject> made = make_object(spec);
    ASSERT_TRUE(made);
    EXPECT_EQ(text_when_made(spec), made->text());
  }
}

// A button's underlined letter clicks it at once: its command is queued
// before a key typed after the letter can come.
TEST_F(KitObjects, AnUnderlinedLetterClicksItsButtonAtOnce) {
  // W_TABLE's delete button gets an ampersand, so Alt+D becomes its underlined letter.
  Window* window = show("W_TABLE");
  window->find("BTN_DELETE")->set_text("&Delete");
  QWidget* field = window->find("WFI_ROW_VALUE")->widget();
  field->setFocus();
  drain();
  // Alt+D is typed while the row value field has the keyboard. Right after keyClick returns, and
  // before anything is drained, the queue must already hold events, so the click queued its
  // command on the spot.
  QTest::keyClick(field, Qt::Key_D, Qt::AltModifier);
  EXPECT_GT(events().pending(), 0u);
  const std::vector<Call> queued = drain();
  // The queued calls must include code 30017, the command the delete button sends.
  EXPECT_TRUE(std::any_of(queued.begin(), queued.end(), [](const Call& c) { return c.code == 30017; }));
}

// A field's limit reads back as it is set, so that a limit read and set again
// changes nothing: none until one is given (-1), 0 takes no character, a
// negative length lifts a limit.
TEST_F(KitObjects, AFieldsLimitReadsBackAsItIsSet) {
  auto window = load_window(*test_windows(), "W_ALL_CLASSES");
  auto& field = dynamic_cast<Field&>(*window->find("WFI_STRING"));
  // The limit is checked by typing into the QLineEdit itself, not by setting text in code.
  auto* edit = qobject_cast<QLineEdit*>(field.widget());
  ASSERT_NE(edit, nullptr);
  // What typing leaves in the field.
  const auto typed = [&] {
    edit->clear();
    QTest::keyClicks(edit, "abcdef");
    return field.text();
  };
  EXPECT_EQ(field.max_length(), -1);
  EXPECT_EQ(typed(), "abcdef");
  struct CASE {
    int set;
    int read;
    const char* kept;
  };
  // set 3 keeps "abc"; set 0 keeps nothing; -1 means no limit; 6 keeps all six letters; -5 reads
  // back as -1 and lifts the limit like -1 does.
  for (const CASE& c : {CASE{3, 3, "abc"}, CASE{0, 0, ""}, CASE{-1, -1, "abcdef"}, CASE{6, 6, "abcdef"},
                        CASE{-5, -1, "abcdef"}}) {
    SCOPED_TRACE(c.set);
    field.set_max_length(c.set);
    EXPECT_EQ(field.max_length(), c.read);
    EXPECT_EQ(typed(), c.kept);
    // Round trip: setting the limit just read must change neither the limit nor what typing keeps.
    field.set_max_length(field.max_length());
    EXPECT_EQ(field.max_length(), c.read);
    EXPECT_EQ(typed(), c.kept);
  }
}

// The time text covers the whole range of long. These texts assume a 64-bit long, where LONG_MAX
// seconds is the hour count shown plus 30:07, and LONG_MIN is one second further.
TEST_F(KitObjects, ATimeFieldShowsEveryLongItCanBeGiven) {
  auto window = load_window(*test_windows(), "W_ALL_CLASSES");
  WindowObject* time = window->find("WFI_TIME");
  auto* edit = qobject_cast<QLineEdit*>(time->widget());
  struct CASE {
    long value;
    const char* text;
    // 2^53 is about 9.0e15 and LONG_MAX is about 9.2e18, so the extremes do not survive the double
    // exactly.
    bool reads_back;  // beyond 2^53 seconds the text is read through a double
  };
  for (const CASE& c : std::vector<CASE>{{0, "0:00", true},
                                         {-59, "-0:59", true},
                                         {-3725, "-1:02:05", true},
                                         {LONG_MAX, "2562047788015215:30:07", false},
                                         {LONG_MIN, "-2562047788015215:30:08", false}}) {
    time->set_value(c.value);
    EXPECT_EQ(edit->text().toStdString(), c.text) << c.value;
    if (c.reads_back) {
      EXPECT_EQ(time->value(), c.value) << c.text;
    }
  }
  // What the user types is shown again the way the field reads it.
  edit->setText("-1e300");
  time->set_value(time->value());
  EXPECT_EQ(edit->text().toStdString(), "-2562047788015215:30:08");
}

TEST_F(KitObjects, ListsAreSortedByTheNamedCompareFunction) {
  auto window = load_window(*test_windows(), "W_ALL_CLASSES");
  auto* rows = qobject_cast<QListWidget*>(window->find("WFI_LIST")->widget());
  std::vector<std::string> order;
  // Children are walked in tree order, which is the order the compare function gave them.
  for (WindowObject* o = window->find("WFI_LIST")->first_child(); o; o = o->next())
    order.push_back(o->text());
  // Not byte order: in ASCII, 'B' and 'C' come before 'a', so plain byte order would put "alpha"
  // last.
  EXPECT_EQ(order, (std::vector<std::string>{"alpha", "Bravo", "Charlie"}));
  ASSERT_EQ(rows->count(), 3);
  EXPECT_EQ(rows->item(0)->text(), "alpha");

  // Registering nullptr under the name the file uses drops the sort, and the next load keeps file
  // order, in which "Charlie" comes first.
  register_compare_function("compare_find_field", nullptr);  // file order without it
  auto unsorted = load_window(*test_windows(), "W_ALL_CLASSES");
  EXPECT_EQ(unsorted->find("WFI_LIST")->first_child()->text(), "Charlie");
}

TEST_F(KitObjects, FlagsShowOnTheWidgets) {
  auto window = load_window(*test_windows(), "W_ALL_CLASSES");
  WindowObject* field = window->find("WFI_STRING");
  auto* edit = qobject_cast<QLineEdit*>(field->widget());
  // view_only makes the field read-only but leaves it enabled; not_selectable is what disables it.
  field->set_flags(flag::view_only);
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_TRUE(edit->isEnabled());
  field->set_flags(flag::not_selectable);
  EXPECT_FALSE(edit->isEnabled());
  field->clear_flags(flag::view_only | flag::not_selectable);
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_FALSE(edit->isReadOnly());
  // Clearing both flags restores the widget and leaves no flag bit set.
  EXPECT_EQ(field->flags(), 0u);

  WindowObject* check = window->find("WFI_CHECK");
  check->set_flags(flag::view_only);
  // QCheckBox has no read-only mode, so view_only is shown by disabling it.
  EXPECT_FALSE(check->widget()->isEnabled());  // a view-only box cannot be clicked
  WindowObject* item = window->find("WFM_OPEN");
  item->set_flags(flag::not_selectable);
  // Menu items show not_selectable by disabling their QAction.
  EXPECT_FALSE(qobject_cast<QAction*>(item->handle())->isEnabled());
}

TEST_F(KitObjects, StatusBitsFollowTheWidgets) {
  Window* window = show("W_ALL_CLASSES");
  WindowObject* check = window->find("WFI_CHECK");
  EXPECT_FALSE(check->status() & status::selected);
  // Status is read from the widget: checking the box in Qt sets selected, and clearing selected
  // unchecks the box.
  qobject_cast<QCheckBox*>(check->widget())->setChecked(true);
  EXPECT_TRUE(check->status() & status::selected);
  check->clear_status(status::selected);
  EXPECT_FALSE(qobject_cast<QCheckBox*>(check->widget())->isChecked());

  WindowObject* group = window->find("WFI_GROUP");
  // Selecting one radio button of a group deselects the one the file selected.
  group->find("WFB_2")->set_status(status::selected);
  EXPECT_FALSE(group->find("WFB_1")->status() & status::selected);  // one of the group

  WindowObject* list = window->find("WFI_LIST");
  // Selecting the third entry moves the list's current row to 2 and makes that entry the list's
  // current object.
  list->find("WFB_C")->set_status(status::selected);
  EXPECT_EQ(qobject_cast<QListWidget*>(list->widget())->currentRow(), 2);
  EXPECT_EQ(list->current(), list->find("WFB_C"));

  WindowObject* field = window->find("WFI_INTEGER");
  // make_current sets the current bit, gives the widget the keyboard, and leaves the other fields
  // without the bit.
  window->make_current(field);
  EXPECT_TRUE(field->status() & status::current);
  EXPECT_EQ(window->current(), field);
  EXPECT_TRUE(field->widget()->hasFocus());
  EXPECT_FALSE(window->find("WFI_STRING")->status() & status::current);

  window->set_status(status::minimised);
  EXPECT_TRUE(window->status() & status::minimised);
  // A restore event clears the minimised bit set just before.
  window->event(Event{.type = event_code::restore, .target = window});
  EXPECT_FALSE(window->status() & status::minimised);

  // W_NONE is loaded twice, fresh each time. Within the low 16 bits, not_loaded is the only bit
  // set.
  EXPECT_FALSE(load_window(*test_windows(), "W_NONE")->status() & ~status::not_loaded & 0xFFFF);
  EXPECT_TRUE(load_window(*test_windows(), "W_NONE")->status() & status::not_loaded);
}

TEST_F(KitObjects, TheTreeCanBeWalkedAndChangedAtRunTime) {
  Window* window = show("W_CHILD");
  // Tree order here is the title object, the prompt, the close button and then nullptr.
  WindowObject* first = window->first_child();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->class_id(), class_id::title);
  WindowObject* prompt = first->next();
  EXPECT_EQ(prompt->name(), "WFP_CHILD");
  EXPECT_EQ(prompt->parent(), window);
  EXPECT_EQ(prompt->next()->name(), "BTN_CLOSE");
  EXPECT_EQ(prompt->next()->next(), nullptr);

  // Removed objects leave the screen and come back when added again.
  QWidget* label = prompt->widget();
  // remove hands back ownership of the same object; find no longer sees it and its widget is
  // hidden.
  std::unique_ptr<WindowObject> taken = window->remove(prompt);
  ASSERT_EQ(taken.get(), prompt);
  EXPECT_EQ(window->find("WFP_CHILD"), nullptr);
  EXPECT_FALSE(label->isVisible());
  // Adding it again puts the widget back under the window's widget, shows it and makes it the last
  // child.
  window->add(std::move(taken));
  EXPECT_EQ(label->parentWidget(), window->widget());
  EXPECT_TRUE(label->isVisible());
  EXPECT_EQ(window->children().back().get(), prompt);

  // An object made in code joins the window's layout.
  ObjectSpec spec;
  spec.class_name = "integer";
  spec.class_id = class_id::integer;
  spec.name = "WFI_MADE";
  spec.value = "5";
  // make_object builds from a spec with no file; the value string "5" becomes the value 5.
  WindowObject* made = window->add(make_object(spec));
  EXPECT_TRUE(made->widget()->isVisible());
  EXPECT_EQ(window->find("WFI_MADE")->value(), 5);

  // -401 takes an object off, -400 puts it back; destroy deletes it.
  window->event(Event{.type = event_code::subtract_object, .object = made});
  EXPECT_EQ(window->find("WFI_MADE"), nullptr);
  window->event(Event{.type = event_code::add_object, .object = made});
  EXPECT_EQ(window->find("WFI_MADE"), made);
  QPointer<QWidget> gone = made->widget();
  window->destroy(made);
  EXPECT_EQ(window->find("WFI_MADE"), nullptr);
  EXPECT_TRUE(gone.isNull());
}

TEST_F(KitObjects, MenusTakeItemsMadeInCode) {
  auto window = load_window(*test_windows(), "W_ALL_CLASSES");
  WindowObject* menu = window->find("WFM_WINDOW");
  // An item made in code carries its class, text and a value of 20007, and adding it creates one
  // QAction in the menu.
  WindowObject* item = menu->add(std::make_unique<Item>(class_id::popup_item, "popup_item",
                                                        "", "Network data", 20007));
  auto* qmenu = qobject_cast<QMenu*>(menu->handle());
  ASSERT_EQ(qmenu->actions().size(), 1);
  EXPECT_EQ(qmenu->actions()[0]->text(), "Network data");
  EXPECT_EQ(item->value(), 20007);
  // destroy removes the item's action from the menu.
  menu->destroy(item);
  EXPECT_TRUE(qmenu->actions().isEmpty());
}

TEST_F(KitObjects, WindowsWithoutGeometryLayThemselvesOut) {
  Window* window = show("W_ALL_CLASSES");
  // Maps each widget into window coordinates so that widgets under different parents can be
  // compared.
  auto rect = [&](const char* name) {
    QWidget* w = window->find(name)->widget();
    return QRect(w->mapTo(window->widget(), QPoint(0, 0)), w->size());
  };
  // A prompt and its field share a row, the field to the right.
  EXPECT_EQ(rect("WFP_INTEGER").center().y(), rect("WFI_INTEGER").center().y());
  EXPECT_LT(rect("WFP_INTEGER").right(), rect("WFI_INTEGER").left());
  EXPECT_LT(rect("WFI_STRING").bottom(), rect("WFI_INTEGER").top());
  // Tables and groups take the whole width; the buttons share the last row.
  EXPECT_EQ(rect("WFI_TABLE").left(), rect("WFP_STRING").left());
  EXPECT_EQ(rect("WFI_TABLE").right(), rect("WFI_STRING").right());
  EXPECT_EQ(rect("WFI_GROUP").width(), rect("WFI_TABLE").width());
  EXPECT_EQ(rect("BTN_OK").top(), rect("BTN_CANCEL").top());
  EXPECT_LT(rect("BTN_OK").right(), rect("BTN_CANCEL").left());
  // The buttons' row lies below the table, which is last in the layout.
  EXPECT_GT(rect("BTN_OK").top(), rect("WFI_TABLE").bottom());
  // The menu bar sits above everything.
  EXPECT_LE(rect("WFM_BAR").bottom(), rect("WFI_STRING").top());
}

TEST_F(KitObjects, RegionsAreThePlaceOnScreen) {
  Window* window = show("W_GRID");
  WindowObject* field = window->find("WFI_A");
  const Region r = field->region();
  // The grid file places WFI_A at column 12 with a width of 20 cells.
  EXPECT_EQ(r.left, 12 * cell_width());
  EXPECT_EQ(r.width(), 20 * cell_width());
  // Region edges are inclusive: right 104 - left 5 + 1 = 100 wide, bottom 30 - top 6 + 1 = 25
  // high, which gives the geometry QRect(5, 6, 100, 25).
  field->set_region(Region{5, 6, 104, 30});
  EXPECT_EQ(field->widget()->geometry(), QRect(5, 6, 100, 25));
  EXPECT_EQ(field->region(), (Region{5, 6, 104, 30}));

  // A move event gives the window a 400 by 300 region (439 - 40 + 1, 349 - 50 + 1), and that
  // region reads back unchanged.
  window->event(Event{.type = event_code::move, .region = Region{40, 50, 439, 349}, .target = window});
  EXPECT_EQ(window->region(), (Region{40, 50, 439, 349}));
  EXPECT_GT(cell_width(), 0);
  // Cells must have a size, and they are taller than they are wide.
  EXPECT_GT(cell_height(), cell_width());
}

}  // namespace
}  // namespace ui_objects_test
}  // namespace kit_test
