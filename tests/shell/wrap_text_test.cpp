// Breaking texts into printed lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/wrap_text.h"

namespace wrap_text_test {
namespace {

using LINES = std::vector<std::string>;

TEST(WrapText, BreaksAtTheLastBlankOnceALineIsTooLong) {
  struct CASE {
    std::string text;
    std::size_t width;
    LINES lines;
  };
  const std::string long_word(150, 'x');
  for (const CASE& c : {
           CASE{long_word, 70, {long_word}},
           CASE{"aaa bbb", 3, {"aaa", "bbb"}},
           CASE{"aaa bbb", 7, {"aaa bbb"}},
           CASE{"one two three four", 9, {"one two", "three", "four"}},
           CASE{"ab\ncd\n", 70, {"ab", "cd", ""}},
           // A carriage return is left out but counts toward the width.
           CASE{"ab\r\ncd", 70, {"ab", "cd"}},
           CASE{"ab c\rde", 5, {"ab", "cde"}},
           CASE{"", 70, {""}},
           // A word longer than the width runs on to the next blank.
           CASE{"a " + long_word + " b", 70, {"a", long_word, "b"}},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrap_text(c.text, c.width), c.lines);
  }
}

}  // namespace
}  // namespace wrap_text_test
