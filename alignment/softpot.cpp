#include "alignment/softpot.h"

#include "alignment/power_conversion.h"
#include "radiolink/radio_link.h"
#include "services/c_error.h"
#include "services/fatal_error.h"

namespace {

// The argument the single and power accessors set their test condition with.
constexpr int FIXED_ARGUMENT = 2;
constexpr int VALUE_OUT_OF_RANGE = 13;

bool is_byte_index(int byte) { return byte == 0 || byte == 1; }

// The softpot commands through the program's radio link; 0 without one.
int read_softpot(int id, int width, int& value) {
  C_RADIO_LINK* link = tuning_link();
  return link && link->read_softpot(id, width, value);
}
int send_live(int id, int width, int value) {
  C_RADIO_LINK* link = tuning_link();
  return link && link->set_softpot_live(id, width, value);
}
int store_softpot(int id, int width, int value) {
  C_RADIO_LINK* link = tuning_link();
  return link && link->store_softpot(id, width, value);
}

}  // namespace

C_SOFTPOT::C_SOFTPOT(const FOUND_SOFTPOT& found, int width, int selector_argument)
    : softpot_id(found.row.softpot_id),
      per_channel(found.row.per_channel),
      test_channels(found.test_channels),
      width(width),
      min(found.row.min),
      max(found.row.max),
      step(found.row.step),
      selector(found.row.selector),
      selector_argument(selector_argument) {}

int C_SOFTPOT::select_test_condition() {
  const TEST_SELECTOR wanted{selector, selector_argument};
  if (wanted == current_test_selector) return 1;
  C_RADIO_LINK* link = tuning_link();
  if (!link) return 0;
  // A selector of 128 and up takes effect only after selector 0.
  if (selector >= 128 && !link->set_test_selector(0, selector_argument)) return 0;
  if (!link->set_test_selector(selector, selector_argument)) return 0;
  current_test_selector = wanted;
  return 1;
}

int C_SOFTPOT::check_pair(int, int, int) { return 0; }

int C_SOFTPOT::in_range(int value) {
  const auto v = static_cast<unsigned>(value);
  return static_cast<unsigned>(min) <= v && v <= static_cast<unsigned>(max);
}

void C_SOFTPOT::get_limits(int& min_out, int& max_out, int& step_out) {
  min_out = min;
  max_out = max;
  step_out = step;
}

// Pair accessor.

C_SOFTPOT_PAIR::C_SOFTPOT_PAIR(int softpot_id, int width, int argument)
    : C_SOFTPOT(find_softpot(softpot_id), width, argument) {}

std::array<int, 2>* C_SOFTPOT_PAIR::slot(int point) {
  if (point < 0 || point >= TUNING_POINTS) return nullptr;
  return &bytes_[static_cast<std::size_t>(point)];
}

int C_SOFTPOT_PAIR::get(int byte, int point) {
  if (!is_byte_index(byte)) fatal_error("SFTPT96", 301);
  if (point < 0 || point > NO_TUNING_POINT) fatal_error("SFTPT96", 302);
  const std::array<int, 2>* bytes = slot(point == NO_TUNING_POINT ? current_test_channel : point);
  if (!valid_ || !bytes) return 0;
  return (*bytes)[static_cast<std::size_t>(byte)];
}

int C_SOFTPOT_PAIR::read(int point) {
  valid_ = 1;
  int value = 0;
  std::array<int, 2>* bytes = slot(point);
  if (!bytes || !move_to(point) || !read_softpot(softpot_id, width, value)) {
    valid_ = 0;
    return 0;
  }
  *bytes = {value & 0xFF, value >> 8 & 0xFF};
  return 1;
}

int C_SOFTPOT_PAIR::set_live(int, int byte, int value) {
  if (!is_byte_index(byte)) fatal_error("SFTPT96", 324);
  if (!valid_) return 0;
  std::array<int, 2>* current = slot(current_test_channel);
  if (!current) return 0;
  std::array<int, 2> changed = *current;
  changed[static_cast<std::size_t>(byte)] = byte == 0 ? value & 0xFF : value;
  if (!send_live(softpot_id, width, changed[1] * 256 + changed[0])) return 0;
  // Byte 1 is one setting shared by every point.
  if (byte == 0)
    *current = changed;
  else
    for (auto& point : bytes_) point[1] = changed[1];
  return 1;
}

int C_SOFTPOT_PAIR::store(int point) {
  if (!valid_) return 0;
  const std::array<int, 2>* bytes = slot(point);
  return bytes && move_to(point) &&
         store_softpot(softpot_id, width, (*bytes)[1] * 256 + (*bytes)[0]);
}

// Single accessor.

C_SOFTPOT_SINGLE::C_SOFTPOT_SINGLE(int softpot_id, int width)
    : C_SOFTPOT(find_softpot(softpot_id), width, FIXED_ARGUMENT) {}

int C_SOFTPOT_SINGLE::get(int, int) { return value_; }

int C_SOFTPOT_SINGLE::read(int point) {
  int value = 0;
  valid_ = move_to(point) && read_softpot(softpot_id, width, value);
  if (valid_) value_ = value;
  return valid_;
}

int C_SOFTPOT_SINGLE::set_live(int point, int, int value) {
  if (!valid_ || !move_to(point) || !send_live(softpot_id, width, value)) return 0;
  value_ = value;
  return 1;
}

int C_SOFTPOT_SINGLE::store(int point) {
  return valid_ && move_to(point) && store_softpot(softpot_id, width, value_);
}

// Power accessor.

C_SOFTPOT_POWER::C_SOFTPOT_POWER(int softpot_id, int width)
    : C_SOFTPOT_PAIR(softpot_id, width, FIXED_ARGUMENT) {}

int C_SOFTPOT_POWER::read(int point) {
  if (!C_SOFTPOT_PAIR::read(point)) return 0;
  std::array<int, 2>& bytes = *slot(point);
  const POWER_FIGURES figures = power_from_raw(bytes[1] << 8 | bytes[0], model_band_constant());
  bytes = {figures.low, figures.high};
  if (figures.low > figures.high) valid_ = 0;
  return valid_;
}

int C_SOFTPOT_POWER::set_live(int, int byte, int value) {
  if (!is_byte_index(byte)) fatal_error("SFTPT96", 764);
  std::array<int, 2>* current = slot(current_test_channel);
  if (!current) return 0;
  (*current)[static_cast<std::size_t>(byte)] = value;
  return 1;
}

int C_SOFTPOT_POWER::check_pair(int point, int byte, int value) {
  const std::array<int, 2>* bytes = slot(point == NO_TUNING_POINT ? current_test_channel : point);
  if (!bytes || !in_range(value)) return 0;
  return byte == 0 ? value < (*bytes)[1] : value > (*bytes)[0];
}

int C_SOFTPOT_POWER::store(int point) {
  const std::array<int, 2>* bytes = slot(point);
  if (!valid_ || !bytes) return 0;
  int raw = 0;
  if (!power_to_raw({(*bytes)[0], (*bytes)[1]}, model_band_constant(), raw)) {
    last_error.set(ERROR_CATEGORY_TUNING, VALUE_OUT_OF_RANGE);
    return 0;
  }
  return move_to(point) && store_softpot(softpot_id, width, raw);
}
