#pragma once
// Replacing a file without ever leaving it cut: the new content goes into a file beside it
// (in the same folder, so the rename cannot cross file systems) and is renamed over it only
// once it is whole. A failure at any step leaves the old file exactly as it was.
//
// Names and links in a folder may belong to another user, who may change them at any
// moment. So a path is looked up once, folder by folder, following a link only where that
// user could not have planted it for us; every later step goes through the folder found, so
// no rename made meanwhile sends it elsewhere. Only a regular file is replaced (or a missing
// one created), and the new file is written only through the descriptor that created it.
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace winapi {

// The refusals of this layer, as errno values that FileErrorText words for the user.
inline constexpr int kNotRegularFile = ENOTSUP;            // a FIFO, a device, a folder
inline constexpr int kHeldByAnotherProgram = EWOULDBLOCK;  // its folder's lock, past the wait
inline constexpr int kLinkNotFollowed = ELOOP;             // another user's link, or a loop
inline constexpr int kChangedMeanwhile = ESTALE;           // its name now names another file

// Why a file could not be written, in the words a box gives the user.
std::string FileErrorText(int error);

// An open descriptor, closed with its owner.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

// The file a read or write of `path` reaches, looked up once: the folder it is (or would be
// made) in, held open, and its name there, which is no link. A link is followed link by link,
// among the folders as well as at the end, so the link stays one and a link to a file not
// made yet names the file to make. A program run as root follows a link that root owns, or
// whose owner also owns what it points to (for a missing file, the folder it would be made
// in); another user follows one as the kernel does, never in a sticky folder anyone may
// write unless this user or the folder's owner owns it. `error` is then kLinkNotFollowed,
// and `refusal` says whose link it is and whose file it points to.
struct ReplacedPath {
  std::string file;  // the path of what was found, for boxes
  UniqueFd folder;   // a path-only descriptor
  std::string name;
  int error = 0;
  std::string refusal;
};
ReplacedPath ReplacedFile(const std::string& path);

// 0 when the file found (not followed if a link) is missing or a regular file; otherwise the
// errno value to refuse its replacement with.
int CheckReplaceable(const ReplacedPath& file);

// The file found as it is now, opened for reading if it is a regular file: its descriptor, or
// -1 with errno set (ENOENT for none, kNotRegularFile, kLinkNotFollowed for a link put under
// the name since). Nothing but a regular file is opened, and the open does not wait.
int OpenRegularForReading(const ReplacedPath& file);

// The steps where another user or program may act on a folder in between this program's
// own, for tests to act there as they would: once a path has been looked up, and just before
// a new file takes the place of the old one.
enum class FileStep { LookedUp, Replacing };
using FileStepHook = std::function<void(FileStep step, const std::string& path)>;
// Returns the previous hook.
FileStepHook SetFileStepHook(FileStepHook hook);

// Called with the name of each file about to be created: the errno value to refuse it with
// (tests' injected faults), 0 to go on.
using CreateFault = std::function<int(const std::string& name)>;

// The file a new one takes the place of, as it was when it was read (nullopt: there was
// none). The new file gets its owner, group and mode, and replaces the name only while the
// name still names it: another user who renamed a file of their own over it meanwhile would
// otherwise get the content read from the old one, with their owner and mode.
using OriginalFile = std::optional<struct stat>;

// A new empty file beside `target`, created exclusively and kept open, for its owner alone
// until it has the original file's owner and group, then its mode (a new file's mode when
// there is none). None is made for a target CheckReplaceable refuses, nor for an existing
// file this user may not write, which the platform refuses although its folder would let it
// be replaced. It is removed unless it has been renamed over the target.
class FileBeside {
 public:
  // The original is the target as it is now.
  explicit FileBeside(const ReplacedPath& target, const CreateFault& fault = {});
  FileBeside(const ReplacedPath& target, const OriginalFile& original, const CreateFault& fault = {});
  ~FileBeside();
  FileBeside(const FileBeside&) = delete;
  FileBeside& operator=(const FileBeside&) = delete;

  // False when no file could be made; Error() tells why.
  bool Ready() const { return fd_ >= 0; }
  int Error() const { return error_; }
  int Descriptor() const { return fd_; }
  // A name that opens this very file whatever becomes of its name in the folder: its
  // descriptor's entry in /proc, for writers that open what they write by name.
  std::string DescriptorPath() const;
  // The file closed and put in the target's place: 0, or the errno value of the step that
  // failed (the file is then removed); kChangedMeanwhile when the target's name no longer
  // names the original file, which then stays under it.
  int Rename();

 private:
  void Create(const CreateFault& fault);
  int TemporaryStillOurs() const;
  int PutInPlace();
  int KeepIfOriginalCameOut();
  int TargetStillOriginal() const;

  UniqueFd folder_;
  std::string target_;  // its name in the folder
  std::string shown_;   // its path, for boxes and tests' hooks
  OriginalFile original_;
  std::string name_;
  int fd_ = -1;
  int error_ = 0;
};

// Makes `text` the whole content of `file`, through a file beside it, in place of
// `original`, the file its content was made from. No sync to disk: callers that rewrite a
// small file many times in a row must stay fast. 0, or the errno value of the step that failed.
int ReplaceFileContent(const ReplacedPath& file, std::string_view text, const OriginalFile& original);

}  // namespace winapi
