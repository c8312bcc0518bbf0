// The planner's open and save windows through its own main window: only
// network data is read, unsaved changes are asked for, the old network format
// follows the codeplug's version, and a saved network leaves nothing unsaved.
#include "codeplug/field_ids.h"
#include "netedition/network_hooks.h"
#include "tests/shell/file_windows.h"

namespace network_file_windows_test {
namespace {

constexpr int TIMERS = 20022;

class NetworkFileWindows : public FILE_WINDOWS {
 protected:
  EDITION edition() const override { return network_program_edition(); }

  void SetUp() override {
    FILE_WINDOWS::SetUp();
    if (HasFatalFailure()) return;
    fs::copy_file(fs::path(QPA_TEST_DATA_DIR) / "files" / "old-personality.bin", files_ / "old-personality.bin");
  }
  // The planner's data as a user starts it: a network file opened.
  void open_network() {
    open_file("network.net");
    ASSERT_EQ(shown(), std::vector<int>{});
    ASSERT_EQ(current_codeplug().state_flags.network_loaded, 1);
    ASSERT_EQ(text_of("WFD_NETWORK_SOURCE"), "network.net");
  }
  static std::vector<std::string> formats(kit::Window& window) { return texts(window, "WFI_FILE_FORMAT"); }
};

TEST_F(NetworkFileWindows, PersonalitiesAndRadioImagesAreRefusedAndChangeNothing) {
  open_network();
  main->modified = 1;
  const BYTES before = image_of(current_codeplug());
  for (const char* file : {"conventional.per", "one-trunked.rad", "old-personality.bin"}) {
    SCOPED_TRACE(file);
    open_file(file);
    EXPECT_EQ(shown(), std::vector<int>{40});
    EXPECT_EQ(image_of(current_codeplug()), before);
    EXPECT_EQ(main->modified, 1);
    EXPECT_EQ(text_of("WFD_NETWORK_SOURCE"), "network.net");
    EXPECT_NE(dynamic_cast<C_FILE_OPEN_WINDOW*>(app().windows().front()), nullptr);
    cancel_file_window();
  }
}

// The dealer reads a network into the current personality without asking;
// the planner's network is all its data, so changes to it are asked for.
TEST_F(NetworkFileWindows, ANetworkOverUnsavedChangesIsAskedFor) {
  open_network();
  current_codeplug().trunked_item(F_TA)->set_value(120);
  main->modified = 1;
  const BYTES changed = image_of(current_codeplug());

  open_file("network.net", {0});
  EXPECT_EQ(shown(), std::vector<int>{4});
  EXPECT_EQ(image_of(current_codeplug()), changed);
  EXPECT_EQ(main->modified, 1);
  cancel_file_window();

  open_file("network.net", {BOX_ANSWER_OK});
  EXPECT_EQ(shown(), std::vector<int>{4});
  EXPECT_NE(image_of(current_codeplug()), changed);
  EXPECT_EQ(main->modified, 0);
  EXPECT_EQ(dynamic_cast<C_FILE_OPEN_WINDOW*>(app().windows().front()), nullptr);
}

// An old network file makes a codeplug of version 4, which may be saved in
// the old format again; a newer network may not.
TEST_F(NetworkFileWindows, TheOldFormatIsOfferedForAnOldNetworkOnly) {
  struct CASE {
    const char* file;
    int version;
    std::vector<std::string> formats;
  };
  for (const CASE& c : {CASE{"old-network.bin", 4, {"Network file (*.net)", "Old network file (*.net)"}},
                        CASE{"network.net", 7, {"Network file (*.net)"}}}) {
    SCOPED_TRACE(c.file);
    open_file(c.file, {BOX_ANSWER_OK});
    ASSERT_EQ(current_codeplug().state_flags.network_loaded, 1);
    EXPECT_EQ(current_codeplug().codeplug_version(), c.version);
    auto* save = open<C_FILE_SAVE_WINDOW>(SAVE);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(formats(*save), c.formats);
    cancel_file_window();
  }
}

TEST_F(NetworkFileWindows, SavingAsksFirstWhileAChangedNetworkWindowIsOpen) {
  open_network();
  save_asks_first_while_open(TIMERS, "WFI_TA", "60");
}

TEST_F(NetworkFileWindows, ASavedNetworkLeavesNothingUnsaved) {
  open_network();
  current_codeplug().trunked_item(F_TA)->set_value(120);
  main->modified = 1;
  auto* save = open<C_FILE_SAVE_WINDOW>(SAVE);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(text(*save, "WFI_FILENAME"), "*.net");
  type_into(*save->find("WFI_FILENAME"), "planned.net");
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_FALSE(is_open(save));
  EXPECT_EQ(main->modified, 0);
  EXPECT_EQ(text_of("WFD_NETWORK_SOURCE"), "planned.net");

  // What was saved is what is read back.
  current_codeplug().trunked_item(F_TA)->set_value(10);
  open_file("planned.net");
  EXPECT_EQ(shown(), std::vector<int>{});
  EXPECT_EQ(current_codeplug().trunked_item(F_TA)->get_value(), 120);
}

}  // namespace
}  // namespace network_file_windows_test
