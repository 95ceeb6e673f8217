// "Label Layout" (TChooseLabelLayout): whether a design's stock comes from
// the template catalogue or is entered by hand.
#pragma once

#include <QDialog>

class QRadioButton;

namespace platform {
class Help;
}

namespace labels {

inline constexpr int kChooseLabelLayoutHelpContext = 1049;

class TChooseLabelLayout : public QDialog {
  Q_OBJECT
 public:
  enum class Choice { kTemplate, kManual };

  explicit TChooseLabelLayout(platform::Help* help, QWidget* parent = nullptr);
  // The answer after Ok.
  Choice choice() const;

 private:
  QRadioButton* templates_ = nullptr;
  QRadioButton* manual_ = nullptr;
};

}  // namespace labels
