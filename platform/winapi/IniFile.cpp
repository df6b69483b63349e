#include "platform/winapi/IniFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>
#include <utility>

#include "platform/winapi/FileReplace.h"
#include "platform/winapi/Paths.h"

namespace {

// Keys and values are trimmed as the dialogs trim a typed name before they store it, so a name
// reads back as the name that was checked.
std::string Trim(const std::string& text) { return winapi::StoredName(text); }

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

// "[name]" gives name; anything else is not a section header.
std::optional<std::string> SectionName(const std::string& line) {
  std::string trimmed = Trim(line);
  if (trimmed.size() < 2 || trimmed.front() != '[') return std::nullopt;
  size_t close = trimmed.find(']');
  if (close == std::string::npos) return std::nullopt;
  return Trim(trimmed.substr(1, close - 1));
}

bool IsComment(const std::string& line) {
  std::string trimmed = Trim(line);
  return trimmed.empty() || trimmed.front() == ';';
}

struct Entry {
  std::string key;
  std::string value;
};

std::optional<Entry> ParseEntry(const std::string& line) {
  if (IsComment(line) || SectionName(line)) return std::nullopt;
  size_t eq = line.find('=');
  if (eq == std::string::npos) return std::nullopt;
  return Entry{Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
}

// Where a section lies in the file: its header line and one past its last line.
struct SectionSpan {
  size_t header;
  size_t end;
};

std::optional<SectionSpan> FindSection(const std::vector<std::string>& lines,
                                       const std::string& section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    auto name = SectionName(lines[i]);
    if (!name || !SameName(*name, section)) continue;
    size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end])) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> FindKey(const std::vector<std::string>& lines, const SectionSpan& span,
                              const std::string& key) {
  for (size_t i = span.header + 1; i < span.end; ++i) {
    auto entry = ParseEntry(lines[i]);
    if (entry && SameName(entry->key, key)) return i;
  }
  return std::nullopt;
}

// Removes a section with its keys; false when the file has none of that name.
bool EraseSpan(std::vector<std::string>& lines, const std::string& section) {
  auto span = FindSection(lines, section);
  if (!span) return false;
  lines.erase(lines.begin() + static_cast<long>(span->header),
              lines.begin() + static_cast<long>(span->end));
  return true;
}

// The section with exactly `entries`, at the end of the file; none when there are none.
// False when the file needs no rewrite.
bool PutSection(std::vector<std::string>& lines, const std::string& section,
                const TIniFile::SectionEntries& entries) {
  const bool erased = EraseSpan(lines, section);
  if (entries.empty()) return erased;
  lines.push_back("[" + section + "]");
  for (const auto& [key, text] : entries) lines.push_back(key + "=" + text);
  return true;
}

std::optional<int> ParseDecimal(const std::string& text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || errno == ERANGE || value < INT_MIN ||
      value > INT_MAX)
    return std::nullopt;
  return static_cast<int>(value);
}

IniWriteFault& WriteFault() {
  static IniWriteFault fault;
  return fault;
}

std::vector<IniWriteWatch*>& LiveWatches() {
  static std::vector<IniWriteWatch*> watches;
  return watches;
}

// Far beyond any real settings file, and small enough that a file that grows without end
// floods no memory.
constexpr size_t kLargestSettingsFile = size_t{16} << 20;
// How often a rewrite tries the lock again while another program holds it.
constexpr std::chrono::milliseconds kLockRetry{10};

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// The rest of an open file, up to the bound: 0 or the errno value of the failure.
int ReadBounded(int fd, std::string& text) {
  char chunk[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got < 0 ? errno : 0;
    if (text.size() + static_cast<size_t>(got) > kLargestSettingsFile) return EFBIG;
    text.append(chunk, static_cast<size_t>(got));
  }
}

// The text of a settings file: 0, ENOENT for a file that is not there (or a link not
// followed), or why it cannot be read. Only a regular file is opened, a device never, and the
// open does not wait. `read` becomes the file the text was read from, as its descriptor saw it.
int ReadSettingsText(const winapi::ReplacedPath& file, std::string& text, winapi::OriginalFile& read) {
  const int fd = winapi::OpenRegularForReading(file);
  if (fd < 0) return errno;
  struct stat status {};
  int error = ::fstat(fd, &status) != 0 ? errno : 0;
  if (error == 0) error = ReadBounded(fd, text);
  if (error == 0) read = status;
  ::close(fd);
  return error;
}

// The file's lines without their line ends; none when it cannot be read (`error` says why).
std::vector<std::string> ReadSettingsLines(const winapi::ReplacedPath& file, int& error, winapi::OriginalFile& read) {
  std::string text;
  error = ReadSettingsText(file, text, read);
  std::vector<std::string> lines;
  if (error != 0) return lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::chrono::milliseconds& LockWait() {
  static std::chrono::milliseconds wait = kSettingsLockWait;
  return wait;
}

SettingsLockPause& LockPause() {
  static SettingsLockPause pause;
  return pause;
}

void PauseBeforeRetry() {
  if (LockPause()) LockPause()(kLockRetry);
  else std::this_thread::sleep_for(kLockRetry);
}

// The folders whose lock was not had within the wait, each with the time until which a
// rewrite tries it once instead of waiting again.
std::map<std::string, std::chrono::steady_clock::time_point>& HeldFolders() {
  static std::map<std::string, std::chrono::steady_clock::time_point> folders;
  return folders;
}

// Serialises the rewrites of one settings file between programs (two consoles started in one
// folder share History.ini). The lock is held on the file's folder, which the rename that
// replaces the file leaves in place and which opens without a write right; where the folder
// cannot be opened or locked at all, the rewrite goes on unlocked, as a write to it would
// fail anyway. Anyone who may read the folder may hold its lock, so it is waited for only
// so long.
class FolderLock {
 public:
  // The folder the look-up found, whatever its path names by now.
  explicit FolderLock(const winapi::ReplacedPath& file) {
    const std::filesystem::path parent = std::filesystem::path(file.file).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    fd_ = ::openat(file.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    held_ = fd_ < 0 || Acquire(folder);
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // False when another program held the lock for all of the wait.
  bool Held() const { return held_; }

 private:
  bool Acquire(const std::string& folder) {
    using Clock = std::chrono::steady_clock;
    auto& heldFolders = HeldFolders();
    const auto known = heldFolders.find(folder);
    const bool waits = known == heldFolders.end() || Clock::now() >= known->second;
    const auto wait = waits ? LockWait() : std::chrono::milliseconds{0};
    // The pauses are counted rather than the clock read, so what a wait holds is what it
    // paused, whatever the flock calls cost.
    for (std::chrono::milliseconds waited{0};; waited += kLockRetry) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR)) {
        heldFolders.erase(folder);
        return true;
      }
      if (waited >= wait) break;
      PauseBeforeRetry();
    }
    if (waits) heldFolders[folder] = Clock::now() + LockWait();
    return false;
  }

  int fd_ = -1;
  bool held_ = true;
};

}  // namespace

std::chrono::milliseconds SetSettingsLockWait(std::chrono::milliseconds wait) {
  return std::exchange(LockWait(), wait);
}

SettingsLockPause SetSettingsLockPause(SettingsLockPause pause) { return std::exchange(LockPause(), std::move(pause)); }

IniWriteFault SetIniWriteFault(IniWriteFault fault) {
  IniWriteFault previous = std::move(WriteFault());
  WriteFault() = std::move(fault);
  return previous;
}

IniWriteWatch::IniWriteWatch(const std::string& fileName)
    : path_(winapi::NativePath(fileName)), written_(IniWriteWatch::WrittenTo(path_)) {
  if (!written_) written_ = std::make_shared<std::vector<Change>>();
  LiveWatches().push_back(this);
}

IniWriteWatch::~IniWriteWatch() { std::erase(LiveWatches(), this); }

std::shared_ptr<std::vector<IniWriteWatch::Change>> IniWriteWatch::WrittenTo(const std::string& path) {
  for (const IniWriteWatch* watch : LiveWatches())
    if (watch->path_ == path) return watch->written_;
  return nullptr;
}

TIniFile::TIniFile(const std::string& fileName) : path_(winapi::NativePath(fileName)) {}

std::vector<std::string> TIniFile::ReadLines() const {
  int unread = 0;  // a file that cannot be read reads as defaults
  winapi::OriginalFile read;
  std::vector<std::string> lines = ReadSettingsLines(winapi::ReplacedFile(path_), unread, read);
  if (const auto written = IniWriteWatch::WrittenTo(path_))
    for (const auto& change : *written) change(lines);
  return lines;
}

bool TIniFile::Rewrite(const std::function<bool(std::vector<std::string>&)>& change) const {
  std::string refusal;
  const int error = RewriteFile(change, refusal);
  if (error != 0) return ReportWriteFailure(error, refusal);
  Remember(change);
  return true;
}

int TIniFile::RewriteFile(const std::function<bool(std::vector<std::string>&)>& change,
                          std::string& refusal) const {
  const winapi::ReplacedPath target = winapi::ReplacedFile(path_);
  refusal = target.refusal;
  if (target.error != 0) return target.error;
  const FolderLock lock(target);
  if (!lock.Held()) return winapi::kHeldByAnotherProgram;
  int readError = 0;
  winapi::OriginalFile read;
  std::vector<std::string> lines = ReadSettingsLines(target, readError, read);
  // Written from what could not be read, the file would lose everything but this change.
  if (readError != 0 && readError != ENOENT) return readError;
  if (!change(lines)) return 0;
  if (const int injected = WriteFault() ? WriteFault()(path_) : 0; injected != 0) return injected;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return winapi::ReplaceFileContent(target, text, read);
}

bool TIniFile::ReportWriteFailure(int error, std::string reason) const {
  if (reason.empty()) reason = winapi::FileErrorText(error);
  std::shared_ptr<IniWriteFailure> failure;
  for (IniWriteWatch* watch : LiveWatches()) {
    if (watch->path_ != path_ || watch->failure_) continue;
    if (!failure) failure = std::make_shared<IniWriteFailure>(IniWriteFailure{path_, error, reason});
    watch->failure_ = failure;
  }
  return false;
}

void TIniFile::Remember(const std::function<bool(std::vector<std::string>&)>& change) const {
  if (const auto written = IniWriteWatch::WrittenTo(path_)) written->push_back(change);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  std::vector<std::string> lines = ReadLines();
  auto span = FindSection(lines, section);
  if (!span) return defaultValue;
  auto at = FindKey(lines, *span, key);
  if (!at) return defaultValue;
  return ParseEntry(lines[*at])->value;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key,
                          int defaultValue) const {
  return ParseDecimal(ReadString(section, key, "")).value_or(defaultValue);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key,
                        bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return ReportWriteFailure(EINVAL);
  // Kept by value: a live watch replays it at every read.
  return Rewrite([section, key, value](std::vector<std::string>& lines) {
    std::string line = key + "=" + value;
    auto span = FindSection(lines, section);
    if (!span) {
      lines.push_back("[" + section + "]");
      lines.push_back(line);
    } else if (auto at = FindKey(lines, *span, key)) {
      // Keep the key's spelling as the file has it.
      lines[*at] = ParseEntry(lines[*at])->key + "=" + value;
    } else {
      size_t insert = span->end;
      while (insert > span->header + 1 && Trim(lines[insert - 1]).empty()) --insert;
      lines.insert(lines.begin() + static_cast<long>(insert), line);
    }
    return true;
  });
}

bool TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  return WriteString(section, key, std::to_string(value));
}

bool TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const {
  return FindSection(ReadLines(), section).has_value();
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  std::vector<std::string> lines = ReadLines();
  auto span = FindSection(lines, section);
  return span && FindKey(lines, *span, key);
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  std::vector<std::string> lines = ReadLines();
  auto span = FindSection(lines, section);
  if (!span) return keys;
  for (size_t i = span->header + 1; i < span->end; ++i) {
    if (auto entry = ParseEntry(lines[i])) keys.push_back(entry->key);
  }
  return keys;
}

bool TIniFile::EraseSection(const std::string& section) {
  return Rewrite([section](std::vector<std::string>& lines) { return EraseSpan(lines, section); });
}

bool TIniFile::ReplaceSection(const std::string& section,
                              const std::function<SectionEntries(const SectionValue& value)>& entries) {
  if (HasLineBreak(section)) return ReportWriteFailure(EINVAL);
  int refused = 0;
  SectionEntries made;
  std::string refusal;
  const int error = RewriteFile([&](std::vector<std::string>& lines) {
    const SectionValue value = [&](const std::string& key) {
      const auto span = FindSection(lines, section);
      const auto at = span ? FindKey(lines, *span, key) : std::nullopt;
      return at ? ParseEntry(lines[*at])->value : std::string();
    };
    made = entries(value);
    if (std::any_of(made.begin(), made.end(), [](const auto& entry) {
          return HasLineBreak(entry.first) || HasLineBreak(entry.second);
        })) {
      refused = EINVAL;
      return false;
    }
    return PutSection(lines, section, made);
  }, refusal);
  if (refused != 0) return ReportWriteFailure(refused);
  if (error != 0) return ReportWriteFailure(error, refusal);
  // What was made, not the making: a replay must not ask for the entries again.
  Remember([section, made](std::vector<std::string>& lines) { return PutSection(lines, section, made); });
  return true;
}

bool TIniFile::DeleteKey(const std::string& section, const std::string& key) {
  return Rewrite([section, key](std::vector<std::string>& lines) {
    auto span = FindSection(lines, section);
    if (!span) return false;
    auto at = FindKey(lines, *span, key);
    if (!at) return false;
    lines.erase(lines.begin() + static_cast<long>(*at));
    return true;
  });
}
