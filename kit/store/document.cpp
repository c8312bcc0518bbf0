#include "kit/store/document.h"

#include <yaml-cpp/yaml.h>

#include <cstdint>

namespace kit {

const DocNode* DocNode::find(std::string_view key) const {
  if (kind != Kind::map) return nullptr;
  for (std::size_t i = 0; i + 1 < items.size(); i += 2)
    if (items[i].text == key) return &items[i + 1];
  return nullptr;
}

namespace {

// Bytes a language file may hold: UTF-8 without control characters other than
// the line feed, and without what YAML reads as a line break or a byte order
// mark. Anything else (tabs and carriage returns too) is left to yaml-cpp.
bool plain_bytes(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      if ((c < 0x20 && c != '\n') || c == 0x7F) return false;
      ++p;
      continue;
    }
    int more = 0;
    std::uint32_t code = 0;
    if ((c & 0xE0) == 0xC0) {
      more = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    if (end - p <= more) return false;
    for (int i = 1; i <= more; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3F);
    }
    static constexpr std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (code < least[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code <= 0x9F || code == 0x2028 || code == 0x2029 || code == 0xFEFF || code == 0xFFFE ||
        code == 0xFFFF)
      return false;
    p += more + 1;
  }
  return true;
}

bool key_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// What a plain scalar in a flow collection may hold: yaml-cpp ends one early
// at some characters that YAML would keep.
bool flow_plain_char(char c) {
  return key_char(c) || c == ' ' || c == '-' || c == '.' || c == '+' || static_cast<unsigned char>(c) >= 0x80;
}

bool null_word(std::string_view text) {
  return text == "~" || text == "null" || text == "Null" || text == "NULL";
}

void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

namespace {

// Reads the block style line by line. Every function returns false as soon as
// the text leaves the style; the caller then hands the text to yaml-cpp.
class BlockReader {
 public:
  BlockReader(std::string_view text, std::deque<std::string>& owned) : text_(text), owned_(owned) {
    std::size_t begin = 0;
    while (begin < text.size()) {
      std::size_t end = text.find('\n', begin);
      if (end == std::string_view::npos) end = text.size();
      lines_.push_back(make_line(begin, end));
      begin = end + 1;
    }
  }

  bool read(DocNode& root) {
    const std::size_t first = next_content(0);
    if (first == lines_.size() || lines_[first].indent != 0 || !key_at(first, 0)) return false;
    return map_at(first, 0, root) && next_ == lines_.size();
  }

 private:
  struct Line {
    std::string_view text;
    int indent = 0;        // leading spaces
    bool content = false;  // neither blank nor a comment
  };

  Line make_line(std::size_t begin, std::size_t end) const {
    Line line;
    line.text = text_.substr(begin, end - begin);
    const std::size_t first = line.text.find_first_not_of(' ');
    line.indent = static_cast<int>(first == std::string_view::npos ? line.text.size() : first);
    line.content = first != std::string_view::npos && line.text[first] != '#';
    return line;
  }

  std::size_t next_content(std::size_t from) const {
    while (from < lines_.size() && !lines_[from].content) ++from;
    return from;
  }

  char at(std::size_t line, std::size_t column) const {
    const std::string_view t = lines_[line].text;
    return column < t.size() ? t[column] : '\n';
  }

  // A key: letters, digits and underscores followed by ':' and a blank or the
  // end of the line. Gives the key's length, 0 for none.
  std::size_t key_at(std::size_t line, std::size_t column) const {
    std::size_t end = column;
    while (key_char(at(line, end))) ++end;
    if (end == column || at(line, end) != ':' || null_word(lines_[line].text.substr(column, end - column))) return 0;
    const char after = at(line, end + 1);
    return after == ' ' || after == '\n' ? end - column : 0;
  }

  // The rest of a line after a value: blanks, then nothing or a comment.
  bool line_ends(std::size_t line, std::size_t column) const {
    const std::string_view t = lines_[line].text;
    const std::size_t next = t.find_first_not_of(' ', column);
    return next == std::string_view::npos || (t[next] == '#' && next > column);
  }

  static DocNode scalar(std::size_t line, std::string_view text) {
    DocNode node;
    node.kind = DocNode::Kind::scalar;
    node.line = static_cast<int>(line);
    node.text = text;
    return node;
  }

  // A mapping whose first key is at that place; its other keys start their
  // lines at the same column.
  bool map_at(std::size_t line, std::size_t column, DocNode& out) {
    const Deeper deeper(depth_);
    if (deeper.too_deep()) return false;
    out.kind = DocNode::Kind::map;
    out.line = static_cast<int>(line);
    for (;;) {
      const std::size_t length = key_at(line, column);
      if (length == 0 || !add_key(out, line, column, length)) return false;
      DocNode& value = out.items.emplace_back();
      const std::size_t rest = lines_[line].text.find_first_not_of(' ', column + length + 1);
      if (rest == std::string_view::npos || lines_[line].text[rest] == '#') {
        const std::size_t below = next_content(line + 1);
        if (below == lines_.size() || lines_[below].indent <= static_cast<int>(column)) return false;
        const auto indent = static_cast<std::size_t>(lines_[below].indent);
        if (at(below, indent) == '-') {
          if (!sequence_at(below, indent, value)) return false;
        } else if (!key_at(below, indent) || !map_at(below, indent, value)) {
          return false;
        }
      } else if (!value_at(line, rest, column, value)) {
        return false;
      }
      if (next_ == lines_.size() || lines_[next_].indent < static_cast<int>(column)) return true;
      if (lines_[next_].indent > static_cast<int>(column)) return false;
      line = next_;
    }
  }

  // A sequence whose entries start their lines with "- " at that column.
  bool sequence_at(std::size_t line, std::size_t column, DocNode& out) {
    const Deeper deeper(depth_);
    if (deeper.too_deep()) return false;
    out.kind = DocNode::Kind::sequence;
    out.line = static_cast<int>(line);
    for (;;) {
      if (at(line, column) != '-' || at(line, column + 1) != ' ') return false;
      const std::size_t entry = lines_[line].text.find_first_not_of(' ', column + 1);
      if (entry == std::string_view::npos || lines_[line].text[entry] == '#') return false;
      DocNode& value = out.items.emplace_back();
      if (key_at(line, entry)) {
        if (!map_at(line, entry, value)) return false;
      } else if (!value_at(line, entry, column, value)) {
        return false;
      }
      if (next_ == lines_.size() || lines_[next_].indent < static_cast<int>(column)) return true;
      if (lines_[next_].indent > static_cast<int>(column)) return false;
      line = next_;
    }
  }

  // A value on a line of its own holder, which starts at column `holder`.
  // Only a double-quoted scalar goes on to later lines.
  bool value_at(std::size_t line, std::size_t column, std::size_t holder, DocNode& out) {
    std::size_t end = column;
    bool ok = false;
    switch (at(line, column)) {
      case '"':
        ok = double_quoted(line, column, holder, true, out, end);
        line = end_line_;
        break;
      case '\'':
        ok = single_quoted(line, column, out, end);
        break;
      case '[':
      case '{':
        ok = flow_collection(line, column, out, end);
        break;
      default: {
        if (!plain_start(line, column)) return false;
        const std::string_view t = lines_[line].text;
        std::size_t stop = t.find(" #", column);
        if (stop == std::string_view::npos) stop = t.size();
        const std::string_view text = trim_end(t.substr(column, stop - column));
        if (text.back() == ':' || text.find(": ") != std::string_view::npos || null_word(text)) return false;
        out = scalar(line, text);
        end = stop;
        ok = true;
      }
    }
    if (!ok || !line_ends(line, end)) return false;
    next_ = next_content(line + 1);
    // A deeper line would continue a plain scalar or be out of place.
    return next_ == lines_.size() || lines_[next_].indent <= static_cast<int>(holder);
  }

  static std::string_view trim_end(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
  }

  // Plain scalars start with anything but an indicator; "-" only before a digit.
  bool plain_start(std::size_t line, std::size_t column) const {
    const char c = at(line, column);
    if (c == '-') return at(line, column + 1) >= '0' && at(line, column + 1) <= '9';
    static constexpr std::string_view indicators = "?:,[]{}#&*!|>'\"%@`\n";
    return indicators.find(c) == std::string_view::npos;
  }

  // A double-quoted scalar from its opening quote; `end` is the column after
  // the closing quote on end_line_. Lines after the first (when `lines` is
  // set) are folded as YAML folds them and must lie deeper than the holder.
  bool double_quoted(std::size_t line, std::size_t column, std::size_t holder, bool lines, DocNode& out,
                     std::size_t& end) {
    const std::size_t first_line = line;
    std::string_view t = lines_[line].text;
    std::size_t i = column + 1;
    // Most scalars are one line without escapes: they stay in the text.
    const std::size_t simple_end = t.find_first_of("\"\\", i);
    if (simple_end != std::string_view::npos && t[simple_end] == '"') {
      out = scalar(line, t.substr(i, simple_end - i));
      end = simple_end + 1;
      end_line_ = line;
      return true;
    }
    std::string value;
    std::size_t kept = 0;  // escaped characters are never trimmed
    bool escaped_break = false;
    for (;;) {
      if (i >= t.size()) {
        if (!lines) return false;
        // A line break: trailing blanks go; empty lines become line feeds, a
        // single break a space. An escaped break keeps the blanks and adds nothing.
        if (!escaped_break)
          while (value.size() > kept && value.back() == ' ') value.pop_back();
        std::size_t empty = 0;
        for (++line; line < lines_.size() && lines_[line].indent == static_cast<int>(lines_[line].text.size());
             ++line)
          ++empty;
        if (line == lines_.size() || lines_[line].indent <= static_cast<int>(holder)) return false;
        if (escaped_break) {
          if (empty) return false;
          escaped_break = false;
        } else {
          value.append(empty ? empty : 1, empty ? '\n' : ' ');
        }
        kept = value.size();
        t = lines_[line].text;
        i = static_cast<std::size_t>(lines_[line].indent);
        continue;
      }
      const char c = t[i];
      // yaml-cpp folds the empty lines before a closing quote that starts
      // its line its own way.
      if (c == '"' && line != first_line && i == static_cast<std::size_t>(lines_[line].indent)) return false;
      if (c == '"') break;
      if (c != '\\') {
        value += c;
        ++i;
        continue;
      }
      if (i + 1 >= t.size()) {
        escaped_break = true;
        ++i;
        continue;
      }
      const char e = t[i + 1];
      i += 2;
      switch (e) {
        case '\\': value += '\\'; break;
        case '"': value += '"'; break;
        case '/': value += '/'; break;
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case 'u': {
          if (i + 4 > t.size()) return false;
          std::uint32_t code = 0;
          for (std::size_t k = 0; k < 4; ++k) {
            const int d = hex_digit(t[i + k]);
            if (d < 0) return false;
            code = code * 16 + static_cast<std::uint32_t>(d);
          }
          if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || (code >= 0xD800 && code <= 0xDFFF) ||
              code >= 0xFFFE)
            return false;
          append_utf8(value, code);
          i += 4;
          break;
        }
        default:
          return false;
      }
      kept = value.size();
    }
    out = scalar(first_line, owned_.emplace_back(std::move(value)));
    end = i + 1;
    end_line_ = line;
    return true;
  }

  bool single_quoted(std::size_t line, std::size_t column, DocNode& out, std::size_t& end) {
    const std::string_view t = lines_[line].text;
    std::string value;
    for (std::size_t i = column + 1; i < t.size(); ++i) {
      if (t[i] != '\'') {
        value += t[i];
      } else if (i + 1 < t.size() && t[i + 1] == '\'') {
        value += '\'';
        ++i;
      } else {
        out = scalar(line, owned_.emplace_back(std::move(value)));
        end = i + 1;
        return true;
      }
    }
    return false;
  }

  // An entry of a one-line flow collection, ended by `close` or a comma.
  bool flow_value(std::size_t line, std::size_t& i, char close, DocNode& out) {
    const std::string_view t = lines_[line].text;
    if (at(line, i) == '"') return double_quoted(line, i, 0, false, out, i);
    if (at(line, i) == '\'') return single_quoted(line, i, out, i);
    if (at(line, i) == '[' || at(line, i) == '{') return flow_collection(line, i, out, i);
    if (!plain_start(line, i)) return false;
    std::size_t stop = i;
    while (stop < t.size() && t[stop] != ',' && t[stop] != close) {
      if (!flow_plain_char(t[stop])) return false;
      ++stop;
    }
    const std::string_view text = trim_end(t.substr(i, stop - i));
    if (null_word(text)) return false;
    out = scalar(line, text);
    i = stop;
    return true;
  }

  void skip_blanks(std::size_t line, std::size_t& i) const {
    while (at(line, i) == ' ') ++i;
  }

  // After an entry: a comma and another entry, or the closing bracket.
  bool flow_next(std::size_t line, std::size_t& i, char close, bool& done) const {
    skip_blanks(line, i);
    if (at(line, i) == close) {
      done = true;
      ++i;
      return true;
    }
    if (at(line, i) != ',') return false;
    ++i;
    skip_blanks(line, i);
    return at(line, i) != close;  // no trailing comma
  }

  // A one-line flow sequence or mapping from its opening bracket.
  bool flow_collection(std::size_t line, std::size_t column, DocNode& out, std::size_t& end) {
    const Deeper deeper(depth_);
    if (deeper.too_deep()) return false;
    const bool map = at(line, column) == '{';
    const char close = map ? '}' : ']';
    out = DocNode{map ? DocNode::Kind::map : DocNode::Kind::sequence, static_cast<int>(line), {}, {}};
    std::size_t i = column + 1;
    skip_blanks(line, i);
    bool done = at(line, i) == close;
    if (done) ++i;
    while (!done) {
      if (map) {
        const std::size_t length = key_at(line, i);
        if (length == 0 || at(line, i + length + 1) != ' ' || !add_key(out, line, i, length)) return false;
        i += length + 1;
        skip_blanks(line, i);
      }
      if (!flow_value(line, i, close, out.items.emplace_back()) || !flow_next(line, i, close, done)) return false;
    }
    end = i;
    return true;
  }

  // A map's next key; false when the map has it already.
  bool add_key(DocNode& map, std::size_t line, std::size_t column, std::size_t length) const {
    const std::string_view key = lines_[line].text.substr(column, length);
    for (std::size_t k = 0; k < map.items.size(); k += 2)
      if (map.items[k].text == key) return false;
    map.items.push_back(scalar(line, key));
    return true;
  }

  // Nesting is bounded, so that no text can exhaust the stack.
  static constexpr int max_depth = 100;
  struct Deeper {
    explicit Deeper(int& depth) : depth_(++depth) {}
    ~Deeper() { --depth_; }
    bool too_deep() const { return depth_ > max_depth; }
    int& depth_;
  };

  std::string_view text_;
  std::deque<std::string>& owned_;
  int depth_ = 0;
  std::vector<Line> lines_;
  std::size_t next_ = 0;      // the first content line after the node just read
  std::size_t end_line_ = 0;  // the line a double-quoted scalar ended on
};

}  // namespace

std::optional<Document> Document::read_block(std::string text) {
  if (!plain_bytes(text)) return std::nullopt;
  Document document;
  document.text_ = std::make_unique<const std::string>(std::move(text));
  BlockReader reader(*document.text_, document.owned_);
  if (!reader.read(document.root_)) return std::nullopt;
  return document;
}

namespace {

DocNode from_yaml(const YAML::Node& node, std::deque<std::string>& owned) {
  DocNode out;
  const YAML::Mark mark = node.Mark();
  out.line = mark.is_null() ? -1 : mark.line;
  switch (node.Type()) {
    case YAML::NodeType::Scalar:
      out.kind = DocNode::Kind::scalar;
      out.text = owned.emplace_back(node.Scalar());
      break;
    case YAML::NodeType::Sequence:
      out.kind = DocNode::Kind::sequence;
      out.items.reserve(node.size());
      for (const auto& item : node) out.items.push_back(from_yaml(item, owned));
      break;
    case YAML::NodeType::Map:
      out.kind = DocNode::Kind::map;
      out.items.reserve(2 * node.size());
      for (const auto& entry : node) {
        out.items.push_back(from_yaml(entry.first, owned));
        out.items.push_back(from_yaml(entry.second, owned));
      }
      break;
    default:
      break;
  }
  return out;
}

}  // namespace

Document Document::read_any(std::string text) {
  Document document;
  document.root_ = from_yaml(YAML::Load(text), document.owned_);
  return document;
}

}  // namespace kit
