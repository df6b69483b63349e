#pragma once
// GANG TOOLS' side of a fault run: jobs on the console's Qt-free cores, one after another
// through the virtual programmer in its AUTO FROM PC mode, while the cable is pulled out and
// put back, frames are damaged at random points and the programmer is now and then switched
// off and on. Time passes in seconds of 16 link ticks and one time-out tick; a box lets the
// link tick for a second before it is answered. Every row is judged against what the
// programmer did: a row that says "Finished" or "Fail" must hold the verdict of the run its own
// ENTER started (and "Finished" the chips its own data), and no run may start for a job that
// has ended.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/faultrun/Cable.h"
#include "bench/faultrun/ConsoleRounds.h"
#include "bench/faultrun/FaultPlan.h"
#include "bench/faultrun/Tally.h"
#include "console/core/ConnectionDisplay.h"
#include "console/core/GangJobs.h"
#include "programmer/Firmware.h"
#include "tests/support/RecordingTransferSite.h"

namespace faultrun {

// The console's handlers, telling the jobs what the programmer was seen doing and handing on
// each result whose acknowledge went out.
class GangHandlers : public CoreHandlers {
 public:
  GangHandlers(console::LinkState& state, console::TransferSite& site, console::GangJobs& jobs,
               std::function<void(int)> takeResult)
      : CoreHandlers(state, site), jobs_(jobs), takeResult_(std::move(takeResult)) {}
  void GetKeyCodeCommand() override;
  void QZGetProgramDataCommand(qzlink::LinkPacket p) override;
  void QZGetProgramDataSegmentCommand(qzlink::LinkPacket p) override;
  void QZSendStatusDataCommandA7(qzlink::LinkPacket p) override;

 private:
  console::GangJobs& jobs_;
  std::function<void(int)> takeResult_;
};

class GangRounds : public console::GangJobSite {
 public:
  GangRounds(Cable& cable, Tally& tally, std::mt19937_64& random);
  ~GangRounds() override;

  // Runs jobs until `rows` rows have their status, then judges the rows.
  void Run(uint64_t rows);

  bool MayStartJob() override { return console::MayStartJob(state_); }
  uint32_t JobGeneration() const override { return state_.JobGeneration; }
  bool LoadFile() override;
  uint32_t ShowBufferInfo() override { return 0; }
  void PressEnter() override;
  void WithdrawEnter() override;
  bool LinkConnected() const override { return display_.caption == console::kConnectingCaption; }

 private:
  struct Programmer {
    explicit Programmer(uint32_t chipSize) : firmware(wire, chipSize) { wire.SetListener(&firmware); }
    programmer::DeviceLink wire;
    programmer::Firmware firmware;
  };

  void WriteFiles();
  void PowerOn();
  // One second; a job may start at its end when `moreJobs`.
  void Second(bool moreJobs);
  void Tick();
  void PlanFault();
  void EndFault();
  void PullCable(uint32_t seconds);
  void PutCableBack();
  void StartJobs();
  void NoteRunsStarted();
  void TakeResult(int result);
  // Counts the rows by status.
  void JudgeRows();
  std::string RowText(size_t row) const;
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(random_() % n); }

  Cable& cable_;
  Tally& tally_;
  std::mt19937_64& random_;
  FaultPlan plan_;
  std::optional<FaultKind> fault_;
  std::filesystem::path folder_;
  std::string settings_;
  std::vector<console::QueuedFile> files_;
  std::unique_ptr<Programmer> programmer_;
  RecordingTransferSite site_;
  console::LinkState state_;
  console::ConnectionDisplay display_;
  console::GangJobs jobs_{*this};
  GangHandlers handlers_;
  console::JobQueue queue_;
  uint32_t cableOutSeconds_ = 0;
  // The seconds the last row has been waiting for its end.
  size_t waitingRow_ = SIZE_MAX;
  uint32_t waitingSeconds_ = 0;
  uint64_t seconds_ = 0;
  // What the judge keeps: the row of the ENTER last pressed, the buffer each row's run should
  // have fetched, the row whose ENTER started each run (by its number since the first
  // power-on), and the run numbers of earlier power-ons.
  size_t pressedRow_ = SIZE_MAX;
  std::vector<std::vector<uint8_t>> rowImages_;
  std::vector<size_t> runs_;
  size_t runOffset_ = 0;
};

}  // namespace faultrun
