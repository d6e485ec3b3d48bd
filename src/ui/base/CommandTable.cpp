// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/base/CommandTable.h"

#include <cstring>

namespace gs {

// Ids: the main window 1000 to 1699, the characters window 2201 to 2205, the library pane 2300
// to 2320, the document menu and the collection editor 3000 to 3199, the container editor 3200
// to 3299.
const TCommandDef kCommandTable[] = {
    // The window's own commands.
    {"NewCollection", 1001, u"&Collection", u"Create a new collection document", "", ":/images/collection.svg", false, csWindow, false},
    {"NewDictionary", 1002, u"&Dictionary", u"Create a new dictionary document", "", ":/images/dictionary.svg", false, csWindow, false},
    {"NewFromExamples", 1017, u"Dictionary from &Examples...", u"Learn a new dictionary from a list of examples", "", ":/images/dictionary.svg", false, csWindow, false},
    {"NewContainer", 1003, u"C&ontainer", u"Create a new container document", "", ":/images/container.svg", false, csWindow, false},
    {"FileOpen", 1004, u"&Open...", u"Open an existing document", "Ctrl+O", "document-open", false, csWindow, false},
    {"FileClose", 1005, u"&Close", u"Close the active document", "Ctrl+W", "document-close", false, csWindow, false},
    {"FileCloseAll", 1006, u"Clos&e All", u"Close all the documents", "", "", false, csWindow, false},
    {"FileSave", 1007, u"&Save", u"Save the active document", "Ctrl+S", "document-save", false, csWindow, false},
    {"FileSaveAs", 1008, u"Save &As...", u"Save the active document with a new name", "", "document-save-as", false, csWindow, false},
    {"FileSaveAll", 1009, u"Sa&ve All", u"Save all the documents", "", "document-save-all", false, csWindow, false},
    {"FileAssign", 1010, u"Selec&t Dictionary", u"Make the active document the master dictionary of generator", "", "", false, csWindow, false},
    {"FileShow", 1011, u"Add to &Library", u"Put the active document to the library", "", "", false, csWindow, false},
    {"FileDescription", 1013, u"&Description...", u"Show the description of the active document", "", "documentinfo", false, csWindow, false},
    {"FileExit", 1014, u"E&xit", u"Exit the program", "", "application-exit", false, csWindow, false},
    {"EditUndo", 1101, u"&Undo", u"Revert the last action", "Ctrl+Z", "edit-undo", false, csWindow, true},
    {"EditRedo", 1102, u"&Redo", u"Repeat the last reverted action", "Ctrl+Y", "edit-redo", false, csWindow, true},
    {"EditEdit", 1103, u"&Edit", u"Edit the selected item", "", "edit-rename", false, csWindow, true},
    {"EditEditWindow", 1104, u"Edit in &Window...", u"Edit the selected item in a separate window", "", "document-edit", false, csWindow, true},
    {"EditCut", 1105, u"Cu&t", u"Cut the selection and put it to the clipboard", "Ctrl+X", "edit-cut", false, csWindow, true},
    {"EditCopy", 1106, u"&Copy", u"Copy the selection to the clipboard", "Ctrl+C", "edit-copy", false, csWindow, true},
    {"EditPaste", 1107, u"&Paste", u"Paste the clipboard contents", "Ctrl+V", "edit-paste", false, csWindow, true},
    {"EditDelete", 1108, u"&Delete", u"Delete the selection", "Del", "edit-delete", false, csWindow, true},
    {"EditSelectAll", 1109, u"Select &All", u"Select all", "Ctrl+A", "edit-select-all", false, csWindow, true},
    {"EditCopyAsLine", 1110, u"Copy as &Line", u"Copy the selected items to the clipboard as single line", "", "", false, csWindow, true},
    {"ViewToolbar", 1201, u"&Toolbar", u"Show or hide the toolbar", "", "", true, csWindow, false},
    {"ViewStatusBar", 1202, u"Status &Bar", u"Show or hide the status bar", "", "", true, csWindow, false},
    {"ViewMainMenu", 1205, u"&Main Menu", u"Show or hide the main menu", "F10", "", true, csWindow, false},
    {"ViewPreview", 1224, u"Previe&w", u"Show or hide the sample lines of the dictionary being edited", "F9", "view-preview", true, csWindow, false},
    {"ViewPreferences", 1208, u"P&references...", u"Show the view preferences dialog", "Ctrl+Alt+V", "configure", false, csWindow, false},
    {"SetPanelPageDic", 1210, u"&Dictionary", u"Show the dictionary page of the settings panel", "", "", true, csWindow, false},
    {"SetPanelPageList", 1211, u"&List", u"Show the list page of the settings panel", "", "", true, csWindow, false},
    {"SetPanelAlignLeft", 1212, u"&Left", u"Align the settings panel to the left side of the window", "", "", true, csWindow, false},
    {"SetPanelAlignRight", 1213, u"&Right", u"Align the settings panel to the right side of the window", "", "", true, csWindow, false},
    {"SetPanelAlignTop", 1214, u"&Top", u"Align the settings panel to the top side of the window", "", "", true, csWindow, false},
    {"SetPanelAlignBottom", 1215, u"&Bottom", u"Align the settings panel to the bottom side of the window", "", "", true, csWindow, false},
    {"GenPanelPageResult", 1216, u"&Result", u"Show the result page of the generator panel", "", "", true, csWindow, false},
    {"GenPanelPageParse", 1217, u"&Parse", u"Show the parse page of the generator panel", "", "", true, csWindow, false},
    {"GenPanelPageSummary", 1218, u"&Summary", u"Show the summary page of the generator panel", "", "", true, csWindow, false},
    {"GenPanelAlignLeft", 1219, u"&Left", u"Align the generator panel to the left side of the window", "", "", true, csWindow, false},
    {"GenPanelAlignRight", 1220, u"&Right", u"Align the generator panel to the right side of the window", "", "", true, csWindow, false},
    {"GenPanelAlignTop", 1221, u"&Top", u"Align the generator panel to the top side of the window", "", "", true, csWindow, false},
    {"GenPanelAlignBottom", 1222, u"&Bottom", u"Align the generator panel to the bottom side of the window", "", "", true, csWindow, false},
    {"GenPanelSeedColumn", 1225, u"&Seed Column", u"Show or hide the seed each result line was drawn from", "", "", true, csWindow, false},
    {"GeneratorRun", 1301, u"&Run", u"Start the generation process", "Ctrl+G", "media-playback-start", false, csWindow, false},
    {"GeneratorAppend", 1302, u"&Append to Session", u"Start the generation process with appending new lines to last session", "", "", false, csWindow, false},
    {"GeneratorTerminate", 1303, u"&Terminate", u"Terminate the generation process and show the results", "", "media-playback-stop", false, csWindow, false},
    {"GeneratorAnalyse", 3540, u"A&nalyse", u"Analyse the master dictionary: the lines it can make and the reach of its nodes", "", "", false, csWindow, false},
    {"GeneratorSettings", 1304, u"S&ettings...", u"Show the generator settings dialog", "Ctrl+Alt+G", "configure", false, csWindow, false},
    {"DicSelectBrowse", 1312, u"&Browse...", u"Browse for a file to make it the master dictionary", "", "document-open", false, csWindow, false},
    {"DicOpen", 1313, u"&Open", u"Open the master dictionary", "", "", false, csWindow, false},
    {"DicShow", 1314, u"&Add to Library", u"Put the master dictionary to the library", "", "", false, csWindow, false},
    {"DicReset", 1315, u"&Reset Parameters", u"Reset all the active dictionary parameters", "", "edit-clear", false, csWindow, false},
    {"DicDescription", 1316, u"&Description...", u"Show the description of the master dictionary", "", "help-about", false, csWindow, false},
    {"ListSelectBrowse", 1317, u"&Browse...", u"Browse for a text file to load as list", "", "document-open", false, csWindow, false},
    {"ListSelectNone", 1318, u"N&o List", u"Select no text file", "", "", false, csWindow, false},
    {"ListSelectNew", 1319, u"&New...", u"Create a text file and load as list", "", "document-new", false, csWindow, false},
    {"ListOpen", 1320, u"&Open", u"Open the text file loaded as list for editing", "", "", false, csWindow, false},
    {"ListDescription", 1322, u"&Description...", u"Show the description of the text file loaded as list", "", "help-about", false, csWindow, false},
    {"ValueDefault", 1323, u"&Default", u"Set the selected parameter to default", "", "edit-undo", false, csWindow, false},
    {"SessionSend", 1309, u"A&dd to Collection", u"Send the selected items to the active or a new collection", "", "", false, csWindow, false},
    {"SessionLoad", 1310, u"&Load...", u"Load generation session from a file", "", "", false, csWindow, false},
    {"SessionSave", 1311, u"&Save...", u"Save current generation session to a file", "", "", false, csWindow, false},
    {"SessionShowOrigin", 1324, u"Show &Origin", u"Select in the dictionary editor the answers that made the focused result line", "", "", false, csWindow, false},
    {"SessionReroll", 1325, u"Re-roll Li&nes", u"Draw the selected result lines again, each with a new seed", "Ctrl+R", "view-refresh", false, csWindow, false},
    {"ToolsChars", 1401, u"&Characters", u"Show or hide the characters window", "", "accessories-character-map", true, csWindow, false},
    {"ToolsPackages", 1402, u"&Packages...", u"Show the packages dialog", "Ctrl+Alt+P", "", false, csWindow, false},
    {"ToolsOptions", 1403, u"&Options...", u"Show the program options dialog", "Ctrl+Alt+O", "preferences-system", false, csWindow, false},
    {"ToolsLibrary", 1404, u"&Library", u"Show the library tab", "Ctrl+L", ":/images/library.svg", true, csWindow, false},
    {"TabsNext", 1501, u"&Next", u"Go to the next tab", "Ctrl+Tab", "go-next", false, csWindow, false},
    {"HelpContents", 1601, u"&Contents", u"Show help contents", "F1", "help-contents", false, csWindow, false},
    {"HelpOnline", 1602, u"&Online", u"Open the online help page", "", "", false, csWindow, false},
    {"HelpForum", 1603, u"&Forum", u"Go to the official program forum", "", "", false, csWindow, false},
    {"HelpAbout", 1604, u"&About...", u"Show the program information, version number and copyright", "", "help-about", false, csWindow, false},

    // The characters window. No shortcuts: the main window's Cut, Copy, Paste and Delete reach
    // the tool window and act on its grid.
    {"CharSend", 2201, u"&Send", u"Send the selected character to the active editor", "", "mail-send", false, csChars, false},
    {"CharCut", 2202, u"Cu&t", u"Cut the selected character and put it to the clipboard", "", "edit-cut", false, csChars, false},
    {"CharCopy", 2203, u"&Copy", u"Copy the selected character to the clipboard", "", "edit-copy", false, csChars, false},
    {"CharPaste", 2204, u"&Paste", u"Paste character from the clipboard", "", "edit-paste", false, csChars, false},
    {"CharDelete", 2205, u"&Delete", u"Delete the selected character", "", "edit-delete", false, csChars, false},

    // The library pane.
    {"LibOpen", 2305, u"&Open", u"Open the file as a document", "", "document-open", false, csLibrary, false},
    {"LibAssign", 2306, u"&Select Dictionary", u"Make the dictionary the master dictionary of generator", "", "", false, csLibrary, false},
    {"LibHide", 2307, u"&Remove", u"Remove the file from the library (the file stays on disc)", "Del", "list-remove", false, csLibrary, false},
    {"LibDescription", 2308, u"&File Description...", u"Show the description of the file", "", "documentinfo", false, csLibrary, false},
    {"LibLocate", 2309, u"&Locate on Disc", u"Show the file in the file manager", "", "folder-open", false, csLibrary, false},
    {"LibRecycle", 2310, u"Remove from &Disc", u"Move the file to the trash", "Shift+Del", "edit-delete", false, csLibrary, false},
    {"LibRegister", 2311, u"&Add...", u"Add files to the library", "Ins", "list-add", false, csLibrary, false},
    {"LibUpdate", 2312, u"&Update", u"Read the files' descriptions again and drop the missing files", "F5", "view-refresh", false, csLibrary, false},

    // The document menu of every kind.
    {"DocumentHint", 3001, u"&Hint...", u"Edit the hint of the focused item", "Ctrl+H", "", false, csDocuments, false},
    {"DocumentProperties", 3002, u"&Properties...", u"Edit the properties of the document", "Ctrl+Alt+D", "document-properties", false, csDocuments, false},

    // The collection editor.
    {"DocumentAddLine", 3101, u"&Add Line", u"Add a new line to the collection", "Ins", "list-add", false, csCollection, false},
    {"DocumentRemoveDuplicates", 3102, u"Remove &Duplicates", u"Remove the lines that repeat an earlier line", "", "", false, csCollection, false},
    {"DocumentImport", 3103, u"&Import...", u"Add the lines of text files", "Ctrl+I", "document-import", false, csCollection, false},
    {"DocumentExport", 3104, u"&Export...", u"Write the selected lines to a text file", "Ctrl+E", "document-export", false, csCollection, false},
    {"DocumentUsed", 3105, u"Chec&ked", u"Check or uncheck the selected lines", "Ctrl+U", ":/images/unchecked.svg|:/images/checked.svg", true, csCollection, false},
    {"RatingNone", 3107, u"&None", u"Remove the rating of the selected lines", "Ctrl+0", "", true, csCollection, false},
    {"Rating1", 3108, u"&1", u"Rate the selected lines with one star", "Ctrl+1", "", true, csCollection, false},
    {"Rating2", 3109, u"&2", u"Rate the selected lines with two stars", "Ctrl+2", "", true, csCollection, false},
    {"Rating3", 3110, u"&3", u"Rate the selected lines with three stars", "Ctrl+3", "", true, csCollection, false},
    {"Rating4", 3111, u"&4", u"Rate the selected lines with four stars", "Ctrl+4", "", true, csCollection, false},
    {"Rating5", 3112, u"&5", u"Rate the selected lines with five stars", "Ctrl+5", "", true, csCollection, false},
    {"RatingIncrease", 3113, u"&Increase Rating", u"Give the selected lines one star more", "", ":/images/star.svg", false, csCollection, false},
    {"GroupNew", 3115, u"&New...", u"Put the selected lines into a new group", "", "", false, csCollection, false},
    {"GroupNone", 3116, u"N&o Group", u"Take the selected lines out of their group", "", "", false, csCollection, false},
    {"MoveToNewCollection", 3120, u"&New Collection", u"Move the selected lines to a new collection", "", "", false, csCollection, false},
    {"CopyToNewCollection", 3121, u"&New Collection", u"Copy the selected lines to a new collection", "", "", false, csCollection, false},

    // The container editor (and, for the insertion and move commands, the dictionary editor).
    {"InsertSibling", 3201, u"&Sibling", u"Insert after the focused item", "Ins", "list-add", false, csContainer | csDictionary, false},
    {"InsertChild", 3202, u"&Child", u"Insert into the focused item", "Ctrl+Shift+Ins", "format-indent-more", false, csContainer | csDictionary, false},
    {"InsertFolder", 3203, u"&Folder", u"Insert a new folder", "Ctrl+Shift+F", "folder-new", false, csContainer, false},
    {"DocumentMoveUp", 3204, u"Move &Up", u"Move the focused item one place up", "Shift+Up", "go-up", false, csContainer | csDictionary, false},
    {"DocumentMoveDown", 3205, u"Move &Down", u"Move the focused item one place down", "Shift+Down", "go-down", false, csContainer | csDictionary, false},
    {"DocumentHidden", 3206, u"Hidde&n", u"Hide or show the selected items", "", "view-hidden", true, csContainer, false},
    {"SortByName", 3208, u"&Name", u"Sort the focused item and its siblings by name", "", "", false, csContainer, false},
    {"SortByFilename", 3209, u"&Filename", u"Sort the focused item and its siblings by file name", "", "", false, csContainer, false},
    {"ItemOpen", 3210, u"&Open", u"Open the file of the focused item", "", "document-open", false, csContainer, false},
    {"ItemSelect", 3211, u"S&elect", u"Make the dictionary the master dictionary of generator", "", "", false, csContainer, false},
    {"ItemRegister", 3212, u"Put to &Library", u"Add the file to the library", "", "", false, csContainer, false},
    {"ItemDescription", 3213, u"Desc&ription...", u"Show the description of the file", "", "documentinfo", false, csContainer, false},
    {"DocumentPack", 3214, u"P&ack...", u"Pack the container and its files into an installer", "", "package-x-generic", false, csContainer, false},

    // The dictionary editor.
    {"InsertOrder", 3501, u"&Order Block", u"Insert an order block into the focused node", "Ctrl+Shift+O", "", false, csDictionary, false},
    {"InsertSelector", 3502, u"S&elector", u"Insert a selector into the focused node", "Ctrl+Shift+S", "", false, csDictionary, false},
    {"InsertLogic", 3503, u"&Logic Block", u"Insert a logic block into the focused node", "Ctrl+Shift+L", "", false, csDictionary, false},
    {"InsertRequisite", 3504, u"Commo&n Condition", u"Insert a common condition into the focused node", "Ctrl+Shift+M", "", false, csDictionary, false},
    {"InsertCommand", 3505, u"Co&mmand", u"Insert a command into the focused node", "Ctrl+Shift+C", "", false, csDictionary, false},
    {"ValueChangeType", 3506, u"Change &Type", u"Edit the focused value as the other type", "", "", false, csDictionary, false},
    {"ValueCopy", 3507, u"&Copy", u"Copy the focused value", "", "edit-copy", false, csDictionary, false},
    {"ValuePaste", 3508, u"&Paste", u"Paste the copied value into the focused value", "", "edit-paste", false, csDictionary, false},
    {"DocumentDisabled", 3509, u"Disa&bled", u"Disable or enable the selected nodes", "Ctrl+D", "", true, csDictionary, false},
    {"SortByValue", 3510, u"&Value", u"Sort the focused node and its siblings by value", "", "", false, csDictionary, false},
    {"SortByLength", 3511, u"&Length", u"Sort the focused node and its siblings by the length of their value", "", "", false, csDictionary, false},
    {"SortByType", 3512, u"&Type", u"Sort the focused node and its siblings by type", "", "", false, csDictionary, false},
    {"PreviewNewSamples", 3554, u"&New Samples", u"Draw other sample lines in the preview", "F5", "view-refresh", false, csDictionary, false},
};
// The bound is known only in this file; the header declares the array without a size, so other
// code loops to kCommandCount. Table order becomes the order in which TCommands creates, updates
// and attaches the actions. Only the ten Edit rows are routed, and all of them have window scope.
// Some shortcuts repeat across scopes: "Ins" is used by LibRegister (csLibrary), DocumentAddLine
// (csCollection) and InsertSibling (csContainer | csDictionary), and "F5" by LibUpdate and
// PreviewNewSamples. Each of these has a non-window scope, so TCommands adds it only to frames of
// a matching kind and lets its shortcut act only inside them.
const std::size_t kCommandCount = sizeof(kCommandTable) / sizeof(kCommandTable[0]);

// Does a linear scan with exact, case-sensitive comparison and returns the first row whose name
// matches. Bind and HandlerOf rely on this to check names against the table.
const TCommandDef* FindCommandDef(const char* name) {
  for (const TCommandDef& def : kCommandTable)
    if (std::strcmp(def.name, name) == 0) return &def;
  // An unknown name gives null. Bind asserts against this in debug builds, and HandlerOf treats it
  // as "no handler".
  return nullptr;
}

// Takes a TCommandDef icon field. An empty field gives a null QIcon, so the action shows no icon.
QIcon CommandIcon(const char* name) {
  // Both a null pointer and an empty string return before any conversion.
  if (!name || !*name) return {};
  const QString text = QString::fromLatin1(name);
  // "off|on": a checking command shows its state.
  if (const qsizetype bar = text.indexOf(u'|'); bar > 0) {
    // Example: ":/images/unchecked.svg|:/images/checked.svg" has its bar at index 22. The left 22
    // characters become the Off image and everything from index 23 becomes the On image, so a
    // checkable action swaps images as it is checked. The test is bar > 0, so a text that starts
    // with '|' skips this branch and goes to the theme lookup whole.
    QIcon icon;
    // An empty size lets QIcon use the file at any size it is asked for.
    icon.addFile(text.left(bar), {}, QIcon::Normal, QIcon::Off);
    icon.addFile(text.mid(bar + 1), {}, QIcon::Normal, QIcon::On);
    return icon;
  }
  // A leading ':' marks a Qt resource path, such as ":/images/collection.svg", which loads
  // directly.
  if (text.startsWith(u':')) return QIcon(text);
  // Any other text is a freedesktop theme name, such as "document-open". The result depends on the
  // icon theme of the platform.
  return QIcon::fromTheme(text);
}

} // namespace gs
