// Data windows of the real window file: binding on creation, editing by
// keys, OK and Cancel between the two codeplugs, invalid fields keeping the
// window open, the view-only network windows, the cascade and a window the
// file lacks.
#include "editor/data_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <memory>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/edition.h"
#include "codeplug/field_ids.h"
#include "codeplug/model_table.h"
#include "codeplug/window_table.h"
#include "editor/edit_flow.h"
#include "editor/field_state.h"
#include "editor/main_window_link.h"
#include "editor/window_storage.h"
#include "kit/ui/application.h"
#include "services/messages.h"
#include "tests/support/scripted_port.h"
#include "tests/support/test_paths.h"

namespace {

constexpr int CALL_TIMERS = 20008;
constexpr int RADIO_FLAGS = 20016;  // a network window

class MAIN_WINDOW_DOUBLE : public C_MAIN_WINDOW_LINK {
 public:
  kit::Region area() const override { return area_; }
  void update_personality_display() override {}
  void close_other_windows() override {}
  void save_source_table() override {}
  void restore_source_table() override {}
  void discard_source_table() override {}
  kit::Region area_{0, 0, 400 * kit::cell_width() - 1, 200 * kit::cell_height() - 1};
};

class DataWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    storage = std::make_shared<const kit::Storage>(
        kit::Storage::open(std::filesystem::path(QPA_LANG_SOURCE_DIR) / "w_dealer.en"));
  }
  static void TearDownTestSuite() { storage.reset(); }
  void SetUp() override {
    ASSERT_EQ(storage->error(), kit::StorageError::none) << storage->error_text();
    window_storage = storage;
    set_message_table(storage->messages());
    install_codeplug_hooks();
    install_editor();
    set_edition(dealer_edition());
    set_edition_mask(*model_not_found());
    current_codeplug().clear_personalities();
    current_codeplug().set_version(7);
    ASSERT_TRUE(current_codeplug().add_trunked_personality(0));
    // The call-in-absence timer is editable only while enabled.
    current_item(F_CALL_IN_ABSENCE_ENABLE).set_value(1);
    backup_codeplug().assign(current_codeplug());
    data_window_cascade() = 0;
  }
  void TearDown() override {
    app().windows().clear();
    pump();
    window_storage.reset();
    set_message_table(nullptr);
    reset_edition_mask();
    current_codeplug().clear_personalities();
    backup_codeplug().clear_personalities();
  }
  static kit::Application& app() { return *kit::Application::current(); }
  // Opens the window as the factory does; the kit's create event binds it.
  C_DATA_WINDOW* open(int window_id) {
    auto window = std::make_unique<C_DATA_WINDOW>(&main_window, window_id);
    if (window->creation_failed) return nullptr;
    auto* shown = static_cast<C_DATA_WINDOW*>(app().windows().add(std::move(window)));
    pump();
    return shown;
  }
  // Handles the queued events; what goes to the main window is only recorded.
  void pump() {
    kit::Event event;
    while (app().events().get(event, false)) {
      if (event.route == kit::Route::main_window) {
        close_requests += event.type == edit_event::close_active;
        main_window_modified |= event.type == edit_event::modified;
        continue;
      }
      app().windows().dispatch(event);
    }
  }
  void command(C_DATA_WINDOW& window, int type) {
    kit::Event event;
    event.type = type;
    event.target = &window;
    app().windows().dispatch(event);
    pump();
  }
  static QLineEdit* edit_of(kit::WindowObject& object) { return qobject_cast<QLineEdit*>(object.widget()); }
  // Replaces the field's text by keys and presses Enter.
  void type_into(kit::WindowObject& field, const char* text) {
    QLineEdit* edit = edit_of(field);
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    pump();
  }
  static C_CODE& current_item(int field) { return *find_field_by_number(field)->item(); }
  static C_CODE& backup_item(int field) { return *find_field_by_number(field)->backup_item(); }

  static inline std::shared_ptr<const kit::Storage> storage;
  SCRIPTED_PORT port;
  MAIN_WINDOW_DOUBLE main_window;
  int close_requests = 0;
  bool main_window_modified = false;
};

TEST_F(DataWindow, EditsByKeysAndCopiesOnOkOrRestoresOnCancel) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "OK" : "Cancel");
    current_item(F_CALL_IN_ABSENCE_TIMER).set_value(12);
    backup_item(F_CALL_IN_ABSENCE_TIMER).set_value(12);
    close_requests = 0;
    main_window_modified = false;
    C_DATA_WINDOW* window = open(CALL_TIMERS);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(find_window_by_id(CALL_TIMERS)->open_window, window);
    FIELD_DEF& timer = *find_field_by_number(F_CALL_IN_ABSENCE_TIMER);
    ASSERT_NE(timer.binding, nullptr);
    EXPECT_EQ(timer.field_object->text(), "12");

    type_into(*timer.field_object, "15");
    EXPECT_EQ(current_item(F_CALL_IN_ABSENCE_TIMER).get_value(), 15);
    EXPECT_EQ(backup_item(F_CALL_IN_ABSENCE_TIMER).get_value(), 12);
    EXPECT_TRUE(window->modified());

    command(*window, accept ? kit::event_code::ok : kit::event_code::cancel);
    EXPECT_EQ(close_requests, 1);
    EXPECT_FALSE(window->modified());
    EXPECT_EQ(main_window_modified, accept);
    const long kept = accept ? 15 : 12;
    EXPECT_EQ(current_item(F_CALL_IN_ABSENCE_TIMER).get_value(), kept);
    EXPECT_EQ(backup_item(F_CALL_IN_ABSENCE_TIMER).get_value(), kept);

    app().windows().close(window);
    pump();
    EXPECT_EQ(find_window_by_id(CALL_TIMERS)->open_window, nullptr);
    EXPECT_EQ(timer.binding, nullptr);
    EXPECT_EQ(timer.field_object, nullptr);
  }
}

TEST_F(DataWindow, RejectedEntryRestoresTheFieldAndLeavesTheCodeplug) {
  current_item(F_CALL_IN_ABSENCE_TIMER).set_value(12);
  C_DATA_WINDOW* window = open(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  kit::WindowObject& field = *find_field_by_number(F_CALL_IN_ABSENCE_TIMER)->field_object;
  type_into(field, "99999");
  EXPECT_EQ(current_item(F_CALL_IN_ABSENCE_TIMER).get_value(), 12);
  EXPECT_EQ(field.text(), "12");
  EXPECT_FALSE(window->modified());
  EXPECT_FALSE(port.boxes.empty());
}

TEST_F(DataWindow, AnInvalidFieldKeepsTheWindowOpenAndCopiesNothing) {
  long min = 0, max = 0, step = 0;
  current_item(F_CLIM).get_range(min, max, step, 0);
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "OK" : "Cancel");
    C_DATA_WINDOW* window = open(CALL_TIMERS);
    ASSERT_NE(window, nullptr);
    current_item(F_CALL_IN_ABSENCE_TIMER).set_value(14);
    backup_item(F_CALL_IN_ABSENCE_TIMER).set_value(16);
    // The codeplug the button validates holds a limit out of its range.
    (accept ? current_item(F_CLIM) : backup_item(F_CLIM)).set_value(max + 1);
    port.boxes.clear();
    close_requests = 0;
    command(*window, accept ? kit::event_code::ok : kit::event_code::cancel);
    EXPECT_EQ(close_requests, 0);
    EXPECT_FALSE(port.boxes.empty());
    EXPECT_EQ(current_item(F_CALL_IN_ABSENCE_TIMER).get_value(), 14);
    EXPECT_EQ(backup_item(F_CALL_IN_ABSENCE_TIMER).get_value(), 16);
    (accept ? current_item(F_CLIM) : backup_item(F_CLIM)).set_value(min);
    app().windows().close(window);
    pump();
  }
}

TEST_F(DataWindow, NetworkWindowOnlyShowsItsData) {
  C_DATA_WINDOW* window = open(RADIO_FLAGS);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->view_only());
  for (const char* button : {"BTN_OK", "BTN_ADD", "BTN_DELETE"}) EXPECT_EQ(window->find(button), nullptr);
  EXPECT_NE(window->find("BTN_CANCEL"), nullptr);
  EXPECT_TRUE(window->title().ends_with(*message_text(118)));
  FIELD_DEF& path = *find_field_by_number(F_AUDIO_PATH);
  ASSERT_NE(path.field_object, nullptr);
  EXPECT_TRUE(path.field_object->flags() & kit::flag::view_only);
  // Cancel only asks to close, even with a backup that would not validate.
  long min = 0, max = 0, step = 0;
  backup_item(F_AUDIO_PATH).get_range(min, max, step, 0);
  backup_item(F_AUDIO_PATH).set_value(max + 1);
  current_item(F_AUDIO_PATH).set_value(min);
  command(*window, kit::event_code::cancel);
  EXPECT_EQ(close_requests, 1);
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_EQ(current_item(F_AUDIO_PATH).get_value(), min);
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
    C_DATA_WINDOW window(&main_window, CALL_TIMERS);
    places.push_back(window.region());
  }
  EXPECT_EQ(places[10], places[0]);
  EXPECT_EQ(places[10].width(), places[0].width());
  EXPECT_NE(places[1], places[0]);
  EXPECT_GT(places[1].top, places[0].top);
  EXPECT_EQ(data_window_cascade(), 1);
}

TEST_F(DataWindow, AWindowTheFileLacksShowsMessage11) {
  window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse("windows: []\n"));
  C_DATA_WINDOW window(&main_window, CALL_TIMERS);
  EXPECT_TRUE(window.creation_failed);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text_number, 11);
  EXPECT_EQ(find_window_by_id(CALL_TIMERS)->open_window, nullptr);
}

}  // namespace
