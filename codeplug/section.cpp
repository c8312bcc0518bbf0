#include "codeplug/section.h"

#include <algorithm>

#include "codeplug/codeplug_context.h"
#include "codeplug/depend_list.h"
#include "codeplug/field_def.h"
#include "codeplug/item_spec.h"
#include "services/fatal_error.h"

C_CP_SECTION::C_CP_SECTION(CODEPLUG_CONTEXT* owner, std::uint8_t type, LENGTH length)
    : owner(owner),
      type_(type),
      length_kind_(length),
      narrow_(make_frame(LENGTH::byte)),
      wide_(make_frame(LENGTH::word)),
      type_item_(&own<C_CODE_TYPE>(owner, type)) {}

C_CP_SECTION::FRAME C_CP_SECTION::make_frame(LENGTH width) {
  if (width == LENGTH::byte) {
    auto& k = own<C_CODE_CHECKSUM8>(owner);
    return {&own<C_CODE_BYTE>(owner, NO_FIELD, 0, 0xFF, 1, 0xFFu, 0), &k, &k};
  }
  auto& k = own<C_CODE_CHECKSUM16>(owner);
  return {&own<C_CODE_WORD>(owner, NO_FIELD, 0, 0xFFFF, 1, 0xFFFFu, 0), &k, &k};
}

const C_CP_SECTION::FRAME& C_CP_SECTION::frame(int version) const {
  switch (length_kind_) {
    case LENGTH::byte: return narrow_;
    case LENGTH::word: return wide_;
    case LENGTH::word_from_7: break;
  }
  return version >= 7 ? wide_ : narrow_;
}

C_CP_SECTION::~C_CP_SECTION() = default;

int C_CP_SECTION::version() {
  if (uses_program_version || !owner) return current_codeplug_version();
  return owner->codeplug_version();
}

void C_CP_SECTION::describe(std::span<const ITEM_SPEC> record,
                            std::span<C_CP_SECTION* const> subs) {
  for (const ITEM_SPEC& spec : record) {
    switch (spec.cls) {
      case ITEM_CLASS::offset:
        if (spec.sub < 0 || static_cast<std::size_t>(spec.sub) >= subs.size())
          fatal_error("C_CP_BLK", 1);
        add_offset(own<C_CODE_OFFSET>(owner), *subs[static_cast<std::size_t>(spec.sub)], spec.gate);
        break;
      case ITEM_CLASS::skip:
        add_skip(spec.count, spec.gate);
        break;
      default: {
        std::unique_ptr<C_CODE> item = make_item(spec, owner);
        if (!item) fatal_error("C_CP_BLK", 2);
        C_CODE& ref = *item;
        owned_.push_back(std::move(item));
        add(ref, spec.gate);
        if (!spec.copied) do_not_copy(ref);
      }
    }
  }
}

C_CODE* C_CP_SECTION::item_at(std::size_t index) {
  for (auto& e : entries_) {
    if (e.kind == KIND::skip) continue;
    if (index-- == 0) return e.item;
  }
  return nullptr;
}

void C_CP_SECTION::add(C_CODE& item, VERSION_GATE gate) {
  entries_.push_back({KIND::item, &item, nullptr, gate, 0});
}

void C_CP_SECTION::add_table(C_CODE& table, VERSION_GATE gate) {
  entries_.push_back({KIND::table, &table, nullptr, gate, 0});
}

void C_CP_SECTION::add_offset(C_CODE_OFFSET& offset, C_CP_SECTION& sub, VERSION_GATE gate) {
  entries_.push_back({KIND::offset, &offset, &sub, gate, 0});
}

void C_CP_SECTION::add_skip(int count, VERSION_GATE gate) {
  if (gate.holds(WRITTEN_VERSION)) fatal_error("C_CP_BLK", 3);
  entries_.push_back({KIND::skip, nullptr, nullptr, gate, count});
}

void C_CP_SECTION::set_write_order(std::vector<C_CP_SECTION*> order) {
  write_order_ = std::move(order);
}

void C_CP_SECTION::do_not_copy(const C_CODE& item) {
  for (auto& e : entries_)
    if (e.item == &item) e.copied = false;
}

bool C_CP_SECTION::present(const ENTRY& e) const {
  return e.kind == KIND::offset && e.item->get_value() != 0;
}

std::vector<const C_CP_SECTION::ENTRY*> C_CP_SECTION::offsets_in_write_order() const {
  std::vector<const ENTRY*> order;
  for (const auto& e : entries_)
    if (e.kind == KIND::offset && e.gate.holds(WRITTEN_VERSION)) order.push_back(&e);
  if (!write_order_.empty()) {
    auto rank = [this](const ENTRY* e) {
      return std::find(write_order_.begin(), write_order_.end(), e->sub) - write_order_.begin();
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const ENTRY* a, const ENTRY* b) { return rank(a) < rank(b); });
  }
  return order;
}

void C_CP_SECTION::read(C_IMAGE_CURSOR& cursor) {
  if (get_decode_error()) return;
  const int v = version();
  const FRAME& f = frame(v);
  const std::size_t start = cursor.position();
  f.length->read(cursor);
  type_item_->read(cursor);
  if (!type_item_->validate(0)) return;  // a wrong type byte: decoding stops here
  for (auto& e : entries_) {
    if (!e.gate.holds(v)) continue;
    if (e.kind == KIND::skip)
      cursor.skip(static_cast<std::size_t>(e.count));
    else
      e.item->read(cursor);
  }
  f.checksum->read_checksum(start, cursor);
  for (auto& e : entries_) {
    if (get_decode_error()) return;
    if (!e.gate.holds(v) || !present(e)) continue;
    C_IMAGE_CURSOR sub = cursor.at(static_cast<std::size_t>(e.item->get_value()));
    e.sub->read(sub);
  }
}

void C_CP_SECTION::write(C_IMAGE_CURSOR& cursor) {
  const FRAME& f = frame(WRITTEN_VERSION);
  f.length->assign_value(size(0));
  f.checksum->start();
  const std::size_t start = cursor.position();
  f.length->write(cursor);
  type_item_->write(cursor);
  std::vector<std::pair<const ENTRY*, std::size_t>> offset_places;
  for (auto& e : entries_) {
    if (!e.gate.holds(WRITTEN_VERSION) || e.kind == KIND::skip) continue;
    if (e.kind == KIND::offset) offset_places.emplace_back(&e, cursor.position());
    e.item->write(cursor);
  }
  const std::size_t checksum_place = cursor.position();
  f.checksum->write_checksum(start, cursor);

  bool moved_offsets = false;
  for (const ENTRY* e : offsets_in_write_order()) {
    if (!present(*e)) continue;
    if (cursor.position() > 0xFFFF) {  // beyond what an offset can hold
      set_decode_error();
      return;
    }
    e->item->set_value(static_cast<long>(cursor.position()));
    auto place = std::find_if(offset_places.begin(), offset_places.end(),
                              [e](const auto& p) { return p.first == e; });
    C_IMAGE_CURSOR at = cursor.at(place->second);
    e->item->write(at);
    moved_offsets = true;
    e->sub->write(cursor);
  }
  if (moved_offsets) {  // the offsets are part of the record: sum it again
    C_IMAGE_CURSOR at = cursor.at(checksum_place);
    f.checksum->write_checksum(start, at);
  }
}

bool C_CP_SECTION::validate(int, C_DEPEND_LIST* list) {
  bool valid = true;
  auto check_item = [&](C_CODE* item) {
    if (item->validate(0)) return;
    valid = false;
    if (list) list->add(item->get_id(), 1, -1, -1);
  };
  const int v = version();
  const FRAME& f = frame(v);
  check_item(f.length);
  check_item(type_item_);
  for (auto& e : entries_) {
    if (e.kind == KIND::skip || !e.gate.holds(v)) continue;
    check_item(e.item);
    if (present(e) && !e.sub->validate(0, list)) valid = false;
  }
  check_item(f.checksum_item);
  return valid;
}

CHECK_RESULT C_CP_SECTION::check(int reserved) {
  bool invalid = false, dependent = false;
  auto note = [&](int result) {
    if (result == CHECK_DEPENDENT_RANGE)
      dependent = true;
    else if (result != CHECK_VALID)
      invalid = true;
  };
  const int v = version();
  for (auto& e : entries_) {
    if (e.kind == KIND::skip || !e.gate.holds(v)) continue;
    note(e.item->check_content(1));
    if (present(e)) note(e.sub->check(reserved));
  }
  return invalid ? CHECK_INVALID : dependent ? CHECK_DEPENDENT_RANGE : CHECK_VALID;
}

int C_CP_SECTION::size(int whole) {
  int bytes = type_item_->get_size(0);
  for (auto& e : entries_)
    if (e.kind != KIND::skip && e.gate.holds(WRITTEN_VERSION)) bytes += e.item->get_size(0);
  if (!whole) return bytes;
  const FRAME& f = frame(WRITTEN_VERSION);
  bytes += f.length->get_size(0) + f.checksum_item->get_size(0);
  for (auto& e : entries_)
    if (e.gate.holds(WRITTEN_VERSION) && present(e)) bytes += e.sub->size(1);
  return bytes;
}

void C_CP_SECTION::clear() {
  for (auto& e : entries_) {
    if (e.kind == KIND::table) {
      e.item->clear();
    } else if (e.kind == KIND::offset) {
      e.sub->clear();
      e.item->set_value(0);
    }
  }
}

void C_CP_SECTION::mark() {
  for (auto& e : entries_) {
    if (e.kind != KIND::offset) continue;
    e.sub->mark();
    e.item->set_value(e.sub->mark_value());
  }
}

void C_CP_SECTION::copy_from(const C_CP_SECTION& other) {
  if (&other == this || other.entries_.size() != entries_.size() || other.type_ != type_) return;
  for (auto [mine, theirs] : {std::pair{&narrow_, &other.narrow_}, std::pair{&wide_, &other.wide_}}) {
    mine->length->copy_from(*theirs->length);
    mine->checksum_item->copy_from(*theirs->checksum_item);
  }
  type_item_->copy_from(*other.type_item_);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    ENTRY& mine = entries_[i];
    const ENTRY& theirs = other.entries_[i];
    if (mine.kind == KIND::skip || !mine.copied) continue;
    mine.item->copy_from(*theirs.item);
    if (mine.kind == KIND::offset) mine.sub->copy_from(*theirs.sub);
  }
}

C_CODE* C_CP_SECTION::find_item(int field) {
  if (field == NO_FIELD) return nullptr;
  for (auto& e : entries_) {
    if (e.kind == KIND::skip) continue;
    if (e.item->get_id() == field) return e.item;
    if (e.kind == KIND::offset)
      if (C_CODE* found = e.sub->find_item(field)) return found;
  }
  return nullptr;
}
