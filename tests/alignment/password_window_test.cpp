// The access password window on real widgets: the right password unlocks
// tuning and repeats the command; anything else is refused with 140 / 139.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLineEdit>
#include <filesystem>

#include "alignment/access_password.h"
#include "alignment/password_window.h"
#include "tests/editor/editor_windows.h"

namespace password_window_test {
namespace {

namespace fs = std::filesystem;

// Command number the window is opened with. After a correct entry it comes back to the main window
// as an event of this type, as the first test checks.
constexpr int TUNING_COMMAND = 20044;
const std::string PASSWORD = "Tune-Me";

class PasswordWindow : public EDITOR_WINDOWS {
 protected:
  // Writes the password into a temporary folder named for this process, keeps only the hash it
  // reads back, then deletes the folder. Every test opens the window with that same hash, and the
  // process id keeps parallel test runs from sharing a folder.
  static void SetUpTestSuite() {
    EDITOR_WINDOWS::SetUpTestSuite();
    const fs::path folder = fs::temp_directory_path() / ("qpa-password-" + std::to_string(getpid()));
    fs::create_directories(folder);
    ASSERT_EQ(write_access_password(folder, PASSWORD), "");
    hash = read_access_password(folder).hash;
    fs::remove_all(folder);
  }
  void SetUp() override {
    EDITOR_WINDOWS::SetUp();
    // Resetting tuning_unlocked before and after each test stops one test's unlock from affecting
    // another test's zero checks.
    tuning_unlocked = 0;
  }
  void TearDown() override {
    tuning_unlocked = 0;
    EDITOR_WINDOWS::TearDown();
  }
  // Events meant for the main window are collected here instead of delivered, so the tests can
  // count the repeated command and read its fields.
  void to_main_window(const kit::Event& event) override { to_main.push_back(event); }

  C_PASSWORD_WINDOW* open_window() {
    // open can return null, as the last test shows for a window file without W_PASSWORD. Events
    // are pumped only for a real window, so it is shown before anything is typed into it.
    C_PASSWORD_WINDOW* window = C_PASSWORD_WINDOW::open(hash, *message_text(138), TUNING_COMMAND);
    if (window) pump();
    return window;
  }
  // Types the entry and clicks OK; true when the window closed.
  bool enter(C_PASSWORD_WINDOW& window, const std::string& entry) {
    auto* edit = qobject_cast<QLineEdit*>(window.find("WFI_PASSWORD")->widget());
    edit->clear();
    QTest::keyClicks(edit, QString::fromStdString(entry));
    // The watch is taken before the click because the window may be destroyed during it. A watch
    // that then reads false means the window closed.
    kit::Watched<kit::WindowObject> watched(&window);
    click(window, "BTN_OK");
    return !watched;
  }

  static inline std::string hash;
  std::vector<kit::Event> to_main;
};

TEST_F(PasswordWindow, TheRightPasswordUnlocksTuningAndRepeatsTheCommand) {
  C_PASSWORD_WINDOW* window = open_window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(app().windows().modal(), window);
  EXPECT_EQ(window->find("WFP_PASSWORD")->text(), *message_text(138));
  auto* edit = qobject_cast<QLineEdit*>(window->find("WFI_PASSWORD")->widget());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(window->current(), window->find("WFI_PASSWORD"));

  // OK empties the entry at once, before the window goes.
  QTest::keyClicks(edit, QString::fromStdString(PASSWORD));
  // OK is dispatched directly instead of clicked, so the entry and the unlock can be checked
  // before pump lets the window close.
  app().windows().dispatch(kit::Event{.type = kit::event_code::ok, .target = window});
  EXPECT_EQ(edit->text(), "");
  EXPECT_EQ(tuning_unlocked, 1);
  pump();
  EXPECT_EQ(app().windows().modal(), nullptr);
  EXPECT_FALSE(app().windows().is_added(window));
  ASSERT_EQ(to_main.size(), 1u);
  EXPECT_EQ(to_main[0].type, TUNING_COMMAND);
  EXPECT_TRUE(to_main[0].text.empty());
  EXPECT_TRUE(port.boxes.empty());
}

TEST_F(PasswordWindow, AnyOtherEntryIsRefusedAndUnlocksNothing) {
  // Wrong case, a missing last character, a trailing space and an empty entry must all be refused
  // alike.
  for (const std::string entry : {"tune-me", "TUNE-ME", "", "Tune-M", "Tune-Me "}) {
    SCOPED_TRACE('"' + entry + '"');
    port.boxes.clear();
    C_PASSWORD_WINDOW* window = open_window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(enter(*window, entry));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].title_number, 140);
    EXPECT_EQ(port.boxes[0].text_number, 139);
    // The refusal box must not contain the typed entry. Every string contains the empty string, so
    // for the empty entry the search uses \x01 instead.
    EXPECT_EQ(port.boxes[0].text.find(entry.empty() ? "\x01" : entry), std::string::npos);
    EXPECT_EQ(tuning_unlocked, 0);
    EXPECT_TRUE(to_main.empty());
  }
  // The next try with the right one opens.
  C_PASSWORD_WINDOW* window = open_window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(enter(*window, PASSWORD));
  EXPECT_EQ(tuning_unlocked, 1);
}

TEST_F(PasswordWindow, CancelClosesWithoutAsking) {
  C_PASSWORD_WINDOW* window = open_window();
  ASSERT_NE(window, nullptr);
  QTest::keyClicks(qobject_cast<QLineEdit*>(window->find("WFI_PASSWORD")->widget()),
                   QString::fromStdString(PASSWORD));
  kit::Watched<kit::WindowObject> watched(window);
  click(*window, "BTN_CANCEL");
  EXPECT_FALSE(watched);
  EXPECT_EQ(tuning_unlocked, 0);
  EXPECT_TRUE(to_main.empty());
  EXPECT_TRUE(port.boxes.empty());
}

TEST_F(PasswordWindow, AWindowFileWithoutTheWindowOrItsPromptFails) {
  window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse(
      "windows:\n  - name: W_OTHER\n    objects: []\n"));
  // Without a W_PASSWORD window, open returns null after showing exactly one box with text 11.
  EXPECT_EQ(open_window(), nullptr);
  ASSERT_EQ(port.boxes.size(), 1u);
  EXPECT_EQ(port.boxes[0].text_number, 11);

  window_storage = std::make_shared<const kit::Storage>(kit::Storage::parse(
      "windows:\n  - name: W_PASSWORD\n    objects:\n      - {class: string, name: WFI_PASSWORD}\n"));
  // With the window present but no WFP_PASSWORD prompt, opening ends the process with code 255 and
  // output containing "PASSWORD, 57".
  EXPECT_EXIT(open_window(), ::testing::ExitedWithCode(255), "PASSWORD, 57");
}

}  // namespace
}  // namespace password_window_test
