// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ParamTable.h"

#include "model/DicFiles.h"
#include "platform/Text.h"

namespace gs {

QString TParameter::Caption() const {
  const QString& text = title.DisplayText();
  return text.isEmpty() ? ident : text;
}

// Clearing first means a null dictionary leaves the table empty. Each parameter gets a fresh
// TEditorOptions, filled by Assign from the variable's options when it has any, so DefaultValue
// can always dereference it.
void TParamTable::Rebuild(const TDicFile* dictionary) {
  m_params.clear();
  if (!dictionary) return;
  const TVariables& variables = dictionary->Info().Variables();
  for (int i = 0; i < variables.Count(); ++i) {
    const TVariable& v = variables.Item(i);
    if (!v.isParameter) continue;
    TParameter p{v.name, v.title, v.hint, std::make_unique<TEditorOptions>()};
    if (v.options) p.options->Assign(*v.options);
    m_params.push_back(std::move(p));
  }
}

// The first identifier that SameText matches with "String" ends the search.
bool TParamTable::HasString() const {
  for (const TParameter& p : m_params)
    if (SameText(p.ident, u"String")) return true;
  return false;
}

} // namespace gs
