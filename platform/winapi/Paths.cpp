/*
 * Turns names built with '\\' separators into paths this system opens, trims a name the way the
 * settings file gives it back, and decides from both whether a name survives being stored there.
 * VisibleName spells out control characters for display. ProgramPath returns the override set by
 * SetProgramPath, or else the executable link read once during static initialization, and
 * ProgramIniPath derives the INI name from that result.
 */
#include "platform/winapi/Paths.h"

#include <algorithm>
#include <filesystem>

namespace winapi {
namespace {

std::string g_programPath;

// Taken as the program starts: once its file is replaced while it runs (an upgrade), the
// link names "... (deleted)", and a name history kept beside it would go where no start looks.
const std::string g_startedAs = [] {
  std::error_code error;
  // The error_code overload returns an empty path on failure, so a failed read gives an empty
  // g_startedAs rather than throwing during static initialization.
  return std::filesystem::read_symlink("/proc/self/exe", error).string();
}();

}  // namespace

std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string StoredName(const std::string& typed) {
  const char* blanks = " \t\r\n";
  const size_t first = typed.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  // Example: "  a b\n" gives first = 2 and last = 4, so substr(2, 3) returns "a b", and inner
  // blanks stay.
  return typed.substr(first, typed.find_last_not_of(blanks) - first + 1);
}

namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

bool SettingsCarryName(const std::string& name, NameSource source) {
  if (std::any_of(name.begin(), name.end(), IsControl)) return false;
  // A picked name passes only if trimming and '\\' replacement both leave it unchanged: "t.bin "
  // trims to "t.bin" and "back\\slash.bin" becomes "back/slash.bin", so both fail, while a typed
  // name passes once it has no control byte.
  return source == NameSource::Typed || (StoredName(name) == name && NativePath(name) == name);
}

std::string VisibleName(const std::string& name) {
  static constexpr const char* kAbbreviations[] = {
      "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
      "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
      "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  std::string shown;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // kAbbreviations is indexed by the byte only below 0x20; IsControl admits no other byte except
    // 0x7F, which takes "DEL" instead.
    if (!IsControl(c)) shown += c;
    else shown += std::string("<") + (byte == 0x7F ? "DEL" : kAbbreviations[byte]) + ">";
  }
  return shown;
}

std::string CurrentDirectory() {
  std::error_code error;
  // With an error the path comes back empty, and the loop then leaves it empty. A lone "/" is kept
  // because size must exceed 1.
  std::string dir = std::filesystem::current_path(error).string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string ProgramPath() {
  return g_programPath.empty() ? g_startedAs : g_programPath;
}

std::string ProgramIniPath() {
  // Example: "bin/QZ_HOME" becomes "bin/QZ_HOME.INI".
  return std::filesystem::path(ProgramPath()).replace_extension(".INI").string();
}

void SetProgramPath(const std::string& path) { g_programPath = path; }

}  // namespace winapi
