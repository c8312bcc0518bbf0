// The walk over a window's fields: groups entered two levels deep, each
// before its children, nothing inside tables, lists or deeper groups.
#include "editor/child_iterator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/window.h"

namespace child_iterator_test {
namespace {

// Groups nest three deep: G3 is the deepest group walked, and TOO_DEEP inside it is not; the
// list's entry and the table's record and cell are never entered.
constexpr const char* WINDOW_FILE = R"(
windows:
  - name: W_NESTED
    title: Nested
    objects:
      - {class: prompt, name: A, text: a}
      - class: group
        name: G1
        text: one
        objects:
          - {class: integer, name: B}
          - class: group
            name: G2
            text: two
            objects:
              - {class: integer, name: C}
              - class: group
                name: G3
                text: three
                objects:
                  - {class: integer, name: TOO_DEEP}
      - {class: group, name: EMPTY, text: empty}
      - class: vt_list
        name: LIST
        objects:
          - {class: button, name: ENTRY, text: entry}
      - class: table
        name: TABLE
        objects:
          - class: table_record
            name: RECORD
            objects:
              - {class: integer, name: CELL}
      - {class: button, name: Z, text: z}
)";

// first() restarts the walk and next() returns each following child until null; unnamed children
// are left out of the result.
std::vector<std::string> walk(const kit::WindowObject& window) {
  std::vector<std::string> names;
  C_CHILD_ITERATOR children(window);
  for (kit::WindowObject* child = children.first(); child; child = children.next())
    if (!child->name().empty()) names.push_back(child->name());  // the title bar has no name
  return names;
}

TEST(ChildIterator, WalksGroupsTwoLevelsDeepAndNothingElse) {
  const kit::Storage storage = kit::Storage::parse(WINDOW_FILE);
  ASSERT_EQ(storage.error(), kit::StorageError::none) << storage.error_text();
  std::unique_ptr<kit::Window> window = kit::load_window(storage, "W_NESTED");
  ASSERT_TRUE(window->loaded()) << window->load_error();
  // Each group comes before its own children, and the walk goes back to the outer level once an
  // inner group ends.
  const std::vector<std::string> expected = {"A",  "G1",    "B",    "G2",    "C",
                                             "G3", "EMPTY", "LIST", "TABLE", "Z"};
  EXPECT_EQ(walk(*window), expected);
  // first() starts the walk again.
  EXPECT_EQ(walk(*window), expected);

  // A window built by name alone has no child to start from, so first() gives null.
  kit::Window bare("W_BARE");
  EXPECT_EQ(C_CHILD_ITERATOR(bare).first(), nullptr);
}

}  // namespace
}  // namespace child_iterator_test
