// File > Print through the dealer program's main window, from the command to
// the closed print file: the set-up window, the progress window the main
// window takes over, and the run.
#include <QListWidget>
#include <algorithm>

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
  EXPECT_NE(row_line("1  Yes                 327                 6050"), lines.end());
  EXPECT_NE(row_line("3  Yes"), lines.end());
  EXPECT_EQ(row_line("0  "), lines.end());
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_EQ(app().windows().count(), windows);
  EXPECT_EQ(app().windows().modal(), nullptr);
}

}  // namespace
}  // namespace print_command_test
