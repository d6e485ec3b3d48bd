// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/Info.h"

#include "formats/FileFunctions.h"
#include "platform/CodePage.h"
#include "platform/Masks.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "formats/IniFilesEx.h"

#include <QFile>
#include <QFileInfo>

namespace gs {

QString SignatureText(const TSignature& signature) {
  // All three bytes are converted, zeros included.
  return QString::fromLatin1(reinterpret_cast<const char*>(signature.data()), 3);
}

TInfo::TInfo(bool noVersionCheck) : m_noVersionCheck(noVersionCheck) {
  // Every header starts with a fresh GUID. Reading a stream or calling Assign overwrites it.
  NewGuid();
}

void TInfo::NewGuid() {
  m_guid = gs::NewGuid();
}

void TInfo::Assign(const TInfo& source) {
  // Self-assignment returns before any notification fires.
  if (&source == this) return;
  // Listeners hear Changing before the first field changes and Changed only after AssignExtra, so
  // they never see a half-copied header.
  Changing();
  m_signature = source.m_signature;
  m_version = source.m_version;
  m_guid = source.m_guid;
  m_icon = source.m_icon;
  m_title.AssignFrom(source.m_title);
  m_hint.AssignFrom(source.m_hint);
  m_author = source.m_author;
  m_url = source.m_url;
  AssignExtra(source);
  Changed();
}

void TInfo::AssignExtra(const TInfo&) {}

bool TInfo::SameAs(const TInfo& other) const {
  TStreamWriter mine;
  TStreamWriter theirs;
  // Both sides serialize with the same empty base folder, so icon paths compare on equal terms.
  // The layout byte is always written as 2, so FormatVersion never makes two headers differ.
  WriteToStream(mine, QString());
  other.WriteToStream(theirs, QString());
  return mine.Bytes() == theirs.Bytes();
}

TSignature TInfo::GetSignature() const {
  // A first byte of 0 marks the generic reader, which accepts any signature.
  return {0, 0, 0};
}

TVersion TInfo::GetVersion() const {
  return {1, 0};
}

void TInfo::ReadFromStream(TStreamReader& stream, const QString& baseFolder) {
  const TSignature expected = GetSignature();
  stream.ReadInto(m_signature.data(), 3);
  // Only a class with a signature of its own rejects a foreign one.
  if (expected[0] != 0 && m_signature != expected) throw EWrongFormat(expected);
  // The generic reader has no kind of its own: its version failures name the kind it read,
  // so that the message can say which kind of file is too new.
  const TSignature reported = expected[0] != 0 ? expected : m_signature;
  m_formatVersion = stream.ReadU8();
  // Layouts 0 to 2 are understood. A higher one is rejected even when NoVersionCheck is set.
  if (m_formatVersion > 2) throw EWrongVersion(reported);
  m_version.major = stream.ReadU8();
  m_version.minor = stream.ReadU8();
  // Example: the class supports 1.0 and the file holds 1.2, so it raises unless NoVersionCheck was
  // requested.
  if (!m_noVersionCheck && CompareVersion(m_version, GetVersion()) > 0) throw EWrongVersion(reported);
  stream.ReadInto(m_guid.data(), 16);
  // Layouts before 2 have no icon field and hold title and hint as a single English text. Layout 2
  // has an icon and multilingual texts.
  if (m_formatVersion < 2) {
    m_title.SetEnglishText(stream.ReadWideText());
    m_hint.SetEnglishText(stream.ReadWideText());
  } else {
    // The icon is stored relative to the document's folder and is held here as an expanded path.
    m_icon = ExpandRelative(baseFolder, stream.ReadWideText());
    m_title.ReadFrom(stream);
    m_hint.ReadFrom(stream);
  }
  m_author = stream.ReadWideText();
  m_url = stream.ReadShortAnsi();
}

void TInfo::WriteToStream(TStreamWriter& stream, const QString& baseFolder) const {
  const TSignature signature = GetSignature();
  stream.WriteBytes(QByteArrayView(reinterpret_cast<const char*>(signature.data()), 3));
  // The layout byte is always written as 2, so rewriting an older file upgrades it. The version
  // written is the class's own, not the one that was read.
  stream.WriteU8(2);
  const TVersion version = GetVersion();
  stream.WriteU8(version.major);
  stream.WriteU8(version.minor);
  stream.WriteBytes(QByteArrayView(reinterpret_cast<const char*>(m_guid.data()), 16));
  stream.WriteWideText(MakeRelative(baseFolder, m_icon));
  m_title.WriteTo(stream);
  m_hint.WriteTo(stream);
  stream.WriteWideText(m_author);
  stream.WriteShortAnsi(m_url);
}

void TInfo::SetAuthor(const QString& text) {
  // Setting the same text again fires no notifications.
  if (text == m_author) return;
  Changing();
  m_author = text;
  Changed();
}

void TInfo::SetURL(const QString& text) {
  if (text == m_url) return;
  Changing();
  m_url = text;
  Changed();
}

void TInfo::LoadHeader(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) throw EWrongFileName(fileName);
  // Documents are recognized by their signature, not their extension.
  if (FileKindOf(fileName) != ftNone) {
    const TFileBytes bytes(fileName);
    TStreamReader stream(bytes.View());
    // Through ReadFromStream, version, format and structure errors all raise to the caller.
    ReadFromStream(stream, ExtractFileDir(fileName));
    return;
  }
  const QString iniName = ExtractFileDir(fileName) + QStringLiteral("Info.ini");
  // Without an Info.ini the header keeps its defaults, and no error is raised.
  if (!QFileInfo(iniName).isFile()) return;
  // Values are trimmed and writes are not saved through, since this object is only read.
  TIniFileEx ini(iniName, TTextEncoding::Utf8, true, false);
  ini.Load();
  ReadInfoIni(ini, fileName);
}

void TInfo::ReadInfoIni(const TIniFileEx& ini, const QString& fileName) {
  const QString name = ExtractFileName(fileName);
  for (const QString& section : ini.Sections()) {
    // Section names are masks tested against the bare file name. Every matching section is applied
    // in file order, so a later match overrides an earlier one.
    if (!MatchesMask(name, section)) continue;
    for (const auto& [rawKey, value] : ini.SectionValues(section)) {
      QString key = rawKey;
      quint16 lang = EnglishLangID;
      // "Title.1031" sets the text for language 1031. A suffix that is not an integer skips the
      // key. A key without a dot counts as English.
      const qsizetype dot = key.indexOf(u'.');
      if (dot >= 0) {
        const auto id = StrToIntOpt(QStringView(key).sliced(dot + 1));
        if (!id) continue;
        lang = quint16(*id);
        key.truncate(dot);
      }
      // Keys compare without case. Language suffixes are honoured only for Title and Hint: the
      // other keys ignore the language.
      if (SameText(key, u"Title")) m_title.SetText(lang, value);
      else if (SameText(key, u"Author")) m_author = value;
      else if (SameText(key, u"URL")) m_url = AnsiRoundTrip(value);
      else if (SameText(key, u"Hint")) m_hint.SetText(lang, value);
      else if (SameText(key, u"Icon")) m_icon = ExpandRelative(fileName, value);
    }
  }
}

} // namespace gs
