// Every window of both programs' window tables, opened through the main
// window as the user opens it and answered by keys where the keyboard is
// when it opens: Enter confirms it unless the object there uses Enter itself,
// Escape cancels or closes it. Each also shows its objects whole at its first
// size. The dealer program's radio is simulated on a simulated line.
#include <fcntl.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <span>

#include "alignment/access_password.h"
#include "alignment/password_window.h"
#include "alignment/softpot_table.h"
#include "codeplug/cp_table.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/file_header.h"
#include "codeplug/file_stores.h"
#include "codeplug/file_stream.h"
#include "kit/ui/event_source.h"
#include "kit/ui/printer.h"
#include "kit/ui/table.h"
#include "netedition/network_hooks.h"
#include "radiolink/radio_stream.h"
#include "shell/dealer/serial_link.h"
#include "shell/loaded_data.h"
#include "shell/print_progress.h"
#include "shell_windows.h"
#include "tests/alignment/tuning_fixture.h"
#include "tests/radiolink/sim_line.h"

namespace window_keys_test {
namespace {

// What a key does to the window it is pressed in.
enum class KEYS_ANSWER { closes, stays };

// How a record of the window table is met.
enum class KEYS_OPENING {
  window,           // its command opens it
  nothing,          // its command opens nothing
  runs_to_its_end,  // a transfer: it takes no key and closes itself when done
  printing_only,    // no command opens it: printing reads it
};

// What the program holds when the command is given.
enum class KEYS_DATA {
  none,
  network,           // the corpus's valid codeplug (the planner: its network)
  dialling_plan_4,   // the same with dialling plan 4 (the ANN windows)
  plain_short_form,  // the same without the enhanced short form
  version_4,         // a codeplug of version 4
  conventional,      // the valid codeplug at its conventional personality
  conventional_row,  // the same with its channel table open at its first row
  radio,             // read from the simulated radio, alignment unlocked
  password,          // the same with an access password set
};

struct KEYS_ROW {
  int id;
  const char* name;
  KEYS_DATA data;
  KEYS_OPENING opening = KEYS_OPENING::window;
  KEYS_ANSWER enter = KEYS_ANSWER::closes;
  KEYS_ANSWER escape = KEYS_ANSWER::closes;
  const char* typed = nullptr;     // typed where the keyboard is before Enter
  const char* keyboard = nullptr;  // the object the user puts the keyboard on first
};

using enum KEYS_ANSWER;
using enum KEYS_DATA;
constexpr KEYS_OPENING NOTHING = KEYS_OPENING::nothing;
constexpr KEYS_OPENING RUNS = KEYS_OPENING::runs_to_its_end;
constexpr KEYS_OPENING PRINTING = KEYS_OPENING::printing_only;
constexpr KEYS_OPENING OPENS = KEYS_OPENING::window;

constexpr int NEXT_PERSONALITY = 10023;
constexpr int CONVENTIONAL_CHANNELS = 20012;
constexpr int VCO_ATTENUATION = 20026;
const char KEYS_PASSWORD[] = "Tune-Me";
const char KEYS_OPENED_FILE[] = "valid.rad";

// The dealer program's windows. A table cell with nothing typed leaves Enter
// to the window, as any field does; an alignment window has no default button, nor has a window whose one button
// is Cancel (a view-only network window, the model list).
const KEYS_ROW DEALER_WINDOWS[] = {
    {20005, "W_PRINT_START", network},
    {20034, "W_CONFIGURE", none},
    {20051, "W_MODEL_NUMBERS", network, OPENS, stays},
    {30030, "W_ERROR_LIST", network},
    {20037, "W_FIND_FIELD", network},
    {20041, "W_STARTUP", none},
    {20000, "W_FILE_NEW", none, NOTHING},
    {20001, "W_FILE_OPEN", none, OPENS, closes, closes, KEYS_OPENED_FILE},
    {20002, "W_FILE_SAVE", network, OPENS, closes, closes, "saved.per"},
    {20042, "W_RADIO_DIALOG", radio},
    {20100, "W_RADIO_READ", radio, RUNS},
    {20101, "W_RADIO_READ", radio, RUNS},
    {20102, "W_RADIO_READ", radio, RUNS},
    {20104, "W_RADIO_WRITE", radio, RUNS},
    {20105, "W_RADIO_WRITE", radio, RUNS},
    {20106, "W_RADIO_WRITE", radio, RUNS},
    {20103, "W_RADIO_WRITE", radio, RUNS},
    {20007, "W_MPT_PERSONALITY_DATA", network},
    {20117, "W_ANN_PERSONALITY_DATA", dialling_plan_4},
    {20008, "W_CALL_TIMERS", network},
    {20009, "W_CALL_ENABLE", network},
    {20010, "W_OWN_GROUP_NUMBERS", network},
    {20118, "W_ANN_OWN_GROUP_NUMBERS", dialling_plan_4},
    {20011, "W_SHORTFORM_DIALLING", plain_short_form},
    {20201, "W_ADDRESS_BOOK", network},
    {20202, "W_MPTCONVENTIONAL_PERSONALITY", network},
    {20012, "W_CONVENTIONAL_PERSONALITY", conventional},
    {20203, "W_CONV_MAP27", conventional},
    {20107, "W_CONV_PERSONALITY_DETAILS", conventional_row},
    {20013, "W_COMMON_RADIO_PARAMETERS", network},
    {20108, "W_TEXT_RELATED_STATUS", network},
    {20109, "W_MAP27", network},
    {20110, "W_INDEPENDENT_PERSONALITY", network},
    {20114, "W_DEALER_PROGRAMMER_DATA", network},
    {20014, "W_MPT_NETWORK_SPECIFIC", version_4, OPENS, stays},
    {20070, "W_MPT_NETWORK_SPECIFIC_4", network, OPENS, stays},
    {20015, "W_HUNT_OPTIONS", network, OPENS, stays},
    {20016, "W_RADIO_FLAGS", network, OPENS, stays},
    {20115, "W_CONFIG_BYTES", network, OPENS, stays},
    {20018, "W_ACCESS_AUTHORISATION", network, OPENS, stays},
    {20019, "W_CONTROL_CHANNEL_LIST", network, OPENS, stays},
    {20020, "W_CHANNEL_FREQUENCY_PLAN", network, OPENS, stays},
    {20021, "W_COUNTERS", network, OPENS, stays},
    {20022, "W_TIMERS", network, OPENS, stays},
    {20112, "W_PREFERENTIAL_NDD_DATA", network, OPENS, stays},
    {20113, "W_NETWORK_PROGRAMMER_DATA", network, OPENS, stays},
    {20023, "W_RADIO_INFO", radio},
    {20044, "W_RF_POWER_TUNING", radio, OPENS, stays},
    {20026, "W_VCO_ATTENUATION", radio, OPENS, stays},
    {20027, "W_MODULATION_ATTENUATION", radio, OPENS, stays},
    {20028, "W_REFERENCE_OSCILLATOR", radio, OPENS, stays},
    {20046, "W_REFERENCE_ATTENUATION", radio, OPENS, stays},
    {20045, "W_SIGNALLING_DEVIATION", radio, OPENS, stays},
    {20029, "W_VOLTAGE_LIMIT", radio, OPENS, stays, closes, nullptr, "WFI_POWER_FACTOR"},
    {20047, "W_RSSI", radio, OPENS, stays},
    {20049, "W_BIAS_VOLTAGE_TUNING", radio, OPENS, stays, closes, nullptr, "WFI_SUPPLY_CURRENT_TARGET"},
    {20060, "W_SQUELCH_ATTENUATION_12_5", radio, OPENS, stays},
    {20031, "W_FRONT_END_FILTER", radio, OPENS, stays},
    {20032, "W_RATED_VOLUME", radio, OPENS, stays},
    {20033, "W_PROGRAM_DEFAULT", network, NOTHING},
    {0, "W_DATA_WINDOW", none, PRINTING},
    {0, "W_PRINT_ALIGN", none, PRINTING},
    {22000, "W_PRINT_SOFTPOT", none, PRINTING},
};

// Windows of the dealer program outside its table: the access password asked
// before the first alignment window, and the help and manual browsers, where
// Enter opens the topic the index shows.
const KEYS_ROW DEALER_OTHER_WINDOWS[] = {
    {VCO_ATTENUATION, "W_PASSWORD", password, OPENS, closes, closes, "wrong"},
    {20036, "W_HELP_BROWSER", none, OPENS, stays},
    {20040, "W_MANUAL_BROWSER", none, OPENS, stays},
};

// The planner's windows: its network windows can be edited.
const KEYS_ROW NETWORK_WINDOWS[] = {
    {20005, "W_PRINT_START", network},
    {20034, "W_CONFIGURE_NETWORK", none},
    {20037, "W_FIND_FIELD", network},
    {20041, "W_STARTUP", none},
    {20001, "W_FILE_OPEN", none, OPENS, closes, closes, "network.net"},
    {20002, "W_FILE_SAVE", network, OPENS, closes, closes, "saved.net"},
    {20014, "W_MPT_NETWORK_SPECIFIC", version_4},
    {20070, "W_MPT_NETWORK_SPECIFIC_4", network},
    {20015, "W_HUNT_OPTIONS", network},
    {20016, "W_RADIO_FLAGS", network},
    {20115, "W_CONFIG_BYTES", network},
    {20018, "W_ACCESS_AUTHORISATION", network},
    {20019, "W_CONTROL_CHANNEL_LIST", network},
    {20020, "W_CHANNEL_FREQUENCY_PLAN", network},
    {20021, "W_COUNTERS", network},
    {20022, "W_TIMERS", network},
    {20112, "W_PREFERENTIAL_NDD_DATA", network},
    {20113, "W_NETWORK_PROGRAMMER_DATA", network},
    {0, "W_DATA_WINDOW", none, PRINTING},
    {0, "W_PRINT_ALIGN", none, PRINTING},
    {22000, "W_PRINT_SOFTPOT", none, PRINTING},
};

// What a window shows whole at its first size: each check names the objects
// it finds cut, and every window opened is checked by all of them.
using KEYS_WHOLE_CHECK = std::vector<std::string> (*)(kit::Window& window);

// Push buttons whose caption does not fit within their margins.
std::vector<std::string> keys_cut_buttons(kit::Window& window) {
  std::vector<std::string> cut;
  for (QPushButton* button : window.widget()->findChildren<QPushButton*>()) {
    const int caption = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    const int margins = 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    if (button->isVisibleTo(window.widget()) && button->width() < caption + margins)
      cut.push_back(button->text().toStdString());
  }
  return cut;
}

const KEYS_WHOLE_CHECK KEYS_WHOLE_CHECKS[] = {keys_cut_buttons};

// A corpus image as a radio holds it: its size word set.
BYTES keys_radio_image(const char* name) {
  C_CODEPLUG cp;
  BYTES bytes = read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / name);
  EXPECT_TRUE(cp.decode_image(bytes)) << name;
  cp.internal.model_number().set_string(MODEL_K18);
  cp.external.external_size().set_value(cp.get_external_size(1));
  BYTES image;
  EXPECT_TRUE(cp.encode_whole_image(image));
  return image;
}

class WindowKeys : public SHELL_WINDOWS {
 protected:
  void SetUp() override {
    SHELL_WINDOWS::SetUp();
    if (HasFatalFailure()) return;
    C_CODEPLUG radio;
    BYTES image = read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-valid.img");
    ASSERT_TRUE(radio.decode_image(image));
    C_FILE_STREAM stream(folder_ / KEYS_OPENED_FILE, FILE_OPEN::for_writing);
    ASSERT_EQ(write_file_of_kind(FILE_KIND_RADIO_IMAGE, stream, radio, "Keys"), 0);
    fs::copy_file(fs::path(QPA_TEST_DATA_DIR) / "files" / "network.net", folder_ / "network.net");
    set_printer_maker([](const fs::path&) { return std::make_unique<kit::RecordingPrinter>(); });
  }
  void TearDown() override {
    close_windows();
    set_printer_maker({});
    SHELL_WINDOWS::TearDown();
  }

  // Loads what the row needs, everything else closed and forgotten first.
  virtual void prepare(KEYS_DATA data) {
    close_windows();
    empty_codeplugs();
    main->on_data_loaded(SCOPE_NONE, SOURCE_NONE, {});
    switch (data) {
      case none:
        break;
      case version_4:
        // The layout of the version the image was made in.
        current_codeplug().set_version(4);
        load_network("v4-valid-both-kinds.img");
        break;
      case network:
      case dialling_plan_4:
      case plain_short_form:
      case conventional:
      case conventional_row:
        load_network("v7-valid.img");
        if (data == dialling_plan_4) use_ann_plan();
        if (data == plain_short_form) set_item(F_SHORTFORM_ENHANCED_ENABLED, 0);
        if (data == conventional || data == conventional_row) command(NEXT_PERSONALITY);
        if (data == conventional_row) {
          command(CONVENTIONAL_CHANNELS);
          auto* table = dynamic_cast<kit::Table*>(find_field_by_number(F_CONVENTIONAL_PERSONALITIES)->field_object);
          ASSERT_NE(table, nullptr);
          table->set_current_record(0);
          pump();
        }
        break;
      case radio:
      case password:
        break;
    }
    port.boxes.clear();
  }
  virtual void load_network(const char* image) { load(image); }
  // The value in both codeplugs, as a load leaves them.
  static void set_item(int field, long value) {
    for (C_CODEPLUG* cp : {&current_codeplug(), &backup_codeplug()}) cp->find_item(field)->set_value(value);
  }
  // The ANN dialling plan with the numbering it takes: the fleet number
  // written in its form, unit numbers within that fleet, and the own groups'
  // group numbers within their fleets.
  static void use_ann_plan() {
    constexpr int GROUP_NUMBER_COLUMN = 3;
    for (C_CODEPLUG* cp : {&current_codeplug(), &backup_codeplug()}) {
      cp->find_item(F_NETWORK_DIALLING_PLAN)->set_value(4);
      C_CODE* fleet = cp->find_item(F_ANN_OWN_FLEET_NUMBER);
      fleet->set_value(fleet->get_value());
      for (int unit : {F_ANN_OWN_INDV_UNIT_NUMBER, F_ANN_LOWEST_CALLABLE_UNIT, F_ANN_HIGHEST_CALLABLE_UNIT})
        cp->find_item(unit)->set_default();
      C_CP_TABLE* groups = cp->find_item(F_OWN_GROUP_NUMBERS)->as_table();
      for (int row = 0; row < groups->get_row_count(); ++row) {
        long min = 0, max = 0, step = 0;
        groups->get_cell_range(min, max, step, row, GROUP_NUMBER_COLUMN, 0);
        groups->set_cell_value(min, row, GROUP_NUMBER_COLUMN);
      }
    }
  }

  // Closes every window but the main window.
  void close_windows() {
    main->close_other_windows();
    pump();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      kit::WindowObject* object = kit::object_of(widget);
      kit::Window* window = object ? object->as_window() : nullptr;
      if (window && window != main && app().windows().is_added(window)) app().windows().close(window);
    }
    pump();
    port.answers.clear();
  }

  // The window of that name on screen: inside the main window or on top.
  kit::Window* shown_window(std::string_view name) const {
    for (const auto& child : main->children())
      if (kit::Window* window = child->as_window(); window && window->name() == name) return window;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      kit::WindowObject* object = widget->isVisible() ? kit::object_of(widget) : nullptr;
      kit::Window* window = object ? object->as_window() : nullptr;
      if (window && window->name() == name && app().windows().is_added(window)) return window;
    }
    return nullptr;
  }

  // Presses the key where the keyboard is in the window, after typing `typed`
  // there; whether the window is still open afterwards.
  bool still_open_after(kit::Window& window, Qt::Key key, const char* typed, const char* on) {
    const kit::Watched<kit::Window> watched(&window);
    if (on) window.find(on)->widget()->setFocus();
    QWidget* keyboard = QApplication::focusWidget();
    if (!keyboard || !window.widget()->isAncestorOf(keyboard))
      keyboard = window.widget()->focusWidget() ? window.widget()->focusWidget() : window.widget();
    if (typed) {
      if (auto* edit = qobject_cast<QLineEdit*>(keyboard)) edit->selectAll();
      QTest::keyClicks(keyboard, typed);
    }
    QTest::keyClick(keyboard, key);
    pump();
    kit::Window* after = watched.get();
    return after && app().windows().is_added(after) && after->widget()->isVisible();
  }

  void check(const KEYS_ROW& row) {
    prepare(row.data);
    if (HasFatalFailure()) return;
    command(row.id);
    kit::Window* window = shown_window(row.name);
    switch (row.opening) {
      case KEYS_OPENING::printing_only:
        return;
      case KEYS_OPENING::nothing:
        EXPECT_EQ(window, nullptr);
        return;
      case KEYS_OPENING::runs_to_its_end:
        // It has told that the transfer is done, and gone.
        EXPECT_EQ(window, nullptr);
        EXPECT_TRUE(std::any_of(port.boxes.begin(), port.boxes.end(),
                                [](const SHOWN_BOX& box) { return box.text_number == 25; }));
        return;
      case KEYS_OPENING::window:
        break;
    }
    ASSERT_NE(window, nullptr) << "opens";
    for (KEYS_WHOLE_CHECK cut : KEYS_WHOLE_CHECKS) EXPECT_EQ(cut(*window), std::vector<std::string>{});
    EXPECT_EQ(still_open_after(*window, Qt::Key_Return, row.typed, row.keyboard), row.enter == stays) << "Enter";

    prepare(row.data);
    command(row.id);
    window = shown_window(row.name);
    ASSERT_NE(window, nullptr) << "opens again";
    EXPECT_EQ(still_open_after(*window, Qt::Key_Escape, nullptr, row.keyboard), row.escape == stays) << "Escape";
    close_windows();
  }

  // Every record of the program's window table has its row, and every row
  // its window.
  void check_table(std::span<const KEYS_ROW> rows) {
    std::size_t records = 0;
    for (WINDOW_DEF* def = first_window(); !def->name.empty(); def = next_window(), ++records) {
      const auto row = std::find_if(rows.begin(), rows.end(), [def](const KEYS_ROW& r) {
        return (r.id & 0xFFFF) == (def->id & 0xFFFF) && def->name == r.name;
      });
      SCOPED_TRACE(::testing::Message() << def->name << " " << def->id);
      ASSERT_NE(row, rows.end()) << "a window without its row";
      check(*row);
    }
    EXPECT_EQ(records, rows.size());
  }
};

// The dealer program, with its radio on a simulated line and a serial port
// the radio commands find open.
class DealerWindowKeys : public WindowKeys {
 protected:
  void SetUp() override {
    WindowKeys::SetUp();
    if (HasFatalFailure()) return;
    pty_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(pty_, 0);
    ASSERT_EQ(::grantpt(pty_), 0);
    ASSERT_EQ(::unlockpt(pty_), 0);
    ::setenv("QPA_COM2", ::ptsname(pty_), 1);
    radio_link = nullptr;  // the port is only there to be found open
    ASSERT_TRUE(open_dealer_serial_port(1));
    SIM_OPTIONS options;
    options.model_number = MODEL_K18;
    radio_ = std::make_unique<SIM_RADIO>(options);
    const BYTES image = keys_radio_image("v7-tuning-points.img");
    std::copy(image.begin(), image.end(), radio_->memory().begin());
    line_.radio = radio_.get();
    link_.set_clock(line_);
    link_.set_port(&line_);
  }
  void TearDown() override {
    WindowKeys::TearDown();
    close_dealer_serial_port();
    radio_link = nullptr;
    reset_tuning_cache();
    tuning_unlocked = 0;
    read_from_radio = 0;
    ::unsetenv("QPA_COM2");
    if (pty_ >= 0) ::close(pty_);
  }
  void prepare(KEYS_DATA data) override {
    WindowKeys::prepare(data);
    // The settings window's OK opens the port again, for the link to take.
    link_.set_port(&line_);
    radio_link = &link_;
    reset_tuning_cache();
    tuning_unlocked = 0;
    read_from_radio = 0;
    fs::remove(folder_ / ACCESS_PASSWORD_FILE);
    if (data == radio || data == password) {
      load("v7-tuning-points.img");
      current_codeplug().internal.model_number().set_string(MODEL_K18);
      backup_codeplug().assign(current_codeplug());
      read_from_radio = 1;
    }
    if (data == password) {
      ASSERT_EQ(write_access_password(folder_, KEYS_PASSWORD), "");
    }
    port.boxes.clear();
  }

  int pty_ = -1;
  SIM_LINE line_;
  C_RADIO_STREAM link_;
  std::unique_ptr<SIM_RADIO> radio_;
};

class NetworkWindowKeys : public WindowKeys {
 protected:
  EDITION edition() const override { return network_program_edition(); }
  void load_network(const char* image) override { load(image, SCOPE_NETWORK, "planned.net"); }
};

TEST_F(DealerWindowKeys, EveryWindowOpensWholeAndTakesEnterAndEscape) {
  check_table(DEALER_WINDOWS);
  for (const KEYS_ROW& row : DEALER_OTHER_WINDOWS) {
    SCOPED_TRACE(row.name);
    check(row);
  }
}

TEST_F(NetworkWindowKeys, EveryWindowOpensWholeAndTakesEnterAndEscape) { check_table(NETWORK_WINDOWS); }

}  // namespace
}  // namespace window_keys_test
