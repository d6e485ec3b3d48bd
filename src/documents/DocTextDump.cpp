// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/DocTextDump.h"

#include "formats/InfoJson.h"
#include "platform/JsonWriter.h"
#include "platform/Paths.h"

namespace gs {
namespace {

// This writes the same keys that BuildContainer's Item accepts: "file" only for file entries and
// "children" only otherwise, so a dump reads back. Any kind other than a file is written as a
// folder.
void Item(TJsonWriter& j, const TItem& item, const QString& base) {
  j.BeginObject();
  j.Key(u"kind");
  j.String(item.Kind() == ikFile ? u"file" : u"folder");
  j.Key(u"name");
  WriteLangStrJson(j, item.Name());
  if (item.Kind() == ikFile) {
    j.Key(u"file");
    j.String(MakeRelative(base, item.FileName()));
  }
  j.Key(u"hidden");
  j.Bool(item.Hidden());
  j.Key(u"hint");
  WriteLangStrJson(j, item.Hint());
  if (item.Kind() != ikFile) {
    j.Key(u"children");
    j.BeginArray();
    for (int i = 0; i < item.ChildCount(); ++i) Item(j, item.Child(i), base);
    j.EndArray();
  }
  j.EndObject();
}

} // namespace

TLineFields FieldsOf(const TColLine& line) {
  // The hint pointer refers into the line, so the fields are usable only while the line lives.
  return {line.Text(), line.Rating(), line.Group(), line.Checked(), line.Changed(), &line.Hint()};
}

TLineFields FieldsOf(const TResultStore& results, int index) {
  return {results.Text(index), results.Rating(index), results.Group(index), results.Checked(index), results.Changed(index),
          &results.Hint(index)};
}

void WriteLineJson(TJsonWriter& j, const TLineFields& line, bool whole) {
  j.BeginObject();
  WriteLineFields(j, line, whole);
  j.EndObject();
}

void WriteLineFields(TJsonWriter& j, const TLineFields& line, bool whole) {
  j.Key(u"text");
  j.String(line.text);
  j.Key(u"rating");
  j.Integer(line.rating);
  j.Key(u"group");
  j.String(line.group);
  j.Key(u"checked");
  j.Bool(line.checked);
  // With whole false, the date and hint are left out entirely.
  if (whole) {
    j.Key(u"changed");
    j.Number(line.changed);
    j.Key(u"hint");
    // A null hint is written as an empty text.
    WriteLangStrJson(j, line.hint ? *line.hint : TLangStr());
  }
}

namespace {

void WriteLinesJson(TJsonWriter& j, const TColInfo& info, int count, const std::function<TLineFields(int)>& line,
                    const QString& baseFolder) {
  // BeginCollectionJson leaves the object and the lines array open; they are closed in reverse
  // order below.
  BeginCollectionJson(j, info, baseFolder);
  for (int i = 0; i < count; ++i) WriteLineJson(j, line(i), true);
  j.EndArray();
  j.EndObject();
}

} // namespace

void BeginCollectionJson(TJsonWriter& j, const TInfo& info, const QString& baseFolder) {
  j.BeginObject();
  j.Key(u"type");
  j.String(u"collection");
  WriteInfoJson(j, info, baseFolder);
  j.Key(u"lines");
  j.BeginArray();
}

void WriteCollectionJson(TJsonWriter& j, const TColFile& col, const QString& baseFolder) {
  WriteLinesJson(j, col.Info(), col.Count(), [&col](int i) { return FieldsOf(col.Line(i)); }, baseFolder);
}

void WriteCollectionJson(TJsonWriter& j, const TResultStore& results, const QString& baseFolder) {
  WriteLinesJson(j, results.Info(), results.Count(), [&results](int i) { return FieldsOf(results, i); }, baseFolder);
}

QString DumpCollection(const TColFile& col, const QString& baseFolder) {
  TJsonWriter j;
  WriteCollectionJson(j, col, baseFolder);
  // Each dump ends with a line break after the JSON text.
  return j.Text() + u'\n';
}

QString DumpContainer(const TConFile& con, const QString& baseFolder) {
  TJsonWriter j;
  j.BeginObject();
  j.Key(u"type");
  j.String(u"container");
  WriteInfoJson(j, con.Info(), baseFolder);
  j.Key(u"blocked");
  j.Bool(con.Info().Blocked());
  j.Key(u"items");
  j.BeginArray();
  // The root itself is not written: only its children, with the blocked flag standing beside them.
  for (int i = 0; i < con.Root().ChildCount(); ++i) Item(j, con.Root().Child(i), baseFolder);
  j.EndArray();
  j.EndObject();
  return j.Text() + u'\n';
}

QString DumpInstaller(TInsFile& installer) {
  TJsonWriter j;
  j.BeginObject();
  j.Key(u"type");
  j.String(u"installer");
  // Installer paths are made relative to the installer's own folder, not to a caller's base.
  WriteInfoJson(j, installer.Info(), ExtractFileDir(installer.FileName()));
  j.Key(u"created");
  j.Number(installer.Info().Created());
  j.Key(u"mainFile");
  j.String(installer.MainFile());
  j.Key(u"fileCount");
  j.Integer(installer.FileCount());
  j.Key(u"entries");
  j.BeginArray();
  for (const TInsFile::TEntry& e : installer.Entries()) {
    j.BeginObject();
    j.Key(u"name");
    j.String(e.name);
    j.Key(u"modified");
    j.Number(e.modified);
    j.Key(u"size");
    j.Integer(e.size);
    j.EndObject();
  }
  j.EndArray();
  j.EndObject();
  return j.Text() + u'\n';
}

} // namespace gs
