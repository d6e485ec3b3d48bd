// SPDX-License-Identifier: GPL-3.0-or-later
// How the panels show a parameter value or a parse element: placeholders for blank texts,
// the shown form of a parameter row, and stepping a value to its next or previous choice.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace gs {

class TEditorOptions;

// "<Empty>" for an empty text, "<Space> (n)" for one of n spaces; nothing for any other text.
std::optional<QString> BlankPlaceholder(const QString& text);
// "0.###": up to three decimals, no trailing zeros.
QString ShortDecimal(double value);

// What a parameter row needs to know about its surroundings.
struct TShownContext {
  QString masterFolder;  // for relative file names
  QString listFile;      // the program's list file ("Generator"/"ListFile"), expanded
  QString listTitle;     // the list's library title or file name
  int listLines = 0;
  bool listLoaded = false;
  // Whether a file path fits the value column; a path that does not is shown by its title.
  std::function<bool(const QString& path)> fits;
  // The library title of a file, or its name.
  std::function<QString(const QString& path)> titleOf;
};

struct TShownValue {
  QString text;
  bool placeholder = false;  // drawn grey; the hint then shows source
  QString source;            // the stored or default value the row stands for
};

// stored: the value in "Dictionaries.ini", or the dictionary default.
TShownValue ShowParamValue(const QString& ident, const QString& stored, const TEditorOptions& options,
                           const TShownContext& context);

// The value one step (+1 or -1) from value: a whole number moves within its bounds and wraps
// at both ends, a fixed pick list moves to its neighbouring entry and wraps; any other value
// stays. Nothing for a whole number option whose value is no number.
std::optional<QString> SteppedValue(const TEditorOptions& options, const QString& value, int delta);

} // namespace gs
