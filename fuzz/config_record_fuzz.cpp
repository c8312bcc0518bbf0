#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "shell/config_file.h"

// Whatever qpa.cfg holds, the settings read are ones the program can use, and
// the record written from them reads back the same without a repair.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CONFIG_RECORD record;
  record.data_path = "/opt/radio";
  decode_config_record(std::span(data, size), record);
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (record.com_port < 0 || record.com_port >= COM_PORT_COUNT) __builtin_trap();
  if (record.language.size() != 2 || !letter(record.language[0]) || !letter(record.language[1]))
    __builtin_trap();
  if (record.data_path.size() > DATA_PATH_MAX ||
      !(record.data_path.empty() || std::filesystem::path(record.data_path).is_absolute()))
    __builtin_trap();

  const auto bytes = record.encode();
  CONFIG_RECORD again;
  const CONFIG_REPAIRS repairs = decode_config_record(bytes, again);
  if (repairs.language || repairs.settings || again.header != record.header ||
      again.com_port != record.com_port || again.language != record.language ||
      again.data_path != record.data_path)
    __builtin_trap();
  return 0;
}
