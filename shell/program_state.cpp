#include "shell/program_state.h"

std::string& program_folder() {
  static std::string folder;
  return folder;
}

std::string& data_folder() {
  static std::string folder;
  return folder;
}

std::string& settings_data_folder() {
  static std::string folder;
  return folder;
}

std::string& selected_file_name() {
  static std::string name;
  return name;
}
