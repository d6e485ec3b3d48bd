// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/ParseSend.h"

#include "formats/LangFrm.h"
#include "formats/LangTables.h"
#include "shell/Docs.h"
#include "ui/dictionary/DicFrame.h"
#include "ui/dictionary/DicModel.h"

namespace gs {

TDicNode* SendParseToDictionary(TDocuments& documents, const std::vector<TParseChoice>& choices) {
  if (choices.empty()) return nullptr;
  // Refused before a new dictionary is made for them.
  const TDicNode sized(nkOrder);
  const QString tooMany = TDicDocument::NoRoomReason(sized, int(std::min<size_t>(choices.size(), size_t(MaxChildCount) + 1)));
  if (!tooMany.isEmpty()) {
    ShowLangMessage(msgEditFailed, {tooMany});
    return nullptr;
  }
  TDicDocument* target = ParseTargetDocument(documents);
  if (!target) return nullptr;
  auto* frame = dynamic_cast<TDicDoc*>(target->View());
  // An edit under way in the dictionary ends first: the block comes as a step of its own.
  if (frame) frame->FinishEditing();
  TDicNode* block = SendParseElements(*target, frame ? frame->FocusedNode() : nullptr, choices);
  // The editor selected the new block; its answers show too, and the keyboard goes with it, so
  // that Undo (which follows the focused pane) takes the block back at once.
  if (block && frame) {
    frame->Tree().expand(frame->Model().IndexOf(block));
    frame->Tree().setFocus();
  }
  return block;
}

} // namespace gs
