// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramState.h"
#include "shell/Buffers.h"
#include "shell/ConDocument.h"
#include "platform/Text.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// The text an item shows when the window knows nothing more of it: its name.
QString ByName(const TItem& item) {
  return item.Name().DisplayText();
}


// Returns a TLangStr holding the text in the current language, so DisplayText gives that text
// back.
TLangStr Text(const char* text) {
  TLangStr s;
  s.SetCurrentText(QString::fromUtf8(text));
  return s;
}

// The tree as text: names (file names for unnamed files), "~" before hidden items, children
// in brackets.
QString Shape(const TItem& parent) {
  QStringList parts;
  for (int i = 0; i < parent.ChildCount(); ++i) {
    const TItem& c = parent.Child(i);
    QString part = (c.Hidden() ? QStringLiteral("~") : QString()) +
                   (c.Name().IsEmpty() ? c.FileName() : c.Name().DisplayText());
    // A hint is appended after "?", as in "c?note".
    if (!c.Hint().IsEmpty()) part += u'?' + c.Hint().DisplayText();
    if (c.Kind() == ikFolder) part += u'[' + Shape(c) + u']';
    parts << part;
  }
  return parts.join(u',');
}

// Five files a to e at the root, saved.
void Fill(TConDocument& doc) {
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    auto item = std::make_unique<TItem>(ikFile);
    item->SetName(Text(name));
    item->SetFileName(QStringLiteral("/f/%1.qcu").arg(QString::fromUtf8(name)));
    doc.Container().Root().AddChild(std::move(item));
  }
  // Marking the filled tree saved makes it the starting point, so an undo that returns to it lands
  // on the saved position.
  doc.History().MarkSaved();
}

class ConDocumentTest : public ::testing::Test {
protected:
  void SetUp() override { Fill(doc); }
  // The copy buffer is shared by all documents, so it is emptied after each test to keep copies
  // from leaking into the next one.
  void TearDown() override { ConBuffer().Clear(); }
  TItem& Root() { return doc.Container().Root(); }
  TItem& At(int index) { return Root().Child(index); }
  QString Tree() { return Shape(Root()); }

  TConDocument doc;
};

// Every command as one step: done, undone and redone.
TEST(ConDocumentSteps, EveryChangeIsOneStepThatUndoesAndRedoes) {
  using TChange = std::function<void(TConDocument&, TItem& root)>;
  struct TCase {
    const char* what;
    TChange prepare, change;
    QString after;
  };
  const TChange none = [](TConDocument&, TItem&) {};
  // InsertFiles with false places the new files after the focused item, or at the top of the root
  // when nothing is focused; with true, as in later tests, they go into the focused folder.
  const TCase cases[] = {
      {"three siblings after the second of five", none,
       [](TConDocument& d, TItem& r) { d.InsertFiles(&r.Child(1), {"x", "y", "z"}, false); }, "a,b,x,y,z,c,d,e"},
      {"siblings with nothing focused", none, [](TConDocument& d, TItem&) { d.InsertFiles(nullptr, {"x"}, false); },
       "x,a,b,c,d,e"},
      {"a folder after the last", none, [](TConDocument& d, TItem& r) { d.InsertFolder(&r.Child(4), "New Folder"); },
       "a,b,c,d,e,New Folder[]"},
      {"move up", none, [](TConDocument& d, TItem& r) { d.MoveUp(r.Child(2)); }, "a,c,b,d,e"},
      {"move down", none, [](TConDocument& d, TItem& r) { d.MoveDown(r.Child(0)); }, "b,a,c,d,e"},
      {"rename", none, [](TConDocument& d, TItem& r) { d.Rename(r.Child(0), "alpha"); }, "alpha,b,c,d,e"},
      {"hide two", none, [](TConDocument& d, TItem& r) { d.SetHidden({&r.Child(1), &r.Child(3)}, true); }, "a,~b,c,~d,e"},
      {"the item dialog", none, [](TConDocument& d, TItem& r) { d.ApplyItem(r.Child(4), Text(""), "/g/e.txt", true); },
       "a,b,c,d,~/g/e.txt"},
      {"delete", none, [](TConDocument& d, TItem& r) { d.DeleteItems({&r.Child(0), &r.Child(4)}); }, "b,c,d"},
      {"hint", none, [](TConDocument& d, TItem& r) { d.SetHint(r.Child(2), Text("note")); }, "a,b,c?note,d,e"},
      {"sort by name",
       [](TConDocument& d, TItem& r) {
         // These names are the sort's worked example: "9" comes before "10" because numbers
         // compare by value, then "1a", "A" and "b" follow.
         const char* names[] = {"10", "9", "b", "A", "1a"};
         for (int i = 0; i < 5; ++i) d.Rename(r.Child(i), names[i]);
       },
       [](TConDocument& d, TItem& r) { d.SortByName(r.Child(0), ByName); }, "9,10,1a,A,b"},
      {"properties", none, [](TConDocument& d, TItem&) {
         TConInfo blocked;
         blocked.Assign(d.Container().Info());
         // Only the blocked flag changes, so the shape stays the same and only the Blocked check
         // after the undo shows the step.
         blocked.SetBlocked(true);
         d.AssignHeader(blocked);
       }, "a,b,c,d,e"},
  };
  for (const TCase& c : cases) {
    TConDocument doc;
    Fill(doc);
    TItem& root = doc.Container().Root();
    c.prepare(doc, root);
    // Marking saved after the preparation keeps its renames out of the count, so one undo of the
    // change must land exactly on the saved position.
    doc.History().MarkSaved();
    const QString before = Shape(root);
    const bool blocked = doc.Blocked();
    c.change(doc, root);
    EXPECT_EQ(Shape(root), c.after) << c.what;
    // Position equal to count means nothing is left to redo after the change.
    EXPECT_EQ(doc.History().StepPosition(), doc.History().StepCount()) << c.what;
    doc.Undo();
    EXPECT_EQ(Shape(root), before) << c.what;
    EXPECT_EQ(doc.Blocked(), blocked) << c.what;
    // Had the change made more than one step, a single undo would stop short of the saved
    // position.
    EXPECT_TRUE(doc.History().AtSavedPosition()) << c.what << ": one step";
    doc.Redo();
    EXPECT_EQ(Shape(root), c.after) << c.what;
  }
}

TEST_F(ConDocumentTest, SortingByFileNameFallsBackToTheNames) {
  // These two file names differ only in case.
  doc.ApplyItem(At(0), Text("z"), "/f/same.qcu", false);
  doc.ApplyItem(At(1), Text("y"), "/f/Same.qcu", false);
  // File names sort case-insensitively: "/f/c.qcu", "/f/d.qcu" and "/f/e.qcu" come before both
  // "same" names, which tie and fall back to the item names, "y" before "z"; an ordinal compare
  // would have put "/f/Same.qcu" first.
  doc.SortByFileName(At(0));
  EXPECT_EQ(Tree(), "c,d,e,y,z");
  doc.Undo();
  EXPECT_EQ(Tree(), "z,y,c,d,e");
}

TEST_F(ConDocumentTest, PasteTargetsAndAHiddenFolderComingBackVisible) {
  TItem* folder = doc.InsertFolder(&At(0), "F");
  doc.InsertFiles(folder, {"in1", "in2"}, true);
  // F and its second file are hidden before copying, so the pastes below can show that copies come
  // back visible.
  doc.SetHidden({folder, &folder->Child(1)}, true);
  EXPECT_EQ(Tree(), "a,~F[in1,~in2],b,c,d,e");
  // The folder has no file name, so it contributes the empty first line before b's name.
  EXPECT_EQ(TConDocument::CopyItems({folder, &At(2)}), "\n/f/b.qcu\n") << "the file names, one a line";
  // The buffer keeps its contents, so this one copy serves all three pastes.
  doc.Paste(nullptr);
  EXPECT_EQ(Tree(), "F[in1,in2],b,a,~F[in1,~in2],b,c,d,e") << "copies are visible, at the top of the root";
  doc.Paste(&Root().Child(3));  // a folder: at the end of its children
  EXPECT_EQ(Shape(Root().Child(3)), "in1,~in2,F[in1,in2],b");
  doc.Paste(&Root().Child(2));  // a file: just after it in its parent
  EXPECT_EQ(Tree().left(28), "F[in1,in2],b,a,F[in1,in2],b,");
  // Three undos take back exactly the three pastes.
  doc.Undo();
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(Tree(), "a,~F[in1,~in2],b,c,d,e");
}

// Items leave and come back through many steps; each has one owner all along (the sanitizer
// build proves no item is freed twice or leaked), and closing with anything pending is clean.
TEST_F(ConDocumentTest, LongSequencesOfEditsUndosAndRedosKeepOneOwner) {
  // With nothing focused, the folder goes to the top of the root.
  TItem* folder = doc.InsertFolder(nullptr, "F");
  doc.InsertFiles(folder, {"1", "2", "3"}, true);
  doc.MoveDown(folder->Child(0));
  doc.DeleteItems({folder});
  doc.Undo();
  doc.Undo();
  doc.Redo();
  doc.SortByName(Root().Child(0), ByName);
  doc.Undo();
  doc.Undo();
  doc.Undo();
  doc.InsertFiles(&At(0), {"new"}, false);  // the redo steps are dropped with their items
  TConDocument::CopyItems({&At(0), &At(1)});
  doc.Paste(&At(1));
  doc.DeleteItems({&At(1), &At(2)});
  doc.Undo();
  // After the three undos only the empty folder F is left of the earlier edits; "new" goes after
  // it, the pasted F and "new" land after "new", and undoing the delete puts both pasted items
  // back.
  EXPECT_EQ(Tree(), "F[],new,F[],new,a,b,c,d,e");
}

TEST(NumbersFirstLess, OneTotalOrder) {
  // The names include a duplicate "10", a negative number, a zero-padded number, a bare "-" and
  // the empty string.
  const QStringList names = {"9", "10", "1a", "A", "", "b", "-3", "007", "a", "-", "10"};
  // A strict weak order: irreflexive, asymmetric, transitive, with transitive incomparability.
  for (const QString& a : names) {
    EXPECT_FALSE(NumbersFirstLess(a, a)) << a.toStdString();
    for (const QString& b : names) {
      if (NumbersFirstLess(a, b)) {
        EXPECT_FALSE(NumbersFirstLess(b, a)) << a.toStdString() << " " << b.toStdString();
      }
      for (const QString& c : names) {
        if (NumbersFirstLess(a, b) && NumbersFirstLess(b, c)) {
          EXPECT_TRUE(NumbersFirstLess(a, c));
        }
        const bool ab = !NumbersFirstLess(a, b) && !NumbersFirstLess(b, a);
        const bool bc = !NumbersFirstLess(b, c) && !NumbersFirstLess(c, b);
        if (ab && bc) {
          EXPECT_TRUE(!NumbersFirstLess(a, c) && !NumbersFirstLess(c, a));
        }
      }
    }
  }
  QStringList sorted = {"9", "10", "1a", "A", ""};
  // stable_sort keeps ties in input order; the expectation shows numbers first by value, then the
  // empty string, then "1a" and "A".
  std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return NumbersFirstLess(a, b); });
  EXPECT_EQ(sorted, (QStringList{"9", "10", "", "1a", "A"}));
}

TEST(HiddenState, AtLeastHalfRoundedToEven) {
  struct TCase {
    int hidden, count;
    bool state;
  };
  // The state is true when at least half the items are hidden, with half rounded to even: for five
  // items 2.5 rounds to 2, so 2 of 5 is true and 1 of 5 false; for three, 1.5 rounds to 2, so 1 of
  // 3 is false; 0 of 1 stays false.
  const TCase cases[] = {{0, 1, false}, {1, 1, true}, {1, 2, true}, {1, 3, false}, {2, 3, true}, {2, 5, true}, {1, 5, false}};
  for (const TCase& c : cases) {
    // The vector owns the items while the list holds only their addresses, so the items stay alive
    // through the call.
    std::vector<std::unique_ptr<TItem>> items;
    TItemList list;
    for (int i = 0; i < c.count; ++i) {
      items.push_back(std::make_unique<TItem>(ikFile));
      items.back()->SetHidden(i < c.hidden);
      list.push_back(items.back().get());
    }
    EXPECT_EQ(TConDocument::HiddenState(list), c.state) << c.hidden << " of " << c.count;
  }
}

} // namespace
