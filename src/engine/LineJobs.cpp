// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LineJobs.h"

#include "engine/LineSeeds.h"
#include "platform/StackRoom.h"
#include "platform/VectorState.h"

#include <chrono>

namespace gs {

class TLineJobs::TWorker final : public QThread {
public:
  TWorker(TLineJobs& jobs, int index) : m_jobs(jobs), m_index(index) {}
  // Held while run works: race detectors do not see QThread::wait, but see this lock.
  std::mutex running;

protected:
  void run() override {
    const std::lock_guard lock(running);
    ClearUpperVectorState();  // inherited from the thread that started the job
    try {
      m_jobs.Work(m_index);
    } catch (const std::exception&) {
      m_jobs.Stop();  // out of memory outside a line: the job ends with what it has
    }
  }

private:
  TLineJobs& m_jobs;
  int m_index;
};

TLineJobs::TLineJobs(TLineJobsSetup setup) : m_setup(std::move(setup)) {
  m_setup.workers = std::max(1, m_setup.workers);
  m_blocks = (qint64(m_setup.count) + kBlockLines - 1) / kBlockLines;
  m_slots.resize(size_t(m_setup.workers) * kBlocksAhead);
  for (int w = 0; w < m_setup.workers; ++w) {
    auto generator = std::make_unique<TGenerator>();
    generator->UsePrivateFiles();
    generator->SetLineSeeds(m_setup.runSeed);
    generator->SetTimeout(m_setup.timeoutMs);
    generator->SetLineLimit(m_setup.lineLimit);
    if (m_setup.dictionary) generator->UseDictionary(m_setup.dictionary(), m_setup.dicFile);
    else generator->SetFileName(m_setup.dicFile);
    if (m_setup.recordAnswers) {
      m_recorders.push_back(std::make_unique<TAnswerRecorder>());
      generator->SetObserver(m_recorders.back().get());
    }
    m_generators.push_back(std::move(generator));
  }
  m_recordAnswers.store(m_setup.recordAnswers, std::memory_order_relaxed);
}

TLineJobs::~TLineJobs() {
  Stop();
  for (const auto& thread : m_threads) {
    thread->wait();
    const std::lock_guard ran(thread->running);
  }
}

int TLineJobs::Start(uint stackSize) {
  // The workers claim blocks of lines in turn, so the job goes on with those that started.
  for (int w = 0; w < int(m_generators.size()); ++w) {
    auto thread = std::make_unique<TWorker>(*this, w);
    if (StartWithStack(*thread, stackSize)) m_threads.push_back(std::move(thread));
  }
  return int(m_threads.size());
}

void TLineJobs::Stop() {
  {
    std::lock_guard lock(m_mutex);
    m_stop.store(true, std::memory_order_release);
  }
  // From another thread a generator is only asked to stop: its worker stops at its next check.
  for (const auto& generator : m_generators) generator->Stop();
  m_changed.notify_all();
}

TMadeLine* TLineJobs::Take(quint32 index) {
  const qint64 block = qint64(index - 1) / kBlockLines;
  TSlot& slot = m_slots[size_t(block % qint64(m_slots.size()))];
  std::unique_lock lock(m_mutex);
  if (block != m_taking) {
    m_taking = block;  // the blocks before it are done with: their slots are free
    m_changed.notify_all();
  }
  m_changed.wait(lock, [&] { return m_stop || slot.block == block; });
  if (slot.block != block) return nullptr;
  return &slot.lines[(index - 1) % kBlockLines];
}

qint64 TLineJobs::ClaimBlock() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return m_stop || m_nextBlock < m_taking + qint64(m_slots.size()); });
  if (m_stop || m_nextBlock >= m_blocks) return -1;
  return m_nextBlock++;
}

void TLineJobs::Work(int worker) {
  TGenerator& generator = *m_generators[size_t(worker)];
  bool stopped = false;
  generator.OnStop = [&stopped](TGenerator&) { stopped = true; };
  TNameValues parameters = m_setup.parameters;
  for (qint64 block; (block = ClaimBlock()) >= 0;) {
    TSlot& slot = m_slots[size_t(block % qint64(m_slots.size()))];
    const quint32 first = quint32(block * kBlockLines) + 1;
    const quint32 last = std::min(m_setup.count, first + kBlockLines - 1);
    slot.lines.resize(last - first + 1);
    for (quint32 index = first; index <= last; ++index) {
      if (m_stop.load(std::memory_order_acquire)) return;
      TMadeLine& line = slot.lines[index - first];
      const bool record = RecordingAnswers(worker);
      MakeLine(generator, stopped, index, parameters, line);
      line.answers.clear();  // keeps its room for the next line of the slot
      if (record && line.produced) {
        const std::span<const quint32> numbers = m_recorders[size_t(worker)]->Numbers();
        line.answers.assign(numbers.begin(), numbers.end());
      }
    }
    std::lock_guard lock(m_mutex);
    slot.block = block;
    m_changed.notify_all();
  }
}

bool TLineJobs::RecordingAnswers(int worker) {
  if (m_recorders.empty()) return false;
  TGenerator& generator = *m_generators[size_t(worker)];
  if (!generator.Observer()) return false;
  if (m_recordAnswers.load(std::memory_order_relaxed)) return true;
  generator.SetObserver(nullptr);  // the rest of the run goes unwatched
  return false;
}

void TLineJobs::MakeLine(TGenerator& generator, bool& stopped, quint32 index, TNameValues& parameters,
                         TMadeLine& line) {
  const auto begin = std::chrono::steady_clock::now();
  line.tries = 0;
  line.produced = false;
  line.failures.clear();
  line.parse.Clear();
  if (m_setup.list) parameters.SetValue(QStringLiteral("String"), (*m_setup.list)[index - 1]);
  // A stop asked for during a try ends the line: the next try would start afresh.
  for (quint32 attempt = 1; attempt <= m_setup.tries && !line.produced && !m_stop.load(std::memory_order_acquire); ++attempt) {
    line.tries = attempt;
    TLineStream stream(LineSeed(m_setup.runSeed, index, attempt));
    const TDrawScope scope(&stream);
    stopped = false;
    try {
      generator.Generate(parameters, line.result);
    } catch (const std::exception& e) {
      TFailedTry failure;
      // A stopped generator has nothing to report; one that failed is built its report now,
      // while it is still inside the line.
      if (!generator.Idle()) {
        failure.error = std::current_exception();
        if (const TGenerator* active = ActiveGenerator()) failure.report = BuildErrorReport(*active, e);
        generator.Stop();
      }
      line.failures.push_back(std::move(failure));
      continue;
    }
    if (stopped) {
      line.failures.emplace_back();
      continue;
    }
    line.produced = true;
    if (generator.LineParse.GroupCount() > 0 || generator.LineParse.UnnamedCount() > 0)
      line.parse.Merge(generator.LineParse);
  }
  line.ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begin).count();
}

} // namespace gs
