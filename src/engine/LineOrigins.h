// SPDX-License-Identifier: GPL-3.0-or-later
// TLineOrigins: where the result lines of the window's runs came from: for each line, the
// answers of the master dictionary that made it, by their numbers in tree order (AnswerIndex),
// each once, in the order first taken. Lines are grouped in stretches, the lines one job made
// from one state of one dictionary file; a stretch keeps the origins of its first lines only,
// up to kKeptLines lines and kKeptBytes of numbers, which bounds what a long run pays. Kept
// compactly: the numbers of all lines one after
// another in one byte buffer (seven bits a byte, so a dictionary's first 128 answers take a
// byte each), the end of each line's numbers in a parallel array. Session files hold no
// origins: a loaded line has none.
//
// A line made in the per-line scheme also keeps its seed (the seed of the try that was kept),
// four bytes a line of a stretch whose job had one; other lines have none. A line drawn again
// (re-rolled) has its origin and seed replaced: replacements are few and kept whole, beside
// the stretches, and win over them. Session files hold no seeds either.
//
// Threads: as the results (TResultStore): the job's thread stages lines without the owner's
// lock and publishes them under it, with the results they belong to; readers hold the lock.
#pragma once

#include <QString>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace gs {

class TLineOrigins {
public:
  static constexpr int kKeptLines = 100000;
  static constexpr size_t kKeptBytes = size_t(4) << 20;

  // The dictionary file a stretch was generated from, as the generator read it.
  struct TSource {
    QString file;
    quint64 fingerprint = 0;  // of its tree (TreeFingerprint)
    bool operator==(const TSource&) const = default;
  };
  enum class TState {
    None,     // not made by a run that keeps origins (loaded from a file)
    NotKept,  // beyond the kept lines of its stretch
    Kept,
  };
  struct TOrigin {
    TState state = TState::None;
    TSource source;
    std::vector<quint32> answers;  // their numbers, in the order first taken
    int keptLines = 0;             // of the line's stretch
    bool operator==(const TOrigin&) const = default;
  };

  // What a drawn-again line has instead of what its stretch holds.
  struct TReplacement {
    TOrigin origin;
    std::optional<quint32> seed;
    bool operator==(const TReplacement&) const = default;
  };

  // Readers, under the lock: the line is the index of a result line.
  TState StateOf(int line) const;
  TOrigin Find(int line) const;
  // The seed the line was drawn from; none for a line of a sequential run or a loaded one.
  std::optional<quint32> SeedOf(int line) const;
  std::optional<TReplacement> ReplacementOf(int line) const;
  // Under the lock, with no job running: the line's replacement, or none to go back to what
  // its stretch holds.
  void Replace(int line, std::optional<TReplacement> replacement);

  // The job's thread. The lines produced from here on, the first of them being result line
  // first, come from source.
  void BeginStretch(int first, TSource source);
  // Whether the stretch keeps the next line's origin.
  bool Keeping() const { return m_current.kept < kKeptLines && m_currentBytes < kKeptBytes; }
  // The next produced line: its answers' numbers when the stretch keeps them (Keeping), else
  // nothing is kept but its place.
  void Stage(std::span<const quint32> answers);
  void StageNotKept() { ++m_current.covered; }
  // The seed of the next produced line, staged before Stage or StageNotKept: a job in the
  // per-line scheme stages one for each of its lines, other jobs none.
  void StageSeed(quint32 seed);
  // Under the lock, with the results the staged lines belong to.
  void Publish();
  // Under the lock, once a job has ended: gives back what growing left spare.
  void Trim();
  // Under the lock, with no job running (or on the job's thread before it stages).
  void Clear();

private:
  struct TStretch {
    int first = 0;      // the result line it begins with
    int covered = 0;    // its lines, kept or not
    int kept = 0;       // its first lines that keep their origin
    size_t keptAt = 0;  // where their ends begin in m_ends
    bool seeded = false;
    size_t seedAt = 0;  // where the seeds of its lines begin in m_seeds, when seeded
    TSource source;
  };
  const TStretch* StretchOf(int line) const;
  void Upsert(const TStretch& stretch);

  // Published.
  std::vector<TStretch> m_stretches;  // by first line
  std::vector<quint32> m_ends;        // a kept line's end in m_bytes
  std::vector<quint8> m_bytes;
  std::vector<quint32> m_seeds;
  std::map<int, TReplacement> m_replaced;
  // The job's thread only: the stretch being filled, those begun and left since the last
  // publication, and the lines staged since.
  TStretch m_current;
  size_t m_currentBytes = 0;
  bool m_begun = false;
  std::vector<TStretch> m_left;
  std::vector<quint32> m_stagedEnds;  // in m_stagedBytes
  std::vector<quint8> m_stagedBytes;  // the first m_stagedUsed in use, the rest room
  size_t m_stagedUsed = 0;
  size_t m_keptCount = 0;  // published and staged
  std::vector<quint32> m_stagedSeeds;
};

} // namespace gs
