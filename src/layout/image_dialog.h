// TLoadImageDialog, the "Load Image File (BMP/WMF)" window of a picture
// object: a folder tree, the files of the chosen folder that match the
// picture masks (without regard to case), a preview of the selected file and
// the Stretch and AutoSize options.
#pragma once

#include <QDialog>

#include "layout/layout_picture.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QListWidget;
class QTreeView;

namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace layout {

constexpr int kHelpLoadImage = 40003;

// What the window was given and what the user chose.
struct LoadImageChoice {
  QString path;  // the selected file; empty when none
  bool stretch = true;
  bool autoSize = false;
};

class TLoadImageDialog : public QDialog {
  Q_OBJECT
 public:
  TLoadImageDialog(const LoadImageChoice& start, const QString& folder, platform::Help* help,
                   QWidget* parent = nullptr);

  // The masks offered; the first takes every kind of picture.
  static QStringList maskChoices();

  QString folder() const { return folder_; }
  // Shows a folder: selects it in the tree and lists its pictures.
  void setFolder(const QString& folder);
  LoadImageChoice choice() const;
  // What the preview shows: the picture, or the error text when the
  // selected file does not load.
  const LayoutPicture& previewPicture() const { return preview_; }
  QString previewText() const { return previewText_; }

  QTreeView* folderTree() const { return tree_; }
  QListWidget* fileList() const { return files_; }
  QComboBox* maskBox() const { return masks_; }
  QCheckBox* stretchBox() const { return stretch_; }
  QCheckBox* autoSizeBox() const { return autoSize_; }

 private:
  void listFiles();
  void showPreview();

  QString folder_;
  QFileSystemModel* model_;
  QTreeView* tree_;
  QListWidget* files_;
  QComboBox* masks_;
  QWidget* previewBox_;
  QCheckBox* stretch_;
  QCheckBox* autoSize_;
  LayoutPicture preview_;
  QString previewText_;
};

// Runs the window from the program's current folder, which is the same
// afterwards; true on Ok.
bool runLoadImageDialog(LoadImageChoice* choice, platform::Ui* ui, platform::Help* help);

}  // namespace layout
