// SPDX-License-Identifier: GPL-3.0-or-later
// TResultStore: the lines of a generation session, kept compactly. The texts lie one after
// another in large chunks of UTF-16 text; the other fields of a line (rating, group, checked
// mark, time of production) lie in parallel arrays, in pages of a fixed number of lines. A line
// object (TColLine) is made only where a document needs one. The store reads and writes the
// bytes of a collection with the same header and lines.
//
// Threads: one thread appends while others read, all under the owner's lock. Appending never
// moves or changes a line already there, and the pages and chunks stay where they are until
// Clear: a reader that took Count under the lock may read Text and the other fields of the
// lines below it afterwards without the lock, until the owner clears the store. SetChecked is
// the one change of a line that is there; it happens under the lock. The appending thread may
// also write lines ahead without the lock (Stage: no reader looks past Count) and add them all
// at once with Publish, under the lock: a batch of lines for one lock, copied once.
#pragma once

#include "documents/ColFiles.h"
#include "platform/Memory.h"

#include <QHash>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

namespace gs {

// A line record as a collection file holds it, read by ReadLineRecord.
struct TLineRecord {
  QByteArrayView text;  // length UTF-16LE characters, in the stream's bytes
  qint32 length = 0;
  quint8 rating = 0;
  int group = 0;        // in the file's group table
  bool checked = false;
  TDateTime changed = 0;
  TLangStr hint;
};
// Reads one line record of a file of that format version whose group table has groupCount
// names; raises EWrongStructure for a record that does not fit the stream or the table.
void ReadLineRecord(TStreamReader& stream, quint8 formatVersion, int groupCount, TLineRecord& line);

// One line as the generator made it.
struct TResultLine {
  TResultLine() = default;
  explicit TResultLine(QString text, quint8 rating = 0, QString group = {}, bool checked = false, TDateTime changed = 0)
      : text(std::move(text)), rating(rating), group(std::move(group)), checked(checked), changed(changed) {}

  QString text;
  quint8 rating = 0;
  QString group;
  bool checked = false;
  TDateTime changed = 0;
  bool operator==(const TResultLine&) const = default;
};

class TResultStore : public TFile {
public:
  static constexpr int kPageBits = 16;
  static constexpr int kPageLines = 1 << kPageBits;
  // The first chunk: 1 MB of text; the later ones take 2 MB in huge pages. A text longer than
  // this gets a chunk of its own.
  static constexpr qsizetype kChunkUnits = qsizetype(1) << 19;
  // Clear keeps blocks of this many bytes at most for the lines that come next: a session
  // cleared and filled again (every run in the window) writes into memory it has already, where
  // new memory costs a fault and the system's zeroing for every page.
  static constexpr std::size_t kKeptBytes = std::size_t(8) << 20;
  // Clear(Refill) keeps up to this much: as much as a run of several million lines fills.
  static constexpr std::size_t kRefillBytes = std::size_t(1) << 30;
  // Refill: lines as many as before are about to come (a run replacing the session), and
  // ReleaseSpare follows once they came.
  enum class TClear { Keep, Refill };

  TResultStore();
  ~TResultStore() override;
  TResultStore(const TResultStore&) = delete;
  TResultStore& operator=(const TResultStore&) = delete;

  TInfo& GetInfo() override { return m_info; }
  TColInfo& Info() { return m_info; }
  const TColInfo& Info() const { return m_info; }

  int Count() const { return m_count.load(std::memory_order_relaxed); }
  QStringView Text(int index) const {
    const TPage& p = Page(index);
    return QStringView(p.text[Slot(index)], qsizetype(p.length[Slot(index)]));
  }
  quint8 Rating(int index) const { return Page(index).rating[Slot(index)]; }
  bool Checked(int index) const { return Page(index).checked[Slot(index)] != 0; }
  TDateTime Changed(int index) const { return Page(index).changed[Slot(index)]; }
  // The group's index among GroupName's; 0 is no group.
  quint32 GroupIndex(int index) const { return Page(index).group[Slot(index)]; }
  const QString& Group(int index) const { return m_groupNames[GroupIndex(index)]; }
  const QString& GroupName(quint32 group) const { return m_groupNames[group]; }
  int GroupNameCount() const { return int(m_groupNames.size()); }
  // Empty for almost every line: results have no hint, only a loaded file can bring one.
  const TLangStr& Hint(int index) const;
  qint32 CheckedCount() const { return m_checkedCount; }
  // The number of lines the file last read said it holds; -1 when reading ended before it.
  qint32 DeclaredCount() const { return m_declaredCount; }

  void SetChecked(int index, bool checked);
  // Under the lock, with no line staged: the line at index becomes line, with hint. Its text
  // goes to new room; the old text stays where it was until Clear, so a reader that still holds
  // it reads what it read before.
  void Replace(int index, const TResultLine& line, const TLangStr& hint);
  // A line object with all the fields of the line.
  std::unique_ptr<TColLine> MakeLine(int index) const;

  void Add(const TResultLine& line);
  // The appending thread, without the lock: the next line, after those staged before it.
  void Stage(QStringView text, quint8 rating, const QString& group, bool checked, TDateTime changed);
  int StagedCount() const { return m_staged; }
  // Under the lock: the staged lines become the store's last lines.
  void Publish();
  void Clear(TClear how = TClear::Keep);
  // The bytes of the blocks Clear kept, which no line uses yet.
  std::size_t KeptBytes() const;
  // Gives back what Clear(Refill) kept beyond what Clear keeps and the lines did not take.
  void ReleaseSpare();

  // Reading keeps the lines read before a fault, which it then raises.
  void LoadFromStream(TStreamReader& stream, const QString& baseFolder) override;
  // What comes before the lines: the header (into Info) and the group table; returns the
  // count of lines the file declares.
  qint32 LoadHeadFromStream(TStreamReader& stream, const QString& baseFolder, TGroupTable& groups);
  void SaveToStream(TStreamWriter& stream, const QString& baseFolder) const override;
  // SaveToStream in parts, for a file written while lines come. The group table it writes,
  // which changes only with GroupNameCount and with the first line without a group.
  TGroupTable SavedGroups() const;
  bool HasUngroupedLine() const { return Count() > m_groupedCount; }
  // Each group's index in table, by GroupIndex (the table holds every group).
  std::vector<quint16> SavedGroupIndex(const TGroupTable& table) const;
  // What comes before the lines, for count lines; its size changes only with the header and
  // the table.
  void SaveHeadToStream(TStreamWriter& stream, const QString& baseFolder, const TGroupTable& table, qint32 count) const;
  // The lines [from, to), which need no lock: Count was at least to.
  void SaveLinesToStream(TStreamWriter& stream, int from, int to, const std::vector<quint16>& groupIndex) const;

private:
  // The fields of kPageLines lines. Allocated without being cleared: the system provides the
  // memory as lines come.
  struct TPage {
    const char16_t* text[kPageLines];
    quint32 length[kPageLines];
    quint32 group[kPageLines];
    TDateTime changed[kPageLines];
    quint8 rating[kPageLines];
    quint8 checked[kPageLines];
  };

  const TPage& Page(int index) const { return *m_pages[size_t(index) >> kPageBits]; }
  static int Slot(int index) { return index & (kPageLines - 1); }
  // Room for the text of the next line; its units are written there by the caller.
  char16_t* TextRoom(qsizetype units) {
    if (m_roomEnd - m_room < units) return NewTextRoom(units);
    char16_t* room = m_room;
    m_room += units;
    return room;
  }
  char16_t* NewTextRoom(qsizetype units);
  // A block of at least bytes for the lines: one Clear kept, or a new one.
  TBigBlock& NewBlock(std::size_t bytes, TBigBlock::TPages pages);
  TPage& PageOf(int index);
  // The next line after the staged ones; its text is already in place at text.
  void Write(const char16_t* text, quint32 length, quint8 rating, quint32 group, bool checked, TDateTime changed);
  quint32 GroupOf(const QString& name);
  void ReadLines(TStreamReader& stream, const TGroupTable& groups, qint32 count);

  TColInfo m_info;
  std::atomic<int> m_count{0};
  // One slot for every page the largest store can have, filled as pages come: readers find a
  // page where it was while others are added.
  std::unique_ptr<TPage*[]> m_pages;
  // The memory of the pages and of the text: only the appending thread looks at these. Large
  // blocks from the system, so that clearing gives all of it back but what it keeps.
  std::vector<TBigBlock> m_blocks;
  std::vector<TBigBlock> m_kept;  // from Clear, not in use; their contents are stale
  char16_t* m_room = nullptr;     // the free part of the chunk being filled
  char16_t* m_roomEnd = nullptr;
  std::vector<QString> m_groupNames{QString()};   // exact spellings, in the order first met
  QHash<QString, quint32> m_groupIndex;
  std::unordered_map<int, TLangStr> m_hints;
  qint32 m_checkedCount = 0;
  qint32 m_groupedCount = 0;  // lines with a group
  qint32 m_declaredCount = -1;
  // Lines written after Count, not yet published: how many, how many are checked, and the
  // group names of those that have one (their index; their group is 0 until published).
  int m_staged = 0;
  qint32 m_stagedChecked = 0;
  std::vector<std::pair<int, QString>> m_stagedGroups;
};

} // namespace gs
