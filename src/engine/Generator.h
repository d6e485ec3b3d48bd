// SPDX-License-Identifier: GPL-3.0-or-later
// TGenerator: the interpreter of dictionaries. It raises requests, walks the request nodes
// that answer them and assembles lines (Generate). The standard functions it calls see it as
// their host (FunctionHost.h) and nothing more.
//
// Threads: the generator belongs to one thread at a time, its owner: the thread that created
// it, or a job's thread while a job holds it (SetHeldByJob). Only the owner generates, sets the
// file name, reads the dictionary and the line's state. From any thread: Stop (from a thread
// other than the one generating the line it only asks, and that thread stops at its next
// check), Idle, Timeout and SetTimeout, and Reload, which is deferred while a line runs or a
// job holds the generator. A deferred reload is applied only once the generator has left the
// line (at the end or the start of Generate, or by ApplyPendingReload on the owner's thread
// once the job has let go), never from Stop. The dictionary walked is a snapshot the store
// handed out: a changed file never alters it.
#pragma once

#include "engine/FunctionHost.h"
#include "engine/DicFileList.h"
#include "engine/GenObserver.h"
#include "engine/Random.h"
#include "engine/WalkLimits.h"
#include "model/DicFiles.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gs {

class TWalkProgram;
struct TWalkOp;

struct TLineResult {
  QString text;
  quint8 rating = 0;
  bool checked = false;
  QString group;
};

class TGenerator final : public TFunctionHost {
public:
  using TNotify = std::function<void(TGenerator&)>;

  explicit TGenerator(int level = 0);
  ~TGenerator();

  // Generates one line. Raises the failures of requests, functions and links.
  void Generate(const TNameValues& parameters, TLineResult& result);

  void SetFileName(const QString& path);
  // Walks a dictionary held in memory (an editor's copy, unsaved changes included) as if it
  // were the file at path: its links and lists are read as that file's would be. It stays until
  // the next SetFileName or Reload. Only on the owner's thread, outside any line.
  void UseDictionary(std::shared_ptr<TDicFile> dictionary, const QString& path);
  void Reload();
  // Runs a deferred reload now; only on the owner's thread, outside any line.
  void ApplyPendingReload();
  // Ends the line being generated. On the generating thread it stops at once and notifies
  // OnStop; from another thread it asks that thread to, at its next check.
  void Stop();
  // Whether the line is to be abandoned. Every call counts towards the line's work: the time-out
  // bounds the whole line, its links' lines included, and the clock is read once every
  // kChecksPerClockRead calls, or at every call with loopCheck (the turns of Loop blocks and
  // the steps of inset passes). A stop asked from another thread is seen at the same reading:
  // the walk's hot path pays for the countdown and nothing else.
  [[gnu::always_inline]] bool IsStopped(bool loopCheck) {
    if (Idle()) return true;
    if (!loopCheck && --m_checksLeft > 0) return false;
    return StopsNow(loopCheck);
  }
  bool Idle() const { return m_idle.load(std::memory_order_acquire); }
  // A job's thread owns the generator while held; Reload from elsewhere is deferred.
  void SetHeldByJob(bool held) { m_heldByJob.store(held, std::memory_order_release); }
  // The time-out of a line, in milliseconds.
  quint32 Timeout() const { return m_timeout.load(std::memory_order_relaxed); }
  void SetTimeout(quint32 ms) { m_timeout.store(ms, std::memory_order_relaxed); }
  // The longest line, in characters (words counted as one at least), and the longest text
  // computed for it: beyond it the line fails with ELineLimitError. Read at each line's start.
  qint32 LineLimit() const { return m_lineLimit.load(std::memory_order_relaxed); }
  void SetLineLimit(qint32 limit) { m_lineLimit.store(std::max(1, limit), std::memory_order_relaxed); }

  QString RaiseRequest(int code, const QString& fallback);
  // The value whose text answers the request, or null when the fallback stands.
  const TValue* Answer(int code, const QString& fallback);
  qint32 RaiseIntRequest(int code, qint32 fallback);
  [[gnu::always_inline]] qint32 DrawChance() {
    const qint32 drawn = qint32(RandomOf(100000, dkChance) + 1);
    // Without a "Randomize" request the draw is the chance: nothing to set aside.
    if (!m_dictionary || !m_dictionary->HasRequest(rcRandomize)) return Chance = drawn;
    return RandomizeChance(drawn);
  }
  TValue* RunBlock(TDicNode& node);
  TValue* ExecuteNode(TDicNode& node);
  TValue* RunSelector(TDicNode& node);
  bool CheckRequisites(std::vector<TDicNode*>& list);
  bool TestChildren(TDicNode& node);
  bool TestNode(TDicNode& node);
  void RunCommand(TDicNode& node);
  static bool CompareBySign(const QString& x, const QString& y, int sign);
  QString Evaluate(TValue* value, bool validate);
  // Milliseconds since the line began (a link's line: since its caller's line began).
  qint64 ElapsedMs() const;

  // The walk's state; the line's own (words, variables, measures) is the function host's.
  TGenerator* Child() const { return m_child.get(); }
  TGenerator& ObtainChild();
  TDicFile* Dictionary() const { return m_dictionary.get(); }
  TDicNode* CurrentNode = nullptr;
  const TNameValues* Parameters = nullptr;
  std::vector<TDicNode*> Preconditions;
  std::vector<TDicNode*> Postconditions;
  TFunction* CurrentFunction = nullptr;
  int CurrentParam = -1;
  TValue* CurrentValue = nullptr;
  TValue* CheckedValue = nullptr;
  bool CheckedDone = false;
  // The nesting so far; a link's child goes on counting from its caller's.
  int Depth() const { return m_depth; }
  bool ReloadPending() const { return m_reloadPending.load(std::memory_order_acquire); }

  // The observer of this generator and of its link children (not owned; null for none).
  void SetObserver(TGenObserver* observer);
  TGenObserver* Observer() const { return m_observer; }
  // Whether link calls use the link cache (on by default): the analysis looks at lines as each
  // one would come out of a fresh start, so it switches the cache off for its generators.
  void SetLinkCacheUsed(bool used);
  bool LinkCacheUsed() const { return m_linkCacheUsed; }
  // The per-line scheme (LineSeeds.h) for this generator and its link children: a caching
  // link's line is drawn from the stream of its file and arguments, and nothing the children's
  // own upkeep draws comes from the line's stream. Null: the program's one stream.
  void SetLineSeeds(std::optional<quint32> runSeed);
  // This generator and its link children load their dictionaries into a list of their own,
  // not the program's: a walk writes into the tree it walks (known-valid marks, computed
  // answers), so generators on different threads never walk the same one. Before SetFileName.
  void UsePrivateFiles();

  TNotify OnFileChanging;
  TNotify OnLoad;
  TNotify OnStop;

  // The operations of the standard functions.
  QString ComputeVariable(const QString& ident) override;
  QString CheckedAnswerText() override;
  qint32 Randomize() override { return DrawChance(); }
  void TerminateLine() override { Stop(); }

private:
  class TDepthGuard;

  // Answer with the request's default given as a text, or (fallback null) as an integer.
  TValue* AnswerOf(int code, const QString* fallback, qint32 integerFallback);
  // A link's line, made by the child generator (or taken from the link cache).
  QString CallLink(TLink& link, const TArgList& args);

  void ResetLine(const TNameValues& parameters);
  void WalkLine(TLineResult& result);
  void LoadDictionary();
  bool OnRunnerThread() const;
  bool StopsNow(bool loopCheck);
  // A text longer than the line may be raises ELineLimitError.
  void CheckLength(qsizetype length) const {
    if (length > m_textLimit) [[unlikely]]
      LineTooLong();
  }
  [[noreturn]] void LineTooLong() const;
  qint32 RandomizeChance(qint32 drawn);
  template <typename TRun>
  auto SetAside(const TRun& run);
  static const QString& NoText() { return s_noText; }
  static const QString s_noText;
  TValue* TryAnswer(TDicNode& node);
  // The program of the dictionary's revision, compiled when the tree has changed.
  const TWalkProgram& Program();
  void Recompile();
  TValue* RunProgramRequest(const TWalkProgram& program, const TWalkOp& request);
  TValue* RunProgramDirect(const TWalkProgram& program, const TWalkOp& block);
  TValue* RunProgramBlock(const TWalkProgram& program, const TWalkOp& block);
  TValue* RunProgramRetries(const TWalkProgram& program, const TWalkOp& block, quint32 first);
  TValue* RunProgramOp(const TWalkProgram& program, const TWalkOp& op);
  bool TestProgram(const TWalkProgram& program, const TWalkOp& answer);
  bool BuildWord(int index);
  bool InsetPasses();
  QString EvaluateCall(TValue& value);
  // Evaluate of a constant, without copying its text. One found valid needs no second look,
  // unless its evaluation is what reaches the nesting limit.
  void CheckConstant(TValue& value, bool validate) {
    if (m_depth < kMaxWalkDepth && (!validate || value.KnownValid(OptionsRevision()))) return;
    ValidateConstant(value, validate);
  }
  void ValidateConstant(TValue& value, bool validate);
  const QString& EvaluateView(TValue* value, bool validate, QString& scratch);
  void ValidateResult(const TValue& value, const QString& result);
  bool TestMeasure(TDicNode& node, bool& result);
  TValue* RunOrdered(TDicNode& node, quint8 order);
  template <typename TExecute>
  TValue* RunDirect(TDicNode& node, const TExecute& execute);
  template <typename TExecute>
  TValue* RunRandom(TDicNode& node, const TExecute& execute, qint32& iteration);

  std::unique_ptr<TGenerator> m_child;
  // The child as Stop reads it from other threads: set once, lives as long as this generator.
  std::atomic<TGenerator*> m_childView{nullptr};
  std::shared_ptr<TDicFile> m_dictionary;  // a snapshot from the dictionary list
  std::unique_ptr<TWalkProgram> m_program;
  // Programs replaced during a line, kept until it ends: its outer frames may walk them.
  std::vector<std::unique_ptr<TWalkProgram>> m_retiredPrograms;
  qint64 m_lineStart = 0;  // monotonic milliseconds
  // The checks of IsStopped left until the clock is read again.
  static constexpr int kChecksPerClockRead = 1024;
  int m_checksLeft = kChecksPerClockRead;
  std::atomic<quint32> m_timeout{kDefaultTimeout};
  std::atomic<qint32> m_lineLimit{kDefaultLineLimit};
  std::atomic<bool> m_idle{true};
  std::atomic<bool> m_stopRequest{false};  // Stop from another thread, for the owner to carry out
  std::atomic<bool> m_reloadPending{false};
  std::atomic<bool> m_heldByJob{false};
  std::atomic<Qt::HANDLE> m_runner{nullptr};  // the thread of the line being generated
  int m_depth = 0;
  // What a link's child takes over from its caller for its line: the nesting and the start.
  int m_baseDepth = 0;
  qint64 m_callerStart = 0;
  std::vector<TArgument> m_argStack;
  TGenObserver* m_observer = nullptr;
  TGenObserver* m_visitObserver = nullptr;  // m_observer when it watches visits
  bool m_linkCacheUsed = true;
  std::optional<quint32> m_lineSeeds;
  std::shared_ptr<TDicFileList> m_files;  // null: the program's dictionary list
};

// The generator whose line is being generated on this thread (the program's or a link's
// child), or the one a failure left; error reports read their context from it. Each thread has
// its own: a preview or an analysis generating beside a job never takes the job's place.
TGenerator* ActiveGenerator();
void SetActiveGenerator(TGenerator* generator);

} // namespace gs
