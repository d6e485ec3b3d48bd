// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MnemonicWalk.h"
#include "ui/WindowFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace gs;
using namespace gs::mnemonics;

namespace {

const QString kInstaller = QStringLiteral(GLOSSMITH_SAMPLES "/glossmith-samples.qpi");

std::string Lines(const std::set<QString>& lines) {
  std::string text;
  for (const QString& line : lines) text += line.toStdString() + '\n';
  return text;
}

TEST(Mnemonics, TheLetterIsTheOneAfterASingleAmpersand) {
  const struct {
    const char* caption;
    char16_t letter;
  } cases[] = {{"&Save", u's'}, {"Save &As...", u'a'}, {"Sa&&ve &All", u'a'}, {"Tom && Jerry", 0}, {"Plain", 0}, {"End&", 0}};
  for (const auto& c : cases) EXPECT_EQ(Letter(QString::fromUtf8(c.caption)), QChar(c.letter)) << c.caption;
  EXPECT_EQ(Letter(QStringLiteral("&Überschrift")), Letter(QStringLiteral("&über"))) << "letters beyond ASCII, without regard to case";
}

// The walk finds a shared letter in one menu, hidden items aside, and names both captions.
TEST(Mnemonics, AMenuClashNamesTheMenuTheLetterAndBothCaptions) {
  QMenu menu;
  menu.addAction(QStringLiteral("Save &As..."));
  menu.addAction(QStringLiteral("&Add to Library"));
  menu.addAction(QStringLiteral("&Hidden"))->setVisible(false);
  menu.addAction(QStringLiteral("&Help"))->setEnabled(false);
  QMenu* sub = menu.addMenu(QStringLiteral("&Sub"));
  sub->addAction(QStringLiteral("&Save"));  // another menu: no clash with &Sub
  sub->addAction(QStringLiteral("&Other"));
  TWalk walk;
  walk.Menu(QStringLiteral("File"), &menu);
  EXPECT_EQ(Lines(walk.clashes), "File: letter A in \"Save &As...\" and \"&Add to Library\"\n");
  EXPECT_TRUE(walk.walked.count(QStringLiteral("File > Sub")));
}

// In a window, tab pages are shown one at a time: their fields clash with what stands beside
// the tabs, not with each other's.
TEST(Mnemonics, AWindowClashSeesButtonsBuddiesGroupsAndTabsButNotOtherPages) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* tabs = new QTabWidget(&window);
  layout->addWidget(tabs);
  for (const char* page : {"&Name", "N&otes"}) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* label = new QLabel(QStringLiteral("&Text"), w);
    auto* field = new QLineEdit(w);
    label->setBuddy(field);
    l->addWidget(label);
    l->addWidget(field);
    l->addWidget(new QLabel(QStringLiteral("&Plain label"), w));  // no buddy: no letter
    tabs->addTab(w, QString::fromUtf8(page));
  }
  auto* group = new QGroupBox(QStringLiteral("&Options"), &window);
  layout->addWidget(group);
  layout->addWidget(new QCheckBox(QStringLiteral("&Plain"), &window));
  auto* hidden = new QPushButton(QStringLiteral("&Gone"), &window);
  layout->addWidget(hidden);
  hidden->hide();
  layout->addWidget(new QPushButton(QStringLiteral("&Go"), &window));
  auto* off = new QPushButton(QStringLiteral("&Nothing"), &window);
  off->setEnabled(false);  // disabled buttons come back: they count
  layout->addWidget(off);
  window.show();
  TWalk walk;
  walk.Window(QStringLiteral("W"), &window);
  EXPECT_EQ(Lines(walk.clashes), "W: letter N in \"&Name\" and \"&Nothing\"\n"
                                 "W: letter O in \"N&otes\" and \"&Options\"\n");
}

using MnemonicsWindowTest = WindowTest;

// Every menu of the window with each kind of document in front, the context menus, and every
// dialog: no letter twice in one of them.
TEST_F(MnemonicsWindowTest, NoTwoItemsOfOneMenuOrDialogShareALetter) {
  // Ten recent files: the tenth must not take the first one's letter.
  for (int i = 10; i > 0; --i) shell->Recent().Add(QStringLiteral("DocFile"), QDir(home.path()).filePath(QStringLiteral("file%1.qcu").arg(i)));
  TMainForm& w = Window();
  const TWalk walk = WalkProgram(w, *shell, kInstaller);
  EXPECT_TRUE(walk.missed.isEmpty()) << "not reached: " << walk.missed.join(u", ").toStdString();
  EXPECT_TRUE(walk.clashes.empty()) << Lines(walk.clashes);
  // What the walk must have reached to be worth anything.
  for (const char* name : {"File menu (a collection in front)", "Document menu (a container in front)", "View menu (the library in front)",
                           "Generator menu (a dictionary in front) > Session", "Context menu of TLibForm (the library in front)", "File menu (the library in front) > Recent Files",
                           "Context menu of TColDoc (a collection in front)", "Context menu of a document tab", "Context menu of the toolbar", "Context menu of a result line",
                           "Generator Settings", "View Preferences", "Line dialog", "Collection properties",
                           "Dictionary properties", "Container properties", "Install dialog"})
    EXPECT_TRUE(walk.walked.count(QString::fromUtf8(name))) << name << "\nwalked:\n" << Lines(walk.walked);
}

// A document named with "&" shows its ampersand: its tab, its Tabs item and its recent-files
// item take no letter (a tab's letter would compete with the Document menu's Alt+D).
TEST_F(MnemonicsWindowTest, ANameWithAnAmpersandTakesNoLetter) {
  const QString file = Dictionary("r&d.qdx", R"({"title": "R&D", "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "x"}]}]})");
  shell->Recent().Add(QStringLiteral("DocFile"), file);
  TMainForm& w = Window();
  w.Commands()["NewCollection"]->trigger();  // the dictionary is not the active file then
  w.OpenFiles({file});
  ASSERT_EQ(w.Tabs().count(), 3);
  EXPECT_EQ(w.Tabs().tabText(2), "R&&D");
  TWalk walk;
  walk.Window(QStringLiteral("Main window"), &w);
  EXPECT_TRUE(walk.clashes.empty()) << Lines(walk.clashes);
  QStringList items;
  for (QMenu* menu : {w.Menus().TabsMenu(), w.findChild<QMenu*>(QStringLiteral("RecentFiles"))}) {
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    for (QAction* action : menu->actions()) items << action->text();
  }
  EXPECT_TRUE(items.contains("R&&D")) << items.join(u'|').toStdString();
  for (QString item : items) {
    const bool numbered = item.startsWith(u'&');
    EXPECT_FALSE(item.remove(QStringLiteral("&&")).mid(numbered ? 1 : 0).contains(u'&')) << item.toStdString();
  }
  w.Documents().CloseAll();
}

} // namespace
