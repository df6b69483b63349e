#pragma once
// Replacing a file without ever leaving it cut: the new content goes into a file beside it
// (in the same folder, so the rename cannot cross file systems) and is renamed over it only
// once it is whole. A failure at any step leaves the old file exactly as it was.
//
// Names and links in a folder may belong to another user, who may change them at any
// moment. So a link is followed only where that user could not have planted it for us, only
// a regular file is replaced (or a missing one created), and the new file is written only
// through the descriptor that created it.
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace winapi {

// The refusals of this layer, as errno values that FileErrorText words for the user.
inline constexpr int kNotRegularFile = ENOTSUP;            // a FIFO, a device, a folder
inline constexpr int kHeldByAnotherProgram = EWOULDBLOCK;  // its folder's lock, past the wait
inline constexpr int kLinkNotFollowed = ELOOP;             // another user's link, or a loop
inline constexpr int kChangedMeanwhile = ESTALE;           // its name now names another file

// Why a file could not be written, in the words a box gives the user.
std::string FileErrorText(int error);

// The file a write to `path` replaces: where a symbolic link points, followed link by link so
// the link stays one and a link to a file not made yet names the file to make. A program run
// as root follows a link that root owns, or whose owner also owns what it points to (for a
// missing file, the folder it would be made in); another user follows one as the kernel does,
// never in a sticky folder anyone may write unless this user or the folder's owner owns it.
// `error` is then kLinkNotFollowed, and `refusal` says whose link it is and whose file it
// points to.
struct ReplacedPath {
  std::string file;
  int error = 0;
  std::string refusal;
};
ReplacedPath ReplacedFile(const std::string& path);

// 0 when `file` (not followed if a link) is missing or a regular file; otherwise the errno
// value to refuse its replacement with.
int CheckReplaceable(const std::string& file);

// Called with the name of each file about to be created: the errno value to refuse it with
// (tests' injected faults), 0 to go on.
using CreateFault = std::function<int(const std::string& name)>;

// The file a new one takes the place of, as it was when it was read (nullopt: there was
// none). The new file gets its owner, group and mode, and replaces the name only while the
// name still names it: another user who renamed a file of their own over it meanwhile would
// otherwise get the content read from the old one, with their owner and mode.
using OriginalFile = std::optional<struct stat>;

// A new empty file beside `target` (a path ReplacedFile gave), created exclusively and kept
// open, with the original file's owner, group and mode when there is one. None is made for a
// target CheckReplaceable refuses. It is removed unless it has been renamed over the target.
class FileBeside {
 public:
  // The original is the target as it is now.
  explicit FileBeside(const std::string& target, const CreateFault& fault = {});
  FileBeside(const std::string& target, const OriginalFile& original, const CreateFault& fault = {});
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
  // The file closed and renamed over the target: 0, or the errno value of the step that
  // failed (the file is then removed); kChangedMeanwhile when the target's name no longer
  // names the original file.
  int Rename();

 private:
  int TargetStillOriginal() const;

  std::string target_;
  OriginalFile original_;
  std::string name_;
  int fd_ = -1;
  int error_ = 0;
};

// Makes `text` the whole content of `file` (a path ReplacedFile gave), through a file beside
// it, in place of `original`, the file its content was made from. A file that exists but that
// this user may not write is refused as the platform refuses a read-only file, although its
// folder would let it be replaced; anything but a regular file is refused too. No sync to
// disk: callers that rewrite a small file many times in a row must stay fast. 0, or the errno
// value of the step that failed.
int ReplaceFileContent(const std::string& file, std::string_view text, const OriginalFile& original);

}  // namespace winapi
