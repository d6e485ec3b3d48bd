// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/ResultReroll.h"

#include "engine/Generator.h"
#include "engine/GenThread.h"
#include "engine/Random.h"
#include "engine/Session.h"
#include "formats/LangFrm.h"
#include "shell/Shell.h"
#include "ui/generator/ResultList.h"
#include "ui/generator/ResultModel.h"

#include <QApplication>
#include <QItemSelectionModel>

namespace gs {
namespace {

// The parameters a run's lines get: the dictionary's defaults under the stored values.
TNameValues RunParameters(const TGenerator& generator, const TJobInputs& inputs) {
  TNameValues parameters;
  // Defaults go in first so that the stored values, set after, override them.
  generator.Dictionary()->Info().Variables().FillDefaults(parameters);
  TNameValues stored;
  if (inputs.storedValues) inputs.storedValues(stored);
  for (const auto& entry : stored.Entries()) parameters.SetValue(entry.name, entry.value);
  // The run's list file is used only when the stored values carry none.
  if (stored.IndexOfName(u"ListFile") < 0) parameters.SetValue(QStringLiteral("ListFile"), inputs.listFile);
  return parameters;
}

// Restores the cursor on every way out of the drawing block, including early returns.
class TWaitCursor {
public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace

quint32 NewRollSeed() {
  // A high and a low 16-bit half drawn separately; for example 0x1234 and 0xABCD give 0x1234ABCD.
  return (RandomFromSource(0x10000) << 16) | RandomFromSource(0x10000);
}

TResultReroll::TResultReroll(TShell& shell, TResultList& list, std::function<bool()> running, QObject* parent)
    : QObject(parent), m_shell(shell), m_list(list), m_running(std::move(running)), m_history(shell.Session()) {
  // Undo and Redo of the page go to the reroll history, and they are enabled only while no run is
  // under way.
  TCommandContext& c = list.Context();
  // A sort under way reads the lines' texts on its own thread: it ends before they change.
  c.Bind("EditUndo", [this] {
    m_list.Model().WaitForSorter();
    Changed(m_history.Undo());
  }, [this] { return !m_running() && m_history.CanUndo(); });
  c.Bind("EditRedo", [this] {
    m_list.Model().WaitForSorter();
    Changed(m_history.Redo());
  }, [this] { return !m_running() && m_history.CanRedo(); });
}

bool TResultReroll::CanReroll() const {
  return !m_running() && m_list.selectionModel()->hasSelection() && !m_shell.Generator().DicFile().isEmpty();
}

void TResultReroll::Reroll() {
  // A failed master-dictionary load stops the reroll silently.
  if (!CanReroll()) return;
  // The master dictionary as a run reads it: again when its file changed.
  const TJobInputs inputs = m_shell.JobInputs();
  if (inputs.assignMaster && !inputs.assignMaster()) return;
  TGenerator& generator = m_shell.Generator();
  if (!generator.Dictionary()) return;
  TNameValues parameters = RunParameters(generator, inputs);
  // A run over the list whose every line was produced: result line i came from list line i,
  // and is drawn again from it.
  const TSessionStats stats = m_shell.Session().Stats();
  // List mode is used only when the String parameter is empty, the dictionary has that variable,
  // and the run's amount, the result count and the list all match. Only then does result line i
  // pair with list line i.
  const bool fromList = stats.ListMode != 0 && inputs.listLoaded && parameters.Value(u"String").isEmpty() &&
                        generator.Dictionary()->Info().Variables().IndexOf(u"String") >= 0 &&
                        int(stats.Amount) == inputs.list.size() && m_shell.Session().ResultCount() == inputs.list.size();
  // A try count of zero, or a missing one, becomes one try.
  const quint32 tries = std::max<quint32>(1, inputs.tryCount ? inputs.tryCount() : 1);
  std::vector<std::pair<int, TRolledLine>> changes;
  int failed = 0;
  QString failure;
  {
    const TWaitCursor wait;
    // Rows are taken in display order. A line that fails is skipped and counted, and only the last
    // failure's text is kept for the message.
    for (int row : m_list.SelectedRows()) {
      const int line = m_list.Model().LineAt(row);
      if (fromList) parameters.SetValue(QStringLiteral("String"), inputs.list[line]);
      TRerolled rolled = RerollLine(generator, parameters, tries, NewRollSeed());
      if (!rolled.produced) {
        ++failed;
        failure = rolled.failure;
        continue;
      }
      changes.push_back({line, {std::move(rolled.line), {}, std::move(rolled.replacement)}});
    }
  }
  std::vector<int> lines;
  for (const auto& change : changes) lines.push_back(change.first);
  // The history changes the texts, so a sort that is still reading them must end first.
  m_list.Model().WaitForSorter();
  // All the changes go in as one undo step, even when some lines failed.
  m_history.Do(std::move(changes));
  Changed(lines);
  if (failed > 0)
    ShowMessageText(msgRerollFailed, FormatLang(LangString(TLangSection::Strings, 133), {QString::number(failed), failure}));
}

void TResultReroll::Changed(const std::vector<int>& lines) {
  // Nothing changed, so there are no repaints and OnChanged is not called.
  if (lines.empty()) return;
  m_list.Model().LinesChanged(lines);
  if (OnChanged) OnChanged();
}

} // namespace gs
