#include "shell/source_table.h"

#include <algorithm>

#include "services/messages.h"

std::string source_text(SOURCE_KIND kind, const std::string& name) {
  const std::string* text = nullptr;
  switch (kind) {
    case SOURCE_RADIO: text = message_text(110); break;
    case SOURCE_FILE: return name;
    case SOURCE_DEFAULT_NETWORK: text = message_text(78); break;
    default: break;
  }
  return text ? *text : std::string();
}

const SOURCE_ENTRY& SOURCE_TABLE::entry(int number) const {
  return number >= 0 && static_cast<std::size_t>(number) < entries_.size() ? entries_[number]
                                                                            : entries_.front();
}

void SOURCE_TABLE::resize(int count) { entries_.resize(static_cast<std::size_t>(std::max(count, 1))); }

SOURCE_ENTRY& SOURCE_TABLE::grow_to(int number) {
  if (static_cast<std::size_t>(number) >= entries_.size()) resize(number + 1);
  return entries_[number];
}

void SOURCE_TABLE::set_network(int number, SOURCE_KIND kind, const std::string& name) {
  SOURCE_ENTRY& e = grow_to(number);
  e.network_kind = kind;
  e.network_name = name;
}

void SOURCE_TABLE::set_personality(int number, SOURCE_KIND kind, const std::string& name) {
  SOURCE_ENTRY& e = grow_to(number);
  e.personality_kind = kind;
  e.personality_name = name;
}

void SOURCE_TABLE::set_all(int count, SOURCE_KIND kind, const std::string& name, bool fill) {
  resize(count + 1);
  for (std::size_t i = 1; i < entries_.size(); ++i)
    entries_[i] = fill ? SOURCE_ENTRY{name, name, kind, kind} : SOURCE_ENTRY{};
}

void SOURCE_TABLE::remove(int number) {
  if (number < 1 || static_cast<std::size_t>(number) >= entries_.size()) return;
  entries_.erase(entries_.begin() + number);
}

void SOURCE_TABLE::restore() {
  entries_ = std::move(saved_);
  saved_.clear();
  if (entries_.empty()) entries_.resize(1);
}

std::vector<SOURCE_ENTRY> SOURCE_TABLE::take() {
  std::vector<SOURCE_ENTRY> taken = std::move(entries_);
  entries_.assign(1, SOURCE_ENTRY{});
  return taken;
}

void SOURCE_TABLE::adopt(std::vector<SOURCE_ENTRY> entries) {
  entries_ = std::move(entries);
  if (entries_.empty()) entries_.resize(1);
}
