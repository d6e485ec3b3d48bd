// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/base/CommandContext.h"
#include "ui/base/CommandTable.h"
#include "ui/base/Commands.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>

using namespace gs;

namespace {

// A window with a document-like pane and a panel-like list, each with its context.
struct TCommandsFixture {
  TCommandsFixture() : commands(&window) {
    auto* layout = new QVBoxLayout(&window);
    document = new QTreeView(&window);
    panel = new QTreeView(&window);
    field = new QLineEdit(&window);
    layout->addWidget(document);
    layout->addWidget(panel);
    layout->addWidget(field);
    documentContext.Attach(document);
    panelContext.Attach(panel);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  void Focus(QWidget* widget) {
    widget->setFocus();
    QApplication::processEvents();
    commands.Update();
  }
  bool Enabled(const char* name) {
    commands.Update();
    return commands[name]->isEnabled();
  }

  QWidget window;
  TCommands commands;
  QTreeView* document;
  QTreeView* panel;
  QLineEdit* field;
  TCommandContext documentContext, panelContext;
};

TEST(CommandRegistry, TheFocusedContextThenTheDocumentThenTheWindowRunACommand) {
  TCommandsFixture f;
  std::vector<std::string> ran;
  f.documentContext.Bind("EditUndo", [&] { ran.push_back("document undo"); });
  f.documentContext.Bind("DocumentAddLine", [&] { ran.push_back("add line"); });
  f.panelContext.Bind("EditCopy", [&] { ran.push_back("panel copy"); });
  f.commands.Global().Bind("FileOpen", [&] { ran.push_back("open"); });
  f.commands.SetDocument(&f.documentContext);

  struct TCase {
    QWidget* focus;
    const char* command;
    const TCommandContext* handler;  // null: disabled
  };
  const TCase cases[] = {
      {f.document, "EditUndo", &f.documentContext},
      {f.document, "EditCopy", nullptr},  // the document owns the edit commands and binds no copy
      {f.panel, "EditCopy", &f.panelContext},
      {f.panel, "EditUndo", nullptr},  // the panel stops the edit commands: no undo of the document behind
      {f.panel, "DocumentAddLine", &f.documentContext},  // the document's own commands still work from the menu
      {f.panel, "FileOpen", &f.commands.Global()},
  };
  for (const TCase& c : cases) {
    f.Focus(c.focus);
    EXPECT_EQ(f.commands.HandlerOf(c.command), c.handler) << c.command;
    EXPECT_EQ(f.Enabled(c.command), c.handler != nullptr) << c.command;
  }
  f.Focus(f.document);
  f.commands["EditUndo"]->trigger();
  f.Focus(f.panel);
  f.commands["EditCopy"]->trigger();
  f.commands["EditUndo"]->trigger();  // disabled: nothing runs
  EXPECT_EQ(ran, (std::vector<std::string>{"document undo", "panel copy"}));
}

TEST(CommandRegistry, AFocusedTextFieldTakesTheEditCommands) {
  TCommandsFixture f;
  bool documentUndo = false;
  f.documentContext.Bind("EditUndo", [&] { documentUndo = true; });
  f.commands.SetDocument(&f.documentContext);
  f.Focus(f.field);
  EXPECT_FALSE(f.Enabled("EditUndo")) << "nothing typed yet";
  QTest::keyClicks(f.field, "abc");
  EXPECT_TRUE(f.commands["EditUndo"]->isEnabled()) << "typing updates the commands";
  EXPECT_TRUE(f.Enabled("EditSelectAll"));
  f.commands["EditSelectAll"]->trigger();
  EXPECT_TRUE(f.Enabled("EditCut"));
  f.commands["EditUndo"]->trigger();
  EXPECT_TRUE(f.field->text().isEmpty());
  EXPECT_FALSE(documentUndo);
}

TEST(CommandRegistry, SwitchingTheDocumentSwitchesWhatItsCommandsDo) {
  TCommandsFixture f;
  TCommandContext first, second;
  int ran = 0;
  first.Bind("DocumentRemoveDuplicates", [&] { ran = 1; });
  second.Bind("DocumentRemoveDuplicates", [&] { ran = 2; });
  f.Focus(f.panel);
  f.commands.SetDocument(&first);
  f.commands["DocumentRemoveDuplicates"]->trigger();
  EXPECT_EQ(ran, 1);
  f.commands.SetDocument(&second);
  f.commands["DocumentRemoveDuplicates"]->trigger();
  EXPECT_EQ(ran, 2);
  f.commands.SetDocument(nullptr);
  EXPECT_FALSE(f.Enabled("DocumentRemoveDuplicates"));
  {
    TCommandContext gone;
    gone.Bind("DocumentRemoveDuplicates", [&] { ran = 3; });
    f.commands.SetDocument(&gone);
  }
  EXPECT_EQ(f.commands.Document(), nullptr) << "a context that goes is forgotten";
  EXPECT_FALSE(f.Enabled("DocumentRemoveDuplicates"));
}

// A shortcut works only where its command can be handled: the window's everywhere, a kind's
// only inside a frame of that kind. Two commands with one key must never be live in one place.
TEST(CommandRegistry, NoTwoCommandsShareAShortcutWhereBothWork) {
  std::map<QString, std::vector<const TCommandDef*>> byKey;
  for (std::size_t i = 0; i < kCommandCount; ++i)
    if (*kCommandTable[i].shortcut) byKey[QKeySequence(QString::fromLatin1(kCommandTable[i].shortcut)).toString()].push_back(&kCommandTable[i]);
  // A window command and a kind's command may share a key only where the window's is never
  // enabled inside that kind's frames: the library stops the edit commands, so Delete never
  // competes with its Remove.
  const QSet<QString> allowed = {QStringLiteral("EditDelete+LibHide")};
  for (const auto& [key, defs] : byKey)
    for (size_t a = 0; a < defs.size(); ++a)
      for (size_t b = a + 1; b < defs.size(); ++b) {
        const TCommandDef& x = *defs[a];
        const TCommandDef& y = *defs[b];
        const QString pair = QStringLiteral("%1+%2").arg(QString::fromLatin1(x.name), QString::fromLatin1(y.name));
        const bool bothEverywhere = x.scope == csWindow && y.scope == csWindow;
        const bool sameFrames = (x.scope & y.scope) != 0;
        const bool oneEverywhere = (x.scope == csWindow) != (y.scope == csWindow);
        EXPECT_FALSE(bothEverywhere || sameFrames) << key.toStdString() << ": " << pair.toStdString();
        if (oneEverywhere) EXPECT_TRUE(allowed.contains(pair)) << key.toStdString() << ": " << pair.toStdString();
      }
}

TEST(CommandRegistry, EveryCommandHasOneNameAndOneLanguageIdListedForTranslators) {
  QFile doc(QStringLiteral(GLOSSMITH_SOURCE_DIR "/docs/language-ids.md"));
  ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(doc.readAll());
  QSet<QString> names;
  QSet<quint16> ids;
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const TCommandDef& def = kCommandTable[i];
    EXPECT_FALSE(names.contains(QString::fromLatin1(def.name))) << def.name;
    EXPECT_FALSE(ids.contains(def.id)) << def.name;
    names.insert(QString::fromLatin1(def.name));
    ids.insert(def.id);
    // The English caption as the code has it, letter included.
    EXPECT_TRUE(text.contains(QStringLiteral("| %1 | `%2` | %3 |").arg(def.id).arg(QString::fromLatin1(def.name), QString::fromUtf16(def.caption))))
        << def.name;
    EXPECT_EQ(FindCommandDef(def.name), &def);
  }
}

} // namespace
