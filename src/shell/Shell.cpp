// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Shell.h"

#include "engine/Random.h"
#include "formats/Exceptions.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "formats/FileFilter.h"
#include "documents/InsFiles.h"
#include "formats/FileMessages.h"
#include "formats/LangFrm.h"
#include "shell/ProgramLock.h"
#include "platform/Text.h"
#include "formats/FileFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gs {
namespace {

// Files inside the program folder, joined through ProgramFile. UpdateStores returns kLibraryDb or
// kPackagesDb to name the store that failed to save.
const QString kRecentDb = QStringLiteral("Recent.db");
const QString kDictionariesIni = QStringLiteral("Dictionaries.ini");
const QString kSessionFile = QStringLiteral("Session.qgs");
const QString kLibraryDb = QStringLiteral("Library.db");
const QString kPackagesDb = QStringLiteral("Packages.db");

struct TRecentList {
  const char16_t* name;
  TEditorStyle style;
};

// The recent lists that get an editor-options object in CreateRecentOptions, with the style of
// their values. RebuildOptionFilters looks up DicFile, LinkFile and ListFile by name, so those
// three must stay in this table.
const TRecentList kRecentLists[] = {
    {u"GenCount", esInteger}, {u"TryCount", esInteger}, {u"TimeOut", esInteger}, {u"DicFile", esFileName},
    {u"ListFile", esFileName}, {u"Author", esString},   {u"URL", esString},      {u"Group", esString},
    {u"Ident", esString},      {u"Filter", esString},   {u"Desc", esString},     {u"Mask", esString},
    {u"LinkFile", esFileName},
};

// Each number is seeded as text. The constructor calls this before Recent.db is loaded.
void Seed(TRecent& recent, const QString& name, std::initializer_list<int> values) {
  for (int v : values) recent.Seed(name, QString::number(v));
}

} // namespace

TShell::TShell(const TStartOptions& options) {
  // An explicit seed fixes the random source; seedRandom counts only without one. The seed is kept
  // so that the first NextRunSeed returns it.
  if (options.seed) RandomSeed(*options.seed);
  else if (options.seedRandom) RandomSeedFromClock();
  m_startSeed = options.seed;
  m_generator = std::make_unique<TGenerator>();

  // The folders come first because every later file (settings, languages, Dictionaries.ini, the
  // stores) is found through them. mkpath makes sure the program folder exists before anything is
  // written or locked there.
  m_folders = TFolders::Resolve(options.home, options.exeDir, options.exeName);
  QDir().mkpath(m_folders.programDir);
  SetFolders(m_folders);

  // The recent lists must exist before the two ini files, which are given a pointer to them.
  m_recent = std::make_unique<TRecent>();
  m_appIni = std::make_unique<TAppIniFile>(m_folders.settingsFile, m_recent.get());
  m_appIni->Load();
  // The code page is set straight from the ini as soon as the settings file is loaded, ahead of
  // the dictionary ini and the stores, and ahead of m_settings.Read.
  SetAnsiCodePage(m_appIni->ReadInteger(u"General", u"CodePage", DefaultAnsiCodePage));
  m_language = std::make_unique<TLanguage>();
  const QString language = m_appIni->ReadString(u"General", u"Language", QString());
  // An empty Language key switches to an empty file name.
  m_language->Switch(language.isEmpty() ? QString() : m_folders.languagesDir + language);
  m_dicIni = std::make_unique<TDicIniFile>(m_folders.ProgramFile(kDictionariesIni), m_recent.get());
  m_dicIni->Load();

  CreateProgramStrings();
  // Needs m_recent and fills m_recentOptions, which RebuildOptionFilters reads at the end of the
  // constructor.
  CreateRecentOptions();
  m_fields = std::make_unique<TFields>(m_recent.get());
  m_session = std::make_unique<TSession>();
  // The session asks the generator for its timeout each time it needs it, rather than keeping the
  // value from now.
  m_session->SetTimeoutSource([this] { return m_generator->Timeout(); });
  m_library = std::make_unique<TLibrary>();
  m_packages = std::make_unique<TPackages>(m_library.get(), m_folders.packagesDir);
  // Whenever the package files change, the master dictionary is dropped if its file no longer
  // exists.
  m_packages->OnFilesChanged = [this] { ForgetMissingMaster(); };

  // Seeded before Recent.db is read, so the lists have these values even when no file exists.
  Seed(*m_recent, QStringLiteral("GenCount"), {1, 5, 10, 25, 50, 100});
  Seed(*m_recent, QStringLiteral("TryCount"), {1, 5, 10, 25, 50, 100});
  Seed(*m_recent, QStringLiteral("TimeOut"), {1000, 2000, 5000, 10000});
  m_recent->LoadFromFile(m_folders.ProgramFile(kRecentDb));
  // DocFile has no entry in kRecentLists; this drops the names of files that have since
  // disappeared.
  m_recent->PurgeMissingFiles(QStringLiteral("DocFile"));

  // The library file is tested before it is loaded: only a missing file counts as a first start
  // and registers the samples.
  const bool firstStart = !QFileInfo::exists(m_folders.ProgramFile(kLibraryDb));
  m_library->LoadFromFile(m_folders.ProgramFile(kLibraryDb));
  if (firstStart) ListSamples();
  m_packages->LoadFromFile(m_folders.ProgramFile(kPackagesDb));
  // With appendSession, the session lock is held until Shutdown resets it.
  if (options.appendSession) m_sessionLock = TProgramLock::SessionLock(m_folders.programDir);
  if (options.readSession) ReadSession();

  // Read after the stores. The first copy is Write's baseline; the second tells SaveSettings
  // whether anything changed since the last save.
  m_settings.Read(*m_appIni, m_folders);
  m_startSettings = m_settings;
  m_savedSettings = m_settings;
  m_fields->SetCount(m_settings.count);
  SetTryCount(m_settings.tryCount);
  // A negative stored timeout becomes 0 before the unsigned cast. Example: -5 gives 0, not
  // 4294967291.
  m_generator->SetTimeout(quint32(std::max(0, m_settings.timeOut)));
  m_generator->SetLineLimit(m_settings.lineLimit);
  m_appIni->ReloadList();
  // An empty DicFile leaves the generator without a master dictionary.
  if (!m_settings.dicFile.isEmpty()) AssignMasterDictionary(m_settings.dicFile);
  RebuildOptionFilters();
  // Rebuilds the file filters after each language switch. Shutdown unsubscribes with this token.
  m_languageToken = m_language->Subscribe([this] { RebuildOptionFilters(); });
}

// Shutdown checks m_shutDown, so calling it explicitly and then destroying the shell runs it only
// once.
TShell::~TShell() {
  Shutdown();
}

void TShell::Shutdown() {
  if (m_shutDown) return;
  m_shutDown = true;
  // Clearing m_sessionWriteAgain under the mutex makes a running writer thread stop after its
  // current save. The join waits for it, so the final save below cannot overlap it.
  m_generator->Stop();
  {
    std::lock_guard lock(m_sessionWriteMutex);
    m_sessionWriteAgain = false;
  }
  if (m_sessionWriter.joinable()) m_sessionWriter.join();
  // Each store is written only when this process changed it.
  const TProgramLock lock(m_folders.programDir);
  const QString recentDb = m_folders.ProgramFile(kRecentDb);
  // With storeRecent off or no lists, Recent.db is removed rather than left with old values.
  if (m_settings.storeRecent && m_recent->ListCount() > 0) m_recent->SaveToFile(recentDb);
  else QFile::remove(recentDb);
  m_library->SaveToFile(m_folders.ProgramFile(kLibraryDb));
  m_packages->SaveToFile(m_folders.ProgramFile(kPackagesDb));
  const QString session = SessionFile();
  if (!m_settings.storeSession) {
    QFile::remove(session);
  } else if (!SessionFileStays()) {
    QString reason;
    const bool written = m_sessionStream ? m_sessionStream->Commit(&reason) : m_session->SaveToFile(session, &reason);
    if (!written) m_sessionFailure = reason;
  }
  // Reset after the commit, so only an uncommitted stream is dropped here.
  m_sessionStream.reset();  // one that was not committed goes without a trace
  m_sessionLock.reset();
  WriteSettings();
  m_language->Unsubscribe(m_languageToken);
}

QString TShell::SessionFile() const {
  return m_folders.ProgramFile(kSessionFile);
}

// A new user finds the shipped samples in the library; once the library exists it is theirs.
void TShell::ListSamples() {
  // With no samples folder, the library simply starts empty.
  if (m_folders.samplesDir.isEmpty()) return;
  const QDir samples(m_folders.samplesDir);
  const QStringList kinds{QStringLiteral("*.qpc"), QStringLiteral("*.qdx"), QStringLiteral("*.qcu")};
  // Only files directly in the samples folder with these three extensions are registered, in name
  // order.
  for (const QString& name : samples.entryList(kinds, QDir::Files, QDir::Name)) m_library->RegisterFile(samples.filePath(name), true);
}

void TShell::ReadSession() {
  // The file is read at most once; ReplaceSession also marks it as read.
  if (!m_sessionUnread) return;
  const TSessionLoad load = m_session->LoadFromFile(m_folders.ProgramFile(kSessionFile));
  m_sessionUnread = false;
  // On a refusal the Clears count is remembered, so SessionFileStays can tell whether the session
  // has been cleared since.
  if (load == TSessionLoad::Refused) m_refusedAtClears = m_session->Clears();
}

// True keeps the file on disc: either the session was never read, or it was refused and is still
// as left (same Clears count, nothing processed, no results). Any clear or generated line ends
// this, and the file is then overwritten.
bool TShell::SessionFileStays() const {
  if (m_sessionUnread) return true;
  return m_refusedAtClears && *m_refusedAtClears == m_session->Clears() && m_session->Stats().Processed == 0 &&
         m_session->ResultCount() == 0;
}

void TShell::ReplaceSession() {
  // The stream goes first, so nothing of the old session gets committed. Forgetting the refusal
  // lets the new session be saved.
  m_sessionStream.reset();
  m_session->Clear();
  m_sessionUnread = false;
  m_refusedAtClears.reset();
}

TSessionStream* TShell::StreamSession() {
  // No stream while the file is unread, so a stream never replaces a session that was not loaded.
  // It is created on first use and then reused.
  if (!m_settings.storeSession || m_sessionUnread) return nullptr;
  if (!m_sessionStream) m_sessionStream = std::make_unique<TSessionStream>(*m_session, m_folders.ProgramFile(kSessionFile));
  return m_sessionStream.get();
}

void TShell::WriteSettings() {
  // With write-through off, the keys SaveSettings writes reach the disc in the single Save below.
  // Passing true makes a missing settings file get written even when nothing changed.
  m_appIni->SetWriteThrough(false);
  SaveSettings(true);
  m_appIni->Save();
}

bool TShell::SaveSettings(bool always) {
  // These two values live in the fields and the language, so they are copied into m_settings
  // before the comparison.
  m_settings.count = m_fields->Count();
  m_settings.language = ExtractFileName(m_language->File().FileName());
  const bool exists = QFileInfo::exists(m_folders.settingsFile);
  // Nothing is written when the settings are unchanged, unless always is set and the file is
  // missing: shutdown then creates it with every key.
  if (m_settings == m_savedSettings && (exists || !always)) return true;
  // The caller's write-through mode is restored after the save.
  const bool through = m_appIni->WriteThrough();
  m_appIni->SetWriteThrough(false);
  // A new settings file gets every key; an existing one only what this process changed since
  // it last wrote them: what other processes saved meanwhile stays.
  m_settings.Write(*m_appIni, exists ? &m_startSettings : nullptr);
  const bool saved = m_appIni->Save();
  m_appIni->SetWriteThrough(through);
  // Only a successful save moves both baselines; after a failure the next call tries again.
  if (saved) m_startSettings = m_savedSettings = m_settings;
  return saved;
}

void TShell::StoreSessionSoon() {
  // At most one writer thread runs. A request made during a save only sets m_sessionWriteAgain,
  // and the thread saves once more, so a burst of requests costs at most one extra save. A
  // finished thread is joined before a new one starts.
  if (!m_settings.storeSession || SessionFileStays()) return;
  std::lock_guard lock(m_sessionWriteMutex);
  if (m_sessionWriting) {
    m_sessionWriteAgain = true;
    return;
  }
  if (m_sessionWriter.joinable()) m_sessionWriter.join();
  m_sessionWriting = true;
  // Each save holds the program-folder lock, which is released before the mutex is taken to check
  // for another request.
  m_sessionWriter = std::thread([this, file = m_folders.ProgramFile(kSessionFile)] {
    for (;;) {
      {
        const TProgramLock programLock(m_folders.programDir);
        m_session->SaveToFile(file);
      }
      std::lock_guard again(m_sessionWriteMutex);
      // The flag is read and cleared in one step under the mutex; when Shutdown clears it first,
      // the loop ends after the current save.
      if (!std::exchange(m_sessionWriteAgain, false)) {
        m_sessionWriting = false;
        return;
      }
    }
  });
}

void TShell::CreateProgramStrings() {
  // Each string gets its English text; the second text is set only when one is given, so the three
  // links stay English only.
  const auto set = [this](TProgramString which, const QString& english, const QString& russian) {
    m_programStrings[which].SetEnglishText(english);
    if (!russian.isEmpty()) m_programStrings[which].SetText(1049, russian);
  };
  set(psWebSite, QStringLiteral("https://glossmith.org/"), QString());
  set(psHelpPage, QStringLiteral("https://glossmith.org/help/"), QString());
  set(psForum, QStringLiteral("https://glossmith.org/forum/"), QString());
  set(psCredits1, QStringLiteral("Idea, development, design and programming"), QString::fromUtf8("Идея, разработка, дизайн и программирование"));
  set(psCredits2, QStringLiteral("Development, design and testing"), QString::fromUtf8("Разработка, дизайн и тестирование"));
  set(psLegal, QStringLiteral("Glossmith is free software. Generated texts belong to their authors."),
      QString::fromUtf8("Glossmith - свободная программа. Созданные тексты принадлежат их авторам."));
}

void TShell::CreateRecentOptions() {
  for (const TRecentList& list : kRecentLists) {
    auto options = std::make_unique<TEditorOptions>(list.style);
    const QString name = QString::fromUtf16(list.name);
    // GenCount and TryCount accept 1 to 2147483647 (the int maximum), with defaults 25 and 5.
    // TimeOut gets only a maximum and the default 100. Ident's filter lists the allowed
    // characters; Mask's, with exclude on, lists the forbidden ones.
    if (name == u"GenCount" || name == u"TryCount") {
      options->SetMinimal(1);
      options->SetMaximal(2147483647);
      options->SetDefault(name == u"GenCount" ? QStringLiteral("25") : QStringLiteral("5"));
      options->SetFixed(false);
    } else if (name == u"TimeOut") {
      options->SetMaximal(2147483647);
      options->SetDefault(QStringLiteral("100"));
    } else if (name == u"Ident") {
      options->SetFilter(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"));
    } else if (name == u"Mask") {
      options->SetFilter(QStringLiteral("\\/:\"<>|"));
      options->SetExclude(true);
    }
    // The recent list keeps a raw pointer. Moving the unique_ptr into the map does not move the
    // object, so the pointer stays valid for as long as the shell holds the map.
    m_recent->AttachOptions(name, options.get());
    m_recentOptions[name] = std::move(options);
  }
}

void TShell::RebuildOptionFilters() {
  // operator[] on a missing name would insert a null entry. These three names come from
  // kRecentLists, so their entries exist.
  const QString dictionaries = BuildFileFilter({ftDictionary}, false, false);
  m_recentOptions[QStringLiteral("DicFile")]->SetFileFilter(dictionaries);
  m_recentOptions[QStringLiteral("LinkFile")]->SetFileFilter(dictionaries);
  m_recentOptions[QStringLiteral("ListFile")]->SetFileFilter(BuildFileFilter({ftText}, false, false));
}

TEditorOptions* TShell::RecentOptions(const QString& name) const {
  const auto it = m_recentOptions.find(name);
  // Null for a name without options, unlike operator[], which would insert one.
  return it == m_recentOptions.end() ? nullptr : it->second.get();
}

void TShell::ClearMasterDictionary() {
  // The settings and the dictionary ini follow the generator's empty name before OnMasterChanged
  // fires.
  m_generator->Stop();
  m_generator->SetFileName(QString());
  m_settings.dicFile.clear();
  m_dicIni->SetDictionary(QString());
  if (OnMasterChanged) OnMasterChanged();
}

void TShell::AssignEditedMaster(std::shared_ptr<TDicFile> dictionary, const QString& fileName) {
  m_generator->Stop();
  // Only a different file name is added to the recent list.
  if (fileName != m_generator->DicFile()) m_recent->Add(QStringLiteral("DicFile"), fileName);
  m_generator->UseDictionary(std::move(dictionary), fileName);
  m_settings.dicFile = fileName;
  m_dicIni->SetDictionary(fileName);
  if (OnMasterChanged) OnMasterChanged();
}

bool TShell::AssignMasterDictionary(const QString& fileName) {
  const QString shown = ExtractFileName(fileName);
  const QString recent = QStringLiteral("DicFile");
  try {
    // The same name reloads the file from disc instead of adding it to the recent list again.
    // Version and format faults remove the name from the list; other faults keep it and offer to
    // open the file as a document.
    if (fileName != m_generator->DicFile()) {
      m_generator->Stop();
      m_recent->Add(recent, fileName);
      m_generator->SetFileName(fileName);
    } else {
      m_generator->Reload();
    }
    m_settings.dicFile = m_generator->DicFile();
    m_dicIni->SetDictionary(m_generator->DicFile());
    if (OnMasterChanged) OnMasterChanged();
    return true;
  } catch (const EWrongFileName& e) {
    ShowMessageText(msgFileNotFound, FileErrorText(e, fileName, TFileErrorContext::Opening));
    m_generator->SetFileName(QString());
    m_recent->Remove(recent, fileName);
  } catch (const EWrongVersion& e) {
    m_recent->Remove(recent, fileName);
    if (ShowMessageText(msgWrongVersion, FileErrorText(e, fileName, TFileErrorContext::Opening)) == TMsgAnswer::Yes && OnOpenUrl)
      OnOpenUrl(m_programStrings[psWebSite].DisplayText());
  } catch (const EWrongFormat& e) {
    m_recent->Remove(recent, fileName);
    ShowMessageText(msgWrongFormat, FileErrorText(e, fileName, TFileErrorContext::Opening));
  } catch (const std::exception&) {
    if (ShowLangMessage(msgWrongStructureOpen, {shown}) == TMsgAnswer::Yes && OnOpenDocument) OnOpenDocument(fileName);
  }
  // After any failure, the settings and the ini follow whatever file the generator still holds
  // (none after a missing file), and OnMasterChanged fires just as on success.
  m_settings.dicFile = m_generator->DicFile();
  m_dicIni->SetDictionary(m_generator->DicFile());
  if (OnMasterChanged) OnMasterChanged();
  return false;
}

void TShell::SwitchLanguage(const QString& fileName) {
  m_language->Switch(fileName);
  m_settings.language = ExtractFileName(fileName);
}

void TShell::SetListFile(const QString& fileName) {
  m_appIni->SetListFile(fileName);
}

void TShell::SetTryCount(int tries) {
  m_settings.tryCount = tries;
  // The release store pairs with the acquire load in JobInputs' tryCount, which jobs read while
  // they run.
  m_tryCount.store(tries, std::memory_order_release);
}

void TShell::ForgetMissingMaster() {
  // The empty name takes AssignMasterDictionary's path for a new file, which clears the
  // generator's file name.
  if (!m_generator->DicFile().isEmpty() && !QFileInfo::exists(m_generator->DicFile())) AssignMasterDictionary(QString());
}

QString TShell::UpdateStores(const std::function<void()>& change) {
  // Both stores are read again from disc under the lock, so changes saved by other processes are
  // kept. Then change runs and both are saved. Returns the name of the first store that fails,
  // packages first, or empty.
  const TProgramLock lock(m_folders.programDir);
  const QString libraryDb = m_folders.ProgramFile(kLibraryDb), packagesDb = m_folders.ProgramFile(kPackagesDb);
  // The library is read again whole: its list redraws once, not for every entry.
  struct TUpdate {
    TLibrary& library;
    // Begin and end are paired through an object, so EndUpdate runs even when change throws.
    explicit TUpdate(TLibrary& l) : library(l) { library.BeginUpdate(0); }
    ~TUpdate() { library.EndUpdate(); }
  } update(*m_library);
  m_library->LoadFromFile(libraryDb);
  m_packages->LoadFromFile(packagesDb);
  change();
  if (!m_packages->SaveToFile(packagesDb)) return kPackagesDb;
  if (!m_library->SaveToFile(libraryDb)) return kLibraryDb;
  return {};
}

TPackages::TInstallResult TShell::InstallPackage(const QString& fileName, bool silent, QString* failedStore) {
  auto result = TPackages::TInstallResult::Failed;
  TGuid guid{};
  bool wasInstalled = false;
  try {
    // The GUID is read first to know whether the package was installed before. An unreadable
    // installer fails without touching the stores.
    guid = TInsFile(fileName).Info().Guid();
    wasInstalled = m_packages->FindByGuid(guid) != nullptr;
  } catch (const std::exception&) {
    return TPackages::TInstallResult::Failed;
  }
  const QString failed = UpdateStores([&] { result = m_packages->InstallFile(fileName, silent); });
  if (failedStore) *failedStore = failed;
  // Rolled back only when a save failed after a package was newly installed; a reinstalled package
  // is left as it is.
  if (failed.isEmpty() || result != TPackages::TInstallResult::Installed || wasInstalled) return result;
  // The stores on disc are as they were; the new package goes from memory and from the disc.
  const TProgramLock lock(m_folders.programDir);
  if (TPackage* package = m_packages->FindByGuid(guid)) m_packages->Discard(*package);
  return TPackages::TInstallResult::Failed;
}

void TShell::ReportInstall(const QString& fileName, TPackages::TInstallResult result) {
  const QString name = ExtractFileName(fileName);
  const auto shown = [this](const QString& path) {
    // Paths inside the packages folder are shown relative to it.
    return path.startsWith(m_folders.packagesDir) ? path.mid(m_folders.packagesDir.size()) : path;
  };
  const TPackage::TReport& report = m_packages->LastReport();
  if (result == TPackages::TInstallResult::Refused) {
    QStringList files;
    for (const QString& path : m_packages->LastConflicts()) files << shown(path);
    // The file names are joined with '|' into a single message argument.
    ShowLangMessage(msgInstallRefused, {name, files.join(u'|')});
  } else if (result == TPackages::TInstallResult::Failed) {
    QString text = FormatLang(LangMessage(msgInstallFailed), {name});
    if (!m_packages->LastError().isEmpty()) text += QStringLiteral("\r\n") + m_packages->LastError();
    ShowMessageText(msgInstallFailed, text);
  } else if (result == TPackages::TInstallResult::Installed) {
    QStringList refused, kept;
    for (const auto& entry : report.refused) refused << entry.first;
    for (const auto& [path, keptAs] : report.kept) kept << shown(path) + QStringLiteral(" \u2192 ") + shown(keptAs);
    if (!refused.isEmpty()) ShowLangMessage(msgInstallLeftOut, {name, refused.join(u'|')});
    if (!kept.isEmpty()) ShowLangMessage(msgInstallKept, {kept.join(u'|')});
  }
}

bool TShell::PackFile(const QString& mainDocument, const QString& installer) {
  try {
    Pack(mainDocument, installer);
    return true;
  } catch (const std::exception& e) {
    ShowMessageText(msgFileWriteLocked, FileErrorText(e, installer, TFileErrorContext::Opening));
    return false;
  }
}

bool TShell::ProcessCommandLine(const QStringList& args) {
  // A switch is matched without regard to case as /Name or --Name; every other argument is a file,
  // made absolute. The first set switch in this order decides the action, Silent only modifies the
  // others, and Pack needs exactly two files. Returns false when no action applies.
  enum { swInstall, swUninstall, swRegister, swSelect, swPack, swSilent, swCount };
  static const char16_t* const kNames[swCount] = {u"Install", u"Uninstall", u"Register", u"Select", u"Pack", u"Silent"};
  bool on[swCount] = {};
  QStringList files;
  for (const QString& arg : args) {
    bool isSwitch = false;
    for (int i = 0; i < swCount; ++i) {
      const QString name = QString::fromUtf16(kNames[i]);
      if (SameText(arg, u'/' + name) || SameText(arg, QStringLiteral("--") + name)) on[i] = isSwitch = true;
    }
    if (!isSwitch) files.append(QFileInfo(arg).absoluteFilePath());
  }
  // The stores' jobs read and write them under the program folder's lock.
  const auto update = [this](const std::function<void()>& change) {
    const QString failed = UpdateStores(change);
    if (!failed.isEmpty()) ShowLangMessage(msgFileWriteLocked, {failed});
  };
  if (on[swInstall]) {
    update([&] {
      for (const QString& file : files) ReportInstall(file, m_packages->InstallFile(file, on[swSilent]));
    });
  } else if (on[swUninstall]) {
    update([&] { m_packages->UninstallAll(on[swSilent]); });
  } else if (on[swRegister]) {
    update([&] {
      for (const QString& file : files) m_library->ShowFile(file);
    });
  } else if (on[swSelect]) {
    for (const QString& file : files) {
      if (FileTypeOf(file) == ftDictionary) AssignMasterDictionary(file);
      else SetListFile(file);
    }
  } else if (on[swPack] && files.size() == 2) {
    PackFile(files[0], files[1]);
  } else {
    return false;
  }
  return true;
}

quint32 TShell::NextRunSeed() {
  // The start seed is returned once and then cleared; later calls return the current random state.
  const quint32 seed = std::exchange(m_startSeed, std::nullopt).value_or(RandomState());
  RandomFromSource(1);
  return seed;
}

TJobInputs TShell::JobInputs(const TNameValues& overrides, bool unique) {
  TJobInputs in;
  // A negative count from the fields becomes 0.
  in.count = quint32(std::max(0, m_fields->Count()));
  // Read at call time and at least 1, so a SetTryCount made during a run reaches the job.
  in.tryCount = [this] { return quint32(std::max(1, m_tryCount.load(std::memory_order_acquire))); };
  in.list = m_appIni->List();
  in.listLoaded = m_appIni->ListLoaded();
  in.listFile = m_appIni->ListFile();
  // The overrides are captured by copy; on each call the stored values are read first and then
  // overridden.
  in.storedValues = [this, overrides](TNameValues& list) {
    m_dicIni->ReadAll(list);
    for (const auto& entry : overrides.Entries()) list.SetValue(entry.name, entry.value);
  };
  in.storedRevision = [this] { return m_dicIni->Revision(); };
  // Reloads the current master dictionary and succeeds only when the generator then holds one.
  in.assignMaster = [this] { return AssignMasterDictionary(m_generator->DicFile()) && m_generator->Dictionary(); };
  in.unique = unique;
  return in;
}

} // namespace gs
