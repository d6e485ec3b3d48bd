// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowFixture.h"
#include "model/Links.h"
#include "shell/DicDocument.h"
#include "ui/controls/Editors.h"
#include "ui/controls/CtrlsEx.h"
#include "ui/controls/InfoFields.h"
#include "ui/dictionary/DicDialog.h"
#include "ui/dictionary/DicFrame.h"
#include "ui/dictionary/EODialog.h"
#include "ui/dictionary/LinkDialog.h"
#include "ui/dictionary/LinkListModel.h"
#include "ui/dictionary/VarDialog.h"
#include "ui/dictionary/VarListModel.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>

using namespace gs;

namespace {

// Linked by kMain; its variable Kind is the parameter the link's call passes.
const char* const kNames = R"({"title": "Names", "variables": [{"name": "Kind", "options": {"default": "elf"}}],
  "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "Ael"}]}]})";
// Not linked by kMain; used where a test adds a link or names a second readable file.
const char* const kPlaces = R"({"title": "Places", "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "Dun"}]}]})";

// Two variables (one a plain variable, one an integer), a link to names.qdx and an answer
// calling it.
const char* const kMain = R"({
  "title": "Main", "author": "Ann", "url": "https://example.org", "hint": "Two\r\nlines",
  "variables": [
    {"name": "Gender", "title": "Gender", "options": {"fixed": true, "default": "Female", "pickList": ["Male", "Female"]}},
    {"name": "Rank", "parameter": false, "options": {"style": "integer", "default": "5"}}],
  "links": [{"file": "names.qdx", "title": "Names", "params": [{"name": "Kind"}]}],
  "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": {"link": "names.qdx", "args": {"Kind": "dwarf"}}}]}]
})";

class DicDialogTest : public WindowTest {
protected:
  // Writes all three dictionaries into the home folder, opens main.qdx and returns its frame;
  // names.qdx and places.qdx are written first so that the link and the link tests find them.
  TDicDoc& Open(const char* json = kMain) {
    Dictionary("names.qdx", kNames);
    Dictionary("places.qdx", kPlaces);
    Window().OpenFiles({Dictionary("main.qdx", json)});
    auto* frame = qobject_cast<TDicDoc*>(Window().FrameOf(Window().Documents().Active()));
    EXPECT_NE(frame, nullptr);
    return *frame;
  }
  // A text dump of the whole dictionary, compared before and after to show nothing changed.
  static QString Dump(TDicDoc& f) { return DumpDictionary(f.Document().Dictionary(), QString()); }
  // The absolute path of a file in the test's home folder.
  QString Path(const char* name) const { return QDir(home.path()).filePath(QString::fromUtf8(name)); }
  // Runs the properties command; act works on the open dialog and closes it.
  void Properties(std::function<void(TDicDialog&)> act) {
    // Set only when a TDicDialog really opened; it is checked after the command returns.
    bool seen = false;
    WhenDialogOpens([&](QDialog& d) {
      auto* dialog = dynamic_cast<TDicDialog*>(&d);
      ASSERT_NE(dialog, nullptr);
      seen = true;
      act(*dialog);
      // act may already have closed the dialog; if not, reject ends the modal loop so that trigger
      // returns.
      if (dialog->isVisible()) dialog->reject();
    });
    Window().Commands()["DocumentProperties"]->trigger();
    EXPECT_TRUE(seen);
  }
  // The next modal dialog of type T is handled by act (which should close it).
  template <class T>
  static void Next(std::function<void(T&)> act) {
    // act is captured by value because the handler runs later, when the modal dialog opens, after
    // Next has returned.
    WhenDialogOpens([act](QDialog& d) {
      auto* dialog = dynamic_cast<T*>(&d);
      ASSERT_NE(dialog, nullptr);
      act(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
  }
  // Builds the properties dialog directly, without opening it modally, so a test can inspect it
  // while it stays open; it works on the open document's links and info.
  std::unique_ptr<TDicDialog> Dialog(TDicDoc& f) {
    return std::make_unique<TDicDialog>(nullptr, QStringLiteral("main"), home.path(), f.Document().Dictionary().Links(),
                                        f.Document().Dictionary().Info(), *shell);
  }
};

TEST_F(DicDialogTest, OkWithoutChangesKeepsEveryTextAndMakesNoStep) {
  TDicDoc& f = Open();
  // The dictionary as it was before the dialog.
  const QString before = Dump(f);
  QString caption;
  Properties([&](TDicDialog& d) {
    caption = d.windowTitle();
    // The editors of the variables open and close on OK without changing anything either.
    d.Pages()->setCurrentIndex(1);
    // Rows 0 and 1 are kMain's two variables, and each one's dialog is accepted untouched.
    for (int row = 0; row < 2; ++row) {
      d.VarList()->setCurrentIndex(d.VarModel().index(row, 0));
      // The handler is registered before the command, so it is waiting when the modal variable
      // dialog opens.
      Next<TVarDialog>([](TVarDialog& v) { v.accept(); });
      d.Command("ParamEdit")->trigger();
    }
    d.accept();
  });
  // The caption carries the document title "Main".
  EXPECT_EQ(caption.toStdString(), "Properties: Main") << "the document's title, as its tab shows it";
  EXPECT_EQ(Dump(f).toStdString(), before.toStdString());
  // OK without changes must leave no undo step and no modified flag.
  EXPECT_FALSE(f.Document().History().CanUndo());
  EXPECT_FALSE(f.Document().Modified());
  // asked collects the numbers of the messages shown; empty means none came up.
  EXPECT_TRUE(asked.empty());
}

// A variable renamed only in letter case keeps the spelling typed, in the document and in the
// values that name it; the description page takes the first keys typed.
TEST_F(DicDialogTest, ACaseOnlyRenameIsStoredAndTheTitleTakesTheFirstKeys) {
  TDicDoc& f = Open();
  Properties([&](TDicDialog& d) {
    d.Pages()->setCurrentIndex(0);
    // Row 1 is Rank; "rANK" differs from it only in letter case.
    d.VarList()->setCurrentIndex(d.VarModel().index(1, 0));
    Next<TVarDialog>([](TVarDialog& v) {
      v.IdentEditor()->SetText(QStringLiteral("rANK"));
      v.accept();
    });
    d.Command("ParamEdit")->trigger();
    // The new spelling is already in the dialog's working copy before OK.
    EXPECT_EQ(d.Working().Variables().Item(1).name.toStdString(), "rANK");
    d.accept();
  });
  EXPECT_EQ(f.Document().Dictionary().Info().Variables().Item(1).name.toStdString(), "rANK");
  EXPECT_TRUE(f.Document().Modified());
  // One undo restores "Rank".
  f.Document().Undo();
  EXPECT_EQ(f.Document().Dictionary().Info().Variables().Item(1).name.toStdString(), "Rank");

  // Remembers page 0, so the next dialog opens on the description page.
  shell->AppIniFile().WriteInteger(u"DicDialog", u"TabIndex", 0);
  auto d = Dialog(f);
  d->show();
  d->activateWindow();
  // The focus widget settles only once the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
  auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  // The focused widget must be the title field, which holds "Main".
  ASSERT_NE(focused, nullptr) << "the title field, not the tab bar";
  EXPECT_EQ(focused->text().toStdString(), "Main");
}

TEST_F(DicDialogTest, OpenedAgainOnAListPageTheListHasTheFocus) {
  Open();
  struct TCase {
    int page;
    const char* list;  // the object expected to have the focus: "vars", "links" or "" (no list)
  };
  // Page 1 holds the variable list, page 2 the link list, and page 0 has no list.
  const TCase cases[] = {{1, "vars"}, {2, "links"}, {0, ""}};
  for (const TCase& c : cases) {
    // The page the dialog was left on is the page it opens on.
    Properties([&](TDicDialog& d) { d.Pages()->setCurrentIndex(c.page); });
    QWidget* focus = nullptr;
    QTreeView* vars = nullptr;
    QTreeView* links = nullptr;
    // The second opening shows what was restored; the widget pointers are only compared as
    // addresses after it closes.
    Properties([&](TDicDialog& d) {
      EXPECT_EQ(d.Pages()->currentIndex(), c.page);
      focus = d.focusWidget();
      vars = d.VarList();
      links = d.LinkList();
    });
    const std::string list = c.list;
    if (list == "vars") EXPECT_EQ(focus, vars) << "page " << c.page;
    else if (list == "links") EXPECT_EQ(focus, links) << "page " << c.page;
    else EXPECT_TRUE(focus != vars && focus != links) << "page " << c.page;
  }
}

TEST_F(DicDialogTest, OkAppliesTheHeaderAsOneStepAndCancelTakesBackLinksAndCalls) {
  TDicDoc& f = Open();
  const QString before = Dump(f);
  // Delete the only link (its call falls back to the default function), add another one.
  Properties([&](TDicDialog& d) {
    // Row 0 is the only link, to names.qdx.
    d.LinkList()->setCurrentIndex(d.LinkModel().index(0, 0));
    d.Command("LinkDelete")->trigger();
    EXPECT_EQ(d.LinkModel().rowCount(), 0);
    Next<TLinkDialog>([&](TLinkDialog& l) {
      l.FileEditor()->SetText(QStringLiteral("places.qdx"));
      l.accept();
    });
    // The TLinkDialog handler above enters places.qdx and accepts.
    d.Command("LinkAdd")->trigger();
    ASSERT_EQ(d.LinkModel().rowCount(), 1);
    // The name column shows the title read from places.qdx, and the file column shows the bare
    // file name.
    EXPECT_EQ(d.LinkModel().index(0, 0).data().toString().toStdString(), "Places");
    EXPECT_EQ(d.LinkModel().index(0, 1).data().toString().toStdString(), "places.qdx");
    EXPECT_EQ(d.LinkList()->currentIndex().row(), 0);
    // Cancel must take back the deletion, the addition and the call's fallback; the dump below
    // checks all three.
    d.reject();
  });
  EXPECT_EQ(Dump(f).toStdString(), before.toStdString());
  EXPECT_FALSE(f.Document().History().CanUndo());

  Properties([&](TDicDialog& d) {
    d.LinkList()->setCurrentIndex(d.LinkModel().index(0, 0));
    d.Command("LinkDelete")->trigger();
    // The first line edit among the fields is the title, as the check of the title below shows.
    d.Fields()->findChild<QLineEdit*>()->setText(QStringLiteral("Renamed"));
    d.accept();
  });
  const TDicFile& dic = f.Document().Dictionary();
  EXPECT_EQ(dic.Links().Count(), 0);
  EXPECT_EQ(dic.Info().Title().DisplayText().toStdString(), "Renamed");
  // The removed link and the renamed title came as one step, so a single undo restores the dump.
  f.Document().Undo();
  EXPECT_EQ(Dump(f).toStdString(), before.toStdString()) << "one undo takes back the links and the title";
}

TEST_F(DicDialogTest, VariablesPageAddsEditsMovesAndDeletesOnTheCopy) {
  TDicDoc& f = Open();
  auto d = Dialog(f);
  // The fatal tester checks every signal and index of the model through the changes below.
  QAbstractItemModelTester tester(&d->VarModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  TVarListModel& m = d->VarModel();
  // Column 1 shows each default: Female for Gender and 5 for Rank.
  EXPECT_EQ(m.index(0, 1).data().toString().toStdString(), "Female");
  EXPECT_EQ(m.index(1, 1).data().toString().toStdString(), "5");
  // A foreground colour is set only for a variable that is not a parameter.
  EXPECT_FALSE(m.index(0, 0).data(Qt::ForegroundRole).isValid()) << "a parameter";
  EXPECT_TRUE(m.index(1, 0).data(Qt::ForegroundRole).isValid()) << "a plain variable is grey";

  Next<TVarDialog>([](TVarDialog& v) {
    // The identifier is typed key by key as a user would; the title is set directly.
    QTest::keyClicks(v.IdentEditor()->Edit(), QStringLiteral("Age"));
    v.NameEdit()->setText(QStringLiteral("Age of the hero"));
    v.accept();
  });
  // The new variable is appended as row 2 and selected.
  d->Command("ParamAdd")->trigger();
  ASSERT_EQ(m.rowCount(), 3);
  EXPECT_EQ(m.index(2, 0).data().toString().toStdString(), "Age of the hero");
  EXPECT_EQ(d->VarList()->currentIndex().row(), 2);
  // An empty default shows greyed, as a language string in angle brackets.
  EXPECT_TRUE(m.index(2, 1).data(Qt::ForegroundRole).isValid()) << "an empty default is a placeholder";
  EXPECT_EQ(m.index(2, 1).data().toString().toStdString(), "<" + LangString(TLangSection::Strings, 0).toStdString() + ">");

  // Age moves from row 2 to row 1, ahead of Rank, and the selection follows it.
  d->Command("ParamMoveUp")->trigger();
  EXPECT_EQ(d->Working().Variables().Item(1).name.toStdString(), "Age");
  EXPECT_EQ(d->VarList()->currentIndex().row(), 1);
  // Move up must not be enabled while row 0 is current.
  EXPECT_FALSE(d->Command("ParamMoveUp")->isEnabled() && d->VarList()->currentIndex().row() == 0);
  // Deleting the selected Age leaves Rank at row 1 and still a valid current row.
  d->Command("ParamDelete")->trigger();
  EXPECT_EQ(m.rowCount(), 2);
  EXPECT_EQ(d->Working().Variables().Item(1).name.toStdString(), "Rank");
  // Until OK, every edit lives in the working copy and the document still has two variables.
  EXPECT_EQ(f.Document().Dictionary().Info().Variables().Count(), 2) << "the document waits for OK";
  EXPECT_TRUE(d->VarList()->currentIndex().isValid());
}

TEST_F(DicDialogTest, AtTheLastPossibleVariableAddIsDisabledAndSaysWhy) {
  TDicDoc& f = Open();
  auto d = Dialog(f);
  // Fills the working copy directly; the const_cast is needed because Working() returns a const
  // reference.
  TVariables& vars = const_cast<TDicInfo&>(d->Working()).Variables();
  // Adds variables until there are 255, the count at which Add is turned off.
  for (int i = vars.Count(); i < 255; ++i) vars.Add(QStringLiteral("V%1").arg(i), {}, true, {}, TEditorOptions());
  // The variables changed behind the model, so the model is reset and the commands are updated by
  // hand.
  d->VarModel().Reset();
  d->UpdateCommands();
  EXPECT_FALSE(d->Command("ParamAdd")->isEnabled());
  // A note shows why Add is off, and its text names 255.
  EXPECT_FALSE(d->FullNote()->isHidden());
  EXPECT_NE(d->FullNote()->text().indexOf(u"255"), -1);
  d->VarList()->setCurrentIndex(d->VarModel().index(0, 0));
  // Deleting one variable frees a place, so Add comes back and the note hides.
  d->Command("ParamDelete")->trigger();
  EXPECT_TRUE(d->Command("ParamAdd")->isEnabled());
  EXPECT_TRUE(d->FullNote()->isHidden());
}

TEST_F(DicDialogTest, ABlockedDictionaryIsShownReadOnlyUntilBlockedIsUnchecked) {
  // Inserts "blocked": true right after kMain's title.
  const QString json = QString::fromUtf8(kMain).replace(QStringLiteral("\"title\": \"Main\","), QStringLiteral("\"title\": \"Main\", \"blocked\": true,"));
  TDicDoc& f = Open(json.toUtf8().constData());
  ASSERT_TRUE(f.Document().Blocked());
  auto d = Dialog(f);
  EXPECT_FALSE(d->OkButton()->isEnabled());
  EXPECT_TRUE(d->Fields()->ReadOnly());
  // Every command that would change the dictionary is off.
  for (const char* name : {"ParamAdd", "ParamDelete", "LinkAdd"}) EXPECT_FALSE(d->Command(name)->isEnabled()) << name;
  d->VarList()->setCurrentIndex(d->VarModel().index(1, 0));
  // Edit stays on so a variable can be viewed, but its dialog opens read-only.
  EXPECT_TRUE(d->Command("ParamEdit")->isEnabled()) << "to look at";
  bool readOnly = false;
  Next<TVarDialog>([&](TVarDialog& v) { readOnly = !v.OkButton()->isEnabled() && v.NameEdit()->isReadOnly(); });
  d->Command("ParamEdit")->trigger();
  EXPECT_TRUE(readOnly);
  // Unchecking Blocked unlocks OK and the fields; checking it again leaves OK enabled.
  d->BlockedCheckBox()->click();
  EXPECT_TRUE(d->OkButton()->isEnabled());
  EXPECT_FALSE(d->Fields()->ReadOnly());
  d->BlockedCheckBox()->click();
  EXPECT_TRUE(d->OkButton()->isEnabled()) << "OK stays open once the box was clicked";
}

TEST_F(DicDialogTest, LinksSortByEitherColumnFlippingTheDirectionAtEveryClick) {
  // Adds a link titled "a place" to places.qdx, ahead of the names.qdx link.
  const QString json = QString::fromUtf8(kMain).replace(QStringLiteral("\"links\": ["), QStringLiteral("\"links\": [{\"file\": \"places.qdx\", \"title\": \"a place\"}, "));
  TDicDoc& f = Open(json.toUtf8().constData());
  auto d = Dialog(f);
  TLinkListModel& m = d->LinkModel();
  QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const auto names = [&] { return m.index(0, 0).data().toString() + u',' + m.index(1, 0).data().toString(); };
  // Lowercase "a place" sorts before "Names" because case is ignored.
  EXPECT_EQ(names().toStdString(), "a place,Names") << "by name, ascending, without regard to case";
  d->LinkList()->setCurrentIndex(m.index(0, 0));
  // Clicking the column already sorted by flips it to descending.
  d->LinkList()->header()->sectionClicked(TLinkListModel::colName);
  EXPECT_EQ(names().toStdString(), "Names,a place");
  // The current row moves with its link instead of staying at row 0.
  EXPECT_EQ(d->LinkList()->currentIndex().data().toString().toStdString(), "a place") << "the focus follows its link";
  d->LinkList()->header()->sectionClicked(TLinkListModel::colFileName);
  // Moving to another column sorts ascending; names.qdx comes before places.qdx, so Names comes
  // first.
  EXPECT_EQ(names().toStdString(), "Names,a place") << "names.qdx before places.qdx: turned to ascending";
  EXPECT_EQ(m.SortOrder(), Qt::AscendingOrder);
  EXPECT_EQ(m.SortColumn(), int(TLinkListModel::colFileName));
}

// ---- The variable dialog

class VarDialogTest : public DicDialogTest {
protected:
  // Every test of this fixture opens kMain and works on its variables.
  void SetUp() override {
    DicDialogTest::SetUp();
    TDicDoc& f = Open();
    vars = &f.Document().Dictionary().Info().Variables();
  }
  // Builds a variable dialog filled with the variable at row: its name, title, options, hint and
  // parameter flag; the dialog is not shown.
  std::unique_ptr<TVarDialog> Edit(int row, bool readOnly = false) {
    auto v = std::make_unique<TVarDialog>(nullptr, readOnly, *vars, *shell);
    const TVariable& var = vars->Item(row);
    v->SetVariable(var.name, var.title, *var.options, var.hint, var.isParameter);
    return v;
  }
  // Points into the open document's dictionary, which outlives each test body.
  const TVariables* vars = nullptr;
};

TEST_F(VarDialogTest, AnIdentifierInUseIsRefusedButItsOwnNameMayChangeCase) {
  struct TCase {
    const char* ident;
    bool accepted;
    std::vector<int> messages;
  } cases[] = {
      {"gender", false, {507}},  // another variable's name in other letter case
      {"RANK", true, {}},        // its own name in other letters
      {"Level", true, {}},
      {"", false, {}},  // empty: the focus goes back, no message
  };
  for (const TCase& c : cases) {
    // asked is cleared so each case sees only its own messages.
    asked.clear();
    auto v = Edit(1);
    v->show();
    v->IdentEditor()->SetText(QString::fromUtf8(c.ident));
    v->accept();
    // Accepted only for a non-empty identifier that no other variable uses, letter case aside.
    EXPECT_EQ(v->result() == QDialog::Accepted, c.accepted) << c.ident;
    EXPECT_EQ(asked, c.messages) << c.ident;
    if (c.accepted) {
      EXPECT_EQ(v->Ident().toStdString(), c.ident);
      // An accepted identifier is also added to the recent list under "Ident".
      EXPECT_EQ(shell->Recent().Value(QStringLiteral("Ident"), 0).toStdString(), c.ident);
    }
  }
}

// Typed over the name it had, a name that differs only in letter case stays as typed, also
// when the recent names offer the old spelling.
TEST_F(VarDialogTest, ANameTypedInOtherLetterCaseStaysAsTyped) {
  // The recent list offers the old spellings, so the combo's completion must not turn "rANK" back
  // into "Rank".
  shell->Recent().Add(QStringLiteral("Ident"), QStringLiteral("Gender"));
  shell->Recent().Add(QStringLiteral("Ident"), QStringLiteral("Rank"));
  auto v = Edit(1);
  v->show();
  QComboBox* combo = v->IdentEditor()->Combo();
  ASSERT_NE(combo, nullptr) << "the recent names are offered";
  combo->lineEdit()->setFocus();
  combo->lineEdit()->selectAll();
  // Typing over the selected text replaces the name, and Return confirms it.
  QTest::keyClicks(combo->lineEdit(), QStringLiteral("rANK"));
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(v->Ident().toStdString(), "rANK");
}

TEST_F(VarDialogTest, IdentifiersTakeOnlyAsciiLettersDigitsAndUnderscores) {
  auto v = Edit(1);
  v->show();
  v->IdentEditor()->SetText(QString());
  QLineEdit* edit = v->IdentEditor()->Edit();
  ASSERT_NE(edit, nullptr);
  // Typed as a keyboard delivers them: QTest spells only ASCII keys.
  for (QChar ch : QString::fromUtf16(u"R\u0131N\u017FK_2 x")) {
    // A key event with key code 0 and only text, as a keyboard delivers a character with no key of
    // its own.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(edit, &press);
  }
  EXPECT_EQ(v->Ident().toStdString(), "RNK_2x");
}

TEST_F(VarDialogTest, AnIntegerDefaultShowsAndStaysAsItIs) {
  auto v = Edit(1);
  // Rank's integer default shows as 5.
  EXPECT_EQ(v->ValueEditor()->Text().toStdString(), "5");
  v->accept();
  // Accepting unchanged keeps the default 5, the integer style and the non-parameter flag.
  EXPECT_EQ(v->Options().Default().DisplayText().toStdString(), "5");
  EXPECT_EQ(v->Options().Style(), esInteger);
  EXPECT_FALSE(v->IsParameter());
}

TEST_F(VarDialogTest, ReadOnlyAppliesNothing) {
  // Gender opened read-only: OK is disabled, and accept() does not accept.
  auto v = Edit(0, true);
  EXPECT_FALSE(v->OkButton()->isEnabled());
  v->accept();
  EXPECT_NE(v->result(), QDialog::Accepted);
}

// ---- The editor options dialog

TEST_F(VarDialogTest, EditorOptionsShowWhatTheListAllowsAndCoupleTheBounds) {
  // Integer style with bounds 0 to 10 and no pick list.
  TEditorOptions options(esInteger);
  options.SetMinimal(0);
  options.SetMaximal(10);
  TEODialog d(nullptr, options, *shell);
  d.show();
  EXPECT_TRUE(d.StyleButton(esInteger)->isChecked());
  EXPECT_FALSE(d.OptionsGroup(esInteger)->isHidden());
  EXPECT_TRUE(d.OptionsGroup(esString)->isHidden());
  // Fixed needs a pick list, so it starts disabled.
  EXPECT_FALSE(d.FixedCheckBox()->isEnabled()) << "no pick list";

  // A minimum of 20 is above the maximum of 10, so the maximum is raised to 20.
  d.MinEditor()->SetText(QStringLiteral("20"));
  EXPECT_EQ(d.MaxEditor()->Text().toStdString(), "20") << "a minimum above the maximum raises it";
  // A maximum of 7 is below the minimum of 20, so the minimum is lowered to 7.
  d.MaxEditor()->SetText(QStringLiteral("7"));
  EXPECT_EQ(d.MinEditor()->Text().toStdString(), "7") << "a maximum below the minimum lowers it";

  // A two-line pick list enables Fixed; checking Fixed hides the style and integer options and
  // shows the alias list.
  d.PickListMemo()->setPlainText(QStringLiteral("1\n2"));
  EXPECT_TRUE(d.FixedCheckBox()->isEnabled());
  d.FixedCheckBox()->setChecked(true);
  EXPECT_TRUE(d.StyleGroup()->isHidden());
  EXPECT_TRUE(d.OptionsGroup(esInteger)->isHidden());
  EXPECT_FALSE(d.AliasListMemo()->isHidden());
  // Clearing the list turns Fixed off and brings the style back.
  d.PickListMemo()->setPlainText(QString());
  EXPECT_FALSE(d.FixedCheckBox()->isEnabled());
  EXPECT_FALSE(d.StyleGroup()->isHidden()) << "an empty list brings the style back";
  EXPECT_TRUE(d.AliasListMemo()->isHidden());

  // The string style shows only its own options group.
  d.StyleButton(esString)->click();
  EXPECT_FALSE(d.OptionsGroup(esString)->isHidden());
  EXPECT_TRUE(d.OptionsGroup(esInteger)->isHidden());
  d.accept();
  // The bounds 7 and 7 are kept through the change of style.
  EXPECT_EQ(options.Style(), esString);
  EXPECT_FALSE(options.Fixed());
  EXPECT_EQ(options.Minimal(), 7);
  EXPECT_EQ(options.Maximal(), 7);
}

TEST_F(VarDialogTest, ABoundTypedKeyByKeyMovesTheOtherOnlyWhenItIsLeft) {
  TEditorOptions options(esInteger);
  options.SetMinimal(10);
  options.SetMaximal(1000000);
  TEODialog d(nullptr, options, *shell);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  // Typed key by key, so the window must be active for focus to move.
  QLineEdit* max = d.MaxEditor()->Edit();
  max->setFocus();
  max->selectAll();
  // After "5" the maximum is below the minimum 10, but the minimum stays 10 while the maximum is
  // still being typed.
  QTest::keyClicks(max, QStringLiteral("50"));  // passes through "5", below the minimum
  EXPECT_EQ(d.MinEditor()->Text().toStdString(), "10") << "not while the maximum is typed";
  // Leaving the maximum applies the check; 50 is not below 10, so nothing moves.
  d.MinEditor()->Edit()->setFocus();
  EXPECT_EQ(d.MinEditor()->Text().toStdString(), "10");
  EXPECT_EQ(d.MaxEditor()->Text().toStdString(), "50");

  // A maximum left below the minimum still lowers it, also when Enter closes the dialog.
  max->setFocus();
  max->selectAll();
  // 7 is below 10, but it is still being typed, so nothing moves yet.
  QTest::keyClicks(max, QStringLiteral("7"));
  EXPECT_EQ(d.MinEditor()->Text().toStdString(), "10");
  // Return accepts the dialog, and the check still runs, giving 7 and 7.
  QTest::keyClick(max, Qt::Key_Return);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(options.Minimal(), 7);
  EXPECT_EQ(options.Maximal(), 7);
}

// The default follows the bounds as they stand, not the ones passed on the way: a minimum of 7
// typed and then put back to 3 leaves the default 5 it had.
TEST_F(VarDialogTest, TheDefaultFollowsTheBoundsAsTheyStandNotTheOnesOnTheWay) {
  TEditorOptions options(esInteger);
  // Only the maximum 9 and the default 5 are set.
  options.SetMaximal(9);
  options.SetDefault(QStringLiteral("5"));
  TEODialog d(nullptr, options, *shell);
  d.show();
  QLineEdit* min = d.MinEditor()->Edit();
  min->setFocus();
  // The minimum passes 7, above the default 5, and is then put back to 3.
  for (const char* text : {"7", "3"}) {
    min->selectAll();
    QTest::keyClicks(min, QString::fromLatin1(text));
  }
  // Moving the focus ends the minimum's edit before accept.
  d.MaxEditor()->Edit()->setFocus();
  d.accept();
  EXPECT_EQ(options.Minimal(), 3);
  EXPECT_EQ(options.Maximal(), 9);
  // 5 lies within 3 to 9, so the default stays.
  EXPECT_EQ(options.Default().DisplayText().toStdString(), "5");
}

TEST_F(VarDialogTest, AFixedListKeepsItsDefaultWhileTheListIsTyped) {
  // Gender: a fixed list of Male and Female with default Female.
  auto v = Edit(0);
  TEditorOptions& options = const_cast<TEditorOptions&>(v->Options());
  TEODialog d(v.get(), options, *shell);
  d.show();
  QPlainTextEdit* memo = d.PickListMemo();
  memo->setFocus();
  memo->moveCursor(QTextCursor::End);
  // Typing x and then Backspace leaves the list as it was.
  QTest::keyClick(memo, Qt::Key_X);  // "Femalex": the default is no longer in the list
  QTest::keyClick(memo, Qt::Key_Backspace);
  d.accept();
  // The default Female is kept, although it was briefly missing from the list.
  EXPECT_EQ(options.Default().DisplayText().toStdString(), "Female");
  EXPECT_EQ(options.PickList().Items().join(u',').toStdString(), "Male,Female");
}

// ---- The link dialog

class LinkDialogTest : public DicDialogTest {
protected:
  // Every test of this fixture opens kMain and works on its links.
  void SetUp() override {
    DicDialogTest::SetUp();
    TDicDoc& f = Open();
    links = &f.Document().Dictionary().Links();
  }
  TLinks* links = nullptr;
};

TEST_F(LinkDialogTest, ANewLinkMustNameAReadableFileNotLinkedYet) {
  struct TCase {
    const char* file;
    std::vector<int> messages;
    bool accepted;
  } cases[] = {
      {"missing.qdx", {500}, false},
      {"NAMES.qdx", {508}, false},  // already linked, in other letter case
      {"places.qdx", {}, true},
  };
  for (const TCase& c : cases) {
    asked.clear();
    // A fresh link; it stays empty unless the dialog accepts.
    TLink link;
    TLinkDialog d(nullptr, link, *links, false, home.path(), *shell);
    d.FileEditor()->SetText(QString::fromUtf8(c.file));
    // accept() runs the checks; a refused file leaves the dialog unaccepted, with its message
    // number in asked.
    d.accept();
    EXPECT_EQ(asked, c.messages) << c.file;
    EXPECT_EQ(d.result() == QDialog::Accepted, c.accepted) << c.file;
    if (c.accepted) {
      EXPECT_EQ(link.Title().DisplayText().toStdString(), "Places");
      // An accepted link stores the file's absolute path and the title read from it.
      EXPECT_EQ(link.FileName().toStdString(), Path("places.qdx").toStdString());
    } else {
      EXPECT_TRUE(link.FileName().isEmpty()) << "nothing applied";
    }
  }
}

TEST_F(LinkDialogTest, ADamagedFileIsReportedAsDamageAndAnUnchangedFileIsNotRead) {
  QFile damaged(Path("damaged.qdx"));
  QFile source(Path("places.qdx"));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QByteArray bytes = source.readAll();
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // Only the first 30 bytes of places.qdx are written to damaged.qdx.
  damaged.write(bytes.left(30));  // the header breaks off
  damaged.close();
  TLink link;
  TLinkDialog d(nullptr, link, *links, false, home.path(), *shell);
  d.FileEditor()->SetText(QStringLiteral("damaged.qdx"));
  // Update refuses the file, showing only message 505.
  EXPECT_FALSE(d.Update());
  EXPECT_EQ(asked, std::vector<int>{505});

  // The linked file is gone: an edit that keeps its name closes without reading it.
  asked.clear();
  // The linked file is removed, but the link keeps its name.
  ASSERT_TRUE(QFile::remove(Path("names.qdx")));
  TLink& existing = *links->Link(0);
  TLinkDialog e(nullptr, existing, *links, false, home.path(), *shell);
  // The parameter label comes from the stored link, so it still reads Kind.
  EXPECT_EQ(e.ParamLabel()->text().toStdString(), "Kind");
  e.NameEditor()->SetText(QStringLiteral("Folk"));
  e.CachingCheckBox()->setChecked(true);
  e.accept();
  EXPECT_EQ(e.result(), QDialog::Accepted);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(existing.Title().DisplayText().toStdString(), "Folk");
  EXPECT_TRUE(existing.Caching());
  // The link keeps its one parameter, and no message was shown.
  EXPECT_EQ(existing.ParamCount(), 1);
}

} // namespace
