// File > Print through the dealer program's main window, from the command to
// the closed print file: the set-up window, the progress window the main
// window takes over, and the run.
#include <QListWidget>
#include <algorithm>

#include "codeplug/cp_table.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "shell/print_window.h"
#include "shell_windows.h"

namespace print_command_test {
namespace {

constexpr int PRINT_COMMAND = 20005;
constexpr int CALL_TIMERS = 20008;

class PrintCommand : public SHELL_WINDOWS {
 protected:
  // Clicks the list's entry for the item of that name, as the user does.
  static void choose(kit::WindowObject& list, const std::string& item) {
    auto* widget = qobject_cast<QListWidget*>(list.widget());
    ASSERT_NE(widget, nullptr);
    for (int row = 0; row < widget->count(); ++row) {
      if (list.children()[static_cast<std::size_t>(row)]->name() != item) continue;
      QTest::mouseClick(widget->viewport(), Qt::LeftButton, {},
                        widget->visualItemRect(widget->item(row)).center());
      pump();
      return;
    }
    FAIL() << "no item " << item;
  }
  // File, Print, Personality data into the file `name` of the test's folder;
  // its lines.
  std::vector<std::string> print_personality(const std::string& name) {
    command(PRINT_COMMAND);
    auto* setup = dynamic_cast<C_PRINT_WINDOW*>(app().windows().front());
    EXPECT_NE(setup, nullptr);
    if (!setup) return {};
    choose(*setup->find("SECTION_PRN_LIST"), "WFB_1");
    press(*setup, "WFI_PRN_TO_FILE_ENABLE");
    const fs::path file = folder_ / name;
    type_into(*setup->find("WFI_PRN_FILENAME"), QString::fromStdString(file.string()));
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

// Whether the printed lines hold the title line of the window: the label
// filled to 40, then the title.
bool has_title_line(const std::vector<std::string>& lines, int window_id) {
  std::string line = *message_text(97);
  line.resize(std::max<std::size_t>(line.size(), 40), ' ');
  line += find_window_by_id(window_id)->title;
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(PrintCommand, PrintingThePersonalityToAFileLeavesTheFileAndNoWindow) {
  load("v7-valid.img");
  const std::size_t windows = app().windows().count();
  command(PRINT_COMMAND);
  auto* setup = dynamic_cast<C_PRINT_WINDOW*>(app().windows().front());
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(app().windows().count(), windows + 1);
  EXPECT_EQ(window_items(), std::vector<std::string>{});

  choose(*setup->find("SECTION_PRN_LIST"), "WFB_1");
  press(*setup, "WFI_PRN_TO_FILE_ENABLE");
  const fs::path file = folder_ / "personality.txt";
  setup->find("WFI_HEADER")->set_text("Workshop copy");
  // Enter after the name is OK.
  type_into(*setup->find("WFI_PRN_FILENAME"), QString::fromStdString(file.string()));

  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], *message_text(96));
  EXPECT_EQ(lines[1], "Workshop copy");
  EXPECT_TRUE(has_title_line(lines, CALL_TIMERS));
  EXPECT_FALSE(has_title_line(lines, 20070));  // network data is another section
  // Table rows are numbered as their windows number them, from 1.
  const auto row_line = [&](const std::string& start) {
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
  };
  EXPECT_NE(row_line("1  Yes       327     6050   99"), lines.end());
  EXPECT_NE(row_line("3  Yes"), lines.end());
  EXPECT_EQ(row_line("0  "), lines.end());
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_EQ(app().windows().count(), windows);
  EXPECT_EQ(app().windows().modal(), nullptr);
}

// File, Print takes the value being typed first, as Save does: a value the
// field refuses holds the printout until it is corrected, and the printout
// holds the value typed then.
TEST_F(PrintCommand, TakesTheValueBeingTypedFirst) {
  load("v7-valid.img");
  command(CALL_TIMERS);
  kit::Window* window = open_window(CALL_TIMERS);
  ASSERT_NE(window, nullptr);
  kit::WindowObject& timer = *window->find("WFI_CALL_IN_ABSENCE_TIMER");
  ASSERT_NE(type_keys(timer, "99999"), nullptr);
  command(PRINT_COMMAND);
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_EQ(dynamic_cast<C_PRINT_WINDOW*>(app().windows().front()), nullptr) << "the printout did not wait";
  ASSERT_NE(type_keys(timer, "15"), nullptr);
  const std::vector<std::string> lines = print_personality("typed.txt");
  const std::string label = find_field_by_number(F_CALL_IN_ABSENCE_TIMER)->label;
  const auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.starts_with(label + " "); });
  ASSERT_NE(line, lines.end());
  EXPECT_TRUE(line->ends_with(" 15")) << *line;
}

// A personality printout holds the current personality's windows only, under
// a heading that names it, and numbers the channel rows as the table does.
TEST_F(PrintCommand, APersonalityPrintoutHoldsTheCurrentPersonalityOnly) {
  load("v7-valid.img");  // personality 1 trunked, 2 conventional with three channels
  struct CASE {
    std::string heading;
    std::vector<int> printed;
    std::vector<int> left_out;
    std::size_t detail_rows;
  };
  const std::vector<int> trunked = {20007, CALL_TIMERS, 20013, 20201};
  const std::vector<int> conventional = {20203, 20107};
  for (const CASE& c : {CASE{"Personality 1 (Trunked)", trunked, conventional, 0},
                        CASE{"Personality 2 (Conventional)", conventional, trunked, 3}}) {
    SCOPED_TRACE(c.heading);
    const std::vector<std::string> lines = print_personality("personality.txt");
    // The heading comes before the first window.
    const auto heading = std::find(lines.begin(), lines.end(), c.heading);
    const auto first_window = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with(*message_text(97) + " ");
    });
    ASSERT_NE(heading, lines.end());
    EXPECT_LT(heading, first_window);
    for (const int id : c.printed) EXPECT_TRUE(has_title_line(lines, id)) << id;
    for (const int id : c.left_out) EXPECT_FALSE(has_title_line(lines, id)) << id;
    EXPECT_TRUE(has_title_line(lines, 20110));  // the options of every personality
    std::vector<std::string> rows;
    for (const std::string& line : lines)
      if (line.starts_with("Row ")) rows.push_back(line);
    EXPECT_EQ(rows.size(), c.detail_rows);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], "Row " + std::to_string(i + 1));
    press(*main, "WFB_PERSONALITY_NEXT");
  }
  EXPECT_EQ(shown(), std::vector<int>{});
}

// Each row of a table stays on one line where the file's line holds it, and
// every cell starts at its heading's column with a blank before it.
TEST_F(PrintCommand, ATableRowStaysOnOneLineUnderItsHeadings) {
  load("v7-valid.img");
  C_CP_TABLE* book = current_codeplug().trunked_item(F_ADDRESS_BOOK)->as_table();
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(current_codeplug().trunked_item(F_SHORTFORM_ALPHNUM_NAME_SIZE)->get_value(), 20);
  book->set_cell_string("ABCDEFGHIJKLMNOPQRST", 0, 1);  // as long as a name can be
  const std::vector<std::string> lines = print_personality("tables.txt");

  struct CASE {
    std::vector<std::string> headings;
    std::string first_row;  // its cells
  };
  for (const CASE& c : {CASE{{"Callable", "Prefix", "Fleet", "Group"}, "Yes 327 6050 99"},
                        CASE{{"Number", "Name", "Ring tone"}, "0123456789#* 0|ABCDEFGHIJKLMNOPQRST|3"}}) {
    SCOPED_TRACE(c.headings[0]);
    const auto heading = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with("   " + c.headings[0]);
    });
    ASSERT_NE(heading, lines.end());
    std::vector<std::size_t> columns;
    for (const std::string& text : c.headings) {
      columns.push_back(heading->find(text));
      ASSERT_NE(columns.back(), std::string::npos) << *heading;
    }
    ASSERT_LT(heading + 4, lines.end());
    EXPECT_EQ(*(heading + 1), "");
    for (int row = 1; row <= 3; ++row) {
      const std::string& line = *(heading + 1 + row);
      SCOPED_TRACE(line);
      EXPECT_TRUE(line.starts_with(std::to_string(row) + "  "));
      for (const std::size_t column : columns) {
        ASSERT_LT(column, line.size());
        EXPECT_EQ(line[column - 1], ' ');
        EXPECT_NE(line[column], ' ');
      }
      if (row == 1) {
        std::string cells;
        const char separator = c.first_row.find('|') == std::string::npos ? ' ' : '|';
        for (std::size_t i = 0; i < columns.size(); ++i) {
          const std::size_t end = i + 1 < columns.size() ? columns[i + 1] : line.size();
          std::string cell = line.substr(columns[i], end - columns[i]);
          cell.erase(cell.find_last_not_of(' ') + 1);
          cells += (i ? std::string(1, separator) : std::string()) + cell;
        }
        EXPECT_EQ(cells, c.first_row);
      }
    }
  }
}

}  // namespace
}  // namespace print_command_test
