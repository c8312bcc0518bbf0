// The open and save windows through the main window's commands, on real
// widgets: the lists and typed paths, what each kind of file needs before it
// is read, damaged files, and saves that fail or are refused.
#include <QApplication>

#include <cstdlib>

#include "codeplug/field_ids.h"
#include "codeplug/text_codec.h"
#include "support/test_paths.h"

#include "file_windows.h"

namespace file_windows_test {
namespace {

constexpr int CALL_TIMERS = 20008;

class FileWindows : public FILE_WINDOWS {
 protected:
  EDITION_HOOKS network_hooks_;
};

TEST_F(FileWindows, OpenListsTheDataFolderAndARadioImageReplacesEverything) {
  C_FILE_OPEN_WINDOW* window = open<C_FILE_OPEN_WINDOW>(OPEN);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(text(*window, "WFP_DIRNAME"), files_.string());
  EXPECT_EQ(texts(*window, "WFI_FILE_LIST"), (std::vector<std::string>{"conventional.per", "trunked.per"}));
  EXPECT_EQ(text(*window, "WFI_FILENAME"), "*.per");
  // The folder's path from the root, a line deeper each step, then its sub-folder.
  const std::vector<std::string> folders = texts(*window, "WFI_DIR_LIST");
  ASSERT_GE(folders.size(), 3u);
  EXPECT_EQ(folders.front(), "/");
  EXPECT_EQ(folders[folders.size() - 2], std::string(folders.size() - 2, ' ') + "radios");
  EXPECT_EQ(folders.back(), std::string(folders.size() - 1, ' ') + "sub");
  EXPECT_EQ(window->find("WFI_DRIVE_LIST")->current()->text(), "/");

  choose(*window, "WFI_FILE_FILTERS", "WFB_FILTER_R");
  EXPECT_EQ(texts(*window, "WFI_FILE_LIST"), (std::vector<std::string>{"bench.rad", "one-trunked.rad"}));
  click(*window, "WFI_FILE_LIST", "bench.rad");
  EXPECT_EQ(text(*window, "WFI_FILENAME"), "bench.rad");
  EXPECT_EQ(text(*window, "WFI_DESCRIPTION"), "Four personalities");
  window->widget()->resize(window->widget()->sizeHint());
  save_picture(window->widget(), "W_FILE_OPEN");
  press(*window, "BTN_HELP");
  auto* help = dynamic_cast<C_HELP_CONTEXT*>(app().windows().front());
  ASSERT_NE(help, nullptr);
  EXPECT_FALSE(help->no_help());
  press(*help, "BTN_CLOSE");

  main->modified = 1;
  read_from_radio = 1;
  click(*window, "WFI_FILE_LIST", "bench.rad", true);
  EXPECT_EQ(shown(), std::vector<int>{4});  // the unsaved changes, answered OK
  EXPECT_FALSE(is_open(window));
  EXPECT_EQ(current_codeplug().personality_count(), 4);
  EXPECT_EQ(main->modified, 0);
  EXPECT_EQ(read_from_radio, 0);
  EXPECT_EQ(text_of("WFD_PERSONALITY_SOURCE"), "bench.rad");
  EXPECT_EQ(text_of("WFD_NETWORK_SOURCE"), "bench.rad");
  EXPECT_EQ(main->sources().entry(4).network_name, "bench.rad");
  EXPECT_TRUE(enabled("WFM_SAVE"));
  EXPECT_TRUE(enabled("WFM_WRITE_RADIO"));
  EXPECT_TRUE(enabled("WFM_CALL_TIMERS"));
  EXPECT_FALSE(enabled("WFM_RADIO_INFO"));
  EXPECT_EQ(data_folder(), files_.string());
  EXPECT_EQ(selected_file_name(), "bench.rad");

  // The next window starts where this one ended, with the file chosen.
  window = open<C_FILE_OPEN_WINDOW>(OPEN);
  ASSERT_NE(window, nullptr);
  type_into(*window->find("WFI_FILENAME"), "*.rad");
  const kit::WindowObject* current = window->find("WFI_FILE_LIST")->current();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(), "bench.rad");
}

TEST_F(FileWindows, TypedPathsGoToFoldersMasksAndFiles) {
  C_FILE_OPEN_WINDOW* window = open<C_FILE_OPEN_WINDOW>(OPEN);
  ASSERT_NE(window, nullptr);
  kit::WindowObject& name = *window->find("WFI_FILENAME");

  // A folder is gone into and the name becomes the mask again.
  type_into(name, "sub");
  EXPECT_EQ(window->folder(), files_ / "sub");
  EXPECT_EQ(text(*window, "WFI_FILENAME"), "*.per");
  EXPECT_EQ(texts(*window, "WFI_FILE_LIST"), std::vector<std::string>{});
  type_into(name, "../*.net");
  EXPECT_EQ(window->folder(), files_);
  EXPECT_EQ(window->mask(), "*.net");
  EXPECT_EQ(texts(*window, "WFI_FILE_LIST"), std::vector<std::string>{"network.net"});
  // The root drive and back by the folder list.
  type_into(name, "/");
  EXPECT_EQ(window->folder(), fs::path("/"));
  EXPECT_EQ(window->find("WFI_DRIVE_LIST")->current()->text(), "/");
  if (const std::optional<fs::path> home = file_paths::drive_root(file_paths::HOME_DRIVE)) {
    choose(*window, "WFI_DRIVE_LIST", "WFB_DRIVE_ITEM_H");
    EXPECT_EQ(window->folder(), *home);
    choose(*window, "WFI_DRIVE_LIST", "WFB_DRIVE_ITEM_R");
    EXPECT_EQ(window->folder(), fs::path("/"));
  }
  type_into(name, QString::fromStdString(files_.string()));
  click(*window, "WFI_DIR_LIST", std::string(texts(*window, "WFI_DIR_LIST").size() - 1, ' ') + "sub", true);
  EXPECT_EQ(window->folder(), files_ / "sub");
  EXPECT_EQ(shown(), std::vector<int>{});

  // A typed extension longer than 3 characters changes nothing.
  type_into(name, "..");
  type_into(name, "radio.rads");
  EXPECT_EQ(shown(), std::vector<int>{128});
  EXPECT_EQ(window->folder(), files_);
  // "c:" is no drive here but a name, and a name is opened at once.
  type_into(name, "c:");
  EXPECT_EQ(shown(), std::vector<int>{16});
  EXPECT_EQ(window->folder(), files_);
  EXPECT_EQ(text(*window, "WFI_FILENAME"), "c:");
  EXPECT_TRUE(is_open(window));
}

// Folders and files of long names are listed and gone into.
TEST_F(FileWindows, ADataFolderOfLongNamesIsListed) {
  const fs::path long_folder = folder_ / "Documents1" / "radio files";
  fs::create_directories(long_folder);
  fs::copy_file(files_ / "trunked.per", long_folder / "a personality of many words.per");
  data_folder() = long_folder.string();
  C_FILE_OPEN_WINDOW* window = open<C_FILE_OPEN_WINDOW>(OPEN);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_EQ(window->folder(), long_folder);
  EXPECT_EQ(texts(*window, "WFI_FILE_LIST"), std::vector<std::string>{"a personality of many words.per"});
  click(*window, "WFI_DIR_LIST", std::string(texts(*window, "WFI_DIR_LIST").size() - 2, ' ') + "Documents1", true);
  EXPECT_EQ(window->folder(), folder_ / "Documents1");
  EXPECT_EQ(shown(), std::vector<int>{});
}

TEST_F(FileWindows, AMissingDataFolderGivesWayToTheRootOfItsDrive) {
  data_folder() = (folder_ / "gone").string();
  selected_file_name() = "radio.rad";
  if (file_paths::drive_of(folder_) != file_paths::ROOT_DRIVE) GTEST_SKIP() << "the test folder is in the home folder";
  C_FILE_OPEN_WINDOW* window = open<C_FILE_OPEN_WINDOW>(OPEN);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->folder(), fs::path("/"));
  EXPECT_EQ(data_folder(), "/");
  EXPECT_EQ(selected_file_name(), "*.per");  // nothing chosen yet: the mask
  EXPECT_EQ(shown(), std::vector<int>{});
}

TEST_F(FileWindows, AFileWhoseHeaderCannotBeReadSaysSoTwice) {
  BYTES cut = read_bytes(files_ / "network.net");
  cut.resize(100);  // the magic, but not the whole header
  write_bytes(files_ / "cut.net", cut);
  C_FILE_OPEN_WINDOW* window = open<C_FILE_OPEN_WINDOW>(OPEN);
  ASSERT_NE(window, nullptr);
  type_into(*window->find("WFI_FILENAME"), "*.*");
  click(*window, "WFI_FILE_LIST", "old-network.bin");
  EXPECT_EQ(text(*window, "WFI_DESCRIPTION"), "PXM Network file");
  click(*window, "WFI_FILE_LIST", "cut.net");
  EXPECT_EQ(shown(), (std::vector<int>{53, 56}));  // the stream's read error, then (1, 6)
  EXPECT_EQ(text(*window, "WFI_DESCRIPTION"), "");
}

TEST_F(FileWindows, EachKindOfFileNeedsWhatItGoesInto) {
  // Without radio-wide data only a radio image can be opened.
  for (const char* file : {"trunked.per", "network.net", "old-network.bin"}) {
    SCOPED_TRACE(file);
    open_file(file);
    EXPECT_EQ(shown(), std::vector<int>{153});
    EXPECT_EQ(current_codeplug().personality_count(), 0);
    cancel_file_window();
  }

  open_file("bench.rad");
  ASSERT_EQ(current_codeplug().personality_count(), 4);
  main->modified = 1;
  BYTES before = image_of(current_codeplug());
  open_file("one-trunked.rad", {0});  // No to losing the changes
  EXPECT_EQ(shown(), std::vector<int>{4});
  EXPECT_EQ(image_of(current_codeplug()), before);
  cancel_file_window();

  // Network data goes only into a trunked personality, whatever the format.
  command(10023);
  ASSERT_EQ(current_codeplug().current_kind, CONVENTIONAL_KIND);
  before = image_of(current_codeplug());
  for (const char* file : {"network.net", "old-network.bin"}) {
    SCOPED_TRACE(file);
    open_file(file);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].kind, BOX_KIND::error);  // it only informs
    EXPECT_EQ(shown(), std::vector<int>{159});
    EXPECT_EQ(image_of(current_codeplug()), before);
    EXPECT_EQ(current_codeplug().codeplug_version(), 7);
    cancel_file_window();
  }

  // A personality file replaces the current personality. One that does not
  // agree with the network is taken but not usable, and the window closes.
  open_file("trunked.per");
  EXPECT_EQ(shown(), (std::vector<int>{4, 113, 116}));
  EXPECT_FALSE(current_codeplug().state_flags.personality_valid);
  EXPECT_EQ(dynamic_cast<C_FILE_OPEN_WINDOW*>(app().windows().front()), nullptr);
  EXPECT_EQ(text_of("WFD_PERSONALITY_SOURCE"), "trunked.per");
  open_file("conventional.per");
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_TRUE(current_codeplug().state_flags.personality_valid);
  EXPECT_EQ(current_codeplug().current_kind, CONVENTIONAL_KIND);
  EXPECT_EQ(main->modified, 0);
  EXPECT_EQ(text_of("WFD_PERSONALITY_SOURCE"), "conventional.per");
  EXPECT_EQ(text_of("WFD_NETWORK_SOURCE"), "bench.rad");
}

// A network file opened while a personality window holds a change not yet
// confirmed: the network is taken without a question, the window closes,
// and its change stays in the data as a change, which the next radio image
// file asks about before it would lose it.
TEST_F(FileWindows, ANetworkFileKeepsAPersonalityWindowsChangeAsAChange) {
  // The default network is the radio's own.
  fs::copy_file(fs::path(QPA_LANG_SOURCE_DIR).parent_path() / "qpa.net", files_ / "same.net");
  open_file("bench.rad");
  ASSERT_EQ(shown(), std::vector<int>{});
  main->modified = 0;
  command(20010);
  kit::Window* groups = open_window(20010);
  ASSERT_NE(groups, nullptr);
  click_row(*groups, 1);
  type_into(*groups->find("WFI_OWN_GROUP_GROUP"), "95", Qt::Key_Tab);
  open_file("same.net");
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_EQ(open_window(20010), nullptr);
  EXPECT_EQ(text_of("WFD_NETWORK_SOURCE"), "same.net");
  EXPECT_EQ(current_codeplug().find_item(F_OWN_GROUP_NUMBERS)->get_cell_value(1, 3), 95);
  EXPECT_EQ(main->modified, 1);
  open_file("one-trunked.rad", {0});
  EXPECT_EQ(shown(), std::vector<int>{4});
  cancel_file_window();
}

// A radio image file whose network data is not valid: the fields checked
// again are named by window and label, as the error list names them, and the
// file's data is taken (the main window names it) with the window closed.
TEST_F(FileWindows, AFileWithInvalidNetworkDataNamesItsFieldsAndIsTaken) {
  BYTES image = read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-valid.img");
  C_CODEPLUG radio(image);
  radio.find_item(F_TA)->set_value(5);
  {
    C_FILE_STREAM stream(files_ / "badnet.rad", FILE_OPEN::for_writing);
    ASSERT_EQ(write_file_of_kind(FILE_KIND_RADIO_IMAGE, stream, radio, "Network not valid"), 0);
  }
  open_file("badnet.rad");
  ASSERT_EQ(port.boxes.size(), 3u);
  EXPECT_NE(port.boxes[1].text.find("\nTimers - TA\n"), std::string::npos) << port.boxes[1].text;
  EXPECT_EQ(shown(), (std::vector<int>{21, 34, 116}));
  EXPECT_EQ(dynamic_cast<C_FILE_OPEN_WINDOW*>(app().windows().front()), nullptr);
  EXPECT_EQ(text_of("WFD_PERSONALITY_SOURCE"), "badnet.rad");
  EXPECT_EQ(current_codeplug().find_item(F_TA)->get_value(), 5);
}

TEST_F(FileWindows, ADamagedFileSaysOnlyThatItCannotBeDecodedAndKeepsTheData) {
  open_file("bench.rad");
  ASSERT_EQ(current_codeplug().personality_count(), 4);
  const BYTES before = image_of(current_codeplug());
  BYTES damaged = read_bytes(files_ / "one-trunked.rad");
  damaged.resize(FILE_HEADER_SIZE + 700);
  write_bytes(files_ / "damaged.rad", damaged);

  open_file("damaged.rad");
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].kind, BOX_KIND::error);  // it only informs
  EXPECT_EQ(shown(), std::vector<int>{157});
  EXPECT_EQ(image_of(current_codeplug()), before);
  EXPECT_EQ(text_of("WFD_PERSONALITY_SOURCE"), "bench.rad");
  EXPECT_EQ(dynamic_cast<C_FILE_OPEN_WINDOW*>(app().windows().front()), nullptr);
}

TEST_F(FileWindows, SaveWritesTheChosenFormatAndAsksAboutTheName) {
  command(SAVE);
  EXPECT_EQ(shown(), std::vector<int>{125});
  EXPECT_EQ(dynamic_cast<C_FILE_SAVE_WINDOW*>(app().windows().front()), nullptr);

  open_file("bench.rad");
  main->modified = 1;
  C_FILE_SAVE_WINDOW* window = open<C_FILE_SAVE_WINDOW>(SAVE);
  ASSERT_NE(window, nullptr);
  // The dealer program offers no old network format.
  EXPECT_EQ(texts(*window, "WFI_FILE_FORMAT").size(), 3u);
  EXPECT_EQ(window->find("WFI_FILE_FORMAT_O"), nullptr);
  choose(*window, "WFI_FILE_FORMAT", "WFI_FILE_FORMAT_N");
  EXPECT_EQ(text(*window, "WFI_FILENAME"), "*.net");
  type_into(*window->find("WFI_FILENAME"), "test.txt");  // a name is saved at once
  EXPECT_EQ(shown(), std::vector<int>{120});
  EXPECT_FALSE(is_open(window));
  C_FILE_STREAM written(files_ / "test.txt", FILE_OPEN::for_reading);
  EXPECT_EQ(get_file_kind(written), FILE_KIND_NETWORK);
  EXPECT_EQ(text_of("WFD_NETWORK_SOURCE"), "test.txt");
  EXPECT_EQ(main->modified, 1);  // the network data cannot be changed here

  // A radio image with a description; an existing file is asked for.
  window = open<C_FILE_SAVE_WINDOW>(SAVE);
  ASSERT_NE(window, nullptr);
  choose(*window, "WFI_FILE_FORMAT", "WFI_FILE_FORMAT_R");
  EXPECT_EQ(text(*window, "WFI_FILENAME"), "*.rad");
  window->find("WFI_FILENAME")->set_text("bench.rad");
  window->find("WFI_DESCRIPTION")->set_text("Checked on the bench");
  window->widget()->resize(window->widget()->sizeHint());
  save_picture(window->widget(), "W_FILE_SAVE");
  port.answers = {0};
  press(*window, "BTN_OK");
  EXPECT_EQ(shown(), std::vector<int>{7});
  ASSERT_TRUE(is_open(window));
  press(*window, "BTN_OK");
  EXPECT_EQ(shown(), std::vector<int>{7});
  EXPECT_FALSE(is_open(window));
  std::string description;
  C_FILE_STREAM saved(files_ / "bench.rad", FILE_OPEN::for_reading);
  ASSERT_EQ(get_file_description(saved, description), 0);
  EXPECT_EQ(description, "Checked on the bench");
  EXPECT_EQ(main->modified, 0);
  EXPECT_EQ(text_of("WFD_PERSONALITY_SOURCE"), "bench.rad");

  // Too long an extension is refused before anything is asked.
  window = open<C_FILE_SAVE_WINDOW>(SAVE);
  ASSERT_NE(window, nullptr);
  window->find("WFI_FILENAME")->set_text("radio.rads");
  press(*window, "BTN_OK");
  EXPECT_EQ(shown(), std::vector<int>{128});
  ASSERT_TRUE(is_open(window));
  press(*window, "BTN_CANCEL");
  EXPECT_FALSE(is_open(window));
}

// The files listed, and the type shown for them, are those of the type to save as.
TEST_F(FileWindows, TheListOfFilesFollowsTheTypeToSaveAs) {
  open_file("bench.rad");
  C_FILE_SAVE_WINDOW* window = open<C_FILE_SAVE_WINDOW>(SAVE);
  ASSERT_NE(window, nullptr);
  const struct {
    const char* format;
    const char* filter;
    std::vector<std::string> files;
  } cases[] = {
      {"WFI_FILE_FORMAT_R", "WFB_FILTER_R", {"bench.rad", "one-trunked.rad"}},
      {"WFI_FILE_FORMAT_N", "WFB_FILTER_N", {"network.net"}},
      {"WFI_FILE_FORMAT_P", "WFB_FILTER_P", {"conventional.per", "trunked.per"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    choose(*window, "WFI_FILE_FORMAT", c.format);
    const kit::WindowObject* filter = window->find("WFI_FILE_FILTERS")->current();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->name(), c.filter);
    EXPECT_EQ(texts(*window, "WFI_FILE_LIST"), c.files);
  }
  press(*window, "BTN_CANCEL");
}

TEST_F(FileWindows, ASaveThatFailsKeepsTheOldFileAndTheWindow) {
  open_file("bench.rad");
  // Into a folder that is not there: that is what it says, and the window stays.
  C_FILE_SAVE_WINDOW* window = open<C_FILE_SAVE_WINDOW>(SAVE);
  ASSERT_NE(window, nullptr);
  type_into(*window->find("WFI_FILENAME"), "missing/radio.per");
  EXPECT_EQ(shown(), std::vector<int>{904});
  ASSERT_TRUE(is_open(window));
  EXPECT_FALSE(fs::exists(files_ / "missing"));
  press(*window, "BTN_CANCEL");

  // After an old network file the codeplug is of version 4: no radio image
  // can be made of it, and the file it would replace stays as it was. Only
  // a network that is taken leaves that version.
  open_file("old-network.bin", {0});  // its network data does not suit this radio: no list
  ASSERT_EQ(current_codeplug().codeplug_version(), 7);
  fs::copy_file(fs::path(QPA_TEST_DATA_DIR) / "files" / "v5-both-kinds.rad", files_ / "v5.rad");
  open_file("v5.rad");
  open_file("old-network.bin");
  ASSERT_EQ(current_codeplug().state_flags.network_loaded, 1);
  ASSERT_EQ(current_codeplug().codeplug_version(), 4);
  const BYTES old_file = read_bytes(files_ / "one-trunked.rad");
  const std::set<std::string> names = names_in(files_);
  window = open<C_FILE_SAVE_WINDOW>(SAVE);
  ASSERT_NE(window, nullptr);
  choose(*window, "WFI_FILE_FORMAT", "WFI_FILE_FORMAT_R");
  window->find("WFI_FILENAME")->set_text("one-trunked.rad");
  port.boxes.clear();
  press(*window, "BTN_OK");
  EXPECT_EQ(shown(), (std::vector<int>{7, 903}));
  ASSERT_TRUE(is_open(window));
  EXPECT_EQ(read_bytes(files_ / "one-trunked.rad"), old_file);
  EXPECT_EQ(names_in(files_), names);
  press(*window, "BTN_CANCEL");

  // A conventional personality has no network data to save: that is only said.
  command(10023);
  ASSERT_EQ(current_codeplug().current_kind, CONVENTIONAL_KIND);
  window = open<C_FILE_SAVE_WINDOW>(SAVE);
  ASSERT_NE(window, nullptr);
  choose(*window, "WFI_FILE_FORMAT", "WFI_FILE_FORMAT_N");
  type_into(*window->find("WFI_FILENAME"), "plan.net");
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].kind, BOX_KIND::error);
  EXPECT_EQ(shown(), std::vector<int>{159});
  EXPECT_EQ(names_in(files_), names);
}

TEST_F(FileWindows, SavingAsksFirstWhileAChangedPersonalityWindowIsOpen) {
  open_file("bench.rad");
  save_asks_first_while_open(CALL_TIMERS, "WFI_CALL_IN_ABSENCE_TIMER", "15");
}

// What a change typed in a window is asked about: Save asks while an open
// window holds one not yet confirmed, and about no other window; a load asks
// about a change confirmed, or one an open window holds; a change cancelled
// is asked about by neither.
TEST_F(FileWindows, OnlyAChangeThatIsKeptIsAskedAbout) {
  constexpr int OPEN_WINDOW_CHANGES = 6;
  constexpr int LOSE_CHANGES = 4;
  open_file("bench.rad");
  const auto typed_in_timers = [] {
    command(CALL_TIMERS);
    kit::Window* window = open_window(CALL_TIMERS);
    EXPECT_NE(window, nullptr);
    if (window) type_into(*window->find("WFI_CALL_IN_ABSENCE_TIMER"), "15", Qt::Key_Tab);
    return window;
  };
  // Cancelled: neither Save nor a load asks.
  press(*typed_in_timers(), "BTN_CANCEL");
  command(CALL_TIMERS);
  command(SAVE);
  EXPECT_EQ(shown(), std::vector<int>{});
  cancel_file_window();
  open_file("bench.rad");
  EXPECT_EQ(shown(), std::vector<int>{});
  // Held in the open window: Save asks, and so does a load (No keeps it).
  typed_in_timers();
  port.answers = {0};
  command(SAVE);
  EXPECT_EQ(shown(), std::vector<int>{OPEN_WINDOW_CHANGES});
  open_file("bench.rad", {0});
  EXPECT_EQ(shown(), std::vector<int>{LOSE_CHANGES});
  cancel_file_window();
  // Confirmed with OK, and the window opened again without a change: Save
  // asks nothing, a load asks about the change kept.
  ASSERT_NE(open_window(CALL_TIMERS), nullptr);
  press(*open_window(CALL_TIMERS), "BTN_OK");
  ASSERT_EQ(open_window(CALL_TIMERS), nullptr);
  command(CALL_TIMERS);
  command(SAVE);
  EXPECT_EQ(shown(), std::vector<int>{});
  cancel_file_window();
  open_file("bench.rad", {0});
  EXPECT_EQ(shown(), std::vector<int>{LOSE_CHANGES});
}

// A change an open window holds is kept when the windows close without
// their OK: by the next personality, into the one it was typed in, and by
// the personality list's OK, whose rows added or deleted close them. The
// data is marked changed then, and a load asks about it.
TEST_F(FileWindows, AChangeKeptAsItsWindowClosesMarksTheDataChanged) {
  constexpr int NEXT_PERSONALITY = 10023;
  constexpr int PERSONALITIES = 20202;
  constexpr int LOSE_CHANGES = 4;
  open_file("bench.rad");
  command(CALL_TIMERS);
  ASSERT_NE(open_window(CALL_TIMERS), nullptr);
  type_into(*open_window(CALL_TIMERS)->find("WFI_CALL_IN_ABSENCE_TIMER"), "15", Qt::Key_Tab);
  command(NEXT_PERSONALITY);
  EXPECT_EQ(open_window(CALL_TIMERS), nullptr);
  EXPECT_EQ(main->modified, 1);
  open_file("bench.rad", {0});
  EXPECT_EQ(shown(), std::vector<int>{LOSE_CHANGES});
  cancel_file_window();

  open_file("bench.rad", {BOX_ANSWER_OK});
  ASSERT_EQ(main->modified, 0);
  command(PERSONALITIES);
  kit::Window* list = open_window(PERSONALITIES);
  ASSERT_NE(list, nullptr);
  const int count = current_codeplug().personality_count();
  press(*list, "BTN_MPTCONV_DELETE");
  ASSERT_EQ(current_codeplug().personality_count(), count - 1);
  press(*list, "BTN_OK");
  EXPECT_EQ(open_window(PERSONALITIES), nullptr);
  EXPECT_EQ(main->modified, 1);
}

// However the save is confirmed, the description typed before goes into the
// file, and the file is saved once (a second save would ask to replace it).
TEST_F(FileWindows, ATypedDescriptionIsSavedHoweverTheSaveIsConfirmed) {
  open_file("bench.rad");
  shown();
  enum class CONFIRM { ENTER_IN_NAME, ENTER_IN_DESCRIPTION, OK_BUTTON };
  struct CASE {
    CONFIRM how;
    const char* file;
  };
  for (const CASE& c : {CASE{CONFIRM::ENTER_IN_NAME, "by-name.rad"},
                        CASE{CONFIRM::ENTER_IN_DESCRIPTION, "by-text.rad"},
                        CASE{CONFIRM::OK_BUTTON, "by-ok.rad"}}) {
    SCOPED_TRACE(c.file);
    C_FILE_SAVE_WINDOW* window = open<C_FILE_SAVE_WINDOW>(SAVE);
    ASSERT_NE(window, nullptr);
    choose(*window, "WFI_FILE_FORMAT", "WFI_FILE_FORMAT_R");
    auto* description = qobject_cast<QLineEdit*>(window->find("WFI_DESCRIPTION")->widget());
    auto* name = qobject_cast<QLineEdit*>(window->find("WFI_FILENAME")->widget());
    ASSERT_TRUE(description && name);
    description->selectAll();
    QTest::keyClicks(description, "Typed first");
    name->selectAll();
    QTest::keyClicks(name, c.file);
    switch (c.how) {
      case CONFIRM::ENTER_IN_NAME:
        QTest::keyClick(name, Qt::Key_Return);
        break;
      case CONFIRM::ENTER_IN_DESCRIPTION:
        QTest::keyClick(description, Qt::Key_Return);
        break;
      case CONFIRM::OK_BUTTON:
        break;
    }
    pump();
    if (c.how == CONFIRM::OK_BUTTON) press(*window, "BTN_OK");
    EXPECT_FALSE(is_open(window));
    EXPECT_EQ(shown(), std::vector<int>{});
    std::string saved;
    C_FILE_STREAM stream(files_ / c.file, FILE_OPEN::for_reading);
    ASSERT_EQ(get_file_description(stream, saved), 0);
    EXPECT_EQ(saved, "Typed first");
  }
}

// What cpdump prints of a file.
std::string cpdump(const fs::path& file) {
  const fs::path out = file.string() + ".txt";
  const std::string command = "'" + std::string(CPDUMP_PATH) + "' '" + file.string() + "' > '" + out.string() + "'";
  EXPECT_NE(std::system(command.c_str()), -1);
  const BYTES text = read_bytes(out);
  return std::string(text.begin(), text.end());
}

// A typed description is kept a byte a character, as the codeplug's texts:
// the file windows and cpdump show it as typed, also where its bytes would
// read as UTF-8 of other letters, and saving over the file takes it again;
// the field takes no more than the header holds, and a character no byte
// holds is refused, not changed, by a message that names it.
TEST_F(FileWindows, ADescriptionIsKeptAsTheCodeplugsTextsAre) {
  open_file("bench.rad");
  shown();
  struct CASE {
    QString typed;
    std::string file;
    std::string stored;  // the header's bytes; the file is not written when empty
    std::string refused = {};  // when not written: the character the message names
  };
  const QString long_text(220, QChar(0xE9));
  for (const CASE& c : {CASE{QString::fromUtf8("Read from radio A \u00e9 \u00fc \u00df"), "accents.rad",
                             "Read from radio A \xE9 \xFC \xDF"},
                        CASE{QString::fromUtf8("Kanal \u00c4\u00b0"), "kanal.rad", "Kanal \xC4\xB0"},
                        CASE{QString::fromUtf8("2\u00d7\u00bd W"), "power.rad", "2\xD7\xBD W"},
                        CASE{long_text, "long.rad", std::string(FILE_DESCRIPTION_MAX, '\xE9')},
                        CASE{QString::fromUtf8("Price 5 \u20ac"), "euro.rad", "", "\u20ac"},
                        CASE{QString::fromUtf8("M\u00fcller \u03a9 \u20ac"), "ohm.rad", "", "\u03a9"}}) {
    SCOPED_TRACE(c.file);
    C_FILE_SAVE_WINDOW* window = open<C_FILE_SAVE_WINDOW>(SAVE);
    ASSERT_NE(window, nullptr);
    choose(*window, "WFI_FILE_FORMAT", "WFI_FILE_FORMAT_R");
    window->find("WFI_FILENAME")->set_text(c.file);
    kit::WindowObject& description = *window->find("WFI_DESCRIPTION");
    type_into(description, c.typed);  // Enter saves
    const fs::path file = files_ / c.file;
    if (c.stored.empty()) {
      ASSERT_EQ(port.boxes.size(), 1u);
      EXPECT_NE(port.boxes[0].text.find("\"" + c.refused + "\""), std::string::npos) << port.boxes[0].text;
      EXPECT_EQ(shown(), std::vector<int>{916});
      ASSERT_TRUE(is_open(window));
      EXPECT_EQ(window->current(), &description);
      EXPECT_EQ(QString::fromStdString(description.text()), c.typed);
      EXPECT_FALSE(fs::exists(file));
      press(*window, "BTN_CANCEL");
      continue;
    }
    EXPECT_EQ(shown(), std::vector<int>{});
    EXPECT_FALSE(is_open(window));
    C_FILE_STREAM stream(file, FILE_OPEN::for_reading);
    std::string header_text;
    ASSERT_EQ(get_file_description(stream, header_text), 0);
    EXPECT_EQ(header_text, c.stored);
    const std::string shown_text = codeplug_to_utf8(c.stored);
    EXPECT_NE(cpdump(file).find("\ndescription=" + shown_text + "\n"), std::string::npos);
    C_FILE_OPEN_WINDOW* open_window = open<C_FILE_OPEN_WINDOW>(OPEN);
    ASSERT_NE(open_window, nullptr);
    choose(*open_window, "WFI_FILE_FILTERS", "WFB_FILTER_R");
    click(*open_window, "WFI_FILE_LIST", c.file);
    EXPECT_EQ(text(*open_window, "WFI_DESCRIPTION"), shown_text);
    press(*open_window, "BTN_CANCEL");
    window = open<C_FILE_SAVE_WINDOW>(SAVE);
    ASSERT_NE(window, nullptr);
    choose(*window, "WFI_FILE_FORMAT", "WFI_FILE_FORMAT_R");
    click(*window, "WFI_FILE_LIST", c.file);
    EXPECT_EQ(text(*window, "WFI_DESCRIPTION"), shown_text);
    port.answers = {BOX_ANSWER_OK};
    press(*window, "BTN_OK");
    EXPECT_EQ(shown(), std::vector<int>{7}) << "only asked to replace the file";
    EXPECT_FALSE(is_open(window));
  }
}

// The arrow keys move the file name with the highlight, so OK opens the file
// the list shows chosen.
TEST_F(FileWindows, TheFileNameFollowsTheHighlightOfTheArrowKeys) {
  open_file("bench.rad");
  for (const char* file : {"first.per", "second.per"}) {
    C_FILE_STREAM stream(files_ / file, FILE_OPEN::for_writing);
    ASSERT_EQ(write_file_of_kind(FILE_KIND_PERSONALITY, stream, current_codeplug(), file), 0);
  }
  C_FILE_OPEN_WINDOW* window = open<C_FILE_OPEN_WINDOW>(OPEN);
  ASSERT_NE(window, nullptr);
  click(*window, "WFI_FILE_LIST", "first.per");
  auto* list = qobject_cast<QListWidget*>(window->find("WFI_FILE_LIST")->widget());
  QTest::keyClick(list, Qt::Key_Down);
  pump();
  EXPECT_EQ(window->find("WFI_FILE_LIST")->current()->text(), "second.per");
  EXPECT_EQ(text(*window, "WFI_FILENAME"), "second.per");
  EXPECT_EQ(text(*window, "WFI_DESCRIPTION"), "second.per");
  press(*window, "BTN_OK");
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_FALSE(is_open(window));
  EXPECT_EQ(text_of("WFD_PERSONALITY_SOURCE"), "second.per");
}

// What the save window takes as a name, the open window takes typed.
TEST_F(FileWindows, AFileSavedUnderALongNameIsOpenedByTypingItsName) {
  open_file("bench.rad");
  C_FILE_SAVE_WINDOW* save = open<C_FILE_SAVE_WINDOW>(SAVE);
  ASSERT_NE(save, nullptr);
  type_into(*save->find("WFI_FILENAME"), "averylongname.per");
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_FALSE(is_open(save));
  ASSERT_TRUE(fs::exists(files_ / "averylongname.per"));

  C_FILE_OPEN_WINDOW* window = open<C_FILE_OPEN_WINDOW>(OPEN);
  ASSERT_NE(window, nullptr);
  type_into(*window->find("WFI_FILENAME"), "averylongname.per");
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_FALSE(is_open(window));
  EXPECT_EQ(text_of("WFD_PERSONALITY_SOURCE"), "averylongname.per");
}

// Open and Save keep every other window from input while they are open, so
// the menu cannot open a second one over the first. The Help of one is
// modal over it in turn, and Escape closes each.
TEST_F(FileWindows, OpenAndSaveAreModalAndTheirHelpIsModalOverThem) {
  open_file("bench.rad");
  for (int id : {OPEN, SAVE}) {
    SCOPED_TRACE(id);
    auto* window = open<C_SELECT_WINDOW>(id);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(app().windows().modal(), window);
    EXPECT_EQ(QApplication::activeModalWidget(), window->widget());
    press(*window, "BTN_HELP");
    auto* help = dynamic_cast<C_HELP_CONTEXT*>(app().windows().modal());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), help->widget());
    for (kit::Window* closing : {static_cast<kit::Window*>(help), static_cast<kit::Window*>(window)}) {
      QWidget* keyboard = closing->widget()->focusWidget();
      QTest::keyClick(keyboard ? keyboard : closing->widget(), Qt::Key_Escape);
      pump();
      EXPECT_FALSE(is_open(closing)) << closing->name();
    }
    EXPECT_EQ(app().windows().modal(), nullptr);
  }
}

// The network program's rules, with the dealer program's main window: network
// files only, and the old network format for codeplugs up to version 4.
TEST_F(FileWindows, TheNetworkProgramOffersNetworkFilesOnly) {
  open_file("bench.rad");
  network_hooks_ = dealer_hooks();
  network_hooks_.file_windows = &network_file_windows;
  EDITION edition = dealer_program_edition();
  edition.hooks = &network_hooks_;
  set_edition(edition);

  C_FILE_OPEN_WINDOW* window = open<C_FILE_OPEN_WINDOW>(OPEN);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->find("WFB_FILTER_R"), nullptr);
  EXPECT_EQ(window->find("WFB_FILTER_P"), nullptr);
  EXPECT_EQ(texts(*window, "WFI_FILE_LIST"), std::vector<std::string>{"network.net"});
  cancel_file_window();
  for (const char* file : {"trunked.per", "one-trunked.rad"}) {
    SCOPED_TRACE(file);
    open_file(file);
    EXPECT_EQ(shown(), std::vector<int>{40});
    EXPECT_EQ(current_codeplug().personality_count(), 4);
    cancel_file_window();
  }

  struct CASE {
    int version;
    std::vector<std::string> formats;
  };
  for (const CASE& c : {CASE{5, {"Network file (*.net)"}},
                        CASE{4, {"Network file (*.net)", "Old network file (*.net)"}}}) {
    SCOPED_TRACE(c.version);
    current_codeplug().set_version(c.version);
    C_FILE_SAVE_WINDOW* save = open<C_FILE_SAVE_WINDOW>(SAVE);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(texts(*save, "WFI_FILE_FORMAT"), c.formats);
    cancel_file_window();
  }
  // The old format keeps no description, and is asked for.
  main->modified = 1;
  C_FILE_SAVE_WINDOW* save = open<C_FILE_SAVE_WINDOW>(SAVE);
  ASSERT_NE(save, nullptr);
  choose(*save, "WFI_FILE_FORMAT", "WFI_FILE_FORMAT_O");
  EXPECT_TRUE(save->find("WFI_DESCRIPTION")->flags() & kit::flag::not_selectable);
  EXPECT_EQ(text(*save, "WFI_FILENAME"), "");
  save->find("WFI_FILENAME")->set_text("old.net");
  press(*save, "BTN_OK");
  EXPECT_EQ(shown(), std::vector<int>{5});
  EXPECT_EQ(read_bytes(files_ / "old.net").size(), 69u);
  EXPECT_EQ(main->modified, 0);
}

}  // namespace
}  // namespace file_windows_test
