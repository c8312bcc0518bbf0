// The network planner's main window: its menus, the new-network command, the
// one network source, and the windows its factory makes.
#include <algorithm>
#include <deque>

#include "codeplug/field_ids.h"
#include "netedition/network_hooks.h"
#include "services/user_port.h"
#include "shell/config_file.h"
#include "shell/config_window.h"
#include "shell/loaded_data.h"
#include "tests/shell/shell_windows.h"

namespace network_main_window_test {
namespace {

class NetworkMainWindow : public SHELL_WINDOWS {
 protected:
  EDITION edition() const override { return network_program_edition(); }

  // Encodes the whole codeplug so that two states can be compared byte for byte; a failed encode
  // is recorded as a test failure, and whatever the image holds is still returned.
  static BYTES image_of(C_CODEPLUG& cp) {
    BYTES image;
    EXPECT_TRUE(cp.encode_whole_image(image));
    return image;
  }
  // Collects the names of the direct children in their order, so a list of offered entries can be
  // compared as a whole.
  static std::vector<std::string> child_names(const kit::WindowObject& list) {
    std::vector<std::string> names;
    for (const auto& item : list.children()) names.push_back(item->name());
    return names;
  }
};

TEST_F(NetworkMainWindow, HasNoRadioPartsAndStartsWithOnlyTheCommandsThatNeedNoData) {
  // The planner's main window has its own name and the number 255. None of the dealer's radio
  // items exist in it, so find returns null for each.
  EXPECT_EQ(main->name(), "W_MAIN_NETWORK_EDITOR");
  EXPECT_EQ(main->number, 255);
  for (const char* item : {"WFM_READ_RADIO", "WFM_WRITE_RADIO", "WFM_SERVICE", "WFM_MODEL_NUMBERS",
                           "WFM_RADIO_INFO", "WFM_PERSONALITY", "WFD_MODEL_NUMBER"})
    EXPECT_EQ(main->find(item), nullptr) << item;
  for (const char* item : {"WFM_NEW_NETWORK", "WFM_OPEN", "WFM_CLEAR", "WFM_CONFIGURE"})
    EXPECT_TRUE(enabled(item)) << item;
  for (const char* item : {"WFM_SAVE", "WFM_PRINT", "WFM_SPACE_USED", "WFM_HELP_FIND_FIELD",
                           "WFM_MPT_NETWORK_SPECIFIC", "WFM_CHANGE_NETWORK"})
    EXPECT_FALSE(enabled(item)) << item;
  // The window is set to a fixed size before its picture is saved, so each run gives a picture of
  // the same size.
  main->widget()->resize(900, 640);
  save_picture(main->widget(), "W_MAIN_NETWORK_EDITOR_empty");
}

// Network data alone enables the network commands: the planner has no
// radio-wide part to require.
TEST_F(NetworkMainWindow, MenuRulesFollowTheNetworkData) {
  struct CASE {
    const char* what;
    CODEPLUG_FLAGS flags;
    int version;
    int flag;
    std::vector<const char*> on;
    std::vector<const char*> off;
  };
  // Both sets of flags are given by position and differ only in which fields are set; the
  // personality set leaves network_loaded unset.
  const CODEPLUG_FLAGS network{0, 1, 0, 0, 1, 0};
  const CODEPLUG_FLAGS personality{0, 0, 1, 0, 0, 1};
  // Version 4 network data enables Change network but turns off the three later network windows,
  // which version 7 enables. The last case has no data at all, but the flag argument of 1 still
  // enables the network-specific menu and Counters.
  const std::vector<CASE> cases = {
      {"network data", network, 7, 0,
       {"WFM_PRINT", "WFM_SAVE", "WFM_SPACE_USED", "WFM_HELP_FIND_FIELD", "WFM_MPT_NETWORK_SPECIFIC",
        "WFM_TIMERS", "WFM_PREFERENTIAL_NDD_DATA", "WFM_CONFIG_BYTES", "WFM_NETWORK_PROGRAMMER_DATA",
        "WFM_CHANNEL_FREQUENCY_PLAN"},
       {"WFM_CHANGE_NETWORK"}},
      {"network data of version 4", network, 4, 0,
       {"WFM_CHANGE_NETWORK", "WFM_CHANNEL_FREQUENCY_PLAN", "WFM_SAVE"},
       {"WFM_PREFERENTIAL_NDD_DATA", "WFM_CONFIG_BYTES", "WFM_NETWORK_PROGRAMMER_DATA"}},
      {"personality data only", personality, 7, 0, {},
       {"WFM_PRINT", "WFM_SAVE", "WFM_SPACE_USED", "WFM_HELP_FIND_FIELD", "WFM_MPT_NETWORK_SPECIFIC"}},
      {"an error list without data", {}, 7, 1, {"WFM_MPT_NETWORK_SPECIFIC", "WFM_COUNTERS"},
       {"WFM_SAVE", "WFM_PRINT", "WFM_HELP_FIND_FIELD"}},
  };
  // Every case overwrites the flags and version of the same codeplug without any reset, so each
  // case must set everything it depends on before update_main_menu recomputes the menu.
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    C_CODEPLUG& cp = current_codeplug();
    cp.state_flags = c.flags;
    cp.set_version(c.version);
    main->update_main_menu(c.flag);
    for (const char* item : c.on) EXPECT_TRUE(enabled(item)) << item;
    for (const char* item : c.off) EXPECT_FALSE(enabled(item)) << item;
    // Whatever the data, the four commands that need no data stay enabled in every case.
    for (const char* item : {"WFM_NEW_NETWORK", "WFM_OPEN", "WFM_CLEAR", "WFM_CONFIGURE"})
      EXPECT_TRUE(enabled(item)) << item;
  }
}

// New network asks first, and again over unsaved changes; a No to either, or
// a default network file that is missing, keeps the data as it was.
TEST_F(NetworkMainWindow, NewNetworkAsksAndKeepsTheDataUnlessAllowed) {
  struct CASE {
    const char* what;
    int modified;
    bool file_missing;
    std::deque<int> answers;
    std::vector<int> messages;
    bool loaded;
  };
  // 0 is the No answer. Message 39 is the first question, 4 is the question over unsaved changes
  // (shown only when modified is 1), and 16 is shown when qpa.net is missing.
  const int yes = BOX_ANSWER_OK;
  const std::vector<CASE> cases = {
      {"no to the new network", 0, false, {0}, {39}, false},
      {"no to losing the changes", 1, false, {yes, 0}, {39, 4}, false},
      {"the default network file is missing", 0, true, {yes}, {39, 16}, false},
      {"yes without changes", 0, false, {yes}, {39}, true},
      {"yes to both", 1, false, {yes, yes}, {39, 4}, true},
  };
  // The default network is read once and written back in each case, because the missing-file case
  // deletes it.
  const BYTES default_network = read_bytes(folder_ / "qpa.net");
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(folder_ / "qpa.net", default_network);
    // Each case starts from a network named planned.net, so the cases that keep the data can check
    // that this source stays.
    load("v7-valid.img", SCOPE_NETWORK, "planned.net");
    C_CODEPLUG& cp = current_codeplug();
    // Changing an item means that loading the default network shows up as a change of image.
    cp.trunked_item(F_NC1_CONTINUOUS)->set_value(3);
    main->modified = c.modified;
    if (c.file_missing) fs::remove(folder_ / "qpa.net");
    const BYTES before = image_of(cp);
    // Discards the messages shown so far, so the check after the command sees only the messages
    // the command itself shows.
    shown();
    // Each message box takes the next answer from this queue, in order.
    port.answers = c.answers;
    command(20000);
    EXPECT_EQ(shown(), c.messages);
    if (c.loaded) {
      EXPECT_NE(image_of(cp), before);
      EXPECT_EQ(main->modified, 0);
      EXPECT_EQ(cp.state_flags.network_loaded, 1);
      EXPECT_EQ(text_of("WFD_NETWORK_SOURCE"), *message_text(78));
      // A successful load leaves the backup codeplug equal to the loaded one.
      EXPECT_EQ(image_of(backup_codeplug()), image_of(cp));
    } else {
      EXPECT_EQ(image_of(cp), before);
      EXPECT_EQ(main->modified, c.modified);
      EXPECT_EQ(text_of("WFD_NETWORK_SOURCE"), "planned.net");
    }
  }
}

TEST_F(NetworkMainWindow, NewNetworkStartsAnEmptyPlanner) {
  port.answers = {BOX_ANSWER_OK};
  command(20000);
  EXPECT_EQ(shown(), std::vector<int>{39});
  EXPECT_EQ(current_codeplug().state_flags.network_loaded, 1);
  EXPECT_TRUE(enabled("WFM_MPT_NETWORK_SPECIFIC"));
  EXPECT_EQ(text_of("WFD_NETWORK_SOURCE"), *message_text(78));
  main->widget()->resize(900, 640);
  save_picture(main->widget(), "W_MAIN_NETWORK_EDITOR_new_network");
}

// The network is the planner's one piece of data: its source is the same
// whichever personality the codeplug holds as current.
TEST_F(NetworkMainWindow, TheNetworkSourceIsTheSameForEveryPersonality) {
  // The source is set while personality 2 is current. The loop then shows it under every
  // personality, numbered from 1 up to personality_count.
  load("v7-several.img", SCOPE_NONE);
  C_CODEPLUG& cp = current_codeplug();
  ASSERT_GE(cp.personality_count(), 2);
  cp.select_personality(2);
  main->on_data_loaded(SCOPE_NETWORK, SOURCE_FILE, "planned.net");
  pump();
  for (int number = 1; number <= cp.personality_count(); ++number) {
    SCOPED_TRACE(number);
    cp.select_personality(number);
    main->update_personality_display();
    EXPECT_EQ(text_of("WFD_NETWORK_SOURCE"), "planned.net");
  }
  // The source table stores the network name under entry 1, however many personalities there are.
  EXPECT_EQ(main->sources().entry(1).network_name, "planned.net");
}

TEST_F(NetworkMainWindow, SavingNeedsNetworkData) {
  // These flags are personality data with no network, so Save (20002) is refused with message 125.
  current_codeplug().state_flags = CODEPLUG_FLAGS{0, 0, 1, 0, 0, 1};
  command(20002);
  EXPECT_EQ(shown(), std::vector<int>{125});
}

// Events of the dealer's main window that the planner has no use for change
// nothing: the COM port stays as stored.
TEST_F(NetworkMainWindow, AComPortEventIsNotStored) {
  {
    C_CONFIG_FILE settings(program_folder());
    ASSERT_TRUE(settings.set_com_port(1));
  }
  kit::post(kit::Event{.type = CONFIG_COM_PORT_EVENT, .flags = 3, .route = kit::Route::main_window});
  pump();
  const C_CONFIG_FILE settings(program_folder());
  // Starting at -1 means that a read which sets nothing cannot pass as port 1.
  int index = -1;
  settings.get_com_port(index);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(shown(), std::vector<int>{});
}

TEST_F(NetworkMainWindow, TheStartUpWindowShowsThePlannersKitNumber) {
  command(20041);
  kit::Window* window = app().windows().front();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->find("WFD_KIT")->text(), "TXKR5084A");
}

TEST_F(NetworkMainWindow, ThePrintSetUpOffersTheNetworkDataAndTheManualOnly) {
  // The print set-up lists only entries WFB_0 and WFB_3.
  command(20005);
  kit::Window* window = app().windows().front();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(child_names(*window->find("SECTION_PRN_LIST")), (std::vector<std::string>{"WFB_0", "WFB_3"}));
}

// A language is offered with the planner's own help and manual; the dealer's
// manual does not stand in for the planner's.
TEST_F(NetworkMainWindow, TheSettingsOfferALanguageOnlyWithThePlannersManual) {
  // The order false then true matters. The written files stay in the folder, so only the second
  // round has the planner's manual, qpaumn.fr.
  for (const bool with_manual : {false, true}) {
    SCOPED_TRACE(with_manual);
    for (const char* file : {"w_dealer.fr", "qpahlp_n.fr", "qpaumd.fr", "qpahlp_d.fr"})
      std::ofstream(folder_ / file) << "topics: []\n";
    if (with_manual) std::ofstream(folder_ / "qpaumn.fr") << "topics: []\n";
    command(20034);
    kit::Window* window = app().windows().front();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->name(), "W_CONFIGURE_NETWORK");
    EXPECT_EQ(window->find("WFI_COMPORT"), nullptr);
    const std::vector<std::string> offered = child_names(*window->find("WFI_LANGUAGE"));
    EXPECT_EQ(std::find(offered.begin(), offered.end(), "WFB_FR") != offered.end(), with_manual);
    // The window is closed and its events are pumped, so the next round's front window is the
    // newly opened settings window.
    app().windows().close(window);
    pump();
  }
}

}  // namespace
}  // namespace network_main_window_test
