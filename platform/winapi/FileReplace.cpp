#include "platform/winapi/FileReplace.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/winapi/Paths.h"

namespace winapi {
namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 100;
// As the system's own path resolution gives up on a loop of links.
constexpr int kMaxLinkHops = 40;

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// 0, or the errno value of the write that failed.
int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return written < 0 ? errno : EIO;
    text.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

// Gives the new file the old one's owner, group and mode, as far as this user may set them
// (root always can; others keep at least a group they belong to). A settings file rewritten
// by a console started with sudo so stays its user's. The mode comes last, as a change of
// owner clears the set-id bits.
void KeepOwnerAndMode(int fd, const struct stat& existing) {
  const bool ownerKept = ::fchown(fd, existing.st_uid, existing.st_gid) == 0 ||
                         ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) == 0;
  static_cast<void>(ownerKept);  // where it cannot be, the file is this user's like any other
  ::fchmod(fd, existing.st_mode & 07777);
}

// Whose a file is, in the words of a box.
std::string OwnerName(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char names[1024];
  if (::getpwuid_r(uid, &entry, names, sizeof names, &found) == 0 && found != nullptr) return found->pw_name;
  return "user " + std::to_string(uid);
}

// What a link points to, as far as whom it belongs to: the file (or the next link) itself,
// or, where there is none yet, the folder it would be made in.
struct Pointee {
  fs::path path;
  std::optional<uid_t> owner;  // none when neither can be looked at
  bool missing = false;
};

Pointee PointeeOf(const fs::path& link, const fs::path& target) {
  Pointee pointee;
  pointee.path = target.is_absolute() ? target : link.parent_path() / target;
  struct stat status {};
  if (::lstat(pointee.path.c_str(), &status) == 0) {
    pointee.owner = status.st_uid;
  } else if (errno == ENOENT) {
    pointee.missing = true;
    if (::stat(FolderOf(pointee.path).c_str(), &status) == 0) pointee.owner = status.st_uid;
  }
  return pointee;
}

// Root follows its own links, and a link whose owner owns what it points to, as web servers
// judge links: that user could write the file anyway. Any other link could send root's write
// to any file of the system. Another user follows a link as the kernel does
// (fs.protected_symlinks): in a sticky folder that anyone may write, only a link of its own or
// of the folder's owner.
bool MayFollow(const fs::path& link, const struct stat& linkStatus, const Pointee& pointee) {
  const uid_t user = ::geteuid();
  if (user == 0) return linkStatus.st_uid == 0 || pointee.owner == linkStatus.st_uid;
  if (linkStatus.st_uid == user) return true;
  struct stat folder {};
  if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
  const bool sharedSticky = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !sharedSticky || folder.st_uid == linkStatus.st_uid;
}

// Why a link was not followed: whose it is and whose file it points to.
std::string LinkRefusal(const fs::path& link, const struct stat& linkStatus, const Pointee& pointee) {
  const std::string pointed = !pointee.owner ? "a file that cannot be looked at"
                              : pointee.missing ? "a folder of " + OwnerName(*pointee.owner) + "'s"
                                                : "a file of " + OwnerName(*pointee.owner) + "'s";
  return "A link not followed: \"" + VisibleName(link.string()) + "\" is " + OwnerName(linkStatus.st_uid) +
         "'s and points " + (pointee.missing ? "into " : "to ") + pointed;
}

}  // namespace

std::string FileErrorText(int error) {
  switch (error) {
    case kNotRegularFile: return "Not a regular file";
    case kHeldByAnotherProgram: return "Another program holds it";
    case kLinkNotFollowed: return "A link not followed: another user's, or a loop";
    case kChangedMeanwhile: return "Another user or program put another file in its place meanwhile";
    default: return std::strerror(error);
  }
}

ReplacedPath ReplacedFile(const std::string& path) {
  fs::path file(NativePath(path));
  for (int hop = 0;; ++hop) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return {file.string(), 0, {}};
    if (hop == kMaxLinkHops) {
      return {file.string(), kLinkNotFollowed, "A link not followed: \"" + VisibleName(file.string()) + "\" is one of a loop of links"};
    }
    std::error_code error;
    const fs::path target = fs::read_symlink(file, error);
    if (error) return {file.string(), error.value(), {}};
    const Pointee pointee = PointeeOf(file, target);
    if (!MayFollow(file, status, pointee)) return {file.string(), kLinkNotFollowed, LinkRefusal(file, status, pointee)};
    file = pointee.path;
  }
}

int CheckReplaceable(const std::string& file) {
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISREG(status.st_mode)) return 0;
  return S_ISLNK(status.st_mode) ? kLinkNotFollowed : kNotRegularFile;
}

namespace {

// The target as it is now, for a file that is not made from what it held.
OriginalFile CurrentFile(const std::string& target) {
  struct stat existing {};
  return ::lstat(target.c_str(), &existing) == 0 ? OriginalFile(existing) : std::nullopt;
}

}  // namespace

FileBeside::FileBeside(const std::string& target, const CreateFault& fault)
    : FileBeside(target, CurrentFile(target), fault) {}

FileBeside::FileBeside(const std::string& target, const OriginalFile& original, const CreateFault& fault)
    : target_(target), original_(original), error_(CheckReplaceable(target)) {
  if (error_ != 0) return;
  const fs::path path(target);
  static unsigned counter = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.saving", static_cast<long>(::getpid()), counter++);
    const std::string name = (FolderOf(path) / ("." + path.filename().string() + suffix)).string();
    if (fault) {
      if (const int refused = fault(name); refused != 0) {
        error_ = refused;
        return;
      }
    }
    // Created here or not at all: O_EXCL never opens what another user put under the name.
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno == EEXIST) continue;
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    name_ = name;
    if (original_) KeepOwnerAndMode(fd_, *original_);
    return;
  }
  error_ = EEXIST;
}

FileBeside::~FileBeside() {
  if (fd_ >= 0) ::close(fd_);
  if (!name_.empty()) ::unlink(name_.c_str());
}

std::string FileBeside::DescriptorPath() const { return "/proc/self/fd/" + std::to_string(fd_); }

int FileBeside::TargetStillOriginal() const {
  struct stat now {};
  if (::lstat(target_.c_str(), &now) != 0) return errno != ENOENT ? errno : original_ ? kChangedMeanwhile : 0;
  const bool same = original_ && original_->st_dev == now.st_dev && original_->st_ino == now.st_ino;
  return same ? 0 : kChangedMeanwhile;
}

int FileBeside::Rename() {
  if (fd_ < 0) return error_;
  // Another user who may write the folder may have put something else under the name; that
  // would be renamed over the target in place of what was written.
  struct stat written {};
  struct stat named {};
  int error = ::fstat(fd_, &written) != 0 ? errno : ::lstat(name_.c_str(), &named) != 0 ? errno : 0;
  if (error == 0 && (written.st_dev != named.st_dev || written.st_ino != named.st_ino)) error = kChangedMeanwhile;
  if (error == 0) error = TargetStillOriginal();
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error == 0 && ::rename(name_.c_str(), target_.c_str()) != 0) error = errno;
  if (error == 0) name_.clear();
  return error;
}

int ReplaceFileContent(const std::string& file, std::string_view text, const OriginalFile& original) {
  if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) return errno;
  FileBeside beside(file, original);
  if (!beside.Ready()) return beside.Error();
  if (const int error = WriteAll(beside.Descriptor(), text); error != 0) return error;
  return beside.Rename();
}

}  // namespace winapi
