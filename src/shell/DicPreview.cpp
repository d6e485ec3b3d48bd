// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DicPreview.h"

#include "engine/Analysis.h"
#include "engine/GenObserver.h"
#include "engine/Generator.h"
#include "engine/Random.h"
#include "model/AnswerIndex.h"
#include "model/DicFiles.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <unordered_map>

namespace gs {
namespace {

// A copy of the tree of its own, read from the request's snapshot; raises the reader's failures.
std::shared_ptr<TDicFile> ReadSnapshot(const TPreviewRequest& request) {
  auto dictionary = std::make_shared<TDicFile>();
  TStreamReader stream(request.snapshot.constData(), request.snapshot.size());
  dictionary->LoadRestored(stream, request.folder);
  return dictionary;
}

// The seed of sample index: a mix of the preview seed and the index, so that neighbouring
// samples share nothing of their draws.
quint32 SampleSeed(quint32 seed, int index) {
  quint32 x = seed ^ (quint32(index) * 0x9E3779B9u);
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  x ^= x >> 16;
  return x;
}

// Every draw of this thread from a source of the sample's own.
class TSeededDraws : public TDrawHook {
public:
  quint32 state = 1;
  quint32 Draw(quint32 n, TDrawKind) override { return RandomStep(state, n); }
};

// The answers of the dictionary itself (not of linked ones) that a try takes, each once, by
// their numbers in tree order.
class TAnswerNumbers : public TGenObserver {
public:
  explicit TAnswerNumbers(const TDicNode& root) {
    const std::vector<const TDicNode*> answers = AnswersInOrder(root);
    m_numbers.reserve(answers.size());
    for (size_t i = 0; i < answers.size(); ++i) m_numbers.emplace(answers[i], quint32(i));
  }
  bool WatchesVisits() const override { return false; }
  void LineBegun(const TGenerator& g) override {
    if (g.Level() == 0) taken.clear();
  }
  void AnswerTaken(const TGenerator& g, const TDicNode& node) override {
    if (g.Level() != 0) return;
    const auto it = m_numbers.find(&node);
    if (it != m_numbers.end() && std::find(taken.begin(), taken.end(), it->second) == taken.end())
      taken.push_back(it->second);
  }
  std::vector<quint32> taken;

private:
  std::unordered_map<const TDicNode*, quint32> m_numbers;
};

} // namespace

TDicPreview::TDicPreview(QObject* parent) : QObject(parent) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(kDebounceMs);
  connect(&m_timer, &QTimer::timeout, this, [this] { RequestNow(); });
}

TDicPreview::~TDicPreview() {
  {
    std::lock_guard lock(m_mutex);
    m_quit = true;
    m_latest.fetch_add(1, std::memory_order_acq_rel);  // whatever runs is cancelled
    if (m_running) m_running->Stop();
  }
  m_wake.notify_one();
  if (m_worker.joinable()) m_worker.join();
}

void TDicPreview::Schedule() {
  m_timer.start();
}

void TDicPreview::RequestNow() {
  m_timer.stop();
  if (!OnSnapshot) return;
  TPreviewRequest request = OnSnapshot();
  if (request.snapshot.isEmpty()) return;
  Hand(std::move(request));
}

void TDicPreview::Cancel() {
  m_timer.stop();
  std::lock_guard lock(m_mutex);
  m_pending.reset();
  m_latest.fetch_add(1, std::memory_order_acq_rel);
  m_delivered = m_latest.load(std::memory_order_acquire);
  if (m_running) m_running->Stop();
}

void TDicPreview::Hand(TPreviewRequest request) {
  {
    std::lock_guard lock(m_mutex);
    m_pendingId = m_latest.fetch_add(1, std::memory_order_acq_rel) + 1;
    m_pending = std::move(request);
    // The line under way is of no use now: it stops at its next check.
    if (m_running) m_running->Stop();
    if (!m_worker.joinable()) m_worker = std::thread([this] { Work(); });
  }
  m_wake.notify_one();
}

void TDicPreview::Work() {
  for (;;) {
    TPreviewRequest request;
    quint64 id = 0;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_quit || m_pending.has_value(); });
      if (m_quit) return;
      request = std::move(*m_pending);
      m_pending.reset();
      id = m_pendingId;
    }
    const auto cancelled = [this, id] { return m_latest.load(std::memory_order_acquire) != id; };
    TPreviewResult result = Make(request, cancelled, [this, &cancelled](TGenerator* generator) {
      std::lock_guard lock(m_mutex);
      m_running = generator;
      // Cancelled before the generator could be seen: it stops at once.
      if (generator && cancelled()) generator->Stop();
    });
    result.id = id;
    if (cancelled()) continue;
    QMetaObject::invokeMethod(this, [this, result = std::move(result)] { Deliver(result); }, Qt::QueuedConnection);
    if (!request.estimate) continue;
    std::shared_ptr<const TAnalysis> estimate = Estimate(request, cancelled);
    if (cancelled()) continue;
    QMetaObject::invokeMethod(this, [this, id, estimate = std::move(estimate)] { DeliverEstimate(id, estimate); },
                              Qt::QueuedConnection);
  }
}

void TDicPreview::Deliver(const TPreviewResult& result) {
  if (result.id != m_latest.load(std::memory_order_acquire)) return;  // a newer one comes
  m_delivered = result.id;
  if (OnReady) OnReady(result);
}

void TDicPreview::DeliverEstimate(quint64 id, const std::shared_ptr<const TAnalysis>& estimate) {
  if (id != m_latest.load(std::memory_order_acquire)) return;
  if (OnEstimate) OnEstimate(estimate.get());
}

TPreviewResult TDicPreview::Make(const TPreviewRequest& request, const std::function<bool()>& cancelled,
                                 const std::function<void(TGenerator*)>& running) {
  TPreviewResult result;
  result.revision = request.revision;
  result.file = request.file;
  std::shared_ptr<TDicFile> dictionary;
  try {
    dictionary = ReadSnapshot(request);
  } catch (const std::exception& e) {
    result.fault = QString::fromUtf8(e.what());
    return result;
  }
  TSeededDraws draws;
  const TDrawScope hook(&draws);
  // Declared before the generator, whose end may still tell them something.
  TAnswerNumbers answers(dictionary->Root());
  bool abandoned = false;
  TGenerator generator;
  generator.SetTimeout(request.timeoutMs);
  generator.UseDictionary(dictionary, request.file);
  generator.SetObserver(&answers);
  generator.OnStop = [&abandoned](TGenerator&) { abandoned = true; };
  TNameValues base;
  dictionary->Info().Variables().FillDefaults(base);
  for (const auto& entry : request.parameters.Entries()) base.SetValue(entry.name, entry.value);
  if (running) running(&generator);
  TLineResult line;
  for (int i = 0; i < request.count && !cancelled(); ++i) {
    TNameValues parameters = base;
    if (!request.inputs.isEmpty())
      parameters.SetValue(QStringLiteral("String"), request.inputs[i % request.inputs.size()]);
    draws.state = SampleSeed(request.seed, i);
    TPreviewSample sample;
    sample.failed = true;
    for (int k = 0; k < std::max(1, request.tries) && !cancelled(); ++k) {
      abandoned = false;
      try {
        generator.Generate(parameters, line);
      } catch (const std::exception& e) {
        const bool stopped = generator.Idle();
        if (const TGenerator* failed = ActiveGenerator(); failed && !stopped) sample.error = BuildErrorReport(*failed, e);
        generator.Stop();  // the failure left the line half-walked
        if (sample.error) break;
        continue;
      }
      if (abandoned) continue;
      sample.failed = false;
      sample.text = line.text;
      sample.answers = answers.taken;
      break;
    }
    result.samples.push_back(std::move(sample));
  }
  if (running) running(nullptr);
  generator.SetObserver(nullptr);
  return result;
}

// The samples' walk wrote into its copy of the tree: the estimate reads one of its own.
std::shared_ptr<const TAnalysis> TDicPreview::Estimate(const TPreviewRequest& request, const std::function<bool()>& cancelled) {
  TAnalysisOptions options;
  options.parameters = request.parameters;
  options.inputs = request.inputs;
  options.timeout = request.timeoutMs;
  options.samples = 2000;
  options.maxSeconds = 0.2;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEstimateMs);
  options.stop = [&cancelled, deadline] { return cancelled() || std::chrono::steady_clock::now() > deadline; };
  try {
    return std::make_shared<const TAnalysis>(AnalyseDictionary(ReadSnapshot(request), request.file, options));
  } catch (const std::exception&) {
    return nullptr;  // given up, or the snapshot or the dictionary fails: the samples tell that
  }
}

} // namespace gs
