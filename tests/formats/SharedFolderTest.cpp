// Settings rewrites, reads and data saves in a folder that another user or program changes
// while this program works in it: what the look-up found is what every later step acts on,
// the new file is never readable by one the old file kept out, and nothing another program
// put under the name is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "buffer/formats/SaveDispatch.h"
#include "platform/winapi/FileReplace.h"
#include "platform/winapi/IniFile.h"
#include "platform/winapi/ScriptedMessageBoxes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> kSaved = {'s', 'a', 'v', 'e', 'd'};

// What a command does with a file, and what the file then holds for each road.
struct Road {
  const char* name;
  std::function<bool(const std::string& path)> act;
  const char* written;  // what the file reached holds afterwards
};

const Road kRewrite{"rewrite", [](const std::string& path) { return TIniFile(path).WriteInteger("S", "K", 2); },
                    "[S]\r\nK=2\r\n"};
const Road kSave{"save", [](const std::string& path) { return formats::WriteBinaryFile(path, 5, 0, kSaved); }, "saved"};
const Road kRead{"read", [](const std::string& path) { return TIniFile(path).ReadString("S", "K", "none") == "1"; },
                 "[S]\r\nK=1\r\n"};

void Chown(const std::string& path, uid_t user, mode_t mode) {
  ::chown(path.c_str(), user, user);
  ::chmod(path.c_str(), mode);
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

class SharedFolderTest : public ::testing::TestWithParam<Road> {
 protected:
  void TearDown() override { winapi::SetFileStepHook(nullptr); }

  TempDir dir_;
  winapi::ScriptedMessageBoxes boxes_;
};

// A user's History.ini -> d/x.conf, both theirs, reached by a console run as root. The moment the
// look-up is done the user exchanges d with a link to a root-only folder that holds an x.conf
// of root's: the command still reaches the user's file, and root's is neither read nor changed.
TEST_P(SharedFolderTest, AFolderExchangedForALinkAfterTheLookUpSendsNoStepElsewhere) {
  if (::geteuid() != 0) GTEST_SKIP() << "the scene needs root and a second user";
  const std::string home = dir_.File("home");
  dir_.Write("home/d/x.conf", "[S]\r\nK=1\r\n");
  dir_.Write("rootonly/x.conf", "[S]\r\nK=root's\r\n");
  for (const char* name : {"home", "home/d", "home/d/x.conf"}) Chown(dir_.File(name), 65534, 0755);
  Chown(dir_.File("rootonly"), 0, 0700);
  Chown(dir_.File("rootonly/x.conf"), 0, 0600);
  ASSERT_EQ(AsNobody([&] {
              return ::symlink("d/x.conf", (home + "/History.ini").c_str()) == 0 &&
                     ::symlink(dir_.File("rootonly").c_str(), (home + "/swap").c_str()) == 0 ? 0 : 1;
            }),
            0);
  int exchanges = 0;
  winapi::SetFileStepHook([&](winapi::FileStep step, const std::string&) {
    if (step != winapi::FileStep::LookedUp || exchanges++ > 0) return;
    AsNobody([&] {
      return ::renameat2(AT_FDCWD, (home + "/d").c_str(), AT_FDCWD, (home + "/swap").c_str(), RENAME_EXCHANGE);
    });
  });
  EXPECT_TRUE(GetParam().act(home + "/History.ini"));
  ASSERT_EQ(exchanges, 1);
  ASSERT_TRUE(fs::is_symlink(home + "/d")) << "the folder was exchanged";
  EXPECT_EQ(dir_.Read("home/swap/x.conf"), GetParam().written) << "the user's own file";
  EXPECT_EQ(dir_.Read("rootonly/x.conf"), "[S]\r\nK=root's\r\n");
  EXPECT_EQ(Names(dir_.File("rootonly")), std::vector<std::string>{"x.conf"});
  EXPECT_TRUE(boxes_.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Roads, SharedFolderTest, ::testing::Values(kRewrite, kSave, kRead),
                         [](const auto& info) { return std::string(info.param.name); });

// A second user who may read the folder opens each new file the moment it appears: a file made
// for its owner alone, then given root's 0600, never lets them in, on either road.
TEST(NewFileTest, IsNeverOpenedByAUserTheOldFileKeptOut) {
  if (::geteuid() != 0) GTEST_SKIP() << "the scene needs root and a second user";
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const std::string target = dir.File("target");
  dir.Write("target", "[S]\r\nK=1\r\n");
  ::chmod(target.c_str(), 0600);
  int ready[2];
  int stop[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(stop), 0);
  const pid_t watcher = ::fork();
  if (watcher == 0) {
    ::close(stop[1]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
    const int events = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(events, dir.path().c_str(), IN_CREATE);
    if (::write(ready[1], "r", 1) != 1) ::_exit(101);
    int opened = 0;
    pollfd waits[2] = {{events, POLLIN, 0}, {stop[0], POLLIN, 0}};
    while (::poll(waits, 2, -1) > 0 && (waits[0].revents & POLLIN)) {
      alignas(inotify_event) char buffer[4096];
      const ssize_t got = ::read(events, buffer, sizeof buffer);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        const int fd = ::open((dir.path() / event->name).c_str(), O_RDONLY);
        if (fd >= 0) ++opened, ::close(fd);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    ::_exit(std::min(opened, 99));
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  winapi::ScriptedMessageBoxes boxes;
  int written = 0;
  for (int k = 0; k < 100; ++k) written += kRewrite.act(target) + kSave.act(target);
  ::close(stop[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(watcher, &status, 0), watcher);
  EXPECT_EQ(written, 200);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "new files the other user opened";
  struct stat kept {};
  ASSERT_EQ(::stat(target.c_str(), &kept), 0);
  EXPECT_EQ(kept.st_mode & 07777, 0600u);
}

// Another program renames a file of its own over the name, or makes one where there was none,
// just before the new file takes the name: the write fails and that file stays, alone.
struct RenamedMeanwhileCase {
  const char* what;
  Road road;
  bool existed;
};

class RenamedMeanwhileTest : public ::testing::TestWithParam<RenamedMeanwhileCase> {};

TEST_P(RenamedMeanwhileTest, TheFileAnotherProgramPutThereStays) {
  const RenamedMeanwhileCase& c = GetParam();
  TempDir dir;
  const std::string target = dir.File("History.ini");
  if (c.existed) dir.Write("History.ini", "[S]\r\nK=1\r\n");
  winapi::SetFileStepHook([&](winapi::FileStep step, const std::string&) {
    if (step != winapi::FileStep::Replacing) return;
    dir.Write("theirs.tmp", "theirs");
    fs::rename(dir.File("theirs.tmp"), target);
  });
  winapi::ScriptedMessageBoxes boxes;
  EXPECT_FALSE(c.road.act(target));
  winapi::SetFileStepHook(nullptr);
  EXPECT_EQ(dir.Read("History.ini"), "theirs");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"History.ini"}) << "nothing left beside it";
}

INSTANTIATE_TEST_SUITE_P(Cases, RenamedMeanwhileTest,
                         ::testing::Values(RenamedMeanwhileCase{"rewrite over a file", kRewrite, true},
                                           RenamedMeanwhileCase{"rewrite where none was", kRewrite, false},
                                           RenamedMeanwhileCase{"save over a file", kSave, true},
                                           RenamedMeanwhileCase{"save where none was", kSave, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// As another user in a folder it may write (not sticky), a save over a file of a third user's
// that it may only read is refused with the save's box, as a settings rewrite is.
TEST(SaveTest, RefusesAFileThisUserMayNotWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "the scene needs root and two other users";
  TempDir dir;
  ::chmod(dir.path().c_str(), 0777);
  const std::string theirs = dir.File("theirs.bin");
  dir.Write("theirs.bin", "theirs");
  Chown(theirs, 4242, 0644);
  EXPECT_EQ(AsNobody([&] {
              winapi::ScriptedMessageBoxes boxes;
              const bool saved = kSave.act(theirs);
              const bool told = boxes.boxes().size() == 1 &&
                                boxes.boxes()[0].text == "Cannot save \"" + theirs + "\": Permission denied";
              return saved ? 1 : told ? 0 : 2;
            }),
            0);
  EXPECT_EQ(dir.Read("theirs.bin"), "theirs");
  struct stat kept {};
  ASSERT_EQ(::stat(theirs.c_str(), &kept), 0);
  EXPECT_EQ(kept.st_uid, 4242u);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"theirs.bin"});
}

}  // namespace
