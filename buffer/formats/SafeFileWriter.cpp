/*
 * The constructor makes the temporary beside the target and keeps the reason when it cannot.
 * Commit flushes and renames the temporary once the caller has written it; Fail drops it and
 * reports. Before open, sync and rename, InjectedFailure is asked by name, and a nonzero answer is
 * taken as that call's errno.
 */
#include "buffer/formats/SafeFileWriter.h"

#include <unistd.h>

#include <cerrno>

#include "buffer/core/Messages.h"
#include "buffer/formats/FileFaults.h"
#include "buffer/formats/FormatMessages.h"

namespace formats {

SafeFileWriter::SafeFileWriter(const std::string& target, bool showFailure)
    : shown_(target), showFailure_(showFailure) {
  const winapi::ReplacedPath replaced = winapi::ReplacedFile(target);
  createError_ = replaced.error;
  refusal_ = replaced.refusal;
  if (createError_ == 0) {
    file_ = std::make_unique<winapi::FileBeside>(
        replaced, [](const std::string& name) { return InjectedFailure(FileCall::Open, name); });
    createError_ = file_->Error();
  }
  // temporary_ stays empty unless both the path and the file came out without error.
  if (createError_ == 0) temporary_ = file_->DescriptorPath();
  // What the writer leaves in errno tells why it failed.
  errno = 0;
}

SafeFileWriter::~SafeFileWriter() = default;

// The new bytes on the disk before the rename makes them the target's: 0 or the errno value.
int SafeFileWriter::SyncToDisk() const {
  if (int injected = InjectedFailure(FileCall::Sync, temporary_); injected != 0) return injected;
  return ::fsync(file_->Descriptor()) == 0 ? 0 : errno;
}

bool SafeFileWriter::Commit(bool written) {
  if (!Ready()) return Fail(createError_);
  // The caller's failed write left its reason in errno, which the constructor cleared; when there
  // is none, EIO is reported.
  if (!written) return Fail(errno != 0 ? errno : EIO);
  if (int error = SyncToDisk(); error != 0) return Fail(error);
  if (int injected = InjectedFailure(FileCall::Rename, temporary_); injected != 0) return Fail(injected);
  if (int error = file_->Rename(); error != 0) return Fail(error);
  file_.reset();
  return true;
}

bool SafeFileWriter::Fail(int error) {
  file_.reset();  // removes the new file
  error_ = error;
  if (showFailure_) buffer::ShowMessage(messages::kSaveFailed, "\"" + shown_ + "\": " + ErrorText());
  return false;
}

std::string SafeFileWriter::ErrorText() const {
  // A refused link names its own reason in place of an errno text.
  return refusal_.empty() ? winapi::FileErrorText(error_) : refusal_;
}

bool SaveReplacing(const std::string& target,
                   const std::function<bool(const std::string& name)>& write) {
  SafeFileWriter file(target);
  // write is never called without a temporary; Commit then fails with the creation error.
  return file.Commit(file.Ready() && write(file.TemporaryName()));
}

}  // namespace formats
