#pragma once
// The changes one editor (a data window) made to current_codeplug and has not
// yet confirmed or thrown away, oldest first. Several editors may hold changes
// at once, also to the same data: each undoes exactly its own, and confirms
// exactly its own.

#include <cstdint>
#include <functional>
#include <vector>

#include "codeplug/field_values.h"

class C_CODEPLUG;

class C_CHANGE_LOG {
 public:
  C_CHANGE_LOG();
  ~C_CHANGE_LOG();
  C_CHANGE_LOG(const C_CHANGE_LOG&) = delete;
  C_CHANGE_LOG& operator=(const C_CHANGE_LOG&) = delete;

  // The editor made these changes, in this order. A change of a place this
  // log changed last (no other log since) joins that change; one that puts
  // back what the place held before is no change any more.
  void record(const std::vector<FIELD_CHANGE>& changes);
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

  // Cancel: each place gets back what it held before, newest change first.
  // Where another log changed the place since, its change stands and now
  // starts from that older value, as if this one had never been made.
  void undo(C_CODEPLUG& cp);
  // Takes back the undo before it (one that cannot stand): `cp` holds this
  // log's changes again, and the other logs start from where they did.
  void redo(C_CODEPLUG& cp);
  // OK: `confirmed` takes what each change made; the log is empty afterwards.
  // An older change another log made at the same place is over: its undo
  // would put back what this change replaced.
  void confirm(C_CODEPLUG& confirmed);
  // The changes stay in the data, nobody's to undo any more.
  void forget();
  // The changes become `other`'s, after its own.
  void hand_to(C_CHANGE_LOG& other);
  // The changes from the `count`th on are forgotten (what came after a whole
  // codeplug was put back).
  void keep_first(std::size_t count);
  // The fields changed (a table's field for its cells).
  std::vector<int> changed_fields() const;
  // Told the fields of every change recorded, as it is recorded.
  using LISTENER = std::function<void(const std::vector<int>& fields)>;
  void set_listener(LISTENER listener) { listener_ = std::move(listener); }

 private:
  struct ENTRY {
    FIELD_CHANGE change;
    std::uint64_t order;  // among the entries of every log
  };
  // The entry of another log that changed an overlapping place after `order`, the first such; nullptr when none did.
  ENTRY* later_elsewhere(const FIELD_PLACE& place, std::uint64_t order);

  // The entry of a log with that order; nullptr when there is none.
  static ENTRY* entry_of(std::uint64_t order);

  std::vector<ENTRY> entries_;
  LISTENER listener_;
  // What the last undo made other logs' changes start from instead: the
  // entry's order and what it started from before.
  std::vector<std::pair<std::uint64_t, FIELD_CONTENT>> rebased_;
};

// While a scope lives, what changes in current_codeplug is its log's editor's
// change: the log gets it when the scope ends, or when a scope of another log
// begins inside it (which then gets what changes until it ends). Scopes of
// one log nest.
class C_CHANGE_SCOPE {
 public:
  // No scope without a log.
  explicit C_CHANGE_SCOPE(C_CHANGE_LOG* log);
  ~C_CHANGE_SCOPE();
  C_CHANGE_SCOPE(const C_CHANGE_SCOPE&) = delete;
  C_CHANGE_SCOPE& operator=(const C_CHANGE_SCOPE&) = delete;

  // The innermost scope's log gets what changed so far now.
  static void settle();
  // What changed so far is nobody's change (a log's undo, or its confirm):
  // the scopes open count from here.
  static void restart();

 private:
  bool open_ = false;
};
