// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/GenRun.h"

#include "engine/EngineErrors.h"
#include "engine/ErrorReport.h"
#include "engine/GenThread.h"
#include "engine/Generator.h"
#include "engine/Session.h"
#include "formats/Stream.h"
#include "platform/Paths.h"
#include "shell/AppIniFile.h"
#include "shell/Settings.h"
#include "shell/Shell.h"
#include "ui/generator/ExceptionDialog.h"

#include <QThread>
#include <QWidget>

namespace gs {

TGenRun::TGenRun(TShell& shell, QWidget* window) : m_shell(shell), m_window(window) {
  m_timer.setInterval(kRefreshMs);
  connect(&m_timer, &QTimer::timeout, this, [this] { if (OnRefresh) OnRefresh(); });
}

TGenRun::~TGenRun() {
  // The thread's destructor stops the job and waits; calls onto this thread not yet begun are
  // given up, so this cannot hang.
  m_timer.stop();
  m_thread.reset();
}

bool TGenRun::Start(bool append) {
  if (m_thread || m_shell.Generator().DicFile().isEmpty()) return false;
  // The dictionary is read again first: a run that cannot start leaves the session as it was.
  TJobInputs inputs = m_shell.JobInputs();
  if (inputs.assignMaster && !inputs.assignMaster()) return false;
  return Launch(append, std::move(inputs));
}

bool TGenRun::StartEdited(bool append, std::shared_ptr<TDicFile> dictionary, const QString& file) {
  if (m_thread || !dictionary) return false;
  TJobInputs inputs = m_shell.JobInputs();
  if (file.isEmpty()) {
    // Nothing is stored for a dictionary without a file: its defaults hold.
    inputs.storedValues = nullptr;
    inputs.storedRevision = nullptr;
    m_restoreMaster = m_shell.Generator().DicFile();
    m_shell.Generator().Stop();
    m_shell.Generator().UseDictionary(dictionary, QString());
  } else {
    m_shell.AssignEditedMaster(dictionary, file);
  }
  if (m_shell.Settings().allCores) {
    // Each worker walks a tree of its own (a walk writes into the tree it walks), read from
    // the editor's copy as it stands, not from the file.
    const QString folder = file.isEmpty() ? QString() : ExtractFileDir(file);
    TStreamWriter stream;
    dictionary->SaveToStream(stream, folder);
    inputs.workerDictionary = [bytes = stream.Bytes(), folder] {
      auto copy = std::make_shared<TDicFile>();
      TStreamReader reader(bytes.constData(), bytes.size());
      copy->LoadRestored(reader, folder);
      return copy;
    };
  }
  return Launch(append, std::move(inputs));
}

bool TGenRun::Launch(bool append, TJobInputs inputs) {
  inputs.assignMaster = nullptr;
  inputs.recordOrigins = true;  // Show Origin on the Result page
  if (m_shell.Settings().allCores) {
    // The per-line scheme with a worker a core, as `generate --jobs 0`.
    inputs.lineSeed = m_shell.NextRunSeed();
    inputs.workers = std::max(1, QThread::idealThreadCount());
  }
  // The window has let go of the old lines (a million of them are a few large blocks). Their
  // memory takes the new ones: the pages are there already, where new ones cost the system a
  // fault and zeroing each.
  if (!append) m_shell.Session().Clear(TResultStore::TClear::Refill);
  m_thread = std::make_unique<TGenThread>(m_shell.Generator(), m_shell.Session(), std::move(inputs), append);
  m_thread->OnError = [this](TGenThread& job, const std::exception& error) {
    const TGenerator* active = job.FailedGenerator();
    // A worker's failure comes with the report it built while its generator was in the line.
    TErrorReport report = active ? BuildErrorReport(*active, error) : job.FailedReport() ? *job.FailedReport() : TErrorReport{};
    if (!active && !job.FailedReport()) {
      report.message = QString::fromUtf8(error.what());
      report.fatal = dynamic_cast<const ERecursionError*>(&error) != nullptr;
    }
    // The job stays paused while the window is open: that time is downtime.
    job.Pause();
    TExceptionDialog dialog(m_window, report, &m_shell.AppIniFile(), m_shell.Settings().dicShowGrid);
    const bool goOn = dialog.exec() == QDialog::Accepted;
    job.Resume();
    if (!goOn) job.Terminate();
  };
  m_thread->OnTerminate = [this](TGenThread&) {
    // Not inside the thread's own notification: the thread object goes afterwards.
    QTimer::singleShot(0, this, [this] { Finished(); });
  };
  m_thread->Start();
  m_timer.start();
  return true;
}

void TGenRun::Terminate() {
  if (m_thread) m_thread->Terminate();
}

void TGenRun::Pause() {
  if (m_thread) m_thread->Pause();
}

void TGenRun::Resume() {
  if (m_thread) m_thread->Resume();
}

void TGenRun::Finished() {
  m_timer.stop();
  m_thread.reset();
  m_shell.Session().ReleaseSpare();
  if (const std::optional<QString> master = std::exchange(m_restoreMaster, std::nullopt)) {
    // The master dictionary the untitled run stood in for, read again from its file.
    if (master->isEmpty()) m_shell.Generator().UseDictionary(nullptr, QString());
    else m_shell.AssignMasterDictionary(*master);
  }
  if (OnFinished) OnFinished();
}

} // namespace gs
