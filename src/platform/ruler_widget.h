// RulerWidget: the letter editor's ruler, in inches without numbers. It shows
// the page's text area between the margins and the current paragraph's
// first-line, left and right indents.
#pragma once

#include <QWidget>

#include "platform/page_layout.h"

namespace platform {

class RulerWidget : public QWidget {
  Q_OBJECT
 public:
  explicit RulerWidget(QWidget* parent = nullptr);

  void setPageLayout(const PageLayout& page);
  // Points, as the document keeps them.
  void setIndents(double firstLine, double left, double right);
  // Screen pixels from the ruler's left edge to the text area's left edge,
  // so the ruler lines up with the text below it.
  void setTextOrigin(int pixels);

  const PageLayout& pageLayout() const { return page_; }
  double firstLineIndent() const { return firstLine_; }
  double leftIndent() const { return left_; }
  double rightIndent() const { return right_; }
  // Where things are drawn, in pixels from the ruler's left edge.
  double pixelsPerInch() const;
  double xOfInch(double inches) const;
  // The markers' places: first line, left and right indent.
  double firstLineMarkerX() const;
  double leftMarkerX() const;
  double rightMarkerX() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PageLayout page_;
  double firstLine_ = 0;
  double left_ = 0;
  double right_ = 0;
  int origin_ = 0;
};

}  // namespace platform
