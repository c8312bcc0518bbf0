/*
 * Checks the list of invalid fields and the boxes that report them: which entries add keeps, how
 * list_text and field_text name a field by window title and label or by a column caption, which
 * message report_field_error shows for each error type, and how step_invalid_fields walks a list.
 * SetUp builds a message table whose texts are "m" plus their number, some with %s slots, so each
 * expected box text can be read from the numbers. SCRIPTED_PORT records every box; its answers
 * list supplies a cancel (0) where a test needs one. TearDown resets the shared invalid_field_list
 * and more_follow_flag so no test sees another's state.
 */
#include <gtest/gtest.h>

#include <map>

#include "codeplug/depend_list.h"
#include "codeplug/edition.h"
#include "codeplug/field_def.h"
#include "codeplug/window_table.h"
#include "services/messages.h"
#include "support/scripted_port.h"

namespace depend_list_test {
namespace {

// Fields used below: 42 CALL_IN_ABSENCE_ENABLE and 43 CALL_IN_ABSENCE_TIMER
// (window W_CALL_TIMERS, 20008), 3 ACCESS_AUTHORISATION (a table, window
// 20018) with its columns 5 and 6, 252 SERIAL_NUMBER (no window title).
class DependList : public ::testing::Test {
 protected:
  // The numbers in the loop get plain texts; the entries set after it take %s slots, 31 five of
  // them, which report_field_error fills with names.
  void SetUp() override {
    MESSAGE_TABLE table;
    for (int n : {27, 28, 29, 30, 32, 33, 34, 121, 123, 124})
      table[n] = "m" + std::to_string(n);
    table[27] = "m27 %s";
    table[134] = "m134 %s";
    table[30] = "m30 %s";
    table[31] = "m31 %s%s%s%s%s";
    table[133] = "m133 %s";
    set_message_table(std::make_shared<const MESSAGE_TABLE>(table));
    set_edition(dealer_edition());
    label(42, "Enable", 20008);
    label(43, "Timer", 20008);
    label(3, "Access", 20018);
    label(5, "Class", 20018);
    label(6, "Ident", 20018);
    label(252, "Serial number", 0);
    find_window_by_id(20008)->title = "Call timers";
    find_window_by_id(20018)->title = "Access authorisation";
    invalid_field_list.clear();
  }
  void TearDown() override {
    set_message_table(nullptr);
    free_field_labels();
    free_window_titles();
    set_edition(EDITION{});
    set_field_item_resolver(nullptr);
    invalid_field_list.clear();
    more_follow_flag = 0;
  }
  // Sets both the label and the window of a field; window 0 leaves the field with no window title,
  // so it is named by its label alone.
  static void label(int field, const char* text, int window) {
    find_field_by_number(field)->label = text;
    find_field_by_number(field)->window_id = window;
  }
  SCRIPTED_PORT port;
};

// Entries with NO_FIELD or a zero flag are dropped, repeats are kept; next keeps returning nullptr
// past the end, and a disabled list still accepts add.
TEST_F(DependList, AddSkipsUnnamedFieldsAndZeroFlagsButKeepsRepeats) {
  C_DEPEND_LIST list;
  list.add(NO_FIELD, 1, -1, -1);
  list.add(12, 0, -1, -1);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.first(), nullptr);
  list.add(43, 1, -1, -1);
  list.add(43, 1, -1, -1);
  list.add(3, 1, 2, 0);
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.first()->field, 43);
  EXPECT_EQ(list.next()->field, 43);
  EXPECT_EQ(list.next()->row, 2);
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_EQ(list.next(), nullptr);
  EXPECT_EQ(list.is_enabled(), 1);
  list.set_enabled(0);
  list.add(42, 1, -1, -1);  // adding does not look at the switch
  EXPECT_EQ(list.count(), 4);
}

// Plain fields read "window title - label"; a table cell (row 1, column 0) gives its column's
// caption, and the table itself its label without the window title.
TEST_F(DependList, ListTextAndFieldTextForms) {
  C_DEPEND_LIST list;
  list.add(43, 1, -1, -1);
  list.add(43, 1, -1, -1);
  list.add(3, 1, 1, 0);    // a table cell: the column's caption
  list.add(3, 1, -1, -1);  // the table as a whole
  list.add(252, 1, -1, -1);
  EXPECT_EQ(list.list_text(),
            "Call timers - Timer\nCall timers - Timer\nClass\nAccess\nSerial number\n");

  EXPECT_EQ(field_text(43), "Call timers - Timer\n");
  EXPECT_EQ(field_text(3), "Access\n");
  EXPECT_EQ(field_text(252), "Serial number\n");
  find_field_by_number(42)->label = "On - off";
  EXPECT_EQ(field_text(42), "On - off\n");
}

// Every call returns 1 and empties invalid_field_list, whatever it shows; types 1 and 11 show
// nothing; for types 0 and 4 a table field picks another message (134, 133).
TEST_F(DependList, ReportShowsTheMessageOfEachTypeAndAlwaysClearsTheList) {
  struct CASE {
    int type;
    int field;
    int shown;  // message number of the box, -2 for none
    std::string text;
    bool ask;
  };
  const std::vector<CASE> cases = {
      {0, 43, 27, "m27 Timer", false},
      {0, 3, 134, "m134 Access", false},
      {1, 43, -2, "", false},
      {2, 43, 28, "m28", false},
      {3, 43, 29, "m29", false},
      {4, 43, 31, "m31 Timer\n\n\nCall timers - Enable\n", false},
      {4, 3, 133, "m133 Access", false},
      {5, 43, 30, "m30 Timer", false},
      {6, 43, 32, "m32\n\nCall timers - Enable\n\nm33\n", true},
      {7, 43, 34, "m34\n\nCall timers - Enable\n", false},
      {8, 43, 123, "m123", false},
      {9, 43, 124, "m124", false},
      {11, 43, -2, "", false},
  };
  // Field 42 is added first so the types that list dependent fields (4, 6, 7) have one to name,
  // "Call timers - Enable".
  for (const CASE& c : cases) {
    port.boxes.clear();
    invalid_field_list.add(42, 1, -1, -1);
    EXPECT_EQ(report_field_error(c.type, c.field), 1) << c.type;
    EXPECT_EQ(invalid_field_list.count(), 0) << c.type;
    if (c.shown == -2) {
      EXPECT_TRUE(port.boxes.empty()) << c.type;
      continue;
    }
    ASSERT_EQ(port.boxes.size(), 1u) << c.type;
    EXPECT_EQ(port.boxes[0].text_number, c.shown) << c.type;
    EXPECT_EQ(port.boxes[0].text, c.text) << c.type;
    EXPECT_EQ(port.boxes[0].ask, c.ask) << c.type;
    EXPECT_EQ(port.boxes[0].title, "") << c.type;
  }
}

// The flag appends m121 and makes the box ask; with no scripted answer the box counts as OK, and
// the flag is cleared after every call.
TEST_F(DependList, TheMoreFollowNoteAddsCancelOnceAndTheAnswerIsKept) {
  more_follow_flag = 1;
  port.answers = {0};
  EXPECT_EQ(report_field_error(0, 43), 1);
  EXPECT_EQ(port.boxes.back().text, "m27 Timer\nm121");
  EXPECT_TRUE(port.boxes.back().ask);
  EXPECT_EQ(last_box_answer, 0);
  EXPECT_EQ(more_follow_flag, 0);

  more_follow_flag = 1;
  report_field_error(7, 43);
  EXPECT_EQ(port.boxes.back().text, "m34\n\n\nm121");
  EXPECT_EQ(last_box_answer, BOX_ANSWER_OK);

  more_follow_flag = 1;
  report_field_error(2, 43);  // shown without the note, which is used up all the same
  EXPECT_FALSE(port.boxes.back().ask);
  EXPECT_EQ(more_follow_flag, 0);
}

// Cancel on type 6's question is the one case returning 0; the list is still emptied.
TEST_F(DependList, CancelOnTheDependentsQuestionReturnsZero) {
  invalid_field_list.add(42, 1, -1, -1);
  port.answers = {0};
  EXPECT_EQ(report_field_error(6, 43), 0);
  EXPECT_EQ(invalid_field_list.count(), 0);
  EXPECT_EQ(last_box_answer, 0);
}

TEST_F(DependList, WithoutAMessageTableTheFallbackIsShown) {
  set_message_table(nullptr);
  report_field_error(0, 43);
  report_field_error(6, 43);
  ASSERT_EQ(port.boxes.size(), 2u);
  for (const auto& box : port.boxes) {
    EXPECT_EQ(box.text, FALLBACK_MESSAGE);
    EXPECT_FALSE(box.ask);
  }
}

// In mode 0 every entry gets a box, all but the last asking with m121; a cancel stops after that
// box and the list is emptied anyway.
TEST_F(DependList, ShowWalkGivesOneBoxPerEntryUntilCancel) {
  C_DEPEND_LIST list;
  for (int f : {43, 42, 3}) list.add(f, 1, -1, -1);
  step_invalid_fields(0, list);
  ASSERT_EQ(port.boxes.size(), 3u);
  EXPECT_EQ(port.boxes[0].text, "m34\n\nCall timers - Timer\n\nm121");
  EXPECT_TRUE(port.boxes[0].ask);
  EXPECT_TRUE(port.boxes[1].ask);
  EXPECT_EQ(port.boxes[2].text, "m34\n\nAccess\n");
  EXPECT_FALSE(port.boxes[2].ask);
  EXPECT_EQ(list.count(), 0);

  port.boxes.clear();
  for (int f : {43, 42, 3}) list.add(f, 1, -1, -1);
  port.answers = {0};
  step_invalid_fields(0, list);
  EXPECT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(list.count(), 0);
}

// An item that is invalid until told otherwise and reports like a real one.
struct STUB_ITEM : C_CODE {
  using C_CODE::C_CODE;
  // Kept false until a test sets it, so the item fails every validation and counts each call in
  // validations.
  bool valid = false;
  int validations = 0;
  bool validate(int report) override {
    ++validations;
    if (!valid && report) report_field_error(CHECK_INVALID, id);
    return valid;
  }
};

class RecheckWalk : public DependList {
 protected:
  void SetUp() override {
    DependList::SetUp();
    // Maps a field number to its stub item in the map, nullptr for any other field; the bool
    // argument is ignored.
    set_field_item_resolver([this](const FIELD_DEF& r, bool) -> C_CODE* {
      auto it = items.find(r.number);
      return it == items.end() ? nullptr : &it->second;
    });
    items.emplace(43, STUB_ITEM(43));
    items.emplace(42, STUB_ITEM(42));
    list.add(43, 1, -1, -1);
    list.add(42, 1, -1, -1);
  }
  std::map<int, STUB_ITEM> items;
  C_DEPEND_LIST list;
};

// No window shows the fields: each is named by its window, as the error list
// names it, and no value is asked for.
TEST_F(RecheckWalk, ShowsEachStillInvalidFieldWithTheNoteOnAllButTheLast) {
  // Mode 4 revalidates each entry: both stubs are still invalid, so two boxes, the note only on
  // the first.
  step_invalid_fields(4, list);
  ASSERT_EQ(port.boxes.size(), 2u);
  EXPECT_EQ(port.boxes[0].text, "m34\n\nCall timers - Timer\n\nm121");
  EXPECT_TRUE(port.boxes[0].ask);
  EXPECT_EQ(port.boxes[1].text, "m34\n\nCall timers - Enable\n");
  EXPECT_FALSE(port.boxes[1].ask);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(more_follow_flag, 0);
}

TEST_F(RecheckWalk, CancelLeavesTheRestUnchecked) {
  port.answers = {0};
  step_invalid_fields(4, list);
  EXPECT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(items.at(42).validations, 0);
  EXPECT_EQ(list.count(), 0);
}

// A cancel left in last_box_answer does not stop the walk: 43 now passes without a box and 42 is
// still validated once and shown.
TEST_F(RecheckWalk, AnOldCancelDoesNotStopANewWalk) {
  last_box_answer = 0;  // some earlier box was cancelled
  items.at(43).valid = true;
  step_invalid_fields(4, list);
  EXPECT_EQ(items.at(42).validations, 1);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text, "m34\n\nCall timers - Enable\n");
}

// Mode 1 validates nothing and shows no box; it only empties the list.
TEST_F(RecheckWalk, OtherModesOnlyClearTheList) {
  step_invalid_fields(1, list);
  EXPECT_TRUE(port.boxes.empty());
  EXPECT_EQ(items.at(43).validations, 0);
  EXPECT_EQ(list.count(), 0);
}

}  // namespace
}  // namespace depend_list_test
