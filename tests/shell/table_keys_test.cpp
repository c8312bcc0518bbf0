// A value typed into a table cell of dealertool as it ships, on a real X
// server, and the cell left in every way a user leaves it, by keys and by a
// click sent through the server: the radio written afterwards holds what was
// typed in the row it was typed in, or, where the cell refused it, the value
// typed next in the same cell.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "shell/dealertool_fixture.h"
#include "support/program_process.h"
#include "support/radio_memory.h"

namespace table_keys_test {
namespace {

using namespace program_process;
using namespace dealertool_fixture;

// Where the rows of a table are on the screen: the middle line of the first
// row, the distance from one row to the next, and how far its cells reach.
struct ROWS_SHOWN {
  int first = 0;
  int pitch = 0;
  int left = 0;
  int right = 0;
};

// The rows of the table whose current row moved one down between `before`
// and `after`: the fields over the current row went with it, so the lines of
// the two rows changed, as two bands as high as each other and one grid line
// apart. Other things that changed (the row number shown beside the table, a
// field that follows the row) are lower bands or further apart.
std::optional<ROWS_SHOWN> rows_moved(const SCREEN& before, const SCREEN& after) {
  struct BAND {
    int top, bottom, left, right;
  };
  std::vector<BAND> bands;
  for (int y = 0; y < before.height; ++y) {
    int left = -1, right = -1;
    for (int x = 0; x < before.width; ++x)
      if (before.at(x, y) != after.at(x, y)) {
        if (left < 0) left = x;
        right = x;
      }
    if (left < 0) continue;
    if (!bands.empty() && bands.back().bottom == y - 1) {
      BAND& band = bands.back();
      band.bottom = y;
      band.left = std::min(band.left, left);
      band.right = std::max(band.right, right);
    } else {
      bands.push_back({y, y, left, right});
    }
  }
  constexpr int LOWEST_ROW = 12;  // pixels: a line of text with its field around it
  for (std::size_t i = 0; i + 1 < bands.size(); ++i) {
    const BAND& a = bands[i];
    const BAND& b = bands[i + 1];
    const int height = a.bottom - a.top;
    if (height >= LOWEST_ROW && std::abs(height - (b.bottom - b.top)) <= 1 && b.top - a.bottom <= 3)
      return ROWS_SHOWN{(a.top + a.bottom) / 2, b.top - a.top, std::min(a.left, b.left), std::max(a.right, b.right)};
  }
  return std::nullopt;
}

class TableKeys;

// One way a typed cell is left.
struct LEAVING {
  const char* way;
  std::vector<std::string> window;   // the menu keys that open it
  std::vector<std::string> to_cell;  // from where the window opens with the keyboard
  const char* typed;
  // Leaves the cell; the rows found on the screen when a click needs them.
  std::function<void(TableKeys&, const ROWS_SHOWN&)> leave;
  bool click = false;
  // What the radio holds afterwards, as cpdump lines, and what it must not.
  std::vector<std::string> holds = {};
  std::vector<std::string> lacks = {};
};

// A radio read, and a table window opened by its menu keys.
class TableKeys : public DealertoolRoad, public ::testing::WithParamInterface<LEAVING> {
 public:
  void press(const std::vector<std::string>& names) { keys(main_window(), names); }
  // A click on a cell of the row (from 0), towards the row's end.
  void click_row(const ROWS_SHOWN& rows, int row) {
    x_->click(rows.left + (rows.right - rows.left) * 4 / 5, rows.first + row * rows.pitch);
  }

 protected:
  void SetUp() override {
    DealertoolRoad::SetUp();
    if (HasFatalFailure()) return;
    start_and_read();
  }
  // Opens a window by its menu keys, and waits until it is drawn.
  void open(const std::vector<std::string>& menu) {
    const SCREEN before = x_->screen();
    press(menu);
    x_->screen_changed_from(before);
  }
  // Opens the window of the case and types its value into its cell; where
  // the rows are on the screen when the case clicks one.
  ROWS_SHOWN open_and_type() {
    const LEAVING& c = GetParam();
    open(c.window);
    const ROWS_SHOWN rows = c.click ? find_rows() : ROWS_SHOWN{};
    press(c.to_cell);
    press({"ctrl+a"});
    type(main_window(), c.typed);
    return rows;
  }
  // Where the rows of the open table are: the keyboard, in row 1, goes to
  // its second cell (a field of numbers, whose Down is the table's), down a
  // row and back.
  ROWS_SHOWN find_rows() {
    press({"Tab"});
    const SCREEN first = x_->screen();
    press({"Down"});
    const SCREEN second = x_->screen_changed_from(first);
    press({"Up"});
    x_->screen_changed_from(second);
    press({"shift+Tab"});
    const std::optional<ROWS_SHOWN> rows = rows_moved(first, second);
    EXPECT_TRUE(rows.has_value()) << "no rows found on the screen";
    return rows.value_or(ROWS_SHOWN{});
  }
};

std::function<void(TableKeys&, const ROWS_SHOWN&)> by_keys(std::vector<std::string> names) {
  return [names](TableKeys& test, const ROWS_SHOWN&) { test.press(names); };
}
void click_row_3(TableKeys& test, const ROWS_SHOWN& rows) { test.click_row(rows, 2); }

void PrintTo(const LEAVING& c, std::ostream* out) { *out << c.way; }

std::string name_of(const ::testing::TestParamInfo<LEAVING>& info) {
  std::string name = info.param.way;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

const std::vector<std::string> OWN_GROUPS = {"alt+p", "t", "o"};
const std::vector<std::string> ADDRESS_BOOK = {"alt+p", "t", "a"};
// The own group numbers open with the keyboard in row 1's first cell
// (Callable); row 2's last (Group) is seven cells on, row 3's eleven.
const std::vector<std::string> TO_ROW_2_GROUP(7, "Tab");
const std::vector<std::string> TO_ROW_3_GROUP(11, "Tab");
// The address book opens on Number length, before its table: row 2's first
// cell (Number) is two fields on, then across row 1.
const std::vector<std::string> TO_ROW_2_NUMBER(5, "Tab");

// The radio's own group numbers are row 1 327 / 6050 / 99, row 2 263 / 4025
// / 94, row 3 327 / 6050 / 99. Whichever way the cell is left it is taken;
// then Enter, with nothing typed since, confirms the window.
class TypedCell : public TableKeys {};

const LEAVING TAKEN[] = {
    {"Tab from a row's last cell into the next row", OWN_GROUPS, TO_ROW_2_GROUP, "93", by_keys({"Tab"}), false,
     {"OWN_GROUP_NUMBERS[1][3]=93"}},
    {"Shift+Tab from a row's first cell into the row before", ADDRESS_BOOK, TO_ROW_2_NUMBER, "555",
     by_keys({"shift+Tab"}), false, {"ADDRESS_BOOK[1][0]=555"}},
    {"Tab from the table's last cell on to the window's next field", OWN_GROUPS, TO_ROW_3_GROUP, "98",
     by_keys({"Tab"}), false, {"OWN_GROUP_NUMBERS[2][3]=98", "OWN_GROUP_NUMBERS[0][3]=99"}},
    {"a click on another row", OWN_GROUPS, TO_ROW_2_GROUP, "93", click_row_3, true, {"OWN_GROUP_NUMBERS[1][3]=93"}},
    // The 9 typed next goes where the keyboard went, not into the cell.
    {"Ctrl+Tab from any cell on to the window's next field", OWN_GROUPS, TO_ROW_2_GROUP, "93",
     by_keys({"ctrl+Tab", "9"}), false, {"OWN_GROUP_NUMBERS[1][3]=93"}},
    {"Alt+A", OWN_GROUPS, TO_ROW_2_GROUP, "93", by_keys({"alt+a"}), false,
     {"OWN_GROUP_NUMBERS[1][3]=93", "OWN_GROUP_NUMBERS[3][3]=99"}},
    {"Alt+D", OWN_GROUPS, TO_ROW_2_GROUP, "93", by_keys({"alt+d"}), false, {"OWN_GROUP_NUMBERS[1][3]=99"},
     {"OWN_GROUP_NUMBERS[1][3]=93", "OWN_GROUP_NUMBERS[2][3]="}},
    {"Enter", OWN_GROUPS, TO_ROW_2_GROUP, "93", by_keys({"Return"}), false, {"OWN_GROUP_NUMBERS[1][3]=93"}},
};

TEST_P(TypedCell, IsWhatTheRadioHoldsInItsRow) {
  const LEAVING& c = GetParam();
  c.leave(*this, open_and_type());
  press({"Return"});
  write_all_and_exit();
  const std::string radio = cpdump_raw(saved(), 1);
  for (const std::string& line : c.holds) EXPECT_NE(radio.find(line + "\n"), std::string::npos) << line;
  for (const std::string& line : c.lacks) EXPECT_EQ(radio.find(line), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Leavings, TypedCell, ::testing::ValuesIn(TAKEN), name_of);

// A Group beyond its range is refused whichever way the cell is left, one
// way after the other: each time it is said, the row stays and the keyboard stays in
// the cell, so that 93 typed next, Enter and Enter again (OK) write that, and
// only that, to the radio: no row added or deleted, no other cell changed.
class RefusedCell : public TableKeys {};

TEST_F(RefusedCell, KeepsItsRowAndTheKeyboardWhicheverWayItIsLeft) {
  open(OWN_GROUPS);
  const ROWS_SHOWN rows = find_rows();
  press(TO_ROW_2_GROUP);
  // Each way with a value of its own: an entry refused before and typed
  // again unchanged holds Add and Delete without a word, as it holds OK.
  const std::tuple<const char*, const char*, std::function<void(TableKeys&, const ROWS_SHOWN&)>> ways[] = {
      {"Tab into the next row", "99999", by_keys({"Tab"})},
      {"a click on another row", "99998", click_row_3},
      {"Alt+A", "99997", by_keys({"alt+a"})},
      {"Alt+D", "99996", by_keys({"alt+d"})},
  };
  for (const auto& [way, refused, leave] : ways) {
    SCOPED_TRACE(way);
    press({"ctrl+a"});
    type(main_window(), refused);
    leave(*this, rows);
    answer(ERROR_TITLE);
  }
  press({"ctrl+a"});
  type(main_window(), "93");
  press({"Return", "Return"});
  write_all_and_exit();
  expect_written_back(folder_ / "read.img", saved(), "--set 'OWN_GROUP_NUMBERS[1][3]=93'");
}

// A value typed into row 2's Group and left for another window, by a click
// on it or by the Window menu, or by File, Save at once, its menu opened by
// keys or by a click: the file saved then holds the value the window shows. Call timers opens first, and the own
// group numbers over it leave its title bar in view.
class SavedCell : public TableKeys {
 protected:
  // File, Save as a radio image, the Save window opened by `menu`, and the
  // Group of row 2 of the file. The own group numbers are open with a change
  // not confirmed: Save asks first, and OK goes on.
  std::string saved_group(const std::string& name, const std::function<void()>& menu) {
    save_radio_image(name, [&] {
      if (menu)
        menu();
      else
        keys(main_window(), {"alt+f", "s"});
      answer(QUESTION_TITLE);
    });
    const std::string dump = cpdump_raw(program_ / name, 1);
    const auto at = dump.find("\nOWN_GROUP_NUMBERS[1][3]=");
    return at == std::string::npos ? "" : dump.substr(at + 25, dump.find('\n', at + 1) - at - 25);
  }
};

TEST_F(SavedCell, HoldsWhatTheWindowShowsWhicheverWayTheCellWasLeft) {
  const SCREEN empty = x_->screen();
  press({"alt+p", "t", "t"});
  // Call timers, alone in the main window's area: what differs there from
  // the area's own grey, once it is drawn. The area's grey is what most of
  // the points that changed show; a line of the area holds some of them
  // (the main window's fields above it may change too, as the keyboard
  // leaves them).
  SCREEN timers;
  int top = -1, left = 0, right = 0;
  ASSERT_TRUE(eventually([&] {
    timers = x_->screen_changed_from(empty);
    std::map<std::uint32_t, long> changed;
    for (int y = 0; y < timers.height; ++y)
      for (int x = 0; x < timers.width; ++x)
        if (timers.at(x, y) != empty.at(x, y)) ++changed[timers.at(x, y)];
    if (changed.empty()) return false;
    const std::uint32_t area =
        std::max_element(changed.begin(), changed.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    top = -1;
    for (int y = 0; y < timers.height && top < 0; ++y) {
      bool grey = false, other = false;
      for (int x = 0; x < timers.width; ++x) {
        if (timers.at(x, y) == empty.at(x, y)) continue;
        (timers.at(x, y) == area ? grey : other) = true;
      }
      if (grey && other) top = y;
    }
    if (top < 0) return false;
    left = timers.width;
    right = 0;
    for (int x = 0; x < timers.width; ++x)
      if (timers.at(x, top + 8) != empty.at(x, top + 8) && timers.at(x, top + 8) != area) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    return right > left;
  })) << "Call timers was not drawn";
  open(OWN_GROUPS);
  press(TO_ROW_2_GROUP);
  // Call timers' title bar as it shows while that window is the front one.
  const int title_x = (left + right) / 2, title_y = top + 8;
  const auto timers_in_front = [&] { return x_->screen().at(title_x, title_y) == timers.at(title_x, title_y); };
  ASSERT_FALSE(timers_in_front());
  const std::vector<std::string> own_groups_forward = {"alt+w", "Up", "Return"};
  const std::vector<std::string> timers_forward = {"alt+w", "Up", "Up", "Return"};
  // The File menu opened by a click on it, at the main window's corner: the
  // field keeps the keyboard while the menu is open. Its S is Save.
  const auto [window_x, window_y] = x_->window_place(main_window());
  const auto file_menu_clicked = [&, x = window_x, y = window_y] {
    x_->click(x + 16, y + 9);
    press({"s"});
  };
  const std::tuple<const char*, const char*, std::function<void()>, bool, std::function<void()>> ways[] = {
      {"a click on Call timers' title bar", "93", [&] { x_->click(title_x, title_y); }, true, {}},
      {"the Window menu", "92", [&] { press(timers_forward); }, true, {}},
      {"File, Save by its keys", "91", [] {}, false, {}},
      {"File, Save with a click on the menu", "90", [] {}, false, file_menu_clicked},
  };
  for (const auto& [way, typed, leave, to_timers, menu] : ways) {
    SCOPED_TRACE(way);
    press({"ctrl+a"});
    type(main_window(), typed);
    leave();
    if (to_timers)
      EXPECT_TRUE(eventually(timers_in_front)) << "Call timers did not come forward";
    else
      EXPECT_FALSE(timers_in_front());
    EXPECT_EQ(saved_group(std::string(typed) + ".rad", menu), typed) << log();
    press(own_groups_forward);
  }
  exit_and_wait();
}

// A table worked by keys alone: row 2 of the own group numbers deleted, a
// row added and filled, the window confirmed; the radio written then holds
// exactly those rows.
class TableRows : public TableKeys {};

TEST_F(TableRows, DeletedAddedAndFilledByKeysAreWhatTheRadioHolds) {
  open(OWN_GROUPS);
  // Row 2's first cell, Delete: row 3 takes its place. Add: a copy of the
  // last row, with the keyboard in its first cell; its Group becomes 93.
  press({"Tab", "Tab", "Tab", "Tab", "alt+d"});
  press({"alt+a"});
  press({"Tab", "Tab", "Tab", "ctrl+a"});
  type(main_window(), "93");
  press({"Return", "Return"});
  write_all_and_exit();
  const std::string radio = cpdump_raw(saved(), 1);
  for (const char* line : {"OWN_GROUP_NUMBERS[0][3]=99\n", "OWN_GROUP_NUMBERS[1][1]=327\n",
                           "OWN_GROUP_NUMBERS[1][3]=99\n", "OWN_GROUP_NUMBERS[2][1]=327\n",
                           "OWN_GROUP_NUMBERS[2][3]=93\n"})
    EXPECT_NE(radio.find(line), std::string::npos) << line << radio;
  EXPECT_EQ(radio.find("OWN_GROUP_NUMBERS[3]"), std::string::npos) << radio;
}

// Keys typed ahead of the program, sent at once through the server, do what
// the same keys typed slowly do: two Tabs out of a cell, a Tab and a click on
// another row, a menu command and the keys for the window it opens, and a
// message box those keys open answered by the keys after them. A choice typed
// in the row a Delete brought up is kept too. The radio written holds each.
class TypedAhead : public TableKeys {
 protected:
  void burst(const std::vector<std::string>& names) { x_->burst(main_window(), names); }
};

TEST_F(TypedAhead, DoesWhatKeysTypedSlowlyDo) {
  open(OWN_GROUPS);
  const ROWS_SHOWN rows = find_rows();
  // Row 2's Fleet; 4024, and two Tabs: into the row's Group and on into row 3.
  press(std::vector<std::string>(6, "Tab"));
  press({"ctrl+a"});
  type(main_window(), "4024");
  burst({"Tab", "Tab"});
  // Row 3's Fleet; 6049, a Tab into its Group and a click on row 1 at once.
  press({"Tab", "Tab", "ctrl+a"});
  type(main_window(), "6049");
  x_->xdotool({"key", "Tab", "mousemove", "--sync", std::to_string(rows.left + (rows.right - rows.left) * 4 / 5),
               std::to_string(rows.first), "click", "1", "mousemove", "0", "0"});
  // Row 1's Callable (the click put the keyboard in its Group); Delete: row
  // 2 (Callable No) takes its place; Yes chosen there, and OK.
  press({"shift+Tab", "shift+Tab", "shift+Tab", "alt+d"});
  press({"y"});
  press({"Return"});
  // The MPT network window opened by its menu keys and closed by the Escape sent with them.
  burst({"alt+n", "m", "Escape"});
  EXPECT_TRUE(x_->none_inside(MAIN_TITLE)) << "the MPT network window stayed open\n" << log();
  // The address book opens on Number length: 99 is refused, Enter answers
  // the message, 12 is taken and Enter is OK.
  burst({"alt+p", "t", "a", "ctrl+a", "9", "9", "Tab", "Return", "ctrl+a", "1", "2", "Tab", "Return"});
  EXPECT_TRUE(x_->none_inside(MAIN_TITLE)) << "the address book stayed open\n" << log();
  write_all_and_exit();
  const std::string radio = cpdump_raw(saved(), 1);
  for (const char* line : {"OWN_GROUP_NUMBERS[0][0]=1\n", "OWN_GROUP_NUMBERS[0][2]=4024\n",
                           "OWN_GROUP_NUMBERS[1][0]=1\n", "OWN_GROUP_NUMBERS[1][2]=6049\n",
                           "SHORTFORM_DIAL_STRING_SIZE=12\n"})
    EXPECT_NE(radio.find(line), std::string::npos) << line << radio;
  EXPECT_EQ(radio.find("OWN_GROUP_NUMBERS[2]"), std::string::npos) << radio;
}

// Keys do what they say in the tables, in one run of the program, and the
// radio written holds what they meant:
// - a cell entered by Tab, Up, Shift+Tab or Page Down has its text chosen,
//   so what is typed (no Ctrl+A) replaces it, in numbers and in text;
// - Page Down in a cell of choices moves the row, and the letter after it
//   chooses there;
// - a letter typed in a cell of choices right after another (n, Tab,
//   Shift+Tab, y at once) does what it does typed alone;
// - Enter in a cell's open list chooses there, and Escape there throws the
//   highlight away: either closes the list only, not the window;
// - Alt and a letter no command takes types nothing into a name;
// - keys typed while a message box or a context menu closes, all read at
//   once (the program is held while they are typed, as a busy program meets
//   them), go to the field that had the keyboard before it: none is lost.
// - in the conventional channels of personality 2, Details (Alt+T) opens the
//   details of the current row, which a click on another row does not move,
//   and a double click on another row those of that row: a transmit power
//   and a monitor, which no other window shows, set there and confirmed in
//   both windows reach the radio.
// Before them, a change typed and cancelled with Escape is not asked about
// by the next read. Each window is seen closed before the next opens, and the
// test ends at the first that is not; the radio's fields that differ are named.
class KeysAsTheySay : public TableKeys {
 protected:
  // Whether no window is open inside the main window; where one is, what
  // stayed open and the message shown over it, if any.
  ::testing::AssertionResult closed(const char* what) {
    if (x_->none_inside(MAIN_TITLE)) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << what << " stayed open";
    for (const auto& [box, title] : {std::pair{"an error", ERROR_TITLE}, std::pair{"a question", QUESTION_TITLE},
                                     std::pair{"an information", INFORMATION_TITLE}})
      if (visible(title)) failure << ", " << box << " message over it";
    return failure << "\n" << log();
  }
  // Sends the keys through the server at once while the program is held,
  // as a busy program meets them: it reads them all when it goes on.
  void typed_while_held(const std::vector<std::string>& names) {
    ASSERT_EQ(::kill(dealertool_, SIGSTOP), 0);
    std::vector<std::string> args = {"key", "--delay", "0"};
    args.insert(args.end(), names.begin(), names.end());
    x_->xdotool(args);
    ASSERT_EQ(::kill(dealertool_, SIGCONT), 0);
  }
  // Keys for the details of a conventional channel, once they are open; they close with the last key.
  void in_details(const std::vector<std::string>& names) {
    keys(window_titled(DETAILS_TITLE), names);
    EXPECT_TRUE(gone(DETAILS_TITLE)) << "the details stayed open\n" << log();
  }
  // The keys from the details' first field back to one of their fields, and
  // the keys for it. Its frequencies are not left on the way: the radio's
  // model takes none of these channels' frequencies, and their field left
  // would say so.
  static std::vector<std::string> to_detail(int back, std::vector<std::string> then) {
    then.insert(then.begin(), static_cast<std::size_t>(back), "shift+Tab");
    return then;
  }
  static constexpr int TRANSMIT_POWER = 10, MONITOR = 8;
  static constexpr char DETAILS_TITLE[] = "^Conventional channel details$";
};

TEST_F(KeysAsTheySay, AndTheRadioHoldsWhatTheyMeant) {
  open(OWN_GROUPS);
  press(TO_ROW_2_GROUP);
  press({"ctrl+a", "9", "1", "Tab", "Escape"});
  ASSERT_TRUE(closed("the own group numbers, cancelled,"));
  read_all();  // fails when it asks about the change thrown away
  ASSERT_FALSE(HasFailure());

  // Row 1's Callable (Yes) has the keyboard as the window opens.
  open(OWN_GROUPS);
  x_->burst(main_window(), {"n", "Tab", "shift+Tab", "y"});
  press({"Page_Down", "y"});
  // Row 2's Callable: its Group (94) three cells on, row 3's Callable after it.
  press({"Tab", "Tab", "Tab", "9", "5", "Tab"});
  // Row 3's Prefix, Up to row 2's (263); row 1's Group (99) is two cells back.
  press({"Tab", "Up", "2", "5", "0", "shift+Tab", "shift+Tab", "9", "7", "Tab", "Return"});
  ASSERT_TRUE(closed("the own group numbers"));

  // Row 3's Callable (Yes), eight cells on: its list opened, No chosen there
  // by n and Enter; opened again, Yes highlighted and thrown away by Escape.
  // Its Group (99) three cells on: 5 is refused, and the keys that answer the
  // message and type 93 are read at once after it. Tab leaves the table.
  open(OWN_GROUPS);
  press(std::vector<std::string>(8, "Tab"));
  press({"alt+Down", "n", "Return"});
  press({"alt+Down", "y", "Escape"});
  press({"Tab", "Tab", "Tab", "5", "Tab"});
  ASSERT_TRUE(eventually([&] { return visible(ERROR_TITLE); }))
      << "no message for row 3's Group: the window closed with a list's Enter or Escape\n" << log();
  x_->xdotool({"windowfocus", "--sync", window_titled(ERROR_TITLE)});
  ASSERT_NO_FATAL_FAILURE(typed_while_held({"Return", "ctrl+a", "9", "3", "Tab"}));
  press({"Return"});
  ASSERT_TRUE(closed("the own group numbers, after the message,"));

  // The address book opens on Number length: row 2's Number is five fields
  // on, its Name one more.
  open(ADDRESS_BOOK);
  press(TO_ROW_2_NUMBER);
  press({"5", "5", "5", "Tab", "alt+v", "alt+q", "Return"});
  ASSERT_TRUE(closed("the address book"));

  // Common radio parameters: the alert tone volume offset (127) is seven
  // fields on; its context menu, then Escape, Ctrl+A, 5 and Tab.
  open({"alt+p", "t", "c"});
  press(std::vector<std::string>(7, "Tab"));
  x_->keys_drawn(main_window(), {"Menu"});
  ASSERT_NO_FATAL_FAILURE(typed_while_held({"Escape", "ctrl+a", "5", "Tab"}));
  press({"Return"});
  ASSERT_TRUE(closed("common radio parameters"));

  // Personality 2's channels open on row 1, whose transmit power is High;
  // row 3's Monitor is off. The details are modal: a click on row 3 while
  // they are open leaves them the row they show.
  x_->keys_drawn(main_window(), {"alt+x"});
  open({"alt+p", "c", "c"});
  const ROWS_SHOWN rows = find_rows();
  // Row 3's first cell, a number: a click there chooses no entry.
  const std::string x = std::to_string(rows.left + (rows.right - rows.left) / 10);
  const std::string y = std::to_string(rows.first + 2 * rows.pitch);
  press({"alt+t"});
  x_->xdotool({"mousemove", "--sync", x, y, "click", "1", "mousemove", "0", "0"});
  in_details(to_detail(TRANSMIT_POWER, {"l", "Return"}));
  x_->xdotool({"mousemove", "--sync", x, y, "click", "--repeat", "2", "--delay", "80", "1", "mousemove", "0", "0"});
  in_details(to_detail(MONITOR, {"space", "Return"}));
  press({"Return"});
  ASSERT_TRUE(closed("the conventional channels"));
  x_->keys_drawn(main_window(), {"alt+v"});

  write_all_and_exit();
  // The read image with personality 2's channels as they were set, personality 1 current.
  const fs::path read = folder_ / "read-channels.img";
  cpdump_raw(folder_ / "read.img", 2,
             "--set 'CONVENTIONAL_PERSONALITIES[0][5]=1' --set 'CONVENTIONAL_PERSONALITIES[2][4]=1'", read);
  expect_written_back(read, saved(),
                      "--set 'OWN_GROUP_NUMBERS[1][0]=1' --set 'OWN_GROUP_NUMBERS[1][3]=95' "
                      "--set 'OWN_GROUP_NUMBERS[1][1]=250' --set 'OWN_GROUP_NUMBERS[0][3]=97' "
                      "--set 'OWN_GROUP_NUMBERS[2][0]=0' --set 'OWN_GROUP_NUMBERS[2][3]=93' "
                      "--set 'ADDRESS_BOOK[1][0]=555' --set 'ALERT_TONE_VOLUME_OFFSET=5'");
}

}  // namespace
}  // namespace table_keys_test
