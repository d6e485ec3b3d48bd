// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AnswerRecorder.h"

#include "engine/Generator.h"
#include "model/AnswerIndex.h"

#include <algorithm>
#include <bit>

namespace gs {

// ---- TAnswerMap: open addressing, at most half full, Fibonacci hashing of the address.

void TAnswerRecorder::TAnswerMap::Build(const std::vector<const TDicNode*>& answers) {
  m_count = quint32(answers.size());
  const size_t room = std::bit_ceil(std::max<size_t>(answers.size() * 2, 16));
  m_shift = 64 - std::countr_zero(room);
  m_keys.assign(room, nullptr);
  m_numbers.assign(room, kNone);
  for (quint32 number = 0; number < m_count; ++number) {
    size_t slot = Slot(answers[number]);
    while (m_keys[slot]) slot = (slot + 1) & (room - 1);
    m_keys[slot] = answers[number];
    m_numbers[slot] = number;
  }
}

size_t TAnswerRecorder::TAnswerMap::Slot(const TDicNode* node) const {
  return size_t((quint64(reinterpret_cast<quintptr>(node)) * 0x9E3779B97F4A7C15ULL) >> m_shift);
}

quint32 TAnswerRecorder::TAnswerMap::Find(const TDicNode* node) const {
  if (m_keys.empty()) return kNone;
  const size_t mask = m_keys.size() - 1;
  for (size_t slot = Slot(node); m_keys[slot]; slot = (slot + 1) & mask)
    if (m_keys[slot] == node) return m_numbers[slot];
  return kNone;
}

// ---- TAnswerRecorder

void TAnswerRecorder::LineBegun(const TGenerator& g) {
  if (g.Level() != 0) return;
  m_count = 0;
  if (++m_lineStamp == 0) {  // wrapped: no stale mark may pass for this line's
    std::fill(m_metAt.begin(), m_metAt.end(), 0);
    m_lineStamp = 1;
  }
  Follow(g);
}

void TAnswerRecorder::AnswerTaken(const TGenerator& g, const TDicNode& node) {
  if (g.Level() != 0) return;
  const quint32 number = m_map.Find(&node);
  if (number == TAnswerMap::kNone || m_metAt[number] == m_lineStamp) return;
  m_metAt[number] = m_lineStamp;
  m_numbers[m_count++] = number;  // room for every answer: each comes once
}

// Once per dictionary a generator reads (its first line, or after the file changed): the
// snapshot is the generator's, nothing else writes it meanwhile.
void TAnswerRecorder::Follow(const TGenerator& g) {
  const TDicFile* dictionary = g.Dictionary();
  if (!dictionary || (dictionary == m_dictionary && dictionary->Revision() == m_revision)) return;
  m_dictionary = dictionary;
  m_revision = dictionary->Revision();
  m_map.Build(AnswersInOrder(dictionary->Root()));
  m_metAt.assign(m_map.Count(), 0);
  m_numbers.assign(m_map.Count(), 0);
  m_count = 0;
  DictionaryBegun(*dictionary, g.DicFile());
}

} // namespace gs
