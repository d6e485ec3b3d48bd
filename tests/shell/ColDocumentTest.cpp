// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Buffers.h"
#include "shell/ColDocument.h"

#include "FileSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

using namespace gs;

namespace {

// The whole visible state of a collection, line by line: "text/rating/group/checked/hint".
std::string State(TColDocument& d) {
  // Rows are built in collection order, so State also catches lines that were reordered.
  QStringList rows;
  for (int i = 0; i < d.Collection().Count(); ++i) {
    const TColLine& l = d.Collection().Line(i);
    rows << QString("%1/%2/%3/%4/%5").arg(l.Text()).arg(l.Rating()).arg(l.Group()).arg(l.Checked()).arg(l.Hint().DisplayText());
  }
  // The title is appended so that header edits, which touch no line, still change the state.
  rows << "title:" + d.Collection().Info().Title().DisplayText();
  return rows.join(" | ").toStdString();
}

std::string Joined(const QStringList& rows) { return rows.join(" | ").toStdString(); }

TLineList Lines(TColDocument& d, std::initializer_list<int> indexes) {
  TLineList lines;
  // These are pointers into the collection, valid only while those lines stay in it.
  for (int i : indexes) lines.push_back(&d.Collection().Line(i));
  return lines;
}

// A view that records what it hears, to check the document forwards every notification.
struct TRecordingView : TColView {
  void LineInserted(TColLine&) override { ++inserted; }
  void LineDeleting(TColLine&) override { ++deleted; }
  void LineChanged(TColLine&) override { ++changed; }
  void ClearSelection() override { ++cleared; }
  void BeginViewUpdate() override { ++depth; }
  void EndViewUpdate() override { --depth; }
  // depth goes up on BeginViewUpdate and down on EndViewUpdate, so zero after an edit means every
  // update block was closed.
  int inserted = 0, deleted = 0, changed = 0, cleared = 0, depth = 0;
};

// Every kind of change, undone and redone: the state returns exactly each time.
TEST(ColDocument, EveryChangeUndoesAndRedoesExactly) {
  using TEdit = std::function<void(TColDocument&)>;
  const std::vector<std::pair<const char*, TEdit>> edits = {
      {"add", [](TColDocument& d) { d.AddTexts({"new one", "new two"}); }},
      {"delete", [](TColDocument& d) { d.DeleteLines(Lines(d, {0, 2})); }},
      {"text", [](TColDocument& d) { d.SetText(d.Collection().Line(1), "renamed"); }},
      {"rating", [](TColDocument& d) { d.SetRating(Lines(d, {0, 1}), 3); }},
      {"increase", [](TColDocument& d) { d.IncreaseRating(Lines(d, {0, 1, 2})); }},
      {"group", [](TColDocument& d) { d.SetGroup(Lines(d, {1}), "Dwarves"); }},
      {"checked", [](TColDocument& d) { d.SetChecked(Lines(d, {0, 2}), true); }},
      {"hint", [](TColDocument& d) {
         TLangStr hint;
         hint.SetCurrentText("a hint");
         d.SetHint(d.Collection().Line(0), hint);
       }},
      {"line dialog", [](TColDocument& d) {
         TColLine copy;
         copy.Assign(d.Collection().Line(2));
         copy.SetText("from the dialog");
         copy.SetRating(2);
         d.AssignLine(d.Collection().Line(2), copy);
       }},
      {"properties", [](TColDocument& d) {
         TColInfo copy;
         copy.Assign(d.Collection().Info());
         copy.Title().SetCurrentText("Names of the North");
         d.AssignHeader(copy);
       }},
      {"duplicates", [](TColDocument& d) { d.AddTexts({"ALPHA", "delta"}); d.RemoveDuplicates(); }},
  };
  for (const auto& [name, edit] : edits) {
    TColDocument d;
    TRecordingView view;
    d.SetColView(&view);
    d.AddTexts({"alpha", "beta", "gamma"});
    d.Collection().Line(1).SetRating(4);  // outside a group: not undoable, not a change
    const std::string before = State(d);
    // The step count before the edit is the baseline that undo rewinds to.
    const int steps = d.History().StepCount();
    edit(d);
    const std::string after = State(d);
    ASSERT_NE(after, before) << name;
    EXPECT_EQ(view.depth, 0) << name;
    // Two rounds check that a redo does not disturb the next undo, and the reverse.
    for (int round = 0; round < 2; ++round) {
      while (d.History().StepPosition() > steps) d.Undo();
      EXPECT_EQ(State(d), before) << name;
      while (d.History().CanRedo()) d.Redo();
      EXPECT_EQ(State(d), after) << name;
    }
    // Inserts minus deletes seen by the view must equal the line count, so undo and redo also
    // notified the view of every line they added or removed.
    EXPECT_EQ(view.inserted - view.deleted, d.Collection().Count()) << name;
  }
}

TEST(ColDocument, AddLineThenEscapeLeavesNothingBehind) {
  TColDocument d;
  TRecordingView view;
  d.SetColView(&view);
  d.AddTexts({"a"});
  const int steps = d.History().StepCount();
  TColLine* line = d.BeginAddLine();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(d.Collection().Count(), 2);
  // While the add group is open, nothing can be undone, even though the document already held an
  // earlier step.
  EXPECT_FALSE(d.History().CanUndo()) << "no undo while the group is open";
  d.CancelAddLine();
  EXPECT_EQ(d.Collection().Count(), 1);
  EXPECT_EQ(d.History().StepCount(), steps);
  EXPECT_EQ(d.History().StepPosition(), steps);
  // Cancelling both inserts and removes the line for the view, so the net count is the one line
  // "a".
  EXPECT_EQ(view.inserted - view.deleted, 1);
  // Finishing records the new line and its text as one step.
  line = d.BeginAddLine();
  d.FinishAddLine(*line, "b");
  EXPECT_EQ(d.History().StepCount(), steps + 1);
  d.Undo();
  // Each row reads text/rating/group/checked/hint: "a/0//0/" is line "a" with rating 0, no group,
  // unchecked and no hint.
  EXPECT_EQ(State(d), Joined({"a/0//0/", "title:"}));
  d.Redo();
  EXPECT_EQ(d.Collection().Line(1).Text(), "b");
}

// A write from outside (result lines sent, lines copied or moved from another collection)
// while a line is being added ends that edit first, as Enter would: two steps, each undone on
// its own, and the typed line stays after the first undo.
TEST(ColDocument, AWriteFromOutsideEndsTheLineBeingAddedFirst) {
  // The view holds the editor's text until the edit ends.
  struct TTypingView : TRecordingView {
    TColDocument* document = nullptr;
    void FinishEditing() override {
      // The view ends the pending add with the text "typed", standing in for the editor committing
      // on Enter.
      if (TColLine* line = document->AddedLine()) document->FinishAddLine(*line, "typed");
    }
  };
  const std::pair<const char*, std::function<void(TColDocument&, TColDocument&)>> writes[] = {
      {"sent", [](TColDocument& d, TColDocument&) {
         std::vector<std::unique_ptr<TColLine>> lines;
         lines.push_back(std::make_unique<TColLine>());
         lines.back()->SetText("x");
         d.AddLines(std::move(lines));
       }},
      {"copied", [](TColDocument& d, TColDocument& other) { other.CopyTo(d, Lines(other, {0})); }},
      {"moved", [](TColDocument& d, TColDocument& other) { other.MoveTo(d, Lines(other, {0})); }},
  };
  for (const auto& [what, write] : writes) {
    TColDocument d, other;
    TTypingView view;
    view.document = &d;
    d.SetColView(&view);
    d.AddTexts({"a"});
    other.AddTexts({"x"});
    ASSERT_NE(d.BeginAddLine(), nullptr);
    write(d, other);
    // The write has already ended the add, so no line is left pending.
    EXPECT_EQ(d.AddedLine(), nullptr) << what;
    EXPECT_EQ(State(d), Joined({"a/0//0/", "typed/0//0/", "x/0//0/", "title:"})) << what;
    d.Undo();
    EXPECT_EQ(State(d), Joined({"a/0//0/", "typed/0//0/", "title:"})) << what << ": one undo takes the written lines alone";
    EXPECT_TRUE(d.Modified()) << what;
    d.Undo();
    EXPECT_EQ(State(d), Joined({"a/0//0/", "title:"})) << what;
    // The view is declared after the document and is destroyed first, so it is detached before the
    // document goes.
    d.SetColView(nullptr);
  }
}

// Lines move between the file and the records many times; each must be freed exactly once
// (the sanitizer build catches a double free or a leak).
TEST(ColDocument, LinesSurviveLongSequencesOfEditsUndosAndRedos) {
  // The letters mean: a adds a line, d deletes the first, x deletes the first and the last, u
  // undoes, r redoes, k opens and cancels an add, and c renames the first line.
  const std::string script = "aduurrdaduuuaxrrdduuu" "kcuaardx";
  auto d = std::make_unique<TColDocument>();
  int made = 0;
  for (const char op : script) {
    TColFile& f = d->Collection();
    switch (op) {
    case 'a': d->AddTexts({QString("line %1").arg(++made)}); break;
    // Deletes are guarded by the count, so undos that emptied the collection do not index a
    // missing line.
    case 'd': if (f.Count() > 0) d->DeleteLines({&f.Line(0)}); break;
    case 'x': if (f.Count() > 1) d->DeleteLines({&f.Line(0), &f.Line(f.Count() - 1)}); break;
    case 'u': d->Undo(); break;
    case 'r': d->Redo(); break;
    case 'k': if (TColLine* l = d->BeginAddLine()) { (void)l; d->CancelAddLine(); } break;
    case 'c': if (f.Count() > 0) d->SetText(f.Line(0), "changed"); break;
    }
  }
  EXPECT_GT(d->History().StepCount(), 0);
  // The document is destroyed explicitly, so the teardown of every line and record runs inside the
  // test.
  d.reset();  // closing disposes of every record
}

TEST(ColDocument, MoveUndoesInTheSourceOnly) {
  TColDocument source, target;
  source.AddTexts({"a", "b", "c"});
  source.MoveTo(target, Lines(source, {0, 2}));
  EXPECT_EQ(State(source), Joined({"b/0//0/", "title:"}));
  EXPECT_EQ(State(target), Joined({"a/0//0/", "c/0//0/", "title:"}));
  source.Undo();
  EXPECT_EQ(State(source), Joined({"a/0//0/", "b/0//0/", "c/0//0/", "title:"}));
  // Undoing in the source restores its lines but leaves the target's copies in place.
  EXPECT_EQ(target.Collection().Count(), 2);
  target.Undo();
  EXPECT_EQ(target.Collection().Count(), 0);
}

// Text copied elsewhere is pasted as lines; while the clipboard holds the program's own copy
// (no text from elsewhere), the buffer's whole lines are.
TEST(ColDocument, PasteTakesTextFromElsewhereElseTheBuffer) {
  TColDocument source, d;
  source.AddTexts({"x", "y"});
  source.SetRating(Lines(source, {1}), 5);
  ColBuffer().Clear();
  // The tab is dropped, turning "b\tc" into "bc". The blank CRLF line is skipped, and both CRLF
  // and LF end a line.
  d.Paste("a\nb\tc\r\n\r\nc\n");
  EXPECT_EQ(State(d), Joined({"a/0//0/", "bc/0//0/", "c/0//0/", "title:"}));
  // CopyLines fills the buffer in the order given, so y comes before x, and returns the same lines
  // as text.
  EXPECT_EQ(TColDocument::CopyLines(Lines(source, {1, 0})), "y\nx\n");
  d.Paste(QString());
  // An empty paste takes the buffer's whole lines, rating included, appending y and x after the
  // three lines already pasted.
  EXPECT_EQ(d.Collection().Line(3).Text(), "y");
  EXPECT_EQ(d.Collection().Line(3).Rating(), 5);
  EXPECT_EQ(d.Collection().Count(), 5);
  d.Paste("elsewhere");
  EXPECT_EQ(d.Collection().Count(), 6) << "text from elsewhere wins over the buffer";
  EXPECT_EQ(d.Collection().Line(5).Text(), "elsewhere");
  EXPECT_EQ(d.Collection().Line(5).Rating(), 0);
  ColBuffer().Clear();
}

// The buffer counts in full: past 65,535 copies nothing wraps.
TEST(ColDocument, TheBufferHoldsAnyNumberOfLines) {
  TColDocument source, target;
  QStringList texts;
  // Seventy thousand is past 65,535, so a 16-bit count would have wrapped.
  for (int i = 0; i < 70000; ++i) texts << QString::number(i);
  source.AddTexts(texts);
  TLineList all;
  for (int i = 0; i < source.Collection().Count(); ++i) all.push_back(&source.Collection().Line(i));
  TColDocument::CopyLines(all);
  EXPECT_EQ(ColBuffer().Count(), 70000);
  target.Paste(QString());
  EXPECT_EQ(target.Collection().Count(), 70000);
  EXPECT_EQ(target.Collection().Line(69999).Text(), "69999");
  // A single undo removes the whole paste, because the 70,000 lines form one step.
  target.Undo();
  EXPECT_EQ(target.Collection().Count(), 0);
  ClearBuffers();
}

TEST(ColDocument, ImportKeepsSpacesAndSkipsBlankLinesExportWritesUtf8) {
  QTemporaryDir dir;
  const QString in = dir.filePath("in.txt");
  // The input has a UTF-8 byte-order mark, CRLF endings, a line of spaces only, a line with spaces
  // around its text, tabs, and é in UTF-8.
  WriteFile(in, "\xEF\xBB\xBFone\r\n   \r\n x \r\n\tt\tab\r\n\xC3\xA9l\xC3\xA9");
  TColDocument d;
  d.ImportFile(in);
  // The mark is stripped, the space-only line skipped, surrounding spaces kept, tabs removed, and
  // é decoded.
  EXPECT_EQ(State(d), Joined({"one/0//0/", " x /0//0/", "tab/0//0/", u"\u00e9l\u00e9/0//0/"_qs, "title:"}));
  EXPECT_THROW(d.ImportFile(dir.filePath("missing.txt")), EFileAccess);
  const QString out = dir.filePath("out.txt");
  ASSERT_TRUE(TColDocument::ExportFile(out, Lines(d, {3, 0})));
  EXPECT_EQ(ReadFile(out), "\xC3\xA9l\xC3\xA9\none\n");
  // A folder that does not exist makes the export return false, whereas the failed import above
  // throws.
  EXPECT_FALSE(TColDocument::ExportFile(dir.filePath("no/such/out.txt"), Lines(d, {0})));
}

TEST(ColDocument, CheckedAndRatingStates) {
  struct TCase { int selected, checked; bool state; };
  // Each case gives the number of lines selected, how many of the first ones are checked, and the
  // expected state. For example, 1 of 1 or 2 of 5 gives true, while 1 of 3, 1 of 5 or 0 of 2 gives
  // false.
  for (const TCase c : {TCase{1, 1, true}, TCase{2, 1, true}, TCase{3, 2, true}, TCase{3, 1, false},
                        TCase{4, 2, true}, TCase{5, 2, true}, TCase{5, 1, false}, TCase{2, 0, false}}) {
    TColDocument d;
    TLineList lines;
    for (int i = 0; i < c.selected; ++i) {
      d.AddTexts({QString::number(i)});
      lines.push_back(&d.Collection().Line(i));
      if (i < c.checked) lines.back()->SetChecked(true);
    }
    EXPECT_EQ(TColDocument::CheckedState(lines), c.state) << c.checked << " of " << c.selected;
  }
  TColDocument d;
  d.AddTexts({"a", "b", "c"});
  d.SetRating(Lines(d, {0}), 4);
  d.SetRating(Lines(d, {1}), 5);
  // The increase takes 4 to 5, wraps 5 back to 0, and takes 0 to 1.
  d.IncreaseRating(Lines(d, {0, 1, 2}));
  EXPECT_EQ(State(d), Joined({"a/5//0/", "b/0//0/", "c/1//0/", "title:"}));
  EXPECT_TRUE(TColDocument::RatingState(Lines(d, {0}), 5));
  // The same lines give false once line c, now rated 1, is in the list.
  EXPECT_FALSE(TColDocument::RatingState(Lines(d, {0, 2}), 5));
}

} // namespace
