// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/Exceptions.h"
#include "formats/FileFilter.h"
#include "formats/FileMessages.h"
#include "formats/LangFrm.h"

#include <gtest/gtest.h>

using namespace gs;

namespace {

// Installs a language lookup for one test and resets it to an empty lookup on exit, so later tests
// see the built-in texts again.
struct LookupGuard {
  explicit LookupGuard(TLangLookup lookup) { SetLangLookup(std::move(lookup)); }
  ~LookupGuard() { SetLangLookup({}); }
};

} // namespace

// The same id can hold different texts in different sections, and an unknown id gives an empty
// text. BuiltinText keeps '|' as written, while LangString turns each '|' into a CRLF line break.
TEST(LangFrm, BuiltinTextsAndLineBreaks) {
  EXPECT_EQ(BuiltinText(TLangSection::Strings, 1001), "Word");
  EXPECT_EQ(BuiltinText(TLangSection::Strings, 2600), "Yes|No");
  EXPECT_EQ(BuiltinText(TLangSection::Captions, 2600), "About %s");
  EXPECT_EQ(BuiltinText(TLangSection::Strings, 9999), "");
  EXPECT_EQ(LangString(TLangSection::Strings, 2600), "Yes\r\nNo");
  // Message 509 is a template, and FormatLang puts the file name in its placeholder. FindMessage
  // also gives the dialog's buttons and icon.
  EXPECT_EQ(FormatLang(LangMessage(509), {"x.qcu"}), "File \"x.qcu\" was changed.\r\n\r\nSave changes?");
  const TMsgData* m = FindMessage(509);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->buttons, TMsgButtons::YesNoCancel);
  EXPECT_EQ(m->icon, TMsgIcon::Question);
}

TEST(LangFrm, LanguageLookupOverridesAndFallsBack) {
  // This lookup overrides one text and throws for id 7. Everything else returns nullopt so the
  // built-in text is used.
  LookupGuard guard([](TLangSection section, std::uint16_t id) -> std::optional<QString> {
    if (section == TLangSection::Strings && id == 2600) return QStringLiteral("Da|Net");
    if (id == 7) throw std::runtime_error("unreadable");
    return std::nullopt;
  });
  EXPECT_EQ(LangString(TLangSection::Strings, 2600), "Da\r\nNet");
  EXPECT_EQ(LangString(TLangSection::Strings, 2601), "By Length\r\nBy Position");
  // A lookup that throws is treated like one that has no text, so the built-in text is returned.
  EXPECT_EQ(LangString(TLangSection::Strings, 7), "Yes");
  // When neither the lookup nor the built-ins have the id, the default passed in is used, and its
  // '|' is converted too.
  EXPECT_EQ(GetLangString(TLangSection::Hints, 5, "a|b"), "a\r\nb");
}

namespace {

// Searches the process-wide record of looked-up texts for one section and id, returning the
// English text recorded for it.
std::optional<QString> UsedText(TLangSection section, std::uint16_t id) {
  for (const TUsedLangText& used : UsedLangTexts())
    if (used.section == section && used.id == id) return used.english;
  return std::nullopt;
}

// True when the record of clashing defaults holds this section and id.
bool Clashes(TLangSection section, std::uint16_t id) {
  for (const TUsedLangText& clash : ClashingLangTexts())
    if (clash.section == section && clash.id == id) return true;
  return false;
}

} // namespace

// The texts looked up are known with their English default: the first, non-empty, looked up
// while no language file is in use; a second default for one id is a clash.
TEST(LangFrm, LookedUpTextsAreKnownWithTheirEnglishAndClashesAreKept) {
  // The record persists across calls, so the id must not be one that real windows register. The
  // first check shows it starts out unrecorded.
  constexpr std::uint16_t kId = 65001;  // no window of the program uses it
  EXPECT_FALSE(UsedText(TLangSection::Hints, kId));
  GetLangString(TLangSection::Hints, kId, QString());
  EXPECT_FALSE(UsedText(TLangSection::Hints, kId)) << "an empty default is no text";
  GetLangString(TLangSection::Hints, kId, "Open a file");
  // Looking up the same default twice records it once and is no clash.
  GetLangString(TLangSection::Hints, kId, "Open a file");
  EXPECT_EQ(UsedText(TLangSection::Hints, kId), "Open a file");
  EXPECT_FALSE(UsedText(TLangSection::Captions, kId)) << "each section on its own";
  EXPECT_FALSE(Clashes(TLangSection::Hints, kId));
  // A language file's texts are no English defaults.
  SetLanguageFileInUse(true);
  // While a language file is in use, a lookup is neither recorded as English nor counted as a
  // clash.
  GetLangString(TLangSection::Hints, kId, QString::fromUtf8("Datei öffnen"));
  SetLanguageFileInUse(false);
  EXPECT_FALSE(Clashes(TLangSection::Hints, kId));
  GetLangString(TLangSection::Hints, kId, "Open the file");
  // A different English default for a recorded id is a clash, yet the first default stays the
  // recorded one.
  EXPECT_TRUE(Clashes(TLangSection::Hints, kId));
  EXPECT_EQ(UsedText(TLangSection::Hints, kId), "Open a file");
}

TEST(LangFrm, FormatLangPlaceholders) {
  // Both %d and %s take the next argument in order as plain text.
  EXPECT_EQ(FormatLang("number %d is below the limit of %d.", {"-5", "0"}), "number -5 is below the limit of 0.");
  // %% gives a literal percent sign and consumes no argument.
  EXPECT_EQ(FormatLang("%s%%%s", {"a", "b"}), "a%b");
  // A placeholder with no argument left becomes empty, and a lone % at the end is kept.
  EXPECT_EQ(FormatLang("%s and %s", {"only"}), "only and ");
  EXPECT_EQ(FormatLang("100%", {}), "100%");
}

TEST(FileMessages, OpeningAndReportTexts) {
  const QString file = "/some/folder/names.qdx";
  struct Case {
    std::function<void()> raise;
    QString opening, report;
  };
  const Case cases[] = {
      {[&] { throw EWrongFileName(file); },
       "File \"names.qdx\" was not found. Make sure the filename is correct.", "file \"names.qdx\" does not exist."},
      // Opening names the document; a line that asked for no file name is told so.
      {[] { throw EWrongFileName(QString()); },
       "File \"names.qdx\" was not found. Make sure the filename is correct.", "missing filename."},
      {[] { throw EWrongFormat({'Q', 'D', 'X'}); },
       "File \"names.qdx\" is not a valid QDX file.", "file \"names.qdx\" is not a valid QDX file."},
      {[] { throw EWrongVersion({'Q', 'D', 'X'}); },
       "File \"names.qdx\" is a newer QDX file, than the program supports.\r\nYou have to update the program to "
       "open this file.\r\n\r\nProceed to the official program site for the update?",
       "file \"names.qdx\" is newer QDX file, than the program supports."},
      {[] { throw EWrongStructure(12); },
       "File \"names.qdx\" contains structural errors.\r\nFull or partial data damage is probable.",
       "file \"names.qdx\" contains structural errors."},
      {[&] { throw EFileAccess(file, false); },
       "File \"names.qdx\" cannot be read because it's taken by another process.",
       "File \"names.qdx\" cannot be read because it's taken by another process."},
  };
  // Opening always names the document passed in. Generation names the file the exception carries,
  // or says "missing filename." when it carries none. An access error reads the same in both
  // contexts.
  for (const Case& c : cases) {
    try {
      c.raise();
    } catch (const std::exception& e) {
      EXPECT_EQ(FileErrorText(e, file, TFileErrorContext::Opening), c.opening);
      EXPECT_EQ(FileErrorText(e, file, TFileErrorContext::Generation), c.report);
    }
  }
  EXPECT_EQ(FileErrorText(EWrongFileName(QString()), QString(), TFileErrorContext::Generation), "missing filename.");
  // An exception that isn't a file error gives an empty text, so callers can fall back to their
  // own message.
  EXPECT_EQ(FileErrorText(std::runtime_error("x"), file, TFileErrorContext::Opening), "");
  // A folder given as a file is named by its own name.
  EXPECT_EQ(FileErrorText(EWrongFileName(QStringLiteral("/home/user/samples//")), file, TFileErrorContext::Opening),
            "File \"samples\" was not found. Make sure the filename is correct.");
  EXPECT_EQ(WriteFailureText(QStringLiteral("/tmp/out/"), QStringLiteral("Is a directory")),
            "File \"out\" cannot be written: Is a directory.");
}

TEST(FileFilter, BuildsDialogFilters) {
  // Each entry is a description followed by its pattern, with each ending in '|'.
  EXPECT_EQ(BuildFileFilter({ftText}, false, false), "Text File (*.txt)|*.txt|");
  // The first flag adds a combined "All Supported" entry, and the second adds "All Files". Types
  // come out as Collection before Dictionary, whatever order they are passed in.
  EXPECT_EQ(BuildFileFilter({ftDictionary, ftCollection}, true, true),
            "All Supported (*.qcu; *.qdx; *.qpc)|*.qcu; *.qdx; *.qpc|"
            "Collection (*.qcu)|*.qcu|Dictionary (*.qdx)|*.qdx|All Files (*.*)|*.*|");
}
