// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Learn.h"

#include "engine/Generator.h"
#include "engine/Random.h"
#include "formats/Exceptions.h"
#include "platform/Paths.h"
#include "platform/SaveFiles.h"
#include "platform/Text.h"

#include <QFile>
#include <QFileInfo>

namespace gs {
namespace {

// Each example is written as UTF-8 followed by a newline, the last one included.
QByteArray ListBytes(const QStringList& examples) {
  QByteArray bytes;
  for (const QString& e : examples) {
    AppendUtf8(bytes, e);
    bytes += '\n';
  }
  return bytes;
}

void Save(const QString& fileName, const QByteArray& bytes) {
  QString reason;
  // A failed save is reported as ELearnWrite, carrying the file name and the reason.
  if (!SaveBytes(fileName, bytes, &reason)) throw ELearnWrite(fileName, reason);
}

} // namespace

TExampleList ReadExampleFile(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.isFile()) throw EWrongFileName(fileName);
  // A file larger than MaxExampleBytes is refused by its size before it is opened.
  if (info.size() > MaxExampleBytes) throw ELearnInput(ELearnInput::TooLarge, info.size());
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw EFileAccess(fileName, false, file.errorString());
  // Read no further than the bound, should the file grow meanwhile.
  const QByteArray bytes = file.read(MaxExampleBytes + 1);
  return ReadExamples(QByteArrayView(bytes));
}

QString ExamplesFileFor(const QString& dictionaryFile) {
  // Example: "words.qdx" gives "words.examples.txt".
  return ChangeFileExt(dictionaryFile, QStringLiteral(".examples.txt"));
}

TLearnStats LearnToFile(const TExampleList& list, TLearnOptions options, const QString& target, const QString& inputFile) {
  // The examples list is written beside the dictionary only when copies is below 100.
  const bool withList = options.copies < 100;
  const QString listFile = ExamplesFileFor(target);
  if (!inputFile.isEmpty()) {
    // Only the files this call will write are checked against the input. With copies at 100 or
    // more, only the dictionary is checked.
    for (const QString& output : withList ? QStringList{target, listFile} : QStringList{target})
      if (SameFile(output, inputFile)) throw ELearnWrite(output, QStringLiteral("it is the list of examples being read"));
  }
  options.baseFolder = ExtractFileDir(target);
  // The examples file is named without a folder, and baseFolder is the folder of the target.
  options.examplesFile = withList ? ExtractFileName(listFile) : QString();
  TDicFile dic;
  const TLearnStats stats = LearnDictionary(list, options, dic);
  // The list is saved before the dictionary, so it stays on disk even if the dictionary then fails
  // to save.
  if (withList) Save(listFile, ListBytes(list.examples));
  try {
    dic.SaveToFile(target);
  } catch (const EFileAccess& e) {
    // Only EFileAccess is rewrapped as ELearnWrite; other exceptions pass through unchanged.
    throw ELearnWrite(target, e.Reason());
  }
  return stats;
}

QStringList SampleLines(const QString& dictionaryFile, int count, quint32 seed, int& failed) {
  failed = 0;
  // The global random state is saved and restored, so a given seed gives the same lines and the
  // caller's sequence resumes afterwards.
  const quint32 saved = RandomState();
  RandomSeed(seed);
  QStringList lines;
  TGenerator generator;
  generator.SetTimeout(1000);
  bool stopped = false;
  // A generation that OnStop reports counts as a failed try, even when it returns text.
  generator.OnStop = [&stopped](TGenerator&) { stopped = true; };
  generator.SetFileName(dictionaryFile);
  TNameValues parameters;
  // Each line is generated with the dictionary's default variable values.
  generator.Dictionary()->Info().Variables().FillDefaults(parameters);
  constexpr int kTries = 5;
  for (int i = 0; i < count; ++i) {
    bool made = false;
    // Each line gets up to kTries attempts. Example: with count 10 and 2 lines never made, 8 lines
    // come back and failed is 2.
    for (int t = 0; t < kTries && !made; ++t) {
      stopped = false;
      TLineResult result;
      try {
        generator.Generate(parameters, result);
        made = !stopped;
      } catch (const std::exception&) {
        made = false;
      }
      if (made) lines.append(result.text);
    }
    if (!made) ++failed;
  }
  RandomSeed(saved);
  return lines;
}

} // namespace gs
