// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "formats/LangStr.h"
#include "model/Functions.h"
#include "shell/LangFile.h"
#include "formats/LangFrm.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Tests the language files that translate the program's texts. TLanguage switches to an ini file
// and notifies its subscribers. After that, LangString, LangMessage and FormatLang return that
// file's texts and fall back to the built-in ones for anything missing. TLangIniFile reads a file
// by its byte-order mark, or else by a code page, and ListLanguageFiles finds the .ini files in a
// folder. Each test gets its own temporary folder, and TearDown restores the built-in language
// because the choice is program-wide.
class LangFile : public testing::Test {
protected:
  void TearDown() override {
    // The language is program-wide: leave the built-in one behind.
    SetCurrentLanguage(TLangIniFile::kDefaultLocale);
    ApplyLanguage();
  }
  QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
  QTemporaryDir m_dir;
};

} // namespace

TEST_F(LangFile, WithoutAFileEveryTextIsBuiltIn) {
  TLanguage language;
  language.Switch(QString());
  EXPECT_EQ(language.LocaleID(), 1033);
  // The built-in message comes back with CRLF line breaks, with a blank line between its two
  // sentences.
  EXPECT_EQ(FormatLang(LangMessage(509), {QStringLiteral("x.qcu")}).split(QStringLiteral("\r\n")),
            (QStringList{"File \"x.qcu\" was changed.", "", "Save changes?"}));
  // A file that does not exist leaves the built-in texts in place instead of failing.
  language.Switch(Path("missing.ini"));
  EXPECT_EQ(LangString(TLangSection::Strings, 400), "Generated");
}

TEST_F(LangFile, TranslatedTextsLocaleAndSwitching) {
  WriteFile(Path("Deutsch.ini"), "[General]\nTitle = Deutsch\nLocaleID=1031\n"
                                  "[Strings]\n0400= Erzeugt \n0509=Datei \"%s\" geändert.|Speichern?\n"
                                  "[Hints]\n0005=Hinweis\n");
  WriteFile(Path("plain.ini"), "[Strings]\n0401=Markiert\n");
  TLanguage language;
  int notified = 0;
  const int token = language.Subscribe([&] { ++notified; });
  language.Switch(Path("Deutsch.ini"));
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(language.LocaleID(), 1031);
  EXPECT_EQ(CurrentLanguage(), 1031);  // per-language texts follow
  // The spaces around the value in the file are trimmed.
  EXPECT_EQ(LangString(TLangSection::Strings, 400), "Erzeugt");
  EXPECT_EQ(LangString(TLangSection::Strings, 401), "Checked");  // missing: built in
  EXPECT_EQ(LangString(TLangSection::Hints, 5), "Hinweis");
  // A | in the file's text becomes a CRLF line break, and %s takes the argument.
  EXPECT_EQ(FormatLang(LangMessage(509), {QStringLiteral("a.qcu")}), QString::fromUtf8("Datei \"a.qcu\" geändert.\r\nSpeichern?"));
  EXPECT_EQ(language.File().Title(), "Deutsch");

  language.Switch(Path("plain.ini"));
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(language.LocaleID(), 1033);
  EXPECT_EQ(language.File().Title(), "plain");  // no title: the file name
  // A file with no help-file entry keeps the built-in one.
  EXPECT_EQ(language.File().HelpFile(), "English.chm");
  EXPECT_EQ(LangString(TLangSection::Strings, 400), "Generated");
  language.Unsubscribe(token);
  // After Unsubscribe, switching no longer runs the callback, so the count stays at 2.
  language.Switch(QString());
  EXPECT_EQ(notified, 2);
}

TEST_F(LangFile, EncodingsByMarkElseTheCodePage) {
  const QString text = QString::fromUtf8("[Strings]\n0400=Создано\n");
  QByteArray utf16("\xFF\xFE");
  // Builds UTF-16 little-endian by hand: the FF FE mark, then each character's low byte before its
  // high byte.
  for (QChar c : text) utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
  WriteFile(Path("utf16.ini"), utf16);
  WriteFile(Path("utf8.ini"), text.toUtf8());
  WriteFile(Path("ansi.ini"), "[Strings]\n0400=Cr\xE9\xE9\n");  // Windows-1252
  TLangIniFile file;
  for (const char* name : {"utf16.ini", "utf8.ini"}) {
    file.Load(Path(name));
    EXPECT_EQ(file.Text(TLangSection::Strings, 400), QString::fromUtf8("Создано")) << name;
  }
  file.Load(Path("ansi.ini"));
  EXPECT_EQ(file.Text(TLangSection::Strings, 400), QString::fromUtf8("Créé"));
}

TEST_F(LangFile, ListingTheLanguagesFolder) {
  WriteFile(Path("a.ini"), "[General]\nTitle=Alpha\n");
  WriteFile(Path("b.ini"), "");
  WriteFile(Path("c.txt"), "");
  std::vector<TLanguageEntry> entries = ListLanguageFiles(m_dir.path());
  // The test does not rely on listing order, so it sorts by title first; c.txt is left out, and
  // the untitled b.ini takes its file name as its title.
  std::sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) { return x.title < y.title; });
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].title, "Alpha");
  EXPECT_EQ(entries[1].title, "b");
  EXPECT_EQ(entries[1].fileName, Path("b.ini"));
}
