// The real message boxes: caption, icon, buttons and default button, found
// while they are open and answered by pressing a button; the real print
// dialog, accepted or cancelled.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "platform/printers.h"
#include "platform/qt_ui.h"

namespace platform {
namespace {

// What answerNextBox read off the open box, kept for checking after the modal call returns.
struct Seen {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Waits for the next message box, notes what it shows and presses the button
// that press picks.
void answerNextBox(Seen* seen, std::function<QAbstractButton*(QMessageBox*)> press) {
  // The box's own event loop blocks the test, so a timer polls it every 5 ms from inside that
  // loop. The timer lives on the heap and deletes itself once a box turns up.
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, seen, press] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    timer->stop();
    timer->deleteLater();
    seen->title = box->windowTitle();
    seen->text = box->text();
    seen->icon = box->icon();
    seen->buttons = box->standardButtons();
    seen->defaultButton = box->standardButton(box->defaultButton());
    // press chooses the button. Clicking it ends the box and gives the call its answer.
    press(box)->click();
  });
  timer->start();
}

TEST(QtUiTest, InfoBox) {
  QtUi ui;
  Seen seen;
  answerNextBox(&seen, [](QMessageBox* b) { return b->button(QMessageBox::Ok); });
  // The box shows \r\n as \n under the caption Information, with only an OK button.
  ui.infoBox("File <a.dbf> not found\r\nsecond line");
  EXPECT_EQ(seen.title, "Information");
  EXPECT_EQ(seen.text, "File <a.dbf> not found\nsecond line");
  EXPECT_EQ(seen.icon, QMessageBox::Information);
  EXPECT_EQ(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST(QtUiTest, YesNoBoxDefaultsToYes) {
  QtUi ui;
  Seen seen;
  // Pressing the default button answers Yes, so the call returns true.
  answerNextBox(&seen, [](QMessageBox* b) { return b->defaultButton(); });
  EXPECT_TRUE(ui.yesNoBox("Delete this record?", "Confirm"));
  EXPECT_EQ(seen.title, "Confirm");
  EXPECT_EQ(seen.icon, QMessageBox::Question);
  EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);

  answerNextBox(&seen, [](QMessageBox* b) { return b->button(QMessageBox::No); });
  EXPECT_FALSE(ui.yesNoBox("Again?", "Confirm"));
}

TEST(QtUiTest, NoYesBoxDefaultsToNo) {
  QtUi ui;
  Seen seen;
  answerNextBox(&seen, [](QMessageBox* b) { return b->defaultButton(); });
  // A lone \r also becomes \n, and this box's default is No.
  EXPECT_FALSE(ui.noYesBox("Overwrite the file?\rIt exists.", "Export"));
  EXPECT_EQ(seen.text, "Overwrite the file?\nIt exists.");
  EXPECT_EQ(seen.icon, QMessageBox::Question);
  EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(seen.defaultButton, QMessageBox::No);

  answerNextBox(&seen, [](QMessageBox* b) { return b->button(QMessageBox::Yes); });
  EXPECT_TRUE(ui.noYesBox("Overwrite the file?", "Export"));
}

// Waits for the next print dialog and accepts or cancels it.
void closeNextPrintDialog(bool accept) {
  // Polls the same way, but for a print dialog.
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, accept] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    timer->stop();
    timer->deleteLater();
    if (accept) {
      dialog->accept();
    } else {
      dialog->reject();
    }
  });
  timer->start();
}

TEST(QtUiTest, PrintDialogTellsWhichPrinterAndFileWereChosen) {
  QTemporaryDir dir;
  const QString file = dir.filePath("chosen.pdf");
  QtUi ui;
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setPageSize(QPageSize(QPageSize::A5));
  PrintChoice choice;
  closeNextPrintDialog(true);
  // Accepted unchanged, the dialog reports the printer's PDF settings: the PDF printer name, the
  // output file, A5 and one copy.
  ASSERT_TRUE(ui.printDialog(printer, true, &choice));
  EXPECT_EQ(choice.printer, kPdfPrinterName);
  EXPECT_EQ(choice.pdfFile, file);
  EXPECT_EQ(choice.pageSize.id(), QPageSize::A5);
  EXPECT_EQ(choice.copies, 1);

  closeNextPrintDialog(false);
  // Cancelling returns false.
  EXPECT_FALSE(ui.printDialog(printer, true, &choice));
}

TEST(QtUiTest, BusyCursorNests) {
  QtUi ui;
  // beginBusy and endBusy nest. The wait cursor stays until the last matching end, and an extra
  // end is ignored.
  ui.beginBusy();
  ui.beginBusy();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ui.endBusy();
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  ui.endBusy();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ui.endBusy();  // one too many does no harm
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace platform
