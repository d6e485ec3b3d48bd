// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/PreviewModel.h"

#include "formats/LangFrm.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace gs {

TPreviewModel::TPreviewModel(QObject* parent) : QAbstractListModel(parent) {}

int TPreviewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_result.samples.size());
}

// Returns null for an invalid index or a row past the current samples, so callers can use any
// index.
const TPreviewSample* TPreviewModel::SampleAt(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= int(m_result.samples.size())) return nullptr;
  return &m_result.samples[size_t(index.row())];
}

// A successful sample shows its line and an error shows its message. A failed sample without an
// error shows language string 180 with the try count filled in.
QString TPreviewModel::SampleText(const TPreviewSample& sample, int tries) {
  if (!sample.failed) return sample.text;
  if (sample.error) return sample.error->message;
  return FormatLang(LangString(TLangSection::Strings, 180), {QString::number(tries)});
}

QVariant TPreviewModel::data(const QModelIndex& index, int role) const {
  const TPreviewSample* sample = SampleAt(index);
  if (!sample) return {};
  switch (role) {
  case Qt::DisplayRole: {
    QString text = SampleText(*sample, m_tries);
    // One row a sample: a line break of the text shows as a mark.
    text.replace(u'\n', QChar(0x21B5));
    return text;
  }
  case Qt::ToolTipRole:
    // The tooltip of an error gives its heading and message on two lines. Other rows repeat their
    // text unmarked.
    if (sample->error) return sample->error->heading + u'\n' + sample->error->message;
    return SampleText(*sample, m_tries);
  case Qt::ForegroundRole:
    // Errors are drawn red, and failures without an error in the disabled text colour. Successful
    // samples use the view's default colour.
    if (sample->error) return QColor(0xC0, 0x20, 0x20);
    if (sample->failed) return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    break;
  case FailedRole: return sample->failed;
  }
  return {};
}

// With an unchanged row count the rows are updated in place through dataChanged, so the view keeps
// its current row and scroll position. Any change in count resets the model instead. With no
// samples before and after, nothing is emitted.
void TPreviewModel::SetResult(TPreviewResult result) {
  const bool sameRows = result.samples.size() == m_result.samples.size();
  if (!sameRows) beginResetModel();
  m_result = std::move(result);
  if (!sameRows) {
    endResetModel();
    return;
  }
  if (!m_result.samples.empty()) Q_EMIT dataChanged(index(0), index(int(m_result.samples.size()) - 1));
}

} // namespace gs
