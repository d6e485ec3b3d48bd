#include "platform/SaveFiles.h"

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
