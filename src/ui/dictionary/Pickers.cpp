// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/Pickers.h"

#include "formats/LangFrm.h"
#include "model/DicNodes.h"
#include "model/EO.h"
#include "shell/DicDocument.h"

#include <initializer_list>

namespace gs {
namespace {

// One group of the request picker: the language id of its header and the request codes listed
// under it.
struct TRequestGroup {
  quint16 title;
  std::initializer_list<int> codes;
};
// The groups and codes appear in the picker in this order, each group after its header item.
const TRequestGroup kRequestGroups[] = {
    {1261, {rcLine, rcLineSeparation, rcLineChange}},
    {1256, {rcWordCount, rcWord, rcSpacer}},
    {1257, {rcPartCount, rcPart}},
    {1258, {rcPassCount, rcPassOrder, rcSampleLength, rcInset, rcInsetChange}},
    {1259, {rcRating, rcGroup, rcChecked}},
    {1260, {rcCompute, rcRandomize}},
};

const int kSignOrder[] = {0, 12, 1, 13, 2, 3, 4, 5, 6, 14, 7, 15, 8, 16, 9, 17, 10, 18, 11, 19};

// The function categories in picker order, with their header entries.
const std::pair<quint8, quint16> kCategories[] = {
    {fcVariables, 2256}, {fcGeneration, 2257}, {fcControlling, 2263}, {fcParse, 2258},
    {fcString, 2259},    {fcMathematic, 2260}, {fcFiles, 2261}};

// Items are numbered 0 to count-1, and their text comes from title(i). A number not in range
// selects the first item: Plain(3, OrderTitle, 7) gets initial 0 because IndexOfNumber returns -1.
TPickerItems Plain(int count, QString (*title)(int), int initial) {
  TPickerItems list;
  for (int i = 0; i < count; ++i) list.items.push_back({title(i), i, false});
  list.initial = std::max(0, list.IndexOfNumber(initial));
  return list;
}

// A header item has number -1 and header set, so IndexOfNumber never matches it.
void Header(TPickerItems& list, quint16 id) {
  list.items.push_back({LangString(TLangSection::Strings, id), -1, true});
}

} // namespace

// Returns the position in items, not the number. The first non-header item with that number wins.
int TPickerItems::IndexOfNumber(int number) const {
  for (int i = 0; i < int(items.size()); ++i)
    if (!items[size_t(i)].header && items[size_t(i)].number == number) return i;
  return -1;
}

// Because headers are items too, initial is a list position. For rcWordCount it is 5: the first
// header is 0, the three line codes are 1 to 3, the second header is 4.
TPickerItems RequestPicker(int code) {
  TPickerItems list;
  list.groupMode = true;
  list.rows = 20;
  for (const TRequestGroup& group : kRequestGroups) {
    Header(list, group.title);
    for (int c : group.codes) list.items.push_back({RequestTitle(c), c, false});
  }
  list.initial = std::max(0, list.IndexOfNumber(code));
  return list;
}

TPickerItems OrderPicker(int kind) {
  return Plain(3, OrderTitle, kind);
}

TPickerItems LogicPicker(int kind) {
  return Plain(3, LogicTitle, kind);
}

TPickerItems RequisitePicker(int kind) {
  return Plain(2, RequisiteTitle, kind);
}

// The signs are listed in kSignOrder's order, so initial is found by the sign's number, not by its
// position.
TPickerItems SignPicker(int sign) {
  TPickerItems list;
  for (int s : kSignOrder) list.items.push_back({SignText(s), s, false});
  list.initial = std::max(0, list.IndexOfNumber(sign));
  return list;
}

// Each category adds its header even when none of its functions are shown. The number of a
// function or a link is its edit token as an integer. That number is also how the current function
// is found again for initial.
TPickerItems FunctionPicker(const TDicDocument& document, const TFunction* current) {
  TPickerItems list;
  list.groupMode = true;
  list.rows = 20;
  list.prefix = QStringLiteral("F");
  const TStdFuncs& catalogue = StdFuncs();
  for (const auto& [category, title] : kCategories) {
    Header(list, title);
    for (int i = 0; i < catalogue.Count(); ++i) {
      const TFunction* f = catalogue.Item(i);
      if (f->Category() == category && !IsHiddenFunction(f->Id()))
        list.items.push_back({f->Title().DisplayText(), document.EditToken(f).toInt(), false});
    }
  }
  const TLinks& links = document.Dictionary().Links();
  // The links group and its header are added only when the dictionary has links.
  if (links.Count() > 0) {
    Header(list, 2262);
    for (int i = 0; i < links.Count(); ++i)
      list.items.push_back({links.Link(i)->Title().DisplayText(), document.EditToken(links.Link(i)).toInt(), false});
  }
  const QString token = document.EditToken(current);
  // An empty token for current selects the first item, which is a category header.
  list.initial = token.isEmpty() ? 0 : std::max(0, list.IndexOfNumber(token.toInt()));
  return list;
}

// Column 1 has a picker only for selectors and conditions. Column 0 has one for requests, orders,
// logic blocks and requisites. Any other column or kind gets an empty list.
TPickerItems OptionPicker(quint8 kind, int column, int option) {
  if (column == 1) return kind == nkSelector || kind == nkCondition ? SignPicker(option) : TPickerItems();
  if (column != 0) return {};
  switch (kind) {
  case nkRequest: return RequestPicker(option);
  case nkOrder: return OrderPicker(option);
  case nkLogic: return LogicPicker(option);
  case nkRequisite: return RequisitePicker(option);
  default: return {};
  }
}

TPickerItems FixedListPicker(const TEditorOptions& options, const QString& current) {
  TPickerItems list;
  list.rows = 20;
  const TPickList& entries = options.PickList();
  for (int i = 0; i < entries.Count(); ++i)
    list.items.push_back({options.DisplayConstant(entries[i]), i, false, u'T' + entries[i]});
  // Unlike the other pickers, a value that is not in the list leaves nothing selected instead of
  // falling back to 0.
  list.initial = entries.IndexOf(current);  // -1: the value is none of them
  return list;
}

} // namespace gs
