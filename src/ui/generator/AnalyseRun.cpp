// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/AnalyseRun.h"

#include "formats/FileMessages.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "ui/controls/LangForm.h"

#include <QMetaObject>
#include <QProgressDialog>
#include <QTimer>
#include <chrono>

namespace gs {

TAnalyseRun::TAnalyseRun(QWidget* window) : QObject(window), m_window(window) {}

TAnalyseRun::~TAnalyseRun() {
  // Makes the analysis's stop test return true, then waits for the thread.
  m_cancel.store(true, std::memory_order_release);
  if (m_thread.joinable()) m_thread.join();
  delete m_progress;
}

bool TAnalyseRun::Start(const QString& file, TAnalysisOptions options) {
  // Running stays true until Finished joins the thread, so only one analysis runs at a time.
  if (Running()) return false;
  m_cancel.store(false, std::memory_order_release);
  // -1 means no progress has been reported yet, so the timer keeps the busy indicator.
  m_permille.store(-1, std::memory_order_release);
  m_file = file;
  // Fixed at start. Example: with kBudgetSeconds 60, stop returns true once 60 seconds have
  // passed, even without a cancel.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kBudgetSeconds);
  options.stop = [this, deadline] {
    return m_cancel.load(std::memory_order_acquire) || std::chrono::steady_clock::now() > deadline;
  };
  // Example: done 0.25 is stored as 250 per mille.
  options.progress = [this](double done) { m_permille.store(int(done * 1000), std::memory_order_release); };

  m_progress = new QProgressDialog(m_window);
  m_progress->setWindowModality(Qt::WindowModal);
  m_progress->setWindowTitle(LangCaption(3555, u"Analyse"));
  m_progress->setLabelText(FormatLang(LangCaption(3556, u"Analysing %s..."), {ExtractFileName(file)}));
  m_progress->setCancelButtonText(LangCaption(101, u"&Cancel"));
  m_progress->setRange(0, 0);  // the walk: how far is not known until the sampling
  m_progress->setMinimumDuration(300);
  // Off so that reaching 1000 neither hides nor resets the dialog. Finished disposes of it.
  m_progress->setAutoClose(false);
  m_progress->setAutoReset(false);
  connect(m_progress, &QProgressDialog::canceled, this, [this] { Cancel(); });
  auto* timer = new QTimer(m_progress);
  // Polls the atomic every 100 ms on the window's thread. The first report switches from the busy
  // range to 0..1000. The timer belongs to m_progress and goes with it.
  connect(timer, &QTimer::timeout, m_progress, [this] {
    const int permille = m_permille.load(std::memory_order_acquire);
    if (permille < 0) return;
    if (m_progress->maximum() == 0) m_progress->setRange(0, 1000);
    m_progress->setValue(permille);
  });
  timer->start(100);

  // The thread works on its own copies of file and options.
  m_thread = std::thread([this, file, options = std::move(options)] {
    std::shared_ptr<TAnalysis> analysis;
    QString failure;
    bool outOfTime = false;
    try {
      analysis = std::make_shared<TAnalysis>(AnalyseDictionary(file, options));
    } catch (const EAnalysisStopped&) {
      // A stop counts as out of time only when no cancel was asked, so a cancel ends with an empty
      // failure.
      outOfTime = !m_cancel.load(std::memory_order_acquire);
    } catch (const std::exception& e) {
      failure = FileErrorText(e, file, TFileErrorContext::Opening);
      // Falls back to the exception's own text when FileErrorText gives none.
      if (failure.isEmpty()) failure = QString::fromUtf8(e.what());
    }
    // Queued to this object, so Finished runs on the window's thread.
    QMetaObject::invokeMethod(
        this, [this, analysis, failure, outOfTime] { Finished(analysis, failure, outOfTime); }, Qt::QueuedConnection);
  });
  return true;
}

void TAnalyseRun::Cancel() {
  m_cancel.store(true, std::memory_order_release);
  if (m_progress) m_progress->setLabelText(LangString(TLangSection::Strings, 199));
}

void TAnalyseRun::Finished(std::shared_ptr<TAnalysis> analysis, QString failure, bool outOfTime) {
  // The thread has posted this call as its last step, so the join makes Running false.
  if (m_thread.joinable()) m_thread.join();
  if (m_progress) m_progress->deleteLater();
  // Cleared so that a later Cancel or the destructor does not touch the dialog.
  m_progress = nullptr;
  if (analysis) {
    if (OnDone) OnDone(*analysis);
    return;
  }
  if (outOfTime)
    failure = FormatLang(LangString(TLangSection::Strings, 198), {ExtractFileName(m_file), QString::number(kBudgetSeconds)});
  if (OnFailed) OnFailed(m_file, failure);
}

} // namespace gs
