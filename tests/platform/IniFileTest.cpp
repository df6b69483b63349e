#include "platform/winapi/IniFile.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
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

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string path = dir.File("History.ini");
};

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
  EXPECT_EQ(InChildProcess([&] {
              std::signal(SIGXFSZ, SIG_IGN);
              const rlimit limit{4096, 4096};
              ::setrlimit(RLIMIT_FSIZE, &limit);
              return WriteFailure(path, [](TIniFile& ini) { return ini.WriteString("Names", "H0", "/data/other.hex"); });
            }),
            EFBIG);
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

// Another program rewrites the file while a command's dialog opens a nested command (the update
// tool's Block opening the resize): the inner command reads what the outer wrote, and the outer
// goes on with what the inner wrote once it ends.
TEST_F(IniFileTest, NestedWatchesOfOneFileShareWhatThisProgramWrote) {
  IniWriteWatch outer(path);
  ASSERT_TRUE(TIniFile(path).WriteInteger("BufInf", "BufSize", 0x20000));
  dir.Write("History.ini", "[BufInf]\r\nBufSize=4096\r\n");  // the other program
  {
    IniWriteWatch inner(path);
    EXPECT_EQ(TIniFile(path).ReadInteger("BufInf", "BufSize", 0), 0x20000);
    ASSERT_TRUE(TIniFile(path).WriteInteger("ResizeDlg", "OK", 1));
    dir.Write("History.ini", "[BufInf]\r\nBufSize=4096\r\n");
  }
  EXPECT_EQ(TIniFile(path).ReadInteger("ResizeDlg", "OK", 0), 1);
  EXPECT_EQ(TIniFile(path).ReadInteger("BufInf", "BufSize", 0), 0x20000);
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
  EXPECT_EQ(AsNobody([&] { return WriteFailure(path, [](TIniFile& ini) { return ini.WriteInteger("S", "K", 2); }); }), EACCES);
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
// another user planted is followed, by root or by a user whose file it points to, nor a loop
// of links; nothing but a regular file is opened or replaced, a file that cannot be read (or
// only past the bound) is not written from nothing, another program's lock is waited for only
// as long as the bound, and no value writes lines of its own.
struct UntrustedFileCase {
  const char* what;
  // Makes the scene in the folder; returns the settings file's path.
  std::function<std::string(TempDir& dir)> make;
  int error;
  uid_t writer;  // who reads and writes: 0 is this process, anyone else a child of theirs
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
  if (c.writer != 0) {
    EXPECT_EQ(AsUser(c.writer, [&] { return TIniFile(file).ReadString("GangTool", "Active", "none") == "none" ? write() : 99; }),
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

// An inotify descriptor watching one file for opens, from the scene to what it keeps.
int& OpenWatch() {
  static int watch = -1;
  return watch;
}

void WatchOpens(const std::string& file) {
  OpenWatch() = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ::inotify_add_watch(OpenWatch(), file.c_str(), IN_OPEN);
}

// Whether the watched file was never opened; ends the watch.
bool NeverOpened() {
  alignas(inotify_event) char events[4096];
  const bool none = OpenWatch() >= 0 && ::read(OpenWatch(), events, sizeof events) < 0 && errno == EAGAIN;
  ::close(OpenWatch());
  OpenWatch() = -1;
  return none;
}

// Just past the bound of a settings file, as holes that cost no disk, and a section after them.
constexpr off_t kPastTheBound = (off_t{16} << 20) + 1;
const std::string kGangToolActive = "\r\n[GangTool]\r\nActive=1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Scenes, UntrustedSettingsFileTest,
    ::testing::Values(
        UntrustedFileCase{"a link of another user in a sticky folder anyone may write, to a root-only file",
                          [](TempDir& dir) { return LinkOfNobody(FolderFor(dir, "shared", 01777, true), RootOnlyFile(dir)); },
                          winapi::kLinkNotFollowed, 0, [](TempDir& dir) { return Unchanged(dir, "secret.conf", "secret"); }},
        UntrustedFileCase{"a link of another user in a sticky folder anyone may write, to a file of the user who writes",
                          [](TempDir& dir) {
                            dir.Write("third/History.ini", "[S]\r\nK=1\r\n");
                            for (const char* name : {"third", "third/History.ini"}) ::chown(dir.File(name).c_str(), 65533, 65533);
                            return LinkOfNobody(FolderFor(dir, "shared", 01777, true), dir.File("third/History.ini"));
                          },
                          winapi::kLinkNotFollowed, 65533, [](TempDir& dir) { return Unchanged(dir, "third/History.ini", "[S]\r\nK=1\r\n"); }},
        UntrustedFileCase{"a dangling link of another user in that user's own folder",
                          [](TempDir& dir) { return LinkOfNobody(FolderFor(dir, "run", 0755, false), dir.File("planted.conf")); },
                          winapi::kLinkNotFollowed, 0, [](TempDir& dir) { return !std::filesystem::exists(dir.File("planted.conf")); }},
        UntrustedFileCase{"a link to itself",
                          [](TempDir& dir) {
                            std::filesystem::create_symlink("History.ini", dir.File("History.ini"));
                            return dir.File("History.ini");
                          },
                          winapi::kLinkNotFollowed, 65534,
                          [](TempDir& dir) { return std::filesystem::read_symlink(dir.File("History.ini")) == "History.ini"; }},
        UntrustedFileCase{"root's link to a device node, which is never opened",
                          [](TempDir& dir) {
                            ::mknod(dir.File("zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5));
                            std::filesystem::create_symlink(dir.File("zero"), dir.File("History.ini"));
                            WatchOpens(dir.File("zero"));
                            return dir.File("History.ini");
                          },
                          winapi::kNotRegularFile, 0,
                          [](TempDir& dir) { return NeverOpened() && std::filesystem::is_character_file(dir.File("zero")); }},
        UntrustedFileCase{"a FIFO",
                          [](TempDir& dir) {
                            ::mkfifo(dir.File("History.ini").c_str(), 0666);
                            return dir.File("History.ini");
                          },
                          winapi::kNotRegularFile, 0,
                          [](TempDir& dir) { return std::filesystem::is_fifo(dir.File("History.ini")); }},
        UntrustedFileCase{"a file past the bound, a section at its end",
                          [](TempDir& dir) {
                            const int fd = ::open(dir.File("History.ini").c_str(), O_WRONLY | O_CREAT, 0644);
                            const bool made = ::ftruncate(fd, kPastTheBound) == 0 &&
                                              ::pwrite(fd, kGangToolActive.data(), kGangToolActive.size(), kPastTheBound) ==
                                                  static_cast<ssize_t>(kGangToolActive.size());
                            ::close(fd);
                            return made ? dir.File("History.ini") : "";
                          },
                          EFBIG, 0,
                          [](TempDir& dir) {
                            return std::filesystem::file_size(dir.File("History.ini")) == kPastTheBound + kGangToolActive.size();
                          }},
        UntrustedFileCase{"a file its user may write but not read",
                          [](TempDir& dir) {
                            const std::string file = FolderFor(dir, "own", 0755, false) + "/History.ini";
                            dir.Write("own/History.ini", "[GangTool]\r\nActive=1\r\n");
                            ::chown(file.c_str(), 65534, 65534);
                            ::chmod(file.c_str(), 0200);
                            return file;
                          },
                          EACCES, 65534,
                          [](TempDir& dir) { return Unchanged(dir, "own/History.ini", "[GangTool]\r\nActive=1\r\n"); }},
        UntrustedFileCase{"a folder whose lock another program holds past the bound",
                          [](TempDir& dir) {
                            dir.Write("held/History.ini", "[S]\r\nK=1\r\n");
                            LockOfAnotherProgram() = std::make_unique<HeldLock>(dir.File("held"));
                            SetSettingsLockWait(std::chrono::milliseconds{0});
                            return LockOfAnotherProgram()->held() ? dir.File("held/History.ini") : "";
                          },
                          winapi::kHeldByAnotherProgram, 0,
                          [](TempDir& dir) {
                            SetSettingsLockWait(kSettingsLockWait);
                            LockOfAnotherProgram().reset();
                            return Unchanged(dir, "held/History.ini", "[S]\r\nK=1\r\n");
                          }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A console started with sudo in a user's folder of links. Root follows a link it owns or one
// whose owner owns what it points to (for a file not made yet, the folder it would be made in),
// judging each link of a chain; a refused link is worded with whose it is and whose file it
// points to. The links are made by user 65534 in a folder of theirs.
TEST_F(IniFileTest, AsRootAUsersLinkIsFollowedOnlyToWhatThatUserOwns) {
  if (::geteuid() != 0) GTEST_SKIP() << "the scene needs root and a second user";
  const std::string secret = RootOnlyFile(dir);
  const std::string home = FolderFor(dir, "home", 0755, false);
  FolderFor(dir, "home/dot", 0700, false);
  dir.Write("home/dot/History.ini", "[S]\r\nK=1\r\n");
  ::chown(dir.File("home/dot/History.ini").c_str(), 65534, 65534);
  struct LinkCase {
    const char* link;
    std::string target;
    std::string refusal;  // "" when followed; '@' stands for the link's own path
  };
  const LinkCase cases[] = {
      {"History.ini", "dot/History.ini", ""},
      {"New.ini", home + "/dot/New.ini", ""},
      {"Error.ini", secret, "A link not followed: \"@\" is nobody's and points to a file of root's"},
      {"Planted.ini", dir.File("planted.ini"), "A link not followed: \"@\" is nobody's and points into a folder of root's"},
      {"Chain.ini", "Hop.ini", "A link not followed: \"" + home + "/Hop.ini\" is nobody's and points to a file of root's"},
      {"Hop.ini", secret, "A link not followed: \"@\" is nobody's and points to a file of root's"},
  };
  for (const LinkCase& c : cases)
    ASSERT_EQ(AsNobody([&] { return ::symlink(c.target.c_str(), (home + "/" + c.link).c_str()); }), 0) << c.link;
  for (const LinkCase& c : cases) {
    const std::string link = home + "/" + c.link;
    IniWriteWatch watch(link);
    const bool written = TIniFile(link).WriteInteger("S", "K", 2);
    std::string refusal = c.refusal;
    if (const size_t at = refusal.find('@'); at != std::string::npos) refusal.replace(at, 1, link);
    EXPECT_EQ(written, refusal.empty()) << c.link;
    EXPECT_EQ(watch.Failure() ? watch.Failure()->reason : "", refusal) << c.link;
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << c.link;
  }
  EXPECT_EQ(dir.Read("home/dot/History.ini"), "[S]\r\nK=2\r\n");
  struct stat kept {};
  ASSERT_EQ(::stat(dir.File("home/dot/History.ini").c_str(), &kept), 0);
  EXPECT_EQ(kept.st_uid, 65534u) << "the user's file stays theirs";
  EXPECT_EQ(dir.Read("home/dot/New.ini"), "[S]\r\nK=2\r\n");
  EXPECT_EQ(dir.Read("secret.conf"), "secret");
  EXPECT_FALSE(std::filesystem::exists(dir.File("planted.ini")));
}

// In a sticky folder anyone may write, an ordinary user follows its own link and the folder
// owner's, as the kernel does, to a file of its own.
TEST_F(IniFileTest, AnOrdinaryUserFollowsItsOwnAndTheFolderOwnersLinkInASharedStickyFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "the scene needs root and a second user";
  const std::string shared = FolderFor(dir, "shared", 01777, true);
  FolderFor(dir, "own", 0755, false);
  for (const uid_t linkOwner : {uid_t{65534}, uid_t{0}}) {
    const std::string name = "own/" + std::to_string(linkOwner) + ".ini";
    dir.Write(name, "[S]\r\nK=1\r\n");
    ::chown(dir.File(name).c_str(), 65534, 65534);
    const std::string link = shared + "/" + std::to_string(linkOwner) + ".ini";
    ASSERT_EQ(AsUser(linkOwner, [&] { return ::symlink(dir.File(name).c_str(), link.c_str()); }), 0);
    EXPECT_EQ(AsNobody([&] { return WriteFailure(link, [](TIniFile& ini) { return ini.WriteInteger("S", "K", 2); }); }), 0)
        << "a link of user " << linkOwner;
    EXPECT_EQ(dir.Read(name), "[S]\r\nK=2\r\n") << "a link of user " << linkOwner;
  }
}

// Another user who owns the folder renames a file of theirs over a root-only settings file
// while root rewrites it: the new file would hold root's settings with that user's owner and
// mode. The write fails, and the user's file is all that stands under the name.
TEST_F(IniFileTest, AFileSwappedInDuringARewriteGetsNothingOfTheFileRead) {
  if (::geteuid() != 0) GTEST_SKIP() << "the scene needs root and a second user";
  const std::string folder = FolderFor(dir, "theirs", 0755, false);
  const std::string file = folder + "/History.ini";
  dir.Write("theirs/History.ini", "[Secret]\r\nKey=root's\r\n");
  ::chmod(file.c_str(), 0600);
  ASSERT_EQ(AsNobody([&] {
              const int fd = ::open((folder + "/mine.ini").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
              return fd >= 0 && ::write(fd, "[Mine]\r\n", 8) == 8 && ::close(fd) == 0 ? 0 : 1;
            }),
            0);
  SetIniWriteFault([&](const std::string&) {
    AsNobody([&] { return ::rename((folder + "/mine.ini").c_str(), file.c_str()); });
    return 0;
  });
  EXPECT_EQ(WriteFailure(file, [](TIniFile& ini) { return ini.WriteInteger("S", "K", 1); }), winapi::kChangedMeanwhile);
  SetIniWriteFault(nullptr);
  EXPECT_EQ(dir.Read("theirs/History.ini"), "[Mine]\r\n");
  struct stat swapped {};
  ASSERT_EQ(::stat(file.c_str(), &swapped), 0);
  EXPECT_EQ(swapped.st_uid, 65534u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "nothing left beside it";
}

// Once a wait for the lock has run out, the writes that follow to that folder try it once: a
// command of five writes keeps the window still for one wait, not five. Once the lock has been
// had, a later hold is waited for again. The pauses are counted, not spent.
TEST_F(IniFileTest, WritesAfterAWaitThatRanOutTryTheLockOnceUntilItIsHad) {
  dir.Write("History.ini", "[S]\r\nK=1\r\n");
  const auto wait = SetSettingsLockWait(kSettingsLockWait);
  std::chrono::milliseconds paused{0};
  SetSettingsLockPause([&paused](std::chrono::milliseconds pause) { paused += pause; });
  const auto heldWrites = [&](int writes) {
    const HeldLock lock(dir.path().string());
    EXPECT_TRUE(lock.held());
    paused = std::chrono::milliseconds{0};
    for (int k = 2; k < 2 + writes; ++k)
      EXPECT_EQ(WriteFailure(path, [k](TIniFile& ini) { return ini.WriteInteger("S", "K", k); }), winapi::kHeldByAnotherProgram);
    return paused;
  };
  EXPECT_EQ(heldWrites(5), kSettingsLockWait);
  EXPECT_EQ(dir.Read("History.ini"), "[S]\r\nK=1\r\n");
  ASSERT_TRUE(TIniFile(path).WriteInteger("S", "K", 9));
  EXPECT_EQ(heldWrites(1), kSettingsLockWait) << "a lock had is waited for again";
  SetSettingsLockPause(nullptr);
  SetSettingsLockWait(wait);
}

}  // namespace
