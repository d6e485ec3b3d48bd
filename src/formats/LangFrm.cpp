// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/LangFrm.h"

#include <algorithm>
#include <atomic>

#include <QHash>
#include <QTextStream>
#include <mutex>

namespace gs {
namespace {

// Guards g_lookup and g_used. GetLangString holds it across the lookup call, so a lookup function
// must not call GetLangString itself: std::mutex is not recursive and that would deadlock.
std::mutex g_lookupMutex;
TLangLookup g_lookup;
TMessageHandler g_messageHandler;

// Packs the section into the high 16 bits and the id into the low 16 bits. For example, Strings
// (2) with id 500 gives 2·65536 + 500 = 131572. ToList unpacks keys the same way.
quint32 Key(TLangSection section, std::uint16_t id) {
  return (quint32(section) << 16) | id;
}

// Built once on first use, as a function-local static. Messages are inserted after the string
// table and under Strings, so a message id that also appears in the string table's Strings section
// replaces that entry.
const QHash<quint32, const char16_t*>& BuiltinIndex() {
  static const QHash<quint32, const char16_t*> index = [] {
    QHash<quint32, const char16_t*> h;
    for (std::size_t i = 0; i < kBuiltinStringCount; ++i)
      h.insert(Key(kBuiltinStrings[i].section, kBuiltinStrings[i].id), kBuiltinStrings[i].text);
    for (std::size_t i = 0; i < kBuiltinMessageCount; ++i)
      h.insert(Key(TLangSection::Strings, kBuiltinMessages[i].id), kBuiltinMessages[i].text);
    return h;
  }();
  return index;
}

QString ExpandBreaks(QString text) {
  return text.replace(u'|', QStringLiteral("\r\n"));
}

} // namespace

void SetLangLookup(TLangLookup lookup) {
  std::lock_guard lock(g_lookupMutex);
  g_lookup = std::move(lookup);
}

namespace {
// Atomic because it is set without the lookup mutex while GetLangString reads it under that mutex.
std::atomic<bool> g_fileInUse{false};
} // namespace

void SetLanguageFileInUse(bool inUse) {
  g_fileInUse.store(inUse);
}

bool LanguageFileInUse() {
  return g_fileInUse.load();
}

namespace {

// first maps each packed key to the first non-empty fallback seen for it. clashes keeps each
// later, different fallback once per section, id and text.
struct TUsedTexts {
  QHash<quint32, QString> first;
  std::vector<TUsedLangText> clashes;
};
TUsedTexts g_used;  // guarded by g_lookupMutex

// Called with the lookup mutex held.
void NoteUse(TLangSection section, std::uint16_t id, const QString& fallback) {
  // An empty default says nothing about a text's English form, so it is neither recorded nor
  // counted as a clash.
  if (fallback.isEmpty()) return;
  const auto it = g_used.first.constFind(Key(section, id));
  if (it == g_used.first.cend()) {
    g_used.first.insert(Key(section, id), fallback);
  } else if (*it != fallback) {
    // A linear scan, so a differing fallback that is looked up again, for example a third time
    // with the same text, adds no second clash entry.
    const bool known = std::any_of(g_used.clashes.begin(), g_used.clashes.end(), [&](const TUsedLangText& t) {
      return t.section == section && t.id == id && t.english == fallback;
    });
    if (!known) g_used.clashes.push_back({section, id, fallback});
  }
}

// QHash iteration order is unspecified, so the list is sorted by (section, id) to give a stable
// order.
std::vector<TUsedLangText> ToList(const QHash<quint32, QString>& texts) {
  std::vector<TUsedLangText> list;
  list.reserve(texts.size());
  for (auto it = texts.begin(); it != texts.end(); ++it)
    list.push_back({TLangSection(it.key() >> 16), std::uint16_t(it.key() & 0xFFFF), it.value()});
  std::sort(list.begin(), list.end(), [](const TUsedLangText& a, const TUsedLangText& b) {
    return std::pair(a.section, a.id) < std::pair(b.section, b.id);
  });
  return list;
}

} // namespace

std::vector<TUsedLangText> UsedLangTexts() {
  std::lock_guard lock(g_lookupMutex);
  return ToList(g_used.first);
}

void ForgetUsedLangTexts() {
  std::lock_guard lock(g_lookupMutex);
  g_used.first.clear();
  g_used.clashes.clear();
}

std::vector<TUsedLangText> ClashingLangTexts() {
  std::lock_guard lock(g_lookupMutex);
  return g_used.clashes;
}

// Usage is recorded only while no language file is in use, so the fallbacks seen are the English
// defaults. An exception thrown by the lookup is swallowed and the fallback is used instead.
QString GetLangString(TLangSection section, std::uint16_t id, const QString& fallback) {
  std::optional<QString> text;
  {
    std::lock_guard lock(g_lookupMutex);
    if (!LanguageFileInUse()) NoteUse(section, id, fallback);
    if (g_lookup) {
      try {
        text = g_lookup(section, id);
      } catch (...) {
        text.reset();  // a text that cannot be read keeps its default
      }
    }
  }
  // Breaks are expanded after the lock is released, and apply to the looked-up text and the
  // fallback alike.
  return ExpandBreaks(text ? *text : fallback);
}

QString BuiltinText(TLangSection section, std::uint16_t id) {
  // A missing key yields nullptr, which becomes an empty QString.
  const char16_t* text = BuiltinIndex().value(Key(section, id), nullptr);
  return text ? QString::fromUtf16(text) : QString();
}

QString LangString(TLangSection section, std::uint16_t id) {
  return GetLangString(section, id, BuiltinText(section, id));
}

QString LangMessage(std::uint16_t id) {
  return LangString(TLangSection::Strings, id);
}

// A linear search of the static message table; the returned pointer stays valid for the program's
// lifetime.
const TMsgData* FindMessage(std::uint16_t id) {
  for (std::size_t i = 0; i < kBuiltinMessageCount; ++i)
    if (kBuiltinMessages[i].id == id) return &kBuiltinMessages[i];
  return nullptr;
}

// Each %s or %d takes the next argument. For example, "%s of %d%%" with {"3","7"} gives "3 of 7%".
// A placeholder without an argument becomes empty but still advances, extra arguments are ignored,
// and "%x" or a trailing "%" is copied as it is.
QString FormatLang(const QString& pattern, const QStringList& args) {
  QString out;
  out.reserve(pattern.size());
  qsizetype next = 0;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar ch = pattern[i];
    if (ch == u'%' && i + 1 < pattern.size()) {
      const QChar kind = pattern[i + 1];
      if (kind == u's' || kind == u'd') {
        if (next < args.size()) out += args[next];
        ++next;
        ++i;
        continue;
      }
      if (kind == u'%') {
        out += u'%';
        ++i;
        continue;
      }
    }
    out += ch;
  }
  return out;
}

void SetMessageHandler(TMessageHandler handler) {
  g_messageHandler = std::move(handler);
}

TMsgAnswer ShowMessageText(std::uint16_t id, const QString& text) {
  // Used for an id that is not in the message table: the handler gets an information icon and an
  // OK button.
  static const TMsgData kUnknown{0, u"", TMsgIcon::Information, TMsgButtons::Ok};
  const TMsgData* data = FindMessage(id);
  if (g_messageHandler) return g_messageHandler(data ? *data : kUnknown, text);
  QTextStream err(stderr);
  // The CR LF breaks produced by ExpandBreaks are turned back into plain LF for the console.
  err << "glossmith: " << QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << "\n";
  // Any YesNo or YesNoCancel message answers No; an unknown id answers Ok.
  return data && data->buttons != TMsgButtons::Ok ? TMsgAnswer::No : TMsgAnswer::Ok;
}

TMsgAnswer ShowLangMessage(std::uint16_t id, const QStringList& args) {
  // LangMessage has already expanded "|" before formatting, so a "|" inside an argument stays as
  // it is.
  return ShowMessageText(id, FormatLang(LangMessage(id), args));
}

} // namespace gs
