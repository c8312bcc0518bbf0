#include "codeplug/frequency_items.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "codeplug/codeplug_context.h"
#include "codeplug/depend_list.h"
#include "codeplug/model_table.h"
#include "services/fatal_error.h"

namespace {

constexpr long INITIAL_FREQUENCY = 403'000'000;
// The largest grid frequency that four bytes hold.
constexpr long LARGEST_STORABLE = 0xFFFF'FFFFL / FREQ_GRID * FREQ_GRID;

// Every radio of the family works inside this range.
constexpr long RADIO_LOW = 103'000'000;
constexpr long RADIO_HIGH = 538'000'000;

struct BAND {
  long code;
  long base;
};
constexpr std::array<BAND, 4> BANDS = {{
    {2520, 63'000'000},
    {4120, 103'000'000},
    {10800, 270'000'000},
    {15000, 375'000'000},
}};

// Indexed by spacing code; the order is also the order of preference.
constexpr std::array<long, 3> SPACINGS = {5000, 6250, 7500};

// Frequencies handed to set_frequency are far inside this; clamping keeps
// the arithmetic below from overflowing on any input.
constexpr long FREQUENCY_LIMIT = 1L << 40;

// A row stores a frequency as a channel number of two bytes and a spacing code.
constexpr long LARGEST_CHANNEL = 0xFFFF;

struct CHANNEL {
  long number = 0;
  long code = 1;
};

// The channel and spacing code nearest to `frequency` above `base`: for each
// spacing, the nearest multiple of it taken modulo the distance; the spacing
// that leaves the smallest wins. Divisions truncate toward zero.
CHANNEL nearest_channel(long frequency, long base) {
  const long a = std::clamp(frequency, -FREQUENCY_LIMIT, FREQUENCY_LIMIT) - base;
  if (a == 0) return {};
  std::array<long, SPACINGS.size()> r{};
  for (std::size_t i = 0; i < SPACINGS.size(); ++i) {
    const long s = SPACINGS[i];
    r[i] = (a + s / 2) / s * s % a;
  }
  long code = 0;
  if (r[2] < r[0] && r[2] < r[1])
    code = 2;
  else if (r[1] < r[0])
    code = 1;
  return {a / SPACINGS[static_cast<std::size_t>(code)], code};
}

}  // namespace

C_CODE_FREQ::C_CODE_FREQ(CODEPLUG_CONTEXT* owner, int id, int direction)
    : C_CODE_VALUE(owner, id, 0, static_cast<int>(FREQ_MAXIMUM), static_cast<int>(FREQ_GRID),
                   0xFFFF'FFFF, static_cast<int>(INITIAL_FREQUENCY)),
      direction(direction) {}

long C_CODE_FREQ::decode(int raw) const { return static_cast<std::uint32_t>(raw); }

int C_CODE_FREQ::encode(long shown) const {
  // Rounded to the grid, truncating toward zero, so a negative entry stays
  // negative; its 32 bits read back as a value far above any band and so
  // check invalid, never as a valid 0.
  const long v = std::clamp(shown, long{INT32_MIN}, LARGEST_STORABLE);
  const long rounded = std::min((v + FREQ_GRID / 2) / FREQ_GRID * FREQ_GRID, LARGEST_STORABLE);
  // The 32 bits as they go to the image; decode gives them back unsigned.
  return static_cast<int>(static_cast<std::uint32_t>(rounded));
}

CHECK_RESULT C_CODE_FREQ::check_value(long v, int report) {
  CHECK_RESULT result = CHECK_VALID;
  if (v < 0 || v > FREQ_MAXIMUM)
    result = CHECK_INVALID;
  else if (v % FREQ_GRID != 0)
    result = CHECK_OFF_GRID;
  if (report) report_field_error(result, get_id());
  return result;
}

void C_CODE_FREQ::read(C_IMAGE_CURSOR& cursor) {
  if (get_decode_error()) return;
  if (const auto v = cursor.read_long()) value = static_cast<int>(*v);
}

void C_CODE_FREQ::write(C_IMAGE_CURSOR& cursor) {
  cursor.write_long(static_cast<std::uint32_t>(value));
}

long band_base(long band_code) {
  for (const BAND& b : BANDS)
    if (b.code == band_code) return b.base;
  return 0;
}

long channel_spacing(long code) {
  return code >= 0 && code < static_cast<long>(SPACINGS.size())
             ? SPACINGS[static_cast<std::size_t>(code)]
             : 0;
}

C_CODE_CHANNEL_FREQ::C_CODE_CHANNEL_FREQ(CODEPLUG_CONTEXT* owner, int id, int transmit,
                                         C_CODE* table, int channel_column, int spacing_column)
    : C_CODE_VALUE(owner, id, static_cast<int>(RADIO_LOW), static_cast<int>(RADIO_HIGH), -1,
                   0xFFFF'FFFF, 0),
      transmit(transmit),
      channel_column(channel_column),
      spacing_column(spacing_column),
      table_(table) {}

long C_CODE_CHANNEL_FREQ::get_frequency(int row) {
  if (!table_ || !owner) return 0;
  const long spacing = channel_spacing(table_->get_cell_value(row, spacing_column));
  // An undefined spacing gives 0 Hz, which no check accepts.
  if (spacing == 0) return 0;
  const long channel = clamp_to_int(table_->get_cell_value(row, channel_column));
  return channel * spacing + band_base(owner->band_code());
}

void C_CODE_CHANNEL_FREQ::set_frequency(long frequency, int row) {
  if (!table_ || !owner) return;
  const CHANNEL channel = nearest_channel(frequency, band_base(owner->band_code()));
  table_->set_cell_value(channel.number, row, channel_column);
  table_->set_cell_value(channel.code, row, spacing_column);
}

C_CODE* C_CODE_CHANNEL_FREQ::valid_model_number() const {
  C_CODE* item = owner ? owner->internal_model_number() : nullptr;
  return item && item->validate(0) ? item : nullptr;
}

void C_CODE_CHANNEL_FREQ::get_range(long& min, long& max, long& step, int report) {
  step = -1;
  C_CODE* model_number = valid_model_number();
  if (!model_number) {
    min = RADIO_LOW;
    max = RADIO_HIGH;
    return;
  }
  const MODEL_RECORD* model = find_model_by_number(model_number->get_string());
  if (model->model_id == 0) fatal_error("C_CODE", 1483);
  invalid_field_list.add(model_number->get_id(), report, -1, -1);
  min = transmit ? model->tx_band_low : model->rx_band_low;
  max = transmit ? model->tx_band_high : model->rx_band_high;
}

CHECK_RESULT C_CODE_CHANNEL_FREQ::check_value(long frequency, int report) {
  CHECK_RESULT result = CHECK_VALID;
  long lo = RADIO_LOW, hi = RADIO_HIGH, step = -1;
  if (frequency < RADIO_LOW || frequency > RADIO_HIGH) {
    result = CHECK_INVALID;
  } else if (get_range(lo, hi, step, report); frequency < lo || frequency > hi) {
    result = CHECK_DEPENDENT_RANGE;
  } else if (C_CODE* model_number = valid_model_number()) {
    if (find_model_by_number(model_number->get_string())->model_id == 0)
      fatal_error("C_CODE", 1430);
    const long a = frequency - band_base(owner->band_code());
    result = CHECK_OFF_GRID;
    for (long s : SPACINGS)
      if (a % s == 0) result = CHECK_VALID;
  }
  // A channel number that two bytes cannot hold would be written as another.
  if (result == CHECK_VALID || result == CHECK_OFF_GRID) {
    const long base = owner ? band_base(owner->band_code()) : 0;
    const long channel = nearest_channel(frequency, base).number;
    if (channel < 0 || channel > LARGEST_CHANNEL) result = CHECK_INVALID;
  }
  if (report) report_field_error(result, get_id());
  return result;
}

void C_CODE_CHANNEL_FREQ::read(C_IMAGE_CURSOR&) { fatal_error("C_CODE", 1521); }
void C_CODE_CHANNEL_FREQ::write(C_IMAGE_CURSOR&) { fatal_error("C_CODE", 1537); }
int C_CODE_CHANNEL_FREQ::get_size(int) { fatal_error("c_code", 4587); }
