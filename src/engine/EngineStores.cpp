// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineStores.h"

#include "engine/DicFileList.h"
#include "engine/LinkCache.h"
#include "engine/TextFileList.h"

#include <memory>
#include <stdexcept>

namespace gs {
namespace {

std::unique_ptr<TDicFileList> g_dicFileList;
std::unique_ptr<TTextFileList> g_textFileList;
std::unique_ptr<TLinkCache> g_linkCache;

// Throws when the store is null, that is before CreateEngineStores or after FreeEngineStores.
template <class T>
T& Existing(const std::unique_ptr<T>& store) {
  if (!store) throw std::logic_error("the engine's stores are used outside start-up and shutdown");
  return *store;
}

} // namespace

// A second call replaces each store with an empty one, and whatever the old stores held is
// destroyed.
void CreateEngineStores() {
  g_dicFileList = std::make_unique<TDicFileList>();
  g_textFileList = std::make_unique<TTextFileList>();
  g_linkCache = std::make_unique<TLinkCache>();
}

// Frees the stores in the reverse order of their creation: the link cache first, the dictionary
// list last.
void FreeEngineStores() {
  g_linkCache.reset();
  g_textFileList.reset();
  g_dicFileList.reset();
}

TDicFileList& DicFileList() {
  return Existing(g_dicFileList);
}

TTextFileList& TextFileList() {
  return Existing(g_textFileList);
}

TLinkCache& LinkCache() {
  return Existing(g_linkCache);
}

} // namespace gs
