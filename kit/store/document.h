#pragma once
// A language file's text as a tree of mappings, sequences and scalars.
//
// The files are written in a plain block style: mappings and sequences by
// indentation, one-line flow lists and mappings, plain and quoted scalars.
// read_block reads exactly that style, fast enough for the program's start;
// any text outside it goes to read_any (yaml-cpp), which reads all of YAML and
// tells what is wrong with a damaged text. Both give the same tree for a text
// read_block takes.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct DocNode {
  enum class Kind : unsigned char { null, scalar, sequence, map };

  Kind kind = Kind::null;
  int line = -1;          // where the node starts, from 0; -1 when unknown
  std::string_view text;  // a scalar's value
  // A sequence's entries; a map's keys and values in turn, in file order.
  std::vector<DocNode> items;

  bool is_scalar() const { return kind == Kind::scalar; }
  bool is_sequence() const { return kind == Kind::sequence; }
  bool is_map() const { return kind == Kind::map; }
  // The value of the first entry of a map with that key; nullptr when none.
  const DocNode* find(std::string_view key) const;
};

class Document {
 public:
  // Nothing when the text leaves the block style (read_any then reads it).
  static std::optional<Document> read_block(std::string text);
  // Throws (yaml-cpp's exceptions) when the text is not YAML.
  static Document read_any(std::string text);

  const DocNode& root() const { return root_; }

 private:
  Document() = default;

  // Scalars point into the text or into owned_; neither moves with the document.
  std::unique_ptr<const std::string> text_;
  std::deque<std::string> owned_;
  DocNode root_;
};

}  // namespace kit
