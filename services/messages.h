#pragma once
// Numbered message boxes. Every text the user reads is an entry of the message
// table; the table is installed at start-up and replaced by the main window.

#include <array>
#include <memory>
#include <span>
#include <string>

#include "services/format.h"
#include "services/message_table.h"
#include "services/user_port.h"

inline constexpr const char* FALLBACK_MESSAGE =
    "QPA language file not found or incorrect version.";

void set_message_table(std::shared_ptr<const MESSAGE_TABLE> table);
std::shared_ptr<const MESSAGE_TABLE> message_table();

// The text of message `number`, or nullptr when there is no table or no such entry.
const std::string* message_text(int number);

// A box that asks is a question; one that does not either reports what was
// done (information) or what could not be done (error), by its message.
BOX_KIND box_kind(int text_number, int ask);

// The title every box of a kind has, in the language of the message table;
// empty without the table.
std::string box_title(BOX_KIND kind);

// Shows message `text_number` formatted with `args`, with OK and Cancel when
// `ask` is non-zero. True when the user chose OK. Without a table (or without
// the entry) the fallback text is shown without title and without a choice.
bool show_message_args(int text_number, int ask, std::span<const FORMAT_ARG> args);
bool show_message_titled_args(int title_number, int text_number, int ask,
                              std::span<const FORMAT_ARG> args);

template <class... A>
bool show_message(int text_number, int ask, const A&... args) {
  const std::array<FORMAT_ARG, sizeof...(A)> list{FORMAT_ARG(args)...};
  return show_message_args(text_number, ask, list);
}

template <class... A>
bool show_message_titled(int title_number, int text_number, int ask, const A&... args) {
  const std::array<FORMAT_ARG, sizeof...(A)> list{FORMAT_ARG(args)...};
  return show_message_titled_args(title_number, text_number, ask, list);
}
