// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/FileFunctions.h"

#include "formats/Info.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace gs {
namespace {

// The table order is the lookup order, in both directions.
struct TExtension {
  TFileType type;
  const char16_t* ext;
};
constexpr TExtension kExtensions[] = {
    {ftCollection, u".qcu"}, {ftDictionary, u".qdx"}, {ftContainer, u".qpc"},
    {ftInstaller, u".qpi"},  {ftText, u".txt"},       {ftSession, u".qgs"},
    {ftIcon, u".ico"},
};

} // namespace

TFileType FileTypeOf(const QString& fileName) {
  const QString name = ExtractFileName(fileName);
  // The suffix is compared without case, so "Book.QDX" gives ftDictionary. A name with no listed
  // suffix gives ftNone.
  for (const TExtension& e : kExtensions)
    if (name.endsWith(QStringView(e.ext), Qt::CaseInsensitive)) return e.type;
  return ftNone;
}

QString FileTypeExtension(TFileType type) {
  // ftNone, or any value not in the table, yields an empty string.
  for (const TExtension& e : kExtensions)
    if (e.type == type) return QString::fromUtf16(e.ext);
  return {};
}

TFileType FileKindOf(const QString& fileName) {
  QFile file(fileName);
  // Folders and missing paths are turned away before any open is attempted, so no exception is
  // ever needed.
  if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) return ftNone;
  const QByteArray head = file.read(3);
  // A file shorter than three bytes cannot hold a signature.
  if (head.size() != 3) return ftNone;
  return DocumentKindOf({quint8(head[0]), quint8(head[1]), quint8(head[2])});
}

TFileType DocumentKindOf(const TSignature& signature) {
  if (signature == TSignature{'Q', 'C', 'U'}) return ftCollection;
  if (signature == TSignature{'Q', 'D', 'X'}) return ftDictionary;
  if (signature == TSignature{'Q', 'P', 0xD1}) return ftContainer;
  return ftNone;
}

QString FileTitle(const QString& fileName) {
  QString title;
  try {
    // Version checking stays on, so a header newer than supported raises. Like any damage, it only
    // costs the title.
    TInfo info(false);
    info.LoadHeader(fileName);
    title = info.Title().DisplayText();
  } catch (...) {
    // Any damage only costs the title: the bare file name stands in for it.
  }
  return title.isEmpty() ? FileNameWithoutExt(fileName) : title;
}

TDateTime ContentDate(const QString& fileName) {
  // A document carries its own date. Any other file takes the date of Info.ini in its folder,
  // where its metadata lives.
  if (FileKindOf(fileName) != ftNone) return FileModified(fileName);
  return FileModified(ExtractFileDir(fileName) + QStringLiteral("Info.ini"));
}

TFileBytes::TFileBytes(const QString& fileName) : m_file(fileName) {
  if (!QFileInfo(fileName).isFile()) throw EWrongFileName(fileName);
  if (!m_file.open(QIODevice::ReadOnly)) throw EFileAccess(fileName, false);
  m_size = m_file.size();
  // An empty file is never mapped. It falls through to readAll, which yields an empty copy with a
  // size of 0.
  if (m_size > 0) {
    // When mapping fails, the whole file is read into m_copy instead.
    if (uchar* mapped = m_file.map(0, m_size)) {
      // The mapping stays valid as long as m_file is open, and m_file is a member, so View is good
      // for this object's lifetime.
      m_data = reinterpret_cast<const char*>(mapped);
      return;
    }
  }
  m_copy = m_file.readAll();
  // A read error after a successful open is reported as a failure to read this file.
  if (m_file.error() != QFileDevice::NoError) throw EFileAccess(fileName, false);
  m_data = m_copy.constData();
  m_size = m_copy.size();
}

TFileBytes::~TFileBytes() = default;

} // namespace gs
