#include "platform/SaveFiles.h"

#if __has_include(<fcntl.h>)
#include <fcntl.h>
#endif

namespace gs {

bool OpenForSaving(QSaveFile& file) {
  return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool CommitSaving(QSaveFile& file) {
  if (file.error() != QFileDevice::NoError || !file.flush()) {
    file.cancelWriting();  // the temporary file goes with the object
    return false;
  }
  return file.commit();
}

void StartWriteBack(QFileDevice& file, qint64 from, qint64 to) {
#ifdef SYNC_FILE_RANGE_WRITE
  if (to > from && file.handle() >= 0) sync_file_range(file.handle(), from, to - from, SYNC_FILE_RANGE_WRITE);
#else
  (void)file, (void)from, (void)to;
#endif
}

bool SaveBytes(const QString& fileName, const QByteArray& bytes, QString* reason) {
  QSaveFile file(fileName);
  const auto fail = [&] {
    if (reason) *reason = file.errorString();
    file.cancelWriting();
    return false;
  };
  if (!OpenForSaving(file)) return fail();
  if (file.write(bytes) != bytes.size()) return fail();
  if (!CommitSaving(file)) {
    if (reason) *reason = file.errorString();
    return false;
  }
  return true;
}

} // namespace gs
