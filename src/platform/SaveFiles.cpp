// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SaveFiles.h"

#if __has_include(<fcntl.h>)
#include <fcntl.h>
#endif

namespace gs {

bool OpenForSaving(QSaveFile& file) {
  return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool CommitSaving(QSaveFile& file) {
  // A write that failed earlier leaves error() set, so the old file is kept even if a later flush
  // succeeds.
  if (file.error() != QFileDevice::NoError || !file.flush()) {
    file.cancelWriting();  // the temporary file goes with the object
    return false;
  }
  return file.commit();
}

void StartWriteBack(QFileDevice& file, qint64 from, qint64 to) {
#ifdef SYNC_FILE_RANGE_WRITE
  // Only for a non-empty range on a file with an open descriptor; the request does not wait for
  // the disk.
  if (to > from && file.handle() >= 0) sync_file_range(file.handle(), from, to - from, SYNC_FILE_RANGE_WRITE);
#else
  (void)file, (void)from, (void)to;
#endif
}

bool SaveWhole(const QString& fileName, const std::function<bool(QSaveFile&)>& write, QString* reason) {
  QSaveFile file(fileName);
  if (OpenForSaving(file) && write(file) && CommitSaving(file)) return true;
  if (reason) *reason = file.errorString();
  // Also covers a failed open or write, where CommitSaving was never reached.
  file.cancelWriting();
  return false;
}

bool SaveBytes(const QString& fileName, const QByteArray& bytes, QString* reason) {
  // A short write counts as a failure.
  return SaveWhole(fileName, [&bytes](QSaveFile& file) { return file.write(bytes) == bytes.size(); }, reason);
}

} // namespace gs
