/*
 * Tests the settings-file protocol shared by dialogs and commands. It covers buffer info,
 * per-dialog OK flags, the IC file path and size, and two processes loading through one file at
 * once. The fixture points SettingsPath at History.ini in a temporary folder and puts the previous
 * path back on teardown. ScriptedMessageBoxes collects each message box raised, so tests can
 * compare its text, caption, flags and owner.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "buffer/core/DialogSettings.h"
#include "buffer/core/LoadDialogRules.h"
#include "buffer/core/SettingsPath.h"
#include "buffer/formats/LoadSource.h"
#include "platform/winapi/IniFile.h"
#include "platform/winapi/ScriptedMessageBoxes.h"
#include "tests/support/TempDir.h"

namespace {

using namespace buffer;
using winapi::ScriptedMessageBoxes;

class SettingsProtocolTest : public ::testing::Test {
 protected:
  // The old path is put back in the destructor so tests that follow are not left on a deleted
  // folder.
  SettingsProtocolTest() : previousPath_(SettingsPath()) { SetSettingsPath(Path()); }
  ~SettingsProtocolTest() override { SetSettingsPath(previousPath_); }

  std::string Path() const { return dir_.File("History.ini"); }

  TempDir dir_;
  ScriptedMessageBoxes boxes_;

 private:
  std::string previousPath_;
};

TEST_F(SettingsProtocolTest, BufferInfoRoundTripsWithoutMessages) {
  // The fields are BufSize, FileSize, FileStartAdd and BufHandle. Values are stored in decimal, so
  // 0x100000 appears as 1048576.
  WriteBufferInfo({0x100000, 0x2345, 0x10, 7});
  EXPECT_NE(dir_.Read("History.ini").find("BufSize=1048576"), std::string::npos);
  BufferInfo info = ReadBufferInfo();
  EXPECT_EQ(info.BufSize, 0x100000);
  EXPECT_EQ(info.FileSize, 0x2345);
  EXPECT_EQ(info.FileStartAdd, 0x10);
  EXPECT_EQ(info.BufHandle, 7);
  EXPECT_TRUE(boxes_.boxes().empty());
}

// Without a [bufinf] section, two messages come in this order, the second with no owner, and every
// field reads 0.
TEST_F(SettingsProtocolTest, MissingBufInfShowsBothMessagesAndReadsZeros) {
  dir_.Write("History.ini", "[LoadDlg]\nName=x\n");
  BufferInfo info = ReadBufferInfo();
  EXPECT_EQ(info.BufSize, 0);
  EXPECT_EQ(info.BufHandle, 0);
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[0].text, "History File Error !");
  EXPECT_EQ(boxes_.boxes()[0].caption, "Get Check Sum");
  EXPECT_EQ(boxes_.boxes()[0].flags, unsigned{winapi::MB_ICONERROR});
  EXPECT_EQ(boxes_.boxes()[1].text, "MEMORY ERROR.");
  EXPECT_EQ(boxes_.boxes()[1].caption, "GET SUM DIALOG");
  EXPECT_EQ(boxes_.boxes()[1].flags, unsigned{winapi::MB_OK});
  EXPECT_EQ(boxes_.boxes()[1].owner, nullptr);
}

TEST_F(SettingsProtocolTest, OnlyTheBadValueIsReported) {
  // Section and key names match regardless of case, and -5 is kept as it is. FileStartAdd is
  // absent and raises nothing; only the non-numeric FileSize gives a message and reads 0.
  dir_.Write("History.ini", "[bufinf]\nbufsize=-5\nBUFHANDLE=3\nFileSize=junk\n");
  BufferInfo info = ReadBufferInfo();
  EXPECT_EQ(info.BufSize, -5);
  EXPECT_EQ(info.FileSize, 0);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "History File Error !");
}

TEST_F(SettingsProtocolTest, OkReadsZeroWhenAbsentAndFollowsTheButtons) {
  // An absent OK key reads 0, and a true answer is stored as the text "1". The overload without a
  // path reads the default file.
  EXPECT_EQ(ReadDialogOk(Path(), "FillDataDlg"), 0);
  WriteDialogOk("FillDataDlg", true);
  EXPECT_EQ(ReadDialogOk(Path(), "FillDataDlg"), 1);
  EXPECT_EQ(TIniFile(Path()).ReadString("FillDataDlg", "OK", ""), "1");
  EXPECT_EQ(ReadDialogOk("BlockDlg"), 0);
}

TEST_F(SettingsProtocolTest, OpeningADialogClearsAStaleOk) {
  // MarkDialogOpened resets OK to 0 and leaves the other keys, such as Name, alone.
  dir_.Write("History.ini", "[LoadDlg]\nName=a.bin\nOK=1\n");
  MarkDialogOpened("LoadDlg");
  EXPECT_EQ(ReadDialogOk(Path(), "LoadDlg"), 0);
  EXPECT_EQ(TIniFile(Path()).ReadString("LoadDlg", "Name", ""), "a.bin");
}

// Two consoles started in one folder, each loading its own file through the Load dialog's
// protocol, at once: the dialog's opening OK=0, its answers, then the command's reads. Each
// load must act on its own dialog's answers, never on the other program's opening OK=0 or on
// its file and range, and the file still holds the last answers written.
TEST_F(SettingsProtocolTest, TwoProgramsInOneFolderEachLoadWhatTheirOwnDialogAnswered) {
  constexpr int kLoads = 300;
  std::vector<pid_t> programs;
  for (int program = 0; program < 2; ++program) {
    const pid_t child = ::fork();
    if (child == 0) {
      int wrong = 0;
      for (int load = 0; load < kLoads; ++load) {
        const IniWriteWatch command(Path());
        // Each program's answers differ: sourceStart must equal the program number, the end is
        // 0x100 plus the load number, and the destination is 0x10 times the program number. A
        // mixed-up read therefore fails the check.
        const LoadDialogKeys answers{program, 0x100 + load, 0x10 * program, 0xFF, 3, 0, 0, 1,
                                     "/data/program" + std::to_string(program) + ".bin"};
        MarkDialogOpened(kLoadDlgSection);
        WriteLoadDialogKeys(answers, false);
        const formats::LoadSettings read = formats::ReadLoadSettings();
        const bool own = SettingsWritten(command) && ReadDialogOk(kLoadDlgSection) == 1 &&
                         TIniFile(Path()).ReadString(kLoadDlgSection, "Name", "") == answers.Name &&
                         read.sourceStart == program && read.sourceEnd == answers.SourceEAdd &&
                         read.destination == answers.DistSAdd;
        wrong += own ? 0 : 1;
      }
      ::_exit(std::min(wrong, 100));
    }
    programs.push_back(child);
  }
  for (const pid_t program : programs) {
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "loads that acted on another program's answers";
  }
  const std::string name = TIniFile(Path()).ReadString(kLoadDlgSection, "Name", "");
  EXPECT_TRUE(name == "/data/program0.bin" || name == "/data/program1.bin") << name;
  // Both programs end with load 299, so the last SourceEAdd is 0x100 + 299 = 555, whichever
  // program wrote last.
  EXPECT_EQ(TIniFile(Path()).ReadInteger(kLoadDlgSection, "SourceEAdd", 0), 0x100 + kLoads - 1);
}

TEST_F(SettingsProtocolTest, TheUpdateToolsFileIsJustAnotherPath) {
  std::string update = dir_.File("Zorv_R77Update.ini");
  // The third argument picks another file, and the default file's OK stays 0.
  WriteDialogOk("ResizeDlg", true, update);
  EXPECT_EQ(ReadDialogOk(update, "ResizeDlg"), 1);
  EXPECT_EQ(ReadDialogOk(Path(), "ResizeDlg"), 0);
}

TEST_F(SettingsProtocolTest, IcFilePathJoinsSystemPathAndFileName) {
  // With no settings file both parts read "None", joined by "\ini\".
  EXPECT_EQ(ReadIcFilePath(), "None\\ini\\None");
  dir_.Write("History.ini", "[System]\nPath=C:\\DEV\n[SelectDlg]\nIcFileName=X.INI\n");
  EXPECT_EQ(ReadIcFilePath(), "C:\\DEV\\ini\\X.INI");
  // A deep folder is kept whole, like every other path.
  const std::string deep = "/data/" + std::string(300, 'd');
  dir_.Write("History.ini", "[System]\nPath=" + deep + "\n[SelectDlg]\nIcFileName=LONG.INI\n");
  EXPECT_EQ(ReadIcFilePath(), deep + "\\ini\\LONG.INI");
}

TEST_F(SettingsProtocolTest, IcSizeGivesByteAndWordRanges) {
  dir_.Write("History.ini", "[System]\nPath=" + dir_.path().string() +
                                "\n[SelectDlg]\nIcFileName=X.INI\n");
  dir_.Write("ini/X.INI", "[ICInformation]\nICSIZE=512\n");
  EXPECT_EQ(ReadIcSize(), 512);
  auto range = ReadIcRange();
  ASSERT_TRUE(range);
  // The byte end is size × 128 − 1 and the word end is size × 64 − 1. For 512 that gives 65535 =
  // 0xFFFF and 32767 = 0x7FFF.
  EXPECT_EQ(range->ByteEnd, 0xFFFF);
  EXPECT_EQ(range->WordEnd, 0x7FFF);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(SettingsProtocolTest, IcSizeOfZeroOrLessHasNoRangeAfterItsMessage) {
  dir_.Write("History.ini", "[System]\nPath=" + dir_.path().string() +
                                "\n[SelectDlg]\nIcFileName=X.INI\n");
  // The missing IC file and the size of -3 together raise two messages, and the first names the
  // joined IC path.
  EXPECT_FALSE(ReadIcRange());  // no IC file at all
  dir_.Write("ini/X.INI", "[ICInformation]\nICSIZE=-3\n");
  EXPECT_FALSE(ReadIcRange());
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[0].text,
            "IC SIZE ERROR IN \"" + dir_.path().string() + "\\ini\\X.INI\" FILE.");
  EXPECT_EQ(boxes_.boxes()[0].caption, "Error !");
  EXPECT_EQ(boxes_.boxes()[0].flags, unsigned{winapi::MB_OK});
}

TEST(IcRangeTest, HugeSizesEndAtTheLargestAddress) {
  // 0x7FFFFFFF × 128 would overflow int32, so both ends stop at INT32_MAX. A size of 0 gives no
  // range.
  auto range = IcRangeOfSize(0x7FFFFFFF);
  ASSERT_TRUE(range);
  EXPECT_EQ(range->ByteEnd, INT32_MAX);
  EXPECT_EQ(range->WordEnd, INT32_MAX);
  EXPECT_EQ(IcRangeOfSize(1)->ByteEnd, 127);
  EXPECT_EQ(IcRangeOfSize(1)->WordEnd, 63);
  EXPECT_FALSE(IcRangeOfSize(0));
}

}  // namespace
