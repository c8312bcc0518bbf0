#pragma once
// Frequencies: a frequency in Hz stored as four bytes, and the channel
// frequency that a conventional personality row keeps as a channel number and
// a channel-spacing code counted from the band base.

#include "codeplug/value_items.h"

inline constexpr long FREQ_MAXIMUM = 1'000'000'000;
inline constexpr long FREQ_GRID = 1250;

// A frequency in Hz, 32 bits unsigned, high byte first. Values are kept on
// the 1250 Hz grid by set_value; an image may still hold one off the grid.
class C_CODE_FREQ : public C_CODE_VALUE {
 public:
  enum DIRECTION : int { RECEIVE = 0, TRANSMIT = 1 };
  C_CODE_FREQ(CODEPLUG_CONTEXT* owner, int id, int direction);

  CHECK_RESULT check_value(long v, int report) override;
  void read(C_IMAGE_CURSOR& cursor) override;
  void write(C_IMAGE_CURSOR& cursor) override;
  int get_size(int) override { return 4; }

  int direction;

 protected:
  long decode(int raw) const override;
  int encode(long shown) const override;
};

// Band base of the channel frequencies for a frequency band code; 0 for an
// unknown code.
long band_base(long band_code);
// Hz of a channel-spacing code; 0 for a code that has no spacing (3 is
// admitted by the cell but defined nowhere).
long channel_spacing(long code);

// A frequency column of the conventional personalities table. It has no image
// form and no value of its own: a row's frequency is its channel cell times
// the spacing of its spacing cell, plus the band base of the owner's band code.
class C_CODE_CHANNEL_FREQ : public C_CODE_VALUE {
 public:
  // `table` answers get_cell_value / set_cell_value for the two columns.
  C_CODE_CHANNEL_FREQ(CODEPLUG_CONTEXT* owner, int id, int transmit, C_CODE* table,
                      int channel_column, int spacing_column);

  // A copied table points its columns at itself.
  void set_table(C_CODE* table) { table_ = table; }

  long get_frequency(int row);
  // The channel and spacing code nearest to `frequency`; ties go to 5000 Hz
  // before 6250 Hz before 7500 Hz.
  void set_frequency(long frequency, int row);

  // The model's band for a valid model number, else the whole range of the
  // radios; no grid.
  void get_range(long& min, long& max, long& step, int report) override;
  CHECK_RESULT check_value(long frequency, int report) override;

  long get_cell_value(int row, int) override { return get_frequency(row); }
  void set_cell_value(long frequency, int row, int) override { set_frequency(frequency, row); }
  CHECK_RESULT check_cell_value(long frequency, int, int, int report) override {
    return check_value(frequency, report);
  }
  bool validate_cell(int row, int, int report) override {
    return check_value(get_frequency(row), report) == CHECK_VALID;
  }

  void read(C_IMAGE_CURSOR& cursor) override;
  void write(C_IMAGE_CURSOR& cursor) override;
  int get_size(int flag) override;

  int transmit;
  int channel_column;
  int spacing_column;

 private:
  // The owner's model number item when it validates, else nullptr.
  C_CODE* valid_model_number() const;

  C_CODE* table_;
};
