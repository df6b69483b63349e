#pragma once
// GANG TOOLS' jobs without widgets: Start loads the first queued file into the buffer and
// presses ENTER on the programmer, ReDo presses it again on what the buffer holds, the
// programmer's result (or the time-out) ends the job in its result row. The form mirrors the
// state after every call: the rows, the buttons (off while a job runs), the time-out timer and
// its bar.
//
// The programmer's result names no run. A job takes it only when it can be the run that the
// job's own ENTER started: the programmer took that ENTER, and no earlier run that the console
// saw start (by an ENTER, or by a fetch of the buffer) may still report. Otherwise a job would
// record a run that began before its Start, on other data, as its own.
//
// The boxes shown here run loops of their own, in which the link keeps ticking: a result may
// arrive, and with it a new job could start. So the time-out tick notes the job generation
// before each box and leaves everything alone when the job has ended or changed meanwhile.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/core/GangQueue.h"
#include "console/core/GangReport.h"
#include "console/core/GangTimeOut.h"

namespace console {

// What a job needs from the program around it.
class GangJobSite {
 public:
  virtual ~GangJobSite() = default;
  // False while a link transaction runs; a true answer counts a new job generation.
  virtual bool MayStartJob() = 0;
  virtual uint32_t JobGeneration() const = 0;
  // Reads the file [LoadDlg] names and places it in the buffer with reports and messages
  // off; after it, transfers send bytes, not fuses, whatever the outcome. False when the
  // file was not placed: the load road has shown its own boxes then.
  virtual bool LoadFile() = 0;
  // The information page brought up to date; gives the checksum of the load.
  virtual uint32_t ShowBufferInfo() = 0;
  virtual void PressEnter() = 0;
  // The ENTER PressEnter stored is no longer pending, unless the programmer took it or the
  // user pressed a key since.
  virtual void WithdrawEnter() = 0;
  // The connection panel says "Connecting".
  virtual bool LinkConnected() const = 0;
};

inline constexpr const char* kFileMissingText = "\nCan NOT Find file\nPlease check the path of file\n\n";
inline constexpr const char* kFileEmptyText = "\nThe file is empty\nPlease check the file\n\n";
inline constexpr const char* kWrongCaption = "Wrong";
inline constexpr const char* kTimeOutText = "Time out!!\n\nChecking connection..";
inline constexpr const char* kTimeOutCaption = "Warning";
inline constexpr const char* kMissingConnectionText = " Missing connection!! ";
inline constexpr const char* kErrorCaption = "Error";
inline constexpr const char* kInputErrorText = "Input error !";

class GangJobs {
 public:
  explicit GangJobs(GangJobSite& site) : site_(site) {}

  const std::vector<ResultRow>& rows() const { return rows_; }
  // A job runs: Start, Delete, Delete All and ReDo are off.
  bool running() const { return running_; }
  bool timerEnabled() const { return timerEnabled_; }
  // Milliseconds of the running job.
  uint32_t JobElapsed() const { return jobElapsed_; }
  const TimeOutBar& bar() const { return bar_; }

  // The first queued file's job; it leaves the queue when it started. The [LoadDlg] keys go
  // to the settings file at `settingsPath`.
  bool Start(JobQueue& queue, const std::string& settingsPath);
  // The last row's job again, on the buffer as it is.
  bool ReDo();
  // The programmer's result (1 passed, -1 failed, 0 no verdict). It ends the running job when
  // it can be the run of the job's ENTER: with its verdict, or as "Time out" when an earlier
  // run may have sent it. A result before the job's ENTER was taken leaves the job waiting.
  void SetJobResult(int result);
  // The programmer was sent a reply to its key request carrying `key`; `sent` false when the
  // reply failed, and may have reached it all the same.
  void KeyOffered(int32_t key, bool sent);
  // The programmer asked for the buffer's data (0xA3, 0xA6).
  void DataFetched();
  // One tick of the time-out timer, `interval` milliseconds after the last.
  void TimeOutTick(uint32_t interval, std::string_view timeOutText);
  // One round of the test timer: Start when "test" is checked and no job runs, unless a
  // modal window is open (`modalOpen`) or a box of this class is.
  bool TestRound(bool testChecked, bool modalOpen, JobQueue& queue, const std::string& settingsPath);

 private:
  class Inside;
  void ShowBox(const std::string& text, const char* caption);
  // Writes the [LoadDlg] keys of the file and loads it; false, after a box, when it was not
  // placed.
  bool LoadJobFile(const std::string& settingsPath, const std::string& path, int32_t size);
  void BeginJob();
  void EndJob(int result);
  // The time-out ends the job with its link down, its ENTER taken back.
  void TimeOut();
  bool SameJob(uint32_t generation) const;

  GangJobSite& site_;
  std::vector<ResultRow> rows_;
  bool running_ = false;
  bool timerEnabled_ = false;
  uint32_t jobElapsed_ = 0;
  // The running job's ENTER: a reply carried it (perhaps not whole), and one went out whole.
  bool enterOffered_ = false;
  bool enterTaken_ = false;
  // A run that no running job owns may still send its result.
  bool earlierRunUnreported_ = false;
  TimeOutBar bar_;
  int inside_ = 0;  // Start, a tick or a box of ours is under way
};

// The time-out edit's check: nothing when the text stands; otherwise the "Input error !" box
// has been shown and the text to put in its place is given.
std::optional<std::string> CheckTimeOutEntry(std::string_view text);

// Writes the [LoadDlg] keys of a job's load: the whole file at address 0, automatic detection,
// 0xFF for the rest of the buffer. False when the settings file cannot be written.
bool WriteJobLoadKeys(const std::string& settingsPath, const std::string& path, int32_t size);

}  // namespace console
