#pragma once
// The external part of the codeplug, behind the internal part in the radio
// image:
//
//   0x30 external root --> 0x8B personality list --> 0x8D radio options
//                                                --> one 0x80 / 0x8E record a row
//                      --> 0x35 (84 rows carried from image to image)
//
// The root is read by the program-wide codeplug version; the list and
// everything below it by the version of its own codeplug (the root's version
// item). Both write the version-7 layout.

#include <cstddef>
#include <memory>
#include <vector>

#include "codeplug/radio_sections.h"
#include "codeplug/section.h"

class C_CODE_VERSION;
class C_TBL_PERSONALITY_OFFSETS;

// Personality kinds, as C_CP_PERSONALITY::kind holds them.
inline constexpr int TRUNKED_KIND = 0;
inline constexpr int CONVENTIONAL_KIND = 1;

// A new, empty personality of a kind (trunked for any kind but conventional).
using PERSONALITY_MAKER = std::unique_ptr<C_CP_PERSONALITY> (*)(int kind,
                                                                CODEPLUG_CONTEXT* owner);
std::unique_ptr<C_CP_PERSONALITY> make_personality(int kind, CODEPLUG_CONTEXT* owner);

// The personality list (0x8B): the radio options, and one personality a row
// of its offset table, owned here in list order. A slot whose row led
// nowhere in the image it came from stays empty (null); every operation of
// the list passes it over.
class C_CP_PERSONALITY_LIST : public C_CP_SECTION {
 public:
  // L is one byte: 5 + 2 x count.
  static constexpr int MAX_PERSONALITIES = 125;

  explicit C_CP_PERSONALITY_LIST(CODEPLUG_CONTEXT* owner,
                                 PERSONALITY_MAKER maker = &make_personality);
  ~C_CP_PERSONALITY_LIST() override;

  void read(C_IMAGE_CURSOR& cursor) override;
  bool validate(int reserved, C_DEPEND_LIST* list) override;
  CHECK_RESULT check(int reserved) override;
  int size(int whole) override;
  // Each personality is cleared while its context designates it, then freed.
  void clear() override;
  void mark() override;
  // Personalities of the same kinds as the other list's, each copied while
  // both contexts designate the two entries.
  void copy_content(const C_CP_SECTION& other, COPY_SCOPE scope) override;

  // The slots in use: the rows of the table that have a slot.
  int slots() const;
  // Slot i (0-based), or nullptr when it is empty or not in use.
  C_CP_PERSONALITY* personality(int i) const;
  // Whether one more personality still fits in the record.
  bool room_for_personality() const { return slots() < MAX_PERSONALITIES; }

  // A new personality of `kind` in a slot of its own behind the others; it
  // is in use once the table has a row for it (the caller's add_row).
  C_CP_PERSONALITY& add_personality(int kind);
  // Slot i gets a new personality of `kind` in place of what it held.
  C_CP_PERSONALITY* replace_personality(int i, int kind);
  // Frees slot i and moves the slots behind it forward; the table is the
  // caller's. False when there is no slot i.
  bool remove_personality(int i);

  C_CODE& personality_present() { return *item_at(PRESENT_ITEM); }
  C_CODE& personality_count() { return *item_at(COUNT_ITEM); }
  C_TBL_PERSONALITY_OFFSETS& table() const { return *table_; }

  C_CP_RADIO_OPTIONS options;

 protected:
  void read_children(C_IMAGE_CURSOR& cursor, int v) override;
  bool write_children(C_IMAGE_CURSOR& cursor, int v, const RECORD& record) override;
  void after_read(int v) override;

 private:
  static constexpr std::size_t OPTIONS_ITEM = 0;
  static constexpr std::size_t PRESENT_ITEM = 5;
  static constexpr std::size_t COUNT_ITEM = 6;
  static constexpr std::size_t TABLE_ITEM = 7;

  // The slots in use, in list order, as sections (null where empty).
  std::vector<C_CP_SECTION*> in_use() const;

  PERSONALITY_MAKER maker_;
  C_TBL_PERSONALITY_OFFSETS* table_;
  std::vector<std::unique_ptr<C_CP_PERSONALITY>> personalities_;
};

// Section 0x35: a row count and 84 rows of three bytes, read and written
// whole whatever the count holds.
class C_CP_SECTION_35 : public C_CP_SECTION {
 public:
  explicit C_CP_SECTION_35(CODEPLUG_CONTEXT* owner);
};

// The external root (0x30): the radio's identity as the external memory
// knows it, the codeplug version, the size of the external part and the
// offsets of the personality list and of section 0x35.
class C_CP_EXTERNAL : public C_CP_SECTION {
 public:
  explicit C_CP_EXTERNAL(CODEPLUG_CONTEXT* owner, PERSONALITY_MAKER maker = &make_personality);

  // Stores version - 7.
  C_CODE_VERSION& version_item() { return *version_; }
  // The external part's whole size plus 200, which a radio read fetches
  // (image address 692); only the radio image store sets it.
  C_CODE& external_size() { return *item_at(SIZE_ITEM); }
  C_CODE& serial_number() { return *item_at(1); }
  C_CODE& model_number() { return *item_at(2); }

  C_CP_PERSONALITY_LIST personalities;
  C_CP_SECTION_35 section_35;

 private:
  static constexpr std::size_t VERSION_ITEM = 11;
  static constexpr std::size_t SIZE_ITEM = 15;

  C_CODE_VERSION* version_;  // every gate asks for it
};
