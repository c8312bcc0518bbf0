#pragma once
// Sections: the tagged records the codeplug image is made of.
//
//   [L][T][items in record order][K]   then the present sub-sections, depth first
//
// L is the byte count from T up to the byte before K (1 byte, or 2 bytes high
// byte first in the 16-bit sections), T the type byte, K the checksum of the
// record from L up to K. A sub-section is reached through a 16-bit offset item
// counted from the image base; 0 means absent.
//
// A section class describes its record once (its items in record order with
// their version gates, and its sub-sections); reading, writing, sizing,
// validating, checking, clearing, marking and copying follow from that.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "codeplug/c_code.h"
#include "codeplug/value_items.h"

class C_DEPEND_LIST;
class CODEPLUG_CONTEXT;
struct ITEM_SPEC;

// Codeplug versions in which a record entry exists: from <= version < below.
// Without a gate an entry exists in every version, also in a newer image's.
struct VERSION_GATE {
  int from = 0;
  int below = 1 << 30;
  bool holds(int version) const { return version >= from && version < below; }
};

// The layout every section writes.
inline constexpr int WRITTEN_VERSION = 7;

class C_CP_SECTION {
 public:
  // L and K are one byte, two bytes, or two bytes from codeplug version 7 on.
  enum class LENGTH { byte, word, word_from_7 };

  C_CP_SECTION(CODEPLUG_CONTEXT* owner, std::uint8_t type, LENGTH length = LENGTH::byte);
  virtual ~C_CP_SECTION();
  C_CP_SECTION(const C_CP_SECTION&) = delete;
  C_CP_SECTION& operator=(const C_CP_SECTION&) = delete;

  virtual void prepare() {}
  virtual void read(C_IMAGE_CURSOR& cursor);
  virtual void write(C_IMAGE_CURSOR& cursor);
  // Every item's silent validate; failing named items are added to `list`.
  virtual bool validate(int reserved, C_DEPEND_LIST* list);
  // Every item's check with report, so each failing item shows its message.
  virtual CHECK_RESULT check(int reserved);
  // whole 0: T and the items (the value of L); whole 1: with L, K and the
  // present sub-sections.
  virtual int size(int whole);
  // Tables lose their rows, sub-sections are cleared, offsets become 0.
  virtual void clear();
  // Marks the sub-sections, then sets each offset to 1 (or the row count of
  // the table a sub-section exists to hold).
  virtual void mark();
  // What the parent's mark puts into this sub-section's offset.
  virtual int mark_value() { return 1; }

  // Takes the content of another section of the same class. Sections that
  // copy only part of themselves override it; a parent copies its
  // sub-sections through it.
  virtual void copy_from(const C_CP_SECTION& other);

  std::uint8_t type() const { return type_; }
  // The item of that field number in this section or its sub-sections.
  C_CODE* find_item(int field);
  const C_CODE_CHECKSUM& checksum() { return *frame(version()).checksum; }
  // The item of record entry `index` (counting every entry but skips), or nullptr.
  C_CODE* item_at(std::size_t index);

  CODEPLUG_CONTEXT* owner;

 protected:
  // The version this section's gates look at: its own codeplug's, or the
  // program-wide one for the internal-part sections and the external root.
  virtual int version();
  bool uses_program_version = false;

  // Describing the record, in record order: a table of entries (offsets
  // name their sub-section by its index in `subs`), or entry by entry.
  void describe(std::span<const ITEM_SPEC> record, std::span<C_CP_SECTION* const> subs = {});
  void add(C_CODE& item, VERSION_GATE gate = {});
  void add_table(C_CODE& table, VERSION_GATE gate = {});
  void add_offset(C_CODE_OFFSET& offset, C_CP_SECTION& sub, VERSION_GATE gate = {});
  // Bytes that the versions of the gate hold and the written layout dropped
  // (a gate that holds the written version is a fault of the description).
  void add_skip(int count, VERSION_GATE gate);
  // An item this section owns.
  template <class T, class... A>
  T& own(A&&... args) {
    auto item = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *item;
    owned_.push_back(std::move(item));
    return ref;
  }
  // A sub-section this section owns.
  template <class T, class... A>
  T& own_section(A&&... args) {
    auto sub = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *sub;
    owned_sections_.push_back(std::move(sub));
    return ref;
  }
  // Sub-sections are written in the order their offsets were added unless set here.
  void set_write_order(std::vector<C_CP_SECTION*> order);
  // The entry for `item` is left out of copy_from.
  void do_not_copy(const C_CODE& item);

 private:
  enum class KIND { item, table, offset, skip };
  struct ENTRY {
    KIND kind;
    C_CODE* item;
    C_CP_SECTION* sub;
    VERSION_GATE gate;
    int count;
    bool copied = true;
  };

  // The L item and the K item of one record width.
  struct FRAME {
    C_CODE_VALUE* length;
    C_CODE* checksum_item;
    C_CODE_CHECKSUM* checksum;
  };
  FRAME make_frame(LENGTH width);
  const FRAME& frame(int version) const;

  bool present(const ENTRY& e) const;  // an offset entry whose sub-section is there
  std::vector<const ENTRY*> offsets_in_write_order() const;

  std::uint8_t type_;
  LENGTH length_kind_;
  std::vector<std::unique_ptr<C_CODE>> owned_;
  std::vector<std::unique_ptr<C_CP_SECTION>> owned_sections_;
  FRAME narrow_;  // byte L and K
  FRAME wide_;    // word L and K
  C_CODE_TYPE* type_item_;
  std::vector<ENTRY> entries_;
  std::vector<C_CP_SECTION*> write_order_;
};

// The base of the trunked and conventional personality sections that the
// personality list holds; by itself it holds nothing.
class C_CP_PERSONALITY : public C_CP_SECTION {
 public:
  C_CP_PERSONALITY(CODEPLUG_CONTEXT* owner, std::uint8_t type, int kind)
      : C_CP_SECTION(owner, type), kind(kind) {}
  void prepare() override {}
  void read(C_IMAGE_CURSOR&) override {}
  void write(C_IMAGE_CURSOR&) override {}
  bool validate(int, C_DEPEND_LIST*) override { return true; }
  CHECK_RESULT check(int) override { return CHECK_VALID; }
  int size(int) override { return 0; }
  void clear() override {}
  void mark() override {}

  int kind;  // 0 trunked, 1 conventional
};
