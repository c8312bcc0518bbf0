// Printing from the set-up window to a text file or a printer, on real
// widgets, the real window file and codeplugs of the corpus.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

#include "codeplug/cp_table.h"
#include "codeplug/edition.h"
#include "codeplug/field_ids.h"
#include "codeplug/text_codec.h"
#include "codeplug/window_table.h"
#include "editor/help_context.h"
#include "kit/store/storage.h"
#include "print_fixture.h"
#include "shell/wrap_text.h"

namespace print_test {
namespace {

// Looks the window up by number in the loaded window file, so expected lines follow whatever
// titles that file holds rather than copies in the test.
const std::string& title_of(int window_id) { return find_window_by_id(window_id)->title; }

// Builds a text-file field line as the program writes it: the label padded with blanks to 40, then
// the value; a label of 40 or more is kept whole with the value right after it. For example, "Ten
// chars." gets 30 blanks. The padding counts bytes, so it matches the program's character-counted
// lines only for ASCII labels.
std::string field_line(std::string label, const std::string& value) {
  label.resize(std::max<std::size_t>(label.size(), 40), ' ');
  return label + value;
}

// Counts whole-line matches; a line that only contains `line` is not counted.
std::size_t count_of(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// Where `line` is, or npos.
std::size_t index_of(const std::vector<std::string>& lines, const std::string& line) {
  // Finds only the first equal line, so a repeated line gives the index of its first appearance.
  const auto at = std::find(lines.begin(), lines.end(), line);
  return at == lines.end() ? std::string::npos : static_cast<std::size_t>(at - lines.begin());
}

TEST_F(PRINT_TEST, PersonalityDataGoesToTheFileWindowByWindowAndTheDetailsOncePerRow) {
  // The layout comes from the "7" in the name, as the fixture's `load` reads it.
  load("v7-valid.img");
  ASSERT_TRUE(current_codeplug().select_personality(2));  // conventional, three channels
  // A file name is given, so the fixture types it and the Enter acts as OK: the whole run finishes
  // inside this call.
  print(PRINT_PERSONALITY, "Workshop %s copy\nfor the radio", "out.txt");

  const std::vector<std::string> lines = file_lines("out.txt");
  ASSERT_GE(lines.size(), 9u);
  // The printout's title line comes first, then the header lines.
  EXPECT_EQ(lines[0], *message_text(96));
  // The header as written, "%s" and all, one line per line.
  EXPECT_EQ(lines[1], "Workshop %s copy");
  EXPECT_EQ(lines[2], "for the radio");
  // The blank line separates the header from the personality line.
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "Personality 2 (Conventional)");
  EXPECT_EQ(lines[5], "");
  // The conventional personality's windows only.
  EXPECT_EQ(lines[6], field_line(*message_text(97), title_of(20203)));
  EXPECT_EQ(lines[8], field_line(*message_text(98), *message_text(99)));
  // Window 20007 is left out of a conventional personality's printout.
  EXPECT_EQ(index_of(lines, field_line(*message_text(97), title_of(20007))), std::string::npos);

  const std::string details = field_line(*message_text(97), title_of(20107));
  // The details window is printed once for each of the three channels.
  EXPECT_EQ(count_of(lines, details), 3u);
  std::size_t from = 0;
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    // The search starts just past the previous match, so each pass finds the next copy of the
    // details title and checks the row number under it.
    const auto title = std::find(lines.begin() + static_cast<long>(from), lines.end(), details);
    ASSERT_NE(title, lines.end());
    ASSERT_NE(title + 1, lines.end());
    EXPECT_EQ(*(title + 1), "Row " + std::to_string(row + 1));
    from = static_cast<std::size_t>(title - lines.begin()) + 1;
  }
  // Windows of no section or of the other kind are left out.
  EXPECT_EQ(index_of(lines, field_line(*message_text(97), title_of(20202))), std::string::npos);
  EXPECT_EQ(index_of(lines, field_line(*message_text(97), title_of(20014))), std::string::npos);

  // An empty `port.boxes` means no message box was shown during the run.
  EXPECT_TRUE(port.boxes.empty());
  // The progress window was announced once, and the fixture's handler centred it and added it to
  // the window manager.
  EXPECT_EQ(to_main, std::vector<int>{print_event::add_progress_window});
  // Neither the set-up window nor the progress window is left.
  EXPECT_EQ(app().windows().count(), 0u);
  // Output went to the file, so the recording printer was never made.
  EXPECT_TRUE(printed.empty());
}

TEST_F(PRINT_TEST, ATextFileLineIsTheLabelFilledTo40ThenTheValue) {
  {
    // The block ends before the file is read, so the progress window's destructor has finished
    // writing and closed the file. Passing true with a name sends the lines to that file in the
    // data folder.
    C_PRINT_PROGRESS progress("W_PRINT_PROGRESS", PRINT_NETWORK, 1, true, "lines.txt", "");
    ASSERT_FALSE(progress.creation_failed);
    progress.print_field("Ten chars.", "v1");
    // At 45 characters the label is longer than 40, so the value follows it with no blank.
    progress.print_field(std::string(45, 'L'), "v2");
    // Exactly 40 characters also leave no room, so "v3" follows directly.
    progress.print_field(std::string(40, 'M'), "v3");
    // The label is 7 bytes in UTF-8 but 5 characters; the expected 35 blanks show that padding
    // counts characters.
    progress.print_field("Gr\u00f6\u00dfe", "v4");  // five characters
    // A new line with nothing on it writes an empty line.
    progress.new_line();
    progress.print_line("a line");
    EXPECT_EQ(progress.line_width(), 80u);
    // Cells at their columns, which count characters; one that reaches past
    // the next one's column keeps a blank before it; empty cells leave blanks.
    const PRINT_CELL row[] = {{0, "1"}, {3, "Gr\u00f6\u00dfe"}, {10, "abcdefgh"}, {12, "x"}, {20, ""}};
    // Traced: "1" at 0, two blanks to column 3, "Größe" ends at 8, two blanks to 10. "abcdefgh"
    // ends at 18, past column 12, so one blank comes before "x". The empty cell at 20 adds no
    // trailing blanks.
    progress.print_columns(row);
    const PRINT_CELL heading[] = {{0, ""}, {3, "Name"}};
    // An empty first cell still places "Name" at column 3, after three blanks.
    progress.print_columns(heading);
  }
  EXPECT_EQ(file_text("lines.txt"), "Ten chars." + std::string(30, ' ') + "v1\n" +
                                        std::string(45, 'L') + "v2\n" + std::string(40, 'M') +
                                        "v3\nGr\u00f6\u00dfe" + std::string(35, ' ') +
                                        "v4\n\na line\n1  Gr\u00f6\u00dfe  abcdefgh x\n   Name\n");
}

// A table row of texts beyond ASCII keeps its columns in a text file, where
// a column is so many characters, not bytes: the cell after the name stands
// under its heading, on the same line.
TEST_F(PRINT_TEST, ATextFileTableKeepsItsColumnsWithLettersBeyondAscii) {
  load("v7-valid.img");
  // The address book is reached through its field number as a table.
  C_CP_TABLE* book = find_field_by_number(F_ADDRESS_BOOK)->item()->as_table();
  ASSERT_NE(book, nullptr);
  ASSERT_GE(book->get_row_count(), 2);
  // The names below are written against a name field of size 20.
  ASSERT_EQ(current_codeplug().trunked_item(F_SHORTFORM_ALPHNUM_NAME_SIZE)->get_value(), 20);
  const std::string names[] = {"Caf\xE9 \xE0 la gare",
                               // 19 characters, 18 of two bytes each.
                               "\xC4\xD6\xDC\xE4\xF6\xFC\xDF \xC4\xD6\xDC\xE4\xF6\xFC\xDF\xC4\xD6\xDC\xE4"};
  // Column 1 of the first two rows gets the names, in the codeplug's own encoding.
  for (int row = 0; row < 2; ++row) book->set_cell_string(names[row], row, 1);
  print(PRINT_PERSONALITY, "", "out.txt");

  const std::vector<std::string> lines = file_lines("out.txt");
  // Returns the first line that contains `text`, or an empty string so the callers' emptiness
  // checks fail.
  const auto line_with = [&](const std::string& text) {
    const auto at = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.find(text) != std::string::npos; });
    return at == lines.end() ? QString() : QString::fromStdString(*at);
  };
  const QString heading = line_with("Ring tone");
  ASSERT_FALSE(heading.isEmpty());
  for (const std::string& name : names) {
    // The names are turned into UTF-8 and then into QString, whose indexes count one unit for each
    // of these letters, so columns are compared in characters.
    const QString shown = QString::fromStdString(codeplug_to_utf8(name));
    SCOPED_TRACE(shown.toStdString());
    const QString row = line_with(shown.toStdString());
    ASSERT_FALSE(row.isEmpty());
    // The name must start under the "Name" heading.
    EXPECT_EQ(row.indexOf(shown), heading.indexOf("Name"));
    // The first non-blank after the name is the ring tone cell, which must start under its
    // heading.
    const qsizetype ring_tone = row.indexOf(QRegularExpression("\\S"), row.indexOf(shown) + shown.size());
    EXPECT_EQ(ring_tone, heading.indexOf("Ring tone")) << row.toStdString();
  }
}

TEST_F(PRINT_TEST, APrintFileThatCannotBeCreatedIsToldAndLeavesNoWindow) {
  load("v7-valid.img");
  // The folder does not exist, so the print file cannot be opened.
  print(PRINT_NETWORK, "", "no-such-folder/out.txt");
  ASSERT_EQ(port.boxes.size(), 1u);
  // Message 36 reports the failure.
  EXPECT_EQ(port.boxes[0].text_number, 36);
  // The missing folder is not created.
  EXPECT_FALSE(fs::exists(folder / "no-such-folder"));
  // No progress window was announced.
  EXPECT_TRUE(to_main.empty());
  EXPECT_EQ(app().windows().count(), 0u);
}

TEST_F(PRINT_TEST, NetworkDataPrintsTheNetworkWindowOfTheCodeplugVersion) {
  struct CASE {
    const char* image;
    int printed;
    int left_out;
  };
  // Each version has its own network window: a v5 image prints 20070 and not 20014, and a v4 image
  // the reverse.
  for (const CASE& c : {CASE{"v5-valid-both-kinds.img", 20070, 20014},
                        CASE{"v4-valid-both-kinds.img", 20014, 20070}}) {
    SCOPED_TRACE(c.image);
    load(c.image);
    print(PRINT_NETWORK, "", "network.txt");
    const std::vector<std::string> lines = file_lines("network.txt");
    // Equal titles would make the two counts below unable to tell the windows apart.
    ASSERT_NE(title_of(c.printed), title_of(c.left_out));
    EXPECT_EQ(count_of(lines, field_line(*message_text(97), title_of(c.printed))), 1u);
    EXPECT_EQ(count_of(lines, field_line(*message_text(97), title_of(c.left_out))), 0u);
    // Personality windows belong to the other section.
    EXPECT_EQ(count_of(lines, field_line(*message_text(97), title_of(20013))), 0u);
  }
  EXPECT_TRUE(port.boxes.empty());
}

TEST_F(PRINT_TEST, AlignmentValuesAreAskedForThenPrintedOnceForEveryTuningPoint) {
  load("v7-tuning-points.img");
  // No: nothing is printed and the set-up window stays.
  port.answers.push_back(0);
  C_PRINT_WINDOW* window = open_setup();
  ASSERT_NE(window, nullptr);
  choose(*window, PRINT_ALIGNMENT);
  click(*window, "WFI_PRN_TO_FILE_ENABLE");
  type_into(*window->find("WFI_PRN_FILENAME"), "align.txt");  // Enter is OK
  ASSERT_EQ(port.boxes.size(), 1u);
  // Message 126 is asked, as a question, before anything is printed.
  EXPECT_EQ(port.boxes[0].text_number, 126);
  EXPECT_TRUE(port.boxes[0].ask);
  // After No the set-up window is still in the window manager and no file exists.
  EXPECT_TRUE(app().windows().is_added(window));
  EXPECT_FALSE(fs::exists(folder / "align.txt"));

  // OK prints; a title with a conversion the point number does not fill is printed as written.
  find_window_by_name("W_PRINT_SOFTPOT")->title = "Point %d %s";
  click(*window, "BTN_OK");
  // OK asks the question again, and then the run goes through and closes every window.
  ASSERT_EQ(port.boxes.size(), 2u);
  EXPECT_EQ(app().windows().count(), 0u);
  const std::vector<std::string> lines = file_lines("align.txt");
  EXPECT_EQ(count_of(lines, field_line(*message_text(97), find_window_by_name("W_PRINT_ALIGN")->title)), 1u);
  const std::vector<std::string> tuning_labels = {"VCO attenuator",  "Balance attenuator",
                                                  "Squelch attenuator", "Front end filter",
                                                  "PA voltage limit", "KCP", "MCP",
                                                  "Interpolation increment"};
  // Points 0 to 6 are expected, seven in all.
  for (int point = 0; point < 7; ++point) {
    SCOPED_TRACE(point);
    const std::size_t at =
        index_of(lines, field_line(*message_text(97), "Point " + std::to_string(point) + " %s"));
    ASSERT_NE(at, std::string::npos);
    // The eight labels follow three lines after each point's title, at indexes at+3 to at+10.
    ASSERT_LE(at + 3 + tuning_labels.size(), lines.size());
    for (std::size_t i = 0; i < tuning_labels.size(); ++i) {
      const std::string& line = lines[at + 3 + i];
      // Each label is padded to 40 columns, and a digit after column 40 shows that a value was
      // printed.
      EXPECT_EQ(line.substr(0, 40), field_line(tuning_labels[i], "")) << line;
      EXPECT_NE(line.find_first_of("0123456789", 40), std::string::npos) << line;
    }
  }
  // No eighth point is printed.
  EXPECT_EQ(index_of(lines, field_line(*message_text(97), "Point 7 %s")), std::string::npos);
}

TEST_F(PRINT_TEST, TheManualIsPrintedTopicByTopicWithoutHeader) {
  print(PRINT_MANUAL, "", "manual.txt");
  EXPECT_TRUE(port.boxes.empty());
  // The English manual file from the language build folder supplies the expected topics.
  const kit::Storage manual = kit::Storage::open(fs::path(QPA_LANG_BUILD_DIR) / "qpaumd.en");
  ASSERT_EQ(manual.error(), kit::StorageError::none);
  std::string expected;
  // Each topic starts with an empty line and is wrapped at 70; there is no title or header line,
  // as the exact match below shows.
  for (const kit::HelpTopic& topic : manual.topics()) {
    expected += "\n";
    for (const std::string& line : wrap_text(topic.text, 70)) expected += line + "\n";
  }
  EXPECT_EQ(file_text("manual.txt"), expected);
  // This keeps the comparison from passing on an empty manual.
  EXPECT_NE(expected.find("printout.pdf"), std::string::npos);  // the printing chapter is in it
}

TEST_F(PRINT_TEST, WithoutTheManualFileNothingIsPrinted) {
  EDITION edition = dealer_edition();
  // A path in the test folder that names no file.
  const std::string missing = (folder / "missing.").string();
  edition.manual_file = missing;
  set_edition(edition);
  print(PRINT_MANUAL, "", "manual.txt");
  ASSERT_EQ(port.boxes.size(), 1u);
  // Message 38 is shown, and no print file is left behind.
  EXPECT_EQ(port.boxes[0].text_number, 38);
  EXPECT_FALSE(fs::exists(folder / "manual.txt"));
  EXPECT_EQ(app().windows().count(), 0u);
}

TEST_F(PRINT_TEST, ThePrinterGetsPagesThatHoldTheirLines) {
  load("v7-valid.img");
  // With no file name, output goes to the printer the fixture's maker builds.
  print(PRINT_PERSONALITY, "Header");
  EXPECT_TRUE(port.boxes.empty());
  ASSERT_GT(printed.size(), 4u);
  // The job is named by message 96, which is also the first text.
  EXPECT_EQ(printed[0], "job " + *message_text(96));
  EXPECT_EQ(printed[1], "page");
  EXPECT_EQ(printed[2], "text 0 0 " + *message_text(96));
  // A text's call reads "text <left> <top> <text>"; the header at top 10 shows a line height of
  // 10.
  EXPECT_EQ(printed[3], "text 0 10 Header");
  EXPECT_EQ(printed[printed.size() - 2], "end page");
  EXPECT_EQ(printed.back(), "end job");
  // Ten lines of 10 fit a page of 100; the next one starts a page at its top.
  int pages = 0;
  for (std::size_t i = 0; i < printed.size(); ++i) {
    if (printed[i] == "page") {
      ++pages;
      // Each page after the first is preceded by the end of the previous page.
      if (i > 1) {
        EXPECT_EQ(printed[i - 1], "end page");
      }
    }
    if (printed[i].rfind("text ", 0) == 0) {
      std::istringstream fields(printed[i].substr(5));
      int left = 0, top = 0;
      fields >> left >> top;
      // With pages 100 high, every line of 10 must end on its page.
      EXPECT_LE(top + 10, 100) << printed[i];
    }
  }
  EXPECT_GT(pages, 5);
  // A field's value is 40 characters of 5 dots to the right of its label.
  const std::vector<std::string> texts = printed_texts();
  const auto label = std::find(texts.begin(), texts.end(), *message_text(98));
  ASSERT_NE(label, texts.end());
  // The text after the label is its value.
  EXPECT_EQ(*(label + 1), *message_text(99));
  // The value sits at left 200, 40 characters of 5 dots, and at top 70, the eighth line of its
  // page.
  EXPECT_NE(std::find(printed.begin(), printed.end(), "text 200 70 " + *message_text(99)),
            printed.end());
}

TEST_F(PRINT_TEST, TableCellsArePlacedAtTheirColumnsOnThePrinter) {
  // Passing false sends output to the fixture's printer. The unique_ptr lets the test end the job
  // at a chosen point.
  std::unique_ptr<C_PRINT_PROGRESS> progress =
      std::make_unique<C_PRINT_PROGRESS>("W_PRINT_PROGRESS", PRINT_NETWORK, 1, false, "", "");
  ASSERT_FALSE(progress->creation_failed);
  // As many characters as the page is wide: 400 dots of 5.
  EXPECT_EQ(progress->line_width(), 80u);
  const PRINT_CELL row[] = {{0, "1"}, {3, "Channel"}, {12, "145.00000 MHz"}, {27, ""}, {29, "Low"}};
  // Each cell's left is its column times 5: 3 gives 15, 12 gives 60, and 29 gives 145. The empty
  // cell at 27 prints nothing.
  progress->print_columns(row);
  // A column counts characters, however many bytes each takes.
  const PRINT_CELL wide[] = {{3, "\u00e4 \u00e4"}, {6, "x"}};
  // "ä ä" is three characters, so "x" at column 6 does not collide and lands at 30.
  progress->print_columns(wide);
  // Destroying the progress window ends the page and the job. The printer's destructor then copies
  // its calls into `printed`.
  progress.reset();
  EXPECT_EQ(printed, (std::vector<std::string>{"job " + *message_text(96), "page", "text 0 0 1",
                                               "text 15 0 Channel", "text 60 0 145.00000 MHz",
                                               "text 145 0 Low", "text 15 10 \u00e4 \u00e4", "text 30 10 x",
                                               "end page", "end job"}));
}

TEST_F(PRINT_TEST, APrinterThatIsNotReadyIsToldAndNothingIsPrinted) {
  // The fixture copies this flag into each printer it makes.
  printer_ready = false;
  load("v7-valid.img");
  print(PRINT_NETWORK, "");
  ASSERT_EQ(port.boxes.size(), 1u);
  // Message 37 is shown; no progress window is announced and no window is left.
  EXPECT_EQ(port.boxes[0].text_number, 37);
  EXPECT_TRUE(printed.empty());
  EXPECT_TRUE(to_main.empty());
  EXPECT_EQ(app().windows().count(), 0u);
}

TEST_F(PRINT_TEST, WithoutAPrinterThePrintoutIsAPdfInTheDataFolderAndItsPathIsShown) {
  // With a default printer set up, the program would print there instead of to a PDF.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a default printer is set up";
  // The empty maker leaves the choice of printer to the program.
  set_printer_maker({});
  load("v7-valid.img");
  print(PRINT_NETWORK, "");
  // The data folder is the test's folder, set in SetUp.
  const fs::path pdf = folder / "printout.pdf";
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text_number, 910);
  EXPECT_NE(port.boxes[0].text.find(pdf.string()), std::string::npos) << port.boxes[0].text;
  ASSERT_TRUE(fs::exists(pdf));
  // A size above 1000 bytes shows the PDF holds pages, not just an empty shell.
  EXPECT_GT(fs::file_size(pdf), 1000u);
}

TEST_F(PRINT_TEST, TheSetUpWindowOffersItsProgramsSectionsAndEnablesWhatTheChoiceNeeds) {
  struct CASE {
    std::uint32_t sections;
    std::vector<std::string> items;
  };
  // The section set decides the list: the dealer set gives four entries, the network set WFB_0 and
  // WFB_3.
  for (const CASE& c : {CASE{DEALER_PRINT_SECTIONS, {"WFB_0", "WFB_1", "WFB_2", "WFB_3"}},
                        CASE{NETWORK_PRINT_SECTIONS, {"WFB_0", "WFB_3"}}}) {
    C_PRINT_WINDOW* window = open_setup(c.sections);
    ASSERT_NE(window, nullptr);
    std::vector<std::string> items;
    for (const auto& item : window->find("SECTION_PRN_LIST")->children()) items.push_back(item->name());
    EXPECT_EQ(items, c.items);
    // The list widget's rows must match the window objects one to one, which `choose` relies on.
    EXPECT_EQ(section_list(*window)->count(), static_cast<int>(c.items.size()));
    // Output goes to the default printer only.
    EXPECT_EQ(window->find("WFI_PRINTER_PORT"), nullptr);
    EXPECT_EQ(window->find("WFP_PRINTER_PORT"), nullptr);
    // Cancel closes the set-up window and leaves no window.
    click(*window, "BTN_CANCEL");
    EXPECT_EQ(app().windows().count(), 0u);
  }

  C_PRINT_WINDOW* window = open_setup();
  kit::WindowObject& file_name = *window->find("WFI_PRN_FILENAME");
  kit::WindowObject& header = *window->find("WFI_HEADER");
  // The check box flips `to_file` and enables the file name field with it.
  EXPECT_FALSE(window->to_file());
  EXPECT_FALSE(file_name.widget()->isEnabled());
  click(*window, "WFI_PRN_TO_FILE_ENABLE");
  EXPECT_TRUE(window->to_file());
  EXPECT_TRUE(file_name.widget()->isEnabled());
  click(*window, "WFI_PRN_TO_FILE_ENABLE");
  EXPECT_FALSE(window->to_file());
  EXPECT_FALSE(file_name.widget()->isEnabled());

  header.set_text("Header");
  choose(*window, PRINT_MANUAL);
  // Choosing the manual clears the header and makes it unselectable and disabled.
  EXPECT_EQ(header.text(), "");
  EXPECT_TRUE(header.flags() & kit::flag::not_selectable);
  EXPECT_FALSE(header.widget()->isEnabled());
  choose(*window, PRINT_NETWORK);
  // Choosing a data section makes the header usable again.
  EXPECT_FALSE(header.flags() & kit::flag::not_selectable);
  EXPECT_TRUE(header.widget()->isEnabled());

  // Help opens the window's topic.
  click(*window, "BTN_HELP");
  // The help window opens in front of the set-up window, which stays.
  const auto* help = dynamic_cast<const C_HELP_CONTEXT*>(app().windows().front());
  ASSERT_NE(help, nullptr);
  EXPECT_FALSE(help->no_help());
  EXPECT_EQ(help->topic_title().text(), "Print set-up");
  EXPECT_TRUE(app().windows().is_added(window));
}

TEST_F(PRINT_TEST, DuringARunOnlyItsOwnCancelStopsItAndClosesAndCommandsWait) {
  load("v7-valid.img");
  // A second window whose events are posted during the run. `Watched` turns false once the window
  // is deleted.
  auto other = std::make_unique<C_PRINT_SOURCE_WINDOW>("W_OTHER", kit::Geometry{0, 0, 20, 5}, kit::frame::all);
  kit::Watched<kit::WindowObject> other_window(app().windows().add(std::move(other)));
  pump();
  const std::string first_title = title_of(20007);
  const std::string second_title = title_of(20008);
  ASSERT_NE(first_title, second_title);
  // How the progress window is told to stop while the first window prints.
  std::function<void(kit::Window&)> stop;
  bool checked_waiting = false;
  // The fixture copies `on_text` into each printer it makes, so it must be set before `print`.
  on_text = [&](std::string_view text) {
    if (text == first_title) {
      // Cancel of another window, its close and a command for the main window.
      if (other_window) {
        kit::post(kit::Event{.type = kit::event_code::cancel, .target = other_window.get()});
        kit::post(kit::Event{.type = kit::event_code::close_window, .target = other_window.get()});
        // Command 20036 goes to the main window, where the fixture records it in `to_main`.
        kit::post(kit::Event{.type = 20036, .route = kit::Route::main_window});
      }
      if (stop) {
        kit::Window* progress = app().windows().front();
        ASSERT_NE(progress, nullptr);
        ASSERT_EQ(progress->name(), "W_PRINT_PROGRESS");
        // In the later runs the progress window is stopped while the first window prints.
        stop(*progress);
      }
    } else if (text == second_title && !stop) {
      // While the run goes on, the posted cancel, close and command have had no effect.
      checked_waiting = true;
      EXPECT_TRUE(other_window);
      EXPECT_TRUE(app().windows().is_added(other_window->as_window()));
      EXPECT_EQ(std::count(to_main.begin(), to_main.end(), 20036), 0);
    }
  };
  print(PRINT_PERSONALITY, "");
  EXPECT_TRUE(checked_waiting);
  EXPECT_EQ(printed.back(), "end job");
  const std::vector<std::string> whole = printed_texts();
  // Window 20114 is the last printed, so the first run reached its end.
  EXPECT_NE(std::find(whole.begin(), whole.end(), title_of(20114)), whole.end());  // the last window
  // What waited ran after the run.
  EXPECT_FALSE(other_window);
  EXPECT_EQ(std::count(to_main.begin(), to_main.end(), 20036), 1);

  // Its own Cancel, or its own close, stops the run after the window being printed.
  const std::vector<std::function<void(kit::Window&)>> stops = {
      [](kit::Window& progress) {
        qobject_cast<QAbstractButton*>(progress.find("BTN_CANCEL")->widget())->click();
      },
      [](kit::Window& progress) {
        kit::post(kit::Event{.type = kit::event_code::close_window, .target = &progress});
      },
  };
  for (std::size_t i = 0; i < stops.size(); ++i) {
    SCOPED_TRACE(i);
    stop = stops[i];
    print(PRINT_PERSONALITY, "");
    const std::vector<std::string> texts = printed_texts();
    // Message 97 labels each window's title line, so a single count means only the first window
    // was printed.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), *message_text(97)), 1);
    EXPECT_NE(std::find(texts.begin(), texts.end(), first_title), texts.end());
    EXPECT_GT(texts.size(), 6u);  // the whole first window
    ASSERT_GE(printed.size(), 2u);
    // A stopped run still ends its page and its job.
    EXPECT_EQ(printed[printed.size() - 2], "end page");
    EXPECT_EQ(printed.back(), "end job");
    EXPECT_EQ(app().windows().count(), 0u);
  }
}

TEST_F(PRINT_TEST, WindowsTheWindowFileLacksAreToldAndLeaveNothing) {
  // Without the set-up window.
  window_storage = std::make_shared<const kit::Storage>(
      kit::Storage::parse("windows:\n  - name: W_OTHER\n    objects: []\n"));
  EXPECT_EQ(open_setup(), nullptr);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text_number, 11);

  // With it but without the progress window: the set-up window still goes.
  window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse(R"(
windows:
  - name: W_PRINT_START
    objects:
      - {class: group, name: WFI_SECTION_PRN, objects: [{class: vt_list, name: SECTION_PRN_LIST, objects: [{class: button, name: WFB_0, text: Network}]}]}
      - {class: check_box, name: WFI_PRN_TO_FILE_ENABLE, user_function: callback}
      - {class: string, name: WFI_PRN_FILENAME}
      - {class: string, name: WFI_HEADER}
      - {class: button, name: BTN_OK, command: 10000}
)"));
  C_PRINT_WINDOW* window = open_setup();
  ASSERT_NE(window, nullptr);
  // Without the progress window, OK shows message 11 again, closes the set-up window and prints
  // nothing.
  click(*window, "BTN_OK");
  ASSERT_EQ(port.boxes.size(), 2u);
  EXPECT_EQ(port.boxes[1].text_number, 11);
  EXPECT_TRUE(to_main.empty());
  EXPECT_EQ(app().windows().count(), 0u);
  EXPECT_TRUE(printed.empty());

  // A set-up window without its section list is an internal error.
  window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse(
      "windows:\n  - name: W_PRINT_START\n    objects:\n      - {class: string, name: WFI_HEADER}\n"));
  // EXPECT_EXIT runs this in a child process, which must exit with 255 and write "PRINT, 143".
  EXPECT_EXIT(open_setup(), ::testing::ExitedWithCode(255), "PRINT, 143");
}

TEST_F(PRINT_TEST, PicturesOfTheWindows) {
  const fs::path out = fs::path(QPA_TEST_OUTPUT_DIR) / "w_dealer";
  fs::create_directories(out);
  auto save = [&](QWidget* widget, const char* name) {
    const fs::path png = out / (std::string(name) + ".png");
    // The old picture is removed first, so the size check is of the new one.
    fs::remove(png);
    ASSERT_TRUE(widget->grab().save(QString::fromStdString(png.string()), "PNG"));
    EXPECT_GT(fs::file_size(png), 1000u);
  };
  C_PRINT_WINDOW* window = open_setup();
  ASSERT_NE(window, nullptr);
  save(window->widget(), "W_PRINT_START");
  // A to-file progress window is built directly, since only its widget is pictured.
  C_PRINT_PROGRESS progress("W_PRINT_PROGRESS", PRINT_NETWORK, 1, true, "picture.txt", "");
  ASSERT_FALSE(progress.creation_failed);
  save(progress.widget(), "W_PRINT_PROGRESS");
}

}  // namespace
}  // namespace print_test
