// SPDX-License-Identifier: GPL-3.0-or-later
// TPreviewPane: the Preview beside the dictionary tree: a dozen sample lines (the number
// adjustable) of the dictionary as it stands in the editor, with the parameter values the
// settings panel keeps for it, made again after every change (TDicPreview). "New Samples"
// draws another seed. A click on a sample selects the answers that made it; a double click on
// a failed one locates the failing node. Underneath, the distinct lines the dictionary can
// make, when that is quickly known.
#pragma once

#include "shell/DicPreview.h"

#include <QWidget>
#include <functional>

class QLabel;
class QListView;
class QSpinBox;
class QToolButton;

namespace gs {

class TDicDocument;
class TPreviewModel;
class TShell;

class TPreviewPane : public QWidget {
  Q_OBJECT
public:
  // A snapshot smaller than this is estimated after its samples.
  static constexpr qsizetype kEstimateBytes = 256 * 1024;

  TPreviewPane(TDicDocument& document, TShell& shell, QWidget* parent = nullptr);
  ~TPreviewPane() override;

  // The document changed: the samples follow once the changes settle.
  void DocumentChanged();
  // Another seed, and samples from it at once.
  void NewSamples();
  void Translate();

  TDicPreview& Preview() { return m_preview; }
  TPreviewModel& Model() const { return *m_model; }
  QListView& List() const { return *m_list; }
  QLabel& Estimate() const { return *m_estimate; }
  quint32 Seed() const { return m_seed; }

  // A sample was clicked: the answers that made it, in the tree the samples came from.
  std::function<void(const TPreviewSample& sample, quint64 revision)> OnSampleClicked;
  // A failed sample was double-clicked: the report of its failure.
  std::function<void(const TErrorReport& report, quint64 revision)> OnErrorActivated;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  TPreviewRequest MakeRequest();
  void Ready(const TPreviewResult& result);

  TDicDocument& m_document;
  TShell& m_shell;
  TDicPreview m_preview;
  TPreviewModel* m_model;
  QListView* m_list;
  QLabel* m_title;
  QSpinBox* m_count;
  QToolButton* m_newSamples;
  QLabel* m_estimate;
  quint32 m_seed = 1;
  bool m_stale = true;  // the document changed since the samples shown were asked for
  bool m_estimateAsked = false;  // the request of the samples shown asked for an estimate too
};

} // namespace gs
