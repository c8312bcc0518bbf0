/*
 * Tests Storage, which reads window descriptions, a message table and help topics from text into
 * WindowSpec and ObjectSpec trees and lookups by name or number. Storage::parse reads text held in
 * memory, Storage::open reads a file, and find_storage_file resolves a file name against a list of
 * search folders. Failures never throw in these tests: they leave an error state in error() and
 * error_text(), and a damaged result holds no windows and no message table.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/store/object_class.h"
#include "kit/store/storage.h"
#include "support/test_paths.h"

namespace storage_test {
namespace {

using kit::Storage;
using kit::StorageError;

// Covers each kind of entry: a window with flags, help and five objects, a group nesting one
// object, an object class given by the program's name UIW_TABLE, a window with only a name, a
// message table and two topics, the second with only a name.
const char* const sample = R"(
format: 1
windows:
  - name: W_SAMPLE
    title: Sample
    flags: 0x400
    help: HLP_SAMPLE
    objects:
      - class: prompt
        name: WFP_NAME
        text: "Name:"
      - class: string
        name: WFI_NAME
        value: abc
        geometry: [10, 1, 20, 1]
        range: "0..10"
        user_function: callback
      - class: group
        name: WFP_GROUP
        objects:
          - class: check_box
            name: WFB_CHECK
            text: Check
      - class: UIW_TABLE
        name: WFI_TABLE
      - class: button
        name: BTN_OK
        text: OK
        command: 10000
  - name: W_OTHER
QPA_MSG_TABLE:
  13: "Port COM%d cannot be opened."
  50: Unknown error
topics:
  - name: HLP_SAMPLE
    title: The sample
    text: Some help.
  - name: HLP_OTHER
)";

// A class name maps to a class id: check_box keeps its own class_name but gets the button class
// id, and UIW_TABLE is expected to read as id 3500.
TEST(Storage, ReadsWindowsObjectsMessagesAndTopics) {
  const Storage s = Storage::parse(sample);
  ASSERT_EQ(s.error(), StorageError::none) << s.error_text();
  const kit::WindowSpec* w = s.window("W_SAMPLE");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->title, "Sample");
  EXPECT_EQ(w->class_id, kit::class_id::window);
  EXPECT_EQ(w->flags, 0x400u);
  EXPECT_EQ(w->help, "HLP_SAMPLE");
  ASSERT_EQ(w->objects.size(), 5u);
  EXPECT_EQ(w->objects[0].class_id, kit::class_id::prompt);
  const auto& field = w->objects[1];
  EXPECT_EQ(field.class_id, kit::class_id::string);
  EXPECT_EQ(field.value.value_or(""), "abc");
  ASSERT_TRUE(field.geometry);
  EXPECT_EQ(field.geometry->column, 10);
  EXPECT_EQ(field.geometry->width, 20);
  EXPECT_EQ(field.user_function, "callback");
  EXPECT_EQ(field.range.value_or(""), "0..10");
  ASSERT_EQ(w->objects[2].objects.size(), 1u);
  EXPECT_EQ(w->objects[2].objects[0].class_name, "check_box");
  EXPECT_EQ(w->objects[2].objects[0].class_id, kit::class_id::button);
  EXPECT_EQ(w->objects[3].class_id, 3500);
  EXPECT_EQ(w->objects[4].command, 10000);
  EXPECT_NE(s.window("W_OTHER"), nullptr);
  EXPECT_EQ(s.window("W_MISSING"), nullptr);
  // Window lookup matches the name exactly, so a name differing only in letter case is not found.
  EXPECT_EQ(s.window("w_sample"), nullptr);

  ASSERT_NE(s.messages(), nullptr);
  EXPECT_EQ(s.messages()->at(13), "Port COM%d cannot be opened.");
  EXPECT_EQ(s.messages()->at(50), "Unknown error");

  ASSERT_EQ(s.topics().size(), 2u);
  EXPECT_EQ(s.topics()[0].name, "HLP_SAMPLE");
  EXPECT_EQ(s.topic("HLP_SAMPLE")->text, "Some help.");
  // A topic given only a name reads with empty text rather than being refused.
  EXPECT_EQ(s.topic("HLP_OTHER")->text, "");
  EXPECT_EQ(s.topic("HLP_NONE"), nullptr);
}

// directory(help_directory) gives the topic names in the order the file gives them; any other
// directory name, or a file with no topics, gives a value that tests false. topic(n) counts from
// 1, so topic(1) is the first topic, and 0, negatives and numbers past the count give nullptr.
TEST(Storage, HelpDirectoryListsTopicsInFileOrderAndOpensThemByNumber) {
  const Storage s = Storage::parse(sample);
  const auto names = s.directory(kit::help_directory);
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (std::vector<std::string>{"HLP_SAMPLE", "HLP_OTHER"}));
  EXPECT_FALSE(s.directory("~UI_OTHER"));
  EXPECT_FALSE(Storage::parse("windows: []\n").directory(kit::help_directory));
  ASSERT_NE(s.topic(1), nullptr);
  EXPECT_EQ(s.topic(1)->title, "The sample");
  EXPECT_EQ(s.topic(2)->name, "HLP_OTHER");
  for (int n : {0, -1, 3}) EXPECT_EQ(s.topic(n), nullptr) << n;
}

// The name is tried as given first, so a full path is found even with no folders; otherwise each
// folder is tried in order and a folder that does not exist is passed over. A path with a folder
// part that does not exist is not searched for again in the folders, and not finding a file gives
// an empty path.
TEST(Storage, FilesAreFoundAsNamedThenInEachSearchFolder) {
  namespace fs = std::filesystem;
  const fs::path lang = QPA_LANG_SOURCE_DIR;
  const std::vector<fs::path> folders{"/nonexistent", lang};
  EXPECT_EQ(kit::find_storage_file("w_dealer.en", folders), lang / "w_dealer.en");
  EXPECT_EQ(kit::find_storage_file(lang / "w_dealer.en", {}), lang / "w_dealer.en");
  EXPECT_TRUE(kit::find_storage_file("w_nothing.en", folders).empty());
  EXPECT_TRUE(kit::find_storage_file("/nonexistent/w_dealer.en", folders).empty());
  EXPECT_EQ(Storage::open("w_dealer.en", folders).error(), StorageError::none);
  EXPECT_EQ(Storage::open("w_nothing.en", folders).error(), StorageError::not_found);
}

// A missing QPA_MSG_TABLE is no error; messages() is simply nullptr.
TEST(Storage, AFileWithoutAMessageTableHasNone) {
  const Storage s = Storage::parse("topics: []\n");
  EXPECT_EQ(s.error(), StorageError::none);
  EXPECT_EQ(s.messages(), nullptr);
}

// Every damaged text must give StorageError::damaged, an error_text that holds the expected phrase
// and starts with the file name passed to parse, and no window or message table left from the part
// read before the fault. An empty phrase checks only the error and the prefix, since find("")
// always succeeds.
TEST(Storage, DamagedTextGivesAnErrorStateNamingTheLine) {
  struct CASE {
    const char* text;
    const char* says;
  };
  for (const CASE& c : std::vector<CASE>{
           {"", "not a mapping"},
           {"windows: [", ""},
           {"- a\n- b\n", "not a mapping"},
           {"format: 2\n", "not supported"},
           {"colour: red\n", "unknown key \"colour\""},
           {"windows: 3\n", "must be a list"},
           {"windows:\n  - title: x\n", "has no name"},
           {"windows:\n  - name: A\n  - name: A\n", "line 3: window A is given twice"},
           {"windows:\n  - name: A\n    objects:\n      - class: gadget\n", "line 4: unknown object class"},
           {"windows:\n  - name: A\n    objects:\n      - name: X\n", "has no class"},
           {"windows:\n  - name: A\n    flags: lots\n", "must be a number"},
           {"windows:\n  - name: A\n    flags: 0x1FFFFFFFF\n", "32 bits"},
           {"windows:\n  - name: A\n    geometry: [1, 2]\n", "geometry"},
           {"windows:\n  - name: A\n    geometry: [1, 2, -3, 4]\n", "geometry out of range"},
           {"QPA_MSG_TABLE:\n  x: y\n", "must be a number"},
           {"QPA_MSG_TABLE:\n  1: a\n  1: b\n", "given twice"},
           {"QPA_MSG_TABLE:\n  1: [a, b]\n", "plain value"},
           {"QPA_MSG_TABLE: [1, 2]\n", "must map numbers"},
           {"topics:\n  - title: t\n", "has no name"},
           {"\xff\xfe\x00garbage: [\n", ""},
           // A second sign or a number beyond 64 bits, in every key that holds a number.
           {"format: --9223372036854775808\n", "format must be a number"},
           {"format: -9223372036854775809\n", "format is out of range"},
           {"windows:\n  - name: A\n    flags: +-1\n", "flags must be a number"},
           {"windows:\n  - name: A\n    flags: -0x-1\n", "flags must be a number"},
           {"windows:\n  - name: A\n    flags: 0x10000000000000000\n", "flags is out of range"},
           {"windows:\n  - name: A\n    geometry: [--9223372036854775808, 0, 1, 1]\n",
            "geometry must be a number"},
           {"windows:\n  - name: A\n    objects:\n      - class: button\n"
            "        command: --9223372036854775808\n",
            "line 5: command must be a number"},
           {"windows:\n  - name: A\n    objects:\n      - class: button\n"
            "        command: -9223372036854775808\n",
            "line 5: command is out of range"},
           {"QPA_MSG_TABLE:\n  --9223372036854775808: x\n", "message number must be a number"},
           {"QPA_MSG_TABLE:\n  -9223372036854775808: x\n", "message number is out of range"},
           // A window is a window, whatever else the file says.
           {"windows:\n  - name: A\n    class: string\n", "line 3: a window must be of class window"},
           {"windows:\n  - name: A\n    class: UIW_TABLE\n", "must be of class window"},
           // A grid window places every object by its geometry, in groups too.
           {"windows:\n  - name: A\n    layout: grid\n    objects:\n      - class: string\n"
            "        name: WFI_X\n",
            "line 2: window A is laid out on the grid, but its object WFI_X has no geometry"},
           {"windows:\n  - name: A\n    layout: grid\n    objects:\n      - class: group\n"
            "        name: WFI_G\n        geometry: [0, 0, 9, 4]\n        objects:\n"
            "          - class: check_box\n            name: WFI_C\n",
            "its object WFI_C has no geometry"},
           {"windows:\n  - name: A\n    layout: table\n", "layout must be grid or form"},
           {"windows:\n  - name: A\n    objects:\n      - class: string\n        password: maybe\n",
            "password must be true or false"},
           {"windows:\n  - name: A\n    objects:\n      - class: string\n        length: -1\n",
            "length out of range"},
           {"windows:\n  - name: A\n    objects:\n      - class: c_lower\n", "unknown object class"},
       }) {
    // The second argument names the file in every error text.
    const Storage s = Storage::parse(c.text, "w_test.en");
    EXPECT_EQ(s.error(), StorageError::damaged) << c.text;
    EXPECT_NE(s.error_text().find(c.says), std::string::npos) << s.error_text();
    // rfind with position 0 only matches at the start, so this checks that the text begins with
    // the prefix.
    EXPECT_EQ(s.error_text().rfind("w_test.en: ", 0), 0u) << s.error_text();
    EXPECT_EQ(s.window("A"), nullptr);
    EXPECT_EQ(s.messages(), nullptr);
  }
}

// One leading sign is accepted before decimal or hexadecimal digits, so "-0x10" reads as -16.
// Message numbers reach 0x7FFFFFFF and -2147483647, and window flags take all 32 unsigned bits,
// unlike 0x1FFFFFFFF, which is refused as wider than 32 bits. A window may also name its class
// window outright.
TEST(Storage, NumbersTakeOneSignAndHexadecimal) {
  const Storage s = Storage::parse(
      "QPA_MSG_TABLE:\n  +7: a\n  -0x10: b\n  -2147483647: c\n  0x7FFFFFFF: d\n"
      "windows:\n  - name: A\n    class: window\n    flags: 0xFFFFFFFF\n");
  ASSERT_EQ(s.error(), StorageError::none) << s.error_text();
  // The whole table is compared, so no entry may be added, dropped or renumbered.
  EXPECT_EQ(*s.messages(), (MESSAGE_TABLE{{7, "a"}, {-16, "b"}, {-2147483647, "c"},
                                              {2147483647, "d"}}));
  EXPECT_EQ(s.window("A")->flags, 0xFFFFFFFFu);
}

// Forty nested groups, and a run of 100000 opening brackets, must both end in damaged instead of
// exhausting the stack.
TEST(Storage, DeepNestingIsRefusedNotOverflowed) {
  std::string deep = "windows:\n  - name: A\n    objects:\n";
  std::string indent = "      ";
  for (int level = 0; level < 40; ++level) {
    deep += indent + "- class: group\n" + indent + "  objects:\n";
    indent += "    ";
  }
  deep += indent + "- class: prompt\n";
  EXPECT_EQ(Storage::parse(deep).error(), StorageError::damaged);
  EXPECT_EQ(Storage::parse(std::string(100000, '[')).error(), StorageError::damaged);
}

// A missing path gives not_found with the path in the text, and so does a folder given where a
// file is expected.
TEST(Storage, OpenReportsMissingAndReadsRealFiles) {
  const Storage missing = Storage::open("/nonexistent/w_dealer.en");
  EXPECT_EQ(missing.error(), StorageError::not_found);
  EXPECT_NE(missing.error_text().find("/nonexistent/w_dealer.en"), std::string::npos);
  EXPECT_EQ(Storage::open(QPA_TEST_DATA_DIR).error(), StorageError::not_found);  // a folder

  const Storage real = Storage::open(std::filesystem::path(QPA_LANG_SOURCE_DIR) / "w_dealer.en");
  ASSERT_EQ(real.error(), StorageError::none) << real.error_text();
  EXPECT_NE(real.window("W_FATAL_ERROR"), nullptr);
  ASSERT_NE(real.messages(), nullptr);
  EXPECT_TRUE(real.messages()->count(50));
}

// A window without a layout key reads as form. An object class the kit does not know, here
// C_SPIN_INT, is kept by class_name with class_id 0, and its length and password keys are still
// read.
TEST(Storage, WindowsStateTheirLayoutAndObjectsMayBeOfTheProgramsClasses) {
  const Storage s = Storage::parse(R"(
windows:
  - name: W_GRID
    layout: grid
    objects:
      - class: menu_bar
        name: WFM_BAR
      - class: C_SPIN_INT
        name: WFI_CHANNEL
        geometry: [1, 1, 6, 1]
        length: 5
        password: true
  - name: W_FORM
    objects:
      - class: string
        name: WFI_NAME
)");
  ASSERT_EQ(s.error(), StorageError::none) << s.error_text();
  EXPECT_EQ(s.window("W_GRID")->layout, kit::Layout::grid);
  EXPECT_EQ(s.window("W_FORM")->layout, kit::Layout::form);
  const kit::ObjectSpec& spin = s.window("W_GRID")->objects.at(1);
  EXPECT_EQ(spin.class_name, "C_SPIN_INT");
  EXPECT_EQ(spin.class_id, 0);  // the program's, known to the kit once registered
  EXPECT_EQ(spin.length, 5);
  EXPECT_TRUE(spin.password);
}

}  // namespace
}  // namespace storage_test
