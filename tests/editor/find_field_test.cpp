// The find-field window over the real window file and labels: what it lists
// and in which order, OK on an exact label or a prefix, Enter, clicks and
// double clicks on the list, Cancel, and a window file that lacks it or its
// fields.
#include "editor/find_field.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "editor/field_labels.h"
#include "editor/text_compare.h"
#include "editor/window_storage.h"
#include "kit/ui/objects.h"
#include "tests/support/test_paths.h"
#include "editor_windows.h"

namespace find_field_test {
namespace {

namespace fs = std::filesystem;

// Drives the find-field window through its kit objects and Qt widgets. Window ids posted to the
// main window are collected in posted instead of opening anything. Because loading labels changes
// field records, the fixture saves each record's kind and window id before loading and writes them
// back afterwards, then zeroes the tuning-window count. Tests type into WFI_FIND, click or
// double-click rows of WFI_FIND_VT, or press OK or Cancel. They then check whether the window is
// still added and which ids were posted. FindFieldOwnFile swaps in a small window file to test
// access keys and an empty list, and other tests replace window_storage to test a missing window
// or missing objects. CALL_TIMERS and RADIO_FLAGS are the window ids the tests expect for the
// labels they look up.
constexpr int CALL_TIMERS = 20008;
constexpr int RADIO_FLAGS = 20016;  // a network window: only shown in this edition

// One list row: its text and the window id held as its value. Defaulted equality lets whole lists
// be compared.
struct ENTRY {
  std::string label;
  long window_id;
  bool operator==(const ENTRY&) const = default;
};

// Prints an entry as a quoted label followed by its id, so failed comparisons show readable
// values.
std::ostream& operator<<(std::ostream& out, const ENTRY& e) { return out << '"' << e.label << "\" " << e.window_id; }

class FindField : public EDITOR_WINDOWS {
 protected:
  void SetUp() override {
    EDITOR_WINDOWS::SetUp();
    // Returning here leaves saved_ empty, so TearDown's restore loop does nothing.
    if (HasFatalFailure()) return;
    // The snapshot follows the order of records(), and TearDown pairs each record with its saved
    // values by that same order.
    for (FIELD_DEF* r : records()) saved_.emplace_back(r->kind, r->window_id);
    load_field_labels();
  }
  // Loading labels fills window ids and tuning-window records: each test starts without them.
  void TearDown() override {
    EDITOR_WINDOWS::TearDown();
    free_field_labels();
    const std::vector<FIELD_DEF*> all = records();
    // The indexes line up because records() lists the same records in the same order each time it
    // is called.
    for (std::size_t i = 0; i < saved_.size(); ++i) std::tie(all[i]->kind, all[i]->window_id) = saved_[i];
    tuning_window_count = 0;
  }
  // Keeps only the type of each posted event, which tests compare with window ids; the event is
  // not dispatched.
  void to_main_window(const kit::Event& event) override { posted.push_back(event.type); }

  // Lists the ordinary records 0 to FIELD_COUNT-1, then TUNING_FIELD_COUNT tuning records starting
  // at TUNING_FIELD_FIRST.
  static std::vector<FIELD_DEF*> records() {
    std::vector<FIELD_DEF*> all;
    for (int n = 0; n < FIELD_COUNT; ++n) all.push_back(find_field_by_number(n));
    for (int n = 0; n < TUNING_FIELD_COUNT; ++n) all.push_back(find_field_by_number(TUNING_FIELD_FIRST + n));
    return all;
  }

  C_FIND_FIELD* open_find() {
    C_FIND_FIELD* window = C_FIND_FIELD::open();
    // Handles pending events after opening, so the checks that follow see the window as shown.
    pump();
    return window;
  }
  static QLineEdit* find_edit(C_FIND_FIELD& window) { return qobject_cast<QLineEdit*>(window.find("WFI_FIND")->widget()); }
  // A dynamic_cast to a reference throws std::bad_cast if WFI_FIND_VT is not a list box.
  static kit::ListBox& list(C_FIND_FIELD& window) { return dynamic_cast<kit::ListBox&>(*window.find("WFI_FIND_VT")); }
  static std::vector<ENTRY> entries(C_FIND_FIELD& window) {
    std::vector<ENTRY> all;
    for (const auto& item : list(window).children()) all.push_back({item->text(), item->value()});
    return all;
  }
  static std::string current_label(C_FIND_FIELD& window) {
    const kit::WindowObject* item = list(window).current();
    // A placeholder text stands in when no item is current, so a comparison fails readably instead
    // of reading through a null pointer.
    return item ? item->text() : std::string("(none)");
  }
  // Types the text in place of what the field holds and clicks OK.
  void find(C_FIND_FIELD& window, const QString& text) {
    // Clearing first makes the typed text replace the field. On opening, the field already holds
    // the first label.
    find_edit(window)->clear();
    QTest::keyClicks(find_edit(window), text);
    click(window, "BTN_OK");
  }

  std::vector<int> posted;
  // Kind and window id pairs, in records() order, filled by SetUp.
  std::vector<std::pair<FIELD_KIND, int>> saved_;
};

TEST_F(FindField, ListsTheLabelledFieldsOfDataWindowsSorted) {
  C_FIND_FIELD* window = open_find();
  ASSERT_NE(window, nullptr);
  const std::vector<ENTRY> listed = entries(*window);
  ASSERT_FALSE(listed.empty());
  // The list must be sorted ignoring case, judged by the same compare_no_case the window code
  // uses.
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), [](const ENTRY& a, const ENTRY& b) {
    return compare_no_case(a.label, b.label) < 0;
  }));
  // On opening, the field is filled with the first listed label.
  EXPECT_EQ(find_edit(*window)->text().toStdString(), listed.front().label);
  const auto has = [&listed](const ENTRY& e) { return std::find(listed.begin(), listed.end(), e) != listed.end(); };
  const auto has_label = [&listed](const std::string& label) {
    return std::any_of(listed.begin(), listed.end(), [&label](const ENTRY& e) { return e.label == label; });
  };
  EXPECT_TRUE(has({"Call in absence timer", CALL_TIMERS}));
  EXPECT_TRUE(has({"User absent mode", RADIO_FLAGS}));  // view-only here, and record 296
  // A table's column opens its table's window; the table itself is only its window's title.
  EXPECT_TRUE(has({"Access authorisation - Class", find_field_by_number(F_ACCESS_AUTHORISATION)->window_id}));
  EXPECT_FALSE(has_label(find_field_by_number(F_ADDRESS_BOOK)->label));
  EXPECT_FALSE(has_label("VCO attenuator"));  // record 297: only printed
}

TEST_F(FindField, AnExactLabelInAnyCaseClosesTheWindowAndOpensItsWindow) {
  // The three spellings differ only in case. Each is an exact match, so each must close the window
  // and post CALL_TIMERS exactly once.
  for (const char* typed : {"Call in absence timer", "call in absence timer", "CALL IN ABSENCE TIMER"}) {
    SCOPED_TRACE(typed);
    posted.clear();
    C_FIND_FIELD* window = open_find();
    ASSERT_NE(window, nullptr);
    // The watch reads false once the window is gone, which is how the check below shows that OK
    // closed it.
    const kit::Watched<kit::Window> watched(window);
    find(*window, typed);
    EXPECT_FALSE(watched);
    EXPECT_EQ(posted, std::vector<int>{CALL_TIMERS});
  }
}

TEST_F(FindField, APrefixSelectsTheNearestLabelAndASecondOkOpensIt) {
  enum PICK { NAMED, FIRST, LAST };
  struct CASE {
    const char* typed;
    PICK pick;
    const char* selected = "";
  };
  // A prefix selects the first label not below it. "zzz" sorts after every label, so the last
  // label is chosen; an empty text chooses the first.
  const CASE cases[] = {
      {"call in absence t", NAMED, "Call in absence timer"},
      {"User absent", NAMED, "User absent mode"},
      {"", FIRST},
      {"zzz", LAST},  // after every label
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::string("typed: ") + c.typed);
    posted.clear();
    C_FIND_FIELD* window = open_find();
    ASSERT_NE(window, nullptr);
    const std::vector<ENTRY> listed = entries(*window);
    // FIRST and LAST depend on the real labels, so the expected text is read from the list as it
    // opened.
    const std::string expected = c.pick == NAMED ? c.selected : c.pick == FIRST ? listed.front().label : listed.back().label;
    find(*window, c.typed);
    // A text that is not a whole label leaves the window open. The nearest label is selected and
    // copied into the field, and nothing is posted.
    ASSERT_TRUE(app().windows().is_added(window));
    EXPECT_EQ(current_label(*window), expected);
    EXPECT_EQ(find_edit(*window)->text().toStdString(), expected);
    EXPECT_TRUE(posted.empty());

    const kit::Watched<kit::Window> watched(window);
    // The field now holds a whole label, so this OK closes the window and posts that label's
    // window id.
    click(*window, "BTN_OK");
    EXPECT_FALSE(watched);
    ASSERT_EQ(posted.size(), 1u);
    const auto opened = std::find_if(listed.begin(), listed.end(), [&](const ENTRY& e) { return e.label == expected; });
    EXPECT_EQ(posted[0], opened->window_id);
  }
}

TEST_F(FindField, EnterInTheFieldIsOkAndCancelClosesOpeningNothing) {
  C_FIND_FIELD* window = open_find();
  ASSERT_NE(window, nullptr);
  kit::Watched<kit::Window> watched(window);
  // Typing followed by Enter acts as OK: the exact label in lower case closes the window and posts
  // RADIO_FLAGS.
  type_into(*window->find("WFI_FIND"), "user absent mode");
  EXPECT_FALSE(watched);
  EXPECT_EQ(posted, std::vector<int>{RADIO_FLAGS});

  posted.clear();
  window = open_find();
  // Pointing the watch at the new window makes the Cancel check about that window, not the one
  // already closed.
  watched = window;
  click(*window, "BTN_CANCEL");
  EXPECT_FALSE(watched);
  EXPECT_TRUE(posted.empty());
}

TEST_F(FindField, AClickedItemFillsTheFieldAndADoubleClickOpensIt) {
  C_FIND_FIELD* window = open_find();
  ASSERT_NE(window, nullptr);
  auto* widget = qobject_cast<QListWidget*>(list(*window).widget());
  ASSERT_NE(widget, nullptr);
  const std::vector<ENTRY> listed = entries(*window);
  ASSERT_GE(listed.size(), 3u);
  // The third row is used because on opening the field already holds the first label, so clicking
  // the first row would show no change.
  const ENTRY& chosen = listed[2];
  const QPoint at = widget->visualItemRect(widget->item(2)).center();

  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, at);
  pump();
  EXPECT_EQ(find_edit(*window)->text().toStdString(), chosen.label);
  EXPECT_TRUE(posted.empty());

  // Emptying the field means the double click must open its row by itself, not through the text
  // the click left behind.
  find_edit(*window)->clear();
  const kit::Watched<kit::Window> watched(window);
  QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, at);
  pump();
  EXPECT_FALSE(watched);
  EXPECT_EQ(posted, std::vector<int>{static_cast<int>(chosen.window_id)});
}

TEST_F(FindField, PictureOfTheWindow) {
  C_FIND_FIELD* window = open_find();
  ASSERT_NE(window, nullptr);
  const fs::path folder = fs::path(QPA_TEST_OUTPUT_DIR) / "w_dealer";
  fs::create_directories(folder);
  const fs::path png = folder / "W_FIND_FIELD.png";
  // An old picture is removed first, so the size check applies to this run's file.
  fs::remove(png);
  ASSERT_TRUE(window->widget()->grab().save(QString::fromStdString(png.string()), "PNG"));
  EXPECT_GT(fs::file_size(png), 1000u);
}

// A window file of its own: a field caption and a tuning-window title with access keys.
constexpr const char* ACCESS_KEY_FILE = R"(
windows:
  - name: W_FIND_FIELD
    title: Find
    objects:
      - {class: string, name: WFI_FIND, user_function: callback}
      - {class: vt_list, name: WFI_FIND_VT, user_function: compare_find_field}
      - {class: button, name: BTN_OK, text: OK, command: 10000}
  - name: W_CALL_TIMERS
    title: Timers
    objects:
      - {class: prompt, name: WFP_CALL_IN_ABSENCE_TIMER, text: "Absence &timer"}
      - {class: integer, name: WFI_CALL_IN_ABSENCE_TIMER, user_function: callback}
  - name: W_RF_POWER_TUNING
    title: "RF &power"
    objects: []
)";

// Same fixture, but with ACCESS_KEY_FILE as the window file, so only its field caption and its
// tuning-window title can be listed.
class FindFieldOwnFile : public FindField {
 protected:
  std::shared_ptr<const kit::Storage> windows() const override {
    return std::make_shared<const kit::Storage>(kit::Storage::parse(ACCESS_KEY_FILE));
  }
};

TEST_F(FindFieldOwnFile, AccessKeysAreDroppedFromFieldLabelsAndKeptInTuningTitles) {
  const int rf_power = find_window_by_name("W_RF_POWER_TUNING")->id;
  C_FIND_FIELD* window = open_find();
  ASSERT_NE(window, nullptr);
  // The caption "Absence &timer" is listed without its ampersand, while the tuning title keeps "RF
  // &power" unchanged. Each is then found by typing it in lower case.
  EXPECT_EQ(entries(*window), (std::vector<ENTRY>{{"Absence timer", CALL_TIMERS}, {"RF &power", rf_power}}));
  find(*window, "absence timer");
  EXPECT_EQ(posted, std::vector<int>{CALL_TIMERS});

  posted.clear();
  window = open_find();
  find(*window, "rf &power");
  EXPECT_EQ(posted, std::vector<int>{rf_power});
}

TEST_F(FindFieldOwnFile, WithNothingListedOkDoesNothing) {
  // With the labels freed before opening, the list is empty. OK then has nothing to match, and the
  // window stays open.
  free_field_labels();
  C_FIND_FIELD* window = open_find();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(entries(*window).empty());
  EXPECT_EQ(find_edit(*window)->text(), "");
  find(*window, "absence");
  EXPECT_TRUE(app().windows().is_added(window));
  EXPECT_TRUE(posted.empty());
}

TEST_F(FindField, AWindowTheFileLacksShowsMessage11AndOpensNothing) {
  // An empty window file has no W_FIND_FIELD. open returns null, adds no window and shows a single
  // message box, number 11.
  window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse("windows: []\n"));
  const std::size_t before = app().windows().count();
  EXPECT_EQ(C_FIND_FIELD::open(), nullptr);
  EXPECT_EQ(app().windows().count(), before);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text_number, 11);
}

TEST_F(FindField, AWindowWithoutItsListOrFieldIsAnInternalError) {
  struct CASE {
    const char* file;
    const char* place;
  };
  const CASE cases[] = {
      {"windows: [{name: W_FIND_FIELD, objects: [{class: string, name: WFI_FIND}]}]", "C_FIND, 204"},
      {"windows: [{name: W_FIND_FIELD, objects: [{class: vt_list, name: WFI_FIND_VT}]}]", "C_FIND, 207"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.place);
    window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse(c.file));
    // Building the window when W_FIND_FIELD lacks its list or its field ends the process with code
    // 255. The place text must appear in its error output. EXPECT_EXIT runs the construction in a
    // child process.
    EXPECT_EXIT(C_FIND_FIELD{}, ::testing::ExitedWithCode(255), c.place);
  }
}

}  // namespace
}  // namespace find_field_test
