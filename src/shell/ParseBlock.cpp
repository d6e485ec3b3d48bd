// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ParseBlock.h"

#include "model/Functions.h"
#include "shell/Docs.h"

#include <algorithm>
#include <cmath>

namespace gs {
namespace {

// The chance's scale: a bound of this much lets every chance through.
constexpr qint32 kChanceScale = 100000;

// The condition compares the Chance function's value on its left with the bound, written as
// decimal text on its right, using less-or-equal.
std::unique_ptr<TDicNode> ChanceCondition(qint32 bound) {
  auto condition = std::make_unique<TDicNode>(nkCondition);
  condition->Value1()->SetKind(vkFunc);
  condition->Value1()->SetFunction(StdFuncs().Get(fnChance));
  condition->SetOption(rsLessOrEqual);
  condition->UpdateOptions(false);
  condition->Value2()->SetText(QString::number(bound));
  return condition;
}

} // namespace

// The ratio is clamped to 0..100 and scaled by 1000: 37.5 gives 37500, 150 gives 100000 and a
// negative ratio gives 0.
qint32 ChanceBound(double ratio) {
  if (std::isnan(ratio)) return kChanceScale;
  // Rounded in the current mode (to nearest, halves to even), as the engine's Milliratio is.
  return qint32(std::nearbyint(std::clamp(ratio, 0.0, 100.0) * 1000));
}

std::unique_ptr<TDicNode> BuildParseBlock(const std::vector<TParseChoice>& choices) {
  auto block = std::make_unique<TDicNode>(nkOrder);
  block->SetOption(okRandom);
  for (const TParseChoice& choice : choices) {
    auto answer = std::make_unique<TDicNode>(nkAnswer);
    answer->Value1()->SetText(choice.value);
    const qint32 bound = ChanceBound(choice.ratio);
    // A bound of 100000, from a ratio of at least 100 or from NaN, adds no condition to the
    // answer.
    if (bound < kChanceScale) answer->Add(ChanceCondition(bound));
    block->Add(std::move(answer));
  }
  return block;
}

TDicDocument::TPlace ParseBlockPlace(TDicNode* focused) {
  TDicNode* child = nullptr;
  // child trails node by one step up, so a match above the focused node inserts right after the
  // branch that leads down to it; a match at the focused node itself appends at its end.
  for (TDicNode* node = focused; node; child = node, node = node->Parent())
    if (node->CanContain(nkOrder) && TDicDocument::NoRoomReason(*node).isEmpty())
      return {node, child ? child->Index() + 1 : node->Count()};
  return {};
}

TDicNode* SendParseElements(TDicDocument& document, TDicNode* focused, const std::vector<TParseChoice>& choices) {
  // Every refusal comes before TEditGroup opens, so a refused send leaves the document as it was.
  if (document.Blocked() || choices.empty() || choices.size() > size_t(MaxChildCount)) return nullptr;
  TDicNode& root = document.Dictionary().Root();
  TDicDocument::TPlace place = ParseBlockPlace(focused);
  // The root needs room only when no place was found, since a new request then goes at its index
  // 0.
  if (!place.parent && !TDicDocument::NoRoomReason(root).isEmpty()) return nullptr;
  std::unique_ptr<TDicNode> block = BuildParseBlock(choices);
  TEditGroup group(document);
  if (!place.parent) place = {root.Insert(0, std::make_unique<TDicNode>(nkRequest)), 0};
  return place.parent ? place.parent->Insert(place.index, std::move(block)) : nullptr;
}

TDicDocument* ParseTargetDocument(TDocuments& documents) {
  TDocument* active = documents.Active();
  if (active && active->Kind() == ftDictionary && !static_cast<TDicDocument*>(active)->Blocked())
    return static_cast<TDicDocument*>(active);
  // The new document goes through dynamic_cast, which yields null when New gives nothing or no
  // TDicDocument.
  return dynamic_cast<TDicDocument*>(documents.New(ftDictionary, true));
}

} // namespace gs
