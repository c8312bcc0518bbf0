#pragma once
// The two orders the lists of labels and topic titles are kept in. Both fold
// only A-Z, so texts in other scripts sort by their bytes.

#include <string_view>

namespace kit {
class WindowObject;
}

// Byte order with A-Z folded to lower case; a text that is a prefix of the
// other sorts first: -1, 0 or 1.
int compare_no_case(std::string_view a, std::string_view b);

// The find-field list's order (also the help index's): its items' texts by
// compare_no_case.
int compare_find_field(const kit::WindowObject& a, const kit::WindowObject& b);
