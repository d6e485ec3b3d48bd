// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Settings.h"

#include "shell/Folders.h"
#include "formats/IniFilesEx.h"

namespace gs {

// Also the fallback when "General/Chars" is missing in Read. Write deletes that key when chars is
// empty, so the next Read gives these characters back.
const char16_t kDefaultChars[] = u"áâäāæǽəéêëēíîïīóôöōúûüūýŷÿĉčďĝǧĥĵǩňŋṕřŝšťθðŵžʒ";

namespace {

// One stored setting: its ini section and key, and the TSettings member it fills. Read and Write
// walk the same tables, so a new setting needs one entry here and no code in either method.
template <class T>
struct TKey {
  const char16_t* section;
  const char16_t* key;
  T TSettings::*member;
};

// Read passes each member's current value as the fallback, so a missing or unreadable key keeps
// the default from the struct's initialiser.
const TKey<bool> kBoolKeys[] = {
    {u"General", u"StoreRecent", &TSettings::storeRecent},
    {u"General", u"StoreSession", &TSettings::storeSession},
    {u"General", u"StoreDocs", &TSettings::storeDocs},
    {u"MainForm", u"ShowMainMenu", &TSettings::showMainMenu},
    {u"MainForm", u"ShowToolbar", &TSettings::showToolbar},
    {u"MainForm", u"ShowStatusBar", &TSettings::showStatusBar},
    {u"MainForm", u"SmallIcons", &TSettings::smallIcons},
    {u"MainForm", u"LargeFont", &TSettings::largeFont},
    {u"SetPanel", u"ShowGrid", &TSettings::setPanelShowGrid},
    {u"GenPanel", u"ShowGrid", &TSettings::genPanelShowGrid},
    {u"Generator", u"Sort", &TSettings::sort},
    {u"Generator", u"AllCores", &TSettings::allCores},
    {u"Collection", u"ShowGrid", &TSettings::colShowGrid},
    {u"Collection", u"ShowToolbar", &TSettings::colShowToolbar},
    {u"Collection", u"ShowGraphics", &TSettings::colShowGraphics},
    {u"Dictionary", u"ShowGrid", &TSettings::dicShowGrid},
    {u"Dictionary", u"ShowToolbar", &TSettings::dicShowToolbar},
    {u"Dictionary", u"ShowPreview", &TSettings::dicShowPreview},
    {u"Container", u"ShowGrid", &TSettings::conShowGrid},
    {u"Container", u"ShowToolbar", &TSettings::conShowToolbar},
    {u"Container", u"SmallIcons", &TSettings::conSmallIcons},
    {u"Characters", u"ShowGrid", &TSettings::charsShowGrid},
    {u"Characters", u"Visible", &TSettings::charsVisible},
    {u"Library", u"ShowGrid", &TSettings::libShowGrid},
    {u"Library", u"SmallIcons", &TSettings::libSmallIcons},
    {u"Packages", u"ShowGrid", &TSettings::pkgShowGrid},
    {u"Packages", u"SmallIcons", &TSettings::pkgSmallIcons},
};

// Read the same way as the bool keys. The order of entries matters to neither Read nor Write.
const TKey<int> kIntKeys[] = {
    {u"General", u"CodePage", &TSettings::codePage},
    {u"SetPanel", u"Align", &TSettings::setPanelAlign},
    {u"SetPanel", u"Page", &TSettings::setPanelPage},
    {u"GenPanel", u"Align", &TSettings::genPanelAlign},
    {u"GenPanel", u"Page", &TSettings::genPanelPage},
    {u"Generator", u"Count", &TSettings::count},
    {u"Generator", u"TimeOut", &TSettings::timeOut},
    {u"Generator", u"TryCount", &TSettings::tryCount},
    {u"Dictionary", u"PreviewCount", &TSettings::previewCount},
    {u"Generator", u"LineLimit", &TSettings::lineLimit},
};

// The known folder a dialog path falls back to when its stored value is missing or empty.
enum class TDirDefault { Packages, Documents, Installers };

struct TPathKey {
  const char16_t* key;
  QString TSettings::*member;
  TDirDefault fallback;
};

const TPathKey kDialogPaths[] = {
    {u"Open", &TSettings::openDir, TDirDefault::Packages},
    {u"Save", &TSettings::saveDir, TDirDefault::Documents},
    {u"Pack", &TSettings::packDir, TDirDefault::Documents},
    {u"DicSelect", &TSettings::dicSelectDir, TDirDefault::Packages},
    {u"ListSelect", &TSettings::listSelectDir, TDirDefault::Packages},
    {u"Register", &TSettings::registerDir, TDirDefault::Packages},
    {u"Install", &TSettings::installDir, TDirDefault::Installers},
    {u"Import", &TSettings::importDir, TDirDefault::Documents},
    {u"Export", &TSettings::exportDir, TDirDefault::Documents},
    {u"Insert", &TSettings::insertDir, TDirDefault::Packages},
    {u"Session", &TSettings::sessionDir, TDirDefault::Documents},
    {u"Icon", &TSettings::iconDir, TDirDefault::Documents},
};

// Documents is returned after the switch, so any value of the enum, listed or not, yields a
// folder.
QString DefaultDir(TDirDefault which, const TFolders& f) {
  switch (which) {
  case TDirDefault::Packages: return f.packagesDir;
  case TDirDefault::Installers: return f.installersDir;
  case TDirDefault::Documents: break;
  }
  return f.documentsDir;
}

// Turns the tables' char16_t literals into QString for the ini calls.
QString Name(const char16_t* text) { return QString::fromUtf16(text); }

// A stored path, expanded; the default when the key is missing.
QString ReadPath(const TIniFileEx& ini, const char16_t* section, const char16_t* key, const QString& fallback) {
  // An empty stored value counts as missing, so a cleared path goes back to its folder default.
  // Only a stored value is expanded; the fallback is used as given.
  const QString stored = ini.ReadString(Name(section), Name(key), QString());
  return stored.isEmpty() ? fallback : ExpandStoredPath(stored);
}

} // namespace

void TSettings::Read(const TIniFileEx& ini, const TFolders& folders) {
  // A missing Language keeps the member's current value, while a missing Chars falls back to the
  // constant and not to the member.
  language = ini.ReadString(u"General", u"Language", language);
  chars = ini.ReadString(u"General", u"Chars", QString::fromUtf16(kDefaultChars));
  for (const auto& k : kBoolKeys) this->*k.member = ini.ReadBool(Name(k.section), Name(k.key), this->*k.member);
  for (const auto& k : kIntKeys) this->*k.member = ini.ReadInteger(Name(k.section), Name(k.key), this->*k.member);
  // The dialog paths ignore the members' current values: a missing key gives the folder default
  // taken from folders, so those folders must already be resolved.
  for (const auto& k : kDialogPaths) this->*k.member = ReadPath(ini, u"DialogPaths", k.key, DefaultDir(k.fallback, folders));
  // No default here: a missing key gives an empty name.
  dicFile = ReadPath(ini, u"Generator", u"DicFile", QString());
}

void TSettings::Write(TIniFileEx& ini, const TSettings* baseline) const {
  // Without a baseline every member counts as changed. With one, only differing members are
  // written. Example: the baseline has smallIcons false and this has true, so only that key is
  // written and equal keys stay as the file holds them.
  const auto changed = [&](auto TSettings::*member) { return !baseline || this->*member != baseline->*member; };
  if (changed(&TSettings::language)) ini.WriteString(u"General", u"Language", language);
  if (changed(&TSettings::chars)) {
    // An empty value deletes the key rather than being stored, so the next Read gives
    // kDefaultChars.
    if (chars.isEmpty()) ini.DeleteKey(u"General", u"Chars");
    else ini.WriteString(u"General", u"Chars", chars);
  }
  for (const auto& k : kBoolKeys)
    if (changed(k.member)) ini.WriteBool(Name(k.section), Name(k.key), this->*k.member);
  for (const auto& k : kIntKeys)
    if (changed(k.member)) ini.WriteInteger(Name(k.section), Name(k.key), this->*k.member);
  for (const auto& k : kDialogPaths)
    if (changed(k.member)) ini.WriteString(u"DialogPaths", Name(k.key), StoredPath(this->*k.member));
  if (changed(&TSettings::dicFile)) ini.WriteString(u"Generator", u"DicFile", StoredPath(dicFile));
}

} // namespace gs
