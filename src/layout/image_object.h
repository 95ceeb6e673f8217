// TGImage, the picture object of a design: a bitmap, metafile or icon
// shown stretched over the object or at its natural size, and printed
// stretched over the object whatever the screen shows.
#pragma once

#include "layout/graphic_control.h"
#include "layout/layout_picture.h"

class QAction;

namespace layout {

// What a failed load says, in the preview and in the message box.
extern const char kErrorLoadingFile[];  // "Error loading file!"

class TGImage : public TGGraphicControl {
 public:
  TGImage();
  QString className() const override { return QStringLiteral("TGImage"); }

  bool autoSize() const { return autoSize_; }
  // Switching one of AutoSize and Stretch on switches the other off.
  void setAutoSize(bool on);
  bool stretch() const { return stretch_; }
  void setStretch(bool on);
  const LayoutPicture& picture() const { return picture_; }
  void setPicture(const LayoutPicture& picture);
  // Loads a file with the load window's two options. On failure the object
  // keeps its picture and options and false is returned.
  bool loadPicture(const QString& path, bool stretch, bool autoSize);
  // The menu's "Load Image From Disk": the load window, then the picture.
  bool loadImageFromDisk() { return requestEdit(ObjectEdit::Picture); }

  void loaded() override;
  void menuOpening() override;
  void paint(QPainter& p) override;
  void printObject(platform::PrintCanvas& canvas, double left, double top) override;
  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;

 protected:
  void addMenuItems(QMenu* menu) override;

 private:
  // With AutoSize on, the object takes the picture's size.
  void fitToPicture();

  bool autoSize_ = false;
  bool stretch_ = true;
  LayoutPicture picture_;
  QAction* stretchItem_ = nullptr;
  QAction* autoSizeItem_ = nullptr;
};

}  // namespace layout
