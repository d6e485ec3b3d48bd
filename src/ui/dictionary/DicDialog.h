// SPDX-License-Identifier: GPL-3.0-or-later
// TDicDialog ("Properties: %s"): a dictionary's header on three pages: the description, the
// variables and the links. The description and the variables are edited on a copy of the
// header that the caller assigns after OK; the links page acts on the dictionary's own links
// at once, so the caller runs the dialog inside a history group that Cancel takes back.
#pragma once

#include "model/DicFiles.h"
#include "ui/controls/LangForm.h"

#include <QDialog>
#include <functional>
#include <map>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace gs {

class TInfoFields;
class TLinkListModel;
class TShell;
class TVarListModel;

class TDicDialog : public QDialog, public TLangForm {
public:
  // links: the dictionary's own (not owned); baseFolder: the dictionary's folder.
  TDicDialog(QWidget* parent, const QString& title, const QString& baseFolder, TLinks& links, const TDicInfo& info,
             TShell& shell);
  ~TDicDialog() override;

  // The header as the dialog leaves it (after OK: with the fields' texts).
  const TDicInfo& Working() const { return m_work; }

  // The commands of the two lists, by name ("ParamAdd", "LinkEdit", ...).
  QAction* Command(const char* name) const;
  void UpdateCommands();

  void Translate() override;
  void accept() override;
  void done(int result) override;

  std::function<void()> OnVisitWebSite;

  QTabWidget* Pages() const { return m_pages; }
  TInfoFields* Fields() const { return m_fields; }
  QTreeView* VarList() const { return m_varList; }
  QTreeView* LinkList() const { return m_linkList; }
  TVarListModel& VarModel() const { return *m_varModel; }
  TLinkListModel& LinkModel() const { return *m_linkModel; }
  QCheckBox* BlockedCheckBox() const { return m_blocked; }
  QPushButton* OkButton() const { return m_ok; }
  // Why Add cannot make another variable; hidden while it can.
  QLabel* FullNote() const { return m_fullNote; }

protected:
  // The keys go to the page shown: its list, or on the description page the title.
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FocusPage();
  QWidget* BuildVariablesPage();
  QWidget* BuildLinksPage();
  QAction* AddCommand(const char* name, quint16 id, const char16_t* caption, const char16_t* hint,
                      std::function<void()> run);
  QWidget* CommandButtons(QWidget* page, std::initializer_list<const char*> names);
  void BuildPopup(QTreeView* list, std::initializer_list<const char*> names);
  void Refresh();
  int FocusedRow(const QTreeView* list) const;
  void FocusRow(QTreeView* list, int row);
  bool ListKey(QTreeView* list, int key, Qt::KeyboardModifiers modifiers);
  void ReadLayouts();
  void WriteLayouts();

  void AddVariable();
  void EditVariable();
  void MoveVariable(int delta);
  void DeleteVariable();
  void AddLink();
  void EditLink();
  void DeleteLink();
  void SortLinks(int column);

  TDicInfo m_work;
  TLinks& m_links;
  QString m_baseFolder;
  TShell& m_shell;
  std::map<std::string, QAction*> m_commands;
  QTabWidget* m_pages;
  TInfoFields* m_fields;
  TVarListModel* m_varModel;
  TLinkListModel* m_linkModel;
  QTreeView* m_varList;
  QTreeView* m_linkList;
  QLabel* m_fullNote;
  QCheckBox* m_blocked;
  QPushButton* m_ok;
};

} // namespace gs
