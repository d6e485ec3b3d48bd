// SPDX-License-Identifier: GPL-3.0-or-later
// The language files shipped with the program: each carries every text the program looks up
// and nothing else, keeps the mnemonics, placeholders and line breaks of the English, and is
// read as the program reads it.
#include "ui/MnemonicWalk.h"
#include "ui/WindowFixture.h"

#include "documents/ColFiles.h"
#include "documents/ConFiles.h"
#include "documents/InsFiles.h"
#include "formats/LangFrm.h"
#include "model/Links.h"
#include "model/Values.h"
#include "shell/DicDocument.h"
#include "shell/LangFile.h"
#include "shell/Packages.h"
#include "ui/collection/ColDialogs.h"
#include "ui/container/ItemDialog.h"
#include "ui/controls/HintDialog.h"
#include "ui/dictionary/EODialog.h"
#include "ui/dictionary/LinkDialog.h"
#include "ui/dictionary/ValueDialog.h"
#include "ui/dictionary/VarDialog.h"
#include "ui/generator/ExceptionDialog.h"
#include "ui/library/DescDialog.h"
#include "ui/library/InstallDialog.h"
#include "ui/generator/AnalyseRun.h"
#include "ui/learn/LearnDialog.h"
#include "ui/library/LibForm.h"
#include "ui/library/PkgDialog.h"
#include "ui/generator/RunControl.h"

#include <QAbstractItemView>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <map>
#include <set>

using namespace gs;

namespace {

const QString kLanguagesDir = QStringLiteral(GLOSSMITH_SOURCE_DIR "/Languages");
const QString kSamples = QStringLiteral(GLOSSMITH_SAMPLES "/glossmith-samples.qpi");

using TKey = std::pair<TLangSection, std::uint16_t>;

QString SectionName(TLangSection section) {
  switch (section) {
  case TLangSection::Captions: return QStringLiteral("Captions");
  case TLangSection::Hints: return QStringLiteral("Hints");
  case TLangSection::Strings: break;
  }
  return QStringLiteral("Strings");
}

QString Name(const TKey& key) {
  return SectionName(key.first) + u'/' + QStringLiteral("%1").arg(key.second, 4, 10, QLatin1Char('0'));
}

// The mnemonic letter of a text ("&&" is an ampersand), or nothing.
int MnemonicCount(const QString& text) {
  int count = 0;
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i] == u'&') {
      if (text[i + 1] != u'&') ++count;
      ++i;
    }
  return count;
}

// The placeholders in order: "%s", "%d" and "%%".
QStringList Placeholders(const QString& text) {
  QStringList found;
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i] == u'%' && (text[i + 1] == u's' || text[i + 1] == u'd' || text[i + 1] == u'%')) {
      found << text.mid(i, 2);
      ++i;
    }
  return found;
}

// Makes every window of the program once, with no language file, so that each text it looks up
// is known with its English default: the main window with a document of each kind and every menu
// filled, then every dialog.
class ProgramTexts : public WindowTest {
public:
  void TestBody() override {}
  void Start() { SetUp(); }
  void Stop() { TearDown(); }

  std::map<TKey, QString> Collect() {
    ForgetUsedLangTexts();  // what other tests of this process looked up is no program's text
    OpenEverything();
    std::map<TKey, QString> texts;
    for (std::size_t i = 0; i < kBuiltinStringCount; ++i)
      texts[{kBuiltinStrings[i].section, kBuiltinStrings[i].id}] = QString::fromUtf16(kBuiltinStrings[i].text);
    for (std::size_t i = 0; i < kBuiltinMessageCount; ++i)
      texts[{TLangSection::Strings, kBuiltinMessages[i].id}] = QString::fromUtf16(kBuiltinMessages[i].text);
    for (const TUsedLangText& used : UsedLangTexts()) texts.try_emplace({used.section, used.id}, used.english);
    return texts;
  }

private:
  static void FillMenus(QWidget& root) {
    // A filled menu may add submenus: fill until no new menu comes.
    std::set<QMenu*> filled;
    for (bool more = true; more;) {
      more = false;
      for (QMenu* menu : root.findChildren<QMenu*>())
        if (filled.insert(menu).second) {
          Q_EMIT menu->aboutToShow();
          more = true;
        }
    }
  }

  void Trigger(const char* command) {
    QAction* action = Window().Commands()[command];
    ASSERT_NE(action, nullptr) << command;
    action->setEnabled(true);
    action->trigger();
  }

  // The column titles of every list, the hidden columns' too.
  static void AskColumnTitles(QWidget& root) {
    for (QAbstractItemView* view : root.findChildren<QAbstractItemView*>())
      if (QAbstractItemModel* model = view->model())
        for (int column = 0; column < model->columnCount(); ++column) model->headerData(column, Qt::Horizontal);
  }

  void OpenEverything() {
    // Every dialog is closed as it opens; the packages dialog asks for an installer first.
    TDialogAnswerer closer([](QDialog& d) {
      if (auto* packages = dynamic_cast<TPkgDialog*>(&d)) packages->Install();
      d.reject();
    });
    answer = [](int) { return TMsgAnswer::No; };
    Window();
    FillMenus(Window());
    Window().LibraryPane().Context().Run("LibRegister");
    // Each kind of document with what its commands ask (file dialogs answer nothing).
    const std::pair<const char*, std::vector<const char*>> kinds[] = {
        {"NewCollection", {"DocumentAddLine", "DocumentImport", "DocumentExport"}},
        {"NewDictionary", {}},
        {"NewContainer", {"InsertSibling"}},
    };
    for (const auto& [kind, commands] : kinds) {
      Trigger(kind);
      for (const char* command : commands) Trigger(command);
      FillMenus(Window());
      AskColumnTitles(Window());
      Trigger("DocumentProperties");
      Trigger("DocumentHint");
    }
    // Packing asks for the installer of a saved container.
    dialogs.save = QDir(home.path()).filePath(QStringLiteral("packed.qpc"));
    Trigger("FileSaveAs");
    dialogs.save.clear();
    Trigger("DocumentPack");
    // A list file without lines has a text of its own.
    dialogs.save = QDir(home.path()).filePath(QStringLiteral("empty.txt"));
    Trigger("ListSelectNew");
    dialogs.save.clear();
    for (const char* command : {"ToolsOptions", "ToolsPackages", "ViewPreferences", "GeneratorSettings",
                                "NewFromExamples", "ToolsChars", "SessionLoad", "SessionSave"})
      Trigger(command);
    Analyse();
    TLangForm::TranslateAll();
    Dialogs();
  }

  void Analyse() {
    const QString file = Dictionary("analysed.qdx", R"({"nodes": [{"request": "Line", "children": [
      {"kind": "answer", "value": "Ardil"}]}]})");
    ASSERT_TRUE(shell->AssignMasterDictionary(file));
    Trigger("GeneratorAnalyse");
    TAnalyseRun& run = Window().Runs().AnalyseRun();
    ASSERT_TRUE(QTest::qWaitFor([&run] { return !run.Running(); }, 20000));
  }

  // The dialogs that need a document's part to show.
  void Dialogs() {
    TColLine line(QStringLiteral("Ael"), 3, QString(), true, 0);
    TGroupTable groups;
    groups.Add(QStringLiteral("Elves"));
    TLineDialog lineDialog(nullptr, line, groups);
    TGroupDialog groupDialog(nullptr, {});
    TColDialog colDialog(nullptr, QStringLiteral("c"), TColInfo(), nullptr, QString());
    TConDialog conDialog(nullptr, QStringLiteral("c"), TConInfo(), nullptr, QString());
    TItem folder(ikFolder), file(ikFile);
    TItemDialog folderDialog(nullptr, folder, QString());
    TItemDialog fileDialog(nullptr, file, QString());
    THintDialog hintDialog(nullptr, TLangStr(), nullptr);

    TDicDocument dictionary;
    TVarDialog varDialog(nullptr, false, dictionary.Dictionary().Info().Variables(), *shell);
    TLink link;
    TLinkDialog linkDialog(nullptr, link, dictionary.Dictionary().Links(), false, home.path(), *shell);
    for (TEditorStyle style : {esString, esInteger, esFileName}) {
      TEditorOptions options(style);
      TEODialog eoDialog(nullptr, options, *shell);
    }
    TValue value;
    TValueDialog valueDialog(nullptr, dictionary, value, nullptr, false);

    TErrorReport report;
    report.heading = QStringLiteral("h");
    report.message = QStringLiteral("m");
    TExceptionDialog exceptionDialog(nullptr, report);

    TInsFile installer(kSamples);
    TInstallDialog install(nullptr, installer, nullptr);
    TPackage older, newer;
    older.Created = 0;
    newer.Created = 1e6;
    TInstallDialog update(nullptr, installer, &older);
    TInstallDialog restore(nullptr, installer, &newer);
    TOverwriteDialog overwrite(nullptr, kSamples, 10, 0);
    TDescDialog description(nullptr, kSamples, nullptr);
    TLearnDialog learn(nullptr, home.path());
  }
};

std::map<TKey, QString> UsedTexts() {
  static const std::map<TKey, QString> texts = [] {
    ProgramTexts program;
    program.Start();
    std::map<TKey, QString> t = program.Collect();
    program.Stop();
    return t;
  }();
  return texts;
}

std::vector<QString> LanguageFiles() {
  std::vector<QString> files;
  for (const TLanguageEntry& entry : ListLanguageFiles(kLanguagesDir)) files.push_back(entry.fileName);
  std::sort(files.begin(), files.end());
  return files;
}

TKey ParseKey(TLangSection section, const QString& key, bool* ok) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]{4,5}$"));
  *ok = digits.match(key).hasMatch() && key.toUInt() <= 0xFFFF;
  return {section, std::uint16_t(key.toUInt())};
}

} // namespace

TEST(LanguageFiles, GermanAndFrenchShipWithTheirTitlesAndLocales) {
  const std::map<QString, std::pair<QString, int>> expected = {
      {QStringLiteral("German.ini"), {QStringLiteral("Deutsch"), 1031}},
      {QStringLiteral("French.ini"), {QStringLiteral("Français"), 1036}},
  };
  for (const auto& [name, want] : expected) {
    TLangIniFile file;
    file.Load(kLanguagesDir + u'/' + name);
    EXPECT_EQ(file.Title(), want.first) << name.toStdString() << ": the title must survive the reading (byte-order mark)";
    EXPECT_EQ(file.LocaleID(), want.second) << name.toStdString();
  }
}

TEST(LanguageFiles, TheProgramsTextsAreKnownAndEachIdHasOneEnglishText) {
  const std::map<TKey, QString> used = UsedTexts();
  // Windows of every kind were made: a command, a dialog's label, a column, a message.
  EXPECT_EQ(used.at({TLangSection::Captions, 1004}), "&Open...");
  EXPECT_EQ(used.at({TLangSection::Hints, 1004}), "Open an existing document");
  EXPECT_EQ(used.at({TLangSection::Captions, 3701}), "&Ident:");
  EXPECT_EQ(used.at({TLangSection::Captions, 2801}), "&Install");
  EXPECT_EQ(used.at({TLangSection::Captions, 2803}), "&Restore");
  EXPECT_EQ(used.at({TLangSection::Strings, 509}), "File \"%s\" was changed.||Save changes?");
  // One id, one text: a language file cannot translate two different texts under one id.
  QStringList clashes;
  for (const TUsedLangText& clash : ClashingLangTexts()) {
    const TKey key{clash.section, clash.id};
    clashes << Name(key) + QStringLiteral(": \"") + used.at(key) + QStringLiteral("\" and \"") + clash.english + u'"';
  }
  EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
}

// The walk through the windows must reach every text: each id the sources give a window text
// literally (a call that names it with its English) is among those the walk looked up. A new
// dialog the walk does not open fails here, not silently in the language files.
TEST(LanguageFiles, TheWalkReachesEveryIdTheSourcesGiveAText) {
  static const QRegularExpression call(QStringLiteral(
      R"(\b(?:SetLangId|LangCaption|AddLabelledRow|AddEditor|AddMenu|SubMenu|AddFilledMenu)\s*\([^;]*?\b(\d{3,4})\b)"));
  std::set<std::uint16_t> used;
  for (const auto& [key, english] : UsedTexts())
    if (key.first != TLangSection::Strings) used.insert(key.second);
  QStringList unreached;
  int found = 0;
  QDirIterator files(QStringLiteral(GLOSSMITH_SOURCE_DIR "/src"), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    for (auto it = call.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      ++found;
      if (!used.contains(std::uint16_t(match.captured(1).toUInt())))
        unreached << QFileInfo(file.fileName()).fileName() + u':' + match.captured(0).left(80);
    }
  }
  EXPECT_GT(found, 100) << "the sources name their texts as the pattern expects";
  EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
}

TEST(LanguageFiles, EveryFileHasEveryTextTheProgramUsesAndNoOther) {
  const std::map<TKey, QString> used = UsedTexts();
  const std::vector<QString> files = LanguageFiles();
  ASSERT_GE(files.size(), 2u);
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    TIniFileEx ini(path, TTextEncoding::Ansi, true, false);
    ini.Load();
    TLangIniFile file;
    file.Load(path);
    QStringList missing, unused, broken;
    for (const auto& [key, english] : used) {
      const std::optional<QString> text = file.Text(key.first, key.second);
      if (!text || text->isEmpty()) {
        missing << Name(key) + QStringLiteral("=") + english;
        continue;
      }
      const bool menuLetter = MnemonicCount(english) > 0;
      if (menuLetter && MnemonicCount(*text) != 1) broken << Name(key) + QStringLiteral(": the mnemonic: ") + *text;
      if (!menuLetter && MnemonicCount(*text) != 0) broken << Name(key) + QStringLiteral(": a mnemonic the English lacks: ") + *text;
      if (Placeholders(*text) != Placeholders(english))
        broken << Name(key) + QStringLiteral(": the placeholders of \"") + english + QStringLiteral("\": ") + *text;
      if (text->count(u'|') != english.count(u'|'))
        broken << Name(key) + QStringLiteral(": the line breaks of \"") + english + QStringLiteral("\": ") + *text;
    }
    for (TLangSection section : {TLangSection::Captions, TLangSection::Hints, TLangSection::Strings})
      for (const QString& key : ini.SectionKeys(SectionName(section))) {
        bool ok = false;
        const TKey parsed = ParseKey(section, key, &ok);
        if (!ok || !used.contains(parsed)) unused << SectionName(section) + u'/' + key;
      }
    for (const QString& section : ini.Sections())
      if (!QStringList{"General", "Captions", "Hints", "Strings"}.contains(section)) unused << u'[' + section + u']';
    EXPECT_TRUE(missing.isEmpty()) << "missing:\n" << missing.join(u'\n').toStdString();
    EXPECT_TRUE(unused.isEmpty()) << "not used by the program:\n" << unused.join(u'\n').toStdString();
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
  }
}

// The checks above catch what they are meant to: a file that drops a mnemonic, a placeholder
// or a line break, or carries an id nobody looks up.
TEST(LanguageFiles, TheChecksOfATranslationCatchItsFaults) {
  EXPECT_EQ(MnemonicCount(QStringLiteral("&Datei")), 1);
  EXPECT_EQ(MnemonicCount(QStringLiteral("Drag && Drop")), 0);
  EXPECT_EQ(MnemonicCount(QStringLiteral("Datei")), 0);
  EXPECT_EQ(Placeholders(QStringLiteral("Datei „%s“ (%d %%)")), (QStringList{"%s", "%d", "%%"}));
  EXPECT_NE(Placeholders(QStringLiteral("%d von %s")), Placeholders(QStringLiteral("%s of %d")));
  const std::map<TKey, QString> used = UsedTexts();
  EXPECT_FALSE(used.contains({TLangSection::Captions, 9999}));
  EXPECT_FALSE(used.contains({TLangSection::Hints, 100})) << "the OK button has no hint";
}

using LanguageWindowTest = WindowTest;

// The window takes its texts from the file: menus, commands and dialogs in German, and back in
// English when the built-in language is chosen again.
TEST_F(LanguageWindowTest, GermanFileTranslatesTheWindowAndEnglishComesBack) {
  TMainForm& w = Window();
  shell->SwitchLanguage(kLanguagesDir + QStringLiteral("/German.ini"));
  TLangIniFile german;
  german.Load(kLanguagesDir + QStringLiteral("/German.ini"));
  const QString open = german.Text(TLangSection::Captions, 1004).value_or(QString());
  EXPECT_FALSE(open.isEmpty());
  EXPECT_EQ(w.Commands()["FileOpen"]->text(), open);
  EXPECT_EQ(w.menuBar()->actions().front()->text(), german.Text(TLangSection::Captions, 1000).value_or(QString()));
  shell->SwitchLanguage(QString());
  EXPECT_EQ(w.Commands()["FileOpen"]->text(), "&Open...");
  EXPECT_EQ(w.menuBar()->actions().front()->text(), "&File");
}

// In each language, as in English, no two items of one menu or dialog share a letter.
TEST_F(LanguageWindowTest, NoTwoItemsShareALetterInAnyLanguage) {
  TMainForm& w = Window();
  for (const QString& file : LanguageFiles()) {
    SCOPED_TRACE(file.toStdString());
    shell->SwitchLanguage(file);
    const mnemonics::TWalk walk = mnemonics::WalkProgram(w, *shell, kSamples);
    EXPECT_TRUE(walk.missed.isEmpty()) << "not reached: " << walk.missed.join(u", ").toStdString();
    std::string clashes;
    for (const QString& line : walk.clashes) clashes += line.toStdString() + '\n';
    EXPECT_TRUE(walk.clashes.empty()) << clashes;
    EXPECT_GT(walk.walked.size(), 30u);
  }
}

// A dialog's own commands show their hints in the language too, in the status bar and as tips.
TEST_F(LanguageWindowTest, TheHintsOfADialogsCommandsAreTranslated) {
  const QString file = QDir(home.path()).filePath(QStringLiteral("hints.ini"));
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("[Captions]\n3535=&Kopieren\n[Hints]\n3535=Den Wert kopieren\n");
  out.close();
  Window();  // the main window re-translates every window when the language changes
  shell->SwitchLanguage(file);
  TDicDocument dictionary;
  TValue value;
  TValueDialog dialog(nullptr, dictionary, value, nullptr, false);
  QAction* copy = nullptr;
  for (QAction* action : dialog.findChildren<QAction*>())
    if (action->text() == "&Kopieren") copy = action;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->statusTip().toStdString(), "Den Wert kopieren");
  EXPECT_EQ(copy->toolTip().toStdString(), "Den Wert kopieren");
  shell->SwitchLanguage(QString());
  EXPECT_EQ(copy->text().toStdString(), "&Copy");
  EXPECT_EQ(copy->statusTip().toStdString(), "Copy the selected value to the clipboard");
}
