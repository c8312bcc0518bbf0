#include "tools/radiosim/sim_radio.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::int64_t GAP_US = 1'001'000;  // a frame that stalls this long is dropped

std::uint8_t byte_of(int value, int shift) { return static_cast<std::uint8_t>(value >> shift); }

int address_of(std::span<const std::uint8_t> b) { return (b[0] << 16) | (b[1] << 8) | b[2]; }

}  // namespace

int sim_softpot_width(int id) { return (id & 0xFF) == 17 ? 2 : 1; }

std::string sim_hex(std::span<const std::uint8_t> bytes) {
  std::string text;
  char cell[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(cell, sizeof cell, "%02X ", b);
    text += cell;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

SIM_RADIO::SIM_RADIO(SIM_OPTIONS options) : options_(std::move(options)) {
  naks_left_ = options_.nak_count;
  for (std::size_t i = 0; i < memory_.size(); ++i)
    memory_[i] = static_cast<std::uint8_t>((i * 31 + i / 256 + 7) & 0xFF);
  for (std::size_t id = 0; id < softpots_.size(); ++id)
    softpots_[id] = static_cast<int>((id * 5 + 40) & 0xFF);
  softpots_[17] = 0x0234;
  for (const auto& [id, value] : options_.softpots) {
    softpots_[static_cast<std::size_t>(id & 0xFF)] = value;
    preset_[static_cast<std::size_t>(id & 0xFF)] = true;
  }
  live_softpots_ = softpots_;
  if (!options_.reading) options_.reading = sim_reading;
}

int sim_reading(const SIM_RADIO& radio, int id) {
  constexpr int MEASUREMENT = 19, DRIVE = 6;
  if (id != MEASUREMENT || radio.preset(id)) return radio.softpot(id);
  return std::clamp(4 * radio.live_softpot(DRIVE) - 20, 0, 255);
}

void SIM_RADIO::take_byte(std::uint8_t byte, std::int64_t now_us, std::vector<SIM_SEND>& out) {
  if (silent_) return;
  if (options_.echo) out.push_back({0, {byte}, true});
  if (frame_.count() > 0 && now_us - last_byte_us_ > GAP_US) frame_.reset();
  last_byte_us_ = now_us;
  switch (frame_.take(byte)) {
    case FRAME_ASSEMBLER::STEP::more: return;
    case FRAME_ASSEMBLER::STEP::overflow:
      frame_.reset();
      (void)frame_.take(byte);
      return;
    case FRAME_ASSEMBLER::STEP::complete: break;
  }
  const int opcode = frame_.opcode();
  const std::vector<std::uint8_t> payload(frame_.payload().begin(), frame_.payload().end());
  const bool intact = frame_.checksum_ok();
  frame_.reset();
  frames.push_back({opcode, payload});
  if (!late_.empty()) --requests_until_late_;
  if (log) log("host  " + sim_hex(build_frame(opcode, payload)) + (intact ? "" : " (bad checksum)"));
  if (!intact || naks_left_ > 0) {
    if (intact) --naks_left_;
    send(out, 0, RADIO_NAK, {});
    return;
  }
  answer(opcode, payload, out);
}

void SIM_RADIO::send(std::vector<SIM_SEND>& out, std::int64_t delay_us, int opcode,
                     std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> frame = build_frame(opcode, payload);
  if (options_.bad_checksum && frame.size() > 1) frame.back() ^= 0x5A;
  if (log) log("radio " + sim_hex(frame));
  out.push_back({delay_us, std::move(frame), false});
  if (opcode == RADIO_ACK && !late_.empty() && requests_until_late_ <= 0) {
    if (log) log("radio " + sim_hex(late_) + " (late)");
    out.push_back({0, std::move(late_), false});
    late_.clear();
  }
}

void SIM_RADIO::send_reply(std::vector<SIM_SEND>& out, int opcode,
                           std::span<const std::uint8_t> payload) {
  const std::int64_t delay = static_cast<std::int64_t>(options_.slow_reply_ms) * 1000;
  if (options_.refuse)
    send(out, delay, 0x86, {});
  else
    send(out, delay, opcode, payload);
  if (options_.short_reply && out.back().bytes.size() > 1) out.back().bytes.pop_back();
  if (opcode == options_.late_reply && !late_taken_) {
    late_taken_ = true;
    late_ = std::move(out.back().bytes);
    out.pop_back();
    requests_until_late_ = options_.late_by;
    if (log) log("radio holds that back");
  }
}

void SIM_RADIO::answer(int opcode, std::span<const std::uint8_t> p, std::vector<SIM_SEND>& out) {
  const auto ack = [&] { send(out, 0, RADIO_ACK, {}); };
  const auto nak = [&] { send(out, 0, RADIO_NAK, {}); };
  const bool memory_block = opcode == 0x11 || opcode == 0x17;
  if (memory_block && options_.vanish_after >= 0 && blocks_ >= options_.vanish_after) {
    silent_ = true;
    return;
  }
  if (memory_block) ++blocks_;

  switch (opcode) {
    case 0x10: ack(); return;
    case 0x11: {  // [n, address]
      if (p.size() != 4) return nak();
      ack();
      const int n = p[0], address = address_of(p.subspan(1));
      if (address + n > SIM_MEMORY_SIZE) return send_reply(out, 0x86, {});
      std::vector<std::uint8_t> reply(p.begin() + 1, p.end());
      reply.insert(reply.end(), memory_.begin() + address, memory_.begin() + address + n);
      return send_reply(out, 0x80, reply);
    }
    case 0x12: {  // [argument, address]
      if (p.size() != 5) return nak();
      ack();
      const int address = address_of(p.subspan(2));
      if (address + 2 > SIM_MEMORY_SIZE) return send_reply(out, 0x86, {});
      const std::uint8_t reply[] = {memory_[static_cast<std::size_t>(address)],
                                    memory_[static_cast<std::size_t>(address) + 1]};
      return send_reply(out, 0x81, reply);
    }
    case 0x13: {
      ack();
      const std::uint8_t reply[] = {byte_of(options_.max_block, 8), byte_of(options_.max_block, 0)};
      return send_reply(out, 0x82, reply);
    }
    case 0x17: {  // [address, data]
      if (p.size() < 3) return nak();
      ack();
      const int address = address_of(p);
      const auto data = p.subspan(3);
      const std::int64_t delay = static_cast<std::int64_t>(options_.slow_reply_ms) * 1000;
      if (options_.refuse_write || address + static_cast<int>(data.size()) > SIM_MEMORY_SIZE)
        return send(out, delay, 0x85, {});
      std::copy(data.begin(), data.end(), memory_.begin() + address);
      if (memory_written) memory_written();
      return send_reply(out, 0x84, {});
    }
    case 0x19:
      if (p.size() != 1) return nak();
      test_mode_ = p[0] != 0;
      return ack();
    case 0x20: {  // [id, mode, value]
      if (p.size() < 2) return nak();
      const int id = p[0], width = sim_softpot_width(id);
      if (p[1] == 0) {
        ack();
        const int value = options_.reading(*this, id);
        std::vector<std::uint8_t> reply{p[0]};
        if (width == 2) reply.push_back(byte_of(value, 8));
        reply.push_back(byte_of(value, 0));
        return send_reply(out, 0x8A, reply);
      }
      if ((p[1] != 1 && p[1] != 2) || p.size() < 3) return nak();
      int value = 0;
      for (std::uint8_t b : p.subspan(2)) value = value * 256 + b;
      (p[1] == 1 ? softpots_ : live_softpots_)[static_cast<std::size_t>(id)] = value;
      return ack();
    }
    case 0x21:
      if (p.size() != 3) return nak();
      test_channel_ = (p[1] << 8) | p[2];
      return ack();
    case 0x22:
      if (p.size() != 2) return nak();
      selector_a_ = p[0];
      selector_b_ = p[1];
      return ack();
    case 0x23: {
      if (p.size() != 1) return nak();
      ack();
      const std::string* text = p[0] == 0   ? &options_.model_number
                                : p[0] == 1 ? &options_.identity_1
                                : p[0] == 3 ? &options_.software_version
                                : p[0] == 4 ? &options_.codeplug_version
                                            : nullptr;
      if (!text) return send_reply(out, 0x86, {});
      std::vector<std::uint8_t> reply{p[0]};
      reply.insert(reply.end(), text->begin(), text->end());
      return send_reply(out, 0x8B, reply);
    }
    default: return nak();
  }
}
