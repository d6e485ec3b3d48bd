// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "ProgramRun.h"
#include "formats/Info.h"
#include "shell/CommandLine.h"
#include "shell/Usage.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

using namespace gs;

namespace {



// A dictionary-like header of version 2.3 with a title in two languages.
QByteArray DictionaryHeader() {
  // The bytes are laid out as signature, format version, major and minor version, sixteen GUID
  // bytes, icon, title, hint, author and URL; the info test below reads each field back by that
  // meaning.
  TStreamWriter w;
  w.WriteBytes("QDX");
  w.WriteU8(2);
  w.WriteU8(2);
  w.WriteU8(3);
  // Bytes 0 to 15 form the GUID; the info test expects "{03020100-0504-0706-0809-0A0B0C0D0E0F}",
  // so the first three groups print with their bytes reversed and the last two print as stored.
  for (int i = 0; i < 16; ++i) w.WriteU8(quint8(i));
  w.WriteWideText(u"names.ico");
  TLangStr title;
  title.SetEnglishText("Names");
  title.SetText(1049, QString::fromUtf8("Имена"));
  title.WriteTo(w);
  // An empty TLangStr is written for the hint, which info reports as an empty object.
  TLangStr().WriteTo(w);
  w.WriteWideText(u"Glossmith samples");
  w.WriteShortAnsi(u"http://example.org/");
  return w.Bytes();
}

} // namespace

TEST(CommandLine, VersionAndUsage) {
  const TRun version = RunProgram({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, ProgramVersionText() + "\n");
  // "info" with no file and an unknown option both exit with exitUsage.
  EXPECT_EQ(RunProgram({"info"}).status, exitUsage);
  EXPECT_EQ(RunProgram({"--bogus"}).status, exitUsage);
  // "--home" with no directory after it is a usage fault as well.
  EXPECT_EQ(RunProgramBare({"--home"}).status, exitUsage);
}

TEST(CommandLine, HelpPrintsTheUsageOfTheProgramAndOfEachCommand) {
  const TRun program = RunProgramBare({"--help"});
  EXPECT_EQ(program.status, exitOk);
  EXPECT_TRUE(program.out.startsWith("Usage: glossmith [--home DIR] [--seed N] [FILE...]\n")) << program.out.toStdString();
  // The program's usage names every command and the global options.
  for (const char* word : {"generate", "analyse", "import", "dump", "build", "pack", "install", "info", "--select", "--home"})
    EXPECT_TRUE(program.out.contains(word)) << word;
  // "-h" is the same switch as "--help".
  EXPECT_EQ(RunProgramBare({"-h"}).out, program.out);

  // Each command tells the options its parser takes, and only the option texts it has.
  const struct {
    const char* command;
    std::vector<const char*> options;
  } cases[] = {
      {"generate", {"--count", "-n,", "--seed", "--param", "-p,", "--timeout", "--tries", "--format", "--list",
                    "--session", "--append", "--unique", "--parse", "--summary", "--home"}},
      {"analyse", {"--param", "-p,", "--list", "--samples", "--seed", "--timeout", "--format", "--home"}},
      {"import", {"--output", "-o,", "--start", "--partial", "--home"}},
      {"build", {"--output", "-o,", "--home"}},
      {"dump", {"--home"}},
      {"pack", {"--home"}},
      {"install", {"--home"}},
      {"info", {"--home"}},
  };
  for (const auto& c : cases) {
    // Each command's help must equal what CommandUsage returns for that command, so the printed
    // text and the function cannot drift apart.
    const TRun run = RunProgramBare({c.command, "--help"});
    EXPECT_EQ(run.status, exitOk) << c.command;
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: glossmith %1 ").arg(c.command))) << run.out.toStdString();
    EXPECT_EQ(run.out, CommandUsage(QString::fromUtf8(c.command)));
    for (const char* option : c.options) EXPECT_TRUE(run.out.contains(option)) << c.command << " " << option;
    // Only generate's usage mentions "--count", which shows that no command lists another
    // command's options.
    EXPECT_EQ(run.out.contains("--count"), QByteArray(c.command) == "generate") << c.command;
  }
  // An unknown command has no usage text.
  EXPECT_TRUE(CommandUsage(u"bogus").isEmpty());
  // A usage fault of a command shows that command's usage.
  const TRun fault = RunProgramBare({"build", "a.json", "--bogus"});
  EXPECT_EQ(fault.status, exitUsage);
  // The usage goes to the error stream, not to the output.
  EXPECT_TRUE(fault.err.contains("Usage: glossmith build FILE.json")) << fault.err.toStdString();
}

TEST(CommandLine, InfoPrintsTheHeaderOfAnyKindAndVersion) {
  QTemporaryDir dir;
  const QString file = dir.filePath("names.qdx");
  WriteFile(file, DictionaryHeader());
  const TRun run = RunProgram({"info", file});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
  EXPECT_EQ(o["signature"].toString(), "QDX");
  EXPECT_EQ(o["formatVersion"].toInt(), 2);
  EXPECT_EQ(o["version"].toString(), "2.3");
  EXPECT_EQ(o["guid"].toString(), "{03020100-0504-0706-0809-0A0B0C0D0E0F}");
  // The icon name is resolved against the folder of the file read, so "names.ico" becomes a path
  // inside the temporary folder.
  EXPECT_EQ(o["icon"].toString(), dir.filePath("names.ico"));
  EXPECT_EQ(o["title"].toObject()["1033"].toString(), "Names");
  EXPECT_EQ(o["title"].toObject()["1049"].toString(), QString::fromUtf8("Имена"));
  EXPECT_TRUE(o["hint"].toObject().isEmpty());
  EXPECT_EQ(o["author"].toString(), "Glossmith samples");
  EXPECT_EQ(o["url"].toString(), "http://example.org/");
  // Keys stand in the documented order.
  EXPECT_LT(run.out.indexOf("\"signature\""), run.out.indexOf("\"formatVersion\""));
  EXPECT_LT(run.out.indexOf("\"author\""), run.out.indexOf("\"url\""));

  const QString container = dir.filePath("c.qpc");
  // The container keeps the dictionary's layout after its own three-byte signature, so only those
  // bytes change; the non-ASCII signature byte comes back as its Latin-1 character.
  WriteFile(container, QByteArray("QP\xD1", 3) + DictionaryHeader().mid(3));
  const TRun con = RunProgram({"info", container});
  ASSERT_EQ(con.status, 0);
  EXPECT_EQ(QJsonDocument::fromJson(con.out.toUtf8()).object()["signature"].toString(), QString::fromUtf8("QPÑ"));
}

TEST(CommandLine, InfoOfTextFilesAndFailures) {
  QTemporaryDir dir;
  WriteFile(dir.filePath("roots.txt"), "stone\nriver\n");
  // The Info.ini beside a text file supplies that file's header: its "[*.txt]" section applies to
  // roots.txt and gives the English (1033) title and the author.
  WriteFile(dir.filePath("Info.ini"), "[*.txt]\nTitle=Roots\nAuthor=Me\n");
  const TRun text = RunProgram({"info", dir.filePath("roots.txt")});
  ASSERT_EQ(text.status, 0);
  const QJsonObject o = QJsonDocument::fromJson(text.out.toUtf8()).object();
  EXPECT_EQ(o["title"].toObject()["1033"].toString(), "Roots");
  EXPECT_EQ(o["author"].toString(), "Me");

  const TRun missing = RunProgram({"info", dir.filePath("none.qdx")});
  EXPECT_EQ(missing.status, exitFileError);
  // The message names the file by its base name, not its full path, and nothing is written to the
  // output.
  EXPECT_EQ(missing.err, "File \"none.qdx\" was not found. Make sure the filename is correct.\n");
  EXPECT_TRUE(missing.out.isEmpty());

  const QByteArray header = DictionaryHeader();
  // Thirty bytes keep the 22 bytes of signature, versions and GUID and stop inside the fields that
  // follow, so the read fails as structural damage.
  WriteFile(dir.filePath("cut.qdx"), header.left(30));
  const TRun cut = RunProgram({"info", dir.filePath("cut.qdx")});
  EXPECT_EQ(cut.status, exitFileError);
  EXPECT_EQ(cut.err, "File \"cut.qdx\" contains structural errors.\nFull or partial data damage is probable.\n");

  QByteArray newer = header;
  // Index 3 is the format version byte written right after "QDX"; raising it from 2 to 3 makes the
  // file newer than the program supports.
  newer[3] = '\x03';
  WriteFile(dir.filePath("new.qdx"), newer);
  const TRun tooNew = RunProgram({"info", dir.filePath("new.qdx")});
  EXPECT_EQ(tooNew.status, exitFileError);
  EXPECT_TRUE(tooNew.err.startsWith("File \"new.qdx\" is a newer QDX file, than the program supports.\n"))
      << tooNew.err.toStdString();
}

TEST(CommandLine, ParseArgsPlacesOptionsAnywhere) {
  // "--home" and "-o" each take the next argument as their value and leave the positional list;
  // after "--" every argument is positional, so "--version" is not read as a switch.
  const TParsedArgs a = ParseArgs({"build", "--home", "/tmp", "x.json", "-o", "y.qdx", "--", "--version"});
  EXPECT_EQ(a.positional, QStringList({"build", "x.json", "--version"}));
  EXPECT_EQ(a.home, "/tmp");
  EXPECT_EQ(a.Value(u"-o"), "y.qdx");
  EXPECT_FALSE(a.Has(u"--version"));
  // Slash switches match case-insensitively and are stored under their double-dash names, and
  // "--output=z.qdx" carries its value after "="; "/tmp" names no switch and exists, so it stays
  // positional.
  const TParsedArgs b = ParseArgs({"/Install", "/tmp", "--Silent", "--output=z.qdx"});
  EXPECT_TRUE(b.Has(u"--install"));
  EXPECT_TRUE(b.Has(u"--silent"));
  EXPECT_EQ(b.Value(u"--output"), "z.qdx");
  EXPECT_EQ(b.positional, QStringList({"/tmp"}));  // an existing path is a file
  // A "/" before a word that names no switch is a path, also of a file that is not there.
  const TParsedArgs c = ParseArgs({"/missing-glossmith-file.qdx", "/Select", "/home=/tmp", "/Version"});
  EXPECT_EQ(c.positional, QStringList({"/missing-glossmith-file.qdx"}));
  EXPECT_TRUE(c.Has(u"--select"));
  EXPECT_TRUE(c.Has(u"--version"));
  EXPECT_EQ(c.home, "/tmp");
  // An option that needs a value but ends the argument list sets an error.
  EXPECT_FALSE(ParseArgs({"build", "-o"}).error.isEmpty());
}

// An output that is its own input (the same file under any name) is refused before anything is
// written: the input stays byte for byte.
TEST(CommandLine, AnOutputOntoItsInputIsRefused) {
  QTemporaryDir dir;
  const auto in = [&dir](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
  WriteFile(in("n.json"), R"({"nodes": [{"request": "Word", "children": [{"kind": "answer", "value": "x"}]}]})");
  WriteFile(in("m.json"), R"({"origin": ["x"]})");
  // The build makes n.qdx, which the pack and generate cases need as their input dictionary.
  ASSERT_EQ(RunProgram({"build", in("n.json"), "-o", in("n.qdx")}).status, exitOk);
  WriteFile(in("list.txt"), "a\nb\n");
  // alias.qdx is a symbolic link and hard.json a hard link, so an output can be its own input
  // under another name; link returns 0 on success.
  ASSERT_TRUE(QFile::link(in("n.qdx"), in("alias.qdx")));
  ASSERT_EQ(link(QFile::encodeName(in("n.json")).constData(), QFile::encodeName(in("hard.json")).constData()), 0);
  const struct {
    QStringList args;
    const char* input;
  } cases[] = {
      {{"build", in("n.json"), "-o", in("n.json")}, "n.json"},
      {{"build", in("n.json"), "-o", in("hard.json")}, "n.json"},
      {{"import", in("m.json"), "-o", in("m.json")}, "m.json"},
      {{"pack", in("n.qdx"), in("n.qdx")}, "n.qdx"},
      {{"pack", in("n.qdx"), in("alias.qdx")}, "n.qdx"},
      {{"generate", in("n.qdx"), "--session", in("n.qdx")}, "n.qdx"},
      {{"generate", in("alias.qdx"), "--session", in("n.qdx")}, "n.qdx"},
      {{"generate", in("n.qdx"), "--list", in("list.txt"), "--session", in("list.txt")}, "list.txt"},
  };
  for (const auto& c : cases) {
    // The input's bytes are captured before the run, so the check afterwards can prove nothing was
    // written to it.
    const QByteArray before = ReadFile(in(c.input));
    const TRun run = RunProgram(c.args);
    const std::string line = c.args.join(u' ').toStdString();
    // Each refusal is a usage fault whose message says the output "is also the input".
    EXPECT_EQ(run.status, exitUsage) << line << "\n" << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"is also the input")) << line << "\n" << run.err.toStdString();
    EXPECT_EQ(ReadFile(in(c.input)), before) << line;
  }
}
