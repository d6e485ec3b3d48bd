// SPDX-License-Identifier: GPL-3.0-or-later
// TOriginRecorder: watches the generator of a job for the answers of the master dictionary
// that each line takes, and hands the origins of the lines the job produces to the session
// (TLineOrigins). A line's answers are numbered as the generator takes them (no allocation
// once the first lines have grown the list), each once; every try of a line starts afresh. A
// changed dictionary (the generator read its file again) begins a new stretch.
//
// Threads: the job's thread only.
#pragma once

#include "engine/GenObserver.h"

#include <QString>
#include <vector>

namespace gs {

class TDicFile;
class TLineOrigins;
class TResultStore;

class TOriginRecorder : public TGenObserver {
public:
  // origins: the session's, results: the results they belong to (both not owned).
  TOriginRecorder(TLineOrigins& origins, const TResultStore& results);

  bool WatchesVisits() const override { return false; }
  void LineBegun(const TGenerator& g) override;
  void AnswerTaken(const TGenerator& g, const TDicNode& node) override;

  // The line last generated was produced: its origin is staged before its result is
  // published. False once the stretch keeps no more origins: the recorder need not watch the
  // generator any longer (the lines are still counted).
  bool LineProduced();

private:
  // Pointers to the answers of one dictionary and their numbers, found without hashing
  // anything but the pointer.
  class TAnswerMap {
  public:
    static constexpr quint32 kNone = 0xFFFFFFFFu;
    void Build(const std::vector<const TDicNode*>& answers);
    quint32 Find(const TDicNode* node) const;
    quint32 Count() const { return m_count; }

  private:
    size_t Slot(const TDicNode* node) const;
    std::vector<const TDicNode*> m_keys;
    std::vector<quint32> m_numbers;
    quint32 m_count = 0;
    int m_shift = 64;
  };

  void BeginStretch(const TDicFile& dictionary, const QString& file);

  TLineOrigins& m_origins;
  const TResultStore& m_results;
  const TDicFile* m_dictionary = nullptr;  // the snapshot the map was built from
  quint64 m_revision = 0;                  // its revision: unique in the process
  TAnswerMap m_map;
  // The numbers of the line being generated, each once: the line (its stamp) that last met
  // a number, and the first m_count of m_numbers in the order taken (room for all answers,
  // so that taking one never allocates).
  std::vector<quint32> m_metAt;
  quint32 m_lineStamp = 0;
  std::vector<quint32> m_numbers;
  size_t m_count = 0;
};

} // namespace gs
