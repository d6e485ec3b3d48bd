// SPDX-License-Identifier: GPL-3.0-or-later
// TEditor: the one control for every value governed by editor options. It picks an edit field
// or a drop-down list, an up-down pair for whole numbers or a browse button for files and
// folders, refuses characters the options forbid however they arrive, and normalises the value
// when the field is left.
#pragma once

#include "model/EO.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QToolButton;

namespace gs {

class TComboBoxEx;
class TEditEx;
class TUpDownEx;

class TEditor : public QWidget {
  Q_OBJECT
public:
  TEditor(QWidget* parent, const QStringList& recent, const QString& baseFolder, const TEditorOptions& options);
  ~TEditor() override;

  const TEditorOptions& Options() const { return m_options; }
  void SetOptions(const TEditorOptions& options);
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly);
  // The stored value (a fixed list's item, not its alias).
  QString Text() const;
  // Normalised by the options; a change fires OnChange.
  void SetText(const QString& text);
  qint64 Position() const;
  void SetPosition(qint64 position);
  // One step up or down within the bounds, never wrapping.
  void Step(int delta);

  TEditEx* Edit() const { return m_edit; }
  TComboBoxEx* Combo() const { return m_combo; }
  TUpDownEx* UpDown() const { return m_upDown; }
  QToolButton* BrowseButton() const { return m_browse; }

  std::function<void(TEditor&)> OnChange;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Rebuild();
  void SetInnerText(const QString& text);
  void Normalise();
  void Browse();

  TEditorOptions m_options;
  QStringList m_recent;
  QString m_baseFolder;
  bool m_readOnly = false;
  QHBoxLayout* m_layout;
  TEditEx* m_edit = nullptr;
  TComboBoxEx* m_combo = nullptr;
  TUpDownEx* m_upDown = nullptr;
  QToolButton* m_browse = nullptr;
};

} // namespace gs
