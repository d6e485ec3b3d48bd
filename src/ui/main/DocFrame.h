// TDocFrame: what the main window knows of the frame that shows one document, whatever its
// kind: the document menu it merges into the menu bar, the view whose selection drives the
// commands, translation and the column layout; the frame also takes the routed edit commands.
#pragma once

#include "formats/FileFunctions.h"
#include "ui/main/EditTarget.h"
#include "ui/main/UiContext.h"

#include <QWidget>
#include <memory>

class QAbstractItemView;
class QMenu;

namespace gs {

class TDocument;
class TShell;

class TDocFrame : public QWidget, public TEditTarget {
  Q_OBJECT
public:
  using QWidget::QWidget;

  virtual QMenu* DocumentMenu() const = 0;
  virtual QAbstractItemView& ItemView() = 0;
  virtual void Translate() = 0;
  virtual void SaveColumns() const = 0;
};

// The frame for a document of a kind the window edits.
TDocFrame* CreateDocFrame(TDocument& document, TShell& shell, const TUiContext& context, QWidget* parent);
// A new, empty document of a kind the window edits; null for any other kind.
std::unique_ptr<TDocument> CreateEditedDocument(TFileType kind, TShell& shell);

} // namespace gs
