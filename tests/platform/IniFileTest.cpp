#include "platform/winapi/IniFile.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/winapi/FileReplace.h"

#include "tests/support/TempDir.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.File("History.ini");
};

// Runs `body` in a child process that is user and group 65534 (nobody): its exit status.
int AsNobody(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A write's failure as a watch of the file hears it: the errno value, 0 for a write that worked.
int WriteFailure(const std::string& path, const std::function<bool(TIniFile&)>& write) {
  IniWriteWatch watch(path);
  TIniFile ini(path);
  const bool written = write(ini);
  const int error = watch.Failure() ? watch.Failure()->error : 0;
  return written == (error == 0) ? error : -1;
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("System", "DataPort", "NOSETUP"), "NOSETUP");
  EXPECT_EQ(ini.ReadInteger("System", "MenuList", 7), 7);
  EXPECT_FALSE(ini.SectionExists("System"));
  EXPECT_FALSE(std::filesystem::exists(path));

  ASSERT_TRUE(ini.WriteInteger("System", "MenuList", 1));
  EXPECT_EQ(dir.Read("History.ini"), "[System]\r\nMenuList=1\r\n");
}

TEST_F(IniFileTest, NamesCompareWithoutCaseAndValuesAreTrimmed) {
  dir.Write("History.ini", "[system]\nDATAPORT =   3bc  \n  menulist= 1\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("System", "DataPort", ""), "3bc");
  EXPECT_EQ(ini.ReadInteger("SYSTEM", "MenuList", 0), 1);
  EXPECT_TRUE(ini.ValueExists("System", "dataport"));
}

TEST_F(IniFileTest, IntegersAreDecimalWithDefaultOnAnythingElse) {
  dir.Write("History.ini",
            "[S]\nA=12\nB=-3\nC=0x10\nD=12abc\nE=\nF=99999999999\nG= 42 \n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("S", "A", 5), 12);
  EXPECT_EQ(ini.ReadInteger("S", "B", 5), -3);
  EXPECT_EQ(ini.ReadInteger("S", "C", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "D", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "E", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "F", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "G", 5), 42);
  EXPECT_TRUE(ini.ReadBool("S", "A", false));
  EXPECT_FALSE(ini.ReadBool("S", "Missing", false));
}

TEST_F(IniFileTest, WriteReplacesInPlaceKeepingOrderAndCase) {
  dir.Write("History.ini",
            "; settings\n[LoadDlg]\nFileName=a.bin\nOK=1\n\n[System]\nDataPort=378\n");
  TIniFile ini(path);
  ASSERT_TRUE(ini.WriteString("loaddlg", "ok", "0"));
  ASSERT_TRUE(ini.WriteString("LoadDlg", "Format", "4"));
  ASSERT_TRUE(ini.WriteString("BufInf", "BufSize", "100000"));
  EXPECT_EQ(dir.Read("History.ini"),
            "; settings\r\n[LoadDlg]\r\nFileName=a.bin\r\nOK=0\r\nFormat=4\r\n\r\n"
            "[System]\r\nDataPort=378\r\n[BufInf]\r\nBufSize=100000\r\n");
}

TEST_F(IniFileTest, EveryAccessSeesTheFileAsItIsNow) {
  TIniFile reader(path);
  TIniFile writer(path);
  EXPECT_EQ(reader.ReadString("LoadDlg", "OK", "none"), "none");
  writer.WriteString("LoadDlg", "OK", "1");
  EXPECT_EQ(reader.ReadString("LoadDlg", "OK", "none"), "1");
  dir.Write("History.ini", "[LoadDlg]\nOK=2\n");
  EXPECT_EQ(reader.ReadInteger("LoadDlg", "OK", 0), 2);
}

TEST_F(IniFileTest, ValuesAreStoredExactlyAsGiven) {
  TIniFile ini(path);
  ini.WriteString("S", "Path", "C:\\data\\x.hex");
  ini.WriteString("S", "Quoted", "\"a = b\"");
  EXPECT_EQ(ini.ReadString("S", "Path", ""), "C:\\data\\x.hex");
  EXPECT_EQ(ini.ReadString("S", "Quoted", ""), "\"a = b\"");
}

// A line break would end the line and write keys of its own: the write fails instead, as a
// write to a full disk does, and the file holds what it held.
TEST_F(IniFileTest, ALineBreakInASectionKeyOrValueIsAFailedWrite) {
  dir.Write("History.ini", "[System]\r\nDataPort=378\r\n");
  const std::string injected = "a.bin\r\n[System]\nDataPort=3BC";
  const std::function<bool(TIniFile&)> writes[] = {
      [&](TIniFile& ini) { return ini.WriteString("LoadDlg", "Name", injected); },
      [&](TIniFile& ini) { return ini.WriteString("LoadDlg", injected, "1"); },
      [&](TIniFile& ini) { return ini.WriteString(injected, "Name", "1"); },
      [&](TIniFile& ini) {
        return ini.ReplaceSection("History", [&](const TIniFile::SectionValue&) {
          return TIniFile::SectionEntries{{"H0", "ok.bin"}, {"H1", injected}};
        });
      },
  };
  for (const auto& write : writes) EXPECT_EQ(WriteFailure(path, write), EINVAL);
  EXPECT_EQ(dir.Read("History.ini"), "[System]\r\nDataPort=378\r\n");
}

TEST_F(IniFileTest, SectionsAndKeysCanBeListedAndRemoved) {
  dir.Write("History.ini", "[H]\nH0=a\nH1=b\n[X]\nK=1\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadSection("h"), (std::vector<std::string>{"H0", "H1"}));
  ASSERT_TRUE(ini.DeleteKey("H", "h0"));
  EXPECT_EQ(ini.ReadSection("H"), (std::vector<std::string>{"H1"}));
  ASSERT_TRUE(ini.EraseSection("H"));
  EXPECT_FALSE(ini.SectionExists("H"));
  EXPECT_EQ(ini.ReadInteger("X", "K", 0), 1);
}

TEST_F(IniFileTest, BackslashPathsNameTheSameFile) {
  std::string windowsStyle = dir.path().string() + "\\History.ini";
  TIniFile ini(windowsStyle);
  ini.WriteInteger("S", "K", 3);
  EXPECT_EQ(TIniFile(path).ReadInteger("S", "K", 0), 3);
}

// A full disk, as a file-size limit gives it in a child process of its own: the rewrite fails,
// the old file is there byte for byte with its last key whole, and nothing is left beside it.
TEST_F(IniFileTest, ARewriteThatRunsOutOfRoomLeavesTheOldFile) {
  std::string old = "[Names]\r\n";
  for (int k = 0; old.size() < 8192; ++k) old += "H" + std::to_string(k) + "=/data/file.hex\r\n";
  old += "[GangTool]\r\nActive=1\r\n";
  dir.Write("History.ini", old);
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    IniWriteWatch watch(path);
    const bool written = TIniFile(path).WriteString("Names", "H0", "/data/other.hex");
    ::_exit(!written && watch.Failure() && watch.Failure()->error == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail with EFBIG";
  EXPECT_EQ(dir.Read("History.ini"), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(IniFileTest, AFailedWriteIsHeardByEveryWatchOfItsFileAndALinkStaysALink) {
  dir.Write("real/History.ini", "[S]\nK=1\n");
  std::filesystem::create_symlink(dir.File("real/History.ini"), path);
  IniWriteWatch outer(path);
  IniWriteWatch otherFile(dir.File("Error.ini"));
  ASSERT_TRUE(TIniFile(path).WriteInteger("S", "K", 2));
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(dir.Read("real/History.ini"), "[S]\r\nK=2\r\n");
  EXPECT_EQ(outer.Failure(), nullptr);

  SetIniWriteFault([](const std::string&) { return ENOSPC; });
  {
    IniWriteWatch inner(path);
    EXPECT_FALSE(TIniFile(path).WriteInteger("S", "K", 3));
    ASSERT_NE(inner.Failure(), nullptr);
    EXPECT_EQ(inner.Failure(), outer.Failure()) << "nested commands share one record";
    EXPECT_EQ(inner.Failure()->error, ENOSPC);
    EXPECT_EQ(inner.Failure()->file, path);
  }
  SetIniWriteFault(nullptr);
  EXPECT_EQ(otherFile.Failure(), nullptr);
  EXPECT_EQ(TIniFile(path).ReadInteger("S", "K", 0), 2);
}

// What a rewrite must keep of the file it replaces. The tests run as root, which may give any
// file any owner: a console started with sudo rewrites a file of the bench's user.
struct KeptFileCase {
  const char* what;
  const char* link;  // where History.ini points, or nullptr for a plain file
  bool exists;       // whether the file written through exists before
  uid_t owner;
  gid_t group;
  mode_t mode;
};

class RewriteKeepsTheFileTest : public IniFileTest, public ::testing::WithParamInterface<KeptFileCase> {};

TEST_P(RewriteKeepsTheFileTest, OwnerGroupModeAndLinkStayAsTheyWere) {
  const KeptFileCase& c = GetParam();
  if (c.exists && ::geteuid() != 0) GTEST_SKIP() << "only root gives a file to another user";
  const std::string file = c.link ? dir.File(c.link) : path;
  if (c.link) {
    std::filesystem::create_directories(dir.File("real"));
    std::filesystem::create_symlink(c.link[0] == '/' ? file : std::string(c.link), path);
  }
  if (c.exists) {
    dir.Write(c.link ? c.link : "History.ini", "[S]\nK=1\n");
    ASSERT_EQ(::chown(file.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
  }
  ASSERT_TRUE(TIniFile(path).WriteInteger("S", "K", 2));
  EXPECT_EQ(std::filesystem::is_symlink(path), c.link != nullptr);
  EXPECT_EQ(TIniFile(file).ReadInteger("S", "K", 0), 2);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  if (c.exists) {
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, c.group);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RewriteKeepsTheFileTest,
    ::testing::Values(
        KeptFileCase{"a file of another user", nullptr, true, 65534, 65534, 0640},
        KeptFileCase{"a file of another user behind a link", "real/History.ini", true, 65534, 100, 0604},
        KeptFileCase{"a link to a file not made yet", "real/History.ini", false, 0, 0, 0},
        KeptFileCase{"a relative link to a file not made yet", "real/../real/Made.ini", false, 0, 0, 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The rename would succeed in a folder anyone may write; the file itself is what says no.
TEST_F(IniFileTest, AnOrdinaryUserMayNotRewriteAFileThatIsNotItsOwn) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can become another user";
  dir.Write("History.ini", "[S]\nK=1\n");
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  ::chmod(path.c_str(), 0644);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    IniWriteWatch watch(path);
    const bool written = TIniFile(path).WriteInteger("S", "K", 2);
    ::_exit(!written && watch.Failure() && watch.Failure()->error == EACCES ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(dir.Read("History.ini"), "[S]\nK=1\n");
}

// Two consoles in one folder: each rewrite reads the file, changes its key and renames a new
// file over it, so without the lock one program's rewrite undoes the other's key.
TEST_F(IniFileTest, TwoProgramsRewritingOneFileLoseNoKey) {
  constexpr int kKeys = 150;
  std::vector<pid_t> children;
  for (const char* section : {"FillDataDlg", "LoadDlg"}) {
    const pid_t child = ::fork();
    if (child == 0) {
      TIniFile ini(path);
      for (int k = 0; k < kKeys; ++k)
        if (!ini.WriteInteger(section, "K" + std::to_string(k), k)) ::_exit(1);
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TIniFile ini(path);
  for (const char* section : {"FillDataDlg", "LoadDlg"})
    EXPECT_EQ(ini.ReadSection(section).size(), static_cast<size_t>(kKeys)) << section;
}

// Settings files as another user or program may leave them in a shared folder. Each is read
// as missing, without waiting, and the write fails without touching what is there: no link
// another user planted is followed by root, nothing but a regular file is replaced, a file
// that cannot be read is not written from nothing, another program's lock is waited for only
// as long as the bound, and no value writes lines of its own.
struct UntrustedFileCase {
  const char* what;
  // Makes the scene in the folder; returns the settings file's path.
  std::function<std::string(TempDir& dir)> make;
  int error;
  bool writtenByNobody;
  // What must still stand after the write.
  std::function<bool(TempDir& dir)> kept;
};

class UntrustedSettingsFileTest : public IniFileTest, public ::testing::WithParamInterface<UntrustedFileCase> {};

TEST_P(UntrustedSettingsFileTest, ReadsAsMissingAndIsNeitherWaitedOnNorWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "the scenes need root and a second user";
  const UntrustedFileCase& c = GetParam();
  const std::string file = c.make(dir);
  const auto write = [&file] {
    return WriteFailure(file, [](TIniFile& ini) { return ini.WriteString("LoadDlg", "OK", "0"); });
  };
  if (c.writtenByNobody) {
    EXPECT_EQ(AsNobody([&] { return TIniFile(file).ReadString("GangTool", "Active", "none") == "none" ? write() : 99; }),
              c.error);
  } else {
    EXPECT_EQ(TIniFile(file).ReadString("GangTool", "Active", "none"), "none");
    EXPECT_EQ(write(), c.error);
  }
  EXPECT_TRUE(c.kept(dir));
}

std::string RootOnlyFile(TempDir& dir) {
  dir.Write("secret.conf", "secret");
  ::chmod(dir.File("secret.conf").c_str(), 0600);
  return dir.File("secret.conf");
}

// A folder of `mode` that user 65534 owns or, with `shared`, root owns and anyone may write.
std::string FolderFor(TempDir& dir, const char* name, mode_t mode, bool shared) {
  std::filesystem::create_directories(dir.File(name));
  ::chown(dir.File(name).c_str(), shared ? 0 : 65534, shared ? 0 : 65534);
  ::chmod(dir.File(name).c_str(), mode);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  return dir.File(name);
}

std::string LinkOfNobody(const std::string& folder, const std::string& target) {
  const std::string link = folder + "/History.ini";
  return AsNobody([&] { return ::symlink(target.c_str(), link.c_str()); }) == 0 ? link : "";
}

bool Unchanged(TempDir& dir, const char* name, const char* text) { return dir.Read(name) == text; }

// A child holds the folder's lock until the test ends.
class HeldLock {
 public:
  explicit HeldLock(const std::string& folder) {
    int locked[2];
    if (::pipe(locked) != 0 || ::pipe(release_) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(release_[1]);  // so that the test's close is the end of the pipe
      const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
      char byte = ::flock(fd, LOCK_EX) == 0 ? 'L' : 'E';
      if (::write(locked[1], &byte, 1) != 1 || ::read(release_[0], &byte, 1) < 0) ::_exit(1);
      ::_exit(0);
    }
    char byte = 0;
    held_ = ::read(locked[0], &byte, 1) == 1 && byte == 'L';
    ::close(release_[0]);
    ::close(locked[0]);
    ::close(locked[1]);
  }
  ~HeldLock() {
    ::close(release_[1]);
    ::waitpid(child_, nullptr, 0);
  }
  bool held() const { return held_; }

 private:
  int release_[2] = {-1, -1};
  pid_t child_ = -1;
  bool held_ = false;
};

std::unique_ptr<HeldLock>& LockOfAnotherProgram() {
  static std::unique_ptr<HeldLock> lock;
  return lock;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, UntrustedSettingsFileTest,
    ::testing::Values(
        UntrustedFileCase{"a link of another user in a sticky folder anyone may write, to a root-only file",
                          [](TempDir& dir) { return LinkOfNobody(FolderFor(dir, "shared", 01777, true), RootOnlyFile(dir)); },
                          winapi::kLinkNotFollowed, false, [](TempDir& dir) { return Unchanged(dir, "secret.conf", "secret"); }},
        UntrustedFileCase{"a dangling link of another user in that user's own folder",
                          [](TempDir& dir) { return LinkOfNobody(FolderFor(dir, "run", 0755, false), dir.File("planted.conf")); },
                          winapi::kLinkNotFollowed, false, [](TempDir& dir) { return !std::filesystem::exists(dir.File("planted.conf")); }},
        UntrustedFileCase{"root's link to a device node",
                          [](TempDir& dir) {
                            ::mknod(dir.File("zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5));
                            std::filesystem::create_symlink(dir.File("zero"), dir.File("History.ini"));
                            return dir.File("History.ini");
                          },
                          winapi::kNotRegularFile, false,
                          [](TempDir& dir) { return std::filesystem::is_character_file(dir.File("zero")); }},
        UntrustedFileCase{"a FIFO",
                          [](TempDir& dir) {
                            ::mkfifo(dir.File("History.ini").c_str(), 0666);
                            return dir.File("History.ini");
                          },
                          winapi::kNotRegularFile, false,
                          [](TempDir& dir) { return std::filesystem::is_fifo(dir.File("History.ini")); }},
        UntrustedFileCase{"a file its user may write but not read",
                          [](TempDir& dir) {
                            const std::string file = FolderFor(dir, "own", 0755, false) + "/History.ini";
                            dir.Write("own/History.ini", "[GangTool]\r\nActive=1\r\n");
                            ::chown(file.c_str(), 65534, 65534);
                            ::chmod(file.c_str(), 0200);
                            return file;
                          },
                          EACCES, true,
                          [](TempDir& dir) { return Unchanged(dir, "own/History.ini", "[GangTool]\r\nActive=1\r\n"); }},
        UntrustedFileCase{"a folder whose lock another program holds past the bound",
                          [](TempDir& dir) {
                            dir.Write("held/History.ini", "[S]\r\nK=1\r\n");
                            LockOfAnotherProgram() = std::make_unique<HeldLock>(dir.File("held"));
                            SetSettingsLockWait(std::chrono::milliseconds{0});
                            return LockOfAnotherProgram()->held() ? dir.File("held/History.ini") : "";
                          },
                          winapi::kHeldByAnotherProgram, false,
                          [](TempDir& dir) {
                            SetSettingsLockWait(kSettingsLockWait);
                            LockOfAnotherProgram().reset();
                            return Unchanged(dir, "held/History.ini", "[S]\r\nK=1\r\n");
                          }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
