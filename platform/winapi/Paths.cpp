#include "platform/winapi/Paths.h"

#include <algorithm>
#include <filesystem>

namespace winapi {
namespace {

std::string g_programPath;

}  // namespace

std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string StoredName(const std::string& typed) {
  const char* blanks = " \t\r\n";
  const size_t first = typed.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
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
  return source == NameSource::Typed || (StoredName(name) == name && NativePath(name) == name);
}

std::string VisibleName(const std::string& name) {
  std::string shown;
  for (const char c : name) {
    if (!IsControl(c)) {
      shown += c;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    const unsigned picture = byte == 0x7F ? 0x2421 : 0x2400 + byte;
    shown += static_cast<char>(0xE0 | (picture >> 12));
    shown += static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
    shown += static_cast<char>(0x80 | (picture & 0x3F));
  }
  return shown;
}

std::string CurrentDirectory() {
  std::error_code error;
  std::string dir = std::filesystem::current_path(error).string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string ProgramPath() {
  if (!g_programPath.empty()) return g_programPath;
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

std::string ProgramIniPath() {
  return std::filesystem::path(ProgramPath()).replace_extension(".INI").string();
}

void SetProgramPath(const std::string& path) { g_programPath = path; }

}  // namespace winapi
