// The tuning windows' two spin fields.
#include "editor/spin_fields.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/edition.h"
#include "codeplug/field_ids.h"
#include "codeplug/model_table.h"
#include "codeplug/window_table.h"
#include "editor/data_window.h"
#include "editor/edit_flow.h"
#include "editor/field_callbacks.h"
#include "editor/field_state.h"
#include "editor/main_window_link.h"
#include "editor/window_storage.h"
#include "kit/store/object_class.h"
#include "kit/ui/application.h"
#include "kit/ui/registry.h"
#include "services/messages.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_paths.h"

namespace {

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
