// The configuration window over the real window file and a program folder of
// the test's own: what it shows, which languages it offers, what OK hands to
// the main window and stores, refused data folders, settings that cannot be
// stored, Cancel, Help, and a window file that lacks the window.
#include "shell/config_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "editor/help_context.h"
#include "kit/ui/objects.h"
#include "shell/config_file.h"
#include "shell/dealer/dealer_hooks.h"
#include "dialog_windows.h"
#include "support/ordinary_user.h"

namespace config_window_test {
namespace {

namespace fs = std::filesystem;

// The three stored settings, compared at once through the defaulted ==.
struct SETTINGS {
  int port = -1;
  std::string code;
  std::string path;
  bool operator==(const SETTINGS&) const = default;
};
void PrintTo(const SETTINGS& s, std::ostream* os) {
  *os << "COM index " << s.port << ", \"" << s.code << "\", \"" << s.path << '"';
}

// What the main window was handed: the event, its flags and its text.
struct POSTED {
  // The main window event's type, its flags and its text, copied so the events can be compared and
  // printed.
  int type;
  unsigned long flags;
  std::string text;
  bool operator==(const POSTED&) const = default;
};
void PrintTo(const POSTED& p, std::ostream* os) { *os << p.type << " flags " << p.flags << " \"" << p.text << '"'; }

// Sets an environment variable for one test.
class SCOPED_ENV {
 public:
  // The old value is copied before setenv, because the string getenv returned may be overwritten
  // by a later setenv.
  SCOPED_ENV(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  // Restores the earlier value, or removes the variable if there was none before.
  ~SCOPED_ENV() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  // Copies are forbidden so that exactly one destructor restores the variable.
  SCOPED_ENV(const SCOPED_ENV&) = delete;
  SCOPED_ENV& operator=(const SCOPED_ENV&) = delete;

 private:
  // Points at the caller's name, which must outlive this object. The tests pass a string literal.
  const char* name_;
  std::optional<std::string> old_;
};

// Bit flags that can be combined. For example, HELP_FILE | MANUAL_FILE is 6, which installs
// everything except the window file, and ALL_FILES is all three.
enum LANGUAGE_FILE { WINDOW_FILE = 1, HELP_FILE = 2, MANUAL_FILE = 4, ALL_FILES = 7 };

class ConfigWindow : public DIALOG_WINDOWS {
 protected:
  void SetUp() override {
    DIALOG_WINDOWS::SetUp();
    if (HasFatalFailure()) return;
    // The dealer program's hooks name each COM port's device.
    set_edition(dealer_program_edition());
    // English and German are installed for every test. French is added only by the test of offered
    // languages.
    install_language("en");
    install_language("de");
  }

  // Puts the language's files of the current edition into the program folder.
  void install_language(const std::string& code, int files = ALL_FILES) {
    const EDITION& edition = program_edition();
    // Creates empty files, so only a file's presence is tested. The window file is named w_dealer.
    // plus the code whatever the edition, while the help and manual names come from the edition
    // with the code appended.
    if (files & WINDOW_FILE) std::ofstream(folder / ("w_dealer." + code));
    if (files & HELP_FILE) std::ofstream(folder / (std::string(edition.help_file) + code));
    if (files & MANUAL_FILE) std::ofstream(folder / (std::string(edition.manual_file) + code));
  }
  void store(const SETTINGS& settings) {
    // The values reach the disk when file is destroyed at the end of this function, and each
    // setter must succeed.
    C_CONFIG_FILE file(folder);
    ASSERT_EQ(file.set_com_port(settings.port), 1);
    ASSERT_EQ(file.set_language(settings.code), 1);
    ASSERT_EQ(file.set_data_path(settings.path), 1);
  }
  SETTINGS stored() const {
    SETTINGS s;
    // Getter results are ignored, so a setting that cannot be read keeps -1 or an empty string.
    const C_CONFIG_FILE file(folder);
    file.get_com_port(s.port);
    file.get_language(s.code);
    file.get_data_path(s.path);
    return s;
  }

  C_CONFIG_WINDOW* open_config() {
    C_CONFIG_WINDOW* window = C_CONFIG_WINDOW::open();
    pump();
    return window;
  }
  static kit::ListBox& list(kit::Window& window, const char* name) {
    // The reference dynamic_cast throws std::bad_cast if the named object is not a list box.
    return dynamic_cast<kit::ListBox&>(*window.find(name));
  }
  static QComboBox* combo(kit::Window& window, const char* name) {
    return qobject_cast<QComboBox*>(window.find(name)->widget());
  }
  // Names in list order, which is also the combo box's row order that choose relies on.
  static std::vector<std::string> item_names(kit::Window& window, const char* name) {
    std::vector<std::string> names;
    for (const auto& item : list(window, name).children()) names.push_back(item->name());
    return names;
  }
  static std::string current_name(kit::Window& window, const char* name) {
    const kit::WindowObject* item = list(window, name).current();
    // A placeholder name when no item is current, so a failed comparison still prints something
    // readable.
    return item ? item->name() : std::string("(none)");
  }
  // Moves the list to the item with the arrow keys, as the user does.
  void choose(kit::Window& window, const char* name, const std::string& item) {
    const std::vector<std::string> names = item_names(window, name);
    const auto at = std::find(names.begin(), names.end(), item);
    // An ASSERT in a void helper returns only from this helper, so the calling test goes on.
    ASSERT_NE(at, names.end()) << item;
    QComboBox* box = combo(window, name);
    const int row = static_cast<int>(at - names.begin());
    // Each key press moves one row. Going from row 1 to row 3 takes two presses of Down.
    while (box->currentIndex() != row)
      QTest::keyClick(box, box->currentIndex() < row ? Qt::Key_Down : Qt::Key_Up);
    pump();
    EXPECT_EQ(current_name(window, name), item);
  }
  void type_folder(kit::Window& window, const std::string& text) {
    auto* edit = qobject_cast<QLineEdit*>(window.find("WFI_DATA_FILE_PATH")->widget());
    ASSERT_NE(edit, nullptr);
    // Selecting all first makes the typed text replace the old folder.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    // Typing an empty string changes nothing, so the field is cleared directly.
    if (text.empty()) edit->clear();
    pump();
  }
  std::vector<POSTED> posted() const {
    std::vector<POSTED> all;
    for (const kit::Event& e : main_window_events) all.push_back({e.type, e.flags, e.text});
    return all;
  }
  // True while any window at all is open, not only the configuration window.
  bool window_open() const { return app().windows().count() > 0; }
};

TEST_F(ConfigWindow, ShowsTheStoredSettingsAndTheDeviceOfEachPort) {
  // Only COM1's device is named through the environment, so the other ports show the devices given
  // without it.
  const SCOPED_ENV adapter("QPA_COM1", "/dev/ttyUSB0");
  store({2, "de", "/srv/Radio-Data"});
  C_CONFIG_WINDOW* window = open_config();
  ASSERT_NE(window, nullptr);
  std::vector<std::string> ports;
  QComboBox* box = combo(*window, "WFI_COMPORT");
  for (int i = 0; i < box->count(); ++i) ports.push_back(box->itemText(i).toStdString());
  EXPECT_EQ(ports, (std::vector<std::string>{"COM1 (/dev/ttyUSB0)", "COM2 (/dev/ttyS1)",
                                             "COM3 (/dev/ttyS2)", "COM4 (/dev/ttyS3)"}));
  // The stored index 2 is zero-based, so it selects the third port, WFB_COM3.
  EXPECT_EQ(current_name(*window, "WFI_COMPORT"), "WFB_COM3");
  EXPECT_EQ(box->currentText().toStdString(), "COM3 (/dev/ttyS2)");
  EXPECT_EQ(current_name(*window, "WFI_LANGUAGE"), "WFB_DE");
  EXPECT_EQ(combo(*window, "WFI_LANGUAGE")->currentText().toStdString(), "Deutsch");
  EXPECT_EQ(window->find("WFI_DATA_FILE_PATH")->text(), "/srv/Radio-Data");
  EXPECT_TRUE(port.boxes.empty());
  save_picture(*window, "W_CONFIGURE");
}

// A language is offered only with its window, help and manual files; a stored
// language that is not offered shows the first one that is.
TEST_F(ConfigWindow, OffersOnlyTheLanguagesWithAllThreeFiles) {
  struct CASE {
    int french_files;
    bool manual_is_a_folder;
    bool offered;
  };
  // All three French files make French offered. A missing file, or a manual that is a folder,
  // keeps French out.
  for (const CASE& c : {CASE{ALL_FILES, false, true}, CASE{HELP_FILE | MANUAL_FILE, false, false},
                        CASE{WINDOW_FILE | MANUAL_FILE, false, false},
                        CASE{WINDOW_FILE | HELP_FILE, false, false},
                        CASE{WINDOW_FILE | HELP_FILE, true, false}}) {
    SCOPED_TRACE(testing::Message() << "files " << c.french_files << (c.manual_is_a_folder ? ", manual a folder" : ""));
    // Removes the previous case's French files, including a manual made as a folder, which is why
    // remove_all is used.
    for (const char* name : {"w_dealer.fr", "qpahlp_d.fr", "qpaumd.fr"}) fs::remove_all(folder / name);
    install_language("fr", c.french_files);
    if (c.manual_is_a_folder) fs::create_directory(folder / "qpaumd.fr");
    store({1, "fr", folder.string()});
    C_CONFIG_WINDOW* window = open_config();
    ASSERT_NE(window, nullptr);
    const std::vector<std::string> expected =
        c.offered ? std::vector<std::string>{"WFB_EN", "WFB_DE", "WFB_FR"} : std::vector<std::string>{"WFB_EN", "WFB_DE"};
    EXPECT_EQ(item_names(*window, "WFI_LANGUAGE"), expected);
    EXPECT_EQ(combo(*window, "WFI_LANGUAGE")->count(), static_cast<int>(expected.size()));
    // French is stored, so when French is not offered the first offered language, English, becomes
    // current.
    EXPECT_EQ(current_name(*window, "WFI_LANGUAGE"), c.offered ? "WFB_FR" : "WFB_EN");
    // Closes the window so the next case opens a fresh one that reads the files again.
    app().windows().clear();
    pump();
  }
}

// OK hands the port to the main window always, and the language only when it
// differs from the stored one (in any letter case).
TEST_F(ConfigWindow, OkHandsThePortAndAChangedLanguageToTheMainWindow) {
  struct CASE {
    const char* stored_code;
    const char* port;      // chosen, or nullptr
    const char* language;  // chosen, or nullptr
    std::vector<POSTED> expected;
  };
  // Flags carry the zero-based port index, so the stored 1 gives 1 and WFB_COM4 gives 3. Stored
  // "EN" matches English, so only the port is handed over.
  const std::vector<CASE> cases = {
      {"en", nullptr, nullptr, {{CONFIG_COM_PORT_EVENT, 1, ""}}},
      {"EN", nullptr, nullptr, {{CONFIG_COM_PORT_EVENT, 1, ""}}},
      {"en", "WFB_COM4", "WFB_DE", {{CONFIG_COM_PORT_EVENT, 3, ""}, {CONFIG_LANGUAGE_EVENT, 0, "de"}}},
      {"de", "WFB_COM1", "WFB_EN", {{CONFIG_COM_PORT_EVENT, 0, ""}, {CONFIG_LANGUAGE_EVENT, 0, "en"}}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored_code << " " << (c.port ? c.port : "-") << " "
                                    << (c.language ? c.language : "-"));
    store({1, c.stored_code, folder.string()});
    main_window_events.clear();
    C_CONFIG_WINDOW* window = open_config();
    ASSERT_NE(window, nullptr);
    if (c.port) choose(*window, "WFI_COMPORT", c.port);
    if (c.language) choose(*window, "WFI_LANGUAGE", c.language);
    click(*window, "BTN_OK");
    EXPECT_FALSE(window_open());
    EXPECT_EQ(posted(), c.expected);
    EXPECT_TRUE(port.boxes.empty());
    // The port and language are the main window's to store, once they work.
    EXPECT_EQ(stored(), (SETTINGS{1, c.stored_code, folder.string()}));
  }
}

TEST_F(ConfigWindow, OkStoresTheCleanedDataFolderAndUsesItAtOnce) {
  store({1, "en", folder.string()});
  C_CONFIG_WINDOW* window = open_config();
  ASSERT_NE(window, nullptr);
  // A missing last level is made; letter case is kept.
  type_folder(*window, (folder / "Radios" / "." / "").string());
  click(*window, "BTN_OK");
  const std::string made = (folder / "Radios").string();
  EXPECT_TRUE(fs::is_directory(made));
  // The new folder takes effect in the running program at once, not only in the file.
  EXPECT_EQ(data_folder(), made);
  EXPECT_EQ(stored(), (SETTINGS{1, "en", made}));
  EXPECT_FALSE(window_open());
  EXPECT_TRUE(port.boxes.empty());
}

TEST_F(ConfigWindow, AnUnusableDataFolderIsRefusedAndNothingHappens) {
  store({1, "en", folder.string()});
  std::ofstream(folder / "plain");
  const std::string before = data_folder();
  // Covers an empty entry, a relative path, a blank in a name, two missing levels and a plain
  // file. Each must be refused.
  for (const std::string& typed :
       {std::string(), std::string("relative/radios"), (folder / "with blank").string(),
        (folder / "two" / "levels").string(), (folder / "plain").string()}) {
    SCOPED_TRACE(typed);
    port.boxes.clear();
    C_CONFIG_WINDOW* window = open_config();
    ASSERT_NE(window, nullptr);
    // A changed language is chosen so the test can check it is not handed over when the folder is
    // refused.
    choose(*window, "WFI_LANGUAGE", "WFB_DE");
    type_folder(*window, typed);
    click(*window, "BTN_OK");
    // Message 137 is shown once and the window stays open for a correction.
    EXPECT_EQ(numbers_shown(), std::vector<int>{137});
    EXPECT_TRUE(window_open());
    EXPECT_TRUE(main_window_events.empty());
    EXPECT_EQ(data_folder(), before);
    EXPECT_EQ(stored(), (SETTINGS{1, "en", folder.string()}));
    // A path with two missing levels creates neither level.
    EXPECT_FALSE(fs::exists(folder / "two"));
    app().windows().clear();
    pump();
  }
}

// Settings that cannot be written: the new folder is used for the run, and
// the user is told it is not kept; an unchanged folder loses nothing.
TEST_F(ConfigWindow, SettingsThatCannotBeStoredStillChangeTheFolderForThisRun) {
  fs::create_directory(folder / "qpa.cfg");  // not a file: unwritable even for root
  for (const bool new_folder : {true, false}) {
    SCOPED_TRACE(new_folder ? "new folder" : "same folder");
    port.boxes.clear();
    main_window_events.clear();
    // Resets the folder, because the previous case changed it for the run.
    data_folder() = folder.string();
    C_CONFIG_WINDOW* window = open_config();
    ASSERT_NE(window, nullptr);
    // The settings cannot be read, so the defaults show, and the default index 1 is the second
    // port.
    EXPECT_EQ(current_name(*window, "WFI_COMPORT"), "WFB_COM2");  // the defaults
    EXPECT_EQ(window->find("WFI_DATA_FILE_PATH")->text(), folder.string());
    const std::string typed = new_folder ? (folder / "Radios").string() : folder.string();
    type_folder(*window, typed);
    click(*window, "BTN_OK");
    // Message 12, that the setting is not kept, appears only when the folder actually changed.
    EXPECT_EQ(numbers_shown(), new_folder ? std::vector<int>{12} : std::vector<int>{});
    EXPECT_EQ(data_folder(), typed);
    // The default port is still handed to the main window.
    EXPECT_EQ(posted(), (std::vector<POSTED>{{CONFIG_COM_PORT_EVENT, 1, ""}}));
    EXPECT_FALSE(window_open());
  }
  // The folder standing in for qpa.cfg is not replaced.
  EXPECT_TRUE(fs::is_directory(folder / "qpa.cfg"));
}

TEST_F(ConfigWindow, AReadOnlySettingsFileIsShownAndKept) {
  store({3, "de", folder.string()});
  fs::permissions(folder / "qpa.cfg", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const auto checks = [&] {
    C_CONFIG_WINDOW* window = open_config();
    ASSERT_NE(window, nullptr);
    // The stored index 3 shows as the fourth port.
    EXPECT_EQ(current_name(*window, "WFI_COMPORT"), "WFB_COM4");
    EXPECT_EQ(current_name(*window, "WFI_LANGUAGE"), "WFB_DE");
    type_folder(*window, (folder / "Radios").string());
    click(*window, "BTN_OK");
    // The read-only file cannot take the new folder, so message 12 is shown, but the folder is
    // still used for this run.
    EXPECT_EQ(numbers_shown(), std::vector<int>{12});
    EXPECT_EQ(data_folder(), (folder / "Radios").string());
  };
  EXPECT_TRUE(ordinary_user::run_checks(folder, checks));
  // The read-only file keeps its earlier settings.
  EXPECT_EQ(stored(), (SETTINGS{3, "de", folder.string()}));
}

TEST_F(ConfigWindow, CancelClosesAndChangesNothing) {
  store({1, "en", folder.string()});
  C_CONFIG_WINDOW* window = open_config();
  ASSERT_NE(window, nullptr);
  // Port, language and folder are all changed before Cancel, to show that none of them reaches
  // anything.
  choose(*window, "WFI_COMPORT", "WFB_COM4");
  choose(*window, "WFI_LANGUAGE", "WFB_DE");
  type_folder(*window, (folder / "Radios").string());
  click(*window, "BTN_CANCEL");
  EXPECT_FALSE(window_open());
  EXPECT_TRUE(main_window_events.empty());
  EXPECT_EQ(stored(), (SETTINGS{1, "en", folder.string()}));
  EXPECT_EQ(data_folder(), folder.string());
  // A folder typed but cancelled is never created.
  EXPECT_FALSE(fs::exists(folder / "Radios"));
}

TEST_F(ConfigWindow, HelpShowsTheWindowsTopic) {
  C_CONFIG_WINDOW* window = open_config();
  ASSERT_NE(window, nullptr);
  click(*window, "BTN_HELP");
  // The help window opens in front, on top of the configuration window, which stays open. That
  // makes two windows.
  auto* help = dynamic_cast<C_HELP_CONTEXT*>(app().windows().front());
  ASSERT_NE(help, nullptr);
  EXPECT_FALSE(help->no_help());
  EXPECT_EQ(help->topic_title().text(), "Settings");
  EXPECT_EQ(app().windows().count(), 2u);
}

TEST_F(ConfigWindow, WithoutItsWindowItSaysSoAndDoesNotOpen) {
  // Drops the loaded window definitions, so the configuration window has nothing to be built from.
  window_storage.reset();
  EXPECT_EQ(C_CONFIG_WINDOW::open(), nullptr);
  // Message 11 says the window is missing, and open returns nullptr.
  EXPECT_EQ(numbers_shown(), std::vector<int>{11});
  EXPECT_FALSE(window_open());
}

// The network program's window has no COM port and takes its language files
// by the network program's names.
TEST_F(ConfigWindow, TheNetworkProgramsWindowHasNoPort) {
  // A window file with only this window. It has no COM port list.
  window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse(R"(
windows:
  - name: W_CONFIGURE_NETWORK
    title: Settings
    objects:
      - class: combo_box
        name: WFI_LANGUAGE
        objects:
          - {class: button, name: WFB_EN, text: English}
          - {class: button, name: WFB_DE, text: Deutsch}
      - {class: string, name: WFI_DATA_FILE_PATH}
      - {class: button, name: BTN_OK, text: OK, command: 10000}
)"));
  set_edition(network_edition());
  // The network edition's German help and manual are not installed yet, so only English is
  // offered.
  install_language("en");  // the dealer program's German files stay, without its own
  store({1, "en", folder.string()});
  C_CONFIG_WINDOW* window = open_config();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(item_names(*window, "WFI_LANGUAGE"), std::vector<std::string>{"WFB_EN"});
  // The list is built on opening, so the window is closed and opened again to see German.
  install_language("de");
  app().windows().clear();
  window = open_config();
  ASSERT_NE(window, nullptr);
  choose(*window, "WFI_LANGUAGE", "WFB_DE");
  click(*window, "BTN_OK");
  // Without a port list, only the changed language is handed to the main window.
  EXPECT_EQ(posted(), (std::vector<POSTED>{{CONFIG_LANGUAGE_EVENT, 0, "de"}}));
  EXPECT_TRUE(port.boxes.empty());
}

}  // namespace
}  // namespace config_window_test
