// Field labels, window titles and tuning-window records taken from a window
// file, and the tuning-field table.
#include "editor/field_labels.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/window_table.h"
#include "editor/window_storage.h"
#include "kit/ui/application.h"
#include "support/ordinary_user.h"

namespace field_labels_test {
namespace {

namespace fs = std::filesystem;

// A data window, a counters window (id 20021), a dialog, three tuning windows
// (one without a title), a label window and a print window.
constexpr const char* WINDOW_FILE = R"(
windows:
  - name: W_TEST_DIALOG
    title: A dialog
    objects:
      - {class: prompt, name: WFP_TGG, text: Dialog caption}
      - {class: integer, name: WFI_TGG}
  - name: W_TEST_DATA
    title: Call settings
    objects:
      - {class: prompt, name: WFP_CALL_IN_ABSENCE_TIMER, text: Absence timer}
      - {class: integer, name: WFI_CALL_IN_ABSENCE_TIMER}
      - {class: prompt, name: WFP_ACOUSTIC_FEEDBACK, text: Not the check box's caption}
      - {class: check_box, name: WFI_ACOUSTIC_FEEDBACK, text: Acoustic feedback}
      - class: group
        name: WFI_NETWORK_TYPE
        text: Network type
        objects:
          - {class: radio_button, name: WFB_0, text: Standard}
          - {class: radio_button, name: WFB_1, text: Special}
      - class: group
        name: WFG_OPTIONS
        text: Options
        objects:
          - {class: prompt, name: WFP_HOME_ZONE, text: XC zone}
          - {class: integer, name: WFI_HOME_ZONE}
          - class: group
            name: WFG_INNER
            text: Inner
            objects:
              - {class: prompt, name: WFP_NI, text: Inner field}
              - {class: integer, name: WFI_NI}
              - class: group
                name: WFG_DEEP
                text: Deep
                objects:
                  - {class: prompt, name: WFP_NR, text: Too deep}
                  - {class: integer, name: WFI_NR}
      - {class: integer, name: WFI_TGI}
      - {class: prompt, name: WFP_TX_POWER_LEVEL, text: Power}
      - {class: combo_box, name: WFI_TX_POWER_LEVEL}
      - class: table
        name: WFI_ADDRESS_BOOK
        objects:
          - class: table_record
            name: WFI_ADDRESS_BOOK_RECORD
            objects:
              - {class: prompt, name: WFP_ABK_RING_TONE, text: Ring tone}
              - {class: integer, name: WFI_ABK_RING_TONE}
              - {class: prompt, name: WFP_ABK_SHORTFORM_NUMBER, text: Number}
              - {class: string, name: WFI_ABK_SHORTFORM_NUMBER}
  - name: W_TEST_COUNTERS
    title: Counters
    objects:
      - class: group
        name: WFG_CONTINUOUS
        text: Continuous
        objects:
          - {class: prompt, name: WFP_NC1_CONTINUOUS, text: NC1}
          - {class: integer, name: WFI_NC1_CONTINUOUS}
          - {class: prompt, name: WFP_NV_CONTINUOUS, text: NV}
          - {class: integer, name: WFI_NV_CONTINUOUS}
          - {class: prompt, name: WFP_NX1_CONTINUOUS, text: NX1}
          - {class: integer, name: WFI_NX1_CONTINUOUS}
      - class: group
        name: WFG_TIME_SHARED
        text: Time shared
        objects:
          - {class: prompt, name: WFP_ND1, text: ND1}
          - {class: integer, name: WFI_ND1}
          - {class: prompt, name: WFP_NE, text: C}
          - {class: integer, name: WFI_NE}
          - {class: prompt, name: WFP_NT, text: Nc}
          - {class: integer, name: WFI_NT}
      - {class: prompt, name: WFP_NZ1, text: XC}
      - {class: integer, name: WFI_NZ1}
  - name: W_TEST_TUNE_A
    title: RF power
    objects:
      - {class: integer, name: WFI_TUNEFP1H}
  - name: W_TEST_TUNE_UNTITLED
    title: ""
    objects: []
  - name: W_TEST_TUNE_B
    title: Modulation
    objects: []
  - name: W_TEST_LABELS
    title: Captions
    objects:
      - {class: prompt, name: WFP_ANN_FLEET_TYPE, text: Fleet type}
      - {class: string, name: WFI_SERIAL_NUMBER, value: Serial number}
      - class: group
        name: WFG_MORE
        text: More
        objects:
          - {class: prompt, name: WFP_TX_POWER_LEVEL, text: Transmit power}
          - {class: prompt, name: WFP_ABK_SHORTFORM_NUMBER, text: Address book - number}
      - {class: prompt, name: WFP_MODEL_NUMBER_IDENTIFIER, text: ""}
      - {class: integer, name: WFI_KCP, value: "5"}
      - {class: prompt, name: WFP_SHORTFORM_ENHANCED_ENABLED, text: A field of no kind}
  - name: W_TEST_PRINT
    title: Print captions
    objects:
      - {class: string, name: WFI_MCP, value: MCP value}
)";

// The same windows another language might hold: fewer captions, one tuning window.
constexpr const char* OTHER_WINDOW_FILE = R"(
windows:
  - name: W_TEST_DATA
    title: Anrufe
    objects:
      - {class: prompt, name: WFP_TGI, text: Gruppe}
      - {class: integer, name: WFI_TGI}
      - {class: integer, name: WFI_CALL_IN_ABSENCE_TIMER}
  - name: W_TEST_TUNE_B
    title: Modulation
    objects: []
)";

// Every record's run-time words, to put back after a test.
struct RECORD_STATE {
  FIELD_KIND kind;
  int window_id;
};

std::vector<FIELD_DEF*> all_records() {
  std::vector<FIELD_DEF*> records;
  for (int n = 0; n <= FIELD_COUNT; ++n) records.push_back(find_field_by_number(n));
  for (int n = 0; n < TUNING_FIELD_COUNT; ++n)
    records.push_back(find_field_by_number(TUNING_FIELD_FIRST + n));
  return records;
}

class FieldLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    for (FIELD_DEF* r : all_records()) saved_.push_back({r->kind, r->window_id});
    use_window_file(WINDOW_FILE);
    set_edition(EDITION{.windows = windows_});
  }
  void TearDown() override {
    set_edition(dealer_edition());
    free_field_labels();
    const std::vector<FIELD_DEF*> records = all_records();
    for (std::size_t i = 0; i < records.size(); ++i) {
      records[i]->kind = saved_[i].kind;
      records[i]->window_id = saved_[i].window_id;
    }
    tuning_window_count = 0;
    window_storage.reset();
  }

  // Writes the text as the window file and opens it as the program does.
  void use_window_file(const char* text) {
    const fs::path path = folder_ / "w_test.en";
    std::ofstream(path) << text;
    const std::vector<fs::path> folders = {folder_};
    window_storage = std::make_shared<const kit::Storage>(kit::Storage::open("w_test.en", folders));
    ASSERT_EQ(window_storage->error(), kit::StorageError::none) << window_storage->error_text();
  }

  static const FIELD_DEF& field(int number) { return *find_field_by_number(number); }

  std::array<WINDOW_DEF, 10> windows_ = {
      window_record(WINDOW_KIND_DIALOG, 20034, "W_TEST_DIALOG"),
      window_record(WINDOW_KIND_PERSONALITY, 20009, "W_TEST_DATA"),
      window_record(WINDOW_KIND_NETWORK, 20021, "W_TEST_COUNTERS"),
      window_record(WINDOW_KIND_PERSONALITY, 20010, "W_TEST_MISSING"),
      window_record(WINDOW_KIND_TUNING, 20044, "W_TEST_TUNE_A"),
      window_record(WINDOW_KIND_TUNING, 20026, "W_TEST_TUNE_UNTITLED"),
      window_record(WINDOW_KIND_TUNING, 20027, "W_TEST_TUNE_B"),
      window_record(WINDOW_KIND_LABELS, 0, "W_TEST_LABELS"),
      window_record(WINDOW_KIND_PRINT, 22000, "W_TEST_PRINT"),
      WINDOW_DEF{},
  };
  const ordinary_user::FOLDER folder_{"labels"};
  std::vector<RECORD_STATE> saved_;
};

struct LABEL_CASE {
  int field;
  const char* label;
  int window_id;
};

void expect_labels(const std::vector<LABEL_CASE>& cases) {
  for (const LABEL_CASE& c : cases) {
    const FIELD_DEF& r = *find_field_by_number(c.field);
    SCOPED_TRACE(std::string(r.name));
    EXPECT_EQ(r.label, c.label);
    EXPECT_EQ(r.window_id, c.window_id);
  }
}

TEST_F(FieldLabels, DataWindowFieldsTakeTheirCaptionsAndWindowId) {
  load_field_labels();
  expect_labels({
      {F_CALL_IN_ABSENCE_TIMER, "Absence timer", 20009},  // its "WFP_" prompt
      {F_ACOUSTIC_FEEDBACK, "Acoustic feedback", 20009},  // a check box's own text
      {F_NETWORK_TYPE, "Network type", 20009},            // a radio group's own text
      {F_ADDRESS_BOOK, "Call settings", 20009},           // a table: the window's title
      {F_HOME_ZONE, "XC zone", 20009},                    // no counter suffix outside 20021
      {F_NI, "Inner field", 20009},                       // two groups deep
      {F_NR, "", 0},                                      // three groups deep: not reached
      {F_TGI, "", 20009},                                 // no prompt: only the window id
      {F_TGG, "", 0},                                     // dialogs are not loaded
  });
  EXPECT_EQ(find_window_by_name("W_TEST_DATA")->title, "Call settings");
  EXPECT_EQ(find_window_by_name("W_TEST_DIALOG")->title, "");
}

TEST_F(FieldLabels, CountersTakeTheirGroupsCaptionByTheSecondCharacter) {
  load_field_labels();
  expect_labels({
      {F_NC1_CONTINUOUS, "NC1 Continuous", 20021},
      {F_NV_CONTINUOUS, "NV Continuous", 20021},
      {F_NX1_CONTINUOUS, "NX1 Continuous", 20021},
      {F_ND1, "ND1", 20021},
      {F_NE, "C", 20021},             // shorter than two characters
      {F_NT, "Nc", 20021},            // the letters are compared as they are
      {F_NZ1, "XC Counters", 20021},  // outside a group the parent is the window
  });
}

TEST_F(FieldLabels, LabelWindowsCaptionUnshownFieldsWithWindowIdZero) {
  load_field_labels();
  expect_labels({
      {F_ANN_FLEET_TYPE, "Fleet type", 0},      // a prompt
      {F_SERIAL_NUMBER, "Serial number", 0},    // a string field
      {F_TX_POWER_LEVEL, "Transmit power", 0},  // the later window wins over the data window
      {F_MCP, "MCP value", 0},                  // a print window
      {F_MODEL_NUMBER_IDENTIFIER, "", 0},       // no text
      {F_KCP, "", 0},                           // neither prompt nor string
      {F_SHORTFORM_ENHANCED_ENABLED, "", 0},    // a record without kind
  });
}

TEST_F(FieldLabels, ColumnsTakeTheirTablesWindowIdThroughTheMap) {
  load_field_labels();
  expect_labels({
      // Never reached inside the table: no caption from the table's prompt.
      {F_ABK_RING_TONE, "", 20009},
      // Captioned by the label window, which gives id 0; the map then gives the table's.
      {F_ABK_SHORTFORM_NUMBER, "Address book - number", 20009},
  });
  // Every column follows its table, whichever window the table is on.
  for (const FIELD_COLUMN_PAIR& pair : field_column_map())
    EXPECT_EQ(field(pair.column).window_id, field(pair.table).window_id) << pair.column;
}

TEST_F(FieldLabels, TuningWindowsFillTheRecordsFrom32000InTableOrder) {
  load_field_labels();
  EXPECT_EQ(tuning_window_count, 2);
  const FIELD_DEF& first = field(32000);
  EXPECT_EQ(first.kind, FIELD_KIND_TUNING_WINDOW);
  EXPECT_EQ(first.label, "RF power");
  EXPECT_EQ(first.window_id, 20044);
  // The window without a title uses no record.
  const FIELD_DEF& second = field(32001);
  EXPECT_EQ(second.kind, FIELD_KIND_TUNING_WINDOW);
  EXPECT_EQ(second.label, "Modulation");
  EXPECT_EQ(second.window_id, 20027);
  EXPECT_EQ(field(32002).kind, FIELD_KIND_NONE);
  EXPECT_EQ(find_window_by_name("W_TEST_TUNE_A")->title, "RF power");
}

TEST_F(FieldLabels, AWindowTheFileLacksIsSkipped) {
  WINDOW_DEF* missing = find_window_by_name("W_TEST_MISSING");
  missing->title = "left from before";
  load_field_labels();
  EXPECT_EQ(missing->title, "");
  // The windows after it are loaded.
  EXPECT_EQ(find_window_by_name("W_TEST_PRINT")->title, "Print captions");
}

TEST_F(FieldLabels, WithoutAWindowFileNothingIsLabelled) {
  struct CASE {
    const char* what;
    std::shared_ptr<const kit::Storage> storage;
  };
  const CASE cases[] = {
      {"none open", nullptr},
      {"not found", std::make_shared<const kit::Storage>(
                        kit::Storage::open("w_none.en", std::vector<fs::path>{folder_}))},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    find_window_by_name("W_TEST_DATA")->title = "stale";
    window_storage = c.storage;
    load_field_labels();
    EXPECT_EQ(find_window_by_name("W_TEST_DATA")->title, "");
    EXPECT_EQ(field(F_CALL_IN_ABSENCE_TIMER).label, "");
    EXPECT_EQ(tuning_window_count, 0);
  }
}

TEST_F(FieldLabels, LoadingAgainReplacesEveryLabel) {
  load_field_labels();
  std::vector<std::string> first_labels;
  for (const FIELD_DEF* r : all_records()) first_labels.push_back(r->label);
  // The same file again: the same labels, no suffix twice, no extra tuning records.
  load_field_labels();
  std::vector<std::string> again;
  for (const FIELD_DEF* r : all_records()) again.push_back(r->label);
  EXPECT_EQ(again, first_labels);
  EXPECT_EQ(tuning_window_count, 2);

  // Another language: what it does not caption loses the first file's caption.
  use_window_file(OTHER_WINDOW_FILE);
  load_field_labels();
  expect_labels({
      {F_TGI, "Gruppe", 20009},
      {F_CALL_IN_ABSENCE_TIMER, "", 20009},
      {F_NC1_CONTINUOUS, "", 20021},  // its window is missing: the window id stays
      {F_ANN_FLEET_TYPE, "", 0},
      {F_ADDRESS_BOOK, "", 20009},
  });
  EXPECT_EQ(find_window_by_name("W_TEST_DATA")->title, "Anrufe");
  EXPECT_EQ(find_window_by_name("W_TEST_COUNTERS")->title, "");
  EXPECT_EQ(tuning_window_count, 1);
  EXPECT_EQ(field(32000).label, "Modulation");
  EXPECT_EQ(field(32001).label, "");
}

TEST_F(FieldLabels, MoreThanTwentyTuningWindowsAreAnInternalError) {
  std::array<WINDOW_DEF, 22> tuning{};
  for (std::size_t i = 0; i < 20; ++i)
    tuning[i] = window_record(WINDOW_KIND_TUNING, 20300 + static_cast<int>(i), "W_TEST_TUNE_A");
  set_edition(EDITION{.windows = std::span(tuning).first(21)});
  load_field_labels();
  EXPECT_EQ(tuning_window_count, 20);
  EXPECT_EQ(field(32019).window_id, 20319);

  tuning[20] = window_record(WINDOW_KIND_TUNING, 20320, "W_TEST_TUNE_A");
  set_edition(EDITION{.windows = tuning});
  EXPECT_EXIT(load_field_labels(), ::testing::ExitedWithCode(255), "C_FIELD, 957");
}

TEST(TuneFields, FoundByTheKeyFromTheNinthCharacter) {
  struct CASE {
    const char* name;
    const char* key;  // "" for the zero record
    int kind;
    int point;
    int high;
  };
  const CASE cases[] = {
      {"WFP_ABCDFP7L", "FP7L", 1, 6, 0},
      {"WFI_ABCDFP3H", "FP3H", 1, 2, 1},
      {"WFI_TUNECOARSE", "COARSE", 1, 3, 1},  // the first record
      {"WFI_TUNEDTMF", "DTMF", 5, 0, 0},
      {"WFI_TUNEMPT", "MPT", 6, 0, 0},
      {"WFI_TUNERATN12", "RATN12", 7, 6, 0},
      {"WFI_TUNERATN20", "RATN20", 8, 6, 1},
      {"WFP_TUNEREF_OSC", "REF_OSC", 9, 6, 0},  // the last record
      {"XXX_ABCDFP7L", "", 0, 0, 0},            // another prefix
      {"WFB_ABCDFP7L", "", 0, 0, 0},
      {"WFP_FP7", "", 0, 0, 0},       // shorter than 8 characters
      {"WFP_ABCD", "", 0, 0, 0},      // no key
      {"WFP_ABCDfp7l", "", 0, 0, 0},  // the comparison keeps case
      {"WFP_ABCDFP7", "", 0, 0, 0},   // part of a key
      {"WFP_ABCDFP7LX", "", 0, 0, 0},
      {"WFP_ABCDAAAA", "", 0, 0, 0},  // before the first
      {"WFP_ABCDZZZZ", "", 0, 0, 0},  // after the last
  };
  const TUNE_FIELD_DEF* zero = find_tune_field("");
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    const TUNE_FIELD_DEF* r = find_tune_field(c.name);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, c.key);
    EXPECT_EQ(r->kind, c.kind);
    EXPECT_EQ(r->point, c.point);
    EXPECT_EQ(r->high, c.high);
    if (*c.key == '\0') {
      EXPECT_EQ(r, zero);
    }
  }
}

}  // namespace
}  // namespace field_labels_test
