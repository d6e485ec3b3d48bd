// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/ViewDialog.h"

#include "formats/IniFilesEx.h"
#include "shell/Settings.h"
#include "ui/controls/LangForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

namespace gs {
namespace {

// Ids 2000 to 2090 belong to this dialog.
struct TBuilder {
  // Each page gets its own builder with one vertical layout, but all builders append to the
  // dialog's shared list of setters.
  TBuilder(QWidget* page, std::vector<std::function<void(TSettings&)>>& apply) : apply(apply) {
    layout = new QVBoxLayout(page);
  }
  // Starts a new group box with its own grid and resets the row. Check and Sides place their
  // controls in the latest group, so Group must come first on each page.
  QGroupBox* Group(quint16 id, const char16_t* caption) {
    group = new QGroupBox(QString::fromUtf16(caption));
    SetLangId(group, id);
    grid = new QGridLayout(group);
    layout->addWidget(group);
    row = 0;
    return group;
  }
  // The check box spans all four grid columns so that it lines up under a row of four radio
  // buttons. The setter keeps the box pointer and the member pointer, so it writes the box's state
  // when Apply runs, not its state now.
  void Check(quint16 id, const char16_t* caption, bool value, bool TSettings::*field) {
    auto* box = new QCheckBox(QString::fromUtf16(caption), group);
    box->setChecked(value);
    SetLangId(box, id);
    grid->addWidget(box, row++, 0, 1, 4);
    apply.push_back([box, field](TSettings& s) { s.*field = box->isChecked(); });
  }
  // Left, right, top and bottom: each panel's own letters, as both stand on one page.
  void Sides(quint16 firstId, const std::array<const char16_t*, 4>& captions, int value, int TSettings::*field) {
    // Each radio button's id in the group is its side index, 0 to 3. A stored value outside that
    // range checks none of them.
    auto* buttons = new QButtonGroup(group);
    for (int side = 0; side < 4; ++side) {
      auto* radio = new QRadioButton(QString::fromUtf16(captions[side]), group);
      // The four buttons take ids firstId to firstId + 3; for 2021 that is 2021 to 2024, which is
      // why the next id used is 2025.
      SetLangId(radio, quint16(firstId + side));
      radio->setChecked(side == value);
      buttons->addButton(radio, side);
      grid->addWidget(radio, row, side);
    }
    ++row;
    // checkedId() gives -1 when no button is checked, and max turns that into 0. For example, a
    // stored side of 5 checks nothing, and Apply then writes 0 (left).
    apply.push_back([buttons, field](TSettings& s) { s.*field = std::max(0, buttons->checkedId()); });
  }
  // The stretch keeps the groups packed at the top of the page.
  void End() { layout->addStretch(1); }

  std::vector<std::function<void(TSettings&)>>& apply;
  QVBoxLayout* layout;
  QGroupBox* group = nullptr;
  QGridLayout* grid = nullptr;
  int row = 0;
};

} // namespace

TViewDialog::TViewDialog(QWidget* parent, const TSettings& s, TIniFileEx* ini) : QDialog(parent), TLangForm(this), m_ini(ini) {
  setWindowTitle(QStringLiteral("View Preferences"));
  SetLangId(this, 2000);
  m_pages = new QTabWidget(this);
  // Adds one tab to the page set and returns its widget; the tab's caption comes from LangCaption
  // for the id given.
  const auto page = [this](quint16 id, const char16_t* caption) {
    auto* widget = new QWidget(m_pages);
    m_pages->addTab(widget, LangCaption(id, caption));
    return widget;
  };
  TBuilder general(page(2001, u"General"), m_apply);
  general.Group(2010, u"Main Window");
  general.Check(2011, u"Toolb&ar", s.showToolbar, &TSettings::showToolbar);
  general.Check(2012, u"&Status bar", s.showStatusBar, &TSettings::showStatusBar);
  general.Check(2013, u"Small &icons", s.smallIcons, &TSettings::smallIcons);
  general.Check(2014, u"&Large font", s.largeFont, &TSettings::largeFont);
  general.Check(2015, u"Mai&n menu", s.showMainMenu, &TSettings::showMainMenu);
  general.Group(2020, u"Settings Panel");
  general.Sides(2021, {u"L&eft", u"&Right", u"&Top", u"&Bottom"}, s.setPanelAlign, &TSettings::setPanelAlign);
  general.Check(2025, u"&Grid", s.setPanelShowGrid, &TSettings::setPanelShowGrid);
  general.Group(2030, u"Generator Panel");
  general.Sides(2031, {u"Le&ft", u"Rig&ht", u"To&p", u"Botto&m"}, s.genPanelAlign, &TSettings::genPanelAlign);
  general.Check(2035, u"Gri&d", s.genPanelShowGrid, &TSettings::genPanelShowGrid);
  general.End();
  TBuilder documents(page(2002, u"Documents"), m_apply);
  documents.Group(2040, u"Collections");
  documents.Check(2041, u"&Toolbar", s.colShowToolbar, &TSettings::colShowToolbar);
  documents.Check(2042, u"&Grid", s.colShowGrid, &TSettings::colShowGrid);
  documents.Check(2043, u"G&raphics", s.colShowGraphics, &TSettings::colShowGraphics);
  documents.Group(2050, u"Dictionaries");
  documents.Check(2051, u"Tool&bar", s.dicShowToolbar, &TSettings::dicShowToolbar);
  documents.Check(2052, u"Gr&id", s.dicShowGrid, &TSettings::dicShowGrid);
  documents.Group(2060, u"Containers");
  documents.Check(2061, u"Toolb&ar", s.conShowToolbar, &TSettings::conShowToolbar);
  documents.Check(2062, u"Gri&d", s.conShowGrid, &TSettings::conShowGrid);
  documents.Check(2063, u"S&mall icons", s.conSmallIcons, &TSettings::conSmallIcons);
  documents.End();
  TBuilder tools(page(2003, u"Tools"), m_apply);
  tools.Group(2070, u"Characters");
  tools.Check(2071, u"&Grid", s.charsShowGrid, &TSettings::charsShowGrid);
  tools.Group(2080, u"Library");
  tools.Check(2081, u"G&rid", s.libShowGrid, &TSettings::libShowGrid);
  tools.Check(2082, u"S&mall icons", s.libSmallIcons, &TSettings::libSmallIcons);
  tools.Group(2085, u"Packages");
  tools.Check(2086, u"Gri&d", s.pkgShowGrid, &TSettings::pkgShowGrid);
  tools.Check(2087, u"&Small icons", s.pkgSmallIcons, &TSettings::pkgSmallIcons);
  tools.End();
  QDialogButtonBox* buttons = OkCancel(this);
  buttons->button(QDialogButtonBox::Ok)->setToolTip(QStringLiteral("Close the dialog window with all the changes"));
  buttons->button(QDialogButtonBox::Cancel)->setToolTip(QStringLiteral("Close the dialog window without saving changes"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pages);
  layout->addWidget(buttons);
  // The stored tab index is clamped to the tabs that exist; a stored 7 opens the last tab, index
  // 2. With no ini file, the first tab shows.
  if (m_ini) m_pages->setCurrentIndex(std::clamp(m_ini->ReadInteger(u"ViewDialog", u"TabIndex", 0), 0, m_pages->count() - 1));
  Translate();
}

TViewDialog::~TViewDialog() {
  // The tab shown is saved on every close, whether by OK or by Cancel.
  if (m_ini) m_ini->WriteInteger(u"ViewDialog", u"TabIndex", m_pages->currentIndex());
}

void TViewDialog::Apply(TSettings& settings) const {
  // Runs each setter in the order its control was made. Nothing reaches the settings until this is
  // called.
  for (const auto& apply : m_apply) apply(settings);
}

} // namespace gs
