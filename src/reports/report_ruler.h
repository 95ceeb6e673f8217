// THRuler, the inch ruler over the report designer's bands: a tick every
// sixteenth of an inch, longer at the half inch and full at the inch, with
// the inch numbers, starting at the inch of the page's left margin.
#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

namespace reports {

class THRuler : public QWidget {
  Q_OBJECT
 public:
  explicit THRuler(QWidget* parent = nullptr);

  // Only top, bottom or none; anything else is refused.
  Qt::Alignment AlignHRuler() const { return align_; }
  void setAlignHRuler(Qt::Alignment a);
  QColor Color = QColor(255, 255, 0);
  double StartInch() const { return startInch_; }
  // Repaints when the value changes.
  void setStartInch(double inches);

  // What is drawn, in pixels from the left edge: each tick's x and length,
  // and the inch numbers with the x they are written at.
  struct Tick {
    int x;
    int length;
  };
  struct Number {
    int x;
    int y;
    QString text;
  };
  std::vector<Tick> ticks(int ppi) const;
  std::vector<Number> numbers(int ppi) const;

  QSize sizeHint() const override { return {768, 33}; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Qt::Alignment align_ = Qt::AlignTop;
  double startInch_ = 0;
};

}  // namespace reports
