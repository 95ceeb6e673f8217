// TCopyToClipBoard, "Copy Record To Clipboard": which groups of the record's fields the main
// window's Copy To Clipboard command puts on the clipboard.
#pragma once

#include <QDialog>

#include "reports/clipboard_text.h"

class QCheckBox;

namespace platform {
class Help;
}

namespace reports {

class TCopyToClipBoard : public QDialog {
  Q_OBJECT

 public:
  // Results of exec().
  enum Result { kOk = 1, kCancel = 2 };
  static constexpr int kHelpContext = 1132;

  explicit TCopyToClipBoard(platform::Help* help, QWidget* parent = nullptr);

  // The ticked groups.
  ClipboardChoices choices() const;

  void reject() override;

 private:
  QCheckBox* addBox(const char* objectName, const QString& text, const QString& whatsThis);

  platform::Help* help_;
  QCheckBox* name_ = nullptr;
  QCheckBox* address_ = nullptr;
  QCheckBox* phoneNumbers_ = nullptr;
  QCheckBox* codes_ = nullptr;
  QCheckBox* comments_ = nullptr;
};

}  // namespace reports
