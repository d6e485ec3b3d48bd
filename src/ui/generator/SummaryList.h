// SPDX-License-Identifier: GPL-3.0-or-later
// TSummaryList: the list of the generator panel's Summary page. Its groups start expanded;
// the first column stays first.
#pragma once

#include "ui/base/CommandContext.h"

#include <QTreeView>

namespace gs {

class TSummaryModel;

class TSummaryList : public QTreeView {
  Q_OBJECT
public:
  TSummaryList(TSummaryModel& model, QWidget* parent);

private:
  TCommandContext m_commands;  // binds nothing: the edit commands stop here
};

} // namespace gs
