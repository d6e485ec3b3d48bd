// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/History.h"

#include <gtest/gtest.h>
#include <string>

using namespace gs;

namespace {

// A record that counts the live ones and the reverts and re-applies made through it.
struct TCounted : THistoryRecord {
  explicit TCounted(int& live) : live(live) { ++live; }
  ~TCounted() override { --live; }
  int& live;
};

// Runs a script over a history: c = a change (one record in its own group), b = BeginGroup,
// a = Add a record, e = EndGroup, k = CancelGroup, u = Undo, r = Redo, s = saved, x = restored
// with unsaved changes.
void Play(THistory& h, const std::string& script, int& live) {
  for (const char op : script) {
    switch (op) {
    case 'c':
      h.BeginGroup();
      h.Add(std::make_unique<TCounted>(live));
      h.EndGroup();
      break;
    case 'b': h.BeginGroup(); break;
    case 'a': h.Add(std::make_unique<TCounted>(live)); break;
    case 'e': h.EndGroup(); break;
    case 'k': h.CancelGroup(); break;
    case 'u': h.Undo(); break;
    case 'r': h.Redo(); break;
    case 's': h.MarkSaved(); break;
    case 'x': h.MarkUnsaved(); break;
    default: FAIL() << "unknown step " << op;
    }
  }
}

} // namespace

// Positions, the modified state (which decides whether closing asks) and ownership over
// sequences of edits, undos, redos, saves and groups.
TEST(History, SequencesOfOperations) {
  const struct {
    const char* script;
    int position, steps;
    bool modified;
    int liveRecords;
  } cases[] = {
      {"", 0, 0, false, 0},
      {"ccc", 3, 3, true, 3},
      {"cccuu", 1, 3, true, 3},
      {"cccuuc", 2, 2, true, 2},       // the redo steps are discarded
      {"ccsu", 1, 2, true, 2},
      {"ccsur", 2, 2, false, 2},       // back at the save
      {"ccscu", 2, 3, false, 3},       // saved, changed, undone: back at the save point
      {"ccsuu r r", 2, 2, false, 2},
      {"ccccsuc", 4, 4, true, 4},      // saved at 4, undone, changed: never shows as saved again
      {"ccccsucu", 3, 4, true, 4},
      {"ccccsucuu", 2, 4, true, 4},
      {"xcu", 0, 1, true, 1},          // restored with changes: modified until saved
      {"xcus", 0, 1, false, 1},
      {"cbak", 1, 1, true, 1},         // a cancelled group leaves nothing
      {"babaee", 1, 1, true, 2},       // nested groups make one step
      {"be", 0, 0, false, 0},          // an empty group is no step
      {"a", 0, 0, false, 0},           // outside a group: disposed of at once
      {"cbaua", 1, 1, true, 3},        // no undo while a group is open (it is still open)
  };
  for (const auto& c : cases) {
    std::string script(c.script);
    std::erase(script, ' ');
    int live = 0;
    {
      THistory h;
      Play(h, script, live);
      EXPECT_EQ(h.StepPosition(), c.position) << c.script;
      EXPECT_EQ(h.StepCount(), c.steps) << c.script;
      EXPECT_EQ(!h.AtSavedPosition(), c.modified) << c.script;
      EXPECT_EQ(live, c.liveRecords) << c.script;
    }
    EXPECT_EQ(live, 0) << c.script;  // every record disposed of once with the history
  }
}

TEST(History, UndoAndRedoWalkTheStepInOrderWithOneFirstFlag) {
  int live = 0;  // outlives the history, whose records count on it
  std::string trace;
  THistory h;
  struct TNamed : TCounted {
    TNamed(int& live, char name) : TCounted(live), name(name) {}
    char name;
  };
  h.OnUndo = [&](THistoryRecord& r, bool& first) {
    trace += first ? '+' : '-';
    first = true;
    trace += static_cast<TNamed&>(r).name;
  };
  h.OnRedo = [&](THistoryRecord& r, bool& first) {
    trace += first ? '+' : '-';
    first = true;
    trace += static_cast<TNamed&>(r).name;
  };
  int changes = 0;
  h.OnChange = [&] { ++changes; };
  h.BeginGroup();
  for (const char name : {'a', 'b', 'c'}) h.Add(std::make_unique<TNamed>(live, name));
  h.EndGroup();
  EXPECT_FALSE(h.CanRedo());
  h.Undo();
  EXPECT_EQ(trace, "-c+b+a");
  trace.clear();
  h.Redo();
  EXPECT_EQ(trace, "-a+b+c");
  EXPECT_EQ(changes, 3);
}

// Cancelling reverts through the undo handler, and the change reports that the reverts cause
// are not recorded: neither into the group being cancelled nor anywhere else (the model's
// deletion report once joined the group and freed a line twice).
TEST(History, CancellingRecordsNothingAndFiresNoChange) {
  int live = 0, reverted = 0, changes = 0;
  THistory h;
  h.OnChange = [&] { ++changes; };
  h.OnUndo = [&](THistoryRecord&, bool&) {
    ++reverted;
    h.Add(std::make_unique<TCounted>(live));  // the model reports the revert
  };
  h.BeginGroup();
  h.Add(std::make_unique<TCounted>(live));
  h.Add(std::make_unique<TCounted>(live));
  EXPECT_FALSE(h.CanUndo());
  h.CancelGroup();
  EXPECT_EQ(reverted, 2);
  EXPECT_EQ(live, 0);
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(h.Recording());
  EXPECT_EQ(h.StepCount(), 0);
  h.BeginGroup();  // a new group after a cancel starts afresh
  h.Add(std::make_unique<TCounted>(live));
  h.EndGroup();
  EXPECT_EQ(h.StepCount(), 1);
  EXPECT_EQ(changes, 1);
}

// Records are disposed of through OnFree exactly once each: when redo steps are discarded, when
// made outside a group, and with the history (an open group is ended first).
TEST(History, EveryRecordIsFreedOnce) {
  int live = 0, freed = 0;
  {
    THistory h;
    h.OnFree = [&](THistoryRecord&) { ++freed; };
    h.OnUndo = [](THistoryRecord&, bool&) {};
    Play(h, "cccuuc", live);
    EXPECT_EQ(freed, 2);
    Play(h, "a", live);
    EXPECT_EQ(freed, 3);
    Play(h, "ba", live);  // left open
    EXPECT_EQ(live, 3);
  }
  EXPECT_EQ(freed, 6);
  EXPECT_EQ(live, 0);
}
