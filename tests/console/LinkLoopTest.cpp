// The console's link loop end to end: the real main form ticking against the virtual
// programmer on a virtual port, every tick run by calling the timer's handler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>

#include "buffer/DumpEdit.h"
#include "console/GangTool.h"
#include "console/Qz_M_Unit.h"
#include "link/Io_1.h"
#include "platform/portio/PortDriver.h"
#include "platform/portio/VirtualPortBackend.h"
#include "platform/winapi/IniFile.h"
#include "platform/winapi/ScriptedMessageBoxes.h"
#include "programmer/VirtualProgrammer.h"
#include "tests/support/TempDir.h"

namespace {

using namespace console;
using ::testing::ElementsAre;
using ::testing::Pair;
using programmer::Firmware;
using programmer::Verdict;

// The parallel-port base address the virtual backend answers at; 0x378 is the usual address of the
// first LPT port.
constexpr uint32_t kBase = 0x378;

// Called on every port access: the register, and the value for a write.
using PortProbe = std::function<void(portio::LptRegister, std::optional<uint8_t>)>;

// The virtual programmer, with a look at every port access the PC makes.
class ProbedProgrammer : public portio::PortDevice {
 public:
  // Keeps references, not copies, so the programmer and the probe must outlive this device; the
  // fixture's destructor closes the virtual port before its members go.
  ProbedProgrammer(programmer::VirtualProgrammer& device, PortProbe& probe) : device_(device), probe_(probe) {}
  // A read is reported with no value, before the programmer answers; an empty probe is skipped.
  uint8_t Read(portio::LptRegister reg) override {
    if (probe_) probe_(reg, std::nullopt);
    return device_.Read(reg);
  }
  // The probe sees each written byte before the programmer does.
  void Write(portio::LptRegister reg, uint8_t value) override {
    if (probe_) probe_(reg, value);
    device_.Write(reg, value);
  }

 private:
  programmer::VirtualProgrammer& device_;
  // Because this refers to the fixture's own probe, a test that assigns the probe after the
  // backend is installed still reaches every later access.
  PortProbe& probe_;
};

class LinkLoopTest : public ::testing::Test {
 protected:
  // The working directory moves into the temporary directory first, so files the form writes, such
  // as Error.ini, land where the tests look for them; the backend is installed before FormCreate
  // so the form finds the virtual port.
  LinkLoopTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
    portio::InstallBackend(
        std::make_unique<portio::VirtualPortBackend>(std::make_unique<ProbedProgrammer>(device_, probe_), kBase));
    portio::DriverHandle = 0;
    form_ = std::make_unique<TQZ_M_Form>();
    EXPECT_TRUE(form_->FormCreate());
    // The programmer's jobs fetch this buffer; the globals set here are cleared in the destructor
    // before the objects they point to are destroyed.
    buffer::SetMainEditForm(&mainEdit_);
    gangTools_ = std::make_unique<TGangTools>();
    GangTools = gangTools_.get();
    QZ_M_Form = form_.get();
  }
  // Teardown runs in reverse: the globals are cleared, the form is destroyed while the virtual
  // port still exists, then the port is closed and the old working directory is restored.
  ~LinkLoopTest() override {
    QZ_M_Form = nullptr;
    GangTools = nullptr;
    buffer::SetMainEditForm(nullptr);
    form_.reset();
    portio::CloseVirtualPort();
    std::filesystem::current_path(previous_);
  }

  // Calls the timer's handler directly, with no event loop, so each tick finishes before this
  // returns.
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) form_->ConnectTimerTimer();
  }
  // Ticks until a tick in which the programmer said nothing (at most `limit` ticks).
  void Settle(int limit = 20) {
    for (int i = 0; i < limit; ++i) {
      const uint64_t before = device_.wire().counts().packetsSent;
      form_->ConnectTimerTimer();
      if (device_.wire().counts().packetsSent == before) return;
    }
    ADD_FAILURE() << "the programmer kept talking for " << limit << " ticks";
  }
  // Ticks until `done` holds; fails the test after `limit` ticks.
  void TickUntil(const std::function<bool()>& done, int limit = 100) {
    // The condition is checked before every tick, so nothing runs if it already holds; ASSERT_TRUE
    // leaves only this helper, and the calling test goes on.
    for (int i = 0; i < limit && !done(); ++i) form_->ConnectTimerTimer();
    ASSERT_TRUE(done()) << "not reached in " << limit << " ticks";
  }
  // The programmer shows its menu and the first screen.
  void Connect() {
    // The idle tick first sets IdleFlag, which lets the list follow the LCD; then the wait ends
    // when row 1 shows the cursor mark, "0.AUTO" and 13 spaces, 1 + 6 + 13 = 20 characters.
    form_->IdleTimerTimer();
    // The literal is split after \x01 because a hex escape would otherwise swallow the following
    // '0' as another digit.
    TickUntil([this] { return LcdLine(1) == std::string("\x01" "0.AUTO") + std::string(13, ' '); });
  }

  Firmware& firmware() { return device_.firmware(); }

  // GANG TOOLS starts a job on a small file: it presses ENTER for the programmer.
  void StartGangJob() {
    // Writes 256 bytes of 0x5A as the job's file; the ASSERT at the end leaves only this helper if
    // the row is not "Processing".
    dir_.Write("job.bin", std::string(0x100, '\x5A'));
    gangTools_->SetDirectory(dir_.path().string());
    gangTools_->BitBtn4Click();
    gangTools_->GangToolStartButtonClick();
    ASSERT_EQ(GangStatus(), "Processing");
  }
  std::string GangStatus() const {
    // Empty while GANG TOOLS has no result row; otherwise the status of the newest row.
    return gangTools_->ResultRows().empty() ? "" : gangTools_->ResultRows().back().status;
  }

  std::string LcdLine(int row) const {
    // The text block is row-major with 20 characters per row, so row 1 spans bytes 20 to 39.
    const LcdTextBlock& block = form_->LcdPainBox1->TextBlock();
    return std::string(block.begin() + row * 20, block.begin() + row * 20 + 20);
  }
  std::vector<std::string> MenuItems() const {
    std::vector<std::string> items;
    for (int i = 0; i < form_->MenuListBox->count(); ++i)
      items.push_back(form_->MenuListBox->item(i)->text().toStdString());
    return items;
  }
  QColor PanelColour() const { return form_->ConnectPanel->palette().color(QPalette::Window); }

  TempDir dir_;
  std::filesystem::path previous_;
  winapi::ScriptedMessageBoxes boxes_;
  programmer::VirtualProgrammer device_;
  // Empty until a test assigns it, so the probed device forwards accesses silently by default.
  PortProbe probe_;
  std::unique_ptr<TQZ_M_Form> form_;
  // The buffer the programmer's jobs fetch.
  buffer::TMainEdit mainEdit_;
  std::unique_ptr<TGangTools> gangTools_;
};

// The first tick mirrors the menu before the programmer has drawn a screen, so row 1 still shows
// the banner until the idle tick.
TEST_F(LinkLoopTest, ConsoleMirrorsTheProgrammersMenuAndLcd) {
  Ticks(1);
  EXPECT_EQ(form_->MenuLabel->text(), "MAIN MENU");
  EXPECT_THAT(MenuItems(), ElementsAre("[00]AUTO", "[01]PROGRAM", "[02]VERIFY", "[03]ERASE", "[04]BLANK CHECK",
                                       "[05]CHECKSUM", "[06]READ (TO PC)", "[07]AUTO FROM PC"));
  EXPECT_EQ(LcdLine(1), "  GANG PROGRAMMER   ");  // the banner until the first screen

  form_->IdleTimerTimer();
  Ticks(1);
  EXPECT_EQ(LcdLine(0), "MAIN MENU           ");
  EXPECT_EQ(LcdLine(1), "\x01" "0.AUTO             ");
  EXPECT_EQ(LcdLine(2), " 1.PROGRAM          ");
  EXPECT_EQ(LcdLine(3), " 2.VERIFY           ");
  // The value 20 is row 1, column 0 (1 × 20 + 0), where the cursor mark of item 0 sits.
  EXPECT_EQ(form_->LcdPainBox1->TextBlock()[kLcdCursorByte], 20);
  EXPECT_EQ(form_->MenuListBox->currentRow(), 0);
  EXPECT_EQ(form_->Label1->text(), "Waiting Time :");
}

// With the colours A, B, B, A, the colour changes between the first and second ticks and again
// between the third and fourth, which is what the two checks below require.
TEST_F(LinkLoopTest, ConnectingBlinksWhileTheProgrammerIsIdle) {
  Connect();
  Settle();
  std::vector<QColor> colours;
  for (int i = 0; i < 4; ++i) {
    Ticks(1);
    colours.push_back(PanelColour());
  }
  EXPECT_EQ(form_->ConnectPanel->text(), "Connecting");
  // Every second idle tick changes the colour.
  EXPECT_NE(colours[0], colours[2]);
  EXPECT_EQ(colours[0], colours[3]);
  EXPECT_TRUE(colours[0] == QColor(0, 0, 255) || colours[0] == QColor(0, 128, 0));
  EXPECT_EQ(form_->WaittingProgressBar->Progress(), 0);
}

// Over three ticks the probe counts more than a hundred port accesses, none of them while
// ConnectTimer was active, so the handler stops the timer before its first access and restarts it
// at 60 ms afterwards.
TEST_F(LinkLoopTest, TimerIsOffForTheWholeTick) {
  int accessesWhileRunning = 0;
  int accesses = 0;
  probe_ = [&](portio::LptRegister, std::optional<uint8_t>) {
    ++accesses;
    if (form_->ConnectTimer->isActive()) ++accessesWhileRunning;
  };
  Ticks(3);  // a poll and transactions
  EXPECT_GT(accesses, 100);
  EXPECT_EQ(accessesWhileRunning, 0);
  EXPECT_TRUE(form_->ConnectTimer->isActive());
  EXPECT_EQ(form_->ConnectTimer->interval(), 60);
}

// The lambda returns -1 when a tick makes fewer than three data writes, so a tick with no poll
// cannot match 0x70 or 0x71.
TEST_F(LinkLoopTest, PollCodeSaysWhetherAKeyWaits) {
  Connect();
  Settle();
  // The poll's third data write is its code.
  std::vector<uint8_t> dataWrites;
  probe_ = [&](portio::LptRegister reg, std::optional<uint8_t> value) {
    if (reg == portio::LptRegister::Data && value) dataWrites.push_back(*value);
  };
  auto pollCodeOfNextTick = [&] {
    dataWrites.clear();
    Ticks(1);
    return dataWrites.size() >= 3 ? dataWrites[2] : -1;
  };
  EXPECT_EQ(pollCodeOfNextTick(), 0x70);
  form_->PressKey(0x1F);
  EXPECT_EQ(pollCodeOfNextTick(), 0x71);  // the programmer fetches it
  EXPECT_EQ(form_->PendingKey, kNoKey);
  EXPECT_EQ(pollCodeOfNextTick(), 0x70);
}

// Key codes here are 0x10 plus the digit: 0x13 is key 3, which moves the firmware's cursor to item
// 3.
TEST_F(LinkLoopTest, ClickedKeyReachesTheProgrammer) {
  Connect();
  Settle();
  QTest::mouseClick(form_->NUM_3SB, Qt::LeftButton);
  EXPECT_EQ(form_->PendingKey, 0x13);
  Ticks(1);  // the key poll makes the programmer ask for it
  EXPECT_THAT(firmware().keyReplies(), ElementsAre(Pair(0x13, 0xFF)));
  EXPECT_EQ(form_->PendingKey, kNoKey);
  EXPECT_EQ(firmware().menu().cursor(), 3u);
  form_->IdleTimerTimer();
  Ticks(1);
  EXPECT_EQ(LcdLine(3), "\x01" "3.ERASE            ");
  EXPECT_EQ(form_->MenuListBox->currentRow(), 3);
}

// Each key takes two ticks, one to deliver it and one to bring back the redrawn screen; Up from
// item 0 wraps to item 7, the last of eight, and Down from 7 wraps back to 0.
TEST_F(LinkLoopTest, KeyboardArrowsMoveTheProgrammersCursor) {
  Connect();
  Settle();
  QTest::keyClick(form_->ListBox1, Qt::Key_Up);  // wraps to the last item
  Ticks(2);
  EXPECT_EQ(firmware().menu().cursor(), 7u);
  EXPECT_EQ(LcdLine(3), "\x01" "7.AUTO FROM PC     ");
  QTest::keyClick(form_->ListBox1, Qt::Key_Down);
  Ticks(2);
  EXPECT_EQ(firmware().menu().cursor(), 0u);
}

TEST_F(LinkLoopTest, SelectedToPcLineRaisesTheFlag) {
  Connect();
  Settle();
  EXPECT_EQ(form_->ToPcFlag, 0);
  form_->PressKey(0x16);  // key 6
  Ticks(2);
  EXPECT_EQ(form_->ToPcFlag, 1);
  EXPECT_EQ(form_->MenuListBox->currentRow(), 6);
}

// A mouse press clears IdleFlag, so the list keeps the user's row 5 while the LCD moves to item 2;
// the idle tick sets IdleFlag again and stops IdleTimer, after which the list follows the LCD.
TEST_F(LinkLoopTest, UsersRecentClickKeepsTheListSelection) {
  Connect();
  Settle();
  form_->MenuListBox->setCurrentRow(5);
  form_->FormMouseDown(Qt::LeftButton);
  EXPECT_EQ(form_->IdleFlag, 0);
  form_->PressKey(0x12);
  Ticks(2);
  EXPECT_EQ(LcdLine(3), "\x01" "2.VERIFY           ");
  EXPECT_EQ(form_->MenuListBox->currentRow(), 5);

  form_->IdleTimerTimer();  // a second later
  EXPECT_EQ(form_->IdleFlag, 1);
  EXPECT_FALSE(form_->IdleTimer->isActive());
  form_->PressKey(0x11);
  Ticks(2);
  EXPECT_EQ(form_->MenuListBox->currentRow(), 1);
}

// With MenuListMode set, the LCD still updates but the list keeps no current row (-1).
TEST_F(LinkLoopTest, MenuListModeNeverFollowsTheLcd) {
  form_->MenuListMode = 1;
  form_->IdleTimerTimer();
  Ticks(2);
  EXPECT_EQ(LcdLine(1), "\x01" "0.AUTO             ");
  EXPECT_EQ(form_->MenuListBox->currentRow(), -1);
}

// The replies show the menu selection 4 reaching the firmware before the held ENTER (0x23), and
// both are cleared once taken.
TEST_F(LinkLoopTest, MenuSelectionGoesBeforeAHeldKey) {
  Connect();
  Settle();
  form_->MenuListBoxClick(4);
  form_->ENTERSBClick();
  TickUntil([this] { return firmware().state() == Firmware::State::Running; });
  EXPECT_THAT(firmware().keyReplies(), ElementsAre(Pair(0x00, 0x04), Pair(0x23, 0xFF)));
  EXPECT_EQ(firmware().jobItem(), 4u);
  EXPECT_EQ(form_->PendingKey, kNoKey);
  EXPECT_EQ(form_->MenuSelection, kNoSelection);
}

struct VerdictRow {
  Verdict verdict;
  const char* status;  // GANG TOOLS' result row
  const char* shown;   // the programmer's LCD
};

class JobResultTest : public LinkLoopTest, public ::testing::WithParamInterface<VerdictRow> {};

// Only the first characters of row 1 are compared, as many as the expected text has; for "PASS"
// that is four.
TEST_P(JobResultTest, JobResultEndsTheGangToolsRow) {
  firmware().settings().jobPolls = 12;
  firmware().settings().verdict = GetParam().verdict;
  Connect();
  Settle();
  StartGangJob();
  TickUntil([this] { return GangStatus() != "Processing"; });
  EXPECT_EQ(GangStatus(), GetParam().status);
  EXPECT_EQ(LcdLine(0), "AUTO                ");
  EXPECT_EQ(LcdLine(1).substr(0, std::string(GetParam().shown).size()), GetParam().shown);
}

// A job with no verdict ends the GANG TOOLS row as "Time out".
INSTANTIATE_TEST_SUITE_P(Verdicts, JobResultTest,
                         ::testing::Values(VerdictRow{Verdict::Pass, "Finished", "PASS"},
                                           VerdictRow{Verdict::Fail, "Fail", "FAIL"},
                                           VerdictRow{Verdict::None, "Time out", "NO VERDICT"}));

// A job of 1000 polls stays running long enough to see its progress: a '%' on row 2, then byte
// 0x10 in its first cell; ESC then ends it with the same "Time out" row that a job without a
// verdict gives.
TEST_F(LinkLoopTest, JobShowsItsProgressAndEscAbortsItWithoutVerdict) {
  firmware().settings().jobPolls = 1000;
  Connect();
  Settle();
  StartGangJob();
  TickUntil([this] { return LcdLine(1) == "Running...          " && LcdLine(2).find('%') != std::string::npos; });
  TickUntil([this] { return LcdLine(2)[0] == 0x10; }, 200);  // the bar's first cell
  EXPECT_EQ(GangStatus(), "Processing");
  form_->ESCSBClick();
  TickUntil([this] { return GangStatus() != "Processing"; });
  EXPECT_EQ(GangStatus(), "Time out");
  form_->ESCSBClick();  // any key leaves the result screen
  TickUntil([this] { return LcdLine(1) == std::string("\x01" "0.AUTO") + std::string(13, ' '); });
}

// After 50 silent ticks the gauge is full at 200 and red while the panel still reads "Connecting";
// one more tick switches it to "Disconnecting".
TEST_F(LinkLoopTest, UnpluggedProgrammerShowsDisconnectingAndRecovers) {
  Connect();
  Settle();
  device_.wire().SetPresent(false);
  Ticks(50);
  EXPECT_EQ(form_->WaittingProgressBar->Progress(), 200);
  EXPECT_EQ(form_->WaittingProgressBar->ForeColor(), kRed);
  EXPECT_EQ(form_->ConnectPanel->text(), "Connecting");
  Ticks(1);
  EXPECT_EQ(form_->ConnectPanel->text(), "Disconnecting");
  EXPECT_EQ(PanelColour(), QColor(255, 0, 0));
  // A key pressed meanwhile waits for the programmer.
  form_->PressKey(0x12);

  device_.wire().SetPresent(true);
  Ticks(1);
  EXPECT_EQ(form_->WaittingProgressBar->Progress(), 0);
  EXPECT_EQ(form_->NoAnswerTime, 0u);
  TickUntil([this] { return form_->ConnectPanel->text() == "Connecting"; }, 6);
  EXPECT_EQ(PanelColour(), QColor(0, 0, 255));
  TickUntil([this] { return firmware().menu().cursor() == 2; }, 6);
  EXPECT_EQ(form_->PendingKey, kNoKey);
}

// Commands that carry less than their layout, sent past the firmware.
TEST_F(LinkLoopTest, ShortPayloadsAreNeverReadPastTheirEnd) {
  // Two bytes where a whole screen fits: row 0 shows them padded with blanks, the other rows
  // clear, and no cursor is set.
  device_.wire().QueueCommand(0xA0, std::vector<uint8_t>{'H', 'I'});
  Ticks(1);
  EXPECT_EQ(LcdLine(0), "HI                  ");
  EXPECT_EQ(LcdLine(3), std::string(20, ' '));
  EXPECT_EQ(form_->LcdPainBox1->TextBlock()[kLcdCursorByte], kNoCursor);

  // Announces three items and carries one, cut after its NUL.
  std::vector<uint8_t> menu = {'S', 'H', 'O', 'R', 'T'};
  // The title fills a 20-byte field; the byte after it is the item count, three here, followed by
  // the one item actually sent.
  menu.resize(20, 0);
  for (uint8_t byte : std::initializer_list<uint8_t>{3, 'O', 'N', 'E', 0}) menu.push_back(byte);
  device_.wire().QueueCommand(0xA4, menu);
  Ticks(1);
  EXPECT_EQ(form_->MenuLabel->text(), "SHORT");
  EXPECT_THAT(MenuItems(), ElementsAre("[00]ONE"));

  StartGangJob();
  gangTools_->KeyOffered(console::kEnterKey, true);  // the programmer took the job's ENTER
  // A one-byte job result after the job's ENTER was taken ends the row as "Time out".
  device_.wire().QueueCommand(0xA7, std::vector<uint8_t>{1});
  Ticks(1);
  EXPECT_EQ(GangStatus(), "Time out");
}

TEST_F(LinkLoopTest, FailedAcknowledgeLeavesTheLcdAndIsLoggedOnlyWhenLoggingIsOn) {
  Connect();
  Settle();
  const std::string shown = LcdLine(1);
  const std::vector<uint8_t> screen(81, 'N');
  // The request's head and body go through; the acknowledge of the screen finds no answer.
  device_.wire().QueueCommand(0xA0, screen);
  // The stall hits the answer to the screen's acknowledge, so the LCD keeps its earlier text; with
  // logging off, no Error.ini appears.
  device_.wire().faults().StallAnswer(programmer::WirePoint::ReceiveOpen, 2);
  Ticks(1);
  EXPECT_EQ(LcdLine(1), shown);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("Error.ini")));

  Settle();
  form_->LogEnabled = 1;
  device_.wire().QueueCommand(0xA0, screen);
  device_.wire().faults().StallAnswer(programmer::WirePoint::ReceiveOpen, 2);
  Ticks(1);
  EXPECT_EQ(LcdLine(1), shown);
  TIniFile log(dir_.File("Error.ini"));
  const int total = log.ReadInteger("ERROR", "Total", -1);
  ASSERT_GE(total, 0);
  // Entry 0 holds the first logged failure, and the entry at index Total begins with
  // "ReShowLCDCommand()".
  EXPECT_EQ(log.ReadString("ERROR", "0", ""), "PcHandSend() : 1 status!= 58H");
  EXPECT_THAT(log.ReadString("ERROR", std::to_string(total), ""), ::testing::StartsWith("ReShowLCDCommand()"));

  // Without a fault the same 81-byte screen goes through, and row 1 shows twenty 'N'.
  device_.wire().QueueCommand(0xA0, screen);
  Ticks(1);
  EXPECT_EQ(LcdLine(1), std::string(20, 'N'));
}

// The failed tick keeps both the selection and the key; on retry they arrive in that order, so the
// cursor ends at 5, the key's item, not at the selected item 2.
TEST_F(LinkLoopTest, KeyWhoseReplyFailsStaysPending) {
  Connect();
  Settle();
  form_->MenuListBoxClick(2);
  form_->PressKey(0x15);
  device_.wire().faults().StallAnswer(programmer::WirePoint::ReceiveOpen, 2);
  Ticks(1);
  EXPECT_EQ(form_->PendingKey, 0x15);
  EXPECT_EQ(form_->MenuSelection, 2);
  EXPECT_TRUE(firmware().keyReplies().empty());
  TickUntil([this] { return firmware().keyReplies().size() == 2; });
  EXPECT_THAT(firmware().keyReplies(), ElementsAre(Pair(0x00, 0x02), Pair(0x15, 0xFF)));
  EXPECT_EQ(firmware().menu().cursor(), 5u);
}

}  // namespace
