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

} // namespace gs
