// TResultList: the list of the generator panel's Result page. It copies (the routed edit
// command) and sends the selected lines to a collection with Enter or a double click.
#pragma once

#include "ui/EditTarget.h"

#include <QTreeView>
#include <functional>
#include <vector>

namespace gs {

class TResultModel;

class TResultList : public QTreeView, public TEditTarget {
  Q_OBJECT
public:
  TResultList(TResultModel& model, QWidget* parent);

  TResultModel& Model() { return m_model; }
  // The selected rows, in display order.
  std::vector<int> SelectedRows() const;

  bool CanRun(TEditCommand command) const override;
  void Run(TEditCommand command) override;

  std::function<void()> OnSend;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  TResultModel& m_model;
};

} // namespace gs
