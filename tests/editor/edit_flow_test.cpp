// The user function's routing to bindings and window, the range prompts,
// enabling fields, the focus and commit posts, and the field-state rule on
// real widgets.
#include "editor/edit_flow.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/edition.h"
#include "codeplug/field_ids.h"
#include "codeplug/model_table.h"
#include "codeplug/window_table.h"
#include "editor/base_window.h"
#include "editor/field_binding.h"
#include "editor/field_state.h"
#include "editor/window_storage.h"
#include "kit/ui/application.h"
#include "kit/ui/event_manager.h"
#include "kit/ui/registry.h"

namespace edit_flow_test {
namespace {

// Parsed into window_storage in SetUp. The radio buttons sit two groups deep, under WFG_OUTER and
// then WFI_PERSONALITY_TYPE. There is a WFP_MIN and a WFP_MAX prompt but no step prompt. Every
// interactive object names the same user function, "callback".
constexpr const char* WINDOW_FILE = R"(
windows:
  - name: W_FLOW
    title: Flow
    objects:
      - {class: prompt, name: WFP_MIN, text: "x"}
      - {class: prompt, name: WFP_MAX, text: "x"}
      - class: integer
        name: WFI_CALL_IN_ABSENCE_TIMER
        user_function: callback
      - class: group
        name: WFG_OUTER
        user_function: callback
        objects:
          - class: group
            name: WFI_PERSONALITY_TYPE
            user_function: callback
            objects:
              - {class: radio_button, name: WFB_0, text: "Trunked", user_function: callback}
              - {class: radio_button, name: WFB_1, text: "Conventional", user_function: callback}
      - {class: integer, name: WFI_ABK_RING_TONE, user_function: callback}
      - {class: button, name: BTN_OTHER, text: "&Other", user_function: callback}
)";

// One routed call: the object that raised it, the code passed in, and the record number, which is
// -1 when the window hook took the call.
struct SEEN {
  std::string object;
  int code;
  int record;
};

// Appends each event it handles to a vector owned by the test and answers 7, so a binding's answer
// can be told apart from the window path.
class RECORDING_BINDING : public C_FIELD_BINDING {
 public:
  explicit RECORDING_BINDING(std::vector<SEEN>& seen) : seen_(seen) {}
  int handle_event(kit::WindowObject& object, const kit::Event&, int code, FIELD_DEF& record) override {
    seen_.push_back({object.name(), code, record.number});
    return 7;
  }
  void display(FIELD_DEF&) override {}

 private:
  // Bound to the fixture's seen vector, which is declared before binding and so is constructed
  // first.
  std::vector<SEEN>& seen_;
};

// event goes straight to kit::Window::event. child_hook records each call and answers 5; the first
// test shows that callback still answers 0 on that path. view_only_ lets a test choose which
// field-state outcome it gets.
class FLOW_WINDOW : public C_BASE_WINDOW {
 public:
  using C_BASE_WINDOW::C_BASE_WINDOW;
  int event(const kit::Event& event) override { return kit::Window::event(event); }
  int child_hook(kit::WindowObject& object, const kit::Event&, int code) override {
    hooked.push_back({object.name(), code, -1});
    return 5;
  }
  bool view_only() const override { return view_only_; }
  std::vector<SEEN> hooked;
  bool view_only_ = false;
};

class EditFlow : public ::testing::Test {
 protected:
  // window_storage must be set before FLOW_WINDOW is built, because the window loads W_FLOW by
  // name from that storage.
  void SetUp() override {
    install_codeplug_hooks();
    install_editor();
    set_edition(dealer_edition());
    reset_edition_mask();
    window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse(WINDOW_FILE));
    window = std::make_unique<FLOW_WINDOW>("W_FLOW");
    ASSERT_TRUE(window->loaded()) << window->load_error();
    kit::Event drop;
    // Drains whatever loading queued, so each test sees only the events it posts itself.
    while (kit::Application::current()->events().get(drop, false)) {}
  }
  // Field records are shared lookups by number. Any that stay bound would point at the destroyed
  // window and binding. The version is reset because the field-state test changes it.
  void TearDown() override {
    for (FIELD_DEF* r : bound) {
      r->binding = nullptr;
      r->field_object = nullptr;
    }
    window.reset();
    window_storage.reset();
    set_edition(dealer_edition());
    reset_edition_mask();
    current_codeplug().set_version(7);
  }
  // Does no null checks: the number must exist and the object name must be in W_FLOW.
  FIELD_DEF& bind(int number, std::string_view object_name) {
    FIELD_DEF* record = find_field_by_number(number);
    record->field_object = window->find(object_name);
    record->binding = &binding;
    bound.push_back(record);
    return *record;
  }
  // get with false does not wait, so this empties the queue in posting order.
  std::vector<kit::Event> queued() {
    std::vector<kit::Event> events;
    kit::Event e;
    while (kit::Application::current()->events().get(e, false)) events.push_back(e);
    return events;
  }

  std::unique_ptr<FLOW_WINDOW> window;
  std::vector<SEEN> seen;
  RECORDING_BINDING binding{seen};
  std::vector<FIELD_DEF*> bound;
};

TEST_F(EditFlow, CallbackRoutesToTheNearestRecordOrTheWindow) {
  bind(F_CALL_IN_ABSENCE_TIMER, "WFI_CALL_IN_ABSENCE_TIMER");
  bind(F_PERSONALITY_TYPE, "WFI_PERSONALITY_TYPE");
  kit::Event event;
  event.type = 1002;
  // A radio button two groups deep reaches its group's binding with itself.
  kit::WindowObject* button = window->find("WFI_PERSONALITY_TYPE")->find("WFB_1");
  EXPECT_EQ(callback(*button, event, 1005), 7);
  EXPECT_EQ(callback(*window->find("WFI_CALL_IN_ABSENCE_TIMER"), event, -13), 7);
  // A table column's record and a plain button go to the window's hook.
  EXPECT_EQ(callback(*window->find("WFI_ABK_RING_TONE"), event, 1002), 0);
  EXPECT_EQ(callback(*window->find("BTN_OTHER"), event, 1002), 0);
  // The kit reaches the same user function by its name.
  EXPECT_EQ(kit::find_user_function("callback"), &callback);

  // The two hook-routed calls never reached the binding.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].object, "WFB_1");
  EXPECT_EQ(seen[0].code, 1005);
  EXPECT_EQ(seen[0].record, F_PERSONALITY_TYPE);
  EXPECT_EQ(seen[1].object, "WFI_CALL_IN_ABSENCE_TIMER");
  EXPECT_EQ(seen[1].record, F_CALL_IN_ABSENCE_TIMER);
  ASSERT_EQ(window->hooked.size(), 2u);
  EXPECT_EQ(window->hooked[0].object, "WFI_ABK_RING_TONE");
  EXPECT_EQ(window->hooked[1].object, "BTN_OTHER");

  // An unbound record answers 0 and reaches nobody.
  find_field_by_number(F_PERSONALITY_TYPE)->binding = nullptr;
  EXPECT_EQ(callback(*button, event, 1005), 0);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EditFlow, RangePromptsAndEnablingActOnlyOnWhatIsOnScreen) {
  // Passed a deeply nested button, it still fills the window's prompts. The step value "2" has no
  // prompt to land in.
  show_field_range(*window->find("WFB_0"), "1", "9", "2");
  EXPECT_EQ(window->find("WFP_MIN")->text(), "1");
  EXPECT_EQ(window->find("WFP_MAX")->text(), "9");  // no WFP_STEP: skipped

  // The timer's enabling record is F_CALL_IN_ABSENCE_ENABLE, found by number and not bound to any
  // object.
  FIELD_DEF& timer = bind(F_CALL_IN_ABSENCE_TIMER, "WFI_CALL_IN_ABSENCE_TIMER");
  FIELD_DEF& enable = *find_field_by_number(F_CALL_IN_ABSENCE_ENABLE);
  // Disabling sets both the kit flag and the Qt widget state; enabling clears both.
  update_enabled_field(enable, false);
  EXPECT_TRUE(timer.field_object->flags() & kit::flag::not_selectable);
  EXPECT_FALSE(timer.field_object->widget()->isEnabled());
  update_enabled_field(enable, true);
  EXPECT_FALSE(timer.field_object->flags() & kit::flag::not_selectable);
  EXPECT_TRUE(timer.field_object->widget()->isEnabled());
  // A record that enables nothing changes nothing; a field not on screen is skipped.
  update_enabled_field(timer, false);
  EXPECT_FALSE(timer.field_object->flags() & kit::flag::not_selectable);
  // F_CLIM is not bound to anything here, so the test only needs this to return.
  enable_field(F_CLIM, false);
}

TEST_F(EditFlow, CommitAndFocusArePostedToTheFieldsWindow) {
  FIELD_DEF& timer = bind(F_CALL_IN_ABSENCE_TIMER, "WFI_CALL_IN_ABSENCE_TIMER");
  // The events come out in posting order: commit first, then focus.
  post_field_commit(timer);
  post_field_focus(timer);
  timer.field_object->set_status(kit::status::current);
  // With the object already current, no second focus event is queued, so only two events are
  // expected.
  post_field_focus(timer);  // current already: nothing
  const std::vector<kit::Event> events = queued();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, edit_event::commit_field);
  EXPECT_EQ(events[1].type, edit_event::focus_field);
  for (const kit::Event& e : events) {
    EXPECT_EQ(e.code, F_CALL_IN_ABSENCE_TIMER);
    // The target is the window that holds the field's object, not a global receiver.
    EXPECT_EQ(e.target, window.get());
  }
}

TEST_F(EditFlow, FieldStateMarksHiddenAndLockedFields) {
  // Used as the window that locked fields look up for their open window.
  WINDOW_DEF* home = first_window();
  struct CASE {
    const char* what;
    int version;
    bool result;
    unsigned long flags;
  };
  // PERSONALITY_TYPE: from version 7; CALL_IN_ABSENCE_TIMER locked nowhere.
  const CASE cases[] = {
      {"shown and free", 7, false, 0},
      {"below its version", 6, true, kit::flag::not_selectable},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh window per case, so flags left by one case cannot leak into the next.
    FLOW_WINDOW fresh("W_FLOW");
    FIELD_DEF& record = *find_field_by_number(F_PERSONALITY_TYPE);
    record.field_object = fresh.find("WFI_PERSONALITY_TYPE");
    // The table comment puts PERSONALITY_TYPE from version 7, so version 6 hides it as not
    // selectable. TearDown puts the version back to 7.
    current_codeplug().set_version(c.version);
    EXPECT_EQ(apply_field_state(record), c.result);
    EXPECT_EQ(record.field_object->flags() & (kit::flag::not_selectable | kit::flag::view_only), c.flags);
    // Cleared before fresh goes out of scope at the end of the loop body.
    record.field_object = nullptr;
  }
  // A dealer-locked field: view only in a view-only window, else not selectable.
  FIELD_DEF& locked = *find_field_by_number(F_NETWORK_DIALLING_PLAN);
  // These hold under the dealer edition set in SetUp; if they failed, the loop would test nothing
  // meaningful.
  ASSERT_TRUE(field_locked(locked));
  ASSERT_TRUE(field_mode_visible(locked));
  const int saved_id = locked.window_id;
  // Points the record at home, so apply_field_state reaches the open window installed below to ask
  // about view_only.
  locked.window_id = home->id;
  for (bool view_only : {true, false}) {
    SCOPED_TRACE(view_only);
    FLOW_WINDOW fresh("W_FLOW");
    fresh.view_only_ = view_only;
    // A stack window. The pointer is cleared before fresh is destroyed.
    home->open_window = &fresh;
    locked.field_object = fresh.find("WFI_PERSONALITY_TYPE");
    EXPECT_TRUE(apply_field_state(locked));
    EXPECT_EQ(locked.field_object->flags() & (kit::flag::not_selectable | kit::flag::view_only),
              view_only ? kit::flag::view_only : kit::flag::not_selectable);
    locked.field_object = nullptr;
    home->open_window = nullptr;
  }
  // Restored so later tests see the record's real window. An earlier ASSERT failure would skip
  // this line.
  locked.window_id = saved_id;
}

}  // namespace
}  // namespace edit_flow_test
