// SPDX-License-Identifier: GPL-3.0-or-later
// The choices the dictionary's cell pickers offer: request codes in their groups, order, logic
// and requisite kinds, the relational signs in their picker order, and the functions by
// category with the dictionary's links. Each item carries the number its result delivers; a
// group header carries none and is never delivered.
#pragma once

#include <QString>
#include <vector>

namespace gs {

class TDicDocument;
class TEditorOptions;
class TFunction;

struct TPickItem {
  QString text;
  int number = -1;
  bool header = false;
  QString result = {};  // what choosing it delivers, when not the prefix and the number
};

struct TPickerItems {
  std::vector<TPickItem> items;
  bool groupMode = false;
  int rows = 10;     // shown dropped down
  int initial = 0;   // the item selected at first (-1: none)
  // The result text of an item: its number, or "F" and the function's token.
  QString prefix;
  int IndexOfNumber(int number) const;
};

TPickerItems RequestPicker(int code);
TPickerItems OrderPicker(int kind);
TPickerItems LogicPicker(int kind);
TPickerItems RequisitePicker(int kind);
TPickerItems SignPicker(int sign);
// The catalogue by category (hidden functions left out), then the dictionary's links under
// "Links" when it has any; numbers are the document's edit tokens.
TPickerItems FunctionPicker(const TDicDocument& document, const TFunction* current);
// The picker of a node's option cell (column 0 of a request, an order, a logic block or a
// requisite; column 1 of a selector or a condition); empty for other cells.
TPickerItems OptionPicker(quint8 kind, int column, int option);
// The entries of a fixed list, shown by their aliases; choosing one delivers "T" and the entry.
TPickerItems FixedListPicker(const TEditorOptions& options, const QString& current);

} // namespace gs
