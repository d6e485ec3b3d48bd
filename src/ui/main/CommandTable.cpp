/*
 * Defines the main window's command table and turns any such table into QActions owned by one
 * widget, each disabled until a handler is bound to it. TCommands builds one action per table
 * entry, keeps them in table order, and sends each trigger through that action's binding of
 * handler, enabled rule and checked rule. Bind and every handled trigger call Update, which works
 * out the enabled and checked state of all actions again from their rules; Unbind disables one
 * action. Translate sets captions, status tips and tool tips from the language sections by each
 * entry's id, with the table's English text as the fallback.
 */
#include "ui/main/CommandTable.h"

#include "formats/LangFrm.h"

#include <QWidget>

namespace gs {

// Ids: the main window owns 1000 to 1699; docs/language-ids.md lists them.
const TCommandDef kMainCommands[] = {
    {"NewCollection", 1001, u"&Collection", u"Create a new collection document", "", ":/images/collection.svg", false},
    {"NewDictionary", 1002, u"&Dictionary", u"Create a new dictionary document", "", ":/images/dictionary.svg", false},
    {"NewContainer", 1003, u"C&ontainer", u"Create a new container document", "", ":/images/container.svg", false},
    {"FileOpen", 1004, u"&Open...", u"Open an existing document", "Ctrl+O", "document-open", false},
    {"FileClose", 1005, u"&Close", u"Close the active document", "Ctrl+W", "document-close", false},
    {"FileCloseAll", 1006, u"Clos&e All", u"Close all the documents", "", "", false},
    {"FileSave", 1007, u"&Save", u"Save the active document", "Ctrl+S", "document-save", false},
    {"FileSaveAs", 1008, u"Save &As...", u"Save the active document with a new name", "", "document-save-as", false},
    {"FileSaveAll", 1009, u"Sa&ve All", u"Save all the documents", "", "document-save-all", false},
    {"FileAssign", 1010, u"S&elect Dictionary", u"Make the active document the master dictionary of generator", "", "", false},
    {"FileShow", 1011, u"&Add to Library", u"Put the active document to the library", "", "", false},
    {"FileDescription", 1013, u"&Description...", u"Show the description of the active document", "", "documentinfo", false},
    {"FileExit", 1014, u"E&xit", u"Exit the program", "", "application-exit", false},
    {"EditUndo", 1101, u"&Undo", u"Revert the last action", "Ctrl+Z", "edit-undo", false},
    {"EditRedo", 1102, u"&Redo", u"Repeat the last reverted action", "Ctrl+Y", "edit-redo", false},
    {"EditEdit", 1103, u"&Edit", u"Edit the selected item", "", "edit-rename", false},
    {"EditEditWindow", 1104, u"Edit in &Window...", u"Edit the selected item in a separate window", "", "document-edit", false},
    {"EditCut", 1105, u"Cu&t", u"Cut the selection and put it to the clipboard", "Ctrl+X", "edit-cut", false},
    {"EditCopy", 1106, u"&Copy", u"Copy the selection to the clipboard", "Ctrl+C", "edit-copy", false},
    {"EditPaste", 1107, u"&Paste", u"Paste the clipboard contents", "Ctrl+V", "edit-paste", false},
    {"EditDelete", 1108, u"&Delete", u"Delete the selection", "Del", "edit-delete", false},
    {"EditSelectAll", 1109, u"Select &All", u"Select all", "Ctrl+A", "edit-select-all", false},
    {"EditCopyAsLine", 1110, u"Copy as &Line", u"Copy the selected items to the clipboard as single line", "", "", false},
    {"ViewToolbar", 1201, u"&Toolbar", u"Show or hide the toolbar", "", "", true},
    {"ViewStatusBar", 1202, u"&Status Bar", u"Show or hide the status bar", "", "", true},
    {"ViewMainMenu", 1205, u"&Main Menu", u"Show or hide the main menu", "F10", "", true},
    {"ViewPreferences", 1208, u"P&references...", u"Show the view preferences dialog", "Ctrl+Alt+V", "configure", false},
    {"SetPanelPageDic", 1210, u"&Dictionary", u"Show the dictionary page of the settings panel", "", "", true},
    {"SetPanelPageList", 1211, u"&List", u"Show the list page of the settings panel", "", "", true},
    {"SetPanelAlignLeft", 1212, u"&Left", u"Align the settings panel to the left side of the window", "", "", true},
    {"SetPanelAlignRight", 1213, u"&Right", u"Align the settings panel to the right side of the window", "", "", true},
    {"SetPanelAlignTop", 1214, u"&Top", u"Align the settings panel to the top side of the window", "", "", true},
    {"SetPanelAlignBottom", 1215, u"&Bottom", u"Align the settings panel to the bottom side of the window", "", "", true},
    {"GenPanelPageResult", 1216, u"&Result", u"Show the result page of the generator panel", "", "", true},
    {"GenPanelPageParse", 1217, u"&Parse", u"Show the parse page of the generator panel", "", "", true},
    {"GenPanelPageSummary", 1218, u"&Summary", u"Show the summary page of the generator panel", "", "", true},
    {"GenPanelAlignLeft", 1219, u"&Left", u"Align the generator panel to the left side of the window", "", "", true},
    {"GenPanelAlignRight", 1220, u"&Right", u"Align the generator panel to the right side of the window", "", "", true},
    {"GenPanelAlignTop", 1221, u"&Top", u"Align the generator panel to the top side of the window", "", "", true},
    {"GenPanelAlignBottom", 1222, u"&Bottom", u"Align the generator panel to the bottom side of the window", "", "", true},
    {"GeneratorRun", 1301, u"&Run", u"Start the generation process", "Ctrl+G", "media-playback-start", false},
    {"GeneratorAppend", 1302, u"&Append to Session", u"Start the generation process with appending new lines to last session", "", "", false},
    {"GeneratorTerminate", 1303, u"&Terminate", u"Terminate the generation process and show the results", "", "media-playback-stop", false},
    {"GeneratorSettings", 1304, u"&Settings...", u"Show the generator settings dialog", "Ctrl+Alt+G", "configure", false},
    {"DicSelectBrowse", 1312, u"&Browse...", u"Browse for a file to make it the master dictionary", "", "document-open", false},
    {"DicOpen", 1313, u"&Open", u"Open the master dictionary", "", "", false},
    {"DicShow", 1314, u"&Add to Library", u"Put the master dictionary to the library", "", "", false},
    {"DicReset", 1315, u"&Reset Parameters", u"Reset all the active dictionary parameters", "", "edit-clear", false},
    {"DicDescription", 1316, u"&Description...", u"Show the description of the master dictionary", "", "help-about", false},
    {"ListSelectBrowse", 1317, u"&Browse...", u"Browse for a text file to load as list", "", "document-open", false},
    {"ListSelectNone", 1318, u"N&o List", u"Select no text file", "", "", false},
    {"ListSelectNew", 1319, u"&New...", u"Create a text file and load as list", "", "document-new", false},
    {"ListOpen", 1320, u"&Open", u"Open the text file loaded as list for editing", "", "", false},
    {"ListDescription", 1322, u"&Description...", u"Show the description of the text file loaded as list", "", "help-about", false},
    {"ValueDefault", 1323, u"&Default", u"Set the selected parameter to default", "", "edit-undo", false},
    {"SessionSend", 1309, u"&Add to Collection", u"Send the selected items to the active or a new collection", "", "", false},
    {"SessionLoad", 1310, u"&Load...", u"Load generation session from a file", "", "", false},
    {"SessionSave", 1311, u"&Save...", u"Save current generation session to a file", "", "", false},
    {"ToolsChars", 1401, u"&Characters", u"Show or hide the characters window", "", "accessories-character-map", true},
    {"ToolsPackages", 1402, u"&Packages...", u"Show the packages dialog", "Ctrl+Alt+P", "", false},
    {"ToolsOptions", 1403, u"&Options...", u"Show the program options dialog", "Ctrl+Alt+O", "preferences-system", false},
    {"ToolsLibrary", 1404, u"&Library", u"Show the library tab", "Ctrl+L", ":/images/library.svg", true},
    {"TabsNext", 1501, u"&Next", u"Go to the next tab", "Ctrl+Tab", "go-next", false},
    {"HelpContents", 1601, u"&Contents", u"Show help contents", "F1", "help-contents", false},
    {"HelpOnline", 1602, u"&Online", u"Open the online help page", "", "", false},
    {"HelpForum", 1603, u"&Forum", u"Go to the official program forum", "", "", false},
    {"HelpAbout", 1604, u"&About...", u"Show the program information, version number and copyright", "", "help-about", false},
};
// Derived from the array size, so adding an entry to the table changes the count here too.
const std::size_t kMainCommandCount = sizeof(kMainCommands) / sizeof(kMainCommands[0]);

// A null or empty name gives no icon; a leading colon means a Qt resource path, anything else a
// theme icon name. Example: ":/images/collection.svg" loads the resource, while "document-open" is
// looked up in the icon theme.
QIcon CommandIcon(const char* name) {
  if (!name || !*name) return {};
  const QString text = QString::fromLatin1(name);
  if (text.startsWith(u':')) return QIcon(text);
  return QIcon::fromTheme(text);
}

// m_defs keeps pointers into the table, so the table must outlive this object.
TCommands::TCommands(QWidget* owner, const TCommandDef* table, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const TCommandDef& def = table[i];
    auto* action = new QAction(owner);
    action->setObjectName(QString::fromLatin1(def.name));
    action->setIcon(CommandIcon(def.icon));
    // An empty shortcut string leaves the action without one; the field is dereferenced, so it
    // must not be null.
    if (*def.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
    action->setCheckable(def.checkable);
    // Every action starts disabled; Update enables it only once a handler is bound.
    action->setEnabled(false);
    // In the window itself too, so that the shortcut works while the menu bar is hidden.
    owner->addAction(action);
    // The enabled rule is checked again when the action fires, because state may have changed
    // since the last Update; an unbound action or a failed rule does nothing.
    QObject::connect(action, &QAction::triggered, owner, [this, action] {
      const auto it = m_bindings.constFind(action);
      if (it == m_bindings.constEnd() || !it->handler) return;
      if (it->enabled && !it->enabled()) return;
      const THandler handler = it->handler;  // the handler may rebind
      handler();
      // After the handler runs, all actions are updated, since one command can change what the
      // others allow.
      Update();
    });
    m_actions.insert(def.name, action);
    m_defs.insert(action, &def);
    m_order.push_back(action);
  }
  // Texts are filled once at construction; a language change needs another call to Translate.
  Translate();
}

// An unknown name asserts in debug builds; in release builds it returns null.
QAction* TCommands::operator[](const char* name) const {
  QAction* action = m_actions.value(QByteArray(name));
  Q_ASSERT_X(action, "TCommands", name);
  return action;
}

// Replaces any earlier binding; an empty enabled rule means the action is enabled whenever a
// handler is bound, and an empty checked rule leaves the checked state alone.
void TCommands::Bind(const char* name, THandler handler, TRule enabled, TRule checked) {
  QAction* action = (*this)[name];
  m_bindings.insert(action, {std::move(handler), std::move(enabled), std::move(checked)});
  Update();
}

void TCommands::Unbind(const char* name) {
  QAction* action = (*this)[name];
  m_bindings.remove(action);
  // The action is disabled at once; its checked state stays as it was.
  action->setEnabled(false);
}

// Every rule is run on each call, in table order.
void TCommands::Update() {
  for (QAction* action : m_order) {
    const auto it = m_bindings.constFind(action);
    const bool bound = it != m_bindings.constEnd() && it->handler;
    // A binding with an empty handler counts as unbound and leaves the action disabled.
    action->setEnabled(bound && (!it->enabled || it->enabled()));
    if (bound && it->checked) action->setChecked(it->checked());
  }
}

void TCommands::Translate() {
  for (QAction* action : m_order) {
    const TCommandDef& def = *m_defs.value(action);
    // The table id is the key in both the Captions and the Hints sections.
    action->setText(GetLangString(TLangSection::Captions, def.id, QString::fromUtf16(def.caption)));
    const QString hint = GetLangString(TLangSection::Hints, def.id, QString::fromUtf16(def.hint));
    action->setStatusTip(hint);
    // With no hint, the tool tip is the caption with all ampersands removed, so "Sa&ve All"
    // becomes "Save All".
    action->setToolTip(hint.isEmpty() ? QString(action->text()).remove(u'&') : hint);
  }
}

} // namespace gs
