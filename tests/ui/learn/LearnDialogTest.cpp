// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "shell/Docs.h"
#include "ui/WindowFixture.h"
#include "ui/learn/LearnDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace gs;

namespace {

// Fixture that reaches the dialog's widgets by their object names, with paths under the fixture's
// home folder.
class LearnDialogTest : public WindowTest {
protected:
  template <class T>
  static T* Field(QDialog& d, const char* name) {
    T* w = d.findChild<T*>(QString::fromLatin1(name));
    // EXPECT instead of ASSERT, because gtest's ASSERT macros only compile in functions returning
    // void. The failure message names the widget that was looked for.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static QString Status(QDialog& d) { return Field<QLabel>(d, "status")->text(); }
  QString Path(const char* name) const { return QDir(home.path()).filePath(QString::fromUtf8(name)); }
  // Waits until the dialog read the examples again after a change.
  static void Settle() { QTest::qWait(300); }
};

// Eleven names with one blank line among them, Bangor given twice, and a final newline. That
// leaves 9 distinct examples.
const char kTowns[] = "Aberaeron\nAberdare\n\nAbergele\nBangor\nBrecon\nBangor\nCardigan\nConwy\nDenbigh\nHarlech\n";

} // namespace

TEST_F(LearnDialogTest, TypedLinesAreCountedAndLearnt) {
  TLearnDialog dialog(nullptr, home.path());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // A freshly opened dialog has no text, so it reports every line as blank.
  EXPECT_EQ(Status(dialog).toStdString(), "The examples cannot be learnt from: there is no example: every line is blank.");
  EXPECT_TRUE(Field<QRadioButton>(dialog, "fromText")->isChecked());
  // The file field is disabled while typed text is the chosen source.
  EXPECT_FALSE(Field<QLineEdit>(dialog, "file")->isEnabled());
  // The dictionary is proposed in the folder given.
  EXPECT_EQ(Field<QLineEdit>(dialog, "target")->text(), Path("Examples.qdx"));
  QPlainTextEdit* text = Field<QPlainTextEdit>(dialog, "text");
  text->setFocus();
  // Typed as a user types: each line, then Return.
  for (const QString& line : QString::fromLatin1(kTowns).split(u'\n')) {
    QTest::keyClicks(text, line);
    QTest::keyClick(text, Qt::Key_Return);
  }
  Settle();
  EXPECT_EQ(Status(dialog).toStdString(), "Examples read: 9. Ignored: blank lines 2, duplicates 1.");
  // Order 1 is what the hint below reports as each letter following the 1 before.
  Field<QSpinBox>(dialog, "order")->setValue(1);
  QTest::keyClicks(Field<QLineEdit>(dialog, "title"), "Welsh towns");
  // The button box has no object name, so it is found under the empty name.
  Field<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.ResultFile(), Path("Examples.qdx"));
  // No message was raised while learning.
  EXPECT_TRUE(asked.empty());
  TDicFile dic;
  dic.LoadFromFile(Path("Examples.qdx"));
  EXPECT_EQ(dic.Info().Title().DisplayText(), "Welsh towns");
  EXPECT_TRUE(dic.Info().Hint().DisplayText().startsWith("Learnt from 9 examples (typed lines): each letter follows the 1 before"));
  // Splitting gives 10 parts, which matches 9 examples written one per line, each ending in a
  // newline.
  EXPECT_EQ(ReadFile(Path("Examples.examples.txt")).split('\n').size(), 10);
}

TEST_F(LearnDialogTest, AListFileProposesItsDictionaryBesideIt) {
  WriteFile(Path("towns.txt"), kTowns);
  TLearnDialog dialog(nullptr, home.path());
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  // Alt+F chooses the file, Browse asks for it.
  QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
  // A button's letter clicks it after a short animation.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Field<QRadioButton>(dialog, "fromFile")->isChecked(); }));
  EXPECT_TRUE(Field<QLineEdit>(dialog, "file")->isEnabled());
  dialogs.open = {Path("towns.txt")};
  Field<QPushButton>(dialog, "browseFile")->click();
  // Browse used the fixture's file dialog exactly once and took the path queued in dialogs.open.
  EXPECT_EQ(dialogs.opened, 1);
  EXPECT_EQ(Field<QLineEdit>(dialog, "file")->text(), Path("towns.txt"));
  Settle();
  // Read from the file, the text's final newline only ends the last name, so just the inner blank
  // line is counted.
  EXPECT_EQ(Status(dialog).toStdString(), "Examples read: 9. Ignored: blank lines 1, duplicates 1.");
  // The target is proposed beside the list, with the list's base name: towns.txt gives towns.qdx.
  EXPECT_EQ(Field<QLineEdit>(dialog, "target")->text(), Path("towns.qdx"));
  // A file that is not there.
  Field<QLineEdit>(dialog, "file")->setText(Path("none.txt"));
  Settle();
  // The message names only the file name, not the folder.
  EXPECT_EQ(Status(dialog).toStdString(), "File \"none.txt\" was not found. Make sure the filename is correct.");
  Field<QLineEdit>(dialog, "file")->setText(Path("towns.txt"));
  // Save as chosen in the file dialog stays when the list changes.
  dialogs.save = Path("welsh.qdx");
  // Browse for the target takes the path queued in dialogs.save.
  Field<QPushButton>(dialog, "browseTarget")->click();
  // Setting the list again would normally propose a new target. A target chosen in the file dialog
  // must survive it.
  Field<QLineEdit>(dialog, "file")->setText(Path("towns.txt"));
  EXPECT_EQ(Field<QLineEdit>(dialog, "target")->text(), Path("welsh.qdx"));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  TDicFile dic;
  dic.LoadFromFile(Path("welsh.qdx"));
  // With no title typed, the list's base name becomes the title.
  EXPECT_EQ(dic.Info().Title().DisplayText(), "towns");
  // The examples file is named after the target, so welsh.qdx gives welsh.examples.txt.
  EXPECT_TRUE(QFileInfo::exists(Path("welsh.examples.txt")));
}

TEST_F(LearnDialogTest, BadExamplesAndRefusedReplacementsWriteNothing) {
  TLearnDialog dialog(nullptr, home.path());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QPlainTextEdit* text = Field<QPlainTextEdit>(dialog, "text");
  struct TCase {
    QString lines;
    std::string status;
  };
  const TCase cases[] = {
      {"", "The examples cannot be learnt from: there is no example: every line is blank."},
      {"Anna\nB\u0007b\n", "The examples cannot be learnt from: this is not a text file: line 2 holds the control character U+0007."},
      {"Anna\n" + QString(1001, u'x'), "The examples cannot be learnt from: line 2 is 1001 characters long; an example may have at most 1000."},
  };
  for (const TCase& c : cases) {
    text->setPlainText(c.lines);
    asked.clear();
    dialog.accept();  // OK reads the examples again at once
    EXPECT_EQ(Status(dialog).toStdString(), c.status);
    // Each failure raises exactly one message, keeps the dialog open and writes no dictionary.
    EXPECT_EQ(asked, std::vector<int>{msgLearnFailed});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(QFileInfo::exists(Path("Examples.qdx")));
  }
  // An existing dictionary is replaced only with consent.
  text->setPlainText(QString::fromLatin1(kTowns));
  // A file already at the proposed target, whose content must survive a refused replacement.
  WriteFile(Path("Examples.qdx"), "mine");
  asked.clear();
  dialog.accept();
  // The replacement question is asked. With the answer in force before it is set below, neither
  // the dictionary nor the examples file is written.
  EXPECT_EQ(asked, std::vector<int>{msgLearnReplace});
  EXPECT_EQ(ReadFile(Path("Examples.qdx")), "mine");
  EXPECT_FALSE(QFileInfo::exists(Path("Examples.examples.txt")));
  EXPECT_TRUE(dialog.isVisible());
  // From here on every question is answered Yes, so the second accept replaces the file.
  answer = [](int) { return TMsgAnswer::Yes; };
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  TDicFile dic;
  dic.LoadFromFile(Path("Examples.qdx"));
  EXPECT_EQ(dic.Root().Count(), 2);
}

// File, New, Dictionary from Examples...: the dictionary written opens in the editor.
TEST_F(LearnDialogTest, TheMenuItemOpensTheNewDictionary) {
  QAction* item = Window().Commands()["NewFromExamples"];
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "Dictionary from &Examples...");
  bool seen = false;
  // The callback fills in the dialog as it opens and clicks OK. trigger therefore returns only
  // after the dialog has closed.
  WhenDialogOpens([&](QDialog& d) {
    seen = true;
    EXPECT_EQ(d.windowTitle(), "Dictionary from Examples");
    Field<QPlainTextEdit>(d, "text")->setPlainText(QString::fromLatin1(kTowns));
    Field<QLineEdit>(d, "target")->setText(Path("towns.qdx"));
    Field<QDialogButtonBox>(d, "")->button(QDialogButtonBox::Ok)->click();
  });
  item->trigger();
  EXPECT_TRUE(seen);
  TDocument* active = Window().Documents().Active();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->Kind(), ftDictionary);
  EXPECT_EQ(active->FileName(), Path("towns.qdx"));
  // The written dictionary is opened from disk, so it starts unmodified.
  EXPECT_FALSE(active->Modified());
}
