// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Unreachable.h"

#include "engine/Analysis.h"
#include "engine/Generator.h"
#include "model/DicFiles.h"
#include "model/NodePaths.h"
#include "platform/Text.h"

#include <functional>

namespace gs {
namespace {

bool IsTest(const TDicNode& node) {
  return !node.Disabled() && (node.Kind() == nkCondition || node.Kind() == nkLogic);
}

bool IsEnabledRequisite(const TDicNode& node) {
  return !node.Disabled() && node.Kind() == nkRequisite;
}

// Every value of the tree, arguments included, is given to visit.
void ForEachValue(const TDicNode& node, const std::function<void(const TValue&)>& visit) {
  const std::function<void(const TValue&)> walk = [&](const TValue& v) {
    visit(v);
    for (int i = 0; i < v.ArgCount(); ++i) walk(v.Arg(i));
  };
  if (node.Value1()) walk(*node.Value1());
  if (node.Value2()) walk(*node.Value2());
  for (int i = 0; i < node.Count(); ++i) ForEachValue(node.Child(i), visit);
}

bool CallsFunction(const TValue& v, quint16 id) {
  return v.Kind() == vkFunc && v.Function() && v.Function()->Category() != fcLinks && v.Function()->Id() == id;
}

// What the tree alone tells about the dictionary's variables and requests.
struct TTreeFacts {
  const TDicFile& dic;
  bool callsCompute = false;
  QStringList assigned;       // variables that Assign or Compute name
  bool assignsAny = false;    // an Assign or Compute whose variable is not a constant

  explicit TTreeFacts(const TDicFile& d) : dic(d) {
    ForEachValue(dic.Root(), [this](const TValue& v) {
      if (CallsFunction(v, fnCompute)) callsCompute = true;
      if (!CallsFunction(v, fnAssign) && !CallsFunction(v, fnCompute)) return;
      const TValue* ident = v.ArgByName(u"Ident");
      if (ident && ident->Kind() == vkText) assigned.append(ident->Text());
      else assignsAny = true;
    });
  }

  // The values a Variable call can give, when it reads a parameter with a fixed list that
  // nothing assigns; nothing otherwise.
  std::optional<QStringList> FixedValues(const TValue& v) const {
    if (!CallsFunction(v, fnVariable) || assignsAny) return std::nullopt;
    const TValue* ident = v.ArgByName(u"Ident");
    if (!ident || ident->Kind() != vkText) return std::nullopt;
    for (const QString& a : assigned)
      if (SameText(a, ident->Text())) return std::nullopt;
    const TVariables& vars = dic.Info().Variables();
    const int at = vars.IndexOf(ident->Text());
    if (at < 0 || !vars.Item(at).options || !vars.Item(at).options->Fixed()) return std::nullopt;
    return vars.Item(at).options->PickList().Items();
  }
};

// Whether the sign holds between x and some text of ys; a text that cannot be compared (an
// integer sign and no number) makes the test fail, as it fails the generator's try.
bool HoldsForSome(const QString& x, const QStringList& ys, int sign, bool xVaries) {
  for (const QString& y : ys) {
    try {
      if (xVaries ? TGenerator::CompareBySign(y, x, sign) : TGenerator::CompareBySign(x, y, sign)) return true;
    } catch (const std::exception&) {
    }
  }
  return false;
}

class TFinder {
public:
  explicit TFinder(const TDicFile& dic) : m_facts(dic) {}

  std::vector<TUnreachableNode> Run() {
    const TDicNode& root = m_facts.dic.Root();
    for (int i = 0; i < root.Count(); ++i) Visit(root.Child(i), false);
    return std::move(m_found);
  }

private:
  void Add(const TDicNode& node, QString reason) { m_found.push_back({&node, NodeIndexPath(node), std::move(reason)}); }

  // Lists the node or looks below it; requisites tells whether a common condition may be in
  // force (then no sibling counts as always answering).
  void Visit(const TDicNode& node, bool requisites) {
    if (node.Disabled()) return Add(node, QStringLiteral("disabled"));
    if (node.Kind() == nkRequest) {
      if (const QString reason = RequestReason(node.Option()); !reason.isEmpty()) return Add(node, reason);
    }
    if (const QString reason = TestReason(node); !reason.isEmpty()) return Add(node, reason);
    if (node.Kind() == nkSelector) return VisitCases(node, requisites);
    const bool direct = node.Kind() == nkRequest || node.Kind() == nkCase || (node.Kind() == nkOrder && node.Option() != okRandom);
    const TDicNode* always = nullptr;
    for (int i = 0; i < node.Count(); ++i) {
      const TDicNode& child = node.Child(i);
      if (always && direct && !child.Disabled()) {
        Add(child, QStringLiteral("comes after %1, which always answers").arg(NodeIndexPath(*always)));
        continue;
      }
      requisites = requisites || IsEnabledRequisite(child);
      Visit(child, requisites);
      if (!always && !requisites && !child.Disabled() && AlwaysAnswers(child)) always = &child;
    }
  }

  void VisitCases(const TDicNode& selector, bool requisites) {
    const std::optional<QStringList> values = selector.Value1() ? m_facts.FixedValues(*selector.Value1()) : std::nullopt;
    const int sign = selector.Option();
    for (int i = 0; i < selector.Count(); ++i) {
      const TDicNode& c = selector.Child(i);
      if (c.Disabled() || !c.Value1() || c.Value1()->Kind() != vkText) {
        Visit(c, requisites);
        continue;
      }
      if (const TDicNode* earlier = SameCaseBefore(selector, i)) {
        Add(c, QStringLiteral("the case %1 before it takes the same text").arg(NodeIndexPath(*earlier)));
        continue;
      }
      if (values && !HoldsForSome(c.Value1()->Text(), *values, sign, false)) {
        Add(c, QStringLiteral("no value of the parameter \"%1\" matches it").arg(selector.Value1()->ArgByName(u"Ident")->Text()));
        continue;
      }
      Visit(c, requisites);
    }
  }

  // An earlier enabled case that matches whatever this one matches (equal texts).
  static const TDicNode* SameCaseBefore(const TDicNode& selector, int index) {
    const int sign = selector.Option();
    if (sign != rsEqual && sign != rsExactEqual) return nullptr;
    const QString& text = selector.Child(index).Value1()->Text();
    for (int i = 0; i < index; ++i) {
      const TDicNode& c = selector.Child(i);
      if (c.Disabled() || !c.Value1() || c.Value1()->Kind() != vkText) continue;
      if (sign == rsEqual ? SameText(c.Value1()->Text(), text) : c.Value1()->Text() == text) return &c;
    }
    return nullptr;
  }

  QString RequestReason(quint8 code) const {
    const QString title = RequestTitle(code);
    switch (code) {
    case rcMark: case rcTemplate: case rcWordLength: case rcCharacterType: case rcCharacter: case rcCharacterCase: case rcParse:
      return QStringLiteral("the request \"%1\" is never raised").arg(title);
    case rcSampleLength: case rcPassOrder: case rcInsetChange:
      if (!m_facts.dic.HasRequest(rcInset)) return QStringLiteral("the request \"%1\" is raised only with an \"%2\" request").arg(title, RequestTitle(rcInset));
      return {};
    case rcCompute:
      if (!m_facts.callsCompute) return QStringLiteral("the request \"%1\" is raised only by the function \"Compute\", which nothing calls").arg(title);
      return {};
    default:
      return code > MaxRecordedRequest ? QStringLiteral("the request %1 is never raised").arg(code) : QString();
    }
  }

  // An answer, command or case whose own conditions hold for no value they can compare.
  QString TestReason(const TDicNode& node) const {
    if (node.Kind() != nkAnswer && node.Kind() != nkCommand) return {};
    for (int i = 0; i < node.Count(); ++i) {
      const TDicNode& c = node.Child(i);
      if (c.Disabled() || c.Kind() != nkCondition || !c.Value1() || !c.Value2() || c.Value2()->Kind() != vkText) continue;
      const QString& y = c.Value2()->Text();
      if (c.Value1()->Kind() == vkText) {
        if (!HoldsForSome(c.Value1()->Text(), {y}, c.Option(), false))
          return QStringLiteral("its condition %1 never holds").arg(NodeIndexPath(c));
      } else if (const std::optional<QStringList> values = m_facts.FixedValues(*c.Value1())) {
        if (!HoldsForSome(y, *values, c.Option(), true))
          return QStringLiteral("its condition %1 holds for no value of the parameter \"%2\"").arg(NodeIndexPath(c), c.Value1()->ArgByName(u"Ident")->Text());
      }
    }
    return {};
  }

  TTreeFacts m_facts;
  std::vector<TUnreachableNode> m_found;
};

} // namespace

bool AlwaysAnswers(const TDicNode& node) {
  if (node.Disabled()) return false;
  if (node.Kind() == nkAnswer) {
    for (int i = 0; i < node.Count(); ++i)
      if (IsTest(node.Child(i))) return false;
    return true;
  }
  if (node.Kind() != nkOrder) return false;
  if (node.Option() == okRandom)
    for (int i = 0; i < node.Count(); ++i)
      if (IsEnabledRequisite(node.Child(i))) return false;
  for (int i = 0; i < node.Count(); ++i) {
    const TDicNode& child = node.Child(i);
    // A common condition that may run first can refuse every later answer.
    if (IsEnabledRequisite(child)) return false;
    if (AlwaysAnswers(child)) return true;
  }
  return false;
}

std::vector<TUnreachableNode> FindUnreachable(const TDicFile& dic) {
  return TFinder(dic).Run();
}

} // namespace gs
