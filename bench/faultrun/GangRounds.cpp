#include "bench/faultrun/GangRounds.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "buffer/core/LoadDialogRules.h"
#include "console/core/CommandPayloads.h"
#include "console/core/PanelInput.h"
#include "link/Io_1.h"
#include "link/Transaction.h"
#include "platform/portio/VirtualPortBackend.h"
#include "platform/winapi/IniFile.h"
#include "platform/winapi/ScriptedMessageBoxes.h"

namespace faultrun {

namespace {

constexpr uint32_t kBase = portio::VirtualPortBackend::kDefaultBase;
constexpr uint32_t kChipSize = 0x2000;
constexpr int kFiles = 6;
constexpr uint32_t kTicksPerSecond = 16;
constexpr uint32_t kTickMs = 60;
constexpr uint32_t kTimeOutMs = 1000;
constexpr const char* kTimeOutText = "2";
// The accesses of a second over which a fault is spread: its polls and a few short commands.
constexpr uint64_t kFaultWindow = 1000;
// One in this many seconds has a wire fault, or (while it is in) the cable pulled out for
// some seconds, or the programmer switched off and on.
constexpr uint32_t kFaultOdds = 2;
constexpr uint32_t kPullOdds = 12;
constexpr uint32_t kPowerCycleOdds = 1000;
constexpr uint32_t kLongestPull = 8;
// A job waiting this long lost its ENTER or its result with the link up, or the programmer
// hangs on a command it sent damaged, and it would wait for good: the user switches the
// programmer off and, some seconds later, on again, so that the time-out ends the job.
constexpr uint32_t kStuckSeconds = 40;
// Seconds a job may take on average before the run counts as stuck.
constexpr uint64_t kSecondsPerJobBound = 200;

}  // namespace

void GangHandlers::GetKeyCodeCommand() {
  CoreHandlers::GetKeyCodeCommand();
  jobs_.KeyOffered(keyReply[0], acknowledged);
}

void GangHandlers::QZGetProgramDataCommand(qzlink::LinkPacket p) {
  jobs_.DataFetched();
  CoreHandlers::QZGetProgramDataCommand(std::move(p));
}

void GangHandlers::QZGetProgramDataSegmentCommand(qzlink::LinkPacket p) {
  jobs_.DataFetched();
  CoreHandlers::QZGetProgramDataSegmentCommand(std::move(p));
}

void GangHandlers::QZSendStatusDataCommandA7(qzlink::LinkPacket p) {
  CoreHandlers::QZSendStatusDataCommandA7(std::move(p));
  if (acknowledged) takeResult_(console::JobResultFromPayload(qzlink::PacketPayload(*handed)));
}

GangRounds::GangRounds(Cable& cable, Tally& tally, std::mt19937_64& random)
    : cable_(cable),
      tally_(tally),
      random_(random),
      plan_(cable, random),
      site_(kChipSize),
      handlers_(state_, site_, jobs_, [this](int result) { TakeResult(result); }) {
  state_.LptBase = kBase;
  char folder[] = "/tmp/fault_run_gang.XXXXXX";
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("cannot make a folder for the GANG jobs' files");
  folder_ = folder;
  settings_ = (folder_ / "History.ini").string();
  WriteFiles();
  cable_.DropPlan();
  cable_.Plug();
  PowerOn();
}

GangRounds::~GangRounds() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void GangRounds::WriteFiles() {
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "job" + std::to_string(i) + ".bin";
    std::vector<char> bytes(0x100 + Below(kChipSize - 0x100));
    for (char& b : bytes) b = static_cast<char>(random_());
    std::ofstream(folder_ / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    files_.push_back({name, folder_.string()});
  }
}

// A programmer fresh from power-on, of a kind picked at random; its menu choice goes with the
// next key, so that ENTER starts AUTO FROM PC.
void GangRounds::PowerOn() {
  programmer_ = std::make_unique<Programmer>(kChipSize);
  runOffset_ = runs_.size();
  programmer::FirmwareSettings& settings = programmer_->firmware.settings();
  settings.jobPolls = 8 + Below(50);
  settings.block = 0x100u << Below(4);
  settings.segments = Below(4) == 0;
  settings.segmentLength = 0x400u << Below(3);
  settings.failEvery = 2 + Below(5);
  const std::vector<std::string>& items = programmer_->firmware.menu().items();
  state_.MenuSelection = static_cast<int32_t>(
      std::find(items.begin(), items.end(), programmer::kAutoFromPcItem) - items.begin());
  cable_.Attach(&programmer_->wire);
}

void GangRounds::Run(uint64_t rows) {
  winapi::ScriptedMessageBoxes boxes;
  // A box stays open for a second, in which the link ticks on; the user may put the cable back
  // while the "Missing connection" box is open.
  boxes.WhileShown([this](const winapi::ShownBox& box) {
    if (box.caption == console::kErrorCaption && cableOutSeconds_ > 0 && Below(2) == 0) PutCableBack();
    for (uint32_t i = 0; i < kTicksPerSecond; ++i) Tick();
  });
  const uint64_t limit = seconds_ + rows * kSecondsPerJobBound;
  while ((jobs_.rows().size() < rows || jobs_.running()) && seconds_ < limit) {
    Second(jobs_.rows().size() < rows);
    boxes.Clear();
  }
  if (jobs_.running()) tally_.Problem(tally_.recoveryFailures, "GANG: " + RowText(jobs_.rows().size() - 1) + " never ended");
  JudgeRows();
}

void GangRounds::Second(bool moreJobs) {
  ++seconds_;
  const bool sameJob = jobs_.running() && waitingRow_ + 1 == jobs_.rows().size();
  waitingSeconds_ = sameJob ? waitingSeconds_ + 1 : 0;
  waitingRow_ = jobs_.rows().size() - 1;
  if (Below(kPowerCycleOdds) == 0 || waitingSeconds_ == kStuckSeconds) {
    // While it is off the programmer answers nothing, as with the cable out.
    PowerOn();
    PullCable(kLongestPull);
  } else if (cableOutSeconds_ > 0) {
    if (--cableOutSeconds_ == 0) cable_.Plug();
  } else if (Below(kPullOdds) == 0) {
    PullCable(1 + Below(kLongestPull));
  }
  const bool faulty = Below(kFaultOdds) == 0;
  if (faulty) PlanFault();
  for (uint32_t i = 0; i < kTicksPerSecond; ++i) Tick();
  if (faulty) EndFault();
  if (jobs_.timerEnabled()) jobs_.TimeOutTick(kTimeOutMs, kTimeOutText);
  if (moreJobs) StartJobs();
}

// One link tick as the main form runs it: the poll, the programmer's command, the display.
void GangRounds::Tick() {
  handlers_.sent.clear();
  try {
    cable_.BeginCall(kCallCap);
    const int poll = qzlink::PollDevice(kBase, console::PollCodeFor(state_));
    if (poll == qzlink::kPollHasCommand)
      qzlink::ABCProcessOne(*qzlink::BuildPacket(qzlink::kRequestCode, {}, 4), kBase, handlers_);
    console::CountPollResult(state_, display_, poll, kTickMs);
  } catch (const CallOverrun&) {
    tally_.Problem(tally_.overruns,
                   "a GANG link tick was stopped after " + std::to_string(cable_.EndCall().accesses) + " accesses");
  }
  NoteRunsStarted();
}

void GangRounds::PlanFault() {
  fault_ = static_cast<FaultKind>(Below(kFaultKinds));
  plan_.Plan(*fault_, programmer_->wire.faults(), kConsoleSide, kFaultWindow);
}

void GangRounds::EndFault() {
  cable_.DropPlan();
  if (cableOutSeconds_ == 0) cable_.Plug();
  if (plan_.Happened(programmer_->wire.faults())) ++tally_.faults[FaultName(*fault_)];
  programmer_->wire.faults().Clear();
}

void GangRounds::PullCable(uint32_t seconds) {
  cableOutSeconds_ = seconds;
  cable_.Unplug();
}

void GangRounds::PutCableBack() {
  cableOutSeconds_ = 0;
  cable_.Plug();
}

// The "test" repeat every third second; between its rounds the user now and then starts the
// next job or repeats the last by hand.
void GangRounds::StartJobs() {
  if (jobs_.running()) return;
  if (queue_.empty()) queue_.Add(files_);
  if (seconds_ % 3 == 0) {
    jobs_.TestRound(true, false, queue_, settings_);
  } else if (Below(4) == 0) {
    if (Below(3) == 0) {
      jobs_.ReDo();
    } else {
      jobs_.Start(queue_, settings_);
    }
  }
}

bool GangRounds::LoadFile() {
  const std::string path = TIniFile(settings_).ReadString(buffer::kLoadDlgSection, "Name", "");
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  site_.data.Create(kChipSize, 0xFF);
  const buffer::BufferLock lock(site_.data);
  std::copy(bytes.begin(), bytes.end(), lock.data());
  state_.JedecSendMode = 0;
  return true;
}

void GangRounds::PressEnter() {
  console::PressJobKey(state_, console::kEnterKey);
  pressedRow_ = jobs_.rows().size() - 1;
  rowImages_.resize(jobs_.rows().size());
  rowImages_.back() = site_.Bytes(0, kChipSize);
}

void GangRounds::WithdrawEnter() { console::WithdrawJobKey(state_); }

// The programmer starts a run only on an ENTER, and the only ENTER here is the one last pressed.
void GangRounds::NoteRunsStarted() {
  while (runs_.size() < runOffset_ + programmer_->firmware.jobsRun()) {
    if (!jobs_.running() || pressedRow_ + 1 != jobs_.rows().size())
      tally_.Problem(tally_.runsWithoutRow, "GANG: the programmer ran " + RowText(pressedRow_) + " after it ended");
    runs_.push_back(pressedRow_);
  }
}

// The result the console took comes from the programmer's latest run: it starts no other
// before it has sent it.
void GangRounds::TakeResult(int result) {
  const bool wasRunning = jobs_.running();
  const size_t row = jobs_.rows().size() - 1;
  jobs_.SetJobResult(result);
  if (!wasRunning || jobs_.running()) return;
  const uint32_t runsSincePowerOn = programmer_->firmware.jobsRun();
  const size_t run = runsSincePowerOn == 0 ? SIZE_MAX : runOffset_ + runsSincePowerOn - 1;
  const bool own = run < runs_.size() && runs_[run] == row;
  const std::string& status = jobs_.rows()[row].status;
  if (status == console::kTimeOutStatus) {
    if (own && result != 0) ++tally_.gangOwnVerdictsTimedOut;
    return;
  }
  const bool chipsHoldIt = status != console::kFinishedStatus || programmer_->firmware.chip() == rowImages_[row];
  if (own && chipsHoldIt) return;
  const std::string whose = run < runs_.size() ? "the run of " + RowText(runs_[run]) : "no run";
  tally_.Problem(tally_.foreignVerdicts, "GANG: " + RowText(row) + " says \"" + status + "\" with the result of " +
                                             whose + (chipsHoldIt ? "" : ", the chips holding other data"));
}

void GangRounds::JudgeRows() {
  for (const console::ResultRow& row : jobs_.rows()) ++tally_.gangStatuses[row.status];
}

std::string GangRounds::RowText(size_t row) const {
  return "row " + std::to_string(row) + " (" + jobs_.rows()[row].fileName + ")";
}

}  // namespace faultrun
