// SPDX-License-Identifier: GPL-3.0-or-later
// Learning a dictionary from examples and writing it (model/LearnDictionary.h): the shared
// work of `glossmith learn` and the window's Dictionary from Examples dialog.
#pragma once

#include "model/LearnDictionary.h"

#include <QStringList>
#include <optional>
#include <stdexcept>

namespace gs {

// A file that could not be written, or that would be written onto the list being read.
class ELearnWrite : public std::runtime_error {
public:
  ELearnWrite(QString fileName, QString reason)
      : std::runtime_error("a learnt dictionary could not be written"), m_fileName(std::move(fileName)), m_reason(std::move(reason)) {}
  const QString& FileName() const { return m_fileName; }
  const QString& Reason() const { return m_reason; }

private:
  QString m_fileName;
  QString m_reason;
};

// Reads the list of examples in a file: the file's failures (missing, unreadable) as the file
// exceptions, a list that cannot be learnt from as ELearnInput; a file past MaxExampleBytes is
// refused before it is read.
TExampleList ReadExampleFile(const QString& fileName);

// The text list beside a dictionary that its check for copies reads.
QString ExamplesFileFor(const QString& dictionaryFile);

// Learns from the list and writes the dictionary to target (absolute) with, unless every copy
// is kept, its examples' text list beside it (ExamplesFileFor). options' examplesFile and
// baseFolder are set here. Nothing is written when the list cannot be learnt from
// (ELearnInput) or when either file would be the list being read (inputFile; ELearnWrite);
// a write that fails raises ELearnWrite.
TLearnStats LearnToFile(const TExampleList& list, TLearnOptions options, const QString& target, const QString& inputFile = {});

// Up to count lines of the dictionary written there, drawn from the random source seeded with
// seed; a line that fails every try is counted in failed.
QStringList SampleLines(const QString& dictionaryFile, int count, quint32 seed, int& failed);

} // namespace gs
