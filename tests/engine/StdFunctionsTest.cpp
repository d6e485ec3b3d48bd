// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ColFiles.h"
#include "engine/EngineErrors.h"
#include "engine/ErrorReport.h"
#include "engine/EngineTestSupport.h"
#include "engine/LinkCache.h"
#include "engine/StdFunctions.h"

#include <QDir>
#include <QFile>

using namespace gs;

namespace {

// Fixture for the standard-function tests: each helper builds a dictionary from JSON through the
// base's Dictionary(), generates one line and returns its text, so a case is just an expression
// and the text it must give.
class StdFunctions : public TEngineTest {
protected:
  // The text of one expression, evaluated as the answer of "Word"; a failure gives its report.
  QString Eval(const QString& expression) {
    // The expression goes into the JSON as it is, so it must already be valid JSON: a quoted text
    // from Text() or a call object from Call().
    return Run(QStringLiteral(R"({"nodes": [{"request": "Word", "children": [{"kind": "answer", "value": %1}]}]})").arg(expression));
  }

  // The line of a dictionary, or "!" and the report of its failure.
  QString Run(const QString& json) {
    TGenerator g;
    // Caps every generation at 1000, so a test that loops ends in a failure rather than hanging.
    g.SetTimeout(1000);
    g.SetFileName(Dictionary(json.toUtf8().constData()));
    TLineResult r;
    try {
      // Generates with no arguments; the line's text ends up in r.text.
      g.Generate({}, r);
    } catch (const std::exception& e) {
      // The failure text starts with "!" so a case can expect an error report and can't mistake it
      // for a line. The report is built from ActiveGenerator() rather than from g.
      return QStringLiteral("!") + BuildErrorReport(*ActiveGenerator(), e).message;
    }
    return r.text;
  }

  // Writes a file into the test folder so the text-file functions can find it by its bare name.
  void WriteText(const QString& name, const QByteArray& bytes) {
    QFile f(m_dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
};

// Builds {"call": function, "args": {...}} with each value inserted as raw JSON. Calls can nest: a
// Call() result may be the value of another argument.
QString Call(const char* function, std::initializer_list<std::pair<const char*, QString>> args) {
  QStringList parts;
  for (const auto& [name, value] : args) parts.append(QStringLiteral("\"%1\": %2").arg(QString::fromUtf8(name), value));
  return QStringLiteral(R"({"call": "%1", "args": {%2}})").arg(QString::fromUtf8(function), parts.join(u", "));
}

// Quotes the text without escaping it, so the cases use texts with no quote or backslash.
QString Text(const char* text) {
  return u'"' + QString::fromUtf8(text) + u'"';
}

// One case: the expression evaluated as the answer, and the UTF-8 text it must yield. A leading
// "!" in the expected text marks an error report.
struct Case {
  QString expression;
  const char* result;
};

} // namespace

// Case notes: Substring clamps Count to the end (start 2, count 5 of "abc" gives "bc") and gives
// "" past the end. Entry Count matches without regard to case and without overlap ("aAaa" holds
// "aA" and "aa", so 2, not 3). Search is 1-based and case-insensitive, with 0 for no hit or an
// empty substring. Copy Case with a non-empty End makes the letters past From's length upper case,
// as "CdEF" shows.
TEST_F(StdFunctions, Strings) {
  const Case cases[] = {
      {Call("Concat", {{"String1", Text("ab")}, {"String2", Text("cd")}}), "abcd"},
      {Call("Rim", {{"Start", Text("<")}, {"String", Text("x")}, {"End", Text(">")}}), "<x>"},
      {Call("Length", {{"String", Text("abc")}}), "3"},
      {Call("Substring", {{"String", Text("abc")}, {"Start", Text("2")}, {"Count", Text("5")}}), "bc"},
      {Call("Substring", {{"String", Text("abc")}, {"Start", Text("4")}, {"Count", Text("2")}}), ""},
      {Call("Left String", {{"String", Text("abc")}, {"Count", Text("2")}}), "ab"},
      {Call("Right String", {{"String", Text("abc")}, {"Count", Text("5")}}), "abc"},
      {Call("Right String", {{"String", Text("abc")}, {"Count", Text("2")}}), "bc"},
      {Call("Entry Count", {{"String", Text("aAaa")}, {"Substring", Text("aa")}}), "2"},
      {Call("Entry Count", {{"String", Text("abc")}, {"Substring", Text("")}}), "0"},
      {Call("Search", {{"String", Text("abc")}, {"Substring", Text("B")}}), "2"},
      {Call("Search", {{"String", Text("abc")}, {"Substring", Text("")}}), "0"},
      // Positions in String itself, where upper-casing changes a length before the hit.
      {Call("Search", {{"String", Text("Straße x")}, {"Substring", Text("x")}}), "8"},
      {Call("Search", {{"String", Text("ﬁnd me")}, {"Substring", Text("ME")}}), "5"},
      {Call("Search", {{"String", Text("ÉLAN élan")}, {"Substring", Text("élan")}}), "1"},
      {Call("Substring", {{"String", Text("Straße x")}, {"Start", Call("Search", {{"String", Text("Straße x")}, {"Substring", Text("x")}})},
                          {"Count", Text("1")}}), "x"},
      {Call("Replace", {{"String", Text("Aba")}, {"From", Text("a")}, {"To", Text("aa")}}), "aabaa"},
      {Call("Replace", {{"String", Text("straße")}, {"From", Text("E")}, {"To", Text("x")}}), "straßx"},
      {Call("Replace", {{"String", Text("abc")}, {"From", Text("")}, {"To", Text("x")}}), "abc"},
      {Call("Repeat", {{"String", Text("ab")}, {"Count", Text("3")}}), "ababab"},
      {Call("Repeat", {{"String", Text("ab")}, {"Count", Text("0")}}), ""},
      {Call("Reverse", {{"String", Text("abc")}}), "cba"},
      {Call("Scheme", {{"String", Text("Ork")}}), "@$$"},
      {Call("Upper Case", {{"String", Text("élan")}}), "ÉLAN"},
      {Call("Lower Case", {{"String", Text("ÉLAN")}}), "élan"},
      {Call("Copy Case", {{"From", Text("Ab")}, {"To", Text("cdef")}, {"End", Text("")}}), "Cdef"},
      {Call("Copy Case", {{"From", Text("Ab")}, {"To", Text("cdef")}, {"End", Text("X")}}), "CdEF"},
      {Call("Copy Case", {{"From", Text("")}, {"To", Text("cdef")}, {"End", Text("")}}), "cdef"},
      {Call("Random Char", {{"String", Text("q")}}), "q"},
      {Call("Random Char", {{"String", Text("")}}), ""},
      {Call("Upper Case", {{"String", QStringLiteral(R"({"call": 31, "args": {}})")}}), ""},
  };
  // The expression goes into the failure message so a broken case can be found among many.
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), QString::fromUtf8(c.result)) << c.expression.toStdString();
}

// The cases expect 32-bit two's-complement results. 2147483647 + 1 wraps to -2147483648, and 65536
// × 65536 = 2^32 wraps to 0. Division truncates toward zero (-7 / 2 = -3), and Mod takes the
// dividend's sign (-1). INT32_MIN / -1 comes back as INT32_MIN, and dividing by zero gives the
// function's error report.
TEST_F(StdFunctions, Arithmetic) {
  // Builds a two-operand call with Value1 and Value2 as quoted number texts.
  const auto two = [](const char* f, const char* a, const char* b) {
    return Call(f, {{"Value1", Text(a)}, {"Value2", Text(b)}});
  };
  const Case cases[] = {
      {two("Add", "2147483647", "1"), "-2147483648"},
      {two("Subtract", "-2147483648", "1"), "2147483647"},
      {two("Multiply", "65536", "65536"), "0"},
      {two("Divide", "-7", "2"), "-3"},
      {two("Mod", "-7", "2"), "-1"},
      {two("Divide", "-2147483648", "-1"), "-2147483648"},
      {Call("Square", {{"Value", Text("-5")}}), "25"},
      {Call("Random", {{"Range", Text("1")}}), "1"},
      {two("Divide", "1", "0"), "!Error in the function \"Divide (Value 1, Value 2)\" calculation: Division by zero"},
      {two("Mod", "1", "0"), "!Error in the function \"Mod (Value 1, Value 2)\" calculation: Division by zero"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), QString::fromUtf8(c.result)) << c.expression.toStdString();
}

// The first dictionary sets "x" to "1" and then assigns "" to "X". The answer comes out as "y"
// alone, so the empty Assign removed x: the names match without regard to case.
TEST_F(StdFunctions, VariablesAndElements) {
  const char* variables = R"({"nodes": [{"request": "Word", "children": [
      {"kind": "command", "value": {"call": "Assign", "args": {"Ident": "x", "String": "1"}}},
      {"kind": "command", "value": {"call": "Assign", "args": {"Ident": "X", "String": ""}}},
      {"kind": "answer", "value": {"call": "Concat", "args": {"String1": {"call": "Variable", "args": {"Ident": "x"}},
        "String2": {"call": "Compute", "args": {"Ident": "y"}}}}}]},
    {"request": "Compute", "children": [{"kind": "answer", "value": {"call": "Ident"}}]}]})";
  // Line() is the base's helper here; unlike Run(), no "!" report is built around a failure.
  EXPECT_EQ(Line(variables), "y");  // x removed by the empty Assign; Compute answers with its Ident

  // Elements: add a, b, b, a to the group "g".
  QString adds;
  // Each add leaves a trailing comma, so the answer element is always appended after these
  // commands.
  for (const char* e : {"a", "b", "b", "a"})
    adds += QStringLiteral(R"({"kind": "command", "value": {"call": "Add Element", "args": {"Ident": "g", "String": "%1"}}},)")
                .arg(QString::fromUtf8(e));
  // Every query gets a fresh dictionary with the same four adds, so the counts are a:2, b:2 in the
  // order first added.
  const auto elements = [&](const QString& answer) {
    const QString json = QStringLiteral(R"({"nodes": [{"request": "Word", "children": [%1 {"kind": "answer", "value": %2}]}]})").arg(adds, answer);
    return Line(json.toUtf8().constData());
  };
  // Like Call(), but with "Ident": "g" always first.
  const auto g = [](const char* f, std::initializer_list<std::pair<const char*, QString>> more = {}) {
    QStringList parts{QStringLiteral("\"Ident\": \"g\"")};
    for (const auto& [n, v] : more) parts.append(QStringLiteral("\"%1\": %2").arg(QString::fromUtf8(n), v));
    return QStringLiteral(R"({"call": "%1", "args": {%2}})").arg(QString::fromUtf8(f), parts.join(u", "));
  };
  EXPECT_EQ(elements(g("Size")), "2");
  // Adds a, b, b, a: b's count reaches 2 on the third add and a's only on the fourth. The leader
  // is therefore b, and this function reports it 1-based.
  EXPECT_EQ(elements(g("Leader Index")), "2");  // b reached 2 first
  EXPECT_EQ(elements(g("Element", {{"Index", Text("2")}})), "b");
  EXPECT_EQ(elements(g("Element Index", {{"String", Text("B")}})), "2");
  EXPECT_EQ(elements(g("Counter", {{"Index", Text("1")}})), "2");
  // Item 1 is a with 2 of 4 adds: 50% is 50000 thousandths of a percent.
  EXPECT_EQ(elements(g("Millipercent", {{"Index", Text("1")}})), "50000");
  // Item 2 is b with count 2 against the highest count 2: a ratio of 100%, that is 100000.
  EXPECT_EQ(elements(g("Milliratio", {{"Index", Text("2")}})), "100000");
  // An unknown group counts as empty instead of failing.
  EXPECT_EQ(elements(QStringLiteral(R"({"call": "Size", "args": {"Ident": "none"}})")), "0");
  // Built by hand instead of through Run() so the test can catch the exact exception type as well
  // as check its report.
  TGenerator gen;
  gen.SetFileName(Dictionary(QStringLiteral(R"({"nodes": [{"request": "Word", "children": [%1 {"kind": "answer", "value": %2}]}]})")
                                 .arg(adds, g("Element", {{"Index", Text("3")}}))
                                 .toUtf8()
                                 .constData()));
  TLineResult r;
  try {
    gen.Generate({}, r);
    // Reached only if Generate doesn't throw.
    FAIL();
  } catch (const EListIndexError& e) {
    // The 1-based Index 3 becomes the 0-based 2 in the message, beyond a group of two items.
    EXPECT_EQ(BuildErrorReport(gen, e).message, "Error in the function \"Element (Ident, Index)\" calculation: List index out of bounds (2)");
  }
}

TEST_F(StdFunctions, TextFiles) {
  // Four lines with no break after the last. The cases below expect these results: Line Index
  // finds "TWO" without regard to case and gives the last matching line (4). Reading past the end
  // gives "" and a missing line gives index 0.
  WriteText("lines.txt", "one\r\nTwo\r\nthree\r\ntwo");            // no break at the end
  // The bytes FF FE are a little-endian UTF-16 mark; the rest reads as "a", a line break, "b", so
  // two lines.
  WriteText("utf16.txt", QByteArray("\xFF\xFE" "a\0\n\0b\0", 8));  // UTF-16 with a mark
  // The byte E9 is not valid UTF-8, so the text is read in the code page. "\n\n" gives "café" and
  // one empty line, and no line follows the final break: two lines.
  WriteText("ansi.txt", "caf\xE9\n\n");                             // not UTF-8: the code page
  // Like Call(), but with "FileName" first.
  const auto file = [](const char* f, const char* name, std::initializer_list<std::pair<const char*, QString>> more = {}) {
    QStringList parts{QStringLiteral("\"FileName\": \"%1\"").arg(QString::fromUtf8(name))};
    for (const auto& [n, v] : more) parts.append(QStringLiteral("\"%1\": %2").arg(QString::fromUtf8(n), v));
    return QStringLiteral(R"({"call": "%1", "args": {%2}})").arg(QString::fromUtf8(f), parts.join(u", "));
  };
  const Case cases[] = {
      {file("Line Count", "lines.txt"), "4"},
      {file("Read Line", "lines.txt", {{"Index", Text("4")}}), "two"},
      {file("Read Line", "lines.txt", {{"Index", Text("9")}}), ""},
      {file("Line Index", "lines.txt", {{"String", Text("TWO")}}), "4"},  // the last equal line
      {file("Line Index", "lines.txt", {{"String", Text("four")}}), "0"},
      {file("Line Count", "utf16.txt"), "2"},
      {file("Read Line", "ansi.txt", {{"Index", Text("1")}}), "café"},
      {file("Line Count", "ansi.txt"), "2"},
      {file("Random Line", "utf16.txt"), "?"},
  };
  for (const Case& c : cases) {
    const QString result = Eval(c.expression);
    // "?" marks the random case, which passes on either of the file's two lines.
    if (QString::fromUtf8(c.result) == u"?") EXPECT_TRUE(result == u"a" || result == u"b") << result.toStdString();
    else EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.expression.toStdString();
  }
  // The second Eval runs only to fill the failure message.
  EXPECT_TRUE(Eval(file("Line Count", "none.txt")).endsWith(u"file \"none.txt\" does not exist.")) << Eval(file("Line Count", "none.txt")).toStdString();
  // An empty name (an unset variable) is missing, not the dictionary's own file.
  const QString unnamed = Eval(QStringLiteral(R"({"call": "Random Line", "args": {"FileName": {"call": "Variable", "args": {"Ident": "Unset"}}}})"));
  EXPECT_TRUE(unnamed.endsWith(u"missing filename.")) << unnamed.toStdString();
}

// "Title" reaches the file through a stored relative name with a folder, as the other file
// functions do.
TEST_F(StdFunctions, TitleOfAFileInAFolder) {
  // The name is given with a backslash separator, which decodes from "\\\\" in the JSON, and is
  // expected to reach ii/coll.qcu.
  ASSERT_TRUE(QDir(m_dir.path()).mkpath("ii"));
  TColFile named;
  named.Info().Title().SetEnglishText("Named");
  named.SaveToFile(m_dir.filePath("ii/coll.qcu"));
  EXPECT_EQ(Eval(QStringLiteral(R"({"call": "Title", "args": {"FileName": "ii\\coll.qcu"}})")), "Named");
  // For a missing file, Title is expected to give the file's base name without its extension.
  EXPECT_EQ(Eval(QStringLiteral(R"({"call": "Title", "args": {"FileName": "ii\\none.qcu"}})")), "none");
}

TEST_F(StdFunctions, LinksWithParametersAndCaching) {
  // The linked dictionary answers with its parameter and a random syllable, so a second
  // generation would most likely differ.
  const QString linked = Dictionary(R"js({
    "title": "Linked (names)",
    "variables": [{"name": "race", "parameter": true}, {"name": "secret", "parameter": false, "options": {"default": "s"}}],
    "nodes": [{"request": "Word", "children": [{"kind": "answer", "value": {"call": "Concat", "args": {
      "String1": {"call": "Concat", "args": {"String1": {"call": "Variable", "args": {"Ident": "race"}},
                                            "String2": {"call": "Variable", "args": {"Ident": "secret"}}}},
      "String2": {"call": "Random", "args": {"Range": "1000000"}}}}}]}]})js");
  // Refresh reads the linked file. The test then expects one parameter ("race" only, since
  // "secret" is not one) and the title as displayed.
  TLink link;
  link.SetFileName(linked);
  link.Refresh();
  ASSERT_EQ(link.ParamCount(), 1);
  EXPECT_EQ(link.Title().DisplayText(), "Linked names");
  // Each pass gets its own caller file and its own copy of the link, so only the caching flag
  // differs between the passes.
  for (bool caching : {true, false}) {
    TDicFile caller;
    auto copy = std::make_unique<TLink>();
    copy->Assign(link);
    copy->SetCaching(caching);
    // The caller's link list takes ownership of the link; own stays a plain pointer into it.
    TLink* own = caller.Links().Add(std::move(copy));
    TDicNode* request = caller.Root().Add(std::make_unique<TDicNode>(nkRequest));
    request->SetOption(2);
    TDicNode* answer = request->Add(std::make_unique<TDicNode>(nkAnswer));
    answer->Value1()->SetKind(vkFunc);
    answer->Value1()->SetFunction(own);
    // Argument 0 is the linked dictionary's single parameter, race.
    answer->Value1()->Arg(0).SetText(caching ? "elf" : "orc");
    const QString file = m_dir.filePath(caching ? "cached.qdx" : "uncached.qdx");
    caller.SaveToFile(file);
    TGenerator g;
    g.SetTimeout(1000);
    g.SetFileName(file);
    TLineResult a, b;
    g.Generate({}, a);
    // Two generations from one generator. With caching they must repeat the line; without it the
    // random part makes them differ.
    g.Generate({}, b);
    EXPECT_TRUE(a.text.startsWith(caching ? u"elf" : u"orc")) << a.text.toStdString();
    // The check works because "elf", "orc" and the random digits contain no 's'. An 's' could only
    // come from secret's default.
    EXPECT_FALSE(a.text.contains(u's'));  // a variable that is no parameter starts empty
    // The random part has a million values, so an uncached repeat is very unlikely.
    EXPECT_EQ(a.text == b.text, caching) << a.text.toStdString() << " " << b.text.toStdString();
    ASSERT_NE(g.Child(), nullptr);
    // The linked dictionary ran as a child generator one level below the caller.
    EXPECT_EQ(g.Child()->Level(), 1);
  }
}

// The dictionary's only answer calls a link to its own file, so each generation starts another
// without end.
TEST_F(StdFunctions, SelfLinkEndsInTheRecursionFailure) {
  const QString file = m_dir.filePath("self.qdx");
  TDicFile dic;
  auto link = std::make_unique<TLink>();
  link->SetFileName(file);
  TLink* own = dic.Links().Add(std::move(link));
  TDicNode* answer = dic.Root().Add(std::make_unique<TDicNode>(nkRequest))->Add(std::make_unique<TDicNode>(nkAnswer));
  answer->Parent()->SetOption(2);
  answer->Value1()->SetKind(vkFunc);
  answer->Value1()->SetFunction(own);
  // Saved to the very path its link names.
  dic.SaveToFile(file);
  TGenerator g;
  g.SetFileName(file);
  TLineResult r;
  EXPECT_THROW(g.Generate({}, r), ERecursionError);
}

// A recursion that passes through an argument's evaluation is reported as the recursion, not
// as a bad value of the parameter being evaluated.
TEST_F(StdFunctions, RecursionThroughAnArgumentNamesTheRecursion) {
  // Compute X evaluates Upper Case, whose argument is Compute X again.
  const QString report = Run(QStringLiteral(R"({"nodes": [
      {"request": "Word", "children": [{"kind": "answer", "value": {"call": "Compute", "args": {"Ident": "X"}}}]},
      {"request": "Compute", "children": [{"kind": "answer", "value":
        {"call": "Upper Case", "args": {"String": {"call": "Compute", "args": {"Ident": "X"}}}}}]}]})"));
  EXPECT_TRUE(report.endsWith(u"recursion stack overflow. Generation process cannot continue.")) << report.toStdString();
  EXPECT_FALSE(report.contains(u"parameter")) << report.toStdString();
}

// ParseOfLines: the group name and the items match without regard to case, and the first spelling
// is kept ("orc", count 2). An empty name goes to the unnamed group. Percent is the share of the
// total (2/3 ≈ 66.667) and Ratio is relative to the highest count (elf 1/2 = 50).
TEST_F(StdFunctions, ParseOfLines) {
  TParse parse;
  int added = 0;
  parse.OnAddItem = [&](TParse&, TParseGroup&, TParseItem&) { ++added; };
  for (const char* e : {"orc", "Orc", "elf"}) parse.Add("race", e);
  parse.Add("", "x");
  TParseGroup& race = *parse.FindGroup(u"RACE");
  ASSERT_EQ(race.Count(), 2);
  EXPECT_EQ(race.Item(0).Element, "orc");
  EXPECT_EQ(race.Item(0).Count, 2u);
  EXPECT_EQ(race.Total(), 3u);
  EXPECT_EQ(race.Highest(), 2u);
  EXPECT_EQ(race.Leader(), 0);
  race.ComputeStats();
  EXPECT_NEAR(race.Item(0).Percent, 66.6667, 1e-3);
  EXPECT_DOUBLE_EQ(race.Item(1).Ratio, 50);
  EXPECT_EQ(added, 3);
  ASSERT_EQ(parse.UnnamedCount(), 1);
  // Items are 0-based, and the group holds two.
  EXPECT_THROW(race.Item(2), EListIndexError);

  TStreamWriter w;
  parse.SaveToStream(w);
  TParse back;
  TStreamReader r(w.Bytes());
  back.LoadFromStream(r);
  // The reader must end exactly where the written data ends.
  EXPECT_TRUE(r.AtEnd());
  ASSERT_EQ(back.GroupCount(), 2);
  EXPECT_EQ(back.Group(0).Item(0).Count, 2u);
  EXPECT_EQ(back.Group(0).Leader(), 0);
  // The statistics computed before saving come back valid after loading.
  EXPECT_TRUE(back.Group(0).StatsValid());
  EXPECT_EQ(back.Unnamed(), &back.Group(1));

  TParse merged;
  // Merging adds counts: twice orc's 2 is 4.
  merged.Merge(parse);
  merged.Merge(parse);
  EXPECT_EQ(merged.Group(0).Item(0).Count, 4u);

  const QByteArray bytes = w.Bytes();
  // Every proper prefix, from empty up to one byte short, must fail to load and must not be taken
  // as a complete parse.
  for (qsizetype n = 0; n < bytes.size(); ++n) {
    const QByteArray prefix = bytes.left(n);
    TParse p;
    TStreamReader t(prefix);
    EXPECT_ANY_THROW(p.LoadFromStream(t)) << n;
  }
  QByteArray newer = bytes;
  // Byte 4 is the minor version number, after "QAP" and the major version; see the old header
  // below.
  newer[4] = 1;  // 2.1
  TStreamReader nr(newer);
  EXPECT_THROW(back.LoadFromStream(nr), EWrongVersion);
  // Before 2.0 the elements are those of the unnamed group, as stored.
  TStreamWriter old;
  // A version 1.5 stream: two elements "a" with count 3 and "A" with count 0. They are kept as two
  // items, not merged by case.
  old.WriteBytes("QAP");
  old.WriteU8(1);
  old.WriteU8(5);
  old.WriteI32(2);
  old.WriteWideText(u"a");
  old.WriteU32(3);
  old.WriteWideText(u"A");
  old.WriteU32(0);
  TParse legacy;
  TStreamReader o(old.Bytes());
  legacy.LoadFromStream(o);
  ASSERT_EQ(legacy.UnnamedCount(), 2);
  EXPECT_EQ(legacy.Unnamed()->Total(), 3u);
  // The second element has count 0, so its percent is 0.
  EXPECT_DOUBLE_EQ(legacy.Unnamed()->Item(1).Percent, 0);
}

TEST_F(StdFunctions, AStoppedChildStopsItsCallerAndIsNotCached) {
  // The linked dictionary's only answer calls Terminate.
  const QString linked = Dictionary(R"({"nodes": [{"request": "Word", "children": [
      {"kind": "answer", "value": {"call": "Terminate"}}]}]})");
  TDicFile caller;
  auto link = std::make_unique<TLink>();
  link->SetFileName(linked);
  link->SetCaching(true);
  TLink* own = caller.Links().Add(std::move(link));
  TDicNode* answer = caller.Root().Add(std::make_unique<TDicNode>(nkRequest))->Add(std::make_unique<TDicNode>(nkAnswer));
  answer->Parent()->SetOption(2);
  answer->Value1()->SetKind(vkFunc);
  answer->Value1()->SetFunction(own);
  const QString file = m_dir.filePath("caller.qdx");
  caller.SaveToFile(file);
  TGenerator g;
  g.SetFileName(file);
  bool stopped = false;
  g.OnStop = [&](TGenerator&) { stopped = true; };
  TLineResult r;
  g.Generate({}, r);
  EXPECT_TRUE(stopped);
  // The cache must hold no entry for the stopped child.
  EXPECT_FALSE(LinkCache().Find(linked, QString()).has_value());
}

TEST(IntegerText, SmallIntegersFromTheTableAreTheNumbersTexts) {
  // Covers -5 to 299 and the extremes, so both values inside and outside the table's range are
  // checked.
  std::vector<qint32> values{INT32_MIN, -1000, 1000, INT32_MAX};
  for (qint32 v = -5; v < 300; ++v) values.push_back(v);
  for (const qint32 v : values) {
    const QString text = IntegerText(v);
    EXPECT_EQ(text, QString::number(v));
    // Reading one past the size is valid for QString; the character there must be 0.
    EXPECT_EQ(text.utf16()[text.size()], 0) << v;  // terminated, as texts handed to C calls must be
  }
}

// Whether a function reads only the line is one property of its catalogue entry: such
// functions take no parameters, and the generator's integer measures are exactly those the
// catalogue marks as integer measures, giving the function's own text.
TEST(StdFunctionsCatalogue, LineReadingFollowsTheCatalogue) {
  TGenerator g;
  // Each measure gets its own value (3, 2, 7, 4, 5, 6, 8, 9), so a function that returns the wrong
  // measure gives the wrong text.
  g.WordCount = 3;
  g.WordIndex = 2;
  g.WordLength = 7;
  g.Position = 4;
  g.PartCount = 5;
  g.PartIndex = 6;
  g.PassCount = 8;
  g.PassIndex = 9;
  const std::vector<TArgument> none;
  int integers = 0, texts = 0;
  // For every catalogue function: IntegerMeasure succeeds exactly when the catalogue says
  // lrLineInteger, and every function that reads only the line takes no parameters.
  for (int i = 0; i < StdFuncs().Count(); ++i) {
    const TFunction& f = *StdFuncs().Item(i);
    qint32 value = 0;
    const bool measured = IntegerMeasure(g, f.Id(), value);
    EXPECT_EQ(measured, f.LineRead() == lrLineInteger) << f.Id();
    if (f.LineRead() != lrMore) {
      EXPECT_EQ(f.ParamCount(), 0) << f.Id();
    }
    if (measured) {
      // Called with an empty argument list, since these functions take none.
      EXPECT_EQ(CallStandardFunction(g, f.Id(), TArgList(none, 0, 0)), IntegerText(value)) << f.Id();
    }
    integers += f.LineRead() == lrLineInteger;
    texts += f.LineRead() == lrLineText;
  }
  // Nine integer measures and seven text readers in the catalogue; these counts change whenever
  // the catalogue does.
  EXPECT_EQ(integers, 9);
  EXPECT_EQ(texts, 7);
}
