#pragma once
// The lists of a trunked personality's unit part (own groups, the short-form
// address book, the status texts) and a conventional personality's channels.

#include <functional>
#include <memory>
#include <optional>

#include "codeplug/cp_table.h"
#include "codeplug/frequency_items.h"

// Makes the rows below the count a new table starts with (a fresh section's
// count may start above 0).
void create_counted_rows(C_CP_TABLE& table);

// OWN_GROUP_NUMBERS, four bytes a row: callable (bit 7) and prefix - 200 (bits
// 6..0), the fleet-group number (13 bits of a word), the group byte.
class C_TBL_OWN_GROUP : public C_TBL_NUMERIC {
 public:
  C_TBL_OWN_GROUP(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count);

  // While a view is installed and the dialling plan is 4, the cell forms and
  // column ids are the view's (the ANN presentation of the same bytes).
  void set_view(C_CODE* view) { view_ = view; }

  long get_cell_value(int row, int col) override;
  void set_cell_value(long value, int row, int col) override;
  CHECK_RESULT check_cell_value(long value, int row, int col, int report) override;
  void get_cell_range(long& min, long& max, long& step, int row, int col, int report) override;
  int get_column_id(int col) override;
  int get_column_count() override;
  // ANN_OWN_GROUP_NUMBERS while the view is active, else OWN_GROUP_NUMBERS.
  int get_id() const override;
  bool has_view() const override { return true; }
  int view_field() const override { return view_ ? view_->get_id() : NO_FIELD; }

  // Rows of codeplugs below version 7: four cells a row, as read does.
  virtual void read_old_rows(C_IMAGE_CURSOR& cursor) { read(cursor); }

 protected:
  ROW make_row(int row) override;

 private:
  C_CODE* active_view() const;
  C_CODE* view_ = nullptr;
  // Set while the dialling plan is looked up: a lookup that meets this table
  // on its way sees its own field, never the view.
  mutable bool looking_up_ = false;
};

// ADDRESS_BOOK: a number and a name whose widths the section holds, and a ring
// tone byte. The cells are as wide as their width, whatever byte it came from.
class C_TBL_ADDRESS_BOOK : public C_TBL_STRING {
 public:
  C_TBL_ADDRESS_BOOK(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count);

  // Rows of 14-character numbers and names.
  void read(C_IMAGE_CURSOR& cursor) override;
  // Version 7 rows: every row with the widths the section has just read.
  void read_rows(C_IMAGE_CURSOR& cursor, int number_width, int name_width);
  // Older rows, widths 14: numbers only (type 0x87) or numbers and names (0x8C).
  void read_old_rows(C_IMAGE_CURSOR& cursor, int section_type);

  // 0 for a text over 20 characters, or a number longer than its cell;
  // else the cell's own check. Reported on the table's field.
  CHECK_RESULT check_cell_string(std::string_view text, int row, int col, int report) override;
  CHECK_RESULT check_cell_value(long value, int row, int col, int report) override;
  bool validate_cell(int row, int col, int report) override;
  bool validate(int report) override;
  void set_row_default(int row) override;

  // New widths for every number (name) cell. The editor's hook, when it has
  // installed one, runs the change (keeping its window's current row steady
  // and redisplaying the window).
  void set_number_width(int width);
  void set_name_width(int width);
  using WIDTH_HOOK = std::function<void(const std::function<void()>& change)>;
  void set_width_hook(WIDTH_HOOK hook) { width_hook_ = std::move(hook); }

  static constexpr int OLD_WIDTH = 14;
  static constexpr int LONGEST_TEXT = 20;

 protected:
  ROW make_row(int row) override;

 private:
  // Empties the table and reads `cells` cells of each counted row at the widths.
  void read_with(C_IMAGE_CURSOR& cursor, int number_width, int name_width, int cells);
  void set_width(int col, int width);
  // The cell, or the end of the program for a row or column no address book has.
  C_CODE& checked_cell(int row, int col);

  std::optional<std::pair<int, int>> reading_widths_;
  WIDTH_HOOK width_hook_;
};

// TEXT_RELATED_STATUS: an incoming and an outgoing text of 14 characters.
class C_TBL_TEXT_STATUS : public C_TBL_STRING {
 public:
  C_TBL_TEXT_STATUS(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count);

  CHECK_RESULT check_cell_string(std::string_view text, int row, int col, int report) override;
  bool validate_cell(int row, int col, int report) override;
  bool validate(int report) override;

  static constexpr int TEXT_WIDTH = 14;

 protected:
  ROW make_row(int row) override;
};

// CONVENTIONAL_PERSONALITIES, ten bytes a row. Columns 1 and 2 hold channel
// numbers but show frequencies, counted from the band base by the row's
// spacing codes (columns 11 and 10).
class C_TBL_CONV_PERS : public C_TBL_NUMERIC {
 public:
  C_TBL_CONV_PERS(CODEPLUG_CONTEXT* owner, C_CODE_VALUE* row_count);

  long get_cell_value(int row, int col) override;
  void set_cell_value(long value, int row, int col) override;
  CHECK_RESULT check_cell_value(long value, int row, int col, int report) override;
  void get_cell_range(long& min, long& max, long& step, int row, int col, int report) override;
  // Every cell's own validate; the frequencies are checked by their cells.
  bool validate(int report) override;

  C_CODE_CHANNEL_FREQ& receive() { return receive_; }
  C_CODE_CHANNEL_FREQ& transmit() { return transmit_; }

  static constexpr int RX_CHANNEL = 1;
  static constexpr int TX_CHANNEL = 2;
  static constexpr int TX_SPACING = 10;
  static constexpr int RX_SPACING = 11;

 protected:
  ROW make_row(int row) override;

 private:
  // The stored cells of a row, past the frequency presentation.
  class RAW_CELLS : public C_CODE {
   public:
    explicit RAW_CELLS(C_TBL_CONV_PERS& table) : table_(table) {}
    long get_cell_value(int row, int col) override;
    void set_cell_value(long value, int row, int col) override;

   private:
    C_TBL_CONV_PERS& table_;
  };
  // The frequency item of a column, or nullptr.
  C_CODE_CHANNEL_FREQ* frequency(int col);

  RAW_CELLS raw_;
  C_CODE_CHANNEL_FREQ receive_;
  C_CODE_CHANNEL_FREQ transmit_;
};
