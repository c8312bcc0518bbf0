/*
 * Passes the arguments after the program name to run_cpdump and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/cpdump/cpdump.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return run_cpdump(args, std::cout, std::cerr);
}
