// SPDX-License-Identifier: GPL-3.0-or-later
// TDocumentHost: the document area as the panes and frames inside it see it (the main window's
// area implements it): the frames of the open documents, opening files into it and bringing its
// library tab forward.
#pragma once

#include <QStringList>

namespace gs {

class TDocFrame;
class TDocument;

class TDocumentHost {
public:
  // The frame that shows a document; null for none.
  virtual TDocFrame* FrameOf(const TDocument* document) const = 0;
  // Opens files as the open dialog does (a file open already comes forward).
  virtual void OpenFiles(const QStringList& files) = 0;
  // The library tab comes forward; no document is active.
  virtual void ShowLibrary() = 0;

protected:
  ~TDocumentHost() = default;
};

} // namespace gs
