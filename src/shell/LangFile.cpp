// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/LangFile.h"

#include "formats/LangStr.h"
#include "model/Functions.h"
#include "platform/Paths.h"
#include "formats/LangFrm.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace gs {
namespace {

// Strings also serves as the name for any value outside the three listed ones.
QStringView SectionName(TLangSection section) {
  switch (section) {
  case TLangSection::Captions: return u"Captions";
  case TLangSection::Hints: return u"Hints";
  case TLangSection::Strings: break;
  }
  return u"Strings";
}

// The id is padded with zeros to four digits: 7 gives "0007" and 1234 gives "1234".
QString IdKey(std::uint16_t id) { return QStringLiteral("%1").arg(id, 4, 10, QLatin1Char('0')); }

} // namespace

// The store starts with no file name; Load gives it one.
TLangIniFile::TLangIniFile() : m_ini(QString(), TTextEncoding::Ansi, /*trimValues=*/true, /*writeThrough=*/false) {}

void TLangIniFile::Load(const QString& fileName) {
  // Every public member takes the same mutex, so a Load never interleaves with a read.
  std::lock_guard lock(m_mutex);
  m_ini.SetFileName(fileName);
  // An empty name clears the store, so the texts of the previous language do not linger.
  if (fileName.isEmpty()) m_ini.Clear();
  else m_ini.Load();
}

QString TLangIniFile::FileName() const {
  std::lock_guard lock(m_mutex);
  return m_ini.FileName();
}

std::optional<QString> TLangIniFile::Text(TLangSection section, std::uint16_t id) const {
  std::lock_guard lock(m_mutex);
  const QString key = IdKey(id);
  // A missing key returns no value, which keeps the built-in default, while a key that is present
  // but empty returns an empty text.
  if (!m_ini.ValueExists(SectionName(section), key)) return std::nullopt;
  return m_ini.ReadString(SectionName(section), key, QString());
}

QString TLangIniFile::ReadString(QStringView section, QStringView key, const QString& fallback) const {
  std::lock_guard lock(m_mutex);
  return m_ini.ReadString(section, key, fallback);
}

quint16 TLangIniFile::LocaleID() const {
  std::lock_guard lock(m_mutex);
  // Without a General/LocaleID entry, the locale is kDefaultLocale (1033).
  return quint16(m_ini.ReadInteger(u"General", u"LocaleID", kDefaultLocale));
}

QString TLangIniFile::Title() const {
  std::lock_guard lock(m_mutex);
  // The fallback title comes from the file name currently set, e.g. "Deutsch.ini" gives "Deutsch".
  return m_ini.ReadString(u"General", u"Title", FileNameWithoutExt(m_ini.FileName()));
}

QString TLangIniFile::HelpFile() const {
  // No lock is taken here because ReadString takes it itself, and std::mutex is not recursive.
  return ReadString(u"General", u"HelpFile", QStringLiteral("English.chm"));
}

std::vector<TLanguageEntry> ListLanguageFiles(const QString& folder) {
  std::vector<TLanguageEntry> entries;
  const QDir dir(folder);
  // Each file is loaded in full only to read its title.
  for (const QString& name : dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Unsorted)) {
    TLangIniFile file;
    file.Load(dir.filePath(name));
    entries.push_back({dir.filePath(name), file.Title()});
  }
  return entries;
}

std::vector<TLanguageEntry> LanguageChoices(const QString& folder) {
  std::vector<TLanguageEntry> files = ListLanguageFiles(folder);
  // stable_sort keeps the file system's order for files whose titles compare equal.
  std::stable_sort(files.begin(), files.end(),
                   [](const TLanguageEntry& a, const TLanguageEntry& b) { return a.title.localeAwareCompare(b.title) < 0; });
  // The built-in texts are a language too: without it, English could not be chosen back.
  std::vector<TLanguageEntry> choices{{QString(), QStringLiteral("English")}};
  // The built-in entry has an empty file name, and IsCurrentLanguage matches it against an empty
  // current name.
  choices.insert(choices.end(), files.begin(), files.end());
  return choices;
}

bool IsCurrentLanguage(const TLanguageEntry& entry, const QString& current) {
  // Two empty names match, and an empty name never matches a file. File names are compared as
  // absolute paths, so relative and absolute forms of the same file are equal.
  if (entry.fileName.isEmpty() || current.isEmpty()) return entry.fileName.isEmpty() && current.isEmpty();
  return SamePath(QFileInfo(entry.fileName).absoluteFilePath(), QFileInfo(current).absoluteFilePath());
}

TLanguage::TLanguage() {
  // The lookup captures this, so the destructor removes it before m_file is destroyed.
  SetLangLookup([this](TLangSection section, std::uint16_t id) { return m_file.Text(section, id); });
}

TLanguage::~TLanguage() {
  SetLangLookup(nullptr);
  SetLanguageFileInUse(false);
}

void TLanguage::Switch(const QString& fileName) {
  m_file.Load(fileName);
  SetLanguageFileInUse(!fileName.isEmpty());
  // The file is loaded first, so LocaleID reads the new file's value.
  SetCurrentLanguage(LocaleID());
  ApplyLanguage();  // the standard options' texts and the catalogue's titles
  // Iterating over a copy keeps the loop valid when a listener unsubscribes. A listener removed
  // during the loop is still called this time.
  const auto listeners = m_listeners;  // a listener may unsubscribe
  for (const auto& [token, listener] : listeners) listener();
}

int TLanguage::Subscribe(TListener listener) {
  m_listeners.emplace_back(m_nextToken, std::move(listener));
  // Tokens start at 1 and only grow, so an old token never matches a later subscriber.
  return m_nextToken++;
}

void TLanguage::Unsubscribe(int token) {
  // A token that is unknown or already removed changes nothing.
  std::erase_if(m_listeners, [token](const auto& entry) { return entry.first == token; });
}

} // namespace gs
