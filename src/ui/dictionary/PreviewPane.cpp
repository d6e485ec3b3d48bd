// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/PreviewPane.h"

#include "engine/Analysis.h"
#include "engine/Generator.h"
#include "platform/Paths.h"
#include "shell/AppIniFile.h"
#include "shell/DicDocument.h"
#include "shell/DicIniFile.h"
#include "shell/Settings.h"
#include "shell/Shell.h"
#include "ui/controls/LangForm.h"
#include "ui/dictionary/DicReach.h"
#include "ui/dictionary/PreviewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace gs {

// The count box is limited to 1 to 100, and the stored preview count is clamped into that range.
// For example, a stored 0 shows as 1.
TPreviewPane::TPreviewPane(TDicDocument& document, TShell& shell, QWidget* parent)
    : QWidget(parent), m_document(document), m_shell(shell) {
  setObjectName(QStringLiteral("Preview"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 2, 2);
  layout->setSpacing(2);
  auto* head = new QHBoxLayout;
  m_title = new QLabel(LangCaption(3550, u"Preview"), this);
  SetLangId(m_title, 3550);
  QFont bold = m_title->font();
  bold.setBold(true);
  m_title->setFont(bold);
  head->addWidget(m_title);
  head->addStretch();
  m_count = new QSpinBox(this);
  m_count->setObjectName(QStringLiteral("PreviewCount"));
  m_count->setRange(1, 100);
  m_count->setValue(std::clamp(shell.Settings().previewCount, 1, 100));
  m_count->setToolTip(LangCaption(3552, u"How many sample lines the preview makes"));
  SetLangId(m_count, 3552);
  head->addWidget(m_count);
  m_newSamples = new QToolButton(this);
  m_newSamples->setObjectName(QStringLiteral("NewSamples"));
  m_newSamples->setText(LangCaption(3551, u"&New Samples"));
  m_newSamples->setToolTip(LangCaption(3553, u"Draw other samples (F5)"));
  m_newSamples->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
  m_newSamples->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  SetLangId(m_newSamples, 3551);
  head->addWidget(m_newSamples);
  layout->addLayout(head);
  m_model = new TPreviewModel(this);
  m_model->SetTries(shell.Settings().tryCount);
  m_list = new QListView(this);
  m_list->setObjectName(QStringLiteral("PreviewList"));
  m_list->setModel(m_model);
  m_list->setUniformItemSizes(true);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(m_list, 1);
  m_estimate = new QLabel(this);
  m_estimate->setObjectName(QStringLiteral("PreviewEstimate"));
  m_estimate->setWordWrap(true);
  m_estimate->setForegroundRole(QPalette::PlaceholderText);
  layout->addWidget(m_estimate);

  // TDicPreview pulls each request through OnSnapshot when it runs, and hands back samples through
  // OnReady and estimates through OnEstimate.
  m_preview.OnSnapshot = [this] { return MakeRequest(); };
  m_preview.OnReady = [this](const TPreviewResult& result) { Ready(result); };
  m_preview.OnEstimate = [this](const TAnalysis* estimate) {
    // A null estimate clears the line under the list.
    m_estimate->setText(estimate ? DistinctText(*estimate) : QString());
  };
  connect(m_newSamples, &QToolButton::clicked, this, [this] { NewSamples(); });
  // Each change of the count is saved to the settings and schedules new samples rather than
  // running them at once.
  connect(m_count, &QSpinBox::valueChanged, this, [this](int count) {
    m_shell.Settings().previewCount = count;
    m_preview.Schedule();
  });
  // A single click reports only samples that produced a line, together with the revision their
  // result was made from.
  connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) {
    const TPreviewSample* sample = m_model->SampleAt(index);
    if (sample && !sample->failed && OnSampleClicked) OnSampleClicked(*sample, m_model->Result().revision);
  });
  // Activation reports a sample's error when it has one. Otherwise it behaves like a click on a
  // sample that produced a line.
  connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) {
    const TPreviewSample* sample = m_model->SampleAt(index);
    if (!sample) return;
    if (sample->error && OnErrorActivated) OnErrorActivated(*sample->error, m_model->Result().revision);
    else if (!sample->failed && OnSampleClicked) OnSampleClicked(*sample, m_model->Result().revision);
  });
}

// The callbacks capture this, so they are cleared before m_preview and the child widgets they use
// are destroyed.
TPreviewPane::~TPreviewPane() {
  m_preview.OnReady = nullptr;
  m_preview.OnEstimate = nullptr;
  m_preview.OnSnapshot = nullptr;
}

// A hidden pane only marks itself stale, and showEvent requests the samples when it appears.
void TPreviewPane::DocumentChanged() {
  m_stale = true;
  if (isVisible()) m_preview.Schedule();
}

void TPreviewPane::NewSamples() {
  // Another seed that no document starts with: the samples differ from the first ones.
  m_seed = m_seed * 1103515245u + 12345u;
  m_preview.RequestNow();
}

void TPreviewPane::Translate() {
  TranslateForm(this);
}

void TPreviewPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A new request runs at once when the document changed since the last snapshot or nothing was
  // ever requested.
  if (m_stale || m_preview.Requested() == 0) m_preview.RequestNow();
}

void TPreviewPane::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Hiding cancels the pending work, so a hidden pane does not produce samples.
  m_preview.Cancel();
}

// The parameter values the settings panel keeps for the dictionary (the master dictionary's,
// or those stored for this file when it is not the master), the list lines of a list-mode
// dictionary, the try count and time-out of runs.
TPreviewRequest TPreviewPane::MakeRequest() {
  // Stale is cleared when the snapshot is taken, so a change after this point marks the pane stale
  // again.
  m_stale = false;
  TPreviewRequest r;
  r.snapshot = m_document.SnapshotBytes();
  r.folder = m_document.SnapshotFolder();
  r.file = m_document.FileName();
  r.revision = m_document.Dictionary().Revision();
  r.seed = m_seed;
  r.count = m_count->value();
  // The try count and the time-out are raised to at least 1 even when the settings hold 0.
  r.tries = std::max(1, m_shell.Settings().tryCount);
  r.timeoutMs = std::max<quint32>(1, m_shell.Generator().Timeout());
  if (!r.file.isEmpty()) {
    // The generator's current dictionary file is read through ReadAll; any other file reads its
    // own stored values. An unsaved document has no file name and gets no stored parameters.
    if (SamePath(r.file, m_shell.Generator().DicFile())) m_shell.DicIniFile().ReadAll(r.parameters);
    else m_shell.DicIniFile().ReadAllOf(r.file, r.parameters);
  }
  TAppIniFile& app = m_shell.AppIniFile();
  // The application's list file is added only when the stored parameters do not name one.
  if (r.parameters.IndexOfName(u"ListFile") < 0) r.parameters.SetValue(QStringLiteral("ListFile"), app.ListFile());
  const TVariables& variables = m_document.Dictionary().Info().Variables();
  const int string = r.parameters.IndexOfName(u"String");
  // A stored String value takes precedence over the variable's default.
  const QString stringValue = string >= 0 ? r.parameters[string].value : variables.DefaultOf(u"String");
  // The first lines of the loaded list become inputs only if the dictionary has a String variable
  // whose value is empty. There are at most count of them: with a count of 12 and a 5-line list, 5
  // inputs.
  if (variables.IndexOf(u"String") >= 0 && stringValue.isEmpty() && app.ListLoaded()) {
    const QStringList& list = app.List();
    for (int i = 0; i < std::min<int>(r.count, int(list.size())); ++i) r.inputs << list[i];
  }
  // The model's try count follows the request, so the failure text of these samples names the
  // count actually used.
  m_model->SetTries(r.tries);
  // The estimate when it comes quickly: a dictionary of a few thousand nodes.
  r.estimate = r.snapshot.size() < kEstimateBytes;
  m_estimateAsked = r.estimate;
  return r;
}

void TPreviewPane::Ready(const TPreviewResult& result) {
  // The current row is restored after the new result when that row still exists.
  const int row = m_list->currentIndex().row();
  // The estimate of these samples follows when it was asked for; the last one stands till then.
  if (!m_estimateAsked) m_estimate->clear();
  m_model->SetResult(result);
  if (row >= 0 && row < m_model->rowCount()) m_list->setCurrentIndex(m_model->index(row));
}

} // namespace gs
