#pragma once
// The radio-wide sections below the personality list:
//
//   0x8D radio options -> 0x9E audio and power (from version 7), 0x81, 0x92
//   0x92 -> 0x93 (16 three-byte entries) -> 0x99 (16 texts)
//
// 0x81 holds the current personality and the dial strings. Apart from that
// index, the switches of 0x8D, the power levels of 0x9E and one flag of 0x92,
// everything here is carried from image to image.

#include <cstddef>
#include <optional>

#include "codeplug/section.h"

class C_CP_SECTION_99 : public C_CP_SECTION {
 public:
  explicit C_CP_SECTION_99(CODEPLUG_CONTEXT* owner);
  // Before a radio write: its two bytes and every text back to their defaults.
  void reset_for_radio_write();
};

class C_CP_SECTION_93 : public C_CP_SECTION {
 public:
  explicit C_CP_SECTION_93(CODEPLUG_CONTEXT* owner);
  // Before a radio write: its two bytes and columns 1 to 4 of every entry back
  // to their defaults (column 0 stays), then 0x99 when it is present.
  void reset_for_radio_write();

  C_CP_SECTION_99 section_99;
};

class C_CP_SECTION_92 : public C_CP_SECTION {
 public:
  explicit C_CP_SECTION_92(CODEPLUG_CONTEXT* owner);
  // What the radio image store resets before every radio write: 0x93 (and
  // 0x99 below it) when it is present.
  void reset_for_radio_write();

  C_CP_SECTION_93 section_93;
};

// L and K are one byte below version 7 and two from 7 on.
class C_CP_SECTION_81 : public C_CP_SECTION {
 public:
  explicit C_CP_SECTION_81(CODEPLUG_CONTEXT* owner);
  // The number of the current personality, counted from 1 (images below
  // version 7 count from 0; reading them adds 1).
  C_CODE& current_index();
  // Brings the index within `count` personalities and answers it: an index
  // outside 1..count becomes 1, and with no personality it becomes 0.
  int settle_current_index(int count);

 protected:
  void after_read(int version) override;
};

class C_CP_AUDIO_POWER : public C_CP_SECTION {
 public:
  explicit C_CP_AUDIO_POWER(CODEPLUG_CONTEXT* owner);
};

// Records of versions 2 to 6 hold, where 0x9E's offset is now, the offset of
// a conventional personality that the personality list turns into its last
// entry. The list appends that personality itself before it reads this
// section, and then hands it to fill_old_conventional:
//
//   list.read: append a conventional entry C (kind 1) with a table row;
//              options.read(at the 0x8D offset);
//              options.fill_old_conventional(C, cursor)  // false at version 7 on
class C_CP_RADIO_OPTIONS : public C_CP_SECTION {
 public:
  explicit C_CP_RADIO_OPTIONS(CODEPLUG_CONTEXT* owner);
  void read(C_IMAGE_CURSOR& cursor) override;

  // After a whole read of a version 2-6 record: where the conventional
  // personality it kept begins in the image, 0 when it kept none. Nothing
  // after the read of any other version, a failed read, or before any read.
  std::optional<std::size_t> old_conventional_offset() const { return old_conventional_; }
  // Makes `conventional` the personality the last read kept: its
  // CONVENTIONAL_PERSONALITIES table emptied, then its record read from the
  // image of `image` when there is one (at the image's own version). False,
  // with `conventional` untouched, when the last read kept none.
  bool fill_old_conventional(C_CP_SECTION& conventional, const C_IMAGE_CURSOR& image) const;

  C_CP_SECTION_81 section_81;
  C_CP_SECTION_92 section_92;
  C_CP_AUDIO_POWER audio_power;

 protected:
  void after_read(int version) override;

 private:
  std::optional<std::size_t> old_conventional_;
};
