/*
 * Checks two things. One is HistoryWithText, which builds the name list to write: the confirmed
 * text goes on top and the list is cut to a limit. The other is THistoryComboBox, which loads that
 * list from a section of a settings file and saves it back. Each fixture points the box at a file
 * in a fresh temporary folder, section BinaryEditLoadFileHistory, with a limit of 10. The tests
 * cover how reading stops at a gap or skips a bad entry, and that a save rewrites only its own
 * section. They also check that a failed write leaves a whole list, that names another writer
 * added meanwhile are kept, and where the default file lies.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "buffer/Hstcbo.h"
#include "buffer/core/NameHistory.h"
#include "platform/winapi/IniFile.h"
#include "platform/winapi/Paths.h"
#include "tests/support/TempDir.h"

namespace {

using namespace buffer;
using Names = std::vector<std::string>;

// One table row: the stored list, the text being confirmed and the limit go in, the list to write
// comes out, and `what` labels a failure.
struct HistoryCase {
  const char* what;
  Names stored;
  std::string text;
  int32_t limit;
  Names written;
};

class HistoryWithTextTest : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryWithTextTest, ConfirmedTextGoesOnTop) {
  const HistoryCase& c = GetParam();
  EXPECT_EQ(HistoryWithText(c.stored, c.text, c.limit), c.written) << c.what;
}

// Rows are named by index because the descriptions hold spaces, which gtest does not allow in
// parameter names. With ten entries and limit 10, "new" goes on top and "9" drops. Limit 0 still
// keeps one entry: the text, or the first stored name when the text is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryWithTextTest,
    ::testing::Values(
        HistoryCase{"new text on an empty list", {}, "a", 10, {"a"}},
        HistoryCase{"a text at H3 moves to H0", {"a", "b", "c", "d", "e"}, "d", 10,
                    {"d", "a", "b", "c", "e"}},
        HistoryCase{"the oldest entry falls off the limit",
                    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, "new", 10,
                    {"new", "0", "1", "2", "3", "4", "5", "6", "7", "8"}},
        HistoryCase{"letter case makes another entry", {"A.BIN"}, "a.bin", 10,
                    {"a.bin", "A.BIN"}},
        HistoryCase{"an empty text inserts nothing and cuts to the limit", {"a", "b", "c"}, "", 2,
                    {"a", "b"}},
        HistoryCase{"limit 0 keeps the text alone", {"a", "b"}, "t", 0, {"t"}},
        HistoryCase{"limit 0 and no text keep the first entry", {"a", "b"}, "", 0, {"a"}},
        HistoryCase{"limit 1 with a repeated text", {"t", "u"}, "t", 1, {"t"}},
        HistoryCase{"a text with a control character is not kept", {"a"}, "x\ty", 10, {"a"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

class HistoryComboBoxTest : public ::testing::Test {
 protected:
  HistoryComboBoxTest() {
    box_.IniFileName = dir_.File("QZ_HOME.INI");
    box_.IniSection = "BinaryEditLoadFileHistory";
    box_.MaxHistoryLength = 10;
  }

  Names Items() const {
    Names items;
    for (int i = 0; i < box_.count(); ++i) items.push_back(box_.itemText(i).toStdString());
    return items;
  }

  TempDir dir_;
  THistoryComboBox box_;
};

TEST_F(HistoryComboBoxTest, ReadsToTheFirstGapQuietlyAndWritesTheWholeSection) {
  // The keys H0 and h1 are read whatever their case. The missing H2 ends the read, so "c" is never
  // loaded, and [Other] with its own H0 is not read at all.
  dir_.Write("QZ_HOME.INI", "[Other]\nH0=x\n[binaryeditloadfilehistory]\nH0=a\nh1=b\nH3=c\n");
  box_.SetText("typed");
  // The spy starts after SetText, so it counts only signals raised by ReadIniFile.
  QSignalSpy changes(&box_, &QComboBox::editTextChanged);
  box_.ReadIniFile();
  EXPECT_EQ(Items(), (Names{"a", "b"}));
  EXPECT_EQ(box_.Text(), "");
  EXPECT_EQ(changes.count(), 0) << "reading the list runs no change handler";

  box_.SetText("b");
  EXPECT_TRUE(box_.WriteIniFile());
  EXPECT_EQ(Items(), (Names{"b", "a"})) << "the list stays in the box";
  EXPECT_EQ(box_.Text(), "b");
  // [Other] is kept as it was. The section is renamed to the configured case, h3 is gone, and
  // every line ends in CRLF.
  EXPECT_EQ(dir_.Read("QZ_HOME.INI"),
            "[Other]\r\nH0=x\r\n[BinaryEditLoadFileHistory]\r\nH0=b\r\nH1=a\r\n");

  // A disk that fills after the first write of the file: the list is whole, old or new.
  int writes = 0;
  // The first write call succeeds and every later one fails with ENOSPC. The read-back still finds
  // the whole new list d, b, a.
  SetIniWriteFault([&writes](const std::string&) { return ++writes > 1 ? ENOSPC : 0; });
  box_.SetText("d");
  box_.WriteIniFile();
  // The hook is cleared so later writes run normally.
  SetIniWriteFault(nullptr);
  EXPECT_EQ(ReadNameHistory(box_.IniFileName, box_.IniSection, 10), (Names{"d", "b", "a"}));

  box_.MaxHistoryLength = 0;
  box_.ReadIniFile();
  EXPECT_TRUE(Items().empty());
  // With an empty section name, WriteIniFile still returns true but nothing reaches the file.
  box_.IniSection.clear();
  box_.SetText("c");
  EXPECT_TRUE(box_.WriteIniFile());
  EXPECT_EQ(dir_.Read("QZ_HOME.INI").find("=c"), std::string::npos) << "no section, no write";
}

// Two programs share the file: each puts its name on top of the list as the file holds it at
// the write, so a name the other added since this box read the list stays. A name the settings
// file could not carry whole is never shown.
TEST_F(HistoryComboBoxTest, ANameIsAddedToTheListAsTheFileHoldsItAtTheWrite) {
  // The entry holding \x01 is skipped and reading goes on to H2, unlike the gap case.
  dir_.Write("QZ_HOME.INI", "[BinaryEditLoadFileHistory]\nH0=x.bin\nH1=bad\x01.bin\nH2=w.bin\n");
  box_.ReadIniFile();
  EXPECT_EQ(Items(), (Names{"x.bin", "w.bin"}));
  // Another writer adds y.bin between this box's read and its write.
  ASSERT_TRUE(AddToNameHistory(box_.IniFileName, box_.IniSection, "y.bin", 10));  // the other program
  box_.SetText("z.bin");
  EXPECT_TRUE(box_.WriteIniFile());
  EXPECT_EQ(Items(), (Names{"z.bin", "y.bin", "x.bin", "w.bin"}));
  EXPECT_EQ(ReadNameHistory(box_.IniFileName, box_.IniSection, 10), Items());
}

TEST_F(HistoryComboBoxTest, TheDefaultFileIsTheProgramsPathWithIni) {
  // A path without an extension gets ".INI" appended, and a ".exe" extension is replaced.
  winapi::SetProgramPath(dir_.File("bin/QZ_HOME"));
  EXPECT_EQ(winapi::ProgramIniPath(), dir_.File("bin/QZ_HOME.INI"));
  winapi::SetProgramPath(dir_.File("QZ_HOME.exe"));
  EXPECT_EQ(winapi::ProgramIniPath(), dir_.File("QZ_HOME.INI"));
  // An empty IniFileName falls back to ProgramIniPath.
  box_.IniFileName.clear();
  box_.SetText("x.hex");
  EXPECT_TRUE(box_.WriteIniFile());
  EXPECT_EQ(dir_.Read("QZ_HOME.INI"), "[BinaryEditLoadFileHistory]\r\nH0=x.hex\r\n");
  EXPECT_EQ(THistoryComboBox().MaxHistoryLength, 7);
  // An empty program path falls back to the running test binary, whose name holds buffer_tests.
  winapi::SetProgramPath("");
  EXPECT_NE(winapi::ProgramPath().find("buffer_tests"), std::string::npos);
}

}  // namespace
