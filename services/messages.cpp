#include "services/messages.h"

#include <algorithm>
#include <array>

namespace {
std::shared_ptr<const MESSAGE_TABLE> installed_table;
constexpr int no_number = -1;

// Messages that report what was done; every other box without a choice reports a fault.
constexpr std::array<int, 5> INFORMATION_MESSAGES = {25, 28, 29, 150, 910};

// The titles of the kinds, in the order of BOX_KIND.
constexpr std::array<int, 3> KIND_TITLES = {930, 931, 932};
}  // namespace

void set_message_table(std::shared_ptr<const MESSAGE_TABLE> table) {
  installed_table = std::move(table);
}

std::shared_ptr<const MESSAGE_TABLE> message_table() { return installed_table; }

const std::string* message_text(int number) {
  if (!installed_table) return nullptr;
  auto it = installed_table->find(number);
  return it == installed_table->end() ? nullptr : &it->second;
}

BOX_KIND box_kind(int text_number, int ask) {
  if (ask != 0) return BOX_KIND::question;
  const bool done = std::find(INFORMATION_MESSAGES.begin(), INFORMATION_MESSAGES.end(),
                              text_number) != INFORMATION_MESSAGES.end();
  return done ? BOX_KIND::information : BOX_KIND::error;
}

std::string box_title(BOX_KIND kind) {
  const std::string* title = message_text(KIND_TITLES[static_cast<std::size_t>(kind)]);
  return title ? *title : std::string();
}

bool show_message_titled_args(int title_number, int text_number, int ask,
                              std::span<const FORMAT_ARG> args) {
  const std::string* text = message_text(text_number);
  const std::string* title = title_number == no_number ? nullptr : message_text(title_number);
  int answer;
  if (!text)
    answer = user_port().show_numbered(no_number, text_number, "", FALLBACK_MESSAGE,
                                       BOX_KIND::error);
  else
    answer = user_port().show_numbered(title ? title_number : no_number, text_number,
                                       title ? *title : std::string(),
                                       format_message(*text, args), box_kind(text_number, ask));
  return answer == BOX_ANSWER_OK;
}

bool show_message_args(int text_number, int ask, std::span<const FORMAT_ARG> args) {
  return show_message_titled_args(no_number, text_number, ask, args);
}
