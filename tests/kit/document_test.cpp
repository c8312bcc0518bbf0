// The fast block-style reader against yaml-cpp: the same tree for every text
// it takes, and every language file the build ships taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "kit/store/document.h"
#include "support/test_paths.h"

namespace document_test {
namespace {

using kit::DocNode;
using kit::Document;

// The first difference of two trees, empty when there is none.
std::string difference(const DocNode& a, const DocNode& b, const std::string& where = "root") {
  // Fields are checked in this order at each node before its children, so the message names the
  // first field that differs here.
  if (a.kind != b.kind) return where + ": kinds differ";
  // Lines must match too, so the block reader has to report the same source lines that yaml-cpp
  // reports.
  if (a.line != b.line) return where + ": line " + std::to_string(a.line) + " against " + std::to_string(b.line);
  if (a.text != b.text) return where + ": \"" + std::string(a.text) + "\" against \"" + std::string(b.text) + "\"";
  if (a.items.size() != b.items.size()) return where + ": item counts differ";
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    // The path grows by child index; for example, root/2/0 is the first item of the root's third
    // item. The loop stops at the first child that differs.
    const std::string inner = difference(a.items[i], b.items[i], where + "/" + std::to_string(i));
    if (!inner.empty()) return inner;
  }
  // An empty string means the trees are equal, and the tests compare against "".
  return {};
}

// Both readers agree where the block reader takes the text.
void expect_same_as_yaml_cpp(const std::string& text, bool taken) {
  SCOPED_TRACE(text);
  const std::optional<Document> block = Document::read_block(text);
  // A failing ASSERT returns from this helper only, so the calling loop still checks every
  // remaining text.
  ASSERT_EQ(block.has_value(), taken);
  if (block) {
    // The yaml-cpp tree is compared only when the block reader took the text.
    EXPECT_EQ(difference(block->root(), Document::read_any(text).root()), "");
  }
}

TEST(Document, TheShippedLanguageFilesAreReadFastAndAsYamlCppReadsThem) {
  for (const char* name : {"w_dealer.en", "qpahlp_d.en", "qpahlp_n.en", "qpaumd.en", "qpaumn.en"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::filesystem::path(QPA_LANG_BUILD_DIR) / name, std::ios::binary);
    // The whole file is read in binary mode so line ends are not changed; the block reader
    // declines CRLF text.
    const std::string text(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(text.empty());
    const std::optional<Document> block = Document::read_block(text);
    ASSERT_TRUE(block.has_value()) << "the file leaves the block style: the program would start slowly";
    EXPECT_EQ(difference(block->root(), Document::read_any(text).root()), "");
  }
}

TEST(Document, TheBlockStyleIsReadAsYamlCppReadsIt) {
  // Covers comments, blank lines, flow lists and maps, doubled single quotes, escapes,
  // double-quoted text spanning lines with empty lines and an escaped line end, and number keys.
  const char* const taken[] = {
      "a: 1\nb: text with spaces  # and a comment\n",
      "# head\n\nlist:\n  - x\n  - -5\n  - name: n\n    value: \"v\"\n\n  - {class: button, name: B, text: \"Fran\\u00e7ais\"}\n",
      "g: [0, 1, 20, 3]\ne: []\nf: {}\nq: 'it''s'\nd: \"\"\n",
      "nested:\n  deeper:\n    k: v\n  back: 2\ntop: 3\n",
      "t: \"first line   \n    second\\tline\n\n\n    after two empty \\\"lines\\\"\"  # done\n",
      "t: \"ends with an escape\\\\\n   next\"\n",
      "t: \"a line  \\\n      joined\"\n",
      "m:\n  1: one\n  20: two\n",
      "u: text, with [brackets] and {braces}, a#hash and 'quotes'\n",
  };
  for (const char* text : taken) expect_same_as_yaml_cpp(text, true);
}

// Everything else is left to yaml-cpp, which reads it or says what is wrong.
TEST(Document, TextsOutsideTheBlockStyleAreLeftToYamlCpp) {
  // The block reader declines each of these: indented start, CRLF, tabs, anchors, block scalars,
  // null, empty values, repeated keys, continued plain text, an unclosed quote, \x escapes, flow
  // spanning lines, ---, a BOM, a broken UTF-8 sequence, an unindented list and a quoted key.
  const char* const left[] = {
      "",
      "  a: 1\n",
      "a: 1\r\nb: 2\r\n",
      "a:\t1\n",
      "a: &x 1\nb: *x\n",
      "a: |\n  block\n",
      "a: null\n",
      "a:\n",
      "a: 1\na: 2\n",
      "a: plain\n  continued\n",
      "a: \"unclosed\n",
      "a: \"\\x41\"\n",
      "a: [1,\n  2]\n",
      "a: {k: v, k: w}\n",
      "a: \"x\" y\n",
      "a: b: c\n",
      "---\na: 1\n",
      "\xEF\xBB\xBF" "a: 1\n",
      "a: \xC3" "\n",
      "a:\n- same column\n",
      "\"quoted key\": 1\n",
  };
  for (const char* text : left) expect_same_as_yaml_cpp(text, false);
}

}  // namespace
}  // namespace document_test
