// SPDX-License-Identifier: GPL-3.0-or-later
// "View Preferences": the view switches of the main window, the panels, the document kinds and
// the tools, on three pages. Only OK writes them back.
#pragma once

#include "ui/controls/LangForm.h"

#include <QDialog>
#include <functional>
#include <vector>

class QTabWidget;

namespace gs {

class TIniFileEx;
struct TSettings;

class TViewDialog : public QDialog, public TLangForm {
public:
  TViewDialog(QWidget* parent, const TSettings& settings, TIniFileEx* ini);
  ~TViewDialog() override;
  // The dialog's values over the settings.
  void Apply(TSettings& settings) const;

private:
  std::vector<std::function<void(TSettings&)>> m_apply;
  QTabWidget* m_pages;
  TIniFileEx* m_ini;
};

} // namespace gs
