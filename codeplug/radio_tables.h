#pragma once
// Tables that carry structure or radio-wide data rather than a list the user
// edits: the personality and tuning-point offsets, the byte list of the
// internal part, the texts of section 0x81, and the fixed tables of sections
// 0x35, 0x93 and 0x99. Their cells have no dictionary field.

#include "codeplug/cp_table.h"

// PERSONALITY offsets of section 0x8B (MPTCONVENTIONAL_PERSONALITY): one
// offset a row, a new one 0xFFFF. The rows held are exactly the rows counted.
class C_TBL_PERSONALITY_OFFSETS : public C_TBL_NUMERIC {
 public:
  C_TBL_PERSONALITY_OFFSETS(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count);
  int rows_held() { return static_cast<int>(rows().size()); }

 protected:
  ROW make_row(int row) override;
};

// The texts of section 0x81: 14 characters of digits, blank, '#' and '*'.
class C_TBL_SECTION_81 : public C_TBL_STRING {
 public:
  C_TBL_SECTION_81(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count);

 protected:
  ROW make_row(int row) override;
};

// The byte list of section 0x7F, counted by the section's length byte.
class C_TBL_SECTION_7F : public C_TBL_NUMERIC {
 public:
  C_TBL_SECTION_7F(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count);

 protected:
  ROW make_row(int row) override;
};

// The tuning-point offsets of section 0x08.
class C_TBL_SOFTPOT_OFFSETS : public C_TBL_NUMERIC {
 public:
  C_TBL_SOFTPOT_OFFSETS(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count);

 protected:
  ROW make_row(int row) override;
};

// A table that always holds all its rows: read, write, size and copy take
// every row whatever a count says, clearing sets only the count to 0, and no
// row is added or deleted. A concrete table calls make_all_rows once built.
template <class BASE>
class C_TBL_FIXED : public BASE {
 public:
  using BASE::BASE;

  void read(C_IMAGE_CURSOR& cursor) override {
    make_all_rows();
    for (auto& row : this->rows())
      for (auto& c : row) c->read(cursor);
  }
  void write(C_IMAGE_CURSOR& cursor) override {
    for (auto& row : this->rows())
      for (auto& c : row) c->write(cursor);
  }
  int get_size(int flag) override {
    int size = 0;
    for (auto& row : this->rows())
      for (auto& c : row) size += c->get_size(flag);
    return size;
  }
  void copy_from(const C_CODE& other) override {
    // Only read: the rows accessor has no const form.
    auto* o = dynamic_cast<C_TBL_FIXED*>(const_cast<C_CODE*>(&other));
    if (!o || o == this) return;
    clear_rows();
    make_all_rows();
    auto& theirs = o->rows();
    auto& mine = this->rows();
    for (std::size_t r = 0; r < mine.size() && r < theirs.size(); ++r)
      for (std::size_t c = 0; c < mine[r].size() && c < theirs[r].size(); ++c)
        mine[r][c]->copy_from(*theirs[r][c]);
  }
  void clear_rows() override { this->set_row_count(0); }
  bool add_row() override { return false; }
  bool delete_row(int) override { return false; }

 protected:
  void make_all_rows() {
    for (int r = 0; r < this->maximum_rows(); ++r) this->create_row(r);
  }
};

// Section 0x35: 84 rows of three bytes, whatever its count byte holds.
class C_TBL_SECTION_35 : public C_TBL_FIXED<C_TBL_NUMERIC> {
 public:
  C_TBL_SECTION_35(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count);
  static constexpr int ROWS = 84;

 protected:
  ROW make_row(int row) override;
};

// The fixed 16-row tables have no count item: 16 rows, always.
template <class BASE>
class C_TBL_SIXTEEN : public C_TBL_FIXED<BASE> {
 public:
  C_TBL_SIXTEEN(CODEPLUG_CONTEXT* owner, int columns)
      : C_TBL_FIXED<BASE>(owner, nullptr, NO_FIELD, ROWS, columns) {}
  int get_row_count() const override { return ROWS; }
  void set_row_count(long) override {}
  static constexpr int ROWS = 16;
};

// Section 0x93: 16 rows of three bytes in five bit fields.
class C_TBL_SECTION_93 : public C_TBL_SIXTEEN<C_TBL_NUMERIC> {
 public:
  explicit C_TBL_SECTION_93(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* unused = nullptr);

 protected:
  ROW make_row(int row) override;
};

// Section 0x99: 16 texts of 14 printable characters.
class C_TBL_SECTION_99 : public C_TBL_SIXTEEN<C_TBL_STRING> {
 public:
  explicit C_TBL_SECTION_99(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* unused = nullptr);
  // Every text's own validate (width and characters).
  bool validate(int report) override;

 protected:
  ROW make_row(int row) override;
};
