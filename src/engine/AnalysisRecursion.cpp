// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AnalysisRecursion.h"

#include "model/DicFiles.h"

#include <QHash>
#include <vector>

namespace gs {
namespace {

// Builds a call graph over the cases of "Compute" requests and looks for a loop that a line can
// reach. Each case with a Value1 is a vertex. The constant idents of "Compute" calls found below a
// case are its edges. Calls made outside any case are the starting points.
class TCallGraph {
public:
  explicit TCallGraph(const TDicFile& dic) {
    const TDicNode& root = dic.Root();
    // The root itself is not walked; each top-level child starts outside any case (-1) and outside
    // a "Compute" request.
    for (int i = 0; i < root.Count(); ++i) Walk(root.Child(i), -1, false);
  }

  QString Cycle() const {
    // Edges are resolved by folded text, so a call links to every case sharing that text, and a
    // call naming no case adds no edge.
    std::vector<std::vector<int>> edges(m_cases.size());
    for (size_t c = 0; c < m_cases.size(); ++c)
      for (const QString& call : m_cases[c].calls) {
        const std::vector<int> named = m_byText.value(call);
        edges[c].insert(edges[c].end(), named.begin(), named.end());
      }
    // Depth first without recursion: 0 not seen, 1 on the path, 2 done.
    std::vector<quint8> state(m_cases.size(), 0);
    for (const QString& start : m_rootCalls) {
      for (int first : m_byText.value(start)) {
        // A start is only ever seen here as 0 or 2, since the path is empty between starts; a case
        // already done was explored without finding a loop.
        if (state[size_t(first)] != 0) continue;
        std::vector<std::pair<int, size_t>> path{{first, 0}};  // a case and its next edge
        state[size_t(first)] = 1;
        while (!path.empty()) {
          const int at = path.back().first;
          // The post-increment makes the next pass over this frame take the following edge;
          // running out of edges marks the case done.
          const size_t next = path.back().second++;
          if (next >= edges[size_t(at)].size()) {
            state[size_t(at)] = 2;
            path.pop_back();
            continue;
          }
          const int callee = edges[size_t(at)][next];
          // A callee still on the path closes a loop; its text is returned as written, not folded.
          if (state[size_t(callee)] == 1) return m_cases[size_t(callee)].text;
          if (state[size_t(callee)] == 0) {
            state[size_t(callee)] = 1;
            path.emplace_back(callee, 0);
          }
        }
      }
    }
    return {};
  }

private:
  struct TCase {
    QString text;
    QStringList calls;  // folded idents
  };

  void Walk(const TDicNode& node, int inCase, bool inCompute) {
    if (node.Disabled()) return;
    // Each request node resets the flag, so a non-Compute request nested inside a Compute one
    // clears it for its own subtree.
    if (node.Kind() == nkRequest) inCompute = node.Option() == rcCompute;
    // A case opens a new vertex for itself and its subtree; its own Value1 and Value2 are not
    // scanned for calls.
    if (node.Kind() == nkCase && inCompute && node.Value1()) {
      inCase = int(m_cases.size());
      const QString text = node.Value1()->Text().toCaseFolded();
      m_cases.push_back({node.Value1()->Text(), {}});
      m_byText[text].push_back(inCase);
    } else {
      for (const TValue* v : {node.Value1(), node.Value2()})
        if (v) Calls(*v, inCase);
    }
    for (int i = 0; i < node.Count(); ++i) Walk(node.Child(i), inCase, inCompute);
  }

  void Calls(const TValue& v, int inCase) {
    // Calls into links are skipped, and an ident computed at run time is not followed.
    if (v.Kind() == vkFunc && v.Function() && v.Function()->Id() == fnCompute && v.Function()->Category() != fcLinks) {
      const TValue* ident = v.ArgByName(u"Ident");
      if (ident && ident->Kind() == vkText) {
        const QString folded = ident->Text().toCaseFolded();
        if (inCase < 0) m_rootCalls.append(folded);
        else m_cases[size_t(inCase)].calls.append(folded);
      }
    }
    // Arguments are searched too, so a "Compute" nested inside another call still counts.
    for (int i = 0; i < v.ArgCount(); ++i) Calls(v.Arg(i), inCase);
  }

  std::vector<TCase> m_cases;
  QHash<QString, std::vector<int>> m_byText;
  QStringList m_rootCalls;
};

} // namespace

QString FindRecursion(const TDicFile& dic) {
  return TCallGraph(dic).Cycle();
}

} // namespace gs
