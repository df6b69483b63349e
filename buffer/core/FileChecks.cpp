/*
 * Checks files named in the Load and Save dialogs and GANG TOOLS: whether a name is an existing
 * regular file, its size limited to 32 bits, the hex texts of its address range, and whether the
 * settings file can carry the name. Every filesystem call goes through winapi::NativePath. A
 * failed check shows its message, or a box for an unstorable name, and returns false or nothing.
 */
#include "buffer/core/FileChecks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "buffer/core/HexText.h"
#include "buffer/core/Messages.h"
#include "platform/winapi/Paths.h"

namespace buffer {
namespace {

bool IsRegularFile(const std::string& name) {
  // With the error_code overload, is_regular_file does not throw; any error counts as not a
  // regular file.
  std::error_code error;
  return !name.empty() && std::filesystem::is_regular_file(winapi::NativePath(name), error);
}

}  // namespace

std::optional<int32_t> ReadFileSize(const std::string& name) {
  // A directory opens as a stream too, and seeks to a meaningless end.
  if (!IsRegularFile(name)) return std::nullopt;
  // Opening with ate leaves the position at the end, so tellg gives the size in bytes.
  std::ifstream file(winapi::NativePath(name), std::ios::binary | std::ios::ate);
  if (!file) return std::nullopt;
  std::streamoff size = file.tellg();
  if (size < 0) return std::nullopt;
  // Files of 0x80000000 bytes or more report 0x7FFFFFFF.
  return static_cast<int32_t>(std::min<std::streamoff>(size, INT32_MAX));
}

std::optional<FileRangeTexts> FileRange(const std::string& name, int digits) {
  auto size = ReadFileSize(name);
  if (!size) return std::nullopt;
  uint32_t last = static_cast<uint32_t>(*size - 1);
  // Eight or more digits take UINT32_MAX directly, because shifting a 32-bit value by 32 is
  // undefined. Example: 4 digits give (1 << 16) - 1 = 0xFFFF.
  uint32_t largest = digits >= 8 ? UINT32_MAX : (uint32_t{1} << (4 * digits)) - 1;
  return FileRangeTexts{"000000", FormatHex(std::min(last, largest), 6)};
}

bool CheckFileExists(const std::string& name, bool showMessage) {
  // A missing name, an empty name and a directory all count as not found.
  if (IsRegularFile(name)) return true;
  if (showMessage) ShowMessage(messages::kFileNotFound);
  return false;
}

std::string UnstorableNameText(const std::string& name) {
  return "\nCan NOT use a file whose name holds a control character,\n"
         "or begins or ends with a blank or holds a '\\':\n\"" +
         winapi::VisibleName(name) + "\"\n\n";
}

bool CheckNameStorable(const std::string& name, winapi::NameSource source) {
  if (winapi::SettingsCarryName(name, source)) return true;
  winapi::MessageBox(nullptr, UnstorableNameText(name), kUnstorableNameCaption, winapi::MB_OK);
  return false;
}

}  // namespace buffer
