// The shipped window file as data: its data and label windows replayed the way
// the program takes labels and window ids from them at start-up, and the rules
// that hold for every window it places fields in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/cp_table.h"
#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/network_items.h"
#include "codeplug/value_items.h"
#include "codeplug/window_table.h"
#include "kit/store/storage.h"
#include "support/test_paths.h"

namespace window_file_test {
namespace {

namespace fs = std::filesystem;

// Names the windows hold besides dictionary fields.
const std::set<std::string> NON_FIELD_NAMES = {
    "WFP_MIN",           "WFP_MAX",           "WFP_STEP",          "WFI_ENTRY_NO",
    "WFP_ENTRY_NO",      "WFI_NO_OF_ENTRIES", "WFP_NO_OF_ENTRIES", "WFI_RSSI_L0_LEVEL",
    "WFP_RSSI_L0_LEVEL", "WFI_RSSI_L1_LEVEL", "WFP_RSSI_L1_LEVEL", "WFI_RSSI_L2_LEVEL",
    "WFP_RSSI_L2_LEVEL",
};

// Windows whose fields are shown only for a conventional current personality,
// and those shown whatever its kind; every other data window is trunked.
const std::set<int> CONVENTIONAL_WINDOWS = {20012, 20203, 20107};
const std::set<int> EITHER_KIND_WINDOWS = {20202, 20110};

constexpr std::uint32_t EDITION_BITS = EDITION_DEALER | EDITION_NEVER_LOCKED | EDITION_NETWORK |
                                       EDITION_MODEL_SELECTED | EDITION_MODEL_OPTION;

bool is_data_window(WINDOW_KIND kind) {
  return kind == WINDOW_KIND_NETWORK || kind == WINDOW_KIND_PERSONALITY ||
         kind == WINDOW_KIND_DETAILS;
}
bool is_label_window(WINDOW_KIND kind) {
  return kind == WINDOW_KIND_LABELS || kind == WINDOW_KIND_PRINT;
}

bool starts_with(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The record a WFI_ or WFP_ name stands for, or nullptr.
const FIELD_DEF* record_of(const std::string& name) {
  if (!starts_with(name, "WFI_") && !starts_with(name, "WFP_")) return nullptr;
  std::string field = name;
  field[2] = 'I';
  const FIELD_DEF* record = find_field_by_name(field);
  return is_not_found(record) ? nullptr : record;
}

// The objects a window's child walk reaches: in order, entering groups at
// depths 0 and 1 (a group is given before its children); tables and lists
// are not entered.
void walk(const std::vector<kit::ObjectSpec>& objects, int depth, const kit::ObjectSpec* parent,
          const std::function<void(const kit::ObjectSpec&, const kit::ObjectSpec*)>& visit) {
  for (const auto& object : objects) {
    visit(object, parent);
    if (object.class_name == "group" && depth < 2) walk(object.objects, depth + 1, &object, visit);
  }
}
void walk(const kit::WindowSpec& window,
          const std::function<void(const kit::ObjectSpec&, const kit::ObjectSpec*)>& visit) {
  walk(window.objects, 0, nullptr, visit);
}

// Every object at any depth.
void walk_all(const std::vector<kit::ObjectSpec>& objects,
              const std::function<void(const kit::ObjectSpec&)>& visit) {
  for (const auto& object : objects) {
    visit(object);
    walk_all(object.objects, visit);
  }
}

const kit::ObjectSpec* find_child(const std::vector<kit::ObjectSpec>& objects,
                                  const std::string& name) {
  const kit::ObjectSpec* found = nullptr;
  walk_all(objects, [&](const kit::ObjectSpec& o) {
    if (!found && o.name == name) found = &o;
  });
  return found;
}

struct LABEL {
  std::string text;
  int window_id = 0;
  bool set = false;
};

class WindowFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_edition(dealer_edition());
    storage_ = new kit::Storage(
        kit::Storage::open(fs::path(QPA_LANG_SOURCE_DIR) / "w_dealer.en"));
  }
  static void TearDownTestSuite() {
    delete storage_;
    storage_ = nullptr;
    set_edition(EDITION{});
  }
  void SetUp() override { ASSERT_EQ(storage_->error(), kit::StorageError::none) << storage_->error_text(); }

  // The window-table records of data and label windows that the file holds.
  static std::vector<std::pair<const WINDOW_DEF*, const kit::WindowSpec*>> placed_windows() {
    std::vector<std::pair<const WINDOW_DEF*, const kit::WindowSpec*>> found;
    for (const auto& def : window_table())
      if (is_data_window(def.kind) || is_label_window(def.kind))
        if (const auto* spec = storage_->window(def.name)) found.emplace_back(&def, spec);
    return found;
  }

  // Labels and window ids as the program takes them from the windows: data
  // windows from the prompts of their fields (a check box's or radio group's
  // own text, a table's window title), the W_COUNTERS group suffix, label
  // windows from their prompts and strings; then each column the window of
  // its table. A later window overrides an earlier one.
  static std::map<int, LABEL> replay_labels() {
    std::map<int, LABEL> labels;
    for (const auto& placed_window : placed_windows()) {
      const WINDOW_DEF* def = placed_window.first;
      const kit::WindowSpec* window = placed_window.second;
      if (is_data_window(def->kind)) {
        walk(*window, [&](const kit::ObjectSpec& child, const kit::ObjectSpec* parent) {
          const FIELD_DEF* record = find_field_by_name(child.name);
          if (is_not_found(record) || record->kind == FIELD_KIND_NONE) return;
          LABEL& label = labels[record->number];
          std::optional<std::string> text;
          if (record->kind == FIELD_KIND_CHECK_BOX || record->kind == FIELD_KIND_RADIO_GROUP)
            text = child.text;
          else if (record->kind == FIELD_KIND_TABLE)
            text = window->title;
          else if (const auto* prompt = find_child(window->objects, "WFP_" + child.name.substr(4)))
            text = prompt->text;
          if (text) {
            if (def->id == 20021 && text->size() > 1 && std::string_view("CVX").find((*text)[1]) != std::string_view::npos)
              label.text = *text + " " + (parent ? parent->text : "");
            else
              label.text = *text;
            label.set = true;
          }
          label.window_id = def->id;
        });
      } else {
        walk(*window, [&](const kit::ObjectSpec& child, const kit::ObjectSpec*) {
          if (child.class_name != "prompt" && child.class_name != "string") return;
          const FIELD_DEF* record = record_of(child.name);
          if (!record || record->kind == FIELD_KIND_NONE || child.text.empty()) return;
          labels[record->number] = LABEL{child.text, 0, true};
        });
      }
    }
    for (const auto& pair : field_column_map())
      if (labels.count(pair.table)) labels[pair.column].window_id = labels[pair.table].window_id;
    return labels;
  }

  static kit::Storage* storage_;
};
kit::Storage* WindowFile::storage_ = nullptr;

// The values a radio group, choice or alarm offers: the range of its item
// in a version-7 codeplug (a column's or row field's from a row of its table).
class WindowFileChoices : public WindowFile {
 protected:
  static void SetUpTestSuite() {
    WindowFile::SetUpTestSuite();
    std::ifstream in(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-valid.img", std::ios::binary);
    image_.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_TRUE(current_codeplug().decode_image(image_));
  }

  // The values of a record's item, by its fixed range (what the current
  // codeplug allows may be narrower); empty when it has no item to ask.
  static std::set<long> values_of(const FIELD_DEF& record) {
    if (record.kind == FIELD_KIND_ALARM) return {0, 1, 2};
    C_CODE* item = nullptr;
    if (record.is_column() || record.is_row()) {
      if (C_CP_TABLE* table = table_of(record)) {
        if (table->get_row_count() == 0) table->add_row();
        item = table->cell(0, record.link());
      }
    } else {
      item = record.item();
    }
    if (!item) return {};
    long min = 0, max = 0, step = 1;
    if (C_CODE_VALUE* value = item->as_value()) {
      min = value->minimum;
      max = value->maximum;
      step = value->step;
    } else {
      item->get_range(min, max, step, 0);
    }
    std::set<long> values;
    for (long v = min; v <= max; v += std::max(step, 1L)) values.insert(v);
    return values;
  }

  static C_CP_TABLE* table_of(const FIELD_DEF& record) {
    int table = F_CONVENTIONAL_PERSONALITIES;
    if (record.is_column())
      for (const auto& pair : field_column_map())
        if (pair.column == record.number) table = pair.table;
    C_CODE* item = find_field_by_number(table)->item();
    return item ? item->as_table() : nullptr;
  }

  static std::vector<std::uint8_t> image_;
};
std::vector<std::uint8_t> WindowFileChoices::image_;

// Every WFI_ or WFP_ name of a data or label window names a dictionary record
// with a kind, or is one of the windows' own objects; nothing else is bound.
TEST_F(WindowFile, EveryFieldNameNamesARecordWithAKind) {
  for (const auto& placed_window : placed_windows()) {
    const WINDOW_DEF* def = placed_window.first;
    const kit::WindowSpec* window = placed_window.second;
    walk_all(window->objects, [&](const kit::ObjectSpec& o) {
      if (!starts_with(o.name, "WFI_") && !starts_with(o.name, "WFP_")) return;
      if (NON_FIELD_NAMES.count(o.name)) return;
      const FIELD_DEF* record = record_of(o.name);
      EXPECT_TRUE(record && record->kind != FIELD_KIND_NONE) << def->name << ": " << o.name;
    });
  }
}

// The kit hands a field's events to the program through the user function
// "callback": every bound field of a data window, each column field and each
// radio button of a group names it.
TEST_F(WindowFile, EveryFieldOfADataWindowNamesTheCallback) {
  for (const auto& placed_window : placed_windows()) {
    if (!is_data_window(placed_window.first->kind)) continue;
    const std::string window_name(placed_window.first->name);
    walk_all(placed_window.second->objects, [&](const kit::ObjectSpec& o) {
      const FIELD_DEF* record = find_field_by_name(o.name);
      if (is_not_found(record) || record->kind == FIELD_KIND_NONE) return;
      EXPECT_EQ(o.user_function, "callback") << window_name << ": " << o.name;
      if (o.class_name != "group") return;
      for (const auto& button : o.objects) {
        EXPECT_EQ(button.user_function, "callback") << o.name << ": " << button.name;
      }
    });
  }
}

// What the program takes from the windows at start-up: every field a data
// window shows gets a caption, captions are short plain texts that tell the
// fields of the data windows apart, and a label window never takes a field
// away from the data window that shows it.
TEST_F(WindowFile, LabelsReplayedFromTheWindowsAreCaptionsOfTheirOwn) {
  const auto labels = replay_labels();
  std::map<int, std::string> shown_in;  // record -> the data window that reaches it
  for (const auto& placed_window : placed_windows()) {
    const WINDOW_DEF* def = placed_window.first;
    const kit::WindowSpec* window = placed_window.second;
    EXPECT_FALSE(window->title.empty()) << def->name;
    // The softpot print fills its title with each tuning point's number.
    EXPECT_EQ(window->title.find("%d") != std::string::npos, def->name == "W_PRINT_SOFTPOT") << def->name;
    if (!is_data_window(def->kind)) continue;
    walk(*window, [&](const kit::ObjectSpec& o, const kit::ObjectSpec*) {
      const FIELD_DEF* record = find_field_by_name(o.name);
      if (!is_not_found(record) && record->kind != FIELD_KIND_NONE)
        shown_in[record->number] = std::string(def->name);
    });
  }
  std::map<std::string, int> captions;
  for (const auto& [number, label] : labels) {
    const FIELD_DEF* record = find_field_by_number(number);
    SCOPED_TRACE(std::string(record->name) + ": \"" + label.text + "\"");
    EXPECT_TRUE(label.set && !label.text.empty());
    EXPECT_LE(label.text.size(), 40u);
    EXPECT_EQ(label.text.find('&'), std::string::npos);
    const auto dash = label.text.find('-');
    if (record->is_column()) {
      // "table - column": the heading after the dash is what a table print shows.
      ASSERT_NE(dash, std::string::npos);
      EXPECT_EQ(label.text.substr(dash - 1, 3), " - ");
      EXPECT_EQ(label.text.find('-', dash + 1), std::string::npos);
      EXPECT_LE(label.text.size() - dash - 2, 19u);
    } else {
      EXPECT_EQ(dash, std::string::npos);
    }
    if (shown_in.count(number)) {
      EXPECT_EQ(label.window_id, find_window_by_name(shown_in[number])->id)
          << "taken over by a later window";
      const auto kind = find_window_by_name(shown_in[number])->kind;
      if (kind == WINDOW_KIND_NETWORK || kind == WINDOW_KIND_PERSONALITY) {
        auto [it, fresh] = captions.emplace(label.text, number);
        EXPECT_EQ(it->second, number) << "caption of " << find_field_by_number(it->second)->name << " too";
      }
    }
  }
}

// What a replay keeps is the last window's caption: every window that shows
// a field captions it alike, under the same limits.
TEST_F(WindowFile, AFieldShownTwiceHasOneCaption) {
  std::map<int, std::string> caption;
  for (const auto& placed_window : placed_windows()) {
    const WINDOW_DEF* def = placed_window.first;
    const kit::WindowSpec* window = placed_window.second;
    walk_all(window->objects, [&](const kit::ObjectSpec& o) {
      const FIELD_DEF* record = record_of(o.name);
      if (!record || o.text.empty()) return;
      SCOPED_TRACE(std::string(def->name) + ": " + o.name + " \"" + o.text + "\"");
      EXPECT_LE(o.text.size(), 40u);
      EXPECT_EQ(o.text.find('&'), std::string::npos);
      if (!is_data_window(def->kind)) return;
      auto [it, fresh] = caption.emplace(record->number, o.text);
      EXPECT_EQ(it->second, o.text);
    });
  }
}

// W_COUNTERS names a counter by its group: a prompt whose second letter is
// C, V or X is followed by its group's text, so that group must have one.
TEST_F(WindowFile, CounterPromptsThatTakeTheirGroupsNameSitInANamedGroup) {
  const auto* window = storage_->window("W_COUNTERS");
  if (!window) GTEST_SKIP() << "no W_COUNTERS yet";
  walk(*window, [&](const kit::ObjectSpec& o, const kit::ObjectSpec* parent) {
    const FIELD_DEF* record = find_field_by_name(o.name);
    if (is_not_found(record) || record->kind == FIELD_KIND_NONE) return;
    const auto* prompt = find_child(window->objects, "WFP_" + o.name.substr(4));
    ASSERT_NE(prompt, nullptr) << o.name;
    const std::string& text = prompt->text;
    if (text.size() > 1 && std::string_view("CVX").find(text[1]) != std::string_view::npos) {
      EXPECT_TRUE(parent && !parent->text.empty()) << o.name;
    }
  });
}

// Network windows only show what the dealer program may not change; a field
// of one personality kind only sits in that kind's windows.
TEST_F(WindowFile, WindowsHoldOnlyTheFieldsOfTheirKind) {
  for (const auto& placed_window : placed_windows()) {
    const WINDOW_DEF* def = placed_window.first;
    const kit::WindowSpec* window = placed_window.second;
    if (!is_data_window(def->kind)) continue;
    walk(*window, [&](const kit::ObjectSpec& o, const kit::ObjectSpec*) {
      const FIELD_DEF* record = find_field_by_name(o.name);
      if (is_not_found(record) || record->kind == FIELD_KIND_NONE) return;
      SCOPED_TRACE(std::string(def->name) + ": " + o.name);
      if (def->kind == WINDOW_KIND_NETWORK) {
        EXPECT_EQ(record->flags & EDITION_BITS, EDITION_DEALER);
      }
      if (record->mode() == 1) {
        EXPECT_FALSE(CONVENTIONAL_WINDOWS.count(def->id) || EITHER_KIND_WINDOWS.count(def->id));
      }
      if (record->mode() == 2) {
        EXPECT_TRUE(CONVENTIONAL_WINDOWS.count(def->id));
      }
      EXPECT_FALSE(record->is_column()) << "a column outside its table";
      EXPECT_EQ(record->is_row(), def->kind == WINDOW_KIND_DETAILS);
    });
  }
}

// A table field: at most one a window, holding a header and a record whose
// fields are the table's own columns, each captioned by a prompt before it.
TEST_F(WindowFile, ATableHoldsItsOwnColumns) {
  for (const auto& placed_window : placed_windows()) {
    const WINDOW_DEF* def = placed_window.first;
    const kit::WindowSpec* window = placed_window.second;
    int tables = 0;
    walk_all(window->objects, [&](const kit::ObjectSpec& o) {
      if (o.class_name != "table" && o.class_name != "UIW_TABLE") return;
      ++tables;
      SCOPED_TRACE(std::string(def->name) + ": " + o.name);
      const FIELD_DEF* table = find_field_by_name(o.name);
      ASSERT_FALSE(is_not_found(table));
      EXPECT_EQ(table->kind, FIELD_KIND_TABLE);
      std::set<int> columns;
      for (const auto& pair : field_column_map())
        if (pair.table == table->number) columns.insert(pair.column);
      std::set<int> found;
      bool header = false;
      for (const auto& part : o.objects) {
        header = header || part.class_name == "table_header";
        if (part.class_name != "table_record") continue;
        const kit::ObjectSpec* before = nullptr;
        for (const auto& field : part.objects) {
          if (starts_with(field.name, "WFI_")) {
            const FIELD_DEF* column = find_field_by_name(field.name);
            EXPECT_TRUE(columns.count(column->number)) << field.name;
            found.insert(column->number);
            EXPECT_TRUE(before && before->class_name == "prompt" &&
                        before->name == "WFP_" + field.name.substr(4))
                << field.name;
          }
          before = &field;
        }
      }
      EXPECT_TRUE(header);
      EXPECT_EQ(found, columns);
    });
    EXPECT_LE(tables, 1) << def->name;
  }
}

// The details of a conventional channel show the channel's cells in the
// order the channels' table shows them.
TEST_F(WindowFile, TheChannelDetailsFollowTheChannelsColumns) {
  std::vector<int> columns, details;  // the columns' numbers, in each window's order
  for (const auto& [def, window] : placed_windows()) {
    const std::string name(def->name);
    if (name != "W_CONVENTIONAL_PERSONALITY" && name != "W_CONV_PERSONALITY_DETAILS") continue;
    std::vector<int>& order = name == "W_CONVENTIONAL_PERSONALITY" ? columns : details;
    walk_all(window->objects, [&](const kit::ObjectSpec& o) {
      const FIELD_DEF* record = find_field_by_name(o.name);
      if (!is_not_found(record) && (record->is_column() || record->is_row())) order.push_back(record->link());
    });
  }
  ASSERT_GT(columns.size(), 2u);
  std::erase_if(details, [&](int column) { return std::find(columns.begin(), columns.end(), column) == columns.end(); });
  EXPECT_EQ(details, columns);
}

// Every data window confirms and cancels, shows the range of the current
// field, and a table window adds and deletes rows (the personality list's
// delete button has a name of its own: the program disables it when the list
// is down to one personality).
TEST_F(WindowFile, DataWindowsHaveTheirButtonsAndRangePrompts) {
  const std::map<std::string, int> commands = {
      {"BTN_OK", 10000}, {"BTN_CANCEL", 10001}, {"BTN_ADD", 10002}, {"BTN_DELETE", 10003},
      {"BTN_MPTCONV_DELETE", 10003}};
  for (const auto& placed_window : placed_windows()) {
    const WINDOW_DEF* def = placed_window.first;
    const kit::WindowSpec* window = placed_window.second;
    if (!is_data_window(def->kind)) continue;
    SCOPED_TRACE(std::string(def->name));
    bool has_table = false;
    walk_all(window->objects, [&](const kit::ObjectSpec& o) {
      has_table = has_table || o.class_name == "table" || o.class_name == "UIW_TABLE";
    });
    std::vector<std::string> needed = {"BTN_OK", "BTN_CANCEL", "WFP_MIN", "WFP_MAX", "WFP_STEP"};
    if (has_table) {
      needed.insert(needed.end(),
                    {"BTN_ADD", def->id == 20202 ? "BTN_MPTCONV_DELETE" : "BTN_DELETE"});
    }
    for (const auto& name : needed) {
      const auto* o = find_child(window->objects, name);
      ASSERT_NE(o, nullptr) << name;
      if (commands.count(name)) {
        EXPECT_EQ(o->class_name, "button") << name;
        EXPECT_EQ(o->command, commands.at(name)) << name;
      } else {
        EXPECT_EQ(o->class_name, "prompt") << name;
      }
    }
  }
}

// The window ids each record is reached by in the data windows.
std::map<int, std::set<int>> windows_of_records(
    const std::vector<std::pair<const WINDOW_DEF*, const kit::WindowSpec*>>& placed) {
  std::map<int, std::set<int>> found;
  for (const auto& placed_window : placed) {
    const WINDOW_DEF* def = placed_window.first;
    const kit::WindowSpec* window = placed_window.second;
    if (!is_data_window(def->kind)) continue;
    walk(*window, [&, id = def->id](const kit::ObjectSpec& o, const kit::ObjectSpec*) {
      const FIELD_DEF* record = find_field_by_name(o.name);
      if (!is_not_found(record) && record->kind != FIELD_KIND_NONE) found[record->number].insert(id);
    });
  }
  return found;
}

// Fields that act on each other on screen (an enabling link, two views of one
// byte, a sum and what it adds up, a callback and the fields it enables) share
// a window, and a field the program redraws by window id lives in that window.
TEST_F(WindowFile, FieldsThatActOnEachOtherShareAWindow) {
  const auto where = windows_of_records(placed_windows());
  std::vector<std::vector<int>> partners = {
      {F_CLIME_ENABLE, F_CLIM_ENABLE, F_CALL_DURATION_TIMER_MODE},
      {F_NETWORK_OPERATOR_ID_B, F_NETWORK_OPERATOR_ID_H},
      {F_RADIO_CONFIG_BYTE1_4A, F_RADIO_CONFIG_BYTE1_B_4A},
      {F_RADIO_CONFIG_BYTE2_4A, F_RADIO_CONFIG_BYTE2_B_4A},
      {F_RADIO_CONFIG_BYTE3_4A, F_RADIO_CONFIG_BYTE3_B_4A},
      {F_RADIO_CONFIG_BYTE4_4A, F_RADIO_CONFIG_BYTE4_B_4A},
      {F_RADIO_CONFIG_BYTE5_4A, F_RADIO_CONFIG_BYTE5_B_4A},
      {F_OWN_FLEET_INDIVIDUAL_NUMBER, F_OWN_UNIT_NUMBER, F_TWO_THREE_DIGIT_INDIV_DIAL, F_MPT1327_OWN_IDENT},
      {F_OWN_PREFIX, F_MPT1327_OWN_PREFIX},
      {F_ANN_OWN_FLEET_NUMBER, F_ANN_MINI_FLEET_NUMBER, F_ANN_OWN_INDV_UNIT_NUMBER, F_ANN_OWN_IDENT},
      {F_ANN_OWN_NO_PREFIX, F_ANN_OWN_PREFIX},
      {F_NETWORK_DIALLING_PLAN, F_MEP, F_FPP},
      {F_OWN_GROUP_NUMBERS, F_MPT1327_GROUP_IDENT, F_MPT1327_GROUP_PREFIX},
      {F_ANN_OWN_GROUP_NUMBERS, F_ANN_GROUP_IDENT, F_ANN_GROUP_PREFIX},
      {F_DTMF_OVERDIALING, F_MINIMUM_DTMF_TONE_DURATION, F_MIN_DTMF_INTERTONE_DURATION},
      {F_PIP_DTMF_OVERDIALING, F_PIP_MIN_DTMF_TONE_DURATION, F_PIP_DTMF_INTERTONE_DURATION},
      {F_OPEN_CHANNEL_MODE, F_OPEN_CHANNEL_CLEARDOWN_MODE},
  };
  for (int n = 0; n < FIELD_COUNT; ++n) {
    const FIELD_DEF* record = find_field_by_number(n);
    if (record->kind != FIELD_KIND_TABLE && !record->is_column() && !record->is_row() && record->link())
      partners.push_back({n, record->link()});
  }
  for (const auto& group : partners) {
    std::string names;
    for (int f : group) names += std::string(find_field_by_number(f)->name) + " ";
    if (!std::all_of(group.begin(), group.end(), [&](int f) { return where.count(f); })) continue;
    std::set<int> common = where.at(group[0]);
    for (int f : group) {
      std::set<int> both;
      std::set_intersection(common.begin(), common.end(), where.at(f).begin(), where.at(f).end(),
                            std::inserter(both, both.end()));
      common = both;
    }
    EXPECT_FALSE(common.empty()) << names;
  }

  const std::map<int, std::vector<int>> homes = {
      {20007, {F_MPT1327_OWN_IDENT, F_MPT1327_OWN_PREFIX}},
      {20010, {F_OWN_GROUP_NUMBERS, F_MPT1327_GROUP_IDENT}},
      {20117, {F_ANN_OWN_IDENT, F_ANN_MINI_FLEET_NUMBER}},
      {20118, {F_ANN_OWN_GROUP_NUMBERS}},
      {20201, {F_ADDRESS_BOOK}},
      {20202, {F_MPTCONVENTIONAL_PERSONALITY, F_PERSONALITY_TYPE}},
      {20012, {F_CONVENTIONAL_PERSONALITIES}},
      {20107, {F_DCONV_PERS_CHANNEL_NUMBER, F_DCONV_PERS_DATA_CHANNEL, F_DCONV_PERS_MONITOR,
               F_DCONV_PERS_PL_ENABLE, F_DCONV_PERS_PL_LOCK, F_DCONV_PERS_RX, F_DCONV_PERS_RX_PL,
               F_DCONV_PERS_TX, F_DCONV_PERS_TX_PL, F_DCONV_PERS_TX_POWER}},
  };
  for (const auto& [id, records] : homes) {
    const WINDOW_DEF* def = find_window_by_id(id);
    if (!storage_->window(def->name)) continue;
    for (int f : records)
      EXPECT_TRUE(where.count(f) && where.at(f).count(id)) << def->name << ": " << find_field_by_number(f)->name;
  }
  if (const auto* details = storage_->window("W_CONV_PERSONALITY_DETAILS")) {
    for (const char* name : {"WFI_ENTRY_NO", "WFI_NO_OF_ENTRIES"})
      EXPECT_NE(find_child(details->objects, name), nullptr) << name;
    const auto* help = find_child(details->objects, "BTN_HELP");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->command, 10016);
  }
}

// The MPT network window is opened for codeplugs below version 5, its
// successor from version 5: each holds only what its versions have, and a
// field both have is on both.
TEST_F(WindowFile, TheTwoNetworkWindowsSplitTheirFieldsByVersion) {
  if (!storage_->window("W_MPT_NETWORK_SPECIFIC") || !storage_->window("W_MPT_NETWORK_SPECIFIC_4"))
    GTEST_SKIP() << "not both network windows yet";
  const auto where = windows_of_records(placed_windows());
  for (const auto& [number, ids] : where) {
    if (!ids.count(20014) && !ids.count(20070)) continue;
    const FIELD_DEF* record = find_field_by_number(number);
    SCOPED_TRACE(std::string(record->name));
    const bool below_5 = record->version_from() < 5;
    const bool from_5 = record->version_below() > 5;
    EXPECT_EQ(ids.count(20014) == 1, below_5);
    EXPECT_EQ(ids.count(20070) == 1, from_5);
  }
}

// Records the program never prints from their windows (the conventional
// channel list, the personality list, the short form dialling window) are
// printed from another window, except the lists themselves.
TEST_F(WindowFile, PrintedDataIsNeverOnlyInAWindowThatIsNotPrinted) {
  const auto where = windows_of_records(placed_windows());
  const std::set<int> unprinted = {20012, 20202, 20011};
  const std::set<int> lists = {F_CONVENTIONAL_PERSONALITIES, F_MPTCONVENTIONAL_PERSONALITY, F_PERSONALITY_TYPE};
  for (const auto& [number, ids] : where) {
    if (lists.count(number)) continue;
    EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), [&](int id) { return !unprinted.count(id); }))
        << find_field_by_number(number)->name;
  }
}

// The whole file: every data and label window of the dealer program, every
// named record with a kind placed and captioned, and every record only the
// dealer program locks on a network window.
TEST_F(WindowFile, HoldsEveryDataWindowAndPlacesEveryField) {
  const auto table = window_table();
  for (int i : {17, 45, 60, 62}) ASSERT_LT(i, static_cast<int>(table.size()));
  for (int i = 17; i <= 45; ++i) EXPECT_NE(storage_->window(table[i].name), nullptr) << table[i].name;
  for (int i = 60; i <= 62; ++i) EXPECT_NE(storage_->window(table[i].name), nullptr) << table[i].name;

  std::set<int> placed, on_network_window;
  for (const auto& placed_window : placed_windows()) {
    const WINDOW_DEF* def = placed_window.first;
    const kit::WindowSpec* window = placed_window.second;
    walk_all(window->objects, [&](const kit::ObjectSpec& o) {
      if (const FIELD_DEF* record = record_of(o.name)) {
        placed.insert(record->number);
        if (def->kind == WINDOW_KIND_NETWORK) on_network_window.insert(record->number);
      }
    });
  }
  const auto labels = replay_labels();
  int with_kind = 0;
  for (int n = 0; n < FIELD_COUNT; ++n) {
    const FIELD_DEF* record = find_field_by_number(n);
    if (record->kind == FIELD_KIND_NONE) {
      EXPECT_FALSE(placed.count(n)) << record->name;
      continue;
    }
    ++with_kind;
    EXPECT_TRUE(placed.count(n)) << record->name;
    EXPECT_TRUE(labels.count(n) && labels.at(n).set) << record->name;
    if (!record->is_column() && (record->flags & EDITION_BITS) == EDITION_DEALER) {
      EXPECT_TRUE(on_network_window.count(n)) << record->name;
    }
  }
  EXPECT_EQ(with_kind, 297);
}

// A radio group, choice list or alarm group offers a WFB_n for every value
// its item takes, and nothing else.
TEST_F(WindowFileChoices, EveryValueOfAChoiceHasItsButtonOrItem) {
  int checked = 0;
  for (const auto& placed_window : placed_windows()) {
    const WINDOW_DEF* def = placed_window.first;
    const kit::WindowSpec* window = placed_window.second;
    walk_all(window->objects, [&](const kit::ObjectSpec& o) {
      const FIELD_DEF* record = find_field_by_name(o.name);
      if (is_not_found(record)) return;
      if (record->kind != FIELD_KIND_RADIO_GROUP && record->kind != FIELD_KIND_CHOICE &&
          record->kind != FIELD_KIND_ALARM)
        return;
      SCOPED_TRACE(std::string(def->name) + ": " + o.name);
      auto values = values_of(*record);
      ASSERT_FALSE(values.empty());
      // A network number of a row made below codeplug version 6 goes higher.
      if (record->number == F_ACCESS_AUTH_NETWORK || record->number == F_NDD_NETWORK)
        for (long v = 0; v <= network_no_maximum(5); ++v) values.insert(v);
      std::set<long> offered;
      for (const auto& item : o.objects) {
        if (!starts_with(item.name, "WFB_")) continue;
        EXPECT_FALSE(item.text.empty()) << item.name;
        offered.insert(std::stol(item.name.substr(4)));
      }
      EXPECT_EQ(offered, values);
      ++checked;
    });
  }
  if (checked == 0) GTEST_SKIP() << "no choices placed yet";
}

}  // namespace
}  // namespace window_file_test
