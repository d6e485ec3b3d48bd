// SPDX-License-Identifier: GPL-3.0-or-later
// TFunctionHost: what the standard functions see of the generator that calls them. They read
// and write the state of the line being built (the fields below) and reach the walk only
// through the four operations at the end; the dictionary and the walk stay out of their sight.
#pragma once

#include "engine/EngineErrors.h"
#include "engine/ParFiles.h"
#include "engine/Words.h"
#include "model/NameValues.h"

#include <vector>

namespace gs {

// One evaluated argument of a call.
struct TArgument {
  const QString* name;  // the argument's name in the value (not owned)
  QString value;
};

// The evaluated arguments of one call: a view into the generator's argument stack, which
// nested calls may grow (so it holds indices, not pointers).
class TArgList {
public:
  TArgList(const std::vector<TArgument>& stack, size_t begin, size_t end) : m_stack(stack), m_begin(begin), m_end(end) {}
  int Count() const { return int(m_end - m_begin); }
  const QString& Name(int i) const { return *m_stack[m_begin + i].name; }
  const QString& Value(int i) const { return m_stack[m_begin + i].value; }
  // The value of the first argument with that name (without case); empty when absent.
  QString Value(QStringView name) const;

private:
  const std::vector<TArgument>& m_stack;
  size_t m_begin, m_end;
};

class TFunctionHost {
public:
  TFunctionHost(const TFunctionHost&) = delete;
  TFunctionHost& operator=(const TFunctionHost&) = delete;

  // The state of the line being built.
  TNameValues Variables;
  TWords Words;
  TParse LineParse;  // the elements added during the current line
  qint32 Chance = 1;
  QString Ident;
  qint32 BlockIteration = 1;
  qint32 PartCount = 1, PartIndex = 1;
  qint32 PassCount = 1, PassIndex = 1;
  qint32 Position = 1;
  QString Sample;
  QString Word;
  qint32 WordCount = 1, WordIndex = 1, WordLength = 1;

  // Sets a variable; the empty text removes it.
  void StoreVariable(const QString& ident, const QString& text) {
    if (text.isEmpty()) Variables.Remove(ident);
    else Variables.SetValue(ident, text);
  }

  int Level() const { return m_level; }
  // The path of the dictionary being generated (relative file names are taken from its folder).
  const QString& DicFile() const { return m_dicFile; }
  // The default text of the request being answered (the request's own argument, which lives
  // as long as the request runs). An integer request's default is made a text only when read.
  const QString& DefaultAnswer() const {
    if (m_defaultAnswer) return *m_defaultAnswer;
    m_defaultText = IntegerText(m_defaultInteger);
    return m_defaultText;
  }
  // The longest text a function may make for the line.
  qsizetype TextLimit() const { return m_textLimit; }

  // "Compute": the variable computed by the dictionary's "Compute" request and stored.
  virtual QString ComputeVariable(const QString& ident) = 0;
  // "Checked Answer": the text of the answer under test, computed once; empty without one.
  virtual QString CheckedAnswerText() = 0;
  // "Randomize": a new chance of the request being answered.
  virtual qint32 Randomize() = 0;
  // "Terminate": the line is abandoned.
  virtual void TerminateLine() = 0;

protected:
  TFunctionHost(int level, const QString* noAnswer, qsizetype textLimit)
      : m_level(level), m_defaultAnswer(noAnswer), m_textLimit(textLimit) {}
  ~TFunctionHost() = default;

  int m_level;
  QString m_dicFile;
  const QString* m_defaultAnswer;  // null: m_defaultInteger is the default
  qint32 m_defaultInteger = 0;
  mutable QString m_defaultText;
  qsizetype m_textLimit;
};

} // namespace gs
