// Spin fields through a real data window: placeholders replaced by the
// record's kind, arrows and keys stepping on the item's grid with wrap, each
// step committed to the codeplug, a view-only window ignoring them; and the
// tuning windows' two fields.
#include "editor/spin_fields.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/edition.h"
#include "codeplug/field_ids.h"
#include "codeplug/model_table.h"
#include "codeplug/window_table.h"
#include "editor/base_window.h"
#include "editor/data_window.h"
#include "editor/edit_flow.h"
#include "editor/field_callbacks.h"
#include "editor/field_state.h"
#include "editor/window_storage.h"
#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/registry.h"
#include "services/messages.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_paths.h"
#include "editor_windows.h"

namespace spin_fields_test {
namespace {

constexpr int CALL_TIMERS = 20008;
constexpr int RADIO_FLAGS = 20016;  // a network window: view only here

// Two windows of the table, each with spin-control placeholders; the string
// field's placeholder has no spin class and stays.
constexpr const char* WINDOW_FILE = R"(format: 1
windows:
  - name: W_CALL_TIMERS
    title: "Spin fields"
    objects:
      - class: spin_control
        name: WFI_NPD_TU
        user_function: callback
      - class: spin_control
        name: WFI_CLIM
        user_function: callback
      - class: spin_control
        name: WFI_CALL_BUTTON_DELAY
        user_function: callback
      - class: spin_control
        name: WFI_NOT_A_FIELD
      - class: button
        name: BTN_OK
        text: "OK"
        command: 10000
  - name: W_RADIO_FLAGS
    title: "Radio flags"
    objects:
      - class: spin_control
        name: WFI_NPD_TU
        user_function: callback
  - name: W_TUNING
    title: "Tuning"
    objects:
      - class: spin_control
        name: WFI_TUNED_VALUE
        objects:
          - class: C_TUNE_SPIN_INT
            range: "0..63"
            value: "10"
            user_function: callback
)";

// A tuning window that keeps the tuning codes its fields hand it.
class TUNING_WINDOW : public C_BASE_WINDOW {
 public:
  TUNING_WINDOW() : C_BASE_WINDOW("W_TUNING") {}
  int event(const kit::Event& event) override { return kit::Window::event(event); }
  int child_hook(kit::WindowObject&, const kit::Event&, int code) override {
    if (code == TUNE_SPIN_UP || code == TUNE_SPIN_DOWN) codes.push_back(code);
    return 0;
  }
  std::vector<int> codes;
};

class SpinFields : public EDITOR_WINDOWS {
 protected:
  void SetUp() override {
    EDITOR_WINDOWS::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(current_codeplug().add_trunked_personality(0));
    backup_codeplug().assign(current_codeplug());
    data_window_cascade() = 0;
  }
  // Its windows are the test's own, with the messages of the English file.
  std::shared_ptr<const kit::Storage> windows() const override { return spin_windows; }
  static kit::WindowObject& spin_field(int field) {
    kit::WindowObject* control = find_field_by_number(field)->field_object;
    EXPECT_NE(control, nullptr);
    EXPECT_EQ(control->class_id(), kit::class_id::spin_control);
    return *control->first_child();
  }
  // Clicks the spin control's up or down arrow.
  void click_arrow(int field, bool up) {
    kit::WindowObject* control = find_field_by_number(field)->field_object;
    auto* arrow = control->widget()->findChild<QToolButton*>(up ? "kit_up" : "kit_down");
    ASSERT_NE(arrow, nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton);
    pump();
  }
  void press(int field, Qt::Key key) {
    auto* edit = qobject_cast<QLineEdit*>(spin_field(field).widget());
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, key);
    pump();
  }
  static C_CODE& item(int field) { return *find_field_by_number(field)->item(); }
  // The main window is only asked to close the window.
  void to_main_window(const kit::Event& event) override { close_requests += event.type == edit_event::close_active; }

  int close_requests = 0;
  static inline const std::shared_ptr<const kit::Storage> spin_windows =
      std::make_shared<const kit::Storage>(kit::Storage::parse(WINDOW_FILE));
};

TEST_F(SpinFields, PlaceholdersBecomeTheKindsSpinClassInPlace) {
  C_DATA_WINDOW* window = open(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  struct CASE {
    int field;
    const char* spin_class;
    int table_id;
  };
  for (const CASE& c : {CASE{F_NPD_TU, "integer", SPIN_INT_CLASS_ID}, CASE{F_CLIM, "time", SPIN_TIME_CLASS_ID},
                        CASE{F_CALL_BUTTON_DELAY, "real", SPIN_FIXED_POINT_CLASS_ID}}) {
    SCOPED_TRACE(c.field);
    kit::WindowObject& field = spin_field(c.field);
    EXPECT_EQ(field.class_name(), c.spin_class);
    EXPECT_EQ(field.table_id(), c.table_id);
    EXPECT_EQ(field.flags(), 0x804u);
    EXPECT_EQ(field.user_function(), "callback");
    long min = 0, max = 0, step = 0;
    item(c.field).get_range(min, max, step, 0);
    EXPECT_EQ(dynamic_cast<kit::Field&>(field).range_text(), std::to_string(min) + ".." + std::to_string(max));
    EXPECT_NE(find_field_by_number(c.field)->binding, nullptr);
  }
  // The order of the window's children is kept.
  std::vector<std::string> names;
  for (const auto& child : window->children())
    if (!child->name().empty()) names.push_back(child->name());
  EXPECT_EQ(names, (std::vector<std::string>{"WFI_NPD_TU", "WFI_CLIM", "WFI_CALL_BUTTON_DELAY", "WFI_NOT_A_FIELD",
                                             "BTN_OK"}));
  // A name without a record is left alone.
  EXPECT_EQ(window->add_spin_field("NOT_A_FIELD"), 0);
  EXPECT_EQ(window->find("WFI_NOT_A_FIELD")->first_child()->table_id(), kit::class_id::integer);
}

TEST_F(SpinFields, IntegerArrowsStepOnTheGridWrapAndCommitEachStep) {
  // The packet data unit timer: 30..180 in steps of 30.
  long min = 0, max = 0, step = 0;
  item(F_NPD_TU).get_range(min, max, step, 0);
  ASSERT_EQ((std::vector<long>{min, max, step}), (std::vector<long>{30, 180, 30}));
  item(F_NPD_TU).set_value(150);
  C_DATA_WINDOW* window = open(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  struct CASE {
    bool up;
    long shows;
  };
  for (const CASE& c : {CASE{true, 180}, CASE{true, 30}, CASE{false, 180}, CASE{false, 150}}) {
    click_arrow(F_NPD_TU, c.up);
    EXPECT_EQ(spin_field(F_NPD_TU).value(), c.shows);
    EXPECT_EQ(item(F_NPD_TU).get_value(), c.shows);
    // Stepped back to where it was, the window holds no change.
    EXPECT_EQ(window->modified(), c.shows != 150);
  }
  // Off the grid: up to the next multiple, down to the one below.
  for (const CASE& c : {CASE{true, 120}, CASE{false, 90}}) {
    spin_field(F_NPD_TU).set_value(100);
    press(F_NPD_TU, c.up ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(item(F_NPD_TU).get_value(), c.shows);
  }
  // The stepped field is made current.
  EXPECT_EQ(window->current(), find_field_by_number(F_NPD_TU)->field_object);
}

// A value typed off the grid is refused and stays, with the keyboard, to be
// corrected: Enter does not confirm the window; a step from it is taken.
TEST_F(SpinFields, ARefusedEntryStaysUntilAStepIsTaken) {
  item(F_NPD_TU).set_value(150);
  C_DATA_WINDOW* window = open(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  auto* edit = qobject_cast<QLineEdit*>(spin_field(F_NPD_TU).widget());
  ASSERT_NE(edit, nullptr);
  QApplication::setActiveWindow(edit->window());
  edit->setFocus();
  type_into(spin_field(F_NPD_TU), "100");
  EXPECT_FALSE(port.boxes.empty());
  EXPECT_EQ(close_requests, 0);
  EXPECT_EQ(edit->text(), "100");
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(item(F_NPD_TU).get_value(), 150);

  press(F_NPD_TU, Qt::Key_Up);
  EXPECT_EQ(item(F_NPD_TU).get_value(), 120);
  click(*window, "BTN_OK");
  EXPECT_EQ(close_requests, 1);
}

// Letters are not stepped from as if they were 0: the step's commit refuses
// them, naming the form the field takes, and the item keeps its value.
TEST_F(SpinFields, AStepFromATextThatIsNoNumberRefusesIt) {
  // Values each field takes again as the keyboard leaves it for the next.
  item(F_NPD_TU).set_value(150);
  item(F_CLIM).set_value(300);
  item(F_CALL_BUTTON_DELAY).set_value(9);
  ASSERT_NE(open(CALL_TIMERS), nullptr);
  struct CASE {
    int field;
    int message;
  };
  for (const CASE& c : {CASE{F_NPD_TU, 919}, CASE{F_CLIM, 924}, CASE{F_CALL_BUTTON_DELAY, 923}}) {
    SCOPED_TRACE(c.field);
    kit::WindowObject& field = spin_field(c.field);
    const std::string shown = field.text();
    const long before = item(c.field).get_value();
    field.set_text("ab");
    press(c.field, Qt::Key_Up);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text_number, c.message);
    port.boxes.clear();
    EXPECT_EQ(field.text(), "ab");
    EXPECT_EQ(item(c.field).get_value(), before);
    field.set_text(shown);
  }
}

TEST_F(SpinFields, CallLimitSkipsToWholeMinutes) {
  item(F_CLIM).set_value(300);
  ASSERT_NE(open(CALL_TIMERS), nullptr);
  EXPECT_EQ(spin_field(F_CLIM).text(), "5:00");
  struct CASE {
    long from;
    bool up;
    long to;
  };
  for (const CASE& c : {CASE{300, false, 254}, CASE{254, true, 300}, CASE{360, true, 420}, CASE{360, false, 300}}) {
    SCOPED_TRACE(c.from);
    spin_field(F_CLIM).set_value(c.from);
    press(F_CLIM, c.up ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_EQ(spin_field(F_CLIM).value(), c.to);
    EXPECT_EQ(item(F_CLIM).get_value(), c.to);
  }
}

TEST_F(SpinFields, FixedPointStepsInItsDivisor) {
  item(F_CALL_BUTTON_DELAY).set_value(9);  // 2.25 in quarters
  ASSERT_NE(open(CALL_TIMERS), nullptr);
  EXPECT_EQ(spin_field(F_CALL_BUTTON_DELAY).real_value(), 2.25);
  for (const double shows : {2.5, 2.75}) {
    click_arrow(F_CALL_BUTTON_DELAY, true);
    EXPECT_EQ(spin_field(F_CALL_BUTTON_DELAY).real_value(), shows);
    EXPECT_EQ(item(F_CALL_BUTTON_DELAY).get_value(), static_cast<long>(shows * 4));
  }
}

TEST_F(SpinFields, ViewOnlyFieldIgnoresArrowsKeysAndEnter) {
  item(F_NPD_TU).set_value(60);
  C_DATA_WINDOW* window = open(RADIO_FLAGS);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->view_only());
  click_arrow(F_NPD_TU, true);
  press(F_NPD_TU, Qt::Key_Down);
  kit::WindowObject& field = spin_field(F_NPD_TU);
  for (const int type : {kit::event_code::spin_step, kit::event_code::select}) {
    kit::Event event;
    event.type = type;
    event.data = 1;
    event.target = &field;
    EXPECT_EQ(field.event(event), type);
    pump();
  }
  EXPECT_EQ(field.value(), 60);
  EXPECT_EQ(item(F_NPD_TU).get_value(), 60);
  EXPECT_FALSE(window->modified());
}

TEST_F(SpinFields, TuningIntegerNamedByTheWindowFileReachesItsWindowOnEachArrow) {
  auto made = std::make_unique<TUNING_WINDOW>();
  ASSERT_TRUE(made->loaded());
  auto* window = static_cast<TUNING_WINDOW*>(app().windows().add(std::move(made)));
  pump();
  kit::WindowObject* control = window->find("WFI_TUNED_VALUE");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->first_child()->table_id(), TUNE_SPIN_INT_CLASS_ID);
  struct CASE {
    const char* arrow;
    long shows;
  };
  for (const CASE& c : {CASE{"kit_up", 11}, CASE{"kit_up", 12}, CASE{"kit_down", 11}}) {
    QTest::mouseClick(control->widget()->findChild<QToolButton*>(c.arrow), Qt::LeftButton);
    pump();
    EXPECT_EQ(control->first_child()->value(), c.shows);
  }
  EXPECT_EQ(window->codes, (std::vector<int>{TUNE_SPIN_UP, TUNE_SPIN_UP, TUNE_SPIN_DOWN}));
}

// The tuning fields outside any data window: a window of the kit holds them.
class TuneSpinFields : public ::testing::Test {
 protected:
  void SetUp() override { install_editor(); }
  std::unique_ptr<kit::WindowObject> make(const char* spin_class, const char* range, const char* value) {
    kit::ObjectSpec field;
    field.class_name = spin_class;
    field.range = range;
    field.value = value;
    field.user_function = "tune_recorder";
    kit::ObjectSpec control;
    control.class_name = "spin_control";
    control.class_id = kit::class_id::spin_control;
    control.name = "WFI_TUNED";
    control.objects.push_back(field);
    return kit::make_object(control);
  }
  static void step(kit::WindowObject& control, int count) {
    kit::Event event;
    event.type = kit::event_code::spin_step;
    event.data = count;
    event.target = control.first_child();
    control.first_child()->event(event);
  }
  static inline std::vector<int> heard;
  static int record(kit::WindowObject&, const kit::Event& event, int code) {
    if (code == TUNE_SPIN_UP || code == TUNE_SPIN_DOWN) heard.push_back(event.type);
    return 0;
  }
};

TEST_F(TuneSpinFields, IntegerTellsItsUserFunctionOfEachStep) {
  kit::register_user_function("tune_recorder", record);
  heard.clear();
  auto control = make("C_TUNE_SPIN_INT", "0..63", "62");
  ASSERT_NE(control, nullptr);
  step(*control, 1);
  step(*control, 1);  // the kit holds it at the end of the range
  step(*control, -1);
  EXPECT_EQ(control->first_child()->value(), 62);
  EXPECT_EQ(heard, (std::vector<int>{TUNE_SPIN_UP, TUNE_SPIN_UP, TUNE_SPIN_DOWN}));
  kit::register_user_function("tune_recorder", nullptr);
}

// A text that is no number is not stepped from as if it were 0: it stays for
// the window to refuse.
TEST_F(TuneSpinFields, ATextThatIsNoNumberIsNotStepped) {
  for (const char* spin_class : {"C_TUNE_SPIN_INT", "C_TUNE_SPIN_FP"}) {
    SCOPED_TRACE(spin_class);
    auto control = make(spin_class, "1..2", "1");
    ASSERT_NE(control, nullptr);
    control->first_child()->set_text("ab");
    step(*control, 1);
    EXPECT_EQ(control->first_child()->text(), "ab");
  }
}

TEST_F(TuneSpinFields, RealStepsByThousandthsAndWrapsAtTheBounds) {
  auto control = make("C_TUNE_SPIN_FP", "1..2", "1.3");
  ASSERT_NE(control, nullptr);
  kit::WindowObject& field = *control->first_child();
  struct CASE {
    double from;
    int count;
    double to;
  };
  for (const CASE& c : {CASE{1.3, 1, 1.301}, CASE{1.3, -1, 1.299}, CASE{1.3, 5, 1.305}, CASE{1.999, 2, 1.0},
                        CASE{2.0, 1, 1.0}, CASE{1.0, -1, 2.0}, CASE{1.0005, -1, 2.0}}) {
    SCOPED_TRACE(c.from);
    field.set_real_value(c.from);
    step(*control, c.count);
    EXPECT_DOUBLE_EQ(field.real_value(), c.to);
  }
}

}  // namespace
}  // namespace spin_fields_test
