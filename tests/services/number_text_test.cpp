// What each number form takes from a typed text, and how a text it does not
// take is told, with the shipped messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "kit/store/storage.h"
#include "services/messages.h"
#include "services/number_text.h"
#include "support/scripted_port.h"
#include "support/test_paths.h"

namespace number_text_test {
namespace {

// none (nullopt) marks a text the form must refuse; otherwise the value expected.
struct CASE {
  NUMBER_FORM form;
  const char* typed;
  std::optional<double> number;  // nothing: not taken
};

TEST(NumberText, EachFormTakesOnlyItsOwnWriting) {
  const auto none = std::nullopt;
  // whole takes ASCII digits with one optional sign and surrounding blanks or tabs; decimal allows
  // digits missing on one side of a single point but refuses a lone point, comma, exponent, nan or
  // inf; time reads one to three colon-separated parts, so "2:30" is 2*60+30 = 150 and "1:02:03"
  // is 3600+120+3 = 3723, with the sign applying to the whole; hex and binary take no sign.
  const CASE cases[] = {
      {NUMBER_FORM::whole, "20", 20},
      {NUMBER_FORM::whole, " -3 ", -3},
      {NUMBER_FORM::whole, "007", 7},
      {NUMBER_FORM::whole, "ab", none},
      {NUMBER_FORM::whole, "", none},
      {NUMBER_FORM::whole, "   ", none},
      {NUMBER_FORM::whole, "-", none},
      {NUMBER_FORM::whole, "12x", none},
      {NUMBER_FORM::whole, "1 2", none},
      {NUMBER_FORM::whole, "1.5", none},
      {NUMBER_FORM::whole, "1e3", none},
      // A plus where a minus may stand, and tabs as blanks.
      {NUMBER_FORM::whole, "+10", 10},
      {NUMBER_FORM::whole, "\t10\t", 10},
      {NUMBER_FORM::whole, "+-5", none},
      {NUMBER_FORM::whole, "++5", none},
      {NUMBER_FORM::whole, "5+", none},
      {NUMBER_FORM::whole, "--5", none},
      {NUMBER_FORM::whole, "0x10", none},
      {NUMBER_FORM::whole, "\u0661\u0662", none},  // digits of another script
      {NUMBER_FORM::decimal, "450.125", 450.125},
      {NUMBER_FORM::decimal, "5.", 5},
      {NUMBER_FORM::decimal, ".5", 0.5},
      {NUMBER_FORM::decimal, "-0.25", -0.25},
      {NUMBER_FORM::decimal, "+0.5", 0.5},
      {NUMBER_FORM::decimal, "12", 12},
      {NUMBER_FORM::decimal, "abc", none},
      {NUMBER_FORM::decimal, ".", none},
      {NUMBER_FORM::decimal, "-.", none},
      {NUMBER_FORM::decimal, "", none},
      {NUMBER_FORM::decimal, "1.2.3", none},
      {NUMBER_FORM::decimal, "1,5", none},
      {NUMBER_FORM::decimal, "1e3", none},
      {NUMBER_FORM::decimal, "nan", none},
      {NUMBER_FORM::decimal, "inf", none},
      {NUMBER_FORM::time, "2:30", 150},
      {NUMBER_FORM::time, "1:02:03", 3723},
      {NUMBER_FORM::time, "90", 90},
      {NUMBER_FORM::time, "-0:30", -30},
      {NUMBER_FORM::time, " +2:30", 150},
      {NUMBER_FORM::time, "ab", none},
      {NUMBER_FORM::time, "", none},
      {NUMBER_FORM::time, "1:2:3:4", none},
      {NUMBER_FORM::time, "1:", none},
      {NUMBER_FORM::time, ":30", none},
      {NUMBER_FORM::time, "1.5:30", none},
      {NUMBER_FORM::hex, "1F", 31},
      {NUMBER_FORM::hex, " 1f ", 31},
      {NUMBER_FORM::hex, "00", 0},
      {NUMBER_FORM::hex, "G1", none},
      {NUMBER_FORM::hex, "-1", none},
      {NUMBER_FORM::hex, "+1", none},
      {NUMBER_FORM::hex, "", none},
      {NUMBER_FORM::binary, "00010110", 22},
      {NUMBER_FORM::binary, "2", none},
      {NUMBER_FORM::binary, "1F", none},
      {NUMBER_FORM::binary, "", none},
  };
  for (const CASE& c : cases) {
    // The form is printed as its integer value since it is an enum class.
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.form) << " \"" << c.typed << "\"");
    // Comparing optionals checks both that a refusal is a refusal and that a taken text gives the
    // right number.
    EXPECT_EQ(number_in_form(c.typed, c.form), c.number);
  }
}

// The message names the field, the text as typed and the form.
TEST(NumberText, ARefusalNamesTheFieldTheTextAndTheForm) {
  // The shipped English messages are loaded so the refusal texts are the real ones.
  kit::Storage storage =
      kit::Storage::open(std::filesystem::path(QPA_LANG_SOURCE_DIR) / "w_dealer.en");
  ASSERT_NE(storage.messages(), nullptr);
  set_message_table(storage.messages());
  SCRIPTED_PORT port;
  struct TOLD {
    NUMBER_FORM form;
    int message;
    const char* form_words;
  };
  // hex and binary share message 925 and differ only in the digits they name.
  for (const TOLD& t : {TOLD{NUMBER_FORM::whole, 919, "a whole number"},
                        TOLD{NUMBER_FORM::decimal, 923, "a decimal point"},
                        TOLD{NUMBER_FORM::time, 924, "minutes and seconds"},
                        TOLD{NUMBER_FORM::hex, 925, "the digits 0 to F."},
                        TOLD{NUMBER_FORM::binary, 925, "the digits 0 to 1."}}) {
    SCOPED_TRACE(t.message);
    report_untaken_number("Number length", "ab", t.form);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text_number, t.message);
    EXPECT_EQ(port.boxes[0].kind, BOX_KIND::error);
    // rfind from position 0 checks that the text starts with the field and the typed text.
    EXPECT_EQ(port.boxes[0].text.rfind("\"Number length\" does not take \"ab\": it takes ", 0), 0u) << port.boxes[0].text;
    EXPECT_NE(port.boxes[0].text.find(t.form_words), std::string::npos) << port.boxes[0].text;
    // Cleared so each form is checked against exactly one box.
    port.boxes.clear();
  }
  // Removed so the loaded table does not reach later tests.
  set_message_table(nullptr);
}

}  // namespace
}  // namespace number_text_test
