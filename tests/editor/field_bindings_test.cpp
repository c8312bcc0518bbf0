// The bindings of every field kind, through real kit fields: what each shows
// for a stored value, what an entry stores, the ranges, and the print texts.
#include "editor/field_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/edition.h"
#include "codeplug/field_ids.h"
#include "codeplug/model_table.h"
#include "editor/base_window.h"
#include "editor/edit_flow.h"
#include "editor/field_state.h"
#include "editor/window_storage.h"
#include "kit/ui/application.h"
#include "kit/ui/event_manager.h"
#include "tests/support/scripted_port.h"

namespace field_bindings_test {
namespace {

constexpr const char* WINDOW_FILE = R"(
windows:
  - name: W_BIND
    title: Bindings
    objects:
      - {class: prompt, name: WFP_MIN, text: ""}
      - {class: prompt, name: WFP_MAX, text: ""}
      - {class: prompt, name: WFP_STEP, text: ""}
      - {class: integer, name: WFI_TWO_THREE_DIGIT_GROUP_DIAL, user_function: callback}
      - {class: string, name: WFI_NETWORK_OPERATOR_ID_B, user_function: callback}
      - {class: real, name: WFI_CALL_BUTTON_DELAY, user_function: callback}
      - {class: big_number, name: WFI_RX_BASE_FREQ, user_function: callback}
      - {class: check_box, name: WFI_CLIM_ENABLE, text: "Limit", user_function: callback}
      - {class: time, name: WFI_CLIM, user_function: callback}
      - class: group
        name: WFI_EXTERNAL_ALARM_ENABLE
        user_function: callback
        objects:
          - {class: radio_button, name: WFB_0, text: "Off", user_function: callback}
          - {class: radio_button, name: WFB_1, text: "Alarm mode 1", user_function: callback}
          - {class: radio_button, name: WFB_2, text: "Alarm mode 2", user_function: callback}
      - class: group
        name: WFI_NETWORK_DIALLING_PLAN
        user_function: callback
        objects:
          - {class: radio_button, name: WFB_0, text: "Plan 0", user_function: callback}
          - {class: radio_button, name: WFB_1, text: "Plan 1", user_function: callback}
)";

// Hands every event straight to kit::Window instead of to C_BASE_WINDOW's handling, and answers 0
// to every child event. What the tests see therefore comes from the bindings, reached through
// callback by send and enter.
class BIND_WINDOW : public C_BASE_WINDOW {
 public:
  using C_BASE_WINDOW::C_BASE_WINDOW;
  int event(const kit::Event& event) override { return kit::Window::event(event); }
  int child_hook(kit::WindowObject&, const kit::Event&, int) override { return 0; }
};

// The records that have a field in W_BIND. open, close and redisplay walk them in this order.
// F_EXTERNAL_ALARM_MODE has no field of its own and is read only through its item.
const int BOUND[] = {F_TWO_THREE_DIGIT_GROUP_DIAL, F_NETWORK_OPERATOR_ID_B, F_CALL_BUTTON_DELAY,
                     F_RX_BASE_FREQ, F_CLIM_ENABLE, F_CLIM, F_EXTERNAL_ALARM_ENABLE,
                     F_NETWORK_DIALLING_PLAN};

class FieldBindings : public ::testing::Test {
 protected:
  // The trunked personality must exist before open, because open asserts that every bound record
  // has an item to read and write.
  void SetUp() override {
    install_codeplug_hooks();
    install_editor();
    set_edition(network_edition());  // the dealer-locked fields are editable here
    set_edition_mask(*model_not_found());
    current_codeplug().clear_personalities();
    current_codeplug().set_version(7);
    ASSERT_TRUE(current_codeplug().add_trunked_personality(0));
    // The parsed W_BIND text becomes the window file before open builds BIND_WINDOW from it by
    // name.
    window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse(WINDOW_FILE));
    open();
  }
  // close runs first, so no record is left pointing at a binding or field that is about to be
  // freed. The dealer edition and version 7 are put back for the suites that expect them.
  void TearDown() override {
    close();
    window_storage.reset();
    set_edition(dealer_edition());
    reset_edition_mask();
    current_codeplug().clear_personalities();
    current_codeplug().set_version(7);
  }
  // Every record gets its field object in a first pass, before any binding is made. drain then
  // throws away whatever building the bindings queued, so each test sees only the events its own
  // actions cause.
  void open() {
    window = std::make_unique<BIND_WINDOW>("W_BIND");
    ASSERT_TRUE(window->loaded()) << window->load_error();
    for (int number : BOUND) {
      FIELD_DEF& r = *find_field_by_number(number);
      ASSERT_NE(r.item(), nullptr) << r.name;
      // The field's name is "WFI_" followed by the record's name, as in WFI_CLIM.
      r.field_object = window->find("WFI_" + std::string(r.name));
    }
    for (int number : BOUND) {
      FIELD_DEF& r = *find_field_by_number(number);
      bindings.push_back(make_binding(r));
      // The vector owns each binding, while the record keeps only a raw pointer. close clears that
      // pointer before the vector is emptied.
      r.binding = bindings.back().get();
    }
    drain();
  }
  // Tests that change stored values or the version while the window is closed call close and then
  // open. This rebuilds every field and binding from the items.
  void close() {
    for (int number : BOUND) {
      find_field_by_number(number)->binding = nullptr;
      find_field_by_number(number)->field_object = nullptr;
    }
    bindings.clear();
    window.reset();
  }
  // Redisplays every field, as a window does on 30008.
  void redisplay() {
    for (int number : BOUND) find_field_by_number(number)->binding->display(*find_field_by_number(number));
  }
  // Takes every queued event without waiting, because the get is called with false, and returns
  // them in order.
  std::vector<kit::Event> drain() {
    std::vector<kit::Event> events;
    kit::Event e;
    while (kit::Application::current()->events().get(e, false)) events.push_back(e);
    return events;
  }
  static FIELD_DEF& record(int number) { return *find_field_by_number(number); }
  static C_CODE& item(int number) { return *record(number).item(); }
  kit::WindowObject& field(int number) { return *record(number).field_object; }
  // Sends the event with `code` to the record's binding, as the user function does.
  void send(int number, int code) {
    // The code serves both as the event's type and as the third argument, as when the user
    // function passes on a kit event.
    kit::Event event;
    event.type = code;
    callback(field(number), event, code);
  }
  // Types `text` into the field and commits it.
  void enter(int number, const std::string& text) {
    field(number).set_text(text);
    send(number, edit_event::commit_field);
  }

  SCRIPTED_PORT port;
  std::unique_ptr<BIND_WINDOW> window;
  std::vector<std::unique_ptr<C_FIELD_BINDING>> bindings;
};

// Each case stores a value, checks its display, commits an entry and checks the result. For
// example, delay 8 with divisor 4 shows "2". The entry "2.25" stores 9, but "2.3" is not a
// quarter, so 9 stays and "2.3" remains shown. Binary "11" stores 3 and is redisplayed as seven
// digits, "0000011".
TEST_F(FieldBindings, ShowAndTakeValuesInTheirKindsUnits) {
  struct CASE {
    int field;
    long stored;
    const char* shown;
    const char* entry;
    long stored_after;  // the entry rejected: the stored value
    const char* shown_after;  // a rejected entry stays to be corrected
  };
  const CASE cases[] = {
      // Display offset 2.
      {F_TWO_THREE_DIGIT_GROUP_DIAL, 1, "3", "2", 0, "2"},
      {F_TWO_THREE_DIGIT_GROUP_DIAL, 0, "2", "9", 0, "9"},
      // Seven binary digits; a digit not of the radix stores nothing.
      {F_NETWORK_OPERATOR_ID_B, 5, "0000101", "2", 5, "2"},
      {F_NETWORK_OPERATOR_ID_B, 5, "0000101", "11", 3, "0000011"},
      // Divisor 4: quarters only.
      {F_CALL_BUTTON_DELAY, 8, "2", "2.25", 9, "2.25"},
      {F_CALL_BUTTON_DELAY, 9, "2.25", "2.3", 9, "2.3"},
      // Minutes and seconds.
      {F_CLIM, 90, "1:30", "2:00", 120, "2:00"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << record(c.field).name << " " << c.entry);
    item(c.field).set_value(c.stored);
    redisplay();
    EXPECT_EQ(field(c.field).text(), c.shown);
    enter(c.field, c.entry);
    EXPECT_EQ(item(c.field).get_value(), c.stored_after);
    EXPECT_EQ(field(c.field).text(), c.shown_after);
    const std::vector<kit::Event> events = drain();
    const bool modified = std::any_of(events.begin(), events.end(),
                                      [](const kit::Event& e) { return e.type == edit_event::modified; });
    // A modified event is expected only when the stored value really changed. Rejected entries
    // post none.
    EXPECT_EQ(modified, c.stored != c.stored_after);
  }
  // Rejections were reported by the items.
  EXPECT_FALSE(port.boxes.empty());
}

// between is min plus one and a half steps less one, so it lies off the grid. With step 10 it is
// min+14: min+10 is 4 away and min+20 is 6 away, so it rounds to min+10. The check allows either
// neighbour within step/2+1.
TEST_F(FieldBindings, FrequencyBetweenGridPointsIsStoredAndShownRounded) {
  long min = 0, max = 0, step = 0;
  item(F_RX_BASE_FREQ).get_range(min, max, step, 0);
  ASSERT_GT(step, 1);
  const long between = min + step + step / 2 - 1;
  // The field holds MHz and the item holds the value a million times larger, as the print test's
  // 450012500 showing as 450.01250 MHz confirms.
  field(F_RX_BASE_FREQ).set_real_value(static_cast<double>(between) * 0.000001);
  send(F_RX_BASE_FREQ, edit_event::commit_field);
  const long stored = item(F_RX_BASE_FREQ).get_value();
  EXPECT_EQ((stored - min) % step, 0);
  EXPECT_LE(std::labs(stored - between), step / 2 + 1);
  EXPECT_DOUBLE_EQ(field(F_RX_BASE_FREQ).real_value(), static_cast<double>(stored) * 0.000001);
  // Its range while current: MHz and kHz.
  send(F_RX_BASE_FREQ, kit::event_code::made_current);
  EXPECT_NE(window->find("WFP_MIN")->text().find(" MHz"), std::string::npos);
  EXPECT_NE(window->find("WFP_STEP")->text().find(" kHz"), std::string::npos);
  // Leaving empties the prompts and takes the entry at once, before
  // anything queued after the leave runs.
  const long next = stored + step;
  field(F_RX_BASE_FREQ).set_real_value(static_cast<double>(next) * 0.000001);
  // Leaving stores the entry right there in the handler, without posting a commit, and clears the
  // range prompts.
  send(F_RX_BASE_FREQ, kit::event_code::field_left);
  EXPECT_EQ(window->find("WFP_MIN")->text(), "");
  EXPECT_EQ(item(F_RX_BASE_FREQ).get_value(), next);
}

// The prompts add the display offset to the bounds, so a minimum of 0 shows as "2". A step below 1
// leaves WFP_STEP empty.
TEST_F(FieldBindings, RangesShowTheDisplayOffsetAndSkipAStepBelowOne) {
  send(F_TWO_THREE_DIGIT_GROUP_DIAL, kit::event_code::made_current);
  long min = 0, max = 0, step = 0;
  item(F_TWO_THREE_DIGIT_GROUP_DIAL).get_range(min, max, step, 0);
  EXPECT_EQ(window->find("WFP_MIN")->text(), std::to_string(min + 2));
  EXPECT_EQ(window->find("WFP_MAX")->text(), std::to_string(max + 2));
  EXPECT_EQ(window->find("WFP_STEP")->text(), step >= 1 ? std::to_string(step) : "");
}

// A mouse release on the shared check box reads its ticked state. Ticking over a zero limit stores
// 60, shown as "1:00". Ticking over 120 keeps it. Unticking stores 0, and the limit field then
// becomes unselectable.
TEST_F(FieldBindings, SharedCheckBoxSetsItsLimitOrKeepsIt) {
  struct CASE {
    long stored;
    bool tick;
    long stored_after;
    const char* limit_shown;
  };
  const CASE cases[] = {
      {0, true, 60, "1:00"},    // ticked over no limit: one minute
      {120, true, 120, "2:00"},  // ticked over a limit: kept
      {120, false, 0, "0:00"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " tick " << c.tick);
    item(F_CLIM).set_value(c.stored);
    redisplay();
    field(F_CLIM_ENABLE).set_value(c.tick ? 1 : 0);
    send(F_CLIM_ENABLE, kit::event_code::mouse_release);
    EXPECT_EQ(item(F_CLIM).get_value(), c.stored_after);
    EXPECT_EQ(field(F_CLIM).text(), c.limit_shown);
    // The limit is editable only while the box is ticked.
    EXPECT_EQ((field(F_CLIM).flags() & kit::flag::not_selectable) != 0, c.stored_after == 0);
  }
}

// The three buttons map onto two items. WFB_1 sets enable 1 and mode 1. WFB_2 reads back as alarm
// value 2 and sets mode 0. WFB_0 clears enable. The print text is the chosen button's caption.
TEST_F(FieldBindings, AlarmGroupFollowsTheCodeplugVersion) {
  kit::WindowObject& group = field(F_EXTERNAL_ALARM_ENABLE);
  auto choose = [&](const char* name) {
    group.find(name)->set_value(1);
    send(F_EXTERNAL_ALARM_ENABLE, edit_event::commit_field);
  };
  choose("WFB_1");
  EXPECT_EQ(item(F_EXTERNAL_ALARM_ENABLE).get_value(), 1);
  EXPECT_EQ(item(F_EXTERNAL_ALARM_MODE).get_value(), 1);
  EXPECT_EQ(C_BIND_ALARM::print_text(record(F_EXTERNAL_ALARM_ENABLE), *window), "Alarm mode 1");
  choose("WFB_2");
  EXPECT_EQ(C_BIND_ALARM::alarm_value(), 2);
  EXPECT_EQ(item(F_EXTERNAL_ALARM_MODE).get_value(), 0);
  choose("WFB_0");
  EXPECT_EQ(item(F_EXTERNAL_ALARM_ENABLE).get_value(), 0);

  // Below version 6 the mode counts as 0 and its button goes.
  close();
  // The version changes between close and open because the group's buttons are settled when the
  // bindings are built. Below 6, stored enable 1 with mode 1 shows WFB_2 and hides WFB_1.
  current_codeplug().set_version(5);
  item(F_EXTERNAL_ALARM_ENABLE).set_value(1);
  item(F_EXTERNAL_ALARM_MODE).set_value(1);
  open();
  kit::WindowObject& old_group = field(F_EXTERNAL_ALARM_ENABLE);
  EXPECT_EQ(old_group.find("WFB_1"), nullptr);
  ASSERT_NE(old_group.find("WFB_2"), nullptr);
  EXPECT_EQ(old_group.find("WFB_2")->value(), 1);
  EXPECT_EQ(C_BIND_ALARM::alarm_value(), 2);
}

// A stored 3 matches no button, so all buttons stay unchosen. A commit then keeps 3 and opens no
// fatal window.
TEST_F(FieldBindings, RadioGroupWithoutAChosenButtonStoresNothing) {
  // A stored value that no button of the group shows.
  close();
  item(F_NETWORK_DIALLING_PLAN).set_value(3);
  ASSERT_EQ(item(F_NETWORK_DIALLING_PLAN).get_value(), 3);
  open();
  kit::WindowObject& group = field(F_NETWORK_DIALLING_PLAN);
  for (const auto& button : group.children()) EXPECT_EQ(button->value(), 0);
  send(F_NETWORK_DIALLING_PLAN, edit_event::commit_field);
  EXPECT_EQ(item(F_NETWORK_DIALLING_PLAN).get_value(), 3);
  drain();
  EXPECT_TRUE(port.fatal_windows.empty());

  // A click only posts the commit; the commit stores the chosen button.
  group.find("WFB_1")->set_value(1);
  kit::Event click;
  click.type = kit::event_code::mouse_release;
  // Calls the button's own user function. It only queues one commit_field, so nothing is stored
  // until that commit is sent to the group.
  callback(*group.find("WFB_1"), click, kit::event_code::mouse_release);
  EXPECT_EQ(item(F_NETWORK_DIALLING_PLAN).get_value(), 3);
  const std::vector<kit::Event> events = drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, edit_event::commit_field);
  send(F_NETWORK_DIALLING_PLAN, edit_event::commit_field);
  EXPECT_EQ(item(F_NETWORK_DIALLING_PLAN).get_value(), 1);
  EXPECT_EQ(C_BIND_RADIO::print_text(record(F_NETWORK_DIALLING_PLAN), *window), "Plan 1");
}

// The static print texts read only the items. INT adds offset 2, so 1 prints "3". BYTE gives eight
// digits in radix 2 and two in radix 16, for example 5 as "00000101" and "05". FIXED_POINT divides
// 9 by 4 to give "2.25". TIME prints 75 as "1:15". FREQ prints five decimals in MHz. SUM gives ""
// for the limit record.
TEST_F(FieldBindings, PrintTextsWithoutAWindow) {
  item(F_TWO_THREE_DIGIT_GROUP_DIAL).set_value(1);
  item(F_NETWORK_OPERATOR_ID_B).set_value(5);
  item(F_CALL_BUTTON_DELAY).set_value(9);
  item(F_CLIM).set_value(75);
  EXPECT_EQ(C_BIND_INT::print_text(record(F_TWO_THREE_DIGIT_GROUP_DIAL)), "3");
  EXPECT_EQ(C_BIND_BYTE::print_text(record(F_NETWORK_OPERATOR_ID_B), 2), "00000101");
  EXPECT_EQ(C_BIND_BYTE::print_text(record(F_NETWORK_OPERATOR_ID_B), 16), "05");
  EXPECT_EQ(C_BIND_FIXED_POINT::print_text(record(F_CALL_BUTTON_DELAY)), "2.25");
  EXPECT_EQ(C_BIND_TIME::print_text(record(F_CLIM)), "1:15");
  item(F_RX_BASE_FREQ).set_value(450012500);
  EXPECT_EQ(C_BIND_FREQ::print_text(record(F_RX_BASE_FREQ)), "450.01250 MHz");
  EXPECT_EQ(C_BIND_SUM::print_text(record(F_CLIM)), "");
}

}  // namespace
}  // namespace field_bindings_test
