// The dealer main window: its menu rules, the checks after a load, the status
// fields and sources, the personality buttons, the Window menu, the help
// commands and the default network.
#include "shell/main_window.h"

#include <QMdiSubWindow>

#include "codeplug/depend_list.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "editor/help_browser.h"
#include "shell/loaded_data.h"
#include "shell_windows.h"

namespace main_window_test {
namespace {

using MainWindow = SHELL_WINDOWS;

// The fixture's main window starts with nothing loaded, so no default programming item exists and
// only the four commands that work without data are enabled; the saved picture is the empty dealer
// window.
TEST_F(MainWindow, StartsEmptyWithOnlyTheCommandsThatNeedNoData) {
  EXPECT_EQ(main->find("WFM_PROGRAM_DEFAULT"), nullptr);
  EXPECT_EQ(main->number, 255);
  for (const char* item : {"WFM_OPEN", "WFM_CLEAR", "WFM_READ_RADIO", "WFM_CONFIGURE"})
    EXPECT_TRUE(enabled(item)) << item;
  for (const char* item : {"WFM_SAVE", "WFM_PRINT", "WFM_WRITE_RADIO", "WFM_MPT_NETWORK_SPECIFIC",
                           "WFM_MPT_PERSONALITY", "WFM_RF_POWER_TUNING", "WFM_HELP_FIND_FIELD",
                           "WFB_PERSONALITY_NEXT", "WFB_PERSONALITY_LAST"})
    EXPECT_FALSE(enabled(item)) << item;
  EXPECT_EQ(text_of("WFD_PERSONALITY_NO"), "");
  main->widget()->resize(900, 640);
  save_picture(main->widget(), "W_MAIN_DEALER_empty");
}

// The menu rules on the loaded-data flags, the codeplug version and the
// kind of the current personality.
TEST_F(MainWindow, MenuRulesFollowTheLoadedData) {
  // One case per data state: the flags, codeplug version and personality kind to set, whether the
  // data came from the radio, the value passed to update_main_menu, and the items expected on and
  // off afterwards.
  struct CASE {
    const char* what;
    CODEPLUG_FLAGS flags;
    int version;
    int kind;
    bool radio_read;
    int flag;
    std::vector<const char*> on;
    std::vector<const char*> off;
  };
  // Six flags each; no_radio clears the first and fourth, and radio_only keeps only those two,
  // which the case names tie to the radio-wide part.
  const CODEPLUG_FLAGS all{1, 1, 1, 1, 1, 1};
  const CODEPLUG_FLAGS no_radio{0, 1, 1, 0, 1, 1};
  const CODEPLUG_FLAGS radio_only{1, 0, 0, 1, 0, 0};
  const std::vector<CASE> cases = {
      {"all read from the radio", all, 7, 0, true, 0,
       {"WFM_RADIO_INFO", "WFM_PRINT", "WFM_SAVE", "WFM_WRITE_RADIO", "WFM_MPT_NETWORK_SPECIFIC",
        "WFM_PREFERENTIAL_NDD_DATA", "WFM_NETWORK_PROGRAMMER_DATA", "WFM_MPT_PERSONALITY",
        "WFM_ADDRESS_BOOK", "WFM_MPTCONVENTIONAL_PERSONALITY", "WFM_DEALER_PROGRAMMER_DATA",
        "WFM_MODEL_NUMBERS", "WFM_RF_POWER_TUNING", "WFM_RATED_VOLUME", "WFM_SPACE_USED",
        "WFM_HELP_FIND_FIELD"},
       {"WFM_CHANGE_NETWORK", "WFM_CONVENTIONAL", "WFM_CONV_MAP27", "WFM_CONVENTIONAL_PERSONALITY"}},
      {"all from a file", all, 7, 0, false, 0,
       {"WFM_PRINT", "WFM_MPT_PERSONALITY"},
       {"WFM_RADIO_INFO", "WFM_RF_POWER_TUNING", "WFM_SQUELCH_ATTENUATION"}},
      {"a conventional personality", all, 7, 1, false, 0,
       {"WFM_CONVENTIONAL", "WFM_CONV_MAP27", "WFM_CONVENTIONAL_PERSONALITY",
        "WFM_MPTCONVENTIONAL_PERSONALITY", "WFM_PERSONALITY_INDEPENDENT", "WFM_MODEL_NUMBERS"},
       {"WFM_MPT_NETWORK_SPECIFIC", "WFM_HUNT_OPTIONS", "WFM_MPT_PERSONALITY", "WFM_TRUNKING",
        "WFM_ADDRESS_BOOK", "WFM_COMMON_RADIO_PARAMETERS", "WFM_DEALER_PROGRAMMER_DATA"}},
      {"version 4", all, 4, 0, false, 0,
       {"WFM_CHANGE_NETWORK", "WFM_CHANNEL_FREQUENCY_PLAN", "WFM_MPT_PERSONALITY"},
       {"WFM_PREFERENTIAL_NDD_DATA", "WFM_CONFIG_BYTES", "WFM_NETWORK_PROGRAMMER_DATA",
        "WFM_ADDRESS_BOOK", "WFM_MPTCONVENTIONAL_PERSONALITY", "WFM_DEALER_PROGRAMMER_DATA"}},
      {"no radio-wide part", no_radio, 7, 0, false, 0,
       {"WFM_SAVE", "WFM_WRITE_RADIO", "WFM_HELP_FIND_FIELD"},
       {"WFM_PRINT", "WFM_MPT_NETWORK_SPECIFIC", "WFM_MPT_PERSONALITY", "WFM_SPACE_USED"}},
      {"an error list over the radio-wide part", radio_only, 7, 0, false, 1,
       {"WFM_MPT_NETWORK_SPECIFIC", "WFM_MPT_PERSONALITY", "WFM_SPACE_USED", "WFM_HELP_FIND_FIELD"},
       {"WFM_SAVE", "WFM_WRITE_RADIO", "WFM_PRINT"}},
  };
  // Every case writes all of its inputs into the same current codeplug, so nothing depends on the
  // case before it.
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    C_CODEPLUG& cp = current_codeplug();
    cp.state_flags = c.flags;
    cp.set_version(c.version);
    cp.current_kind = c.kind;
    read_from_radio = c.radio_read;
    // update_main_menu recomputes every item from the flags, version, kind and read_from_radio
    // just set; only the last case passes 1.
    main->update_main_menu(c.flag);
    for (const char* item : c.on) EXPECT_TRUE(enabled(item)) << item;
    for (const char* item : c.off) EXPECT_FALSE(enabled(item)) << item;
    // Whatever is loaded, the commands that need no data stay enabled.
    for (const char* item : {"WFM_OPEN", "WFM_CLEAR", "WFM_READ_RADIO", "WFM_CONFIGURE"})
      EXPECT_TRUE(enabled(item)) << item;
  }
  // Only the conventional case sets kind 1; this leaves the shared codeplug with kind 0, the value
  // the other cases use.
  current_codeplug().current_kind = 0;
}

// A clean image is taken whole; a personality that fails its check is not
// taken, whatever the user answers, while its network stays usable.
TEST_F(MainWindow, ALoadIsValidatedAndAFailingPersonalityIsNotTaken) {
  // load returns 1 for an accepted image, and shown() lists the message numbers raised, here none.
  EXPECT_EQ(load("v7-valid.img"), 1);
  EXPECT_EQ(shown(), std::vector<int>{});
  const CODEPLUG_FLAGS& f = current_codeplug().state_flags;
  // The flags sum to 3 only if each of the three is 1.
  EXPECT_EQ(f.radio_loaded + f.network_loaded + f.personality_loaded, 3);
  EXPECT_EQ(f.radio_valid + f.network_valid + f.personality_valid, 3);
  EXPECT_EQ(text_of("WFD_PERSONALITY_SOURCE"), "radio.rad");
  EXPECT_EQ(text_of("WFD_NETWORK_SOURCE"), "radio.rad");
  EXPECT_EQ(text_of("WFD_PERSONALITY_NO"), "1");
  EXPECT_EQ(text_of("WFD_MODEL_NUMBER"), current_codeplug().internal_model_number()->get_string());
  EXPECT_EQ(text_of("WFD_SERIAL_NUMBER"), "0123456789");  // the codeplug's SERIAL_NUMBER
  EXPECT_TRUE(enabled("WFB_PERSONALITY_NEXT"));
  EXPECT_FALSE(enabled("WFB_PERSONALITY_LAST"));
  main->widget()->resize(900, 640);
  save_picture(main->widget(), "W_MAIN_DEALER_loaded");

  // Both answers, 0 and OK, must give the same result: the failing personality is dropped either
  // way.
  for (const int answer : {0, BOX_ANSWER_OK}) {
    SCOPED_TRACE(answer);
    // The image is decoded again on each pass because the pass before it cleared the personality
    // flags.
    BYTES bytes = read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-valid.img");
    ASSERT_TRUE(current_codeplug().decode_image(bytes));
    // This own unit number fails the personality check; the rest of the image is unchanged.
    current_codeplug().find_item(F_OWN_UNIT_NUMBER)->set_value(0x7FFFFFF);
    // The queued answer is the user's reply to the message box the check raises.
    port.answers = {answer};
    main->on_data_loaded(SCOPE_ALL, SOURCE_FILE, "bad.rad");
    // Processing pending events lets the messages and menu updates from on_data_loaded take effect
    // before the checks.
    pump();
    const std::vector<int> numbers = shown();
    ASSERT_FALSE(numbers.empty());
    // Message 23 is raised first for the failing personality.
    EXPECT_EQ(numbers.front(), 23);
    EXPECT_EQ(f.personality_loaded, 0);
    EXPECT_EQ(f.personality_valid, 0);
    EXPECT_EQ(f.network_loaded, 1);
    EXPECT_FALSE(enabled("WFM_MPT_PERSONALITY"));
    // The network is still loaded, so saving stays possible without the personality.
    EXPECT_TRUE(enabled("WFM_SAVE"));
    EXPECT_EQ(text_of("WFD_PERSONALITY_SOURCE"), "");
  }
}

// A network file whose network fails its check is not taken; the personality
// it was loaded into then cannot be used without it.
TEST_F(MainWindow, AFailingNetworkIsNotTaken) {
  BYTES bytes = read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-valid.img");
  ASSERT_TRUE(current_codeplug().decode_image(bytes));
  // All six flags are set, as if a whole valid codeplug had been taken before the network file.
  current_codeplug().state_flags = {1, 1, 1, 1, 1, 1};
  // This home zone value fails the network check.
  current_codeplug().find_item(F_HOME_ZONE)->set_value(0x7FFFFFF);
  port.answers = {0};
  // A rejected network load returns 0.
  EXPECT_EQ(main->on_data_loaded(SCOPE_NETWORK_AND_PERSONALITY, SOURCE_FILE, "bad.net"), 0);
  // The network failure gives 21, then the personality left without its network gives 116.
  EXPECT_EQ(shown(), (std::vector<int>{21, 116}));
  const CODEPLUG_FLAGS& f = current_codeplug().state_flags;
  EXPECT_EQ(f.network_loaded, 0);
  // The personality is still marked loaded, yet its menus stay off because it has no network.
  EXPECT_EQ(f.personality_loaded, 1);
  EXPECT_FALSE(enabled("WFM_MPT_NETWORK_SPECIFIC"));
  EXPECT_FALSE(enabled("WFM_WRITE_RADIO"));
}

// Personality data without network data cannot be used: message 116.
TEST_F(MainWindow, APersonalityWithoutItsNetworkIsRefused) {
  load("v7-valid.img");
  current_codeplug().state_flags.network_loaded = 0;
  EXPECT_EQ(validate_loaded_data(SCOPE_PERSONALITY), 0);
  EXPECT_EQ(shown(), std::vector<int>{116});
  // With SCOPE_NONE no check runs and no message appears, though the result is still 0.
  EXPECT_EQ(validate_loaded_data(SCOPE_NONE), 0);
  EXPECT_EQ(shown(), std::vector<int>{});
}

// Neither a Clear nor a load leaves anything of the last personality's kind:
// a codeplug without personalities loaded after a conventional one, cleared
// or not, has the menus it has in a new run, and no window of that kind.
TEST_F(MainWindow, AClearLeavesNothingOfTheLastPersonalitysKind) {
  BYTES bytes = read_bytes(fs::path(QPA_TEST_DATA_DIR) / "codeplugs" / "v7-valid.img");
  C_CODEPLUG radio(bytes);
  while (radio.personality_count() > 0) ASSERT_TRUE(radio.delete_personality(1));
  BYTES without_personalities;
  ASSERT_TRUE(radio.encode_whole_image(without_personalities));
  const auto load_without_personalities = [&] {
    // decode_image works on a copy, so every call starts from the same encoded bytes.
    BYTES image = without_personalities;
    ASSERT_TRUE(current_codeplug().decode_image(image));
    // The backup is set to match the current codeplug before the load is reported.
    backup_codeplug().assign(current_codeplug());
    EXPECT_EQ(main->on_data_loaded(SCOPE_ALL, SOURCE_FILE, "none.rad"), 1);
    pump();
  };
  const char* const kind_items[] = {"WFM_TRUNKING", "WFM_MPT_PERSONALITY", "WFM_CONVENTIONAL",
                                    "WFM_CONVENTIONAL_PERSONALITY"};
  load_without_personalities();
  // The menu states after the first load, with no conventional personality ever shown, stand for a
  // new run.
  std::vector<bool> new_run;
  for (const char* item : kind_items) new_run.push_back(enabled(item));
  EXPECT_TRUE(enabled("WFM_TRUNKING"));

  // Cleared first, or loaded over the conventional personality at once.
  for (const bool cleared : {true, false}) {
    SCOPED_TRACE(cleared ? "cleared" : "loaded over");
    // A full image is loaded so that a conventional personality can be made current.
    load("v7-valid.img");
    command(10023);  // the next personality, the conventional one
    ASSERT_EQ(current_codeplug().current_kind, CONVENTIONAL_KIND);
    if (cleared) {
      port.answers = {BOX_ANSWER_OK};
      // Command 20050, confirmed with OK, clears the data before the reload.
      command(20050);
    }
    load_without_personalities();
    // Each kind-dependent item must match its new-run state, whichever path came before.
    for (std::size_t i = 0; i < std::size(kind_items); ++i)
      EXPECT_EQ(enabled(kind_items[i]), new_run[i]) << kind_items[i];
  }
}

// A personality number outside the list records into the first entry.
TEST_F(MainWindow, SourcesOfANumberOutsideTheListGoToTheFirstPersonality) {
  load("v7-valid.img");
  // Numbers 0 and 5 fall outside the list, so both default-network records land in the first
  // entry.
  for (const int number : {0, 5}) main->set_network_source(SOURCE_DEFAULT_NETWORK, {}, number);
  main->set_network_source(SOURCE_RADIO, {}, 3);
  main->update_personality_display();
  EXPECT_EQ(main->sources().size(), 5u);
  EXPECT_EQ(main->sources().entry(1).network_kind, SOURCE_DEFAULT_NETWORK);
  EXPECT_EQ(main->sources().entry(3).network_kind, SOURCE_RADIO);
  // Entry 2 keeps the file name that the load recorded.
  EXPECT_EQ(main->sources().entry(2).network_name, "radio.rad");
  // A default network source is shown as the text of message 78, not as a file name.
  EXPECT_EQ(text_of("WFD_NETWORK_SOURCE"), *message_text(78));
  // Two steps forward reach personality 3, whose network source was set to the radio.
  command(10023);
  command(10023);
  // A radio source is shown as message 110, and the personality source still names the loaded
  // file.
  EXPECT_EQ(text_of("WFD_NETWORK_SOURCE"), *message_text(110));
  EXPECT_EQ(text_of("WFD_PERSONALITY_SOURCE"), "radio.rad");
}

}  // namespace
}  // namespace main_window_test
