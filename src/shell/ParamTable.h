// SPDX-License-Identifier: GPL-3.0-or-later
// TParamTable: the parameters of the master dictionary as the settings panel edits them: a
// copy taken when the master dictionary changes, so that the panel never reads the dictionary
// a generation job is walking.
#pragma once

#include "formats/LangStr.h"
#include "model/EO.h"

#include <memory>
#include <vector>

namespace gs {

class TDicFile;

struct TParameter {
  QString ident;
  TLangStr title;
  TLangStr description;
  std::unique_ptr<TEditorOptions> options;

  // The title, or the identifier when the title is empty.
  QString Caption() const;
  // The dictionary's default: the options' default text.
  QString DefaultValue() const { return options->Default().DisplayText(); }
};

class TParamTable {
public:
  // The variables of dictionary that are parameters, in their order; empty for none.
  void Rebuild(const TDicFile* dictionary);
  int Count() const { return int(m_params.size()); }
  const TParameter& Item(int index) const { return m_params[size_t(index)]; }
  // A parameter "String" takes the list lines: the generation count then has no row.
  bool HasString() const;

private:
  std::vector<TParameter> m_params;
};

} // namespace gs
