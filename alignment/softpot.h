#pragma once
// The accessors through which the tuning windows read a softpot from the
// radio, change it live for the running test and store it. Each caches what
// it read; store sends the cache. Every operation returns 1 done, 0 failed
// (a failed radio command leaves its error in last_error).

#include <array>

#include "alignment/softpot_table.h"

class C_SOFTPOT {
 public:
  virtual ~C_SOFTPOT() = default;
  C_SOFTPOT(const C_SOFTPOT&) = delete;
  C_SOFTPOT& operator=(const C_SOFTPOT&) = delete;

  // The cached byte (0 or 1) of a tuning point; point 7 is the point the radio is on.
  virtual int get(int byte, int point) = 0;
  // Sends the value for the running test only and caches it.
  virtual int set_live(int point, int byte, int value) = 0;
  // Reads the point's value from the radio into the cache; 1 makes the accessor valid.
  virtual int read(int point) = 0;
  // Stores the point's cached value in the radio.
  virtual int store(int point) = 0;
  // Sets the softpot's test condition unless the radio has it already.
  virtual int select_test_condition();
  // Whether the value may go into that byte of the point (the power accessor's rule).
  virtual int check_pair(int point, int byte, int value);
  // min <= value <= max, compared unsigned: a negative value is out of range.
  virtual int in_range(int value);
  virtual void get_limits(int& min, int& max, int& step);

  // Moves the radio to the point's test channel (see move_radio_to_point).
  int move_to(int point) { return move_radio_to_point(test_channels, point); }

  // 1 after a successful read; a pair or single accessor refuses set_live and store before.
  int valid() const { return valid_; }

  const int softpot_id;
  const int per_channel;
  const TEST_CHANNELS test_channels;  // copied from the tuning points when made
  const int width;                    // bytes the radio commands carry: 1 or 2
  const int min;
  const int max;
  const int step;
  const int selector;
  const int selector_argument;

 protected:
  // The softpot's row of the table and the tuning points' test channels (find_softpot).
  C_SOFTPOT(const FOUND_SOFTPOT& found, int width, int selector_argument);

  int valid_ = 0;
};

// A value per tuning point in two bytes: byte 0 is the point's own, byte 1
// one setting that every point shares.
class C_SOFTPOT_PAIR : public C_SOFTPOT {
 public:
  // `argument`: the test condition's argument of the window's row.
  C_SOFTPOT_PAIR(int softpot_id, int width, int argument);

  int get(int byte, int point) override;
  // To the point the radio is on (current_test_channel), whatever `point` says;
  // with none known nothing is sent or cached and the result is 0.
  int set_live(int point, int byte, int value) override;
  int read(int point) override;
  int store(int point) override;

 protected:
  // The cache of a tuning point 0..6, else nullptr (as for current_test_channel
  // while no point is known).
  std::array<int, 2>* slot(int point);

  std::array<std::array<int, 2>, TUNING_POINTS> bytes_{};
};

// One value, whichever point the radio is on.
class C_SOFTPOT_SINGLE : public C_SOFTPOT {
 public:
  C_SOFTPOT_SINGLE(int softpot_id, int width);

  int get(int byte, int point) override;
  int set_live(int point, int byte, int value) override;
  int read(int point) override;
  int store(int point) override;

 private:
  int value_ = 0;
};

// The RF-power softpot: byte 0 and byte 1 hold the point's low and high power
// in hundredths, converted from and to the radio's raw two-byte value.
class C_SOFTPOT_POWER : public C_SOFTPOT_PAIR {
 public:
  C_SOFTPOT_POWER(int softpot_id, int width);

  // Caches the figure for the point the radio is on; nothing is sent.
  int set_live(int point, int byte, int value) override;
  int read(int point) override;
  // Fails with (9, 13), sending nothing, unless byte 1 exceeds byte 0.
  int store(int point) override;
  // In range, and byte 0 stays below the point's byte 1, byte 1 above its byte 0.
  int check_pair(int point, int byte, int value) override;
};
