// Data windows of the real window file: binding on creation, editing by
// keys, OK and Cancel between the two codeplugs, invalid fields keeping the
// window open, the view-only network windows, the cascade and a window the
// file lacks.
#include "editor/data_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/edition.h"
#include "codeplug/field_ids.h"
#include "codeplug/model_table.h"
#include "codeplug/window_table.h"
#include "editor/edit_flow.h"
#include "editor/field_bindings.h"
#include "editor/field_callbacks.h"
#include "editor/field_state.h"
#include "editor/window_storage.h"
#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/objects.h"
#include "kit/ui/table.h"
#include "services/messages.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_paths.h"
#include "editor_windows.h"

namespace data_window_test {
namespace {

// Window id of the call timers window used by most tests.
constexpr int CALL_TIMERS = 20008;
constexpr int RADIO_FLAGS = 20016;  // a network window

class DataWindow : public EDITOR_WINDOWS {
 protected:
  void SetUp() override {
    EDITOR_WINDOWS::SetUp();
    // A fatal failure in the shared setup stops here, before the codeplug is touched.
    if (HasFatalFailure()) return;
    // The trunked personality is added before the backup is copied, so both codeplugs hold it.
    ASSERT_TRUE(current_codeplug().add_trunked_personality(0));
    // The call-in-absence timer is editable only while enabled.
    current_item(F_CALL_IN_ABSENCE_ENABLE).set_value(1);
    // Backup equal to current gives OK and Cancel a known starting point.
    backup_codeplug().assign(current_codeplug());
    // The cascade counter is global; zeroing it lets the placement test count from the first
    // place.
    data_window_cascade() = 0;
  }
  // What goes to the main window is only recorded.
  void to_main_window(const kit::Event& event) override {
    // A close request is only counted; nothing closes here, so the tests close windows themselves.
    close_requests += event.type == edit_event::close_active;
    // Sticky: once a modified event arrives it stays true until the test clears it.
    main_window_modified |= event.type == edit_event::modified;
  }
  // Sends a command event of the given type to the window through the dispatcher, then runs the
  // events that follow from it.
  void command(C_DATA_WINDOW& window, int type) {
    kit::Event event;
    event.type = type;
    event.target = &window;
    app().windows().dispatch(event);
    pump();
  }
  // Null when the object's widget is not a line edit.
  static QLineEdit* edit_of(kit::WindowObject& object) { return qobject_cast<QLineEdit*>(object.widget()); }
  static C_CODE& current_item(int field) { return *find_field_by_number(field)->item(); }
  static C_CODE& backup_item(int field) { return *find_field_by_number(field)->backup_item(); }

  int close_requests = 0;
  bool main_window_modified = false;
};

TEST_F(DataWindow, EditsByKeysAndCopiesOnOkOrRestoresOnCancel) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "OK" : "Cancel");
    // Both codeplugs start at 12, so a difference afterwards shows which way the change went.
    current_item(F_CALL_IN_ABSENCE_TIMER).set_value(12);
    backup_item(F_CALL_IN_ABSENCE_TIMER).set_value(12);
    close_requests = 0;
    main_window_modified = false;
    C_DATA_WINDOW* window = open(CALL_TIMERS);
    ASSERT_NE(window, nullptr);
    // The window table records the open window.
    EXPECT_EQ(find_window_by_id(CALL_TIMERS)->open_window, window);
    FIELD_DEF& timer = *find_field_by_number(F_CALL_IN_ABSENCE_TIMER);
    ASSERT_NE(timer.binding, nullptr);
    EXPECT_EQ(timer.field_object->text(), "12");

    // Enter takes the entry and is OK; Tab takes it and Escape is Cancel.
    QLineEdit* edit = edit_of(*timer.field_object);
    edit->setFocus();
    edit->selectAll();
    // Typing over the selected text replaces 12 by 15.
    QTest::keyClicks(edit, "15");
    if (!accept) {
      // Tab commits 15 to the current codeplug only; the backup keeps 12 until OK or Cancel
      // settles it.
      QTest::keyClick(edit, Qt::Key_Tab);
      pump();
      EXPECT_EQ(current_item(F_CALL_IN_ABSENCE_TIMER).get_value(), 15);
      EXPECT_EQ(backup_item(F_CALL_IN_ABSENCE_TIMER).get_value(), 12);
      EXPECT_TRUE(window->modified());
    }
    // Focus may have moved with Tab, so the key goes to whichever widget holds it now.
    QTest::keyClick(QApplication::focusWidget(), accept ? Qt::Key_Return : Qt::Key_Escape);
    pump();
    // Either OK or Cancel asks the main window once to close the active window.
    EXPECT_EQ(close_requests, 1);
    // After either button the window no longer counts as modified.
    EXPECT_FALSE(window->modified());
    // Only a change confirmed marks the main window: Cancel throws it away whole.
    EXPECT_EQ(main_window_modified, accept);
    const long kept = accept ? 15 : 12;
    // OK copies 15 into the backup and Cancel puts 12 back into the current codeplug; either way
    // both then agree.
    EXPECT_EQ(current_item(F_CALL_IN_ABSENCE_TIMER).get_value(), kept);
    EXPECT_EQ(backup_item(F_CALL_IN_ABSENCE_TIMER).get_value(), kept);

    app().windows().close(window);
    pump();
    EXPECT_EQ(find_window_by_id(CALL_TIMERS)->open_window, nullptr);
    // Closing unbinds the field: its binding and widget pointers are cleared.
    EXPECT_EQ(timer.binding, nullptr);
    EXPECT_EQ(timer.field_object, nullptr);
  }
}

TEST_F(DataWindow, RejectedEntryStaysToBeCorrectedAndLeavesTheCodeplug) {
  current_item(F_CALL_IN_ABSENCE_TIMER).set_value(12);
  C_DATA_WINDOW* window = open(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  kit::WindowObject& field = *find_field_by_number(F_CALL_IN_ABSENCE_TIMER)->field_object;
  // 99999 exceeds the timer's range, so the entry is refused with a message.
  type_into(field, "99999");
  EXPECT_EQ(current_item(F_CALL_IN_ABSENCE_TIMER).get_value(), 12);
  EXPECT_EQ(field.text(), "99999");
  // A refused entry does not count as a change.
  EXPECT_FALSE(window->modified());
  EXPECT_FALSE(port.boxes.empty());
}

// Values out of their range, as a file may hold them: OK cannot confirm the
// window's change while a field is invalid, and Cancel cannot put back an
// invalid value the window changed. A field Cancel leaves alone is no matter.
TEST_F(DataWindow, AnInvalidFieldKeepsTheWindowOpenAndItsChange) {
  long min = 0, max = 0, step = 0, timer_max = 0;
  current_item(F_CLIM).get_range(min, max, step, 0);
  // The second call overwrites min and step; max stays the limit's maximum and timer_max is the
  // timer's.
  current_item(F_CALL_IN_ABSENCE_TIMER).get_range(min, timer_max, step, 0);
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "OK" : "Cancel");
    // For OK the timer starts valid at 12; for Cancel both codeplugs hold timer_max + 1, the value
    // Cancel would have to put back.
    const long timer = accept ? 12 : timer_max + 1;
    for (C_CODE* item : {&current_item(F_CALL_IN_ABSENCE_TIMER), &backup_item(F_CALL_IN_ABSENCE_TIMER)})
      item->set_value(timer);
    C_DATA_WINDOW* window = open(CALL_TIMERS);
    ASSERT_NE(window, nullptr);
    QLineEdit* edit = edit_of(*find_field_by_number(F_CALL_IN_ABSENCE_TIMER)->field_object);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "14");
    QTest::keyClick(edit, Qt::Key_Tab);
    pump();
    if (accept)
      for (C_CODE* item : {&current_item(F_CLIM), &backup_item(F_CLIM)}) item->set_value(max + 1);
    port.boxes.clear();
    close_requests = 0;
    // OK or Cancel is sent as a command event rather than by a button.
    command(*window, accept ? kit::event_code::ok : kit::event_code::cancel);
    // Neither closes: a message shows, the current timer keeps 14, the backup keeps its starting
    // value and the window stays modified.
    EXPECT_EQ(close_requests, 0);
    EXPECT_FALSE(port.boxes.empty());
    EXPECT_EQ(current_item(F_CALL_IN_ABSENCE_TIMER).get_value(), 14);
    EXPECT_EQ(backup_item(F_CALL_IN_ABSENCE_TIMER).get_value(), timer);
    EXPECT_TRUE(window->modified());
    current_item(F_CLIM).set_value(min);
    app().windows().close(window);
    pump();
  }
}

TEST_F(DataWindow, NetworkWindowOnlyShowsItsData) {
  C_DATA_WINDOW* window = open(RADIO_FLAGS);
  ASSERT_NE(window, nullptr);
  // In the dealer edition network windows are view-only.
  EXPECT_TRUE(window->view_only());
  // Of the window's buttons only Cancel remains.
  for (const char* button : {"BTN_OK", "BTN_ADD", "BTN_DELETE"}) EXPECT_EQ(window->find(button), nullptr);
  EXPECT_NE(window->find("BTN_CANCEL"), nullptr);
  // The title ends with the text of message 118.
  EXPECT_TRUE(window->title().ends_with(*message_text(118)));
  FIELD_DEF& path = *find_field_by_number(F_AUDIO_PATH);
  ASSERT_NE(path.field_object, nullptr);
  // The fields carry the view_only flag.
  EXPECT_TRUE(path.field_object->flags() & kit::flag::view_only);
  // Cancel only asks to close, even with a backup that would not validate.
  long min = 0, max = 0, step = 0;
  backup_item(F_AUDIO_PATH).get_range(min, max, step, 0);
  // The backup's value lies past its range and the current one sits at min; a view-only Cancel
  // neither validates nor restores, so no box shows and min stays.
  backup_item(F_AUDIO_PATH).set_value(max + 1);
  current_item(F_AUDIO_PATH).set_value(min);
  command(*window, kit::event_code::cancel);
  EXPECT_EQ(close_requests, 1);
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_EQ(current_item(F_AUDIO_PATH).get_value(), min);
  // Its fields are locked, its button is not: Cancel and Escape close it.
  // Its one button is Cancel, which is no default button: Enter leaves it open.
  EXPECT_TRUE(window->find("BTN_CANCEL")->widget()->isEnabled());
  // The widget holding keyboard focus inside the window receives the keys.
  QWidget* keyboard = window->widget()->focusWidget();
  ASSERT_NE(keyboard, nullptr);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    const int before = close_requests;
    QTest::keyClick(keyboard, key);
    pump();
    // Only Escape requests a close.
    EXPECT_EQ(close_requests, before + (key == Qt::Key_Escape ? 1 : 0)) << key;
  }
}

TEST_F(DataWindow, FocusStartsOnTheFirstSelectableFieldOfAFocusClass) {
  current_item(F_CLIM).set_value(60);  // so the limit stays selectable once bound
  C_DATA_WINDOW* window = open(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  // The check box before it is no field class that takes the first focus.
  ASSERT_NE(window->current(), nullptr);
  EXPECT_EQ(window->current()->name(), "WFI_CLIM");
}

TEST_F(DataWindow, TheEleventhWindowCascadesFromTheFirstPlace) {
  std::vector<kit::Region> places;
  for (int i = 0; i < 11; ++i) {
    // Each window is created and destroyed within one pass, yet the cascade position still
    // advances.
    C_DATA_WINDOW window(&main_window, CALL_TIMERS);
    places.push_back(window.region());
  }
  // The places are used in turn, ten of them: the eleventh window reuses the first place and the
  // counter has wrapped to 1.
  EXPECT_EQ(places[10], places[0]);
  EXPECT_EQ(places[10].width(), places[0].width());
  EXPECT_NE(places[1], places[0]);
  // Each next place sits lower than the one before.
  EXPECT_GT(places[1].top, places[0].top);
  EXPECT_EQ(data_window_cascade(), 1);
}

// A window opens as large as its objects need, not at the toolkit's default
// size with empty room around them.
TEST_F(DataWindow, AWindowOpensAsLargeAsItsObjectsNeed) {
  C_DATA_WINDOW window(&main_window, CALL_TIMERS);
  const QSize wanted = window.widget()->sizeHint();
  // Within one character cell of the size hint in each direction.
  EXPECT_LT(window.region().width(), wanted.width() + kit::cell_width());
  EXPECT_LT(window.region().height(), wanted.height() + kit::cell_height());
}

// A main window that has not yet grown to hold its windows is only its menu
// and first rows high.
TEST_F(DataWindow, AMainWindowLowerThanTheMarginLeavesTheWindowItsOwnHeight) {
  // With no main window, the data window takes its own height.
  const kit::Region own = C_DATA_WINDOW(nullptr, CALL_TIMERS).region();
  for (const int rows : {2, 5}) {
    SCOPED_TRACE(rows);
    // The main window is 40 cells wide and only 2 or 5 cells high.
    main_window.area_ = {0, 0, 40 * kit::cell_width() - 1, rows * kit::cell_height() - 1};
    C_DATA_WINDOW window(&main_window, CALL_TIMERS);
    // The height is the own height rounded down to whole cells: e.g. with 16-pixel cells, 250
    // pixels become 15 × 16 = 240.
    EXPECT_EQ(window.region().height(), own.height() / kit::cell_height() * kit::cell_height());
  }
}

TEST_F(DataWindow, AWindowTheFileLacksShowsMessage11) {
  // A window file with no windows at all.
  window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse("windows: []\n"));
  C_DATA_WINDOW window(&main_window, CALL_TIMERS);
  // Construction reports failure, shows exactly one box with message 11 and leaves no open window
  // in the table.
  EXPECT_TRUE(window.creation_failed);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text_number, 11);
  EXPECT_EQ(find_window_by_id(CALL_TIMERS)->open_window, nullptr);
}

}  // namespace

namespace {

// The change callbacks, through the real windows that show their fields.
using FieldCallbacks = DataWindow;

TEST_F(FieldCallbacks, ClearingBothCallLimitsResetsAndGreysTheTimerMode) {
  current_item(F_CLIM).set_value(60);
  current_item(F_CLIME).set_value(60);
  current_item(F_CALL_DURATION_TIMER_MODE).set_value(1);
  C_DATA_WINDOW* window = open(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  kit::WindowObject& mode = *find_field_by_number(F_CALL_DURATION_TIMER_MODE)->field_object;
  // Shorthand for clicking a field's check box.
  auto click = [&](int field) {
    click_box(field);
  };
  EXPECT_FALSE(mode.flags() & kit::flag::not_selectable);
  // Clearing one limit empties it but keeps the timer mode while the other limit is on.
  click(F_CLIM_ENABLE);
  EXPECT_EQ(current_item(F_CLIM).get_value(), 0);
  EXPECT_EQ(current_item(F_CALL_DURATION_TIMER_MODE).get_value(), 1);
  EXPECT_FALSE(mode.flags() & kit::flag::not_selectable);
  // With both limits off, the mode is reset to 0 and greyed.
  click(F_CLIME_ENABLE);
  EXPECT_EQ(current_item(F_CLIME).get_value(), 0);
  EXPECT_EQ(current_item(F_CALL_DURATION_TIMER_MODE).get_value(), 0);
  EXPECT_TRUE(mode.flags() & kit::flag::not_selectable);
  // Either limit on enables it again; the limit starts at one minute.
  click(F_CLIM_ENABLE);
  EXPECT_EQ(current_item(F_CLIM).get_value(), 60);
  EXPECT_FALSE(mode.flags() & kit::flag::not_selectable);
}

TEST_F(FieldCallbacks, DependentFieldsFollowTheirSwitchFromTheFirstShow) {
  MODEL_RECORD option = *model_not_found();
  option.variant1 = 1;  // overdialing needs the model option
  set_edition_mask(option);
  // Overdialing is off before the window opens: the duration fields must be greyed on first show,
  // not only after a change.
  current_item(F_DTMF_OVERDIALING).set_value(0);
  C_DATA_WINDOW* window = open(20013);
  ASSERT_NE(window, nullptr);
  kit::WindowObject& tone = *find_field_by_number(F_MINIMUM_DTMF_TONE_DURATION)->field_object;
  kit::WindowObject& gap = *find_field_by_number(F_MIN_DTMF_INTERTONE_DURATION)->field_object;
  EXPECT_TRUE(tone.flags() & kit::flag::not_selectable);
  EXPECT_TRUE(gap.flags() & kit::flag::not_selectable);
  click_box(F_DTMF_OVERDIALING);
  EXPECT_EQ(current_item(F_DTMF_OVERDIALING).get_value(), 1);
  EXPECT_FALSE(tone.flags() & kit::flag::not_selectable);
  EXPECT_FALSE(gap.flags() & kit::flag::not_selectable);
}

TEST_F(FieldCallbacks, AConfigurationByteShowsInBothRadixes) {
  set_edition(network_edition());  // where the network windows are editable
  set_edition_mask(*model_not_found());
  current_codeplug().set_version(7);
  C_DATA_WINDOW* window = open(20115);
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(window->view_only());
  // Hex entry: a5 is stored as 0xA5 = 165, shown upper-case, and mirrored in binary as 10100101.
  type_into(*find_field_by_number(F_RADIO_CONFIG_BYTE1_4A)->field_object, "a5");
  EXPECT_EQ(current_item(F_RADIO_CONFIG_BYTE1_4A).get_value(), 0xA5);
  EXPECT_EQ(find_field_by_number(F_RADIO_CONFIG_BYTE1_4A)->field_object->text(), "A5");
  EXPECT_EQ(find_field_by_number(F_RADIO_CONFIG_BYTE1_B_4A)->field_object->text(), "10100101");
  // The binary entry 11 is 3, which the hex field shows padded to two digits as 03.
  type_into(*find_field_by_number(F_RADIO_CONFIG_BYTE1_B_4A)->field_object, "11");
  EXPECT_EQ(find_field_by_number(F_RADIO_CONFIG_BYTE1_4A)->field_object->text(), "03");
  app().windows().close(window);
  pump();
  // The dealer edition is put back for the following tests.
  set_edition(dealer_edition());
}

// The transmit power and the low power to the dispatcher are one bit: a
// change in either field shows in the other.
TEST_F(FieldCallbacks, TransmitPowerAndLowPowerToTheDispatcherShowOneBit) {
  current_item(F_LOW_POWER_DISPATCHER).set_value(0);
  C_DATA_WINDOW* window = open(20013);
  ASSERT_NE(window, nullptr);
  auto* power = qobject_cast<QComboBox*>(find_field_by_number(F_TX_POWER_LEVEL)->field_object->widget());
  kit::WindowObject& low = *find_field_by_number(F_LOW_POWER_DISPATCHER)->field_object;
  ASSERT_NE(power, nullptr);
  // With the low-power bit at 0 the combo reads High.
  ASSERT_EQ(power->currentText(), "High");
  // Setting the bit switches the combo to Low.
  click_box(F_LOW_POWER_DISPATCHER);
  EXPECT_EQ(current_item(F_LOW_POWER_DISPATCHER).get_value(), 1);
  EXPECT_EQ(power->currentText(), "Low");
  // Up moves the combo back to High and clears the bit; Down then sets it again.
  QTest::keyClick(power, Qt::Key_Up);
  pump();
  EXPECT_EQ(current_item(F_LOW_POWER_DISPATCHER).get_value(), 0);
  EXPECT_EQ(low.value(), 0);
  QTest::keyClick(power, Qt::Key_Down);
  pump();
  EXPECT_EQ(low.value(), 1);
}

TEST_F(FieldCallbacks, OwnNumbersRedrawTheirSum) {
  C_DATA_WINDOW* window = open(20007);
  ASSERT_NE(window, nullptr);
  FIELD_DEF& unit = *find_field_by_number(F_OWN_UNIT_NUMBER);
  FIELD_DEF& ident = *find_field_by_number(F_MPT1327_OWN_IDENT);
  ASSERT_TRUE(unit.field_object && ident.field_object);
  long min = 0, max = 0, step = 0;
  unit.item()->get_range(min, max, step, 0);
  // A value in range that differs from the current one: min + 1 when the value is min, else min.
  const long other = unit.item()->get_value() == min ? min + 1 : min;
  type_into(*unit.field_object, std::to_string(other).c_str());
  ASSERT_EQ(unit.item()->get_value(), other);
  // The ident field is redrawn to the sum computed from its parts.
  EXPECT_EQ(ident.field_object->value(), C_BIND_SUM::sum(ident));
}

TEST_F(FieldCallbacks, AddressBookWidthsAreAppliedOnceEachChange) {
  FIELD_DEF& names = *find_field_by_number(F_SHORTFORM_ALPHNUM_NAME_SIZE);
  FIELD_DEF& dials = *find_field_by_number(F_SHORTFORM_DIAL_STRING_SIZE);
  // -1 marks that nothing has been applied yet.
  last_applied_name_size() = -1;
  last_applied_dial_size() = -1;
  // An unbound integer object named like the real field, passed as the callback's source object.
  kit::WindowObject placeholder(kit::class_id::integer, "integer", "WFI_SHORTFORM_ALPHNUM_NAME_SIZE");
  kit::Event event;
  event.type = kit::event_code::field_left;
  // Leaving the name-size field applies the name size only; the dial size stays -1.
  run_field_callback(placeholder, event, names);
  EXPECT_EQ(last_applied_name_size(), names.item()->get_value());
  EXPECT_EQ(last_applied_dial_size(), -1);
  run_field_callback(placeholder, event, dials);
  EXPECT_EQ(last_applied_dial_size(), dials.item()->get_value());
  // The window's creation is no entry: nothing is applied.
  last_applied_name_size() = -1;
  // A create event is no entry, so the callback applies nothing.
  event.type = kit::event_code::create;
  run_field_callback(placeholder, event, names);
  EXPECT_EQ(last_applied_name_size(), -1);
}

TEST_F(FieldCallbacks, EnableChecksRedrawTheShortFormTableOnlyWithAModel) {
  kit::WindowObject box(kit::class_id::button, "check_box", "WFI_CALL_BUTTON_ENABLE");
  struct CASE {
    bool model;
    int type;
    bool posted;
  };
  // With a model, mouse release and closing post a short-form redraw and event 1002 does not;
  // without a model nothing is posted.
  const CASE cases[] = {
      {true, kit::event_code::mouse_release, true},
      {true, kit::event_code::closing, true},
      {true, 1002, false},
      {false, kit::event_code::mouse_release, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " " << c.type);
    // The model mask is set or cleared for each case.
    if (c.model)
      set_edition_mask(*model_not_found());
    else
      reset_edition_mask();
    kit::Event event;
    event.type = c.type;
    run_field_callback(box, event, *find_field_by_number(F_CALL_BUTTON_ENABLE));
    kit::Event posted;
    // Drains every posted event, noting whether a short-form redraw was among them.
    bool redraw = false;
    while (app().events().get(posted, false)) redraw |= posted.type == edit_event::redraw_shortform;
    EXPECT_EQ(redraw, c.posted);
  }
}

}  // namespace

namespace {

// The group views beside the own-group tables show the current row's numbers.
TEST_F(FieldCallbacks, GroupViewsShowTheCurrentRowsNumbers) {
  struct CASE {
    int window_id;
    int table;
    std::vector<std::pair<int, long>> cells;  // column field, value
    long two_three_digit;
    int prefix_field;
    long prefix_shown;
    int ident_field;
    long ident_shown;
  };
  // For window 20010, the same fleet and group with prefix 250 and digit setting 0 show 50 and
  // 920, while prefix 150 with setting 1 shows 0 and 110.
  const CASE cases[] = {
      {20010, F_OWN_GROUP_NUMBERS, {{F_OWN_GROUP_PREFIX, 250}, {F_OWN_GROUP_FLEET, 2500}, {F_OWN_GROUP_GROUP, 10}},
       0, F_MPT1327_GROUP_PREFIX, 50, F_MPT1327_GROUP_IDENT, 920},
      {20010, F_OWN_GROUP_NUMBERS, {{F_OWN_GROUP_PREFIX, 150}, {F_OWN_GROUP_FLEET, 2500}, {F_OWN_GROUP_GROUP, 10}},
       1, F_MPT1327_GROUP_PREFIX, 0, F_MPT1327_GROUP_IDENT, 110},
      // A fleet of no class shows 0 rather than stopping the program.
      {20118, F_ANN_OWN_GROUP_NUMBERS,
       {{F_ANN_OWN_GROUP_PREFIX, 7}, {F_ANN_OWN_GROUP_FLEET, 1}, {F_ANN_OWN_GROUP_GROUP_NO, 20}},
       0, F_ANN_GROUP_PREFIX, 7, F_ANN_GROUP_IDENT, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window_id << " shows " << c.ident_shown);
    // The two/three-digit dial setting is set before the window opens.
    current_item(F_TWO_THREE_DIGIT_GROUP_DIAL).set_value(c.two_three_digit);
    C_DATA_WINDOW* window = open(c.window_id);
    ASSERT_NE(window, nullptr);
    FIELD_DEF& table = *find_field_by_number(c.table);
    auto* grid = dynamic_cast<kit::Table*>(table.field_object);
    ASSERT_NE(grid, nullptr);
    C_CODE& item = *table.item();
    ASSERT_NE(item.as_table(), nullptr);
    // Row 0 must exist before its cells are written.
    if (item.as_table()->get_row_count() == 0) {
      ASSERT_TRUE(item.as_table()->add_row());
    }
    for (const auto& [column, value] : c.cells) item.set_cell_value(value, 0, find_field_by_number(column)->link());
    if (c.table == F_ANN_OWN_GROUP_NUMBERS) {
      // The ANN row's derived fleet type must read 0 for the no-class case.
      ASSERT_EQ(item.get_cell_value(0, find_field_by_number(F_ANN_OWN_GROUP_FLEET_TYPE)->link()), 0);
    }
    // One record, made current, for the callback to read from.
    grid->set_record_count(1);
    grid->set_current_record(0);
    kit::Event entry;
    entry.type = 1002;
    // The table's callback is run directly and redraws the prefix and ident views.
    run_field_callback(*grid, entry, table);
    EXPECT_EQ(find_field_by_number(c.prefix_field)->field_object->value(), c.prefix_shown);
    EXPECT_EQ(find_field_by_number(c.ident_field)->field_object->value(), c.ident_shown);
    app().windows().close(window);
    pump();
  }
}

}  // namespace

namespace {

TEST_F(DataWindow, LeavingAFieldWithAValueOutOfRangeKeepsTheEntryAndTheKeyboardThere) {
  current_item(F_CALL_IN_ABSENCE_TIMER).set_value(12);
  C_DATA_WINDOW* window = open(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  FIELD_DEF& timer = *find_field_by_number(F_CALL_IN_ABSENCE_TIMER);
  // The focus request makes the field current, which shows its range.
  post_field_focus(timer);
  pump();
  ASSERT_EQ(window->current(), timer.field_object);
  QLineEdit* edit = edit_of(*timer.field_object);
  ASSERT_TRUE(edit->hasFocus());
  long min = 0, max = 0, step = 0;
  timer.item()->get_range(min, max, step, 0);
  // The three prompts show the timer's range as text.
  EXPECT_EQ(window->find("WFP_MIN")->text(), "Minimum: " + std::to_string(min));
  EXPECT_EQ(window->find("WFP_MAX")->text(), "Maximum: " + std::to_string(max));
  EXPECT_EQ(window->find("WFP_STEP")->text(), "Step: " + std::to_string(step));
  edit->selectAll();
  QTest::keyClicks(edit, "99999");
  QTest::keyClick(edit, Qt::Key_Tab);
  pump();
  // After the refused entry, focus stays in the field and the prompts still show the timer's
  // range.
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(timer.field_object->text(), "99999");
  EXPECT_EQ(current_item(F_CALL_IN_ABSENCE_TIMER).get_value(), 12);
  EXPECT_EQ(window->find("WFP_MIN")->text(), "Minimum: " + std::to_string(min));
  EXPECT_FALSE(port.boxes.empty());
  EXPECT_FALSE(window->modified());
}

// Windows of a small file under a real window's name, for the focus fallbacks.
TEST_F(DataWindow, WithoutASelectableFieldTheFocusGoesToTheFirstGroupElseToOk) {
  struct CASE {
    const char* file;
    const char* focused;
  };
  // In the first file no field takes the first focus but a group is there, so the group gets it;
  // the second file has no group, so the OK button does.
  const CASE cases[] = {
      {R"(
windows:
  - name: W_CALL_TIMERS
    title: Timers
    objects:
      - {class: prompt, name: WFP_NOTE, text: "Note"}
      - class: group
        name: WFG_LIMITS
        objects:
          - {class: integer, name: WFI_CALL_IN_ABSENCE_TIMER, user_function: callback}
      - {class: button, name: BTN_OK, text: "&OK", command: 10000}
)",
       "WFG_LIMITS"},
      {R"(
windows:
  - name: W_CALL_TIMERS
    title: Timers
    objects:
      - {class: check_box, name: WFI_CLIM_ENABLE, text: "Limit", user_function: callback}
      - {class: button, name: BTN_OK, text: "&OK", command: 10000}
)",
       "BTN_OK"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.focused);
    // The small file replaces the real one under the same window name.
    window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse(c.file));
    C_DATA_WINDOW* window = open(CALL_TIMERS);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->current(), nullptr);
    EXPECT_EQ(window->current()->name(), c.focused);
    app().windows().close(window);
    pump();
  }
}

}  // namespace

namespace {

TEST_F(DataWindow, ACallInAbsenceTimeOutside10To20IsAskedFor) {
  long min = 0, max = 0, step = 0;
  current_item(F_CALL_IN_ABSENCE_TIMER).get_range(min, max, step, 0);
  // 21 must lie within the range, so only the question, not a range error, stands in its way.
  ASSERT_GE(max, 21);
  current_item(F_CALL_IN_ABSENCE_TIMER).set_value(12);
  C_DATA_WINDOW* window = open(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  kit::WindowObject& field = *find_field_by_number(F_CALL_IN_ABSENCE_TIMER)->field_object;
  struct CASE {
    const char* entry;
    int answer;  // 32 OK, 0 Cancel; -1: no question
    long stored;
  };
  // 21 declined keeps 12, 21 confirmed stores 21, and 15, inside 10..20, asks nothing.
  const CASE cases[] = {{"21", 0, 12}, {"21", 32, 21}, {"15", -1, 15}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entry << " answered " << c.answer);
    port.boxes.clear();
    // The queued answer is what the next message box returns.
    if (c.answer >= 0) port.answers.push_back(c.answer);
    type_into(field, c.entry);
    EXPECT_EQ(current_item(F_CALL_IN_ABSENCE_TIMER).get_value(), c.stored);
    EXPECT_EQ(field.text(), c.entry);  // one declined stays to be changed
    ASSERT_EQ(port.boxes.size(), c.answer >= 0 ? 1u : 0u);
    if (c.answer >= 0) {
      // The question uses text 145 under title 144.
      EXPECT_EQ(port.boxes[0].text_number, 145);
      EXPECT_EQ(port.boxes[0].title_number, 144);
    }
  }
}

TEST_F(FieldCallbacks, OnlyDiallingPlan4EnablesMepAndFpp) {
  set_edition(network_edition());  // where the network windows are editable
  set_edition_mask(*model_not_found());
  current_item(F_NETWORK_DIALLING_PLAN).set_value(0);
  C_DATA_WINDOW* window = open(20070);
  ASSERT_NE(window, nullptr);
  kit::WindowObject& group = *find_field_by_number(F_NETWORK_DIALLING_PLAN)->field_object;
  kit::WindowObject& mep = *find_field_by_number(F_MEP)->field_object;
  kit::WindowObject& fpp = *find_field_by_number(F_FPP)->field_object;
  // With plan 0 both fields start greyed.
  EXPECT_TRUE(mep.flags() & kit::flag::not_selectable);
  EXPECT_TRUE(fpp.flags() & kit::flag::not_selectable);
  for (const long plan : {4L, 0L}) {
    SCOPED_TRACE(plan);
    // The plan's radio buttons are named WFB_ followed by the plan number.
    auto* button = qobject_cast<QAbstractButton*>(group.find("WFB_" + std::to_string(plan))->widget());
    ASSERT_NE(button, nullptr);
    button->click();
    pump();
    EXPECT_EQ(current_item(F_NETWORK_DIALLING_PLAN).get_value(), plan);
    // Plan 4 makes both selectable; going back to 0 greys them again.
    EXPECT_EQ((mep.flags() & kit::flag::not_selectable) == 0, plan == 4);
    EXPECT_EQ((fpp.flags() & kit::flag::not_selectable) == 0, plan == 4);
  }
  app().windows().close(window);
  pump();
  set_edition(dealer_edition());
}

}  // namespace

namespace {

TEST_F(DataWindow, RedisplayShowsWhatTheCodeplugNowHolds) {
  current_item(F_CALL_IN_ABSENCE_TIMER).set_value(12);
  C_DATA_WINDOW* window = open(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  current_item(F_CALL_IN_ABSENCE_TIMER).set_value(18);
  current_item(F_CLIM).set_value(150);
  // Values changed behind the window show only after a redisplay_all command.
  command(*window, edit_event::redisplay_all);
  EXPECT_EQ(find_field_by_number(F_CALL_IN_ABSENCE_TIMER)->field_object->text(), "18");
  // The limit of 150 is shown as minutes and seconds: 2 × 60 + 30.
  EXPECT_EQ(find_field_by_number(F_CLIM)->field_object->text(), "2:30");
  // A non-zero limit shows its enable box checked.
  EXPECT_NE(find_field_by_number(F_CLIM_ENABLE)->field_object->value(), 0);
}

}  // namespace

namespace {

TEST_F(FieldCallbacks, AccessAuthorisationShowsOneCellInBothColumns) {
  set_edition(network_edition());  // where the network windows are editable
  set_edition_mask(*model_not_found());
  C_DATA_WINDOW* window = open(20018);
  ASSERT_NE(window, nullptr);
  FIELD_DEF& table = *find_field_by_number(F_ACCESS_AUTHORISATION);
  auto* grid = dynamic_cast<kit::Table*>(table.field_object);
  ASSERT_NE(grid, nullptr);
  C_CODE& item = *table.item();
  if (item.as_table()->get_row_count() == 0) {
    ASSERT_TRUE(item.as_table()->add_row());
  }
  // The grid is given the table's row count, and row 0 is made current.
  grid->set_record_count(item.as_table()->get_row_count());
  grid->set_current_record(0);
  kit::WindowObject* ident = grid->record()->find("WFI_ACCESS_AUTH_IDENT");
  kit::WindowObject* bin = grid->record()->find("WFI_ACCESS_AUTH_BIN");
  ASSERT_TRUE(ident && bin);
  // Both fields read this one cell of the row.
  const int column = find_field_by_number(F_ACCESS_AUTH_IDENT)->link();
  kit::Event entry;
  entry.type = 1002;

  item.set_cell_value(5, 0, column);
  run_field_callback(*ident, entry, *find_field_by_number(F_ACCESS_AUTH_IDENT));
  // 5 in the ident cell shows as nine binary digits in the bin field.
  EXPECT_EQ(bin->text(), "000000101");
  item.set_cell_value(6, 0, column);
  run_field_callback(*bin, entry, *find_field_by_number(F_ACCESS_AUTH_BIN));
  // Running the bin field's callback after the cell changes to 6 redraws the ident as 6.
  EXPECT_EQ(ident->value(), 6);
  app().windows().close(window);
  pump();
  set_edition(dealer_edition());
}

}  // namespace
}  // namespace data_window_test
