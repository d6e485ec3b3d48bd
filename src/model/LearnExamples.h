// SPDX-License-Identifier: GPL-3.0-or-later
// The example lines a dictionary is learnt from (LearnDictionary.h): one example a line,
// blank lines and repeats left out, letter case kept. A list may come from a stranger, so its
// size and the length of its lines are bounded and anything that is not text is refused.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace gs {

// The longest example, in UTF-16 units, as the engine counts a line's characters.
constexpr int MaxExampleLength = 1000;
// The largest list of examples read.
constexpr qint64 MaxExampleBytes = 64 * 1024 * 1024;

struct TExampleList {
  QStringList examples;  // each once, in the order of the list, without the spaces around it
  int lines = 0;         // lines read
  int blank = 0;         // empty lines and lines of blanks, left out
  int duplicates = 0;    // repeats of an earlier example, left out
};

// Why a list cannot be learnt from. Text() is the localized reason, without the list's name.
class ELearnInput : public std::runtime_error {
public:
  enum TKind { NoExamples, NotText, TooLong, TooLarge, TooManyNodes };
  ELearnInput(TKind kind, qint64 a = 0, qint64 b = 0);
  TKind Kind() const { return m_kind; }
  // NotText: the line and the character; TooLong: the line and its length; TooLarge: the
  // bytes; TooManyNodes: the cases one selector would hold.
  qint64 A() const { return m_a; }
  qint64 B() const { return m_b; }
  QString Text() const;

private:
  TKind m_kind;
  qint64 m_a, m_b;
};

// The examples of a file's bytes (any byte-order mark; UTF-8 without one, else the ANSI code
// page) or of typed text. Raises ELearnInput for a list with no example, a control character
// (a file that is not text) or an example longer than MaxExampleLength.
TExampleList ReadExamples(QByteArrayView bytes);
TExampleList ReadExamples(QStringView text);

// "1,234 examples read; 2 blank lines and 3 repeats left out." in the interface's language.
QString ExampleSummary(const TExampleList& list);

} // namespace gs
