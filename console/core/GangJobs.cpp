#include "console/core/GangJobs.h"

#include <utility>

#include "buffer/core/FileChecks.h"
#include "buffer/core/HexText.h"
#include "buffer/core/LoadDialogRules.h"
#include "console/core/LinkState.h"
#include "platform/winapi/IniFile.h"
#include "platform/winapi/MessageBox.h"
#include "platform/winapi/Paths.h"

namespace console {

namespace {

constexpr int32_t kFillByte = 0xFF;
// The result that shows "Time out".
constexpr int kNoVerdict = 0;

}  // namespace

// Marks a stretch in which boxes may run loops of their own.
class GangJobs::Inside {
 public:
  explicit Inside(int& depth) : depth_(depth) { ++depth_; }
  ~Inside() { --depth_; }
  Inside(const Inside&) = delete;
  Inside& operator=(const Inside&) = delete;

 private:
  int& depth_;
};

bool WriteJobLoadKeys(const std::string& settingsPath, const std::string& path, int32_t size) {
  TIniFile ini(settingsPath);
  const char* section = buffer::kLoadDlgSection;
  // The end is the file's last byte, so exactly the file is placed.
  bool written = ini.WriteInteger(section, "SourceSAdd", 0);
  written = written && ini.WriteInteger(section, "SourceEAdd", size - 1);
  written = written && ini.WriteInteger(section, "DistSAdd", 0);
  written = written && ini.WriteInteger(section, "UserFill", kFillByte);
  written = written && ini.WriteInteger(section, "Format", 0);
  written = written && ini.WriteInteger(section, "UnuserFillCheck", 1);
  written = written && ini.WriteString(section, "Name", path);
  written = written && ini.WriteString(section, "OK", "1");
  return written && ini.WriteInteger(section, "EvenOdd", 0);
}

bool GangJobs::Start(JobQueue& queue, const std::string& settingsPath) {
  if (queue.empty() || running_ || !site_.MayStartJob()) return false;
  const Inside inside(inside_);
  const QueuedFile file = queue.front();
  const std::string path = file.Path();
  const std::optional<int32_t> size =
      buffer::CheckFileExists(path, false) ? buffer::ReadFileSize(path) : std::nullopt;
  if (!size) {
    ShowBox(kFileMissingText, kWrongCaption);
    return false;
  }
  // The load reads the name back from the settings file: a name it cannot carry whole would
  // load another file, or none.
  if (!winapi::SettingsCarryName(path, winapi::NameSource::Picked)) {
    ShowBox(buffer::UnstorableNameText(path), buffer::kUnstorableNameCaption);
    return false;
  }
  // An empty file would leave the last file's data in the buffer for this job.
  if (*size == 0) {
    ShowBox(kFileEmptyText, kWrongCaption);
    return false;
  }
  if (!LoadJobFile(settingsPath, path, *size)) return false;
  const uint32_t sum = site_.ShowBufferInfo();
  rows_.push_back({file.name, buffer::FormatHex(sum, 8), kProcessingStatus});
  site_.PressEnter();
  queue.PopFront();
  BeginJob();
  return true;
}

bool GangJobs::LoadJobFile(const std::string& settingsPath, const std::string& path, int32_t size) {
  // The load reads back the keys written here, whatever another program writes meanwhile.
  const IniWriteWatch writes(settingsPath);
  if (!WriteJobLoadKeys(settingsPath, path, size)) {
    // The load would read another file's name.
    IniWriteFailure* failure = writes.Failure();
    if (failure) failure->told = true;
    const std::string reason = failure ? failure->reason + "\n" : "";
    ShowBox("\nCan NOT write the load settings\n" + settingsPath + "\n" + reason + "\n", kWrongCaption);
    return false;
  }
  return site_.LoadFile();
}

bool GangJobs::ReDo() {
  if (rows_.empty() || running_ || !site_.MayStartJob()) return false;
  ResultRow row = rows_.back();
  row.status = kProcessingStatus;
  rows_.push_back(std::move(row));
  site_.PressEnter();
  BeginJob();
  return true;
}

void GangJobs::BeginJob() {
  running_ = true;
  jobElapsed_ = 0;
  timerEnabled_ = true;
  enterOffered_ = false;
  enterTaken_ = false;
}

void GangJobs::EndJob(int result) {
  rows_.back().status = StatusForResult(result);
  running_ = false;
  timerEnabled_ = false;
}

void GangJobs::SetJobResult(int result) {
  // The earlier run, when there is one, has reported now, whichever row waits.
  const bool earlierRun = std::exchange(earlierRunUnreported_, false);
  // A result that comes when no job runs belongs to no row.
  if (!running_ || rows_.empty()) {
    timerEnabled_ = false;
    return;
  }
  // Before the programmer took this job's ENTER it comes from another run: the job waits on.
  if (!enterTaken_) return;
  // The programmer took this job's ENTER while the earlier run went on, and dropped it or ran
  // it: the verdict cannot be told apart, so the user runs the job again.
  EndJob(earlierRun ? kNoVerdict : result);
}

void GangJobs::KeyOffered(int32_t key, bool sent) {
  if (key != kEnterKey) return;
  if (!running_) {
    // It may start a run whose result comes while the next job waits.
    earlierRunUnreported_ = true;
    return;
  }
  enterOffered_ = true;
  enterTaken_ = enterTaken_ || sent;
}

void GangJobs::DataFetched() {
  // A run that fetches before the running job's ENTER went out is another's.
  if (!running_ || !enterOffered_) earlierRunUnreported_ = true;
}

void GangJobs::TimeOut() {
  // Its ENTER may have started a run all the same, whose result is still to come.
  if (enterOffered_) earlierRunUnreported_ = true;
  EndJob(kNoVerdict);
}

bool GangJobs::SameJob(uint32_t generation) const { return running_ && site_.JobGeneration() == generation; }

void GangJobs::TimeOutTick(uint32_t interval, std::string_view timeOutText) {
  timerEnabled_ = false;
  if (!running_) return;
  const Inside inside(inside_);
  jobElapsed_ = SaturatingAdd(jobElapsed_, interval);
  const uint32_t limit = JobTimeOutMs(timeOutText);
  if (jobElapsed_ > limit) {
    // A result may come while a box is open: then the job is over and this tick has no say.
    const uint32_t generation = site_.JobGeneration();
    ShowBox(kTimeOutText, kTimeOutCaption);
    if (!SameJob(generation)) return;
    if (!site_.LinkConnected()) {
      // The job is over for the user from this box on, though the link ticks while it is open:
      // its run must not start once the cable is back.
      site_.WithdrawEnter();
      ShowBox(kMissingConnectionText, kErrorCaption);
      if (SameJob(generation)) TimeOut();
      return;
    }
    jobElapsed_ = 0;
  } else {
    bar_ = TimeOutBarFor(jobElapsed_, limit, bar_.colour);
  }
  timerEnabled_ = true;
}

bool GangJobs::TestRound(bool testChecked, bool modalOpen, JobQueue& queue, const std::string& settingsPath) {
  if (!testChecked || running_ || modalOpen || inside_ > 0) return false;
  return Start(queue, settingsPath);
}

void GangJobs::ShowBox(const std::string& text, const char* caption) {
  const Inside inside(inside_);
  winapi::MessageBox(nullptr, text, caption, winapi::MB_OK);
}

std::optional<std::string> CheckTimeOutEntry(std::string_view text) {
  if (TimeOutTextAccepted(text)) return std::nullopt;
  winapi::MessageBox(nullptr, kInputErrorText, kErrorCaption, winapi::MB_OK);
  return std::string(kDefaultTimeOutText);
}

}  // namespace console
