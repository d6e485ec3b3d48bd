#include "ui/controls/FileDialogs.h"

#include <QFileDialog>

namespace gs {
namespace {

class TQtFileDialogs : public TFileDialogs {
public:
  QStringList OpenFiles(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                        bool multiple) override {
    if (multiple) return QFileDialog::getOpenFileNames(parent, title, folder, filter);
    const QString name = QFileDialog::getOpenFileName(parent, title, folder, filter);
    return name.isEmpty() ? QStringList() : QStringList{name};
  }
  QString SaveFile(QWidget* parent, const QString& title, const QString& fileName, const QString& filter,
                   const QString& defaultSuffix) override {
    QFileDialog dialog(parent, title, fileName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix.startsWith(u'.') ? defaultSuffix.mid(1) : defaultSuffix);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
  }
  QString Folder(QWidget* parent, const QString& title, const QString& folder) override {
    return QFileDialog::getExistingDirectory(parent, title, folder);
  }
};

TFileDialogs* g_dialogs = nullptr;

} // namespace

TFileDialogs& FileDialogs() {
  static TQtFileDialogs qt;
  return g_dialogs ? *g_dialogs : qt;
}

void SetFileDialogs(TFileDialogs* dialogs) {
  g_dialogs = dialogs;
}

} // namespace gs
