#pragma once
// Profile (INI) files with the semantics the programs were written against: section and key
// names compare without case, values are trimmed on read, integers are decimal with the
// default for anything else, a missing file reads as defaults, and every call reads or
// writes the file itself, so a write by one form is seen by the next read of another.
//
// A settings file lies in a folder other users and programs share, so it is untrusted input:
// anything but a regular file (a FIFO, a device) reads as missing and is never written, a
// file is read only up to a bound, and a rewrite waits only so long for another program.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TIniFile {
 public:
  explicit TIniFile(const std::string& fileName);

  const std::string& FileName() const { return path_; }

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

  // Replaces the value in place when the key exists; otherwise appends the key to its
  // section, or the section to the file. Returns false when the file cannot be written; the
  // file then holds exactly what it held before, and every IniWriteWatch of it hears why.
  // A name or value holding a line break would write lines of its own: it is refused
  // (EINVAL) like any other failed write. So is a rewrite of a file that exists but could
  // not be read, which would lose what it holds.
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInteger(const std::string& section, const std::string& key, int value);
  bool WriteBool(const std::string& section, const std::string& key, bool value);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // The key names of a section, in file order.
  std::vector<std::string> ReadSection(const std::string& section) const;
  bool EraseSection(const std::string& section);
  using SectionEntries = std::vector<std::pair<std::string, std::string>>;
  // A value of the section as the file holds it at the rewrite, "" for none.
  using SectionValue = std::function<std::string(const std::string& key)>;
  // The section, with the keys and values `entries` makes of what it holds at the rewrite,
  // moved to the end of the file in one rewrite (none left when there are none): a failure
  // keeps the old section whole, and another program's write made since this one last read
  // the file is seen rather than undone.
  bool ReplaceSection(const std::string& section,
                      const std::function<SectionEntries(const SectionValue& value)>& entries);
  bool DeleteKey(const std::string& section, const std::string& key);

 private:
  std::vector<std::string> ReadLines() const;
  // One read, change and rewrite of the file that no other program's rewrite interleaves
  // with. `change` returns false when the file needs no rewrite.
  bool Rewrite(const std::function<bool(std::vector<std::string>&)>& change) const;
  // 0, or the errno value of the step of Rewrite that failed.
  int RewriteFile(const std::function<bool(std::vector<std::string>&)>& change, std::string& refusal) const;
  // Tells every live watch of this file of a failed write; returns false.
  bool ReportWriteFailure(int error, std::string reason = {}) const;
  // A change that was written, kept for the reads of the live watches of this file.
  void Remember(const std::function<bool(std::vector<std::string>&)>& change) const;

  std::string path_;
};

// A write of a settings file that failed: the file and the errno value that says why.
struct IniWriteFailure {
  std::string file;
  int error = 0;
  // Why, in the words a box gives the user.
  std::string reason;
  // Set once the user has been told, so commands nested in one another tell it once.
  bool told = false;
};

// Watches the writes of one settings file while it lives, so that a command can refuse to
// act on what the file held before a write that did not happen. Watches may nest: each
// hears of every failure made while it lives, and all of them share one record of it.
//
// A watch is also the command's own view of the file. Another program started in the same
// folder may rewrite it between this program's writes and reads (its dialog opening with
// OK=0, its own answers), so while a watch lives, every read of the file answers what this
// program wrote since the outermost watch began, over what the file holds: a command acts on
// its own dialog's answers. The file is still written at once, so the next start offers them.
class IniWriteWatch {
 public:
  explicit IniWriteWatch(const std::string& fileName);
  ~IniWriteWatch();
  IniWriteWatch(const IniWriteWatch&) = delete;
  IniWriteWatch& operator=(const IniWriteWatch&) = delete;

  // The first failed write of the file since the watch began, nullptr while there is none.
  IniWriteFailure* Failure() const { return failure_.get(); }

 private:
  friend class TIniFile;
  using Change = std::function<bool(std::vector<std::string>& lines)>;
  std::string path_;
  std::shared_ptr<IniWriteFailure> failure_;
  // The changes of the outermost live watch of the file at `path`, nullptr when none lives.
  static std::shared_ptr<std::vector<Change>> WrittenTo(const std::string& path);

  // The changes this program made to the file, in order, shared by nested watches.
  std::shared_ptr<std::vector<Change>> written_;
};

// Called before every write of a settings file with its path: the errno value to fail the
// write with, 0 to let it run. For tests, which run as a user that file modes do not stop.
using IniWriteFault = std::function<int(const std::string& path)>;
// Returns the previous fault.
IniWriteFault SetIniWriteFault(IniWriteFault fault);

// How long a rewrite waits while another program holds the lock on its file's folder. Other
// programs' rewrites take milliseconds; past this, the write fails as held by another
// program, and further rewrites of that folder try once, without waiting, for as long again,
// so a command of many writes keeps the window still no longer.
inline constexpr std::chrono::milliseconds kSettingsLockWait{3000};
// Replaces the wait (tests, which must not wait seconds); returns the previous one.
std::chrono::milliseconds SetSettingsLockWait(std::chrono::milliseconds wait);
// Each pause between two tries of a held lock; the wait ends once the pauses add up to it.
// Tests replace the pause so that they count the time held without spending it; nullptr
// restores sleeping. Returns the previous one.
using SettingsLockPause = std::function<void(std::chrono::milliseconds pause)>;
SettingsLockPause SetSettingsLockPause(SettingsLockPause pause);
