// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/OriginRecorder.h"

#include "documents/ResultStore.h"
#include "engine/LineOrigins.h"
#include "model/AnswerIndex.h"
#include "model/DicFiles.h"

namespace gs {

TOriginRecorder::TOriginRecorder(TLineOrigins& origins, const TResultStore& results) : m_origins(origins), m_results(results) {}

void TOriginRecorder::DictionaryBegun(const TDicFile& dictionary, const QString& file) {
  // The next line produced, whichever try produces it, is the first of the stretch.
  m_origins.BeginStretch(m_results.Count() + m_results.StagedCount(), {file, TreeFingerprint(dictionary.Root())});
}

bool TOriginRecorder::LineProduced(std::span<const quint32> numbers) {
  if (!m_origins.Keeping()) {
    m_origins.StageNotKept();
    return false;
  }
  m_origins.Stage(numbers);
  return m_origins.Keeping();
}

} // namespace gs
