// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LineSeeds.h"

#include <QString>

namespace gs {
namespace {

// A full-avalanche mix of 64 bits: neighbouring lines and tries get unrelated seeds.
quint64 Mix(quint64 x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

} // namespace

quint32 LineSeed(quint32 runSeed, quint32 index, quint32 attempt) {
  const quint64 line = Mix((quint64(runSeed) << 32) | index);
  return quint32(Mix(line ^ attempt) >> 32);
}

quint32 LinkSeed(quint32 runSeed, QStringView fileName, QStringView key) {
  // A link's own domain: never the seed of a line of the same run.
  quint64 h = Mix(quint64(runSeed) ^ 0x6c696e6b00000000ull);
  for (const QChar c : fileName) h = Mix(h ^ c.toCaseFolded().unicode());
  h = Mix(h ^ 0x10000);  // between the file and the key
  for (const QChar c : key) h = Mix(h ^ c.unicode());
  return quint32(h >> 32);
}

} // namespace gs
