// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ResultStore.h"

#include "platform/Text.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace gs {

// ---- TResultStore

namespace {

constexpr int kMaxPages = (std::numeric_limits<int>::max() >> TResultStore::kPageBits) + 1;
const TLangStr kNoHint;
// A chunk of text in huge pages: the largest block the store fills with many lines.
constexpr std::size_t kMaxChunkBytes =
    std::max(TBigBlock::kHugePage, std::size_t(TResultStore::kChunkUnits) * sizeof(char16_t));

} // namespace


TResultStore::TResultStore() = default;
TResultStore::~TResultStore() = default;

const TLangStr& TResultStore::Hint(int index) const {
  if (m_hints.empty()) return kNoHint;
  const auto it = m_hints.find(index);
  return it == m_hints.end() ? kNoHint : it->second;
}

void TResultStore::SetChecked(int index, bool checked) {
  quint8& mark = m_pages[size_t(index) >> kPageBits]->checked[Slot(index)];
  if ((mark != 0) == checked) return;
  mark = checked ? 1 : 0;
  m_checkedCount += checked ? 1 : -1;
}

void TResultStore::Replace(int index, const TResultLine& line, const TLangStr& hint) {
  const qsizetype size = line.text.size();
  char16_t* room = TextRoom(size);
  if (size > 0) std::memcpy(room, line.text.utf16(), size_t(size) * 2);
  TPage& page = *m_pages[size_t(index) >> kPageBits];
  const int slot = Slot(index);
  page.text[slot] = room;
  page.length[slot] = quint32(size);
  page.rating[slot] = line.rating;
  page.changed[slot] = line.changed;
  const quint32 group = GroupOf(line.group);
  m_groupedCount += int(group != 0) - int(page.group[slot] != 0);
  page.group[slot] = group;
  SetChecked(index, line.checked);
  if (hint.Count() > 0) m_hints[index] = hint;
  else m_hints.erase(index);
}

std::unique_ptr<TColLine> TResultStore::MakeLine(int index) const {
  auto line = std::make_unique<TColLine>(Text(index).toString(), Rating(index), Group(index), Checked(index), Changed(index));
  const TLangStr& hint = Hint(index);
  if (hint.Count() > 0) line->SetHint(hint);
  return line;
}

char16_t* TResultStore::NewTextRoom(qsizetype units) {
  if (units > kChunkUnits) {
    // A text longer than a chunk gets one of its own; the chunk being filled stays so.
    m_blocks.emplace_back(size_t(units) * sizeof(char16_t));
    return static_cast<char16_t*>(m_blocks.back().Data());
  }
  // The first chunk in small pages keeps a small session small; a store that fills it grows
  // in huge pages, a fault for every 2 MB instead of every 4 KB.
  const bool growing = m_room != nullptr;
  const TBigBlock& chunk = NewBlock(size_t(kChunkUnits) * sizeof(char16_t), growing ? TBigBlock::HugePages : TBigBlock::SmallPages);
  m_room = static_cast<char16_t*>(chunk.Data());
  m_roomEnd = m_room + chunk.Size() / sizeof(char16_t);
  return TextRoom(units);
}

TBigBlock& TResultStore::NewBlock(std::size_t bytes, TBigBlock::TPages pages) {
  // The smallest kept block that is large enough: a chunk's does not take a page's.
  auto best = m_kept.end();
  for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
    if (it->Size() >= bytes && (best == m_kept.end() || it->Size() < best->Size())) best = it;
  if (best == m_kept.end()) return m_blocks.emplace_back(bytes, pages);
  m_blocks.push_back(std::move(*best));
  m_kept.erase(best);
  return m_blocks.back();
}

TResultStore::TPage& TResultStore::PageOf(int index) {
  if (!m_pages) m_pages = std::make_unique<TPage*[]>(size_t(kMaxPages));
  TPage*& page = m_pages[size_t(index) >> kPageBits];
  if (!page) {
    // Lines not written yet take no memory. Pages after the first in huge pages, as the text.
    page = new (NewBlock(sizeof(TPage), index >= kPageLines ? TBigBlock::HugePages : TBigBlock::SmallPages).Data()) TPage;
  }
  return *page;
}

void TResultStore::Write(const char16_t* text, quint32 length, quint8 rating, quint32 group, bool checked, TDateTime changed) {
  const int index = Count() + m_staged;
  TPage& page = PageOf(index);
  const int slot = Slot(index);
  page.text[slot] = text;
  page.length[slot] = length;
  page.group[slot] = group;
  page.changed[slot] = changed;
  page.rating[slot] = rating;
  page.checked[slot] = checked ? 1 : 0;
  m_stagedChecked += checked ? 1 : 0;
  ++m_staged;
}

void TResultStore::Stage(QStringView text, quint8 rating, const QString& group, bool checked, TDateTime changed) {
  const qsizetype size = text.size();
  char16_t* room = TextRoom(size);
  if (size > 0) std::memcpy(room, text.utf16(), size_t(size) * 2);
  if (!group.isEmpty()) m_stagedGroups.emplace_back(Count() + m_staged, group);
  Write(room, quint32(size), rating, 0, checked, changed);
}

void TResultStore::Publish() {
  for (const auto& [index, name] : m_stagedGroups) {
    m_pages[size_t(index) >> kPageBits]->group[Slot(index)] = GroupOf(name);
    ++m_groupedCount;
  }
  m_stagedGroups.clear();
  m_checkedCount += m_stagedChecked;
  m_stagedChecked = 0;
  m_count.store(Count() + m_staged, std::memory_order_relaxed);
  m_staged = 0;
}

quint32 TResultStore::GroupOf(const QString& name) {
  if (name.isEmpty()) return 0;
  const auto it = m_groupIndex.constFind(name);
  if (it != m_groupIndex.constEnd()) return it.value();
  const quint32 group = quint32(m_groupNames.size());
  m_groupNames.push_back(name);
  m_groupIndex.insert(name, group);
  return group;
}

std::size_t TResultStore::KeptBytes() const {
  std::size_t bytes = 0;
  for (const TBigBlock& block : m_kept) bytes += block.Size();
  return bytes;
}

void TResultStore::ReleaseSpare() {
  // The smallest go first: what stays is a few large blocks, as after Clear.
  std::sort(m_kept.begin(), m_kept.end(), [](const TBigBlock& a, const TBigBlock& b) { return a.Size() > b.Size(); });
  std::size_t kept = KeptBytes();
  while (kept > kKeptBytes) {
    kept -= m_kept.back().Size();
    m_kept.pop_back();
  }
}

void TResultStore::Add(const TResultLine& line) {
  Stage(line.text, line.rating, line.group, line.checked, line.changed);
  Publish();
}

void TResultStore::Clear(TClear how) {
  m_count.store(0, std::memory_order_relaxed);
  m_pages.reset();
  // The first blocks are kept, up to kKeptBytes (or kRefillBytes): those the next lines would
  // need first. A block larger than a chunk or a page (a long text's own) is not.
  const std::size_t limit = how == TClear::Refill ? kRefillBytes : kKeptBytes;
  std::size_t kept = KeptBytes();
  m_kept.reserve(m_kept.size() + m_blocks.size());  // no throw half-way
  for (TBigBlock& block : m_blocks) {
    if (block.Size() > kMaxChunkBytes || kept + block.Size() > limit) continue;
    kept += block.Size();
    m_kept.push_back(std::move(block));
  }
  m_blocks.clear();
  m_room = m_roomEnd = nullptr;
  m_groupNames.assign(1, QString());
  m_groupIndex.clear();
  m_hints.clear();
  m_checkedCount = 0;
  m_groupedCount = 0;
  m_declaredCount = -1;
  m_staged = 0;
  m_stagedChecked = 0;
  m_stagedGroups.clear();
}

// The same bytes as a collection with these lines: the group table holds the names of the
// lines, the first spelling met of each name without regard to case.
void TResultStore::SaveToStream(TStreamWriter& stream, const QString& baseFolder) const {
  const TGroupTable table = SavedGroups();
  SaveHeadToStream(stream, baseFolder, table, Count());
  SaveLinesToStream(stream, 0, Count(), SavedGroupIndex(table));
}

TGroupTable TResultStore::SavedGroups() const {
  TGroupTable table;
  if (HasUngroupedLine()) table.Add(QString());
  if (m_groupedCount > 0)
    for (size_t g = 1; g < m_groupNames.size(); ++g) table.Add(m_groupNames[g]);
  return table;
}

std::vector<quint16> TResultStore::SavedGroupIndex(const TGroupTable& table) const {
  std::vector<quint16> index(m_groupNames.size(), 0);
  if (m_groupedCount > 0)
    for (size_t g = 0; g < m_groupNames.size(); ++g) index[g] = quint16(std::max(0, table.IndexOf(m_groupNames[g])));
  return index;
}

void TResultStore::SaveHeadToStream(TStreamWriter& stream, const QString& baseFolder, const TGroupTable& table,
                                    qint32 count) const {
  TFile::SaveToStream(stream, baseFolder);
  stream.WriteWideText(table.Text());
  stream.WriteI32(count);
}

void TResultStore::SaveLinesToStream(TStreamWriter& stream, int from, int to, const std::vector<quint16>& groupIndex) const {
  for (int i = from; i < to; ++i) {
    stream.WriteWideText(Text(i));
    stream.WriteU8(Rating(i));
    stream.WriteU16(groupIndex[GroupIndex(i)]);
    stream.WriteU8(Checked(i) ? 1 : 0);
    stream.WriteDouble(Changed(i));
    if (m_hints.empty()) stream.WriteU8(0);  // the empty hint
    else Hint(i).WriteTo(stream);
  }
}

void TResultStore::LoadFromStream(TStreamReader& stream, const QString& baseFolder) {
  TGroupTable groups;
  const qint32 count = LoadHeadFromStream(stream, baseFolder, groups);
  ReadLines(stream, groups, count);
}

qint32 TResultStore::LoadHeadFromStream(TStreamReader& stream, const QString& baseFolder, TGroupTable& groups) {
  m_declaredCount = -1;
  TFile::LoadFromStream(stream, baseFolder);
  groups.SetText(stream.ReadWideText());
  const qint64 countAt = stream.Position();
  const qint32 count = stream.ReadI32();
  if (count < 0) stream.FailAt(countAt);
  m_declaredCount = count;
  return count;
}

void ReadLineRecord(TStreamReader& stream, quint8 formatVersion, int groupCount, TLineRecord& line) {
  const qint64 textAt = stream.Position();
  line.length = stream.ReadI32();
  if (line.length < 0 || qint64(line.length) * 2 > stream.Remaining()) stream.FailAt(textAt);
  line.text = stream.ReadBytes(qint64(line.length) * 2);
  line.rating = stream.ReadU8();
  const qint64 groupAt = stream.Position();
  line.group = stream.ReadU16();
  if (line.group >= groupCount) stream.FailAt(groupAt);
  line.checked = stream.ReadU8() != 0;
  line.changed = stream.ReadDateTime();
  if (formatVersion >= 2) {
    line.hint.ReadFrom(stream);
  } else {
    line.hint.Clear();
    line.hint.SetCurrentText(stream.ReadWideText());
  }
}

// Line by line: a line is added once all its fields are read, so a fault keeps the lines
// before it whole. Nothing is reserved from the count, which a damaged file may overstate.
void TResultStore::ReadLines(TStreamReader& stream, const TGroupTable& groups, qint32 count) {
  // A name of the table is taken when a line uses it: names no line has are not kept.
  constexpr quint32 kUnused = 0xFFFFFFFFu;
  std::vector<quint32> groupOf(size_t(groups.Count()), kUnused);
  const quint8 formatVersion = m_info.FormatVersion();
  TLineRecord line;
  for (qint32 i = 0; i < count; ++i) {
    ReadLineRecord(stream, formatVersion, groups.Count(), line);
    char16_t* room = TextRoom(line.length);
    if (line.length > 0) qFromLittleEndian<quint16>(line.text.data(), line.length, room);
    if (line.hint.Count() > 0) m_hints[Count()] = line.hint;
    quint32& storeGroup = groupOf[size_t(line.group)];
    if (storeGroup == kUnused) storeGroup = GroupOf(groups[line.group]);
    if (storeGroup != 0) ++m_groupedCount;
    Write(room, quint32(line.length), line.rating, storeGroup, line.checked, line.changed);
    Publish();
  }
}

} // namespace gs
