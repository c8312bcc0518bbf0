#pragma once
// Where each personality's two parts came from: one entry per personality
// number (entry 0 is never shown), as the main window's status fields show it.

#include <string>
#include <vector>

enum SOURCE_KIND : int {
  SOURCE_NONE = 0,
  SOURCE_RADIO = 1,            // shown as message 110
  SOURCE_FILE = 2,             // shown as the file's name
  SOURCE_DEFAULT_NETWORK = 3,  // shown as message 78
};

struct SOURCE_ENTRY {
  std::string personality_name;
  std::string network_name;
  SOURCE_KIND personality_kind = SOURCE_NONE;
  SOURCE_KIND network_kind = SOURCE_NONE;
  bool operator==(const SOURCE_ENTRY&) const = default;
};

// The text a status field shows for a part of that kind and name.
std::string source_text(SOURCE_KIND kind, const std::string& name);

class SOURCE_TABLE {
 public:
  SOURCE_TABLE() : entries_(1) {}

  const std::vector<SOURCE_ENTRY>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  // Entry `number`; entry 0 for a number outside the table.
  const SOURCE_ENTRY& entry(int number) const;

  // Grows with empty entries, or shrinks, to `count` entries (at least one).
  void resize(int count);
  // `number` must be 1 or more; the table grows to hold it.
  void set_network(int number, SOURCE_KIND kind, const std::string& name);
  void set_personality(int number, SOURCE_KIND kind, const std::string& name);
  // count + 1 entries; entries 1 to count are cleared, then with `fill` each
  // gets (kind, name) for both parts.
  void set_all(int count, SOURCE_KIND kind, const std::string& name, bool fill);
  // Entry `number` leaves; the ones after it move down.
  void remove(int number);

  // The copy the personality list keeps while it is open.
  void save() { saved_ = entries_; }
  void restore();
  void discard_saved() { saved_.clear(); }

  // Hands over every entry; this table is left with one empty entry.
  std::vector<SOURCE_ENTRY> take();
  void adopt(std::vector<SOURCE_ENTRY> entries);

 private:
  SOURCE_ENTRY& grow_to(int number);

  std::vector<SOURCE_ENTRY> entries_;
  std::vector<SOURCE_ENTRY> saved_;
};
