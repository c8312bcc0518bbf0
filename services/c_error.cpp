#include "services/c_error.h"

#include <array>

#include "services/busy.h"
#include "services/messages.h"

namespace {

constexpr std::array<ERROR_MESSAGE_ENTRY, 12> category_rows{{
    {0, 41}, {1, 42}, {2, 43}, {3, 44}, {4, 45}, {5, 46},
    {6, 42}, {7, 47}, {8, 48}, {10, 49}, {9, 50}, {-1, 50},
}};

// Codes from 40 on and messages from 900 on are the program's own additions.
constexpr std::array<ERROR_MESSAGE_ENTRY, 45> code_rows{{
    {0, 41},   {1, 51},   {2, 52},   {3, 53},   {4, 54},   {5, 55},   {6, 56},   {8, 57},
    {9, 58},   {10, 59},  {11, 60},  {12, 61},  {13, 62},  {14, 22},  {15, 21},  {16, 23},
    {17, 63},  {18, 64},  {19, 65},  {20, 66},  {21, 67},  {22, 68},  {23, 69},  {25, 70},
    {29, 71},  {30, 72},  {31, 129}, {32, 130}, {33, 131}, {24, 73},  {26, 74},  {27, 75},
    {28, 76},  {34, 42},  {35, 47},  {36, 77},  {37, 127}, {38, 143}, {39, 155},
    {40, 900}, {41, 901}, {42, 902}, {43, 903}, {44, 904}, {-1, 50},
}};

}  // namespace

const std::span<const ERROR_MESSAGE_ENTRY> ERROR_CATEGORY_TABLE{category_rows};
const std::span<const ERROR_MESSAGE_ENTRY> ERROR_CODE_TABLE{code_rows};

C_ERROR last_error;

int error_message_for(std::span<const ERROR_MESSAGE_ENTRY> table, int key) {
  for (const auto& row : table)
    if (row.key == key) return row.message;
  return table.empty() ? -1 : table.back().message;
}

void C_ERROR::set(int new_category, int new_code) {
  category = new_category;
  code = new_code;
}

void C_ERROR::show() const {
  const int title = error_message_for(ERROR_CATEGORY_TABLE, category);
  const int text = error_message_for(ERROR_CODE_TABLE, code);
  busy_reset();
  show_message_titled(title, text, 0);
}
