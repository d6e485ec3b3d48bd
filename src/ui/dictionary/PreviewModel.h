// SPDX-License-Identifier: GPL-3.0-or-later
// TPreviewModel: the sample lines of the dictionary preview, one row each: the line, or for a
// sample that failed its error (drawn in the error colour) or why no line came. The rows of
// the latest preview replace those of the one before, in place.
#pragma once

#include "shell/DicPreview.h"

#include <QAbstractListModel>

namespace gs {

class TPreviewModel : public QAbstractListModel {
  Q_OBJECT
public:
  enum TRole { FailedRole = Qt::UserRole + 1 };

  explicit TPreviewModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  void SetResult(TPreviewResult result);
  const TPreviewResult& Result() const { return m_result; }
  const TPreviewSample* SampleAt(const QModelIndex& index) const;
  // The text a row shows.
  static QString SampleText(const TPreviewSample& sample, int tries);
  void SetTries(int tries) { m_tries = tries; }

private:
  TPreviewResult m_result;
  int m_tries = 5;
};

} // namespace gs
