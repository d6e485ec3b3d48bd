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

bool SaveBytes(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  if (!OpenForSaving(file)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return CommitSaving(file);
}

} // namespace gs
