/*
 * Keeps a list of names in one section of the settings file, under the keys H0, H1, ... with the
 * newest first. HistoryOf reads those keys through whatever lookup it is given. ReadNameHistory
 * gives it a plain read of the file. AddToNameHistory gives it the section as ReplaceSection holds
 * it, tops the list with HistoryWithText and writes the result back from H0.
 */
#include "buffer/core/NameHistory.h"

#include "platform/winapi/IniFile.h"
#include "platform/winapi/Paths.h"

namespace buffer {
namespace {

// A name the settings file could not carry whole names another file: it is neither shown
// nor kept.
bool Storable(const std::string& text) { return winapi::SettingsCarryName(text, winapi::NameSource::Typed); }

std::vector<std::string> HistoryOf(const TIniFile::SectionValue& value, int32_t maxLength) {
  std::vector<std::string> list;
  // n counts keys read, not names kept: an entry that is passed over still uses one of the
  // maxLength.
  for (int32_t n = 0; n < maxLength; ++n) {
    std::string text = value(HistoryKey(n));
    if (text.empty()) break;
    if (Storable(text)) list.push_back(std::move(text));
  }
  return list;
}

}  // namespace

std::string HistoryKey(int32_t index) { return "H" + std::to_string(index); }

std::vector<std::string> ReadNameHistory(const std::string& iniPath, const std::string& section,
                                         int32_t maxLength) {
  const TIniFile ini(iniPath);
  return HistoryOf([&](const std::string& key) { return ini.ReadString(section, key, ""); }, maxLength);
}

std::vector<std::string> HistoryWithText(std::vector<std::string> list, const std::string& text,
                                         int32_t maxLength) {
  if (!text.empty() && Storable(text)) list.insert(list.begin(), text);
  std::vector<std::string> kept;
  for (size_t i = 0; i < list.size(); ++i) {
    // The limit counts places in the topped list before repeats go. With maxLength 3, the list {a,
    // b, c} and the text b become {b, a, b, c}, then {b, a}: the second b repeats, and c sits at
    // index 3.
    bool repeat = i > 0 && list[i] == text;
    bool beyondLimit = i > 0 && static_cast<int64_t>(i) >= maxLength;
    if (!repeat && !beyondLimit) kept.push_back(list[i]);
  }
  return kept;
}

std::optional<std::vector<std::string>> AddToNameHistory(const std::string& iniPath,
                                                         const std::string& section,
                                                         const std::string& text, int32_t maxLength) {
  std::vector<std::string> list;
  const bool written = TIniFile(iniPath).ReplaceSection(section, [&](const TIniFile::SectionValue& value) {
    list = HistoryWithText(HistoryOf(value, maxLength), text, maxLength);
    TIniFile::SectionEntries entries;
    for (size_t k = 0; k < list.size(); ++k) entries.emplace_back(HistoryKey(static_cast<int32_t>(k)), list[k]);
    return entries;
  });
  if (!written) return std::nullopt;
  return list;
}

}  // namespace buffer
