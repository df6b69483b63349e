// Prints the program's own INI file, removes the program's file as an upgrade that replaces it
// would, and prints the INI file again.
#include <unistd.h>

#include <cstdio>

#include "platform/winapi/Paths.h"

int main() {
  std::printf("%s\n", winapi::ProgramIniPath().c_str());
  ::unlink(winapi::ProgramPath().c_str());
  std::printf("%s\n", winapi::ProgramIniPath().c_str());
  return 0;
}
