// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/IniFilesEx.h"

#include "platform/Text.h"

#include <QFile>
#include "platform/SaveFiles.h"

#include <QLockFile>

namespace gs {
namespace {

// Save waits at most this long for another process's lock before writing anyway.
constexpr int kSaveLockWaitMs = 5000;

QString Fold(QStringView name) {
  // Case folding makes every section and key lookup case-insensitive, so "Title" and "TITLE" are
  // the same key.
  return name.toString().toCaseFolded();
}

} // namespace

// trimValues strips spaces around values when reading. writeThrough makes WriteString save at
// once.
TIniFileEx::TIniFileEx(QString fileName, TTextEncoding encoding, bool trimValues, bool writeThrough)
    : m_fileName(std::move(fileName)), m_encoding(encoding), m_trimValues(trimValues),
      m_writeThrough(writeThrough) {}

void TIniFileEx::Clear() {
  // Pending changes are dropped as well, so a reload forgets unsaved edits.
  m_sections.clear();
  m_sectionIndex.clear();
  m_changes.clear();
}

void TIniFileEx::Load() {
  Clear();
  QFile file(m_fileName);
  // An empty name or an unreadable file leaves an empty store and raises no error.
  if (m_fileName.isEmpty() || !file.open(QIODevice::ReadOnly)) return;
  LoadFromText(DecodeText(file.readAll()).text);
}

void TIniFileEx::LoadFromText(QStringView text) {
  Clear();
  TSection* current = nullptr;
  for (const QString& raw : SplitLines(text)) {
    const QString line = raw.trimmed();
    // Blank lines and ';' comments are dropped, so Save does not write them back.
    if (line.isEmpty() || line.startsWith(u';')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
      // A repeated header, in any case, resumes the first section of that name rather than
      // starting a new one.
      current = &ObtainSection(QStringView(line).sliced(1, line.size() - 2).trimmed());
      continue;
    }
    // Lines before the first header belong to no section and are dropped.
    if (!current) continue;
    const qsizetype eq = line.indexOf(u'=');
    TLine entry;
    // A line without '=' is kept and written back as it is, but it is never found as a key.
    if (eq < 0) {
      entry.key = line;
      entry.hasValue = false;
    } else {
      entry.key = line.left(eq).trimmed();
      // Untrimmed stores keep the spaces that end the line: they are part of the value.
      entry.value = m_trimValues ? line.mid(eq + 1).trimmed() : raw.mid(raw.indexOf(u'=') + 1);
    }
    current->lines.push_back(std::move(entry));
  }
  // Keys are indexed only once every line is in place.
  for (TSection& s : m_sections) IndexKeys(s);
}

void TIniFileEx::IndexKeys(TSection& section) {
  section.keys.clear();
  for (qsizetype i = 0; i < qsizetype(section.lines.size()); ++i) {
    const TLine& l = section.lines[i];
    if (!l.hasValue) continue;
    const QString folded = Fold(l.key);
    // With duplicate keys, the first line wins every lookup.
    if (!section.keys.contains(folded)) section.keys.insert(folded, i);
  }
}

void TIniFileEx::Rebuild() {
  m_sectionIndex.clear();
  for (qsizetype i = 0; i < qsizetype(m_sections.size()); ++i)
    {
    // Positions shift after an erase, so the whole index is rebuilt. A duplicate name keeps its
    // first position.
    const QString folded = Fold(m_sections[i].name);
    if (!m_sectionIndex.contains(folded)) m_sectionIndex.insert(folded, i);
  }
}

QString TIniFileEx::ToText() const {
  QString out;
  for (const TSection& s : m_sections) {
    // Lines end in CRLF and each section is followed by a blank line. A section with no lines is
    // still written.
    out += u'[' + s.name + QStringLiteral("]\r\n");
    for (const TLine& l : s.lines) {
      out += l.key;
      if (l.hasValue) out += u'=' + l.value;
      out += QStringLiteral("\r\n");
    }
    out += QStringLiteral("\r\n");
  }
  return out;
}

bool TIniFileEx::Save() {
  // A store with no file cannot be saved.
  if (m_fileName.isEmpty()) return false;
  // With nothing changed, the file is left untouched and Save reports success.
  if (m_changes.empty()) return true;
  QLockFile lock(m_fileName + QStringLiteral(".lock"));
  lock.tryLock(kSaveLockWaitMs);  // without it, better write than lose the change
  // The file is read again and only this object's own changes are replayed onto it, so edits that
  // another process saved meanwhile survive. Write-through is off, so the replay never saves
  // recursively.
  TIniFileEx current(m_fileName, m_encoding, m_trimValues, false);
  current.Load();
  for (const TChange& change : m_changes) current.Apply(change);
  const QByteArray bytes = EncodeText(current.ToText(), m_encoding);
  // A failed write keeps m_changes, so the next Save retries them.
  if (!SaveBytes(m_fileName, bytes)) return false;
  // The merged content is adopted, so this object now sees the other processes' edits too.
  m_sections = std::move(current.m_sections);
  Rebuild();
  m_changes.clear();
  return true;
}

void TIniFileEx::Apply(const TChange& change) {
  switch (change.kind) {
  // Replaying through the public writers also records the changes in current.m_changes, which is
  // then discarded.
  case TChange::Set: WriteString(change.section, change.key, change.value); break;
  case TChange::Delete: DeleteKey(change.section, change.key); break;
  case TChange::Erase: EraseSection(change.section); break;
  }
}

const TIniFileEx::TSection* TIniFileEx::FindSection(QStringView name) const {
  const auto it = m_sectionIndex.constFind(Fold(name));
  // The index holds positions in m_sections. Any returned pointer stays valid only until the
  // sections change.
  return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

TIniFileEx::TSection& TIniFileEx::ObtainSection(QStringView name) {
  const QString folded = Fold(name);
  const auto it = m_sectionIndex.constFind(folded);
  if (it != m_sectionIndex.cend()) return m_sections[*it];
  // The index is inserted before push_back, so size() is exactly the new section's position.
  m_sectionIndex.insert(folded, m_sections.size());
  m_sections.push_back({name.toString(), {}, {}});
  // The returned reference is invalidated by the next section that gets added.
  return m_sections.back();
}

const TIniFileEx::TLine* TIniFileEx::FindLine(QStringView section, QStringView key) const {
  const TSection* s = FindSection(section);
  if (!s) return nullptr;
  const auto it = s->keys.constFind(Fold(key));
  return it == s->keys.cend() ? nullptr : &s->lines[*it];
}

QString TIniFileEx::ReadString(QStringView section, QStringView key, const QString& fallback) const {
  const TLine* l = FindLine(section, key);
  return l ? l->value : fallback;
}

qint32 TIniFileEx::ReadInteger(QStringView section, QStringView key, qint32 fallback) const {
  const TLine* l = FindLine(section, key);
  // A value that is not an integer yields the fallback.
  return l ? StrToIntDef(l->value, fallback) : fallback;
}

bool TIniFileEx::ReadBool(QStringView section, QStringView key, bool fallback) const {
  const TLine* l = FindLine(section, key);
  if (!l) return fallback;
  const auto number = StrToIntOpt(l->value);
  // "0" reads as false and any other integer as true. Text such as "yes" yields the fallback.
  return number ? *number != 0 : fallback;
}

bool TIniFileEx::ValueExists(QStringView section, QStringView key) const {
  return FindLine(section, key) != nullptr;
}

bool TIniFileEx::SectionExists(QStringView section) const {
  return FindSection(section) != nullptr;
}

void TIniFileEx::WriteString(QStringView section, QStringView key, const QString& value) {
  TSection& s = ObtainSection(section);
  const QString folded = Fold(key);
  const auto it = s.keys.constFind(folded);
  if (it != s.keys.cend()) {
    // An unchanged value records nothing and triggers no save.
    if (s.lines[*it].value == value) return;
    s.lines[*it].value = value;
  } else {
    s.keys.insert(folded, s.lines.size());
    // A new key is appended at the end of its section.
    s.lines.push_back({key.toString(), value, true});
  }
  // The change is recorded with the caller's spelling, so Save can replay it onto the file's
  // current content.
  m_changes.push_back({TChange::Set, section.toString(), key.toString(), value});
  // The result of the write-through save is ignored. On failure the change stays pending for the
  // next Save.
  if (m_writeThrough) Save();
}

void TIniFileEx::WriteInteger(QStringView section, QStringView key, qint32 value) {
  WriteString(section, key, QString::number(value));
}

void TIniFileEx::WriteBool(QStringView section, QStringView key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFileEx::DeleteKey(QStringView section, QStringView key) {
  const auto sit = m_sectionIndex.constFind(Fold(section));
  if (sit == m_sectionIndex.cend()) return;
  TSection& s = m_sections[*sit];
  const QString folded = Fold(key);
  // Every valued line with the key is removed, duplicates included. If none is found, nothing is
  // recorded.
  if (std::erase_if(s.lines, [&](const TLine& l) { return l.hasValue && Fold(l.key) == folded; }) == 0) return;
  // The remaining lines have moved, so the section's key index is rebuilt.
  IndexKeys(s);
  m_changes.push_back({TChange::Delete, section.toString(), key.toString(), QString()});
}

void TIniFileEx::EraseSection(QStringView section) {
  const auto it = m_sectionIndex.constFind(Fold(section));
  if (it == m_sectionIndex.cend()) return;
  // Later sections move down one place, which is why the index is rebuilt.
  m_sections.erase(m_sections.begin() + *it);
  Rebuild();
  m_changes.push_back({TChange::Erase, section.toString(), QString(), QString()});
}

QStringList TIniFileEx::Sections() const {
  QStringList names;
  for (const TSection& s : m_sections) names.append(s.name);
  return names;
}

QStringList TIniFileEx::SectionKeys(QStringView section) const {
  QStringList keys;
  // Valueless lines are skipped, and a duplicate key is listed once for each of its lines.
  if (const TSection* s = FindSection(section))
    for (const TLine& l : s->lines)
      if (l.hasValue) keys.append(l.key);
  return keys;
}

std::vector<std::pair<QString, QString>> TIniFileEx::SectionValues(QStringView section) const {
  std::vector<std::pair<QString, QString>> values;
  // The pairs come in file order with duplicates kept. Callers that apply them in order let the
  // last one win, unlike ReadString, which returns the first.
  if (const TSection* s = FindSection(section))
    for (const TLine& l : s->lines)
      if (l.hasValue) values.emplace_back(l.key, l.value);
  return values;
}

} // namespace gs
