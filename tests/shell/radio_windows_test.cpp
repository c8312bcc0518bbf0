// The radio windows through the main window's commands, on real widgets and
// the real serial code, against radiosim on a pseudo-terminal named by
// QPA_COM2: reading through the read dialog, writing, the refusals before a
// transfer, radios that fail, and the radio information.
#include <signal.h>
#include <sys/wait.h>

#include <QAbstractButton>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/file_stores.h"
#include "codeplug/file_stream.h"
#include "codeplug/image_cursor.h"
#include "codeplug/model_table.h"
#include "radiolink/radio_stream.h"
#include "services/busy.h"
#include "services/c_error.h"
#include "shell/dealer/error_list_window.h"
#include "shell/dealer/radio_info.h"
#include "shell/dealer/radio_transfer.h"
#include "shell/dealer/serial_link.h"
#include "shell_windows.h"
#include "tests/support/shown_whole.h"
#include "tools/radiosim/launch.h"

namespace radio_windows_test {
namespace {

constexpr int COM2 = 1;
constexpr int READ_DIALOG = 20042;
constexpr int READ_ALL = 20100;
constexpr int READ_NETWORK = 20101;
constexpr int READ_PERSONALITY = 20102;
constexpr int WRITE_ALL = 20103;
constexpr int WRITE_NETWORK = 20104;
constexpr int WRITE_PERSONALITY = 20105;
constexpr int WRITE_BOTH = 20106;
constexpr int RADIO_INFO = 20023;
constexpr int CALL_TIMERS = 20008;
constexpr int CLEAR = 20050;
constexpr int EXIT = 20006;
constexpr const char* VALID_MODEL = "R01-V25-00";
constexpr const char* OTHER_MODEL = "R02-U25-00";
constexpr int VALID_CONVENTIONAL_PERSONALITY = 2;

C_CODE& item(int field) { return *current_codeplug().find_item(field); }

BYTES encode(C_CODEPLUG& cp) {
  BYTES image;
  EXPECT_TRUE(cp.encode_whole_image(image));
  return image;
}

// A corpus image, which is as a radio holds it, with another current
// personality when one is given.
BYTES radio_image(const char* name, int personality = 0) {
  BYTES bytes = read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / name);
  if (personality == 0) return bytes;
  C_CODEPLUG cp;
  EXPECT_TRUE(cp.decode_image(bytes)) << name;
  EXPECT_TRUE(cp.select_personality(personality));
  return encode(cp);
}

// What cpdump prints of a file for one personality.
std::string cpdump(const fs::path& file, int personality) {
  const fs::path out = file.string() + ".txt";
  const std::string command = "'" + std::string(CPDUMP_PATH) + "' --personality " +
                              std::to_string(personality) + " '" + file.string() + "' > '" +
                              out.string() + "'";
  EXPECT_NE(std::system(command.c_str()), -1);
  const BYTES text = read_bytes(out);
  return std::string(text.begin(), text.end());
}

// A window that notes how things stand whenever it is asked to redraw, which
// a transfer lets through while it runs.
class WATCHER : public kit::Window {
 public:
  WATCHER() : kit::Window("W_WATCHER") {}
  int event(const kit::Event& event) override {
    if (event.type == kit::event_code::redraw) {
      busy.push_back(busy_count());
      running.push_back(kit::Application::current()->windows().modal());
    }
    return kit::Window::event(event);
  }
  std::vector<int> busy;
  std::vector<kit::Window*> running;
};

class RadioWindows : public SHELL_WINDOWS {
 protected:
  void TearDown() override {
    app().windows().set_exit_function({});
    close_dealer_serial_port();
    radio_link = nullptr;
    stop_radio();
    unsetenv("QPA_COM2");
    clear_decode_error();  // a failed read leaves it for the windows to see
    SHELL_WINDOWS::TearDown();
  }

  // radiosim with this memory on COM2, which the program opens.
  void start_radio(const BYTES& image, std::vector<std::string> extra = {},
                   const std::string& model = VALID_MODEL) {
    BYTES memory = image;
    memory.resize(LARGEST_IMAGE, 0xFF);
    write_bytes(folder_ / "radio.img", memory);
    std::vector<std::string> options{"--image", (folder_ / "radio.img").string(), "--save",
                                     saved().string(), "--model", model};
    options.insert(options.end(), extra.begin(), extra.end());
    const RADIOSIM_PROCESS sim = start_radiosim(RADIOSIM_PATH, options);
    pid_ = sim.pid;
    ASSERT_FALSE(sim.path.empty()) << "radiosim did not start";
    setenv("QPA_COM2", sim.path.c_str(), 1);
    radio_link = &link_;
    ASSERT_TRUE(open_dealer_serial_port(COM2));
  }
  // Ends radiosim; its memory as it saved it.
  BYTES stop_radio() {
    if (pid_ <= 0) return {};
    kill(pid_, SIGCONT);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return read_bytes(saved());
  }
  // The radio is switched off: the line stays, nothing answers.
  void silence_radio() const { kill(pid_, SIGSTOP); }
  fs::path saved() const { return folder_ / "saved.img"; }

  // Handles every queued event as pump() does, showing each to `before` first.
  static void pump_watching(const std::function<void(const kit::Event&)>& before) {
    kit::Event event;
    while (app().events().get(event, false)) {
      before(event);
      app().windows().dispatch(event);
    }
  }
  static void click(kit::WindowObject& window, const char* name) {
    kit::WindowObject* object = window.find(name);
    ASSERT_NE(object, nullptr) << name;
    QTest::mouseClick(qobject_cast<QAbstractButton*>(object->widget()), Qt::LeftButton);
  }
  // Read radio, the choice and OK, as the user does; `during` sees each
  // event before it is handled.
  void read_through_dialog(const char* choice, const std::function<void(const kit::Event&)>& during =
                                                     [](const kit::Event&) {}) {
    command(READ_DIALOG);
    kit::Window* dialog = open_window(READ_DIALOG);
    ASSERT_NE(dialog, nullptr);
    click(*dialog, choice);
    pump();
    click(*dialog, "BTN_OK");
    pump_watching(during);
    EXPECT_EQ(open_window(READ_DIALOG), nullptr);
  }
  // A test data file read into current_codeplug by the store of its kind,
  // and taken as the open window takes it.
  template <class STORE>
  void open_data_file(const char* name, int scope) {
    C_FILE_STREAM stream(fs::path(QPA_TEST_DATA_DIR) / "files" / name, FILE_OPEN::for_reading);
    STORE store(stream);
    backup_codeplug().assign(current_codeplug());
    ASSERT_EQ(store.read(&current_codeplug()), 0) << name;
    main->on_data_loaded(scope, SOURCE_FILE, name);
    pump();
  }
  // The transfer window an event starts, or nullptr.
  static kit::Window* started_transfer(const kit::Event& event) {
    for (int id = READ_ALL; id <= 20106; ++id) {
      kit::Window* window = open_window(id);
      if (window && event.target == window && event.type == kit::event_code::ok) return window;
    }
    return nullptr;
  }

  C_RADIO_STREAM link_;
  pid_t pid_ = -1;
};

TEST(TransferProgress, TheBarHasABarForEveryTwoPercentUpToFifty) {
  struct CASE {
    unsigned percent;
    std::size_t bars;
  };
  for (const CASE& c : {CASE{0, 0}, CASE{1, 0}, CASE{2, 1}, CASE{50, 25}, CASE{99, 49},
                        CASE{100, 50}, CASE{150, 50}, CASE{4000000000u, 50}}) {
    SCOPED_TRACE(c.percent);
    EXPECT_EQ(transfer_progress_bar(c.percent), std::string(c.bars, '|'));
  }
}

using RadioInfoTexts = SHELL_WINDOWS;

TEST_F(RadioInfoTexts, TheDescriptionNamesTheModelsOptionsAndBandsAreCutToWholeMegahertz) {
  const std::string keypad = *message_text(90);
  const std::string and_enhanced = *message_text(91);
  const std::string enhanced = *message_text(92);
  struct CASE {
    int variant1;
    int variant2;
    std::string text;
  };
  for (const CASE& c : {CASE{1, 2, "X" + keypad + and_enhanced + "."}, CASE{0, 0, "X."},
                        CASE{1, 0, "X" + keypad + "."}, CASE{0, 2, "X" + enhanced + "."},
                        CASE{2, 1, "X" + enhanced + "."}}) {
    MODEL_RECORD model;
    model.description = "X";
    model.variant1 = c.variant1;
    model.variant2 = c.variant2;
    EXPECT_EQ(model_description_text(model), c.text) << c.variant1 << " " << c.variant2;
  }
  EXPECT_EQ(band_text(136'999'999, 174'000'000), "136-174");
  EXPECT_EQ(band_text(0, 999'999), "0-0");
  const MODEL_RECORD& unknown = *find_model_by_number("no such model");
  EXPECT_EQ(model_description_text(unknown), "");
  EXPECT_EQ(model_power_text(unknown), "0 - 0");
}

TEST_F(RadioWindows, WithoutAPortNothingOpens) {
  load("v7-valid.img");
  for (int id : {READ_DIALOG, READ_ALL, WRITE_ALL}) {
    SCOPED_TRACE(id);
    command(id);
    EXPECT_EQ(shown(), std::vector<int>{58});
    EXPECT_EQ(open_window(id), nullptr);
  }
  EXPECT_EQ(app().windows().modal(), nullptr);
}

// All data read through the dialog over unsaved changes: asked first, the
// progress shown in full, the radio's codeplug taken and checked, and the
// radio-information and alignment commands enabled. The transfer starts once.
TEST_F(RadioWindows, ReadingAllDataTakesTheRadiosCodeplug) {
  const BYTES image = radio_image("v7-valid.img");
  start_radio(image);
  load("v7-fresh-trunked.img");
  shown();
  main->modified = 1;
  EXPECT_FALSE(enabled("WFM_RADIO_INFO"));

  command(READ_DIALOG);
  kit::Window* dialog = open_window(READ_DIALOG);
  ASSERT_NE(dialog, nullptr);
  save_picture(dialog->widget(), "W_RADIO_DIALOG");
  EXPECT_EQ(window_items(), std::vector<std::string>{});
  kit::Watched<kit::Window> transfer;
  std::string bar_at_close;
  read_through_dialog("WFP_ALL", [&](const kit::Event& event) {
    if (kit::Window* window = started_transfer(event)) {
      transfer = window;
      kit::post(kit::Event{.type = kit::event_code::made_current, .target = window});
    }
    if (transfer && event.target == transfer.get() && event.type == kit::event_code::close_window) {
      bar_at_close = transfer->find("WFP_PERCENT_COMPLETE")->text();
      save_picture(transfer->widget(), "W_RADIO_READ");
    }
  });
  EXPECT_EQ(bar_at_close, std::string(50, '|'));
  EXPECT_FALSE(transfer);
  EXPECT_EQ(open_window(READ_ALL), nullptr);
  EXPECT_EQ(shown(), (std::vector<int>{4, 25}));

  EXPECT_EQ(encode(current_codeplug()), image);
  EXPECT_EQ(main->modified, 0);
  EXPECT_EQ(read_from_radio, 1);
  EXPECT_TRUE(enabled("WFM_RADIO_INFO"));
  EXPECT_TRUE(enabled("WFM_RSSI"));
  EXPECT_EQ(text_of("WFD_PERSONALITY_SOURCE"), *message_text(110));
  EXPECT_EQ(text_of("WFD_MODEL_NUMBER"), VALID_MODEL);
  EXPECT_EQ(text_of("WFD_SERIAL_NUMBER"), "0123456789");
  EXPECT_EQ(window_items(), std::vector<std::string>{});
  EXPECT_EQ(busy_count(), 0);
}

TEST_F(RadioWindows, ReadingThePersonalityTakesItAndLeavesTheRadioReadFlag) {
  // The radio's first personality has a call timer of its own.
  BYTES image = radio_image("v7-valid.img");
  C_CODEPLUG radio(image);
  C_CODE& timer = *radio.find_item(F_CALL_IN_ABSENCE_TIMER);
  const long radio_value = timer.get_value() == 15 ? 16 : 15;
  timer.set_value(radio_value);
  start_radio(encode(radio));
  load("v7-valid.img");
  main->modified = 1;
  read_through_dialog("WFP_PERSONALITY");
  EXPECT_EQ(shown(), (std::vector<int>{4, 25}));
  EXPECT_EQ(item(F_CALL_IN_ABSENCE_TIMER).get_value(), radio_value);
  EXPECT_EQ(main->modified, 0);
  EXPECT_EQ(read_from_radio, 0);
}

// A radio holds its image in the layout the program writes, so network and
// personality reads decode it so whatever version the files opened before
// left: here an old network file's 4. A network read takes the radio's
// network in place of the old one, and the program is at the radio's version
// again.
TEST_F(RadioWindows, PartialReadsAfterAnOldNetworkFileDecodeTheRadioAsItIs) {
  BYTES image = radio_image("v7-valid.img");
  C_CODEPLUG radio(image);
  for (const int field : {F_TA, F_CALL_IN_ABSENCE_TIMER})
    radio.find_item(field)->set_value(radio.find_item(field)->get_value() == 10 ? 11 : 10);
  start_radio(encode(radio));
  const auto open_files = [&] {
    empty_codeplugs();
    open_data_file<C_DSIF_RAD>("v5-both-kinds.rad", 1);
    open_data_file<C_DSIF_NET_OLD>("old-network.bin", 2);
    ASSERT_EQ(current_codeplug().codeplug_version(), 4);
    ASSERT_EQ(current_codeplug().state_flags.network_loaded, 1);
    shown();
  };

  // The personality alone: taken, whatever it makes of the old network.
  ASSERT_NO_FATAL_FAILURE(open_files());
  read_through_dialog("WFP_PERSONALITY");
  std::vector<int> boxes = shown();
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 157), 0);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), 25);
  EXPECT_EQ(item(F_CALL_IN_ABSENCE_TIMER).get_value(), radio.find_item(F_CALL_IN_ABSENCE_TIMER)->get_value());

  // The network, and then the personality, which suits it.
  ASSERT_NO_FATAL_FAILURE(open_files());
  read_through_dialog("WFP_NETWORK");
  EXPECT_EQ(shown(), std::vector<int>{25});
  EXPECT_EQ(current_codeplug().codeplug_version(), 7);
  EXPECT_EQ(item(F_TA).get_value(), radio.find_item(F_TA)->get_value());
  read_through_dialog("WFP_PERSONALITY");
  EXPECT_EQ(shown(), std::vector<int>{25});
  EXPECT_EQ(item(F_CALL_IN_ABSENCE_TIMER).get_value(), radio.find_item(F_CALL_IN_ABSENCE_TIMER)->get_value());
  EXPECT_EQ(item(F_TA).get_value(), radio.find_item(F_TA)->get_value());
  EXPECT_TRUE(current_codeplug().state_flags.radio_usable());
  EXPECT_EQ(current_codeplug().state_flags.network_loaded, 1);
  EXPECT_EQ(current_codeplug().state_flags.personality_loaded, 1);
}

// Each refusal tells why, opens nothing and leaves the data as it was.
TEST_F(RadioWindows, ReadsRefusedBeforeTheRadioIsAsked) {
  start_radio(radio_image("v7-valid.img"));
  struct CASE {
    const char* name;
    const char* image;  // loaded first; nullptr: nothing
    int personality;    // made current after the load when above 0
    bool modified;
    int id;
    std::vector<int> boxes;
  };
  const CASE cases[] = {
      {"unsaved changes kept", "v7-valid.img", 0, true, READ_ALL, {4}},
      {"conventional personality", "v7-valid.img", VALID_CONVENTIONAL_PERSONALITY, false, READ_NETWORK, {159}},
      {"network without radio-wide data", nullptr, 0, false, READ_NETWORK, {153}},
      {"personality without radio-wide data", nullptr, 0, false, READ_PERSONALITY, {153}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    empty_codeplugs();
    if (c.image) load(c.image);
    if (c.personality > 0) command(c.personality > current_codeplug().current_index() ? 10023 : 10024);
    main->modified = c.modified ? 1 : 0;
    const BYTES before = encode(current_codeplug());
    port.answers = {0};
    command(c.id);
    for (const SHOWN_BOX& box : port.boxes)  // only the question of losing the changes asks
      EXPECT_EQ(box.ask, box.text_number == 4) << box.text_number;
    EXPECT_EQ(shown(), c.boxes);
    EXPECT_EQ(open_window(c.id), nullptr);
    EXPECT_EQ(encode(current_codeplug()), before);
  }
}

// A network read of a radio whose current personality is conventional takes
// nothing and keeps nothing of the radio: only message 159, and a data
// window still holds what the user typed: its Cancel throws it away.
TEST_F(RadioWindows, ANetworkReadOfAConventionalRadioTakesNothing) {
  start_radio(radio_image("v7-valid.img", VALID_CONVENTIONAL_PERSONALITY));
  load("v7-valid.img");
  command(CALL_TIMERS);
  kit::Window* timers = open_window(CALL_TIMERS);
  ASSERT_NE(timers, nullptr);
  kit::WindowObject* field = timers->find("WFI_CALL_IN_ABSENCE_TIMER");
  ASSERT_NE(field, nullptr);
  const long loaded = item(F_CALL_IN_ABSENCE_TIMER).get_value();
  const long typed = loaded == 15 ? 16 : 15;
  type_into(*field, QString::number(typed), Qt::Key_Tab);  // leaving the field takes the entry
  ASSERT_EQ(item(F_CALL_IN_ABSENCE_TIMER).get_value(), typed);
  const BYTES before = encode(current_codeplug());

  read_through_dialog("WFP_NETWORK");
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].kind, BOX_KIND::error);  // it only informs
  EXPECT_EQ(shown(), std::vector<int>{159});
  EXPECT_EQ(encode(current_codeplug()), before);
  EXPECT_EQ(encode(backup_codeplug()), before);
  ASSERT_EQ(open_window(CALL_TIMERS), timers);
  click(*timers, "BTN_CANCEL");
  pump();
  EXPECT_EQ(item(F_CALL_IN_ABSENCE_TIMER).get_value(), loaded);
}

// Closing, clearing and exiting asked for during a transfer wait for its end
// and its report; meanwhile the wait cursor shows.
TEST_F(RadioWindows, ClearAndExitWaitForTheTransfer) {
  const BYTES image = radio_image("v7-valid.img");
  start_radio(image);
  WATCHER watcher;
  std::vector<int> boxes_at_exit;
  app().windows().set_exit_function([&] {
    boxes_at_exit = shown();
    return kit::event_code::go_on;
  });
  kit::Window* transfer = nullptr;
  port.answers = {BOX_ANSWER_OK, BOX_ANSWER_OK};
  read_through_dialog("WFP_ALL", [&](const kit::Event& event) {
    if (kit::Window* window = started_transfer(event)) {
      transfer = window;
      kit::post(kit::Event{.type = kit::event_code::redraw, .target = &watcher});
      kit::post(kit::Event{.type = CLEAR, .route = kit::Route::main_window});
      kit::post(kit::Event{.type = EXIT, .route = kit::Route::main_window});
      window->widget()->close();  // as the title bar's close or the system would
    }
  });
  ASSERT_NE(transfer, nullptr);
  ASSERT_EQ(watcher.busy.size(), 1u);
  EXPECT_GT(watcher.busy[0], 0);
  EXPECT_EQ(watcher.running[0], transfer);
  // Read and reported, then cleared after the question, then the exit asked.
  EXPECT_EQ(boxes_at_exit, (std::vector<int>{25, 3}));
  EXPECT_EQ(current_codeplug().personality_count(), 0);
  EXPECT_EQ(read_from_radio, 1);
}

// A radio that fails mid-transfer gives its error, never "done"; the data in
// the program stays as it was.
TEST_F(RadioWindows, ARadioThatFailsMidTransferGivesItsError) {
  struct CASE {
    const char* name;
    int id;
    BYTES memory;
    std::vector<std::string> options;
    std::vector<int> first_boxes;  // before the radio's error, when there is one
    bool radio_error;
  };
  BYTES undecodable = radio_image("v7-valid.img");
  undecodable[641] ^= 0xFF;  // the external root's type byte
  const CASE cases[] = {
      {"read, radio vanishes", READ_ALL, radio_image("v7-large.img"), {"--max-block", "64", "--vanish-after", "3"}, {4}, true},
      {"write, radio vanishes", WRITE_ALL, radio_image("v7-large.img"), {"--max-block", "64", "--vanish-after", "3"}, {}, true},
      {"read, garbled codeplug", READ_ALL, undecodable, {}, {4, 157}, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    empty_codeplugs();
    load("v7-valid.img");
    main->modified = 1;
    start_radio(c.memory, c.options);
    const BYTES before = encode(current_codeplug());
    port.answers.clear();
    command(c.id);
    // A write has reset what every write resets; a read leaves everything.
    const bool read = c.id == READ_ALL;
    for (const SHOWN_BOX& box : port.boxes)  // only the question of losing the changes asks
      EXPECT_EQ(box.ask, box.text_number == 4) << box.text_number;
    std::vector<int> boxes = shown();
    ASSERT_EQ(boxes.size(), c.first_boxes.size() + (c.radio_error ? 1 : 0));
    EXPECT_EQ(std::vector<int>(boxes.begin(), boxes.begin() + static_cast<long>(c.first_boxes.size())),
              c.first_boxes);
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 25), 0);
    if (c.radio_error) {
      EXPECT_EQ(last_error.category, 5);
    }
    if (read) {
      EXPECT_EQ(encode(current_codeplug()), before);
      EXPECT_EQ(encode(backup_codeplug()), before);
    }
    EXPECT_EQ(main->modified, 1);
    EXPECT_EQ(open_window(c.id), nullptr);
    close_dealer_serial_port();
    stop_radio();
  }
}

// Read all, then write all back: the radio's memory is the codeplug that was
// read but for the parts every write resets.
TEST_F(RadioWindows, AReadCodeplugWrittenBackIsTheRadiosOwn) {
  const BYTES image = radio_image("v7-valid.img");
  start_radio(image);
  read_through_dialog("WFP_ALL");
  ASSERT_EQ(shown(), std::vector<int>{25});
  main->modified = 1;

  kit::Watched<kit::Window> transfer;
  std::string bar_at_close;
  kit::post(kit::Event{.type = WRITE_ALL, .route = kit::Route::main_window});
  pump_watching([&](const kit::Event& event) {
    if (kit::Window* window = started_transfer(event)) transfer = window;
    if (transfer && event.target == transfer.get() && event.type == kit::event_code::close_window) {
      bar_at_close = transfer->find("WFP_PERCENT_COMPLETE")->text();
      save_picture(transfer->widget(), "W_RADIO_WRITE");
    }
  });
  EXPECT_EQ(bar_at_close, std::string(50, '|'));
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].title_number, 2);
  EXPECT_EQ(shown(), std::vector<int>{25});
  EXPECT_EQ(main->modified, 0);

  BYTES memory = stop_radio();
  BYTES read = image;
  C_CODEPLUG expected(read);
  expected.list().options.section_92.reset_for_radio_write();
  const BYTES written = encode(expected);
  ASSERT_GE(memory.size(), written.size());
  EXPECT_EQ(BYTES(memory.begin(), memory.begin() + static_cast<long>(written.size())), written);
  write_bytes(folder_ / "read.img", image);
  for (int personality = 1; personality <= 4; ++personality) {
    SCOPED_TRACE(personality);
    const std::string dump = cpdump(saved(), personality);
    EXPECT_NE(dump.find("validation=valid"), std::string::npos) << dump;
    EXPECT_EQ(dump, cpdump(folder_ / "read.img", personality));
  }
}

// A write asks the radio's model first: another model is named after the
// codeplug's, and No leaves the radio as it was; unconfirmed changes in a
// personality window are asked about.
TEST_F(RadioWindows, AWriteChecksTheRadiosModelAndOpenChangesFirst) {
  const BYTES image = radio_image("v7-valid.img");
  start_radio(image, {}, OTHER_MODEL);
  load("v7-valid.img");
  port.answers = {0};
  command(WRITE_ALL);
  ASSERT_EQ(port.boxes.size(), 1u);
  const std::string& text = port.boxes[0].text;
  EXPECT_LT(text.find(VALID_MODEL), text.find(OTHER_MODEL)) << text;
  EXPECT_EQ(text.find(OTHER_MODEL), text.rfind(OTHER_MODEL));
  EXPECT_EQ(shown(), std::vector<int>{146});
  EXPECT_EQ(open_window(WRITE_ALL), nullptr);

  // The only change since the load, typed in a window and not confirmed.
  ASSERT_EQ(main->modified, 0);
  command(CALL_TIMERS);
  kit::Window* timers = open_window(CALL_TIMERS);
  ASSERT_NE(timers, nullptr);
  type_into(*timers->find("WFI_CALL_IN_ABSENCE_TIMER"), "15", Qt::Key_Tab);
  ASSERT_EQ(shown(), std::vector<int>{});
  port.answers = {BOX_ANSWER_OK, BOX_ANSWER_OK, 0};
  command(WRITE_PERSONALITY);
  EXPECT_EQ(shown(), (std::vector<int>{117, 146, 6}));
  EXPECT_EQ(open_window(WRITE_PERSONALITY), nullptr);
  // The window still holds the change: only its OK confirms it.
  EXPECT_EQ(main->modified, 0);
  EXPECT_TRUE(main->data_changed());
  BYTES memory = stop_radio();
  memory.resize(image.size());
  EXPECT_EQ(memory, image);
}

// A write of the values shown, asked for while a window holds a change,
// writes that change; the window still holds it, and its Cancel throws it
// away, as after a save.
TEST_F(RadioWindows, AWriteOfTheValuesShownLeavesTheWindowItsChange) {
  const BYTES image = radio_image("v7-valid.img");
  start_radio(image);
  load("v7-valid.img");
  command(CALL_TIMERS);
  kit::Window* timers = open_window(CALL_TIMERS);
  ASSERT_NE(timers, nullptr);
  const long loaded = item(F_CALL_IN_ABSENCE_TIMER).get_value();
  const long typed = loaded == 15 ? 16 : 15;
  type_into(*timers->find("WFI_CALL_IN_ABSENCE_TIMER"), QString::number(typed), Qt::Key_Tab);
  port.answers = {BOX_ANSWER_OK, BOX_ANSWER_OK};
  command(WRITE_PERSONALITY);
  EXPECT_EQ(shown(), (std::vector<int>{117, 6, 25}));
  ASSERT_EQ(open_window(CALL_TIMERS), timers);
  press(*timers, "BTN_CANCEL");
  EXPECT_EQ(open_window(CALL_TIMERS), nullptr);
  EXPECT_EQ(item(F_CALL_IN_ABSENCE_TIMER).get_value(), loaded);
  BYTES memory = stop_radio();
  C_CODEPLUG written(memory);
  EXPECT_EQ(written.find_item(F_CALL_IN_ABSENCE_TIMER)->get_value(), typed);
}

// Data that fails the program's own validation, in a part that the write's
// bytes carry, is refused before the radio is asked (it does not answer
// here): the message names the part, and its OK lists the part's invalid
// fields in the error list. The radio keeps its memory.
TEST_F(RadioWindows, InvalidDataIsRefusedBeforeTheRadioIsAskedAndItsFieldsListed) {
  const BYTES image = radio_image("v7-valid.img");
  start_radio(image);
  silence_radio();
  struct CASE {
    const char* name;
    const char* image;
    int field;   // made invalid after the load, or the image's own invalid field
    long value;  // what it is made, when made invalid
    int id;
    int message;
  };
  const CASE cases[] = {
      {"all data without a model number", "v7-no-model-number.img", F_MODEL_NUMBER_IDENTIFIER, 0, WRITE_ALL, 920},
      {"all data, a personality timer out of range", "v7-valid.img", F_CALL_IN_ABSENCE_TIMER, 99, WRITE_ALL, 922},
      {"network data, a network timer out of range", "v7-valid.img", F_TA, 5, WRITE_NETWORK, 921},
      {"personality data", "v7-valid.img", F_CALL_IN_ABSENCE_TIMER, 99, WRITE_PERSONALITY, 922},
      {"network and personality data", "v7-valid.img", F_TA, 5, WRITE_BOTH, 921},
      // The external part goes whole, whichever part the menu names.
      {"personality data, a network timer out of range", "v7-valid.img", F_TA, 5, WRITE_PERSONALITY, 921},
      {"network data, a personality timer out of range", "v7-valid.img", F_CALL_IN_ABSENCE_TIMER, 99, WRITE_NETWORK,
       922},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    empty_codeplugs();
    load(c.image);
    if (c.field != F_MODEL_NUMBER_IDENTIFIER) item(c.field).set_value(c.value);
    shown();
    last_error.set(0, 0);
    port.answers = {BOX_ANSWER_OK};
    command(c.id);
    EXPECT_EQ(shown(), std::vector<int>{c.message});
    EXPECT_EQ(last_error.category, 0);
    EXPECT_EQ(open_window(c.id), nullptr);
    kit::Window* list = open_window(ERROR_LIST_WINDOW);
    ASSERT_NE(list, nullptr);
    const std::string text = list->find("WFI_ERROR_TEXT")->text();
    EXPECT_NE(text.find(find_field_by_number(c.field)->label), std::string::npos) << text;
    close_open_error_list();
    pump();
  }
  BYTES memory = stop_radio();
  memory.resize(image.size());
  EXPECT_EQ(memory, image);
}

TEST_F(RadioWindows, RadioInformationShowsTheRadioBesideTheCodeplug) {
  start_radio(radio_image("v7-valid.img"));
  load("v7-valid.img");
  C_CP_INTERNAL& internal = current_codeplug().internal;
  command(RADIO_INFO);
  EXPECT_EQ(shown(), std::vector<int>{});
  kit::Window* info = open_window(RADIO_INFO);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->parent(), main);
  const std::pair<const char*, std::string> expected[] = {
      {"WFD_MODEL_NUMBER", VALID_MODEL},
      {"WFD_SW_VER", "R07.12"},
      {"WFD_CP_VER", "CP7.0"},
      {"WFD_SERIAL_NUMBER", "0123456789"},  // the codeplug's SERIAL_NUMBER
      {"WFD_ESN", internal.esn_text()},
      {"WFD_CODEPLUG_PART_NO", internal.part_number().get_string()},
      {"WFD_DESCRIPTION", ""},  // a model without options
      {"WFD_RAD_POWER", "1 - 25"},
      {"WFD_TX_FREQ", "136-174"},
      {"WFD_RX_FREQ", "136-174"},
  };
  for (const auto& [name, text] : expected) EXPECT_EQ(info->find(name)->text(), text) << name;
  EXPECT_EQ(window_items(), std::vector<std::string>{info->title()});
  save_picture(info->widget(), "W_RADIO_INFO");
  // Whole inside the main window at its first size, without scroll bars.
  QTest::qWait(5);
  EXPECT_EQ(shown_whole::cut_objects(*info), std::vector<std::string>{});
  save_picture(main->widget(), "W_RADIO_INFO_in_the_main_window");

  // Asked again while it is open: the same window, the radio not asked.
  silence_radio();
  command(RADIO_INFO);
  EXPECT_EQ(open_window(RADIO_INFO), info);
  EXPECT_EQ(shown(), std::vector<int>{});

  // OK closes this window, whichever the user worked in last.
  command(CALL_TIMERS);
  kit::Window* timers = open_window(CALL_TIMERS);
  ASSERT_NE(timers, nullptr);
  click(*info, "BTN_OK");
  pump();
  EXPECT_EQ(open_window(RADIO_INFO), nullptr);
  EXPECT_EQ(open_window(CALL_TIMERS), timers);
  EXPECT_EQ(window_items(), std::vector<std::string>{timers->title()});
}

// The codeplug's serial number is in the radio's letters, one byte each: the
// main window and Radio information show them as every data window does.
TEST_F(RadioWindows, TheSerialNumberShowsInTheRadiosLetters) {
  BYTES image = radio_image("v7-valid.img");
  C_CODEPLUG radio(image);
  radio.external.serial_number().set_string("N\xB0 4711\xE9");
  start_radio(encode(radio));
  read_through_dialog("WFP_ALL");
  EXPECT_EQ(shown(), std::vector<int>{25});
  EXPECT_EQ(text_of("WFD_SERIAL_NUMBER"), "N\u00b0 4711\u00e9");
  ASSERT_TRUE(enabled("WFM_RADIO_INFO"));
  command(RADIO_INFO);
  kit::Window* info = open_window(RADIO_INFO);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->find("WFD_SERIAL_NUMBER")->text(), "N\u00b0 4711\u00e9");
}

// A radio that does not answer: its error, and no window.
TEST_F(RadioWindows, ASilentRadioOpensNothing) {
  start_radio(radio_image("v7-valid.img"));
  load("v7-valid.img");
  silence_radio();
  for (int id : {RADIO_INFO, WRITE_ALL}) {
    SCOPED_TRACE(id);
    last_error.set(0, 0);
    command(id);
    EXPECT_EQ(port.boxes.size(), 1u);
    port.boxes.clear();
    EXPECT_EQ(last_error.category, 5);
    EXPECT_EQ(open_window(id), nullptr);
    EXPECT_EQ(window_items(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace radio_windows_test
