// SPDX-License-Identifier: GPL-3.0-or-later
// Building a dictionary from its text form. The document is turned into the bytes of a
// dictionary file, checked on the way with the JSON path of every fault, and the result is
// loaded like any file, so a built dictionary is exactly what reading gives.
#include "model/DicTextForm.h"

#include "model/Limits.h"
#include "model/TextFormAccess.h"
#include "platform/Paths.h"
#include "platform/Text.h"


namespace gs {
namespace {

using namespace textform;

class TBuilder {
public:
  explicit TBuilder(const QString& baseFolder) : m_base(baseFolder) {}

  // Sections are written in the order the file holds them. Links must come before Root: CallTarget
  // resolves "link" values only against m_links, which Links fills.
  QByteArray Run(const TJsonValue& doc) {
    const TJsonValue& top = Object(doc, QString());
    CheckKeys(top, QString(), {u"type", u"guid", u"icon", u"title", u"hint", u"author", u"url", u"blocked",
                               u"variables", u"links", u"nodes"});
    // "type" is optional. When it is present, it must be the text "dictionary".
    if (const TJsonValue* type = top.Find(u"type"); type && Text(*type, QStringLiteral("type")) != u"dictionary")
      Fail(QStringLiteral("type"), QStringLiteral("this is no dictionary"));
    Header(top);
    w.WriteU8(OptionalBool(top, u"blocked", QString()) ? 1 : 0);
    Variables(top);
    Links(top);
    Root(top);
    return w.Bytes();
  }

private:
  // ---- Pieces of the file

  // A LangTable. The document lists the entries in the order the saved file holds them;
  // saving writes the entries last first, so they are read in reverse.
  void LangStr(const TJsonValue* v, const QString& path) {
    // An absent table is written as a count of zero entries.
    if (!v) {
      w.WriteU8(0);
      return;
    }
    // A plain string is shorthand for a table with one entry under EnglishLangID.
    if (v->IsString()) {
      w.WriteU8(1);
      w.WriteU16(EnglishLangID);
      w.WriteWideText(v->String());
      return;
    }
    const auto& members = Object(*v, path).Members();
    // The entry count takes one byte.
    if (members.size() > 255) Fail(path, QStringLiteral("more than 255 languages"));
    w.WriteU8(quint8(members.size()));
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
      // Keys must read as integers. For example, "1049" is written as language 1049, while "en" or
      // "70000" fails at path.key.
      const auto id = StrToIntOpt(it->first);
      if (!id || *id < 0 || *id > 0xFFFF) Fail(Join(path, it->first), QStringLiteral("a language is a number from 0 to 65535"));
      w.WriteU16(quint16(*id));
      w.WriteWideText(Text(it->second, Join(path, it->first)));
    }
  }

  void Header(const TJsonValue& top) {
    // These are the fixed signature and format bytes; every build writes the same ones.
    w.WriteBytes("QDX");
    w.WriteU8(2);
    w.WriteU8(2);
    w.WriteU8(3);
    // A fresh GUID is the starting value that OptionalGuid, which takes it by reference, may
    // replace from the document.
    TGuid guid = NewGuid();
    OptionalGuid(top, guid);
    w.WriteBytes(QByteArrayView(reinterpret_cast<const char*>(guid.data()), 16));
    w.WriteWideText(OptionalText(top, u"icon", QString()));
    LangStr(top.Find(u"title"), QStringLiteral("title"));
    LangStr(top.Find(u"hint"), QStringLiteral("hint"));
    w.WriteWideText(OptionalText(top, u"author", QString()));
    // The url is the only header text written as short ANSI; the others are wide texts.
    w.WriteShortAnsi(OptionalText(top, u"url", QString()));
  }

  // An absent "options" is read as an empty object. That gives a non-fixed string style with every
  // field at its default.
  void Options(const TJsonValue* v, const QString& path) {
    static const TJsonValue empty = TJsonValue::MakeObject({});
    const TJsonValue& o = Object(v ? *v : empty, path);
    const bool fixed = OptionalBool(o, u"fixed", path);
    int style = esString;
    if (const TJsonValue* s = o.Find(u"style")) {
      style = StyleFromName(Text(*s, Join(path, u"style")));
      if (style < 0) Fail(Join(path, u"style"), QStringLiteral("unknown style \"%1\"").arg(s->String()));
    }
    // The keys allowed depend on fixed and style, so a key that belongs to another style, such as
    // "minimal" on a string, is refused.
    if (fixed) CheckKeys(o, path, {u"style", u"default", u"pickList", u"fixed", u"aliases"});
    else if (style == esString) CheckKeys(o, path, {u"style", u"default", u"pickList", u"fixed", u"maxLength", u"filter", u"exclude"});
    else if (style == esInteger) CheckKeys(o, path, {u"style", u"default", u"pickList", u"fixed", u"minimal", u"maximal"});
    else if (style == esFileName) CheckKeys(o, path, {u"style", u"default", u"pickList", u"fixed", u"fileDescription", u"fileMask"});
    else CheckKeys(o, path, {u"style", u"default", u"pickList", u"fixed"});
    // The style defaults to esString, so this fails only when a fixed list names some other style.
    if (fixed && style != esString) Fail(Join(path, u"style"), QStringLiteral("a fixed list is always of the string style"));

    LangStr(o.Find(u"default"), Join(path, u"default"));
    QString items;
    if (const TJsonValue* list = o.Find(u"pickList")) {
      const QString at = Join(path, u"pickList");
      const auto& array = Array(*list, at);
      // The items are joined with CRLF after each one. For example, ["a","b"] becomes
      // "a\r\nb\r\n".
      for (size_t i = 0; i < array.size(); ++i) items += Text(array[i], Index(at, i)) + QStringLiteral("\r\n");
    }
    w.WriteWideText(items);
    w.WriteU8(fixed ? 1 : 0);
    // A fixed list ends with its aliases and writes no style byte or style fields.
    if (fixed) {
      LangStr(o.Find(u"aliases"), Join(path, u"aliases"));
      return;
    }
    w.WriteU8(quint8(style));
    // The value is range-checked to 32 bits; an absent key gives the fallback.
    const auto integer = [&](QStringView key, qint64 fallback) {
      const TJsonValue* n = o.Find(key);
      return n ? qint32(Integer(*n, Join(path, key), INT32_MIN, INT32_MAX)) : qint32(fallback);
    };
    if (style == esString) {
      w.WriteI32(integer(u"maxLength", 0));
      w.WriteWideText(OptionalText(o, u"filter", path));
      w.WriteU8(OptionalBool(o, u"exclude", path) ? 1 : 0);
    } else if (style == esInteger) {
      w.WriteI32(integer(u"minimal", 0));
      // With no range given, an integer style gets 0 to 100. A folder style writes nothing beyond
      // the style byte.
      w.WriteI32(integer(u"maximal", 100));
    } else if (style == esFileName) {
      LangStr(o.Find(u"fileDescription"), Join(path, u"fileDescription"));
      w.WriteWideText(OptionalText(o, u"fileMask", path));
    }
  }

  void Variables(const TJsonValue& top) {
    const TJsonValue* list = top.Find(u"variables");
    const auto& vars = list ? Array(*list, QStringLiteral("variables")) : std::vector<TJsonValue>();
    // The variable count takes one byte.
    if (vars.size() > 255) Fail(QStringLiteral("variables"), QStringLiteral("more than 255 variables"));
    w.WriteU8(quint8(vars.size()));
    for (size_t i = 0; i < vars.size(); ++i) {
      const QString path = Index(QStringLiteral("variables"), i);
      const TJsonValue& v = Object(vars[i], path);
      CheckKeys(v, path, {u"name", u"title", u"hint", u"parameter", u"options"});
      w.WriteShortAnsi(RequiredText(v, u"name", path));
      // The file order is title, options, hint, parameter flag, which is not the order of the keys
      // in the document.
      LangStr(v.Find(u"title"), Join(path, u"title"));
      Options(v.Find(u"options"), Join(path, u"options"));
      LangStr(v.Find(u"hint"), Join(path, u"hint"));
      const TJsonValue* p = v.Find(u"parameter");
      // A missing "parameter" counts as true; only an explicit false writes 0.
      w.WriteU8(!p || Bool(*p, Join(path, u"parameter")) ? 1 : 0);
    }
  }

  void Links(const TJsonValue& top) {
    const TJsonValue* list = top.Find(u"links");
    const auto& links = list ? Array(*list, QStringLiteral("links")) : std::vector<TJsonValue>();
    // Each link is written with id 256 + i in two bytes, so the count stops at 65279, whose last
    // id is 65534.
    if (links.size() > 0xFFFF - 256) Fail(QStringLiteral("links"), QStringLiteral("too many links"));
    w.WriteU16(quint16(links.size()));
    for (size_t i = 0; i < links.size(); ++i) {
      const QString path = Index(QStringLiteral("links"), i);
      const TJsonValue& l = Object(links[i], path);
      CheckKeys(l, path, {u"file", u"title", u"date", u"caching", u"params"});
      const QString file = RequiredText(l, u"file", path);
      // The expanded path is kept for matching calls, while the file gets the path as the document
      // wrote it.
      TLinkInfo info{ExpandRelative(m_base, file), {}};
      w.WriteU16(quint16(256 + i));
      LangStr(l.Find(u"title"), Join(path, u"title"));
      w.WriteWideText(file);
      // The date defaults to 0 and must be a JSON number when given.
      double date = 0;
      if (const TJsonValue* d = l.Find(u"date")) {
        if (!d->IsNumber()) Fail(Join(path, u"date"), QStringLiteral("expected a number"));
        date = d->Number();
      }
      w.WriteDouble(date);
      w.WriteU8(OptionalBool(l, u"caching", path) ? 1 : 0);
      const TJsonValue* params = l.Find(u"params");
      const QString at = Join(path, u"params");
      const auto& ps = params ? Array(*params, at) : std::vector<TJsonValue>();
      if (ps.size() > 255) Fail(at, QStringLiteral("more than 255 parameters"));
      w.WriteU8(quint8(ps.size()));
      for (size_t p = 0; p < ps.size(); ++p) {
        const QString pp = Index(at, p);
        const TJsonValue& param = Object(ps[p], pp);
        CheckKeys(param, pp, {u"name", u"title", u"options"});
        const QString name = RequiredText(param, u"name", pp);
        // The parameter names are collected so that CallTarget can check the argument names of
        // calls to this link.
        info.params.append(name);
        w.WriteShortAnsi(name);
        LangStr(param.Find(u"title"), Join(pp, u"title"));
        Options(param.Find(u"options"), Join(pp, u"options"));
      }
      m_links.push_back(std::move(info));
    }
  }

  // ---- Values

  void DefaultValue(bool call) {
    // Where a call is expected, an absent value becomes DefaultFunction with no arguments;
    // elsewhere it becomes an empty text.
    if (call) {
      w.WriteU8(vkFunc);
      w.WriteU16(DefaultFunction()->Id());
      w.WriteU8(0);
    } else {
      w.WriteU8(vkText);
      w.WriteWideText(u"");
    }
  }

  // The id a call names and the parameters its arguments may name.
  void CallTarget(const TJsonValue& v, const QString& path, quint16& id, QStringList& params) {
    // "link" is checked before "call", so an object with both is treated as a link call.
    if (const TJsonValue* link = v.Find(u"link")) {
      const QString file = ExpandRelative(m_base, Text(*link, Join(path, u"link")));
      for (size_t i = 0; i < m_links.size(); ++i) {
        // Comparison is on the expanded absolute paths. The index found gives the same id, 256 +
        // i, that Links wrote.
        if (!SamePath(m_links[i].file, file)) continue;
        id = quint16(256 + i);
        params = m_links[i].params;
        return;
      }
      Fail(Join(path, u"link"), QStringLiteral("no link to \"%1\"").arg(link->String()));
    }
    const TJsonValue* call = v.Find(u"call");
    if (!call) Fail(path, QStringLiteral("a call names \"call\" or \"link\""));
    const QString at = Join(path, u"call");
    int found = -1;
    // A number must be 0 to 255. It must be a function StdFuncs knows, or one of the four further
    // ids accepted here.
    if (call->IsNumber()) {
      found = int(Integer(*call, at, 0, 255));
      if (!StdFuncs().Get(quint16(found)) && found != 64 && found != 99 && found != 100 && found != 101)
        Fail(at, QStringLiteral("unknown function %1").arg(found));
    } else {
      found = FunctionFromName(Text(*call, at));
      if (found < 0) Fail(at, QStringLiteral("unknown function \"%1\"").arg(call->String()));
    }
    id = quint16(found);
    // kOldVariableId takes the parameter names of fnVariable. An accepted id with no function
    // gives no names, so any argument it has fails.
    const TFunction* f = StdFuncs().Get(id == kOldVariableId ? quint16(fnVariable) : id);
    if (f)
      for (int p = 0; p < f->ParamCount(); ++p) params.append(f->ParamName(p));
  }

  // Depth counts argument nesting from 0 at the node's own value.
  void Value(const TJsonValue* v, const QString& path, bool call, int depth) {
    if (depth > MaxNestingDepth) Fail(path, QStringLiteral("nested too deeply"));
    if (!v) {
      DefaultValue(call);
      return;
    }
    if (v->IsString()) {
      w.WriteU8(vkText);
      w.WriteWideText(v->String());
      return;
    }
    const TJsonValue& o = Object(*v, path);
    // The {"text": ...} form must stand alone. It writes the same as the bare string form.
    if (const TJsonValue* text = o.Find(u"text")) {
      CheckKeys(o, path, {u"text"});
      w.WriteU8(vkText);
      w.WriteWideText(Text(*text, Join(path, u"text")));
      return;
    }
    // A bare kind byte from 2 to 255 is written with nothing after it; 0 and 1 are refused here.
    if (const TJsonValue* kind = o.Find(u"kind")) {
      CheckKeys(o, path, {u"kind"});
      w.WriteU8(quint8(Integer(*kind, Join(path, u"kind"), 2, 255)));
      return;
    }
    CheckKeys(o, path, {u"call", u"link", u"args"});
    quint16 id = 0;
    QStringList params;
    CallTarget(o, path, id, params);
    w.WriteU8(vkFunc);
    w.WriteU16(id);
    const TJsonValue* args = o.Find(u"args");
    const QString at = Join(path, u"args");
    // "args" is an object; each member name is a parameter and each value is an argument.
    const auto& members = args ? Object(*args, at).Members() : std::vector<TJsonValue::TMember>();
    if (members.size() > 255) Fail(at, QStringLiteral("more than 255 arguments"));
    w.WriteU8(quint8(members.size()));
    for (const auto& [name, arg] : members) {
      // Names are matched to the parameters without regard to case, but the name is written as the
      // document spells it.
      if (!params.contains(name, Qt::CaseInsensitive))
        Fail(Join(at, name), QStringLiteral("the function has no parameter \"%1\"").arg(name));
      w.WriteShortAnsi(name);
      // Arguments are written with call set to false; nested calls still come through the object
      // form.
      Value(&arg, Join(at, name), false, depth + 1);
    }
  }

  // ---- Nodes

  void Root(const TJsonValue& top) {
    // The root writes only its kind and then its children. Top-level nodes start at depth 1.
    w.WriteU8(nkRoot);
    const TJsonValue* nodes = top.Find(u"nodes");
    Children(nodes, QStringLiteral("nodes"), nkRoot, 1);
  }

  // The child count takes two bytes, matching MaxChildCount.
  void Children(const TJsonValue* list, const QString& path, quint8 parent, int depth) {
    const auto& items = list ? Array(*list, path) : std::vector<TJsonValue>();
    if (items.size() > 0xFFFF) Fail(path, QStringLiteral("more than 65535 nodes"));
    w.WriteU16(quint16(items.size()));
    for (size_t i = 0; i < items.size(); ++i) Node(items[i], Index(path, i), parent, depth);
  }

  // The article follows the first letter only. For example, "order" gives "an order" and
  // "selector" gives "a selector".
  static QString WithArticle(const QString& noun) {
    const bool vowel = !noun.isEmpty() && QStringLiteral("aeiou").contains(noun.front());
    return (vowel ? QStringLiteral("an ") : QStringLiteral("a ")) + noun;
  }

  // Without "kind", the kind is inferred from an option key named after a request, order, logic or
  // requisite. For example, {"order": "random"} is an order; every other kind needs "kind".
  quint8 Kind(const TJsonValue& n, const QString& path) {
    if (const TJsonValue* k = n.Find(u"kind")) {
      const int kind = NodeKindFromName(Text(*k, Join(path, u"kind")));
      if (kind < 0) Fail(Join(path, u"kind"), QStringLiteral("unknown node kind \"%1\"").arg(k->String()));
      return quint8(kind);
    }
    for (quint8 kind : {nkRequest, nkOrder, nkLogic, nkRequisite})
      if (n.Find(NodeKindName(kind))) return kind;
    Fail(path, QStringLiteral("missing \"kind\""));
  }

  // A number from 0 to 255 is taken as is without a name check; a text must be a name
  // OptionFromName knows for this kind.
  quint8 Option(const TJsonValue& n, const QString& path, quint8 kind, QStringView key, quint8 fallback) {
    const TJsonValue* v = n.Find(key);
    if (!v) return fallback;
    const QString at = Join(path, key);
    if (v->IsNumber()) return quint8(Integer(*v, at, 0, 255));
    const int option = OptionFromName(kind, Text(*v, at));
    if (option < 0) Fail(at, QStringLiteral("unknown %1 \"%2\"").arg(key).arg(v->String()));
    return quint8(option);
  }

  void Node(const TJsonValue& item, const QString& path, quint8 parent, int depth) {
    // Node depth rises by one per level of children and is checked against the same
    // MaxNestingDepth as values.
    if (depth > MaxNestingDepth) Fail(path, QStringLiteral("nested too deeply"));
    const TJsonValue& n = Object(item, path);
    const quint8 kind = Kind(n, path);
    // For example, a case directly under the root fails with "a root cannot contain a case" when
    // KindCanContain refuses that pair.
    if (!KindCanContain(parent, kind))
      Fail(path, QStringLiteral("%1 cannot contain %2").arg(WithArticle(NodeKindName(parent)), WithArticle(NodeKindName(kind))));
    const QString optionKey = NodeKindName(kind);
    switch (kind) {
    case nkRequest:
    case nkOrder:
    case nkLogic:
    case nkRequisite:
      CheckKeys(n, path, {u"kind", u"request", u"order", u"logic", u"requisite", u"disabled", u"hint", u"children"});
      // Only the option key of the node's own kind is allowed. For example, an order with "logic"
      // fails at path.logic.
      for (const char16_t* other : {u"request", u"order", u"logic", u"requisite"})
        if (optionKey != QStringView(other) && n.Find(other))
          Fail(Join(path, other), QStringLiteral("%1 has no %2").arg(WithArticle(optionKey), QString::fromUtf16(other)));
      break;
    case nkSelector: CheckKeys(n, path, {u"kind", u"value", u"sign", u"disabled", u"hint", u"children"}); break;
    case nkCondition: CheckKeys(n, path, {u"kind", u"value", u"sign", u"value2", u"disabled", u"hint"}); break;
    default: CheckKeys(n, path, {u"kind", u"value", u"disabled", u"hint", u"children"}); break;
    }
    w.WriteU8(kind);
    // Orders and logic blocks default to option 1, okRandom and lkOr; the others default to 0.
    const quint8 defaultOption = kind == nkOrder || kind == nkLogic ? 1 : 0;
    switch (kind) {
    case nkRequest:
    case nkOrder:
    case nkLogic:
    case nkRequisite: w.WriteU8(Option(n, path, kind, optionKey, defaultOption)); break;
    case nkSelector:
      // A selector's value is a call position, and its sign defaults to 0, rsEqual.
      Value(n.Find(u"value"), Join(path, u"value"), true, 0);
      w.WriteU8(Option(n, path, kind, u"sign", 0));
      break;
    case nkCondition:
      Value(n.Find(u"value"), Join(path, u"value"), true, 0);
      w.WriteU8(Option(n, path, kind, u"sign", 0));
      // A condition's second value is a text position, so when absent it becomes an empty text.
      Value(n.Find(u"value2"), Join(path, u"value2"), false, 0);
      break;
    case nkCommand: Value(n.Find(u"value"), Join(path, u"value"), true, 0); break;
    // Cases and answers reach this branch and get a text-position value.
    default: Value(n.Find(u"value"), Join(path, u"value"), false, 0); break;
    }
    w.WriteU8(OptionalBool(n, u"disabled", path) ? 1 : 0);
    LangStr(n.Find(u"hint"), Join(path, u"hint"));
    // Conditions write no child count; their allowed keys also exclude "children".
    if (kind != nkCondition) Children(n.Find(u"children"), Join(path, u"children"), kind, depth + 1);
  }

  struct TLinkInfo {
    // The path is kept expanded so that CallTarget can compare it with SamePath.
    QString file;  // absolute
    QStringList params;
  };

  // This is empty or ends with '/', as BuildDictionary guarantees before constructing the builder.
  QString m_base;
  TStreamWriter w;
  // Entry i describes the link written with id 256 + i.
  std::vector<TLinkInfo> m_links;
};

} // namespace

void BuildDictionary(const TJsonValue& document, const QString& baseFolder, TDicFile& dic) {
  // A trailing slash is added so that the relative paths are resolved inside baseFolder.
  const QString folder = baseFolder.isEmpty() || baseFolder.endsWith(u'/') ? baseFolder : baseFolder + u'/';
  // The whole document is turned into bytes before dic is touched, so a fault in the text form
  // raises before anything is loaded.
  const QByteArray bytes = TBuilder(folder).Run(document);
  TStreamReader stream(bytes);
  dic.LoadFromStream(stream, folder);
}

} // namespace gs
