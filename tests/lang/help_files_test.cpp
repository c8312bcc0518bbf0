// The shipped help and manual files as data: every window a user can ask help
// on and every field a data window shows has its topic, in the help file of
// each program that shows it, and the index each browser lists is unambiguous.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/window_table.h"
#include "kit/store/storage.h"
#include "support/test_paths.h"

namespace help_files_test {
namespace {

namespace fs = std::filesystem;

kit::Storage open_built(std::string_view name) {
  return kit::Storage::open(fs::path(QPA_LANG_BUILD_DIR) / name);
}

// Windows that are not shown to a user as windows of their own.
bool is_help_less(const WINDOW_DEF* def) {
  return def && (def->kind == WINDOW_KIND_LABELS || def->kind == WINDOW_KIND_PRINT);
}
bool is_data_window(WINDOW_KIND kind) {
  return kind == WINDOW_KIND_NETWORK || kind == WINDOW_KIND_PERSONALITY ||
         kind == WINDOW_KIND_DETAILS;
}

const WINDOW_DEF* find_def(const EDITION& edition, std::string_view name) {
  for (const auto& def : edition.windows)
    if (!def.name.empty() && def.name == name) return &def;
  return nullptr;
}

// A window's topic: "HLP" and its name less the first letter.
std::string window_topic(std::string_view window) { return "HLP" + std::string(window.substr(1)); }
// A field's topic: its object name with "WFI" made "HLP".
std::string field_topic(std::string_view object) { return "HLP" + std::string(object.substr(3)); }

void walk_all(const std::vector<kit::ObjectSpec>& objects,
              const std::function<void(const kit::ObjectSpec&)>& visit) {
  for (const auto& object : objects) {
    visit(object);
    walk_all(object.objects, visit);
  }
}

std::string folded(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

class HelpFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    windows_ = new kit::Storage(kit::Storage::open(fs::path(QPA_LANG_SOURCE_DIR) / "w_dealer.en"));
    dealer_help_ = new kit::Storage(open_built("qpahlp_d.en"));
    network_help_ = new kit::Storage(open_built("qpahlp_n.en"));
  }
  static void TearDownTestSuite() {
    for (kit::Storage*& storage : {std::ref(windows_), std::ref(dealer_help_), std::ref(network_help_)}) {
      delete storage;
      storage = nullptr;
    }
  }
  void SetUp() override {
    for (const kit::Storage* storage : {windows_, dealer_help_, network_help_})
      ASSERT_EQ(storage->error(), kit::StorageError::none) << storage->error_text();
  }

  // The topics each help file must hold, with the reason for each, so that a
  // missing one names what needs it.
  static std::map<std::string, std::string> required(bool network) {
    const EDITION& dealer = dealer_edition();
    const EDITION& net = network_edition();
    std::map<std::string, std::string> topics;
    for (const auto& window : windows_->windows()) {
      const WINDOW_DEF* in_dealer = find_def(dealer, window.name);
      const WINDOW_DEF* in_network = find_def(net, window.name);
      if (is_help_less(in_dealer) || is_help_less(in_network) || window.name == "W_FATAL_ERROR")
        continue;
      const bool network_own = window.name == net.main_window || (in_network && !in_dealer);
      const bool shown = network ? (in_network || window.name == net.main_window ||
                                    window.name == "W_PRINT_PROGRESS")
                                 : !network_own;
      if (!shown) continue;
      topics.emplace(window_topic(window.name), "window " + window.name);
      const WINDOW_DEF* def = network ? in_network : in_dealer;
      if (!def || !is_data_window(def->kind)) continue;
      walk_all(window.objects, [&](const kit::ObjectSpec& object) {
        const FIELD_DEF* record = find_field_by_name(object.name);
        if (is_not_found(record) || record->kind == FIELD_KIND_NONE) return;
        topics.emplace(field_topic(object.name), "field " + object.name + " of " + window.name);
      });
    }
    return topics;
  }

  static kit::Storage* windows_;
  static kit::Storage* dealer_help_;
  static kit::Storage* network_help_;
};
kit::Storage* HelpFiles::windows_ = nullptr;
kit::Storage* HelpFiles::dealer_help_ = nullptr;
kit::Storage* HelpFiles::network_help_ = nullptr;

TEST_F(HelpFiles, EveryWindowAndFieldHasItsTopicInEachProgramThatShowsIt) {
  for (const bool network : {false, true}) {
    const kit::Storage& help = network ? *network_help_ : *dealer_help_;
    const auto needed = required(network);
    ASSERT_FALSE(needed.empty());
    for (const auto& [name, why] : needed) {
      const kit::HelpTopic* topic = help.topic(name);
      if (!topic) {
        ADD_FAILURE() << help.origin() << " has no topic " << name << " (" << why << ")";
        continue;
      }
      EXPECT_FALSE(topic->title.empty()) << help.origin() << ": " << name;
      EXPECT_FALSE(topic->text.empty()) << help.origin() << ": " << name;
    }
  }
  // The conventional details window's Help button asks for this one.
  EXPECT_NE(dealer_help_->topic("HLP_CONVENTIONAL_DETAILS"), nullptr);
}

// A browser lists titles and finds them by their beginning in any letter case;
// its directory finds topics by name.
TEST(HelpAndManualFiles, NamesAndTitlesAreUniqueAndNothingIsEmpty) {
  for (const char* file : {"qpahlp_d.en", "qpahlp_n.en", "qpaumd.en", "qpaumn.en"}) {
    const kit::Storage storage = open_built(file);
    ASSERT_EQ(storage.error(), kit::StorageError::none) << storage.error_text();
    EXPECT_FALSE(storage.topics().empty()) << file;
    std::set<std::string> names;
    std::map<std::string, std::string> titles;
    for (const auto& topic : storage.topics()) {
      EXPECT_TRUE(names.insert(topic.name).second) << file << ": topic " << topic.name << " twice";
      const auto [at, added] = titles.emplace(folded(topic.title), topic.name);
      EXPECT_TRUE(added) << file << ": " << topic.name << " and " << at->second << " share the title \""
                         << topic.title << '"';
      EXPECT_FALSE(topic.title.empty()) << file << ": " << topic.name;
      EXPECT_LE(topic.title.size(), 256u) << file << ": " << topic.name;
      EXPECT_FALSE(topic.text.empty()) << file << ": " << topic.name;
    }
  }
}

}  // namespace
}  // namespace help_files_test
