#include "services/messages.h"

#include "services/user_port.h"

namespace {
std::shared_ptr<const MESSAGE_TABLE> installed_table;
constexpr int no_number = -1;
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

bool show_message_titled_args(int title_number, int text_number, int ask,
                              std::span<const FORMAT_ARG> args) {
  const std::string* text = message_text(text_number);
  const std::string* title = title_number == no_number ? nullptr : message_text(title_number);
  int answer;
  if (!text)
    answer = user_port().show_numbered(no_number, text_number, "", FALLBACK_MESSAGE, false);
  else
    answer = user_port().show_numbered(title ? title_number : no_number, text_number,
                                       title ? *title : std::string(),
                                       format_message(*text, args), ask != 0);
  return answer == BOX_ANSWER_OK;
}

bool show_message_args(int text_number, int ask, std::span<const FORMAT_ARG> args) {
  return show_message_titled_args(no_number, text_number, ask, args);
}
