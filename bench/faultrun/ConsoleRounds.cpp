/*
 * Runs the console's side of one link transaction at a time against a simulated device and judges
 * what each side made of it. Round fills the buffer, Pick draws a transaction and Cost prices it
 * in port accesses. Run offers the command to the device and plans a fault across the
 * transaction's clean accesses. It then runs the poll and, if the poll finds a command,
 * ABCProcessOne with CoreHandlers, measuring each call against its bound. Check and Judge compare
 * the handed packet, the buffer and the device's transfer with what was offered. Round then
 * retries the same transaction clean and replaces the programmer when the retry fails.
 */
#include "bench/faultrun/ConsoleRounds.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/ProtocolMinimum.h"
#include "bench/faultrun/Bounds.h"
#include "console/core/BufferTransfer.h"
#include "console/core/CommandPayloads.h"
#include "link/Io_1.h"
#include "link/Transaction.h"

namespace faultrun {

namespace {

using bench::PacketGetAccesses;
using bench::PacketSendAccesses;
using programmer::DeviceTransfer;

// Port base passed to the poll, to ABCProcessOne, to SendNewPacket and (through LinkState) to the
// transfer cores.
constexpr uint32_t kBase = 0x378;
// A clean poll: six writes of data and control, five reads.
constexpr uint64_t kCleanPoll = 17;

// Ceiling division: 0x1001 bytes in blocks of 0x400 give 4 + 1 = 5, and a total of 0 gives 0.
uint32_t Blocks(uint32_t total, uint32_t block) { return total / block + (total % block != 0 ? 1 : 0); }

// Writes each value low byte first, keeping `count` bytes: {0x012345, 3} gives 45 23 01, and any
// bits above those bytes are dropped.
std::vector<uint8_t> LittleEndian(std::initializer_list<std::pair<uint32_t, int>> fields) {
  std::vector<uint8_t> bytes;
  for (const auto& [value, count] : fields)
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return bytes;
}

std::vector<uint8_t> Contents(buffer::DataBuffer& data) {
  const buffer::BufferLock lock(data);
  // A negative size is clamped to 0, so the copy is then empty rather than a reversed range.
  return {lock.data(), lock.data() + std::max(lock.size(), 0)};
}

// Whether `packet` is the command frame offered, or (when the device cut it short) a
// well-formed frame with the first bytes of its payload.
bool IsOfferedFrame(const qzlink::LinkPacket& packet, uint8_t code, const std::vector<uint8_t>& payload) {
  // The size test comes before any indexing, so a frame shorter than its prefix and CRC digits is
  // rejected without being read.
  if (packet.size() < qzlink::kPacketPrefix + qzlink::kCrcDigits || packet[0] != code) return false;
  if (!qzlink::CrcFieldMatches(packet, qzlink::kConsoleFrames)) return false;
  const std::span<const uint8_t> carried = qzlink::PacketPayload(packet);
  // The length field must match the real size, and the carried payload may be shorter than the
  // offered one only as its leading bytes.
  return packet.size() == qzlink::LengthField(packet) + qzlink::kPacketPrefix && carried.size() <= payload.size() &&
         std::equal(carried.begin(), carried.end(), payload.begin());
}

// Two frames that carry the same: code, length and payload (hex digits of either case).
bool SameContent(const qzlink::LinkPacket& a, const qzlink::LinkPacket& b) {
  // A frame too short to hold a header has no length field to read, so it falls back to whole-byte
  // equality.
  if (a.size() < qzlink::kPacketPrefix || b.size() < qzlink::kPacketPrefix) return a == b;
  const std::span<const uint8_t> pa = qzlink::PacketPayload(a);
  const std::span<const uint8_t> pb = qzlink::PacketPayload(b);
  return a[0] == b[0] && qzlink::LengthField(a) == qzlink::LengthField(b) && std::ranges::equal(pa, pb);
}

// A packet's bytes as hex digits, for the report of a damaged one.
std::string Hex(const qzlink::LinkPacket& packet) {
  std::string text;
  // Two hex digits and the terminator fit in four bytes.
  char two[4];
  for (uint8_t b : packet) {
    std::snprintf(two, sizeof two, "%02X", b);
    text += two;
  }
  return text;
}

}  // namespace

void OfferingDevice::Offer(uint8_t code, const std::vector<uint8_t>& payload,
                           std::optional<DeviceTransfer> fresh) {
  // Every offer replaces the transfer and clears what was taken, so a retry is judged only on its
  // own packets.
  transfer = std::move(fresh);
  acknowledges.clear();
  packetsTaken = 0;
  // A command still queued from a failed run is not queued a second time.
  if (wire_.QueuedCommands() == 0) wire_.QueueCommand(code, payload);
}

void OfferingDevice::OnSent(const qzlink::LinkPacket& packet) {
  // Only a sent frame carrying the transfer's own code moves it out of Offered.
  if (transfer && transfer->state() == DeviceTransfer::State::Offered && packet[0] == transfer->code())
    transfer->OnCommandSent();
}

void OfferingDevice::OnPacket(const qzlink::LinkPacket& packet) {
  // The request packet is not counted, so a refused transfer is one where packetsTaken stays 0.
  if (packet[0] == qzlink::kRequestCode) return;
  ++packetsTaken;
  if (transfer) {
    transfer->OnPacket(packet, wire_);
  } else {
    acknowledges.push_back(packet);
  }
}

bool CoreHandlers::Send(std::span<const uint8_t> payload) {
  // The length is the payload plus 4: an empty acknowledge gives 4 and a two-byte key reply gives
  // 6, the same lengths Cost charges.
  const auto length = static_cast<uint32_t>(payload.size()) + 4;
  // The packet is recorded before it is sent, so one whose send fails can still match a late take
  // by the device.
  sent.push_back(*qzlink::BuildPacket(qzlink::kAcknowledgeCode, payload, length));
  return qzlink::SendNewPacket(qzlink::kAcknowledgeCode, payload, length, state_.LptBase) == 1;
}

void CoreHandlers::Acknowledge(qzlink::LinkPacket packet) {
  handed = std::move(packet);
  acknowledged = Send({});
}

void CoreHandlers::GetKeyCodeCommand() {
  // handed gets an empty packet so Judge sees that a key request was taken; Judge skips the
  // offered-frame check for this kind.
  handed = qzlink::LinkPacket{};
  keyReply = console::PrepareKeyReply(state_);
  acknowledged = Send(keyReply);
  // The key is marked sent only when SendNewPacket reported success.
  if (acknowledged) console::KeyReplySent(state_);
}

void CoreHandlers::QZSendReadDataCommand(qzlink::LinkPacket p) {
  handed = p;
  // handed is set before the core runs, so a failed read still counts as taken; success is judged
  // later from the refreshes and the log.
  console::ServeReadAll(qzlink::PacketPayload(p), state_, site_);
}

void CoreHandlers::QZGetProgramDataCommand(qzlink::LinkPacket p) {
  handed = p;
  console::ServeProgramAll(qzlink::PacketPayload(p), state_, site_);
}

void CoreHandlers::QZSendReadDataSegmentCommand(qzlink::LinkPacket p) {
  handed = p;
  console::ServeReadSegment(qzlink::PacketPayload(p), state_, site_);
}

void CoreHandlers::QZGetProgramDataSegmentCommand(qzlink::LinkPacket p) {
  handed = p;
  console::ServeProgramSegment(qzlink::PacketPayload(p), state_, site_);
}

ConsoleRounds::ConsoleRounds(Cable& cable, Tally& tally, std::mt19937_64& random)
    : cable_(cable), tally_(tally), random_(random), plan_(cable, random) {
  state_.LptBase = kBase;
}

std::vector<uint8_t> ConsoleRounds::Bytes(size_t count) {
  std::vector<uint8_t> bytes(count);
  // Each byte is the low eight bits of one 64-bit draw.
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random_());
  return bytes;
}

ConsoleRounds::Transaction ConsoleRounds::Pick() {
  Transaction t;
  // Below(11) covers all eleven Kind values, Idle through Refused.
  t.kind = static_cast<Kind>(Below(11));
  switch (t.kind) {
    case Kind::Idle: break;
    case Kind::Lcd:
    case Kind::Menu:
    case Kind::Result:
      t.code = t.kind == Kind::Lcd ? 0xA0 : t.kind == Kind::Menu ? 0xA4 : 0xA7;
      // Payload sizes: LCD 81 bytes, menu 21 + 20·k with k in 1..8 (41..181), result 2.
      t.payload = Bytes(t.kind == Kind::Lcd ? 81 : t.kind == Kind::Menu ? 21 + 20 * (1 + Below(8)) : 2);
      break;
    case Kind::KeyRequest:
      t.code = 0xA1;
      // Half the key requests carry key 0; the rest carry 0x10..0x23. The menu choice is either
      // 0xFF or 0..7.
      state_.PendingKey = static_cast<int32_t>(Below(2) == 0 ? 0 : 0x10 + Below(0x14));
      state_.MenuSelection = static_cast<int32_t>(Below(2) == 0 ? 0xFF : Below(8));
      break;
    case Kind::ReadAll:
    case Kind::ProgramAll:
      t.code = t.kind == Kind::ReadAll ? programmer::kReadAllCommand : programmer::kProgramAllCommand;
      // length is 1..0x4000 and block is 0x40..0x103F, so Blocks never divides by zero.
      t.length = 1 + Below(0x4000);
      t.block = 0x40 + Below(0x1000);
      if (t.kind == Kind::ReadAll) t.chip = Bytes(t.length);
      // Six payload bytes: three of length, then three of block.
      t.payload = LittleEndian({{t.length, 3}, {t.block, 3}});
      break;
    case Kind::ReadSegment:
    case Kind::ProgramSegment:
    case Kind::Verify:
      t.code = t.kind == Kind::ReadSegment ? programmer::kReadSegmentCommand : programmer::kProgramSegmentCommand;
      // A verify reads the buffer back from its start, as the programmer's VERIFY does.
      t.address = t.kind == Kind::Verify ? 0 : Below(0x5000);
      // A segment can have length 0 and can start past the buffer's end (address up to 0x4FFF);
      // Expected accounts for the growth.
      t.length = t.kind == Kind::Verify ? static_cast<uint32_t>(site_.data.BufSize()) : Below(0x1000);
      if (t.kind == Kind::ReadSegment) t.chip = Bytes(t.length);
      // Five payload bytes: three of address, then two of length.
      t.payload = LittleEndian({{t.address, 3}, {t.length, 2}});
      break;
    case Kind::Refused: {
      static const std::vector<std::pair<uint8_t, std::vector<uint8_t>>> kRefused = {
          {0xA2, {0x00, 0x10, 0x00, 0x00, 0x00, 0x00}}, {0xA3, {0x00, 0x10, 0x00, 0x00, 0x00, 0x00}},
          {0xA5, {0x00, 0x00, 0x00, 0xFB, 0xFF}},       {0xA6, {0x00, 0x00, 0x00, 0xFF, 0xFF}},
          {0xA2, {0x00, 0x10, 0x00, 0x00, 0x04}},       {0xA6, {0x00, 0x00, 0x00, 0x10}}};
      // One of six fixed frames, drawn evenly. Judge expects the PC to take it and log a refusal
      // while the device gets no packet back.
      const auto& [code, payload] = kRefused[Below(static_cast<uint32_t>(kRefused.size()))];
      t.code = code;
      t.payload = payload;
      break;
    }
  }
  Cost(t);
  return t;
}

// The accesses of the transaction when nothing goes wrong, and its bound: the poll, the
// request and the command, then the handler's packets.
void ConsoleRounds::Cost(Transaction& t) {
  // An idle poll exchanges no packets. Any other kind costs the 4-byte request plus the command
  // frame of payload + 4.
  uint64_t clean = t.kind == Kind::Idle ? 0 : PacketSendAccesses(4) + PacketGetAccesses(t.payload.size() + 4);
  // Lines that misread can make any poll say the programmer has a command.
  uint64_t bound = PacketSendBound(4) + PacketGetBound();
  switch (t.kind) {
    case Kind::Idle:
    case Kind::Refused: break;
    case Kind::Lcd:
    case Kind::Menu:
    case Kind::Result:
    case Kind::KeyRequest: {
      const uint32_t length = t.kind == Kind::KeyRequest ? 6 : 4;
      clean += PacketSendAccesses(length);
      bound += PacketSendBound(length);
      break;
    }
    case Kind::ReadAll:
      clean += PacketSendAccesses(4);
      bound += PacketSendBound(4);
      // ReadAll charges one frame of min(block, rest) + 5 and one 6-byte reply per block. For
      // length 0x100 and block 0x40 that is four frames of 0x45.
      for (uint32_t offset = 0; offset < t.length; offset += t.block) {
        clean += PacketGetAccesses(std::min(t.block, t.length - offset) + 5) + PacketSendAccesses(6);
        bound += PacketGetBound() + PacketSendBound(6);
      }
      break;
    case Kind::ReadSegment:
      clean += PacketSendAccesses(4) + PacketGetAccesses(t.length + 5) + PacketSendAccesses(6);
      bound += PacketSendBound(4) + PacketGetBound() + PacketSendBound(6);
      break;
    case Kind::ProgramAll: {
      const uint32_t blocks = Blocks(t.length, t.block);
      // Every block is charged at full size plus 5, the last one included. For length 0x101 and
      // block 0x40, Blocks gives 5.
      clean += blocks * (PacketSendAccesses(t.block + 5) + PacketGetAccesses(5)) + PacketSendAccesses(4);
      bound += blocks * (PacketSendBound(t.block + 5) + PacketGetBound()) + PacketSendBound(4);
      break;
    }
    case Kind::ProgramSegment:
    case Kind::Verify:
      clean += PacketSendAccesses(t.length + 5) + PacketGetAccesses(5) + PacketSendAccesses(4);
      bound += PacketSendBound(t.length + 5) + PacketGetBound() + PacketSendBound(4);
      break;
  }
  // cleanAccesses is the span over which FaultPlan places the fault, so kCleanPoll is added for
  // the poll in front.
  t.cleanAccesses = kCleanPoll + clean;
  t.bound = bound;
}

std::optional<DeviceTransfer> ConsoleRounds::DeviceSide(const Transaction& t) const {
  switch (t.kind) {
    // Verify runs the device's ProgramSegment from address 0 over the buffer size. Kinds with no
    // transfer get nullopt, so their packets land in acknowledges.
    case Kind::ReadAll: return DeviceTransfer::ReadAll(t.chip, t.block);
    case Kind::ReadSegment: return DeviceTransfer::ReadSegment(t.address, t.chip);
    case Kind::ProgramAll: return DeviceTransfer::ProgramAll(t.length, t.block);
    case Kind::ProgramSegment:
    case Kind::Verify: return DeviceTransfer::ProgramSegment(t.address, t.length);
    default: return std::nullopt;
  }
}

void ConsoleRounds::Measure(const char* call, uint64_t bound, uint64_t waitBound) {
  // EndCall closes the call opened by BeginCall and yields its access count and longest wait.
  const CallFigures figures = cable_.EndCall();
  CallStat& stat = tally_.calls[std::string("console ") + call];
  ++stat.calls;
  if (figures.accesses > stat.maxAccesses) {
    stat.maxAccesses = figures.accesses;
    // The bound is stored with the maximum because bounds differ per transaction; the report shows
    // the one in force at the worst case.
    stat.boundAtMax = bound;
  }
  stat.maxWait = std::max(stat.maxWait, figures.longestWait);
  stat.waitBound = waitBound;
  if (figures.accesses > bound || figures.longestWait > waitBound)
    tally_.Problem(tally_.overruns, std::string(call) + ": " + std::to_string(figures.accesses) + " accesses, wait of " +
                                        std::to_string(figures.longestWait));
}

ConsoleRounds::Outcome ConsoleRounds::Run(const Transaction& t, std::optional<FaultKind> fault) {
  ++tally_.transactions;
  // Everything Check reads is reset here; handlers_.sent is reset only per round, so the retry can
  // still match a late acknowledge.
  site_.log.clear();
  site_.refreshes = 0;
  site_.gauge.clear();
  site_.captions.clear();
  site_.resizes.clear();
  handlers_.handed.reset();
  handlers_.acknowledged = false;
  if (t.kind != Kind::Idle) programmer_->device.Offer(t.code, t.payload, DeviceSide(t));
  // Snapshots taken before any port access, so Check can tell whether a failed run changed the
  // buffer.
  const std::vector<uint8_t> before = Contents(site_.data);
  const int32_t sizeBefore = site_.data.BufSize();
  if (fault) plan_.Plan(*fault, programmer_->wire.faults(), kConsoleSide, t.cleanAccesses);
  faultName_ = fault ? FaultName(*fault) : "clean";

  int poll = qzlink::kPollNoAnswer;
  try {
    // Each call is capped at kCallCap; a longer one is stopped by a CallOverrun throw.
    cable_.BeginCall(std::min(kPollBound, kCallCap));
    poll = qzlink::PollDevice(kBase, qzlink::kPollCode);
    Measure("PollDevice", kPollBound, kPollWaitReads);
    if (poll == qzlink::kPollHasCommand) {
      cable_.BeginCall(std::min(t.bound, kCallCap));
      qzlink::ABCProcessOne(*qzlink::BuildPacket(qzlink::kRequestCode, {}, 4), kBase, handlers_);
      Measure("ABCProcessOne", t.bound, kHandshakeWaitReads);
    }
  } catch (const CallOverrun&) {
    // EndCall here closes the call the throw interrupted.
    tally_.Problem(tally_.overruns, "a console call was stopped after " + std::to_string(cable_.EndCall().accesses) +
                                        " accesses");
  }
  // Dropping the plan and plugging the cable in again means whatever the fault did leaves the next
  // run a working cable.
  cable_.DropPlan();
  cable_.Plug();
  // The fault is counted only if the plan says it actually landed.
  if (fault && plan_.Happened(programmer_->wire.faults())) ++tally_.faults[FaultName(*fault)];
  programmer_->wire.faults().Clear();
  // Round reads this to spot a retry whose poll got no answer.
  lastPoll_ = poll;
  return Check(t, before, sizeBefore, poll);
}

// The buffer after the transaction went through: grown with the tail fill to reach the data,
// and holding what came from the programmer.
std::vector<uint8_t> ConsoleRounds::Expected(const Transaction& t, const std::vector<uint8_t>& before) const {
  std::vector<uint8_t> expected = before;
  if (!MovesData(t.kind)) return expected;
  const size_t end = size_t{t.address} + t.length;
  // Growth is padded with tailFill. For a 0x100-byte buffer, address 0x200 and length 0x10, bytes
  // 0x100..0x20F become tailFill, then chip overwrites 0x200..0x20F. Program kinds have no chip
  // and only grow.
  if (expected.size() < end) expected.resize(end, site_.tailFill);
  if (!t.chip.empty()) std::copy(t.chip.begin(), t.chip.end(), expected.begin() + t.address);
  return expected;
}

const char* ConsoleRounds::KindName(Kind kind) {
  static constexpr const char* kNames[] = {"idle poll",     "LCD 0xA0",        "menu 0xA4",         "result 0xA7",
                                           "key 0xA1",      "read all 0xA2",   "read segment 0xA5", "program all 0xA3",
                                           "program segment 0xA6", "verify 0xA6", "refused transfer"};
  // The table's order must follow Kind, since the enum value is the index.
  return kNames[static_cast<int>(kind)];
}

bool ConsoleRounds::MovesData(Kind kind) {
  return kind == Kind::ReadAll || kind == Kind::ReadSegment || kind == Kind::ProgramAll ||
         kind == Kind::ProgramSegment || kind == Kind::Verify;
}

bool ConsoleRounds::ToPc(Kind kind) { return kind == Kind::ReadAll || kind == Kind::ReadSegment; }

// What each side made of the transaction; every command the PC took must be the one offered,
// every acknowledge the device took one the PC sent.
ConsoleRounds::Outcome ConsoleRounds::Judge(const Transaction& t, int poll, const std::string& what) {
  const std::optional<qzlink::LinkPacket>& handed = handlers_.handed;
  if (handed && t.kind != Kind::KeyRequest && !IsOfferedFrame(*handed, t.code, t.payload))
    tally_.Problem(tally_.silentCorruptions, what + ": a damaged command was taken, " + Hex(*handed));
  const OfferingDevice& device = programmer_->device;
  Outcome outcome;
  if (t.kind == Kind::Idle) {
    // Idle succeeds when the poll said idle; deviceCompleted is fixed true.
    outcome = {poll == qzlink::kPollIdle, true};
  } else if (t.kind == Kind::Refused) {
    outcome = {handed && !site_.log.empty() && device.packetsTaken == 0, true};
  } else if (MovesData(t.kind)) {
    // A read to the PC must refresh the display exactly once; a program from the PC must log
    // nothing.
    outcome.pcSucceeded = handed && (ToPc(t.kind) ? site_.refreshes == 1 : site_.log.empty());
    outcome.deviceCompleted = device.transfer && device.transfer->state() == DeviceTransfer::State::Done;
  } else {
    // Any acknowledge the device took counts as completion. Each one must match, by content, some
    // acknowledge sent this round.
    outcome = {handed && handlers_.acknowledged, !device.acknowledges.empty()};
    for (const qzlink::LinkPacket& taken : device.acknowledges) {
      const auto same = [&taken](const qzlink::LinkPacket& sent) { return SameContent(taken, sent); };
      if (std::ranges::none_of(handlers_.sent, same))
        tally_.Problem(tally_.silentCorruptions, what + ": the device took an acknowledge the PC never sent");
    }
  }
  return outcome;
}

ConsoleRounds::Outcome ConsoleRounds::Check(const Transaction& t, const std::vector<uint8_t>& before,
                                            int32_t sizeBefore, int poll) {
  // Produces labels such as "#12 console LCD 0xA0 (clean)".
  const std::string what =
      "#" + std::to_string(tally_.transactions) + " console " + KindName(t.kind) + " (" + faultName_ + ")";
  const Outcome outcome = Judge(t, poll, what);
  const std::vector<uint8_t> after = Contents(site_.data);
  const std::vector<uint8_t> expected = Expected(t, before);
  if (outcome.pcSucceeded && after != expected)
    tally_.Problem(tally_.silentCorruptions, what + ": the buffer does not hold what was sent");
  // A failure must leave both the bytes and the size as they were, including no growth.
  if (!outcome.pcSucceeded && (after != before || site_.data.BufSize() != sizeBefore))
    tally_.Problem(tally_.bufferChangedOnFailure, what + ": a failed transfer changed the buffer");
  if (MovesData(t.kind) && !ToPc(t.kind) && outcome.deviceCompleted) {
    // What the device took must be the buffer's bytes as the programmer is sent them.
    std::vector<uint8_t> sent(expected.begin() + t.address, expected.begin() + t.address + t.length);
    for (uint8_t& b : sent) b = console::ByteForProgrammer(b, state_.JedecSendMode);
    if (programmer_->device.transfer->received() != sent)
      tally_.Problem(tally_.silentCorruptions, what + ": the device took other bytes than the buffer's");
  }
  if (!outcome.pcSucceeded) ++tally_.failuresDetected;
  // Idle and Refused always report deviceCompleted, so they are left out.
  if (!outcome.pcSucceeded && outcome.deviceCompleted && t.kind != Kind::Idle && t.kind != Kind::Refused)
    ++tally_.deviceTookFailed;
  // The PC finished, but the device never confirmed taking the closing packet.
  if (outcome.pcSucceeded && !outcome.deviceCompleted) ++tally_.unconfirmedEnds;
  return outcome;
}

void ConsoleRounds::Round(std::optional<FaultKind> kind) {
  // Buffer size 0x100..0x3FFF, every byte random.
  const uint32_t size = 0x100 + Below(0x3F00);
  site_.data.Create(size, 0xFF);
  {
    const buffer::BufferLock lock(site_.data);
    for (int32_t i = 0; i < lock.size(); ++i) lock.data()[i] = static_cast<uint8_t>(random_());
  }
  // One round in four runs with JedecSendMode 1.
  state_.JedecSendMode = Below(4) == 0 ? 1 : 0;
  handlers_.sent.clear();
  const Transaction t = Pick();
  const Outcome first = Run(t, kind);
  // Only a clean first run that fully succeeded is not retried; a faulted one is always retried.
  if (!kind && first.pcSucceeded && first.deviceCompleted) return;
  Outcome retry = Run(t, std::nullopt);
  if (!retry.pcSucceeded && lastPoll_ == qzlink::kPollNoAnswer) {
    // An idle poll ends with the very write that starts the next one: when the cable lost
    // that write, the programmer takes the next poll's start as it, and only the poll after
    // finds it again.
    ++tally_.resyncPolls;
    retry = Run(t, std::nullopt);
  }
  if (retry.pcSucceeded && retry.deviceCompleted) return;
  tally_.Problem(tally_.recoveryFailures, "#" + std::to_string(tally_.transactions) + " console " + KindName(t.kind) +
                                             " after " + (kind ? FaultName(*kind) : "none") + ": the clean retry failed");
  // The fresh programmer's device registers itself on its own wire, and the old one unregisters as
  // it is destroyed; Attach then points the cable at the new wire.
  programmer_ = std::make_unique<Programmer>();
  Attach();
}

}  // namespace faultrun
