#pragma once
// The program-wide record of the last recoverable failure: a category and a
// code, shown later as a message box whose title and text are numbered messages.

#include <span>

enum ERROR_CATEGORY {
  ERROR_CATEGORY_FILE = 1,
  ERROR_CATEGORY_MEMORY = 2,
  ERROR_CATEGORY_RADIO = 5,
  ERROR_CATEGORY_FORMAT = 6,
  ERROR_CATEGORY_TUNING = 9,
};

struct ERROR_MESSAGE_ENTRY {
  int key;
  int message;
};

// Both tables end with key -1, whose message serves every unknown key.
extern const std::span<const ERROR_MESSAGE_ENTRY> ERROR_CATEGORY_TABLE;
extern const std::span<const ERROR_MESSAGE_ENTRY> ERROR_CODE_TABLE;

int error_message_for(std::span<const ERROR_MESSAGE_ENTRY> table, int key);

class C_ERROR {
 public:
  void set(int category, int code);
  // Shows the box for the recorded pair; the pair stays recorded.
  void show() const;

  int code = 0;
  int category = 0;
};

extern C_ERROR last_error;
