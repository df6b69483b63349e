#pragma once
// Replacing a file without ever leaving it cut: the new content goes into a file beside it
// (in the same folder, so the rename cannot cross file systems) and is renamed over it only
// once it is whole. A failure at any step leaves the old file exactly as it was.
//
// Names and links in a folder may belong to another user, who may change them at any
// moment. So a link is followed only where that user could not have planted it for us, only
// a regular file is replaced (or a missing one created), and the new file is written only
// through the descriptor that created it.
#include <cerrno>
#include <functional>
#include <string>
#include <string_view>

namespace winapi {

// The refusals of this layer, as errno values that FileErrorText words for the user.
inline constexpr int kNotRegularFile = ENOTSUP;            // a FIFO, a device, a folder
inline constexpr int kHeldByAnotherProgram = EWOULDBLOCK;  // its folder's lock, past the wait
inline constexpr int kLinkNotFollowed = ELOOP;             // another user's link, or a loop

// Why a file could not be written, in the words a box gives the user.
std::string FileErrorText(int error);

// The file a write to `path` replaces: where a symbolic link points, followed link by link so
// the link stays one and a link to a file not made yet names the file to make. A link is
// followed only when root owns it, for a program run as root; otherwise as the kernel follows
// one, never in a sticky folder anyone may write unless this user or the folder's owner owns
// it. `error` is then kLinkNotFollowed.
struct ReplacedPath {
  std::string file;
  int error = 0;
};
ReplacedPath ReplacedFile(const std::string& path);

// 0 when `file` (not followed if a link) is missing or a regular file; otherwise the errno
// value to refuse its replacement with.
int CheckReplaceable(const std::string& file);

// Called with the name of each file about to be created: the errno value to refuse it with
// (tests' injected faults), 0 to go on.
using CreateFault = std::function<int(const std::string& name)>;

// A new empty file beside `target` (a path ReplacedFile gave), created exclusively and kept
// open, with the target's owner, group and mode when it exists. None is made for a target
// CheckReplaceable refuses. It is removed unless it has been renamed over the target.
class FileBeside {
 public:
  explicit FileBeside(const std::string& target, const CreateFault& fault = {});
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
  // failed (the file is then removed).
  int Rename();

 private:
  std::string target_;
  std::string name_;
  int fd_ = -1;
  int error_ = 0;
};

// Makes `text` the whole content of `file` (a path ReplacedFile gave), through a file beside
// it. A file that exists but that this user may not write is refused as the platform refuses
// a read-only file, although its folder would let it be replaced; anything but a regular file
// is refused too. No sync to disk: callers that rewrite a small file many times in a row must
// stay fast. 0, or the errno value of the step that failed.
int ReplaceFileContent(const std::string& file, std::string_view text);

}  // namespace winapi
