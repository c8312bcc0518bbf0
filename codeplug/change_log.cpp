/*
 * Keeps per-editor change logs over one shared codeplug and sorts each change into the right log.
 * Every live log is registered in one process-wide list, and every entry takes a number from one
 * counter, so entries of different logs can be ordered against each other. later_elsewhere uses
 * that order to decide whether a change joins an entry, is undone or gives way. Scopes form a
 * stack of frames. The top frame's log gets what FIELD_WATCH reports since its last look, taken
 * when another log's frame is pushed over it, when it is popped, or on settle.
 */
#include "codeplug/change_log.h"

#include <algorithm>

#include "codeplug/codeplug.h"

namespace {

// Every live log, in construction order; later_elsewhere, entry_of and confirm search them all.
std::vector<C_CHANGE_LOG*>& open_logs() {
  static std::vector<C_CHANGE_LOG*> logs;
  return logs;
}

struct SCOPE_FRAME {
  C_CHANGE_LOG* log;  // nullptr once the log has gone
  int depth;
};

std::vector<SCOPE_FRAME>& scope_frames() {
  static std::vector<SCOPE_FRAME> frames;
  return frames;
}

// current_codeplug as the innermost scope last saw it.
FIELD_WATCH& watch() {
  static FIELD_WATCH watched;
  return watched;
}

// Shared by every log: the first order handed out is 1, and each new entry or join takes a new,
// larger one.
std::uint64_t next_order() {
  static std::uint64_t order = 0;
  return ++order;
}

// The fields of these changes, each once.
template <class RANGE, class PLACE>
std::vector<int> fields_of(const RANGE& changes, PLACE place_of) {
  std::vector<int> fields;
  for (const auto& change : changes)
    if (const int field = place_of(change).field; std::find(fields.begin(), fields.end(), field) == fields.end())
      fields.push_back(field);
  return fields;
}

}  // namespace

C_CHANGE_LOG::C_CHANGE_LOG() { open_logs().push_back(this); }

// Frames of this log stay on the stack but record nothing from now on.
C_CHANGE_LOG::~C_CHANGE_LOG() {
  std::erase(open_logs(), this);
  for (SCOPE_FRAME& frame : scope_frames())
    if (frame.log == this) frame.log = nullptr;
}

C_CHANGE_LOG::ENTRY* C_CHANGE_LOG::later_elsewhere(const FIELD_PLACE& place, std::uint64_t order) {
  ENTRY* first = nullptr;
  for (C_CHANGE_LOG* log : open_logs()) {
    if (log == this) continue;
    for (ENTRY& entry : log->entries_)
      if (entry.order > order && entry.change.place.overlaps(place) && (!first || entry.order < first->order))
        first = &entry;
  }
  return first;
}

void C_CHANGE_LOG::record(const std::vector<FIELD_CHANGE>& changes) {
  const std::vector<int> fields = fields_of(changes, [](const FIELD_CHANGE& c) { return c.place; });
  for (const FIELD_CHANGE& change : changes) {
    // The newest entry of this log that overlaps the place, not only one at an equal place.
    const auto last = std::find_if(entries_.rbegin(), entries_.rend(), [&](const ENTRY& entry) {
      return entry.change.place.overlaps(change.place);
    });
    // Joining needs exactly the same place and no other log's overlapping entry after it;
    // otherwise the change becomes a new entry. Example: this log sets a field from 1 to 2, then
    // from 2 to 3, giving one entry from 1 to 3; a further change from 3 to 1 erases it.
    const bool joins = last != entries_.rend() && last->change.place == change.place &&
                       !later_elsewhere(change.place, last->order);
    if (!joins) {
      entries_.push_back({change, next_order()});
      continue;
    }
    last->change.after = change.after;
    last->order = next_order();
    // std::next(last).base() is the forward iterator to the entry that last points at.
    if (last->change.after == last->change.before) entries_.erase(std::next(last).base());
  }
  if (listener_ && !fields.empty()) listener_(fields);
}

C_CHANGE_LOG::ENTRY* C_CHANGE_LOG::entry_of(std::uint64_t order) {
  for (C_CHANGE_LOG* log : open_logs())
    for (ENTRY& entry : log->entries_)
      if (entry.order == order) return &entry;
  return nullptr;
}

void C_CHANGE_LOG::undo(C_CODEPLUG& cp) {
  rebased_.clear();
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    const FIELD_CHANGE& change = entry->change;
    // Another log's later change stands. When it is at the same place, its before becomes this
    // change's before, and its old before is kept in rebased_ for redo.
    if (ENTRY* later = later_elsewhere(change.place, entry->order)) {
      if (later->change.place == change.place) {
        rebased_.emplace_back(later->order, later->change.before);
        later->change.before = change.before;
      }
      continue;
    }
    put_content_at(cp, change.place, change.before);
  }
}

void C_CHANGE_LOG::redo(C_CODEPLUG& cp) {
  // Newest rebase first, so an entry rebased twice in one undo ends with its first before again.
  for (auto rebased = rebased_.rbegin(); rebased != rebased_.rend(); ++rebased)
    if (ENTRY* entry = entry_of(rebased->first)) entry->change.before = rebased->second;
  rebased_.clear();
  for (const ENTRY& entry : entries_)
    if (!later_elsewhere(entry.change.place, entry.order)) put_content_at(cp, entry.change.place, entry.change.after);
}

void C_CHANGE_LOG::confirm(C_CODEPLUG& confirmed) {
  for (const ENTRY& entry : entries_) {
    put_content_at(confirmed, entry.change.place, entry.change.after);
    const FIELD_PLACE& place = entry.change.place;
    for (C_CHANGE_LOG* log : open_logs())
      if (log != this)
        std::erase_if(log->entries_, [&](const ENTRY& older) {
          const FIELD_PLACE& at = older.change.place;
          // Other logs' older entries at the same place go; when this place has a negative row,
          // every older entry of the field goes.
          return older.order < entry.order && (at == place || (place.row < 0 && at.field == place.field));
        });
  }
  forget();
}

void C_CHANGE_LOG::forget() {
  entries_.clear();
  rebased_.clear();
}

void C_CHANGE_LOG::hand_to(C_CHANGE_LOG& other) {
  // Merged by order, so the entries of both logs keep the order they were made in.
  other.entries_.insert(other.entries_.end(), entries_.begin(), entries_.end());
  std::stable_sort(other.entries_.begin(), other.entries_.end(),
                   [](const ENTRY& a, const ENTRY& b) { return a.order < b.order; });
  entries_.clear();
}

void C_CHANGE_LOG::keep_first(std::size_t count) {
  if (count < entries_.size()) entries_.resize(count);
}

std::vector<int> C_CHANGE_LOG::changed_fields() const {
  return fields_of(entries_, [](const ENTRY& e) { return e.change.place; });
}

namespace {

// The innermost scope's log gets what changed since the last look.
void settle_innermost() {
  std::vector<FIELD_CHANGE> changes = watch().look(current_codeplug());
  if (C_CHANGE_LOG* log = scope_frames().back().log) log->record(changes);
}

}  // namespace

C_CHANGE_SCOPE::C_CHANGE_SCOPE(C_CHANGE_LOG* log) {
  if (!log) return;
  open_ = true;
  auto& frames = scope_frames();
  // The same log reopened inside itself only deepens its frame; nothing is settled.
  if (!frames.empty() && frames.back().log == log) {
    ++frames.back().depth;
    return;
  }
  // What changed outside every scope is nobody's change.
  if (frames.empty())
    watch().look(current_codeplug());
  else
    settle_innermost();
  frames.push_back({log, 1});
}

C_CHANGE_SCOPE::~C_CHANGE_SCOPE() {
  if (!open_) return;
  auto& frames = scope_frames();
  // Only the outermost scope of a frame settles it and pops it.
  if (--frames.back().depth > 0) return;
  settle_innermost();
  frames.pop_back();
}

void C_CHANGE_SCOPE::settle() {
  if (!scope_frames().empty()) settle_innermost();
}

void C_CHANGE_SCOPE::restart() {
  if (!scope_frames().empty()) watch().look(current_codeplug());
}
