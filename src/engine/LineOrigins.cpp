// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LineOrigins.h"

#include <algorithm>

namespace gs {

const TLineOrigins::TStretch* TLineOrigins::StretchOf(int line) const {
  const auto after = std::upper_bound(m_stretches.begin(), m_stretches.end(), line,
                                      [](int l, const TStretch& s) { return l < s.first; });
  if (after == m_stretches.begin()) return nullptr;
  const TStretch& stretch = *(after - 1);
  return line - stretch.first < stretch.covered ? &stretch : nullptr;
}

// A replacement wins over the stretch. Otherwise a line's offset in its stretch below kept means
// its origin was kept.
TLineOrigins::TState TLineOrigins::StateOf(int line) const {
  if (const auto it = m_replaced.find(line); it != m_replaced.end()) return it->second.origin.state;
  const TStretch* stretch = StretchOf(line);
  if (!stretch) return TState::None;
  return line - stretch->first < stretch->kept ? TState::Kept : TState::NotKept;
}

TLineOrigins::TOrigin TLineOrigins::Find(int line) const {
  if (const auto it = m_replaced.find(line); it != m_replaced.end()) return it->second.origin;
  TOrigin origin;
  const TStretch* stretch = StretchOf(line);
  if (!stretch) return origin;
  origin.source = stretch->source;
  origin.keptLines = stretch->kept;
  if (line - stretch->first >= stretch->kept) {
    origin.state = TState::NotKept;
    return origin;
  }
  origin.state = TState::Kept;
  // Kept lines of all stretches are numbered one after another from keptAt. So line k's bytes run
  // from the previous line's end (0 for the first) to its own end.
  const size_t k = stretch->keptAt + size_t(line - stretch->first);
  const quint32 end = m_ends[k];
  quint32 value = 0;
  int shift = 0;
  // Seven bits a byte, low group first; a set high bit means more bytes follow. For example, 0xAC
  // 0x02 gives 0x2C | 2 << 7 = 300.
  for (quint32 at = k == 0 ? 0 : m_ends[k - 1]; at < end; ++at) {
    const quint8 byte = m_bytes[at];
    value |= quint32(byte & 0x7F) << shift;
    shift += 7;
    if (byte & 0x80) continue;
    origin.answers.push_back(value);
    value = 0;
    shift = 0;
  }
  return origin;
}

std::optional<quint32> TLineOrigins::SeedOf(int line) const {
  if (const auto it = m_replaced.find(line); it != m_replaced.end()) return it->second.seed;
  const TStretch* stretch = StretchOf(line);
  if (!stretch || !stretch->seeded) return std::nullopt;
  // A seeded stretch stages one seed for every covered line, kept or not. So the offset alone
  // indexes them.
  return m_seeds[stretch->seedAt + size_t(line - stretch->first)];
}

std::optional<TLineOrigins::TReplacement> TLineOrigins::ReplacementOf(int line) const {
  const auto it = m_replaced.find(line);
  if (it == m_replaced.end()) return std::nullopt;
  return it->second;
}

void TLineOrigins::Replace(int line, std::optional<TReplacement> replacement) {
  if (replacement) m_replaced[line] = std::move(*replacement);
  else m_replaced.erase(line);
}

void TLineOrigins::StageSeed(quint32 seed) {
  m_current.seeded = true;
  m_stagedSeeds.push_back(seed);
}

void TLineOrigins::BeginStretch(int first, TSource source) {
  if (m_begun) m_left.push_back(std::move(m_current));
  // keptAt and seedAt count staged entries too, so they already point where this stretch's entries
  // will sit once published.
  m_current = TStretch{first, 0, 0, m_keptCount, false, m_seeds.size() + m_stagedSeeds.size(), std::move(source)};
  m_currentBytes = 0;
  m_begun = true;
}

void TLineOrigins::Stage(std::span<const quint32> answers) {
  // Room for the longest encoding first, then written without a check a byte.
  const size_t before = m_stagedUsed, longest = before + answers.size() * 5;
  // A 32-bit value takes at most five 7-bit groups. Doubling keeps repeated growth cheap.
  if (longest > m_stagedBytes.size()) m_stagedBytes.resize(std::max(longest, m_stagedBytes.size() * 2));
  quint8* out = m_stagedBytes.data() + before;
  for (quint32 value : answers) {
    for (; value >= 0x80; value >>= 7) *out++ = quint8(value | 0x80);
    *out++ = quint8(value);
  }
  m_stagedUsed = size_t(out - m_stagedBytes.data());
  // Ends are relative to the staged buffer; Publish shifts them by the published byte count.
  m_stagedEnds.push_back(quint32(m_stagedUsed));
  m_currentBytes += m_stagedUsed - before;
  ++m_current.kept;
  ++m_current.covered;
  ++m_keptCount;
}

void TLineOrigins::Upsert(const TStretch& stretch) {
  // A stretch that began where the last one did holds that one's lines: the last had none.
  if (!m_stretches.empty() && m_stretches.back().first == stretch.first) m_stretches.back() = stretch;
  else m_stretches.push_back(stretch);
}

void TLineOrigins::Publish() {
  if (!m_begun) return;
  const auto base = quint32(m_bytes.size());
  for (quint32 end : m_stagedEnds) m_ends.push_back(base + end);
  m_bytes.insert(m_bytes.end(), m_stagedBytes.begin(), m_stagedBytes.begin() + std::ptrdiff_t(m_stagedUsed));
  m_stagedEnds.clear();
  m_stagedUsed = 0;
  m_seeds.insert(m_seeds.end(), m_stagedSeeds.begin(), m_stagedSeeds.end());
  m_stagedSeeds.clear();
  // The current stretch is upserted on every Publish. A later Publish finds it last with the same
  // first line and overwrites it with its grown counts.
  for (const TStretch& stretch : m_left) Upsert(stretch);
  m_left.clear();
  Upsert(m_current);
}

void TLineOrigins::Trim() {
  m_ends.shrink_to_fit();
  m_bytes.shrink_to_fit();
  m_stretches.shrink_to_fit();
  m_seeds.shrink_to_fit();
  // Staged buffers are released outright rather than shrunk.
  m_stagedSeeds = {};
  m_stagedEnds = {};
  m_stagedBytes = {};
  m_stagedUsed = 0;
}

// Replacements and staged lines go too.
void TLineOrigins::Clear() {
  *this = TLineOrigins();
}

} // namespace gs
