#pragma once
// The name history of the file-name boxes: a list of texts kept in one section of an INI
// file under the keys H0, H1, ... (H0 the most recent). Every call opens the file afresh.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace buffer {

// The key of the k-th entry: "H" and k in decimal.
std::string HistoryKey(int32_t index);

// Entries from H0 on, up to the first empty or missing key, at most maxLength of them
// (none when maxLength is 0 or less); one the settings file could not carry whole
// (winapi::SettingsCarryName) is passed over.
std::vector<std::string> ReadNameHistory(const std::string& iniPath, const std::string& section,
                                         int32_t maxLength);

// The list a confirmed text leaves: the text on top (unless it is empty), every later entry
// equal to it (case counts) dropped, and nothing from index maxLength on; the first entry
// always stays. The rest keep their order. A text the settings file could not carry whole is
// not put on top.
std::vector<std::string> HistoryWithText(std::vector<std::string> list, const std::string& text,
                                         int32_t maxLength);

// Puts the text on top of the list the section holds at the write (HistoryWithText), in one
// rewrite under the settings file's lock, so a name another program added since this one read
// the list stays. The list written; nothing when the file cannot be written, which keeps the
// old list whole: the program's folder may be read-only, and a lost history must never stop
// the work that wrote it.
std::optional<std::vector<std::string>> AddToNameHistory(const std::string& iniPath,
                                                         const std::string& section,
                                                         const std::string& text, int32_t maxLength);

}  // namespace buffer
