#include "shell/program_state.h"

std::string& data_folder() {
  static std::string folder;
  return folder;
}

std::string& program_folder() {
  static std::string folder;
  return folder;
}
