#include "platform/winapi/FileReplace.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/winapi/Paths.h"

namespace winapi {
namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 100;
// As the system's own path resolution gives up on a loop of links.
constexpr int kMaxLinkHops = 40;

FileStepHook& StepHook() {
  static FileStepHook hook;
  return hook;
}

void Reached(FileStep step, const std::string& path) {
  if (StepHook()) StepHook()(step, path);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

UniqueFd Duplicate(const UniqueFd& fd) {
  return UniqueFd(fd.get() < 0 ? -1 : ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
}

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

// The mode a file made anew gets: what the umask leaves of read and write for all.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Gives the new file, made for its owner alone, the old one's owner and group, as far as this
// user may set them (root always can; others keep at least a group they belong to), and only
// then its mode, so no one the old file kept out could open it in between. A settings file
// rewritten by a console started with sudo so stays its user's. The mode comes last also as a
// change of owner clears the set-id bits.
void GiveOwnerAndMode(int fd, const OriginalFile& original) {
  if (!original) {
    ::fchmod(fd, NewFileMode());
    return;
  }
  const bool ownerKept = ::fchown(fd, original->st_uid, original->st_gid) == 0 ||
                         ::fchown(fd, static_cast<uid_t>(-1), original->st_gid) == 0;
  static_cast<void>(ownerKept);  // where it cannot be, the file is this user's like any other
  ::fchmod(fd, original->st_mode & 07777);
}

// Whose a file is, in the words of a box.
std::string OwnerName(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char names[1024];
  if (::getpwuid_r(uid, &entry, names, sizeof names, &found) == 0 && found != nullptr) return found->pw_name;
  return "user " + std::to_string(uid);
}

std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  for (size_t start = 0; start < path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Root follows its own links, and a link whose owner owns what it points to, as web servers
// judge links: that user could write the file anyway. Any other link could send root's write
// to any file of the system. Another user follows a link as the kernel does
// (fs.protected_symlinks): in a sticky folder that anyone may write, only a link of its own or
// of the folder's owner.
bool MayFollow(const struct stat& link, std::optional<uid_t> pointeeOwner, const struct stat& folder) {
  const uid_t user = ::geteuid();
  if (user == 0) return link.st_uid == 0 || pointeeOwner == link.st_uid;
  if (link.st_uid == user) return true;
  const bool sharedSticky = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !sharedSticky || folder.st_uid == link.st_uid;
}

// Why a link was not followed: whose it is and whose file it points to.
std::string LinkRefusal(const fs::path& link, uid_t linkOwner, std::optional<uid_t> pointeeOwner, bool missing) {
  const std::string pointed = !pointeeOwner ? "a file that cannot be looked at"
                              : missing     ? "a folder of " + OwnerName(*pointeeOwner) + "'s"
                                            : "a file of " + OwnerName(*pointeeOwner) + "'s";
  return "A link not followed: \"" + VisibleName(link.string()) + "\" is " + OwnerName(linkOwner) + "'s and points " +
         (missing ? "into " : "to ") + pointed;
}

// A folder the look-up stands in: a path-only descriptor, and its path for boxes.
struct Folder {
  UniqueFd fd;
  fs::path text;
};

// A name in a folder and what it holds, looked at without following it.
struct Found {
  Folder folder;
  std::string name;
  UniqueFd object;  // none when the name is missing
  struct stat status {};
  fs::path Text() const { return folder.text / name; }
  bool Missing() const { return object.get() < 0; }
  bool IsLink() const { return !Missing() && S_ISLNK(status.st_mode); }
};

// One look-up of a path, each step relative to the descriptor the step before found, so that
// what a link was judged by is what the look-up goes on with.
class PathLookUp {
 public:
  ReplacedPath Run(const std::string& path) {
    std::optional<Found> found = ToLast(Start(path), PathParts(path));
    if (found && found->IsLink()) found = Follow(std::move(*found));
    ReplacedPath result;
    if (!found) {
      result.file = path;
      result.error = error_;
      result.refusal = refusal_;
      return result;
    }
    result.file = found->Text().string();
    result.folder = std::move(found->folder.fd);
    result.name = found->name;
    return result;
  }

 private:
  static Folder Start(const std::string& path) {
    const bool absolute = !path.empty() && path.front() == '/';
    return {UniqueFd(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC)), absolute ? "/" : ""};
  }

  std::optional<Found> Fail(int error) {
    error_ = error;
    return std::nullopt;
  }

  // What the last of `parts` names, not followed, with the folder it is in; links among the
  // folders on the way are followed.
  std::optional<Found> ToLast(Folder at, const std::vector<std::string>& parts) {
    if (at.fd.get() < 0) return Fail(errno);
    if (parts.empty()) return Fail(ENOENT);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      std::optional<Found> next = Look(std::move(at), parts[i]);
      if (next && next->IsLink()) next = Follow(std::move(*next));
      if (!next) return std::nullopt;
      if (next->Missing()) return Fail(ENOENT);
      if (!S_ISDIR(next->status.st_mode)) return Fail(ENOTDIR);
      at = Folder{std::move(next->object), next->Text()};
    }
    return Look(std::move(at), parts.back());
  }

  std::optional<Found> Look(Folder folder, const std::string& name) {
    Found found{std::move(folder), name, {}, {}};
    found.object = UniqueFd(::openat(found.folder.fd.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (found.Missing()) return errno == ENOENT ? std::optional<Found>(std::move(found)) : Fail(errno);
    if (::fstat(found.object.get(), &found.status) != 0) return Fail(errno);
    return found;
  }

  // The file at the end of a chain of links, each judged by what it points to: the file or
  // the next link itself, or for a missing file the folder it would be made in.
  std::optional<Found> Follow(Found link) {
    while (link.IsLink()) {
      if (hops_++ == kMaxLinkHops) {
        refusal_ = "A link not followed: \"" + VisibleName(link.Text().string()) + "\" is one of a loop of links";
        return Fail(kLinkNotFollowed);
      }
      char target[PATH_MAX];
      const ssize_t length = ::readlinkat(link.object.get(), "", target, sizeof target);
      if (length < 0 || length == static_cast<ssize_t>(sizeof target)) return Fail(length < 0 ? errno : ENAMETOOLONG);
      const std::string text(target, static_cast<size_t>(length));
      if (text.empty()) return Fail(ENOENT);
      struct stat folder {};
      if (::fstat(link.folder.fd.get(), &folder) != 0) return Fail(errno);
      Folder from = text.front() == '/' ? Start(text) : Folder{Duplicate(link.folder.fd), link.folder.text};
      std::optional<Found> pointee = ToLast(std::move(from), PathParts(text));
      const std::optional<uid_t> owner = OwnerOf(pointee);
      if (!MayFollow(link.status, owner, folder)) {
        refusal_ = LinkRefusal(link.Text(), link.status.st_uid, owner, pointee && pointee->Missing());
        return Fail(kLinkNotFollowed);
      }
      if (!pointee) return std::nullopt;
      link = std::move(*pointee);
    }
    return link;
  }

  static std::optional<uid_t> OwnerOf(const std::optional<Found>& pointee) {
    if (!pointee) return std::nullopt;
    if (!pointee->Missing()) return pointee->status.st_uid;
    struct stat folder {};
    if (::fstat(pointee->folder.fd.get(), &folder) != 0) return std::nullopt;
    return folder.st_uid;
  }

  int error_ = 0;
  std::string refusal_;
  int hops_ = 0;
};

}  // namespace

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

std::string FileErrorText(int error) {
  switch (error) {
    case kNotRegularFile: return "Not a regular file";
    case kHeldByAnotherProgram: return "Another program holds it";
    case kLinkNotFollowed: return "A link not followed: another user's, or a loop";
    case kChangedMeanwhile: return "Another user or program put another file in its place meanwhile";
    default: return std::strerror(error);
  }
}

FileStepHook SetFileStepHook(FileStepHook hook) { return std::exchange(StepHook(), std::move(hook)); }

ReplacedPath ReplacedFile(const std::string& path) {
  ReplacedPath found = PathLookUp().Run(NativePath(path));
  if (found.error == 0) Reached(FileStep::LookedUp, found.file);
  return found;
}

int CheckReplaceable(const ReplacedPath& file) {
  if (file.error != 0) return file.error;
  struct stat status {};
  if (::fstatat(file.folder.get(), file.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISREG(status.st_mode)) return 0;
  return S_ISLNK(status.st_mode) ? kLinkNotFollowed : kNotRegularFile;
}

int OpenRegularForReading(const ReplacedPath& file) {
  if (file.error != 0) {
    errno = file.error;
    return -1;
  }
  const UniqueFd object(::openat(file.folder.get(), file.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (object.get() < 0 || ::fstat(object.get(), &status) != 0) return -1;
  if (!S_ISREG(status.st_mode)) {
    errno = S_ISLNK(status.st_mode) ? kLinkNotFollowed : kNotRegularFile;
    return -1;
  }
  // Opened through the descriptor that was looked at, so it is that very file.
  const std::string looked = "/proc/self/fd/" + std::to_string(object.get());
  return ::open(looked.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

namespace {

// The target as it is now, for a file that is not made from what it held.
OriginalFile CurrentFile(const ReplacedPath& target) {
  struct stat existing {};
  if (target.error != 0) return std::nullopt;
  return ::fstatat(target.folder.get(), target.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0
             ? OriginalFile(existing)
             : std::nullopt;
}

// The platform refuses to replace a read-only file although its folder would allow it.
int CheckWritable(const ReplacedPath& target) {
  if (::faccessat(target.folder.get(), target.name.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) return 0;
  return errno;
}

}  // namespace

FileBeside::FileBeside(const ReplacedPath& target, const CreateFault& fault)
    : FileBeside(target, CurrentFile(target), fault) {}

FileBeside::FileBeside(const ReplacedPath& target, const OriginalFile& original, const CreateFault& fault)
    : folder_(Duplicate(target.folder)),
      target_(target.name),
      shown_(target.file),
      original_(original),
      error_(CheckReplaceable(target)) {
  if (error_ == 0) error_ = CheckWritable(target);
  if (error_ == 0) Create(fault);
}

void FileBeside::Create(const CreateFault& fault) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.saving", static_cast<long>(::getpid()), counter++);
    const std::string name = "." + target_ + suffix;
    if (fault) {
      if (const int refused = fault((FolderOf(shown_) / name).string()); refused != 0) {
        error_ = refused;
        return;
      }
    }
    // Created here or not at all: O_EXCL never opens what another user put under the name.
    fd_ = ::openat(folder_.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno == EEXIST) continue;
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    name_ = name;
    GiveOwnerAndMode(fd_, original_);
    return;
  }
  error_ = EEXIST;
}

FileBeside::~FileBeside() {
  if (fd_ >= 0) ::close(fd_);
  if (!name_.empty()) ::unlinkat(folder_.get(), name_.c_str(), 0);
}

std::string FileBeside::DescriptorPath() const { return "/proc/self/fd/" + std::to_string(fd_); }

// Another user who may write the folder may have put something else under the new file's
// name; that would be put in the target's place instead of what was written.
int FileBeside::TemporaryStillOurs() const {
  struct stat written {};
  struct stat named {};
  if (::fstat(fd_, &written) != 0 || ::fstatat(folder_.get(), name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  return SameFile(written, named) ? 0 : kChangedMeanwhile;
}

int FileBeside::TargetStillOriginal() const {
  struct stat now {};
  if (::fstatat(folder_.get(), target_.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
    return errno != ENOENT ? errno : original_ ? kChangedMeanwhile : 0;
  return original_ && SameFile(*original_, now) ? 0 : kChangedMeanwhile;
}

int FileBeside::Rename() {
  if (fd_ < 0) return error_;
  int error = TemporaryStillOurs();
  if (::close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (error != 0) return error;
  Reached(FileStep::Replacing, shown_);
  return PutInPlace();
}

// Atomic where the file system allows: a missing target is only ever made, never replaced;
// an existing one is exchanged, so whatever came out can be looked at and put back.
int FileBeside::PutInPlace() {
  const unsigned flag = original_ ? RENAME_EXCHANGE : RENAME_NOREPLACE;
  if (::renameat2(folder_.get(), name_.c_str(), folder_.get(), target_.c_str(), flag) == 0) {
    if (original_) return KeepIfOriginalCameOut();
    name_.clear();
    return 0;
  }
  if (errno == EEXIST || errno == ENOENT) return kChangedMeanwhile;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without these flags: the name checked, then replaced.
  if (const int changed = TargetStillOriginal(); changed != 0) return changed;
  if (::renameat(folder_.get(), name_.c_str(), folder_.get(), target_.c_str()) != 0) return errno;
  name_.clear();
  return 0;
}

// After the exchange the new file's name holds what the target's held: the original, which
// goes, or another program's file, which goes back. Should that fail, it stays beside, never
// removed.
int FileBeside::KeepIfOriginalCameOut() {
  struct stat out {};
  if (::fstatat(folder_.get(), name_.c_str(), &out, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(out, *original_)) {
    ::unlinkat(folder_.get(), name_.c_str(), 0);
    name_.clear();
    return 0;
  }
  if (::renameat2(folder_.get(), name_.c_str(), folder_.get(), target_.c_str(), RENAME_EXCHANGE) != 0) name_.clear();
  return kChangedMeanwhile;
}

int ReplaceFileContent(const ReplacedPath& file, std::string_view text, const OriginalFile& original) {
  FileBeside beside(file, original);
  if (!beside.Ready()) return beside.Error();
  if (const int error = WriteAll(beside.Descriptor(), text); error != 0) return error;
  return beside.Rename();
}

}  // namespace winapi
