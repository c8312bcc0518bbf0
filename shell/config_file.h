#pragma once
// The settings kept between runs: the COM port, the language code and the data
// folder, in the one-record file qpa.cfg in the program folder.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::size_t CONFIG_RECORD_SIZE = 300;
inline constexpr std::size_t DATA_PATH_MAX = 260;  // characters; the field holds a NUL behind them
inline constexpr char CONFIG_FILE_NAME[] = "qpa.cfg";
inline constexpr char CONFIG_HEADER_TEXT[] = "QPA CONFIG FILE - QPA.CFG";
inline constexpr int DEFAULT_COM_PORT = 1;  // COM2
inline constexpr int COM_PORT_COUNT = 4;    // indexes 0..3: COM1..COM4
inline constexpr char DEFAULT_LANGUAGE[] = "en";

// The whole of qpa.cfg, 300 bytes, little-endian: header text (32 bytes at 0),
// COM port index (int32 at 32, 0 = COM1), language code (3 at 36) and data
// folder (261 at 39); each text ends in a NUL with zeros after it.
struct CONFIG_RECORD {
  std::string header = CONFIG_HEADER_TEXT;
  std::int32_t com_port = DEFAULT_COM_PORT;
  std::string language = DEFAULT_LANGUAGE;
  // Empty means the program folder; a text too long for its field is written empty.
  std::string data_path;

  std::array<std::uint8_t, CONFIG_RECORD_SIZE> encode() const;
};

// What reading a record replaced by defaults, so that the caller can say so.
struct CONFIG_REPAIRS {
  // The language code was not two letters: "en" is used (message 119).
  bool language = false;
  // The record was short, its COM index outside 0..3, or its data folder not
  // a full path ending in its field: their defaults are used (message 15).
  bool settings = false;
};

// Takes from `bytes`, the start of a file of any length, each field that is
// there whole and sound; the others keep what `record` holds.
CONFIG_REPAIRS decode_config_record(std::span<const std::uint8_t> bytes, CONFIG_RECORD& record);

// The settings file, opened for one use: on the stack, read or set, and
// written back whole by the destructor when it is writable. A missing file
// is created with the defaults. When the file can be neither written nor
// created the defaults or what could be read are used, and the setters
// refuse, so that the caller can say the settings cannot be stored.
class C_CONFIG_FILE {
 public:
  explicit C_CONFIG_FILE(const std::filesystem::path& program_folder);
  ~C_CONFIG_FILE();
  C_CONFIG_FILE(const C_CONFIG_FILE&) = delete;
  C_CONFIG_FILE& operator=(const C_CONFIG_FILE&) = delete;

  // Each gives 1.
  int get_com_port(int& out) const;
  int get_language(std::string& out) const;
  int get_data_path(std::string& out) const;

  // 0 when the file is not writable or the value cannot be stored (a COM
  // index outside 0..3, a code not of two letters, a path over 260
  // characters); else 1. The path is stored as given (case kept).
  int set_com_port(int index);
  int set_language(std::string_view code);
  int set_data_path(std::string_view path);

  bool writable() const { return writable_; }
  const CONFIG_REPAIRS& repairs() const { return repairs_; }

 private:
  std::filesystem::path program_folder_;
  CONFIG_RECORD record_;
  CONFIG_REPAIRS repairs_;
  int fd_ = -1;
  bool writable_ = false;
};

// Whether a data folder the user typed can be used: a full path of at most 260
// characters without blanks, naming a folder that exists or is made here (one
// level: its parent must exist). When it can, path becomes the cleaned path
// ("/data/./new/" gives "/data/new") and the result is 1; else 0, path unchanged.
int validate_data_path(std::string& path);
