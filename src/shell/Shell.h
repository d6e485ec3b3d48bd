// SPDX-License-Identifier: GPL-3.0-or-later
// TShell: the program-wide objects of the shell, created once at start-up in a fixed order
// and written back and freed at shutdown, and the operations that tie them together
// (assigning the master dictionary, the command-line jobs, the inputs of a generation job).
#pragma once

#include "engine/GenThread.h"
#include "engine/Generator.h"
#include "formats/LangStr.h"
#include "model/EO.h"
#include "shell/AppIniFile.h"
#include "shell/DicIniFile.h"
#include "shell/Fields.h"
#include "shell/Folders.h"
#include "shell/LangFile.h"
#include "shell/Library.h"
#include "shell/Packages.h"
#include "shell/ProgramLock.h"
#include "shell/Recent.h"
#include "engine/Session.h"
#include "engine/SessionStream.h"
#include "shell/Settings.h"

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace gs {

struct TStartOptions {
  QString home;     // --home DIR
  QString exeDir;   // the executable's folder
  QString exeName;  // the executable's file name
  bool seedRandom = true;        // from the clock, unless seed is given
  std::optional<quint32> seed;  // --seed
  // False for a command that leaves the session alone or replaces it: its file, which may hold
  // a million lines, is not read, and it is written only once ReplaceSession was called.
  bool readSession = true;
  // A command-line run that appends: the session is held from reading to writing (the session
  // lock), so that two such runs at once lose no line.
  bool appendSession = false;
};

// The per-language strings: web site, help page, forum page, two credit lines, legal notice.
enum TProgramString { psWebSite, psHelpPage, psForum, psCredits1, psCredits2, psLegal, psCount };

class TShell {
public:
  // Start-up up to the windows: folders, settings, language, parameter values, recent values,
  // session, and the master dictionary. No missing or damaged file stops it.
  explicit TShell(const TStartOptions& options);
  // Shutdown: the databases, the session and the settings are written (once).
  ~TShell();
  TShell(const TShell&) = delete;
  TShell& operator=(const TShell&) = delete;
  void Shutdown();

  TGenerator& Generator() { return *m_generator; }
  const TFolders& Folders() const { return m_folders; }
  TSettings& Settings() { return m_settings; }
  TAppIniFile& AppIniFile() { return *m_appIni; }
  TDicIniFile& DicIniFile() { return *m_dicIni; }
  TLanguage& Language() { return *m_language; }
  TRecent& Recent() { return *m_recent; }
  TFields& Fields() { return *m_fields; }
  TSession& Session() { return *m_session; }
  // Reads the session file of a shell started without it; from then on shutdown writes it. A
  // file it cannot read (a later version's) is written only once the session has lines or was
  // cleared: until then the file keeps what it held.
  void ReadSession();
  // Set when shutdown could not write the session file: the system's reason (may be empty).
  const std::optional<QString>& SessionFailure() const { return m_sessionFailure; }
  QString SessionFile() const;
  // Empties the session for a run that replaces it; from then on shutdown writes it.
  void ReplaceSession();
  // Writes the session's file on a thread of its own now (a window's run has ended), so that a
  // crash keeps its lines; a request while one is written writes once more after it.
  void StoreSessionSoon();
  // Writes the settings that changed since they were last written (the master dictionary among
  // them), so that a crash keeps them; nothing when none did (unless always: a missing file
  // then gets every key). False when the file could not be written.
  bool SaveSettings(bool always = false);
  // For a run that only adds lines to the session read or replaced, the command line's: its
  // file is written while the lines come, then shutdown has little left to write. Not for the
  // window, whose check marks would not reach the file. Null when the session is not stored.
  TSessionStream* StreamSession();
  TLibrary& Library() { return *m_library; }
  TPackages& Packages() { return *m_packages; }
  // The editor options that the recent list of that name feeds ("GenCount", "DicFile", ...).
  TEditorOptions* RecentOptions(const QString& name) const;
  const TLangStr& ProgramString(TProgramString which) const { return m_programStrings[which]; }
  // The help page of the help file that the language file names, in the help folder.
  QString HelpFileName() const { return HelpPage(m_folders.helpDir, m_language->File().HelpFile()); }

  // The generator takes the file as master dictionary; on failure a message names the fault
  // and the recent list "DicFile" forgets the file.
  bool AssignMasterDictionary(const QString& fileName);
  // The dictionary at fileName becomes the master dictionary as an editor holds it, unsaved
  // changes included: the generator walks that copy until the file is read again.
  void AssignEditedMaster(std::shared_ptr<TDicFile> dictionary, const QString& fileName);
  // No master dictionary any more (its file went to the trash).
  void ClearMasterDictionary();
  // Switches the language to a file of the languages folder and remembers the choice.
  void SwitchLanguage(const QString& fileName);
  // The list file setting: stored, and the list reloaded.
  void SetListFile(const QString& fileName);
  // The try count setting; a running job reads it at every line.
  void SetTryCount(int tries);
  // The command-line jobs that end the program: "/Install", "/Uninstall", "/Register",
  // "/Select" and "/Pack" (with two files), in that order of precedence, "/Silent" beside them.
  // Returns true when one ran.
  bool ProcessCommandLine(const QStringList& args);
  // Reads the library and the packages again under the program folder's lock, applies change
  // and writes what changed: another process's records made meanwhile are kept. Returns the
  // name of a store that could not be written (or was written by a newer program), or empty.
  QString UpdateStores(const std::function<void()>& change);
  // Tells the user what the last installation of fileName did not do: the entries it left out,
  // the files of the user's it kept beside, the files it would not replace, why it failed.
  void ReportInstall(const QString& fileName, TPackages::TInstallResult result);
  // Builds an installer; false (with the message) when it cannot be written.
  bool PackFile(const QString& mainDocument, const QString& installer);
  // Installs an installer and records it in "Packages.db" and "Library.db". A new package
  // whose record cannot be written is taken back out (without its record it could never be
  // uninstalled): the result is then Failed, and failedStore names the store.
  TPackages::TInstallResult InstallPackage(const QString& fileName, bool silent, QString* failedStore);

  // The inputs of a job from the settings; overrides are laid over the stored values.
  TJobInputs JobInputs(const TNameValues& overrides = {}, bool unique = false);
  // The run seed of a window's run in the per-line scheme, taken as `generate` takes it: the
  // seed the program started with, for the first run, else the random source as it stands.
  // The source moves on, so that the next run differs.
  quint32 NextRunSeed();

  // Where the answers to the master dictionary messages lead, once windows exist.
  std::function<void(const QString& url)> OnOpenUrl;
  // The master dictionary was assigned (or failed to be) or cleared. May come from a
  // generation job's thread, which assigns it again when a run starts.
  std::function<void()> OnMasterChanged;
  std::function<void(const QString& fileName)> OnOpenDocument;

private:
  // The shipped samples, listed in a library that did not exist before this start.
  void ListSamples();
  void CreateRecentOptions();
  void RebuildOptionFilters();
  void CreateProgramStrings();
  void WriteSettings();
  void ForgetMissingMaster();

  // First in, last out; created once the random source is seeded, since its creation draws.
  std::unique_ptr<TGenerator> m_generator;
  std::optional<quint32> m_startSeed;  // until the first run takes it
  TFolders m_folders;
  TSettings m_settings;
  TSettings m_startSettings;  // as read at start-up: shutdown writes what differs
  std::unique_ptr<TRecent> m_recent;
  std::unique_ptr<TAppIniFile> m_appIni;
  std::unique_ptr<TLanguage> m_language;
  std::unique_ptr<TDicIniFile> m_dicIni;
  std::unique_ptr<TFields> m_fields;
  std::unique_ptr<TSession> m_session;
  std::unique_ptr<TSessionStream> m_sessionStream;
  std::unique_ptr<TProgramLock> m_sessionLock;  // held by an appending run from read to write
  std::optional<QString> m_sessionFailure;  // why the session could not be written at shutdown
  std::unique_ptr<TLibrary> m_library;
  std::unique_ptr<TPackages> m_packages;
  std::map<QString, std::unique_ptr<TEditorOptions>> m_recentOptions;
  std::array<TLangStr, psCount> m_programStrings;
  std::atomic<int> m_tryCount{5};
  int m_languageToken = 0;
  bool m_shutDown = false;
  // The session written in the background, and whether another write was asked meanwhile.
  std::thread m_sessionWriter;
  std::mutex m_sessionWriteMutex;
  bool m_sessionWriting = false;
  bool m_sessionWriteAgain = false;
  TSettings m_savedSettings;  // as last written
  bool m_sessionUnread = true;  // the file holds a session this process has not read
  // The session's Clears when its file was refused; none when it was read or is replaced.
  std::optional<quint64> m_refusedAtClears;

  bool SessionFileStays() const;
};

} // namespace gs
