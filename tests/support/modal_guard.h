// ModalGuard: for tests of dialogs that end their own modal loop. A loop
// that fails to end would hang the whole suite; the guard notices it long
// after it should have ended, ends it, and the test fails on fired().
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

namespace testsupport {

class ModalGuard {
 public:
  // find: the dialog whose exec() may not come back, looked up when the
  // guard fires (nullptr when it is gone).
  explicit ModalGuard(std::function<QDialog*()> find, int milliseconds = 10000)
      : find_(std::move(find)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      fired_ = true;
      if (QDialog* dialog = find_()) {
        // A hidden dialog has nothing left to hide, and only hiding ends
        // its loop: show it again so that reject() can.
        dialog->show();
        dialog->reject();
      }
    });
    timer_.start(milliseconds);
  }
  bool fired() const { return fired_; }

 private:
  std::function<QDialog*()> find_;
  QTimer timer_;
  bool fired_ = false;
};

}  // namespace testsupport
