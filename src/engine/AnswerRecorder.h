// SPDX-License-Identifier: GPL-3.0-or-later
// TAnswerRecorder: watches a generator for the answers of its own dictionary (not its links')
// that each line takes, numbered in tree order (AnswerIndex), each once, in the order first
// taken; every try of a line starts afresh. Taking an answer allocates nothing once the map of
// the dictionary is built. A worker of a run keeps the numbers of its lines with it; the job's
// recorder (TOriginRecorder) hands them to the session.
//
// Threads: the thread of the generator it watches.
#pragma once

#include "engine/GenObserver.h"

#include <QString>
#include <QtGlobal>
#include <span>
#include <vector>

namespace gs {

class TDicFile;

class TAnswerRecorder : public TGenObserver {
public:
  bool WatchesVisits() const override { return false; }
  void LineBegun(const TGenerator& g) override;
  void AnswerTaken(const TGenerator& g, const TDicNode& node) override;

  // The numbers of the line last begun.
  std::span<const quint32> Numbers() const { return {m_numbers.data(), m_count}; }
  // Builds the map of the dictionary the generator walks unless it has it already (its first
  // line does the same).
  void Follow(const TGenerator& g);

protected:
  // A dictionary other than the last one (or changed since) is being walked: file is its name.
  virtual void DictionaryBegun(const TDicFile& /*dictionary*/, const QString& /*file*/) {}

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
