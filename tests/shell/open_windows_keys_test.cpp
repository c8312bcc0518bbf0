// dealertool as it ships, on a real X server, with several data windows open
// over one radio's codeplug as a technician works them, by keys alone: each
// window's Cancel throws away exactly its own change, each OK keeps what its
// window shows, and a change held as the windows close is kept and asked
// about. The radio written at the end holds what the windows confirmed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/dealertool_fixture.h"
#include "support/program_process.h"
#include "support/radio_memory.h"

namespace open_windows_keys_test {
namespace {

using namespace program_process;
using namespace dealertool_fixture;

const std::vector<std::string> OWN_GROUPS = {"alt+p", "t", "o"};
const std::vector<std::string> MPT_PERSONALITY = {"alt+p", "t", "m"};
const std::vector<std::string> ADDRESS_BOOK = {"alt+p", "t", "a"};
const std::vector<std::string> SHORT_FORMS = {"alt+p", "t", "s"};
const std::vector<std::string> PERSONALITIES = {"alt+p", "s"};

// A radio whose first personality has no enhanced short forms, so that the
// short form dialling shows the address book too.
class OpenWindowsByKeys : public DealertoolRoad {
 protected:
  std::vector<std::string> radio_options() override {
    std::vector<std::string> options = DealertoolRoad::radio_options();
    const fs::path read = folder_ / "read.img";
    cpdump_raw(read, 1, "--set SHORTFORM_ENHANCED_ENABLED=0", folder_ / "short-forms-off.img");
    const BYTES image = read_bytes(folder_ / "short-forms-off.img");
    write_bytes(read, image);
    write_radio_memory(folder_ / "radio.img", image);
    return options;
  }
  void SetUp() override {
    DealertoolRoad::SetUp();
    if (HasFatalFailure()) return;
    start_and_read();
  }
  void press(const std::vector<std::string>& names) { keys(main_window(), names); }
  // Opens (or brings to the front) a window by its menu keys, and waits until it is drawn.
  void open(const std::vector<std::string>& menu) {
    const SCREEN before = x_->screen();
    press(menu);
    x_->screen_changed_from(before);
  }
  // The personality's lines of the radio written, field by field.
  void expect_radio_holds(int personality, const std::vector<std::string>& lines) {
    const std::string radio = cpdump_raw(saved(), personality);
    for (const std::string& line : lines) EXPECT_NE(radio.find(line + "\n"), std::string::npos) << line;
  }
};

TEST_F(OpenWindowsByKeys, EachWindowKeepsOrThrowsAwayItsOwnChange) {
  // Row 2's Group 95, not yet confirmed; the personality list cancelled
  // beside it leaves it, and the own group numbers' OK keeps it.
  open(OWN_GROUPS);
  press(std::vector<std::string>(7, "Tab"));
  press({"9", "5", "Tab"});
  open(PERSONALITIES);
  press({"Escape"});
  press({"Return"});
  ASSERT_TRUE(x_->none_inside(MAIN_TITLE)) << "the own group numbers stayed open\n" << log();

  // Three-digit groups: the question's OK resets the own groups, the
  // window's Cancel puts them back.
  open(MPT_PERSONALITY);
  press(std::vector<std::string>(7, "Tab"));
  press({"ctrl+a", "3", "Tab"});
  answer(QUESTION_TITLE);
  press({"Escape"});
  ASSERT_TRUE(x_->none_inside(MAIN_TITLE)) << "the MPT personality stayed open\n" << log();

  // Row 1's Name in the address book; the short form dialling shows it and
  // is cancelled; the address book's OK keeps it.
  open(ADDRESS_BOOK);
  press({"Tab", "Tab", "Tab", "ctrl+a", "A", "B", "C", "Tab"});
  open(SHORT_FORMS);
  press({"Escape"});
  press(ADDRESS_BOOK);
  press({"Return"});
  // The window opened first takes what is typed in it: row 2's Name there,
  // OK; then the short form dialling's OK.
  open(ADDRESS_BOOK);
  open(SHORT_FORMS);
  open(ADDRESS_BOOK);
  press(std::vector<std::string>(6, "Tab"));
  press({"ctrl+a", "X", "Y", "Z", "Tab", "Return"});
  open(SHORT_FORMS);
  press({"Return"});
  ASSERT_TRUE(x_->none_inside(MAIN_TITLE)) << "a short form window stayed open\n" << log();

  // Row 3's Group 97, not confirmed, as the personality list's OK chooses
  // personality 2: the change stays in personality 1, and opening a file
  // asks first.
  open(OWN_GROUPS);
  press(std::vector<std::string>(11, "Tab"));
  press({"9", "7", "Tab"});
  open(PERSONALITIES);
  press({"Tab", "Down", "Return"});
  ASSERT_TRUE(x_->none_inside(MAIN_TITLE)) << "a window stayed open\n" << log();
  fs::copy_file(fs::path(QPA_TEST_DATA_DIR) / "files" / "one-trunked.rad", program_ / "other.rad");
  open_typed("other.rad");
  EXPECT_TRUE(eventually([&] { return visible(QUESTION_TITLE); })) << "the held change was not asked about\n" << log();
  keys(window_titled(QUESTION_TITLE), {"Escape"});
  ASSERT_TRUE(gone(QUESTION_TITLE)) << log();
  keys(window_titled("^Open file$"), {"Escape"});
  ASSERT_TRUE(gone("^Open file$")) << log();

  write_all_and_exit();
  expect_radio_holds(1, {"TWO_THREE_DIGIT_GROUP_DIAL=0", "HIGHEST_GROUP_NUMBER=99", "OWN_GROUP_NUMBERS[0][3]=99",
                         "OWN_GROUP_NUMBERS[1][3]=95", "OWN_GROUP_NUMBERS[2][3]=97", "ADDRESS_BOOK[0][1]=ABC",
                         "ADDRESS_BOOK[1][1]=XYZ"});
}

}  // namespace
}  // namespace open_windows_keys_test
