// SPDX-License-Identifier: GPL-3.0-or-later
// The line being built, as words and the spacers that follow them. Element 0 holds no word,
// only the leading spacer; element i (i >= 1) holds word i and the spacer after it.
#pragma once

#include "platform/TextBuffers.h"

#include <QString>
#include <functional>
#include <vector>

namespace gs {

struct TWord2 {
  QString Word;
  QString Spacer;
};

class TWords {
public:
  // The elements past the count keep their buffers for the next line.
  void Clear() { m_count = 0; }
  int Count() const { return m_count == 0 ? 0 : m_count - 1; }
  // Empty beyond the list, and for index 0.
  const QString& GetWord(int index) const;
  const QString& GetSpacer(int index) const;
  // Grow the list to index + 1 elements when needed.
  void SetWord(int index, const QString& text);
  void SetSpacer(int index, const QString& text);
  QString Line() const;
  // The line written into line's own buffer when it has room (a line per call without a
  // fresh allocation); line may share its buffer with others, which keep their text.
  void LineInto(QString& line) const;

  // Fills an empty list from a template; classify(position, character) tells whether the
  // character at that 1-based position is a spacer character.
  using TClassify = std::function<bool(int position, QChar character)>;
  void Split(const QString& templ, const TClassify& isSpacer);

private:
  // Makes index + 1 (more than the count) elements, the new ones empty.
  void Grow(int index);

  std::vector<TWord2> m_items;
  int m_count = 0;  // the elements in use
};

// count characters from the 1-based start: a start below 1 counts as 1 without shortening the
// count; a count past the end stops there; a start past the end or a negative count gives "".
QString Substring(const QString& text, int start, int count);
QStringView SubstringView(QStringView text, int start, int count);

// Measures of the word being worked on (word w of length L, position p, sample s).
int LengthToEnd(int wordLength, int position, const QString& sample);
QString WordStart(const QString& word, int position);
QString WordEnd(const QString& word, int wordLength, int position, const QString& sample);
// Each character replaced by its class: "$" consonant, "@" vowel, "^" the Cyrillic signs.
QString WordScheme(const QString& text);

} // namespace gs
