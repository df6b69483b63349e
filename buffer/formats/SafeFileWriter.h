#pragma once
// Saving that never loses the file it replaces. The new file is written under a temporary
// name in the target's folder (so the rename cannot cross file systems); only when every
// write and the flush to disk have worked is it renamed over the target, which therefore
// holds either its old bytes or all the new ones. Any failure removes the temporary, leaves
// the target as it was, and shows "Cannot save ..." naming the file and the reason. The
// target is followed and checked as winapi::ReplacedFile and CheckReplaceable say: a link
// another user could have planted, anything but a regular file, or a file this user may not
// write, is refused.
#include <functional>
#include <memory>
#include <string>

#include "platform/winapi/FileReplace.h"

namespace formats {

class SafeFileWriter {
 public:
  // `target` may be written with '\'. A target that is a symbolic link is saved where the
  // link points, and the link stays. Without `showFailure` a failure shows no box: its
  // caller has one of its own, and Error() tells it why.
  explicit SafeFileWriter(const std::string& target, bool showFailure = true);
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // False when no temporary could be made (a missing or read-only folder, say) or the target
  // is refused; Commit then fails with that reason.
  bool Ready() const { return file_ != nullptr && createError_ == 0; }
  // The name to write the new file under while Ready(): it opens the new file through the
  // descriptor that created it, whatever another user does to its name in the folder.
  const std::string& TemporaryName() const { return temporary_; }

  // `written`: whether the writer's every write worked. Puts the new file in place and
  // returns true, or removes it, shows the box and returns false.
  bool Commit(bool written);
  // The errno value of the failure, 0 while there is none.
  int Error() const { return error_; }
  // Why it failed, in the words of a box.
  std::string ErrorText() const;

 private:
  bool Fail(int error);
  int SyncToDisk() const;

  std::string shown_;   // the name as the user gave it, for the box
  std::unique_ptr<winapi::FileBeside> file_;
  std::string temporary_;
  int createError_ = 0;
  std::string refusal_;  // why a link on the way to the target was not followed
  bool showFailure_ = true;
  int error_ = 0;
};

// The whole road: `write` writes the file under the name it is given and says whether every
// write worked. True when the target holds the new file.
bool SaveReplacing(const std::string& target,
                   const std::function<bool(const std::string& name)>& write);

}  // namespace formats
