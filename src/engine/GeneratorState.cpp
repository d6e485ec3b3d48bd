// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's life around the walk: its children and observers, choosing and loading the
// dictionary, stopping, and the operations the standard functions call.
#include "engine/Generator.h"
#include "engine/WalkProgram.h"

#include "engine/DicFileList.h"
#include "engine/EngineErrors.h"
#include "engine/LineSeeds.h"
#include "platform/Clock.h"

#include <QThread>

namespace gs {

namespace {
thread_local TGenerator* t_active = nullptr;
}

TGenerator* ActiveGenerator() {
  return t_active;
}

void SetActiveGenerator(TGenerator* generator) {
  t_active = generator;
}

constinit const QString TGenerator::s_noText;

TGenerator::TGenerator(int level) : TFunctionHost(level, &NoText(), kDefaultLineLimit) {
  m_lineStart = MonotonicMs();
  DrawChance();
}

TGenerator::~TGenerator() {
  Stop();
}

TGenerator& TGenerator::ObtainChild() {
  if (!m_child) {
    // A new generator draws its first chance: in the per-line scheme not from the line's
    // stream, whose draws would then depend on which line came first.
    TLineStream aside(0);
    std::optional<TDrawScope> scope;
    if (m_lineSeeds) scope.emplace(&aside);
    m_child = std::make_unique<TGenerator>(m_level + 1);
    m_child->OnStop = [this](TGenerator&) { Stop(); };
    m_child->m_observer = m_observer;
    m_child->m_visitObserver = m_visitObserver;
    m_child->m_linkCacheUsed = m_linkCacheUsed;
    m_child->m_lineSeeds = m_lineSeeds;
    m_child->m_files = m_files;
    m_childView.store(m_child.get(), std::memory_order_release);
  }
  return *m_child;
}

void TGenerator::SetObserver(TGenObserver* observer) {
  TGenObserver* visits = observer && observer->WatchesVisits() ? observer : nullptr;
  for (TGenerator* g = this; g; g = g->m_child.get()) {
    g->m_observer = observer;
    g->m_visitObserver = visits;
  }
}

void TGenerator::SetLinkCacheUsed(bool used) {
  for (TGenerator* g = this; g; g = g->m_child.get()) g->m_linkCacheUsed = used;
}

void TGenerator::SetLineSeeds(std::optional<quint32> runSeed) {
  for (TGenerator* g = this; g; g = g->m_child.get()) g->m_lineSeeds = runSeed;
}

void TGenerator::UsePrivateFiles() {
  auto files = std::make_shared<TDicFileList>();
  for (TGenerator* g = this; g; g = g->m_child.get()) g->m_files = files;
}

// ---- Loading

void TGenerator::SetFileName(const QString& path) {
  if (path == m_dicFile) return;
  const QString old = m_dicFile;
  m_dicFile = path;
  if (OnFileChanging) OnFileChanging(*this);
  try {
    Reload();
  } catch (...) {
    m_dicFile = old;
    throw;
  }
}

void TGenerator::UseDictionary(std::shared_ptr<TDicFile> dictionary, const QString& path) {
  m_dicFile = path;
  m_reloadPending.store(false, std::memory_order_release);
  m_dictionary = std::move(dictionary);
  if (OnLoad) OnLoad(*this);
}

void TGenerator::Reload() {
  if (!Idle() || m_heldByJob.load(std::memory_order_acquire)) {
    m_reloadPending.store(true, std::memory_order_release);
    return;
  }
  LoadDictionary();
}

void TGenerator::ApplyPendingReload() {
  if (m_reloadPending.load(std::memory_order_acquire)) LoadDictionary();
}

void TGenerator::LoadDictionary() {
  m_reloadPending.store(false, std::memory_order_release);
  m_dictionary = m_dicFile.isEmpty() ? nullptr : m_files ? m_files->Get(m_dicFile) : DicFileList().Get(m_dicFile);
  if (OnLoad) OnLoad(*this);
}

// ---- Stopping

bool TGenerator::OnRunnerThread() const {
  return m_runner.load(std::memory_order_acquire) == QThread::currentThreadId();
}

void TGenerator::Stop() {
  if (!Idle() && !OnRunnerThread()) {
    // Another thread only raises flags: the generating thread stops at its next check and
    // notifies there, so no handler runs beside the walk.
    m_stopRequest.store(true, std::memory_order_release);
    if (TGenerator* child = m_childView.load(std::memory_order_acquire)) child->Stop();
    return;
  }
  m_stopRequest.store(false, std::memory_order_relaxed);
  if (m_idle.exchange(true, std::memory_order_acq_rel)) return;
  if (m_child) m_child->Stop();
  if (OnStop) OnStop(*this);
}

qint64 TGenerator::ElapsedMs() const {
  const qint64 elapsed = MonotonicMs() - m_lineStart;
  return elapsed < 0 ? -elapsed : elapsed;
}

// The rest of IsStopped, once the generator is running.
bool TGenerator::StopsNow(bool loopCheck) {
  if (m_stopRequest.load(std::memory_order_acquire)) {
    Stop();
    return true;
  }
  if (loopCheck || m_checksLeft <= 0) {
    m_checksLeft = kChecksPerClockRead;
    if (quint64(ElapsedMs()) > Timeout()) {
      Stop();
      return true;
    }
  }
  if (!m_dictionary) {
    Stop();
    return true;
  }
  return false;
}

void TGenerator::LineTooLong() const {
  throw ELineLimitError(m_textLimit);
}

// ---- The standard functions' operations

// Runs a request for the standard functions' own ends (a chance, a computed variable) out of
// sight of the caller's common conditions and answer under test, which come back afterwards.
template <typename TRun>
auto TGenerator::SetAside(const TRun& run) {
  std::vector<TDicNode*> pre = std::move(Preconditions), post = std::move(Postconditions);
  Preconditions.clear();
  Postconditions.clear();
  TValue* checked = CheckedValue;
  const bool done = CheckedDone;
  auto result = run();
  Preconditions = std::move(pre);
  Postconditions = std::move(post);
  CheckedValue = checked;
  CheckedDone = done;
  return result;
}

// DrawChance of a dictionary that answers "Randomize".
qint32 TGenerator::RandomizeChance(qint32 drawn) {
  return Chance = SetAside([&] { return RaiseIntRequest(rcRandomize, drawn); });
}

// "Compute": a variable derived by the dictionary's "Compute" request.
QString TGenerator::ComputeVariable(const QString& ident) {
  const QString savedIdent = Ident;
  Ident = ident;
  const QString result = SetAside([&] { return RaiseRequest(rcCompute, QString()); });
  StoreVariable(ident, result);
  Ident = savedIdent;
  return result;
}

// "Checked Answer": the text of the answer under test, computed once.
QString TGenerator::CheckedAnswerText() {
  TValue* v = CheckedValue;
  if (!v) return {};
  if (!CheckedDone) {
    v->SetComputedText(Evaluate(v, false));
    CheckedDone = true;
  }
  return v->Text();
}

} // namespace gs
