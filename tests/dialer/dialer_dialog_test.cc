// "Dial Phone Number" driven as a user drives it, with a pseudo-terminal as
// the modem on COM 1 or COM 2: what it shows from [Dialing], what Dial sends
// and keeps for the next time, choosing a port's device, the keys, and
// Cancel while the line holds a dial back.
#include "dialer/dialer_dialog.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "dialer/line_watchdog.h"
#include "dialer/modem_test_ui.h"
#include "platform/help.h"
#include "platform/recording_help.h"
#include "support/pty_modem.h"
#include "support/test_dir.h"
#include "support/whats_this.h"

namespace dialer {
namespace {

using xbase::testing::PtyModem;
using xbase::testing::TestDir;

// Each test gets a fresh folder with a QUILLP.ini path, a ModemTestUi that records the messages
// shown, a RecordingHelp that logs help calls, and a PtyModem whose device path can be set as a
// port's device.
class DialerDialogTest : public ::testing::Test {
 protected:
  DialerDialogTest() { ini = QString::fromStdString(dir.file("QUILLP.ini")); }

  // Writes the exact bytes, CRLF included, so each test controls the file's contents. An ASSERT
  // failure here returns only from this helper.
  void writeSettings(const QByteArray& text) {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // A dialog on the settings file, shown, with the number the main window
  // would put in.
  std::unique_ptr<TQPDialer> open(const QString& number,
                                  const QStringList& devices = QStringList()) {
    // devices is the system's device list. The combo offers these after the port's own device.
    auto d = std::make_unique<TQPDialer>(data::Settings(ini), ui, &help, devices);
    d->setNumber(number);
    d->show();
    return d;
  }
  static QPushButton* button(QWidget& w, const char* name) {
    return w.findChild<QPushButton*>(name);
  }
  static QLineEdit* edit(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(name); }
  static QRadioButton* radio(QWidget& w, const char* name) {
    return w.findChild<QRadioButton*>(name);
  }
  static void click(QWidget* w) {
    // A control missing under that object name fails here instead of being dereferenced as null.
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton);
  }

  TestDir dir;
  QString ini;
  ModemTestUi ui;
  platform::RecordingHelp help;
  PtyModem modem;
};

TEST_F(DialerDialogTest, ShowsItsControlsAndTheHelpPage) {
  // Port=2 selects COM3 (ports are zero-based) and Method=1 selects Pulse, as the checks below
  // show.
  writeSettings("[Dialing]\r\nPrefix=9\r\nInit=ATZ\r\nPort=2\r\nMethod=1\r\n");
  auto d = open("555-1234");
  EXPECT_EQ(d->windowTitle(), "Dial Phone Number");
  EXPECT_EQ(edit(*d, "Number")->text(), "555-1234");
  EXPECT_EQ(edit(*d, "prefix")->text(), "9");
  // The initialization string is read but never shown.
  EXPECT_EQ(edit(*d, "SetupString")->text(), "ATZ");
  EXPECT_FALSE(edit(*d, "SetupString")->isVisible());
  QStringList labels;
  for (QLabel* l : d->findChildren<QLabel*>())
    if (l->isVisible() && !l->objectName().endsWith("Label")) labels << l->text();
  labels.sort();
  EXPECT_EQ(labels, (QStringList{"&Device", "Number to Dial", "Prefix"}));
  EXPECT_EQ(d->findChild<QGroupBox*>("Port")->title(), "Port");
  EXPECT_EQ(d->findChild<QGroupBox*>("ToneOrPulse")->title(), "Method");
  const char* ports[] = {"COM1", "COM2", "COM3", "COM4"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(radio(*d, ports[i])->text(), QString("COM %1").arg(i + 1));
    EXPECT_EQ(radio(*d, ports[i])->isChecked(), i == 2);
    // Each port shows its device; none is set, so the PC's defaults.
    EXPECT_EQ(d->findChild<QLabel*>(QString("Device%1Label").arg(i + 1))->text(),
              QString("/dev/ttyS%1").arg(i));
  }
  EXPECT_EQ(radio(*d, "Tone")->text(), "Tone");
  EXPECT_TRUE(radio(*d, "Pulse")->isChecked());
  EXPECT_EQ(button(*d, "Dialbutton")->text(), "Dial");
  EXPECT_TRUE(button(*d, "Dialbutton")->isDefault());
  EXPECT_EQ(button(*d, "Cancelbutton")->text(), "Cancel");
  testsupport::expectEveryControlDescribed(*d);

  click(button(*d, "HelpButton"));
  d->activateWindow();
  // The window must be active for the F1 key to reach the dialog.
  ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
  QTest::keyClick(d.get(), Qt::Key_F1);
  // The Help button and F1 each log the same context.
  EXPECT_EQ(help.calls, (QStringList{"context 1190", "context 1190"}));
  const platform::HelpIndex index = platform::HelpIndex::load(QP_SOURCE_DIR "/help");
  // The help index must map the dialog's context to a page that exists in the source help folder.
  const QString page = index.pageFor(TQPDialer::kHelpContext);
  ASSERT_FALSE(page.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(QP_SOURCE_DIR "/help/" + page));
  EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(DialerDialogTest, DialSendsPrefixAndNumberAndKeepsTheChoices) {
  // No Port is set, so COM1 is used and its Device1 points at the pty.
  writeSettings("[Dialing]\r\nInit=AT&F\r\nDevice1=" + QByteArray(modem.device().c_str()) + "\r\n");
  ASSERT_TRUE(modem.ok());
  auto d = open("555-1234");
  std::string beforeAnswer;
  // Captures what the modem had received when "Pick up phone" appeared. The later received() then
  // returns only "ATH\r\n", so each call yields only what arrived since the previous one.
  ui.onInfo = [&](const QString&) { beforeAnswer = modem.received(); };
  QTest::keyClicks(edit(*d, "prefix"), "9");
  click(button(*d, "Dialbutton"));
  EXPECT_EQ(ui.infoTexts(), QStringList{"Pick up phone"});
  // ATDT is a tone dial: with Method unset, Tone is the default, saved below as "0".
  EXPECT_EQ(beforeAnswer, "ATDT9555-1234\r\n");
  EXPECT_EQ(modem.received(), "ATH\r\n");
  // The window stays for another try, without its help buttons.
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(button(*d, "HelpButton")->isVisible());
  EXPECT_FALSE(d->findChild<QToolButton*>("MouseHelpButton")->isVisible());

  data::Settings settings(ini);
  EXPECT_EQ(settings.readString("Dialing", "Prefix"), "9");
  EXPECT_EQ(settings.readString("Dialing", "Init"), "AT&F");
  EXPECT_EQ(settings.readString("Dialing", "Port"), "0");
  EXPECT_EQ(settings.readString("Dialing", "Method"), "0");
  EXPECT_EQ(settings.readString("Dialing", "Device1"), QString::fromStdString(modem.device()));
  // Device2 is saved with its default even though it was never chosen.
  EXPECT_EQ(settings.readString("Dialing", "Device2"), "/dev/ttyS1");

  // Enter dials again; Esc closes.
  ui.onInfo = nullptr;
  ui.clear();
  // Return in the number field triggers Dial, the default button.
  QTest::keyClick(edit(*d, "Number"), Qt::Key_Return);
  EXPECT_EQ(modem.received(), "ATDT9555-1234\r\nATH\r\n");
  QTest::keyClick(d.get(), Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible());
}

TEST_F(DialerDialogTest, PortDeviceAndMethodAreOfferedAgainNextTime) {
  ASSERT_TRUE(modem.ok());
  const QString pty = QString::fromStdString(modem.device());
  {
    auto d = open("(555) 123-4567", {"/dev/ttyACM0", pty, "/dev/ttyUSB0"});
    click(radio(*d, "COM2"));
    auto* combo = d->findChild<QComboBox*>("DeviceCombo");
    // The port's own device, then the system's.
    EXPECT_EQ(combo->currentText(), "/dev/ttyS1");
    // The port's own /dev/ttyS1 plus the three system devices gives 4 entries.
    EXPECT_EQ(combo->count(), 4);
    combo->setCurrentIndex(combo->findText(pty));
    // setCurrentIndex alone does not emit textActivated, so the signal is emitted to stand for a
    // pick by the user.
    emit combo->textActivated(pty);  // as a pick from the list does
    EXPECT_EQ(d->findChild<QLabel*>("Device2Label")->text(), pty);
    EXPECT_EQ(d->findChild<QLabel*>("Device1Label")->text(), "/dev/ttyS0");
    // The port's usual device stays on offer.
    EXPECT_EQ(combo->count(), 4);
    EXPECT_GE(combo->findText("/dev/ttyS1"), 0);
    click(radio(*d, "Pulse"));
    click(button(*d, "Dialbutton"));
    // ATDP for pulse. The number is sent as typed, parentheses and spaces included.
    EXPECT_EQ(modem.received(), "ATDP(555) 123-4567\r\nATH\r\n");
    click(button(*d, "Cancelbutton"));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
  }
  // A new dialog must read back the port, method and device saved by the earlier Dial.
  auto d = open("555-0000");
  EXPECT_TRUE(radio(*d, "COM2")->isChecked());
  EXPECT_TRUE(radio(*d, "Pulse")->isChecked());
  EXPECT_EQ(d->findChild<QLabel*>("Device2Label")->text(), pty);
  EXPECT_EQ(d->findChild<QComboBox*>("DeviceCombo")->currentText(), pty);
  click(button(*d, "Dialbutton"));
  EXPECT_EQ(modem.received(), "ATDP555-0000\r\nATH\r\n");
}

TEST_F(DialerDialogTest, AnAbsentDeviceIsReported) {
  writeSettings("[Dialing]\r\nDevice1=/dev/ttyQP-none\r\n");
  auto d = open("555-1234");
  click(button(*d, "Dialbutton"));
  // The message names the port, not the device path.
  EXPECT_EQ(ui.infoTexts(), QStringList{"Unable to open COM1"});
  EXPECT_TRUE(d->isVisible());
}

TEST_F(DialerDialogTest, APrefixTheFilesCannotHoldIsToldAndNotSent) {
  ASSERT_TRUE(modem.ok());
  const QByteArray before =
      "[Dialing]\r\nPrefix=9\r\nDevice1=" + QByteArray(modem.device().c_str()) + "\r\n";
  writeSettings(before);
  auto d = open("555-1234");
  // The prefix holds a character the settings file cannot store. Nothing is dialed and the file
  // stays byte for byte as written.
  edit(*d, "prefix")->setText(QString::fromUtf8("9\u0101"));
  click(button(*d, "Dialbutton"));
  ASSERT_EQ(ui.infoTexts().size(), 2);
  EXPECT_TRUE(ui.infoTexts()[0].startsWith("Unable to write the settings file "));
  EXPECT_EQ(ui.infoTexts()[1], "Unable to dial number");
  EXPECT_EQ(modem.received(100), "");
  QFile f(ini);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

TEST_F(DialerDialogTest, SettingsOutOfRangeReadAsDefaults) {
  struct Case {
    const char* ini;
    const char* port;  // the radio checked
    const char* method;
  };
  // Only ports 0 to 3 and methods 0 and 1 are kept. "0x1" is read as 1, and anything else falls
  // back to COM1 and Tone.
  const Case cases[] = {
      {"Port=3\r\nMethod=1\r\n", "COM4", "Pulse"},
      {"Port=0x1\r\nMethod=0\r\n", "COM2", "Tone"},
      {"Port=4\r\nMethod=2\r\n", "COM1", "Tone"},
      {"Port=-1\r\nMethod=-1\r\n", "COM1", "Tone"},
      {"Port=two\r\nMethod=pulse\r\n", "COM1", "Tone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    // An empty Device3 shows the default /dev/ttyS2.
    writeSettings(QByteArray("[Dialing]\r\n") + c.ini + "Device3=\r\n");
    auto d = open("1");
    EXPECT_TRUE(radio(*d, c.port)->isChecked());
    EXPECT_TRUE(radio(*d, c.method)->isChecked());
    EXPECT_EQ(d->findChild<QLabel*>("Device3Label")->text(), "/dev/ttyS2");
  }
}

// A line whose flow control holds the dial back keeps the window alive:
// Cancel ends the dial and the window, quietly, and frees the port.
TEST_F(DialerDialogTest, CancelEndsADialTheLineHoldsBack) {
  ASSERT_TRUE(modem.ok());
  writeSettings("[Dialing]\r\nDevice1=" + QByteArray(modem.device().c_str()) + "\r\n");
  auto d = open("555-1234");
  // Suspends output on the line, so the dialog's dial string is held back.
  ASSERT_EQ(tcflow(modem.slave(), TCOOFF), 0);
  // The watchdog is given a callback that resumes output, and it is stopped once Dial returns.
  LineWatchdog watchdog([this] { tcflow(modem.slave(), TCOON); });
  // A zero-delay timer clicks Cancel from the event loop while Dial is still held, so the dialog
  // must keep handling events during the dial.
  QTimer::singleShot(0, d.get(), [&] { click(button(*d, "Cancelbutton")); });
  click(button(*d, "Dialbutton"));
  watchdog.stop();
  EXPECT_TRUE(ui.shown.isEmpty());
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Rejected);
  EXPECT_TRUE(button(*d, "Dialbutton")->isEnabled());
  int exclusive = -1;
  // Exclusive mode being off and the non-blocking lock succeeding show the dialog released the
  // port.
  ASSERT_EQ(ioctl(modem.slave(), TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  EXPECT_EQ(flock(modem.slave(), LOCK_EX | LOCK_NB), 0);
  ASSERT_EQ(tcflow(modem.slave(), TCOON), 0);
  // After output resumes nothing arrives, so the held dial string was dropped rather than sent
  // late.
  EXPECT_EQ(modem.received(200), "");
}

}  // namespace
}  // namespace dialer
