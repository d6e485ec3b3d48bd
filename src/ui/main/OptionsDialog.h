// SPDX-License-Identifier: GPL-3.0-or-later
// "Options": the interface language and what is kept at shutdown.
#pragma once

#include "shell/LangFile.h"

#include "ui/controls/LangForm.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace gs {

struct TSettings;

class TOptionsDialog : public QDialog, public TLangForm {
public:
  // languagesDir: the "*.ini" files offered; current: the language file in use.
  TOptionsDialog(QWidget* parent, const TSettings& settings, const QString& languagesDir, const QString& current);
  // The chosen language file, empty for the built-in English.
  QString Language() const;
  void Apply(TSettings& settings) const;

private:
  std::vector<TLanguageEntry> m_languages;
  QComboBox* m_language;
  QCheckBox* m_recent;
  QCheckBox* m_session;
  QCheckBox* m_docs;
};

} // namespace gs
