// TSummaryList: the list of the generator panel's Summary page. Its groups start expanded;
// the first column stays first.
#pragma once

#include <QTreeView>

namespace gs {

class TSummaryModel;

class TSummaryList : public QTreeView {
  Q_OBJECT
public:
  TSummaryList(TSummaryModel& model, QWidget* parent);
};

} // namespace gs
