// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: installers written by hand, with any names, any declared sizes and counts.
#pragma once

#include "FileSupport.h"
#include "documents/InsFiles.h"
#include "documents/ZStream.h"
#include "formats/Stream.h"

#include <QSaveFile>
#include <vector>

namespace gs {

struct TRawEntry {
  QString name;
  QByteArray content;
  qint64 declared = -1;  // the size written, when it is not the content's
  double modified = 46000.5;
};

// An installer written by hand: any names, any declared sizes, optionally cut short.
inline void WriteInstaller(const QString& path, const std::vector<TRawEntry>& entries, qsizetype cut = 0, double created = 0,
                           qint32 declaredCount = -1) {
  QSaveFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  TStreamWriter header(&file);
  TInsInfo info;
  info.SetCreated(created);
  info.WriteToStream(header, QString());
  header.WriteWideText(entries.empty() ? QString() : entries.front().name);
  header.WriteI32(declaredCount >= 0 ? declaredCount : qint32(entries.size()));
  header.Flush();
  {
    TDeflateWriter payload(file, 9);
    for (const TRawEntry& e : entries) {
      payload.WriteWideText(e.name);
      payload.WriteDouble(e.modified);
      payload.WriteU32(quint32(e.declared >= 0 ? e.declared : e.content.size()));
      payload.Write(e.content);
    }
    payload.Finish();
  }
  ASSERT_TRUE(file.commit());
  if (cut > 0) {
    QByteArray bytes = ReadFile(path);
    bytes.chop(cut);
    WriteFile(path, bytes);
  }
}

} // namespace gs
