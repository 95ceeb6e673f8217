// TDialer against a pseudo-terminal standing in for the modem: the bytes
// that reach the line, when the hang-up goes out, which port is used, and
// what the user is told when the port cannot be had or the number cannot
// be dialled. The line's own settings are left as they were.
#include "dialer/dialer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <functional>

#include "dialer/modem_test_ui.h"
#include "support/pty_modem.h"
#include "support/test_dir.h"

namespace dialer {
namespace {

using xbase::testing::PtyModem;
using xbase::testing::TestDir;

PortDevices devicesWith(int port, const std::string& device) {
  PortDevices d = {"/nonexistent/ttyS0", "/nonexistent/ttyS1", "/nonexistent/ttyS2",
                   "/nonexistent/ttyS3"};
  d[port] = QString::fromStdString(device);
  return d;
}

TEST(Dialer, SendsTheCommandAndHangsUpOnceThePhoneIsPickedUp) {
  struct Case {
    const char* number;
    TMethod method;
    const char* command;
  };
  const Case cases[] = {
      {"9555-1234", dmTone, "ATDT9555-1234\r\n"},
      {"9555-1234", dmPulse, "ATDP9555-1234\r\n"},
      {"", dmTone, "ATDT\r\n"},
      {"", dmPulse, "ATDP\r\n"},
      // Passed as typed: blanks, parentheses and the modem's own pause.
      {"1 (800) 555-0199,,22", dmTone, "ATDT1 (800) 555-0199,,22\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    PtyModem modem;
    ASSERT_TRUE(modem.ok());
    ModemTestUi ui;
    std::string beforeAnswer;
    ui.onInfo = [&](const QString&) { beforeAnswer = modem.received(); };
    TDialer dialer(ui, devicesWith(0, modem.device()));
    dialer.numberToDial = c.number;
    dialer.method = c.method;
    EXPECT_EQ(dialer.dial(), TDialer::Result::kDialled);
    EXPECT_EQ(ui.infoTexts(), QStringList{"Pick up phone"});
    EXPECT_EQ(beforeAnswer, c.command);
    EXPECT_EQ(modem.received(), "ATH\r\n");
  }
}

TEST(Dialer, EachPortWritesToItsOwnDevice) {
  for (TComPort port : {dpCOM1, dpCOM2, dpCOM3, dpCOM4}) {
    SCOPED_TRACE(int(port));
    PtyModem modem;
    ASSERT_TRUE(modem.ok());
    ModemTestUi ui;
    TDialer dialer(ui, devicesWith(port, modem.device()));
    dialer.numberToDial = "555";
    dialer.comPort = port;
    EXPECT_EQ(dialer.dial(), TDialer::Result::kDialled);
    EXPECT_EQ(modem.received(), "ATDT555\r\nATH\r\n");

    // Any other port is missing here.
    const TComPort other = TComPort((int(port) + 1) % kPortCount);
    ui.clear();
    dialer.comPort = other;
    EXPECT_EQ(dialer.dial(), TDialer::Result::kOpenFailed);
    EXPECT_EQ(ui.infoTexts(), QStringList{"Unable to open " + portName(other)});
  }
  EXPECT_EQ(portName(dpCOM1), "COM1");
  EXPECT_EQ(portName(dpCOM4), "COM4");
}

TEST(Dialer, APortInUseOrNoTerminalIsNotOpened) {
  TestDir dir;
  const std::string plainFile = dir.file("not-a-port");
  xbase::testing::writeFile(plainFile, "keep");
  struct Case {
    const char* what;
    // Puts the line in the state; returns the device to dial.
    std::function<std::string(PtyModem&)> prepare;
  };
  const Case cases[] = {
      {"missing device", [](PtyModem&) { return std::string("/dev/ttyQP-none"); }},
      {"regular file", [&](PtyModem&) { return plainFile; }},
      {"taken exclusively by another program",
       [](PtyModem& m) {
         EXPECT_EQ(ioctl(m.slave(), TIOCEXCL), 0);
         return m.device();
       }},
      {"locked by another program",
       [](PtyModem& m) {
         EXPECT_EQ(flock(m.slave(), LOCK_EX), 0);
         return m.device();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyModem modem;
    ASSERT_TRUE(modem.ok());
    ModemTestUi ui;
    TDialer dialer(ui, devicesWith(1, c.prepare(modem)));
    dialer.comPort = dpCOM2;
    dialer.numberToDial = "555-1234";
    EXPECT_EQ(dialer.dial(), TDialer::Result::kOpenFailed);
    EXPECT_EQ(ui.infoTexts(), QStringList{"Unable to open COM2"});
    EXPECT_EQ(modem.received(100), "");
  }
  EXPECT_EQ(xbase::testing::readFile(plainFile), "keep");
}

TEST(Dialer, LeavesTheLineAsItFoundIt) {
  PtyModem modem;
  ASSERT_TRUE(modem.ok());
  // An odd setting a serial library would reset: 2400 baud, odd parity,
  // hardware flow control.
  termios before{};
  ASSERT_EQ(tcgetattr(modem.slave(), &before), 0);
  cfsetspeed(&before, B2400);
  before.c_cflag |= PARENB | PARODD | CRTSCTS;
  ASSERT_EQ(tcsetattr(modem.slave(), TCSANOW, &before), 0);
  ASSERT_EQ(tcgetattr(modem.slave(), &before), 0);

  ModemTestUi ui;
  TDialer dialer(ui, devicesWith(0, modem.device()));
  dialer.numberToDial = "555";
  ASSERT_EQ(dialer.dial(), TDialer::Result::kDialled);
  EXPECT_EQ(modem.received(), "ATDT555\r\nATH\r\n");

  termios after{};
  ASSERT_EQ(tcgetattr(modem.slave(), &after), 0);
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  // Nothing stays held: the port is free for the next program and the next
  // dial.
  int exclusive = -1;
  ASSERT_EQ(ioctl(modem.slave(), TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  EXPECT_EQ(flock(modem.slave(), LOCK_EX | LOCK_NB), 0);
  flock(modem.slave(), LOCK_UN);
  EXPECT_EQ(dialer.dial(), TDialer::Result::kDialled);
  EXPECT_EQ(modem.received(), "ATDT555\r\nATH\r\n");
}

TEST(Dialer, ConfirmationAsksFirst) {
  PtyModem modem;
  ASSERT_TRUE(modem.ok());
  ModemTestUi ui;
  TDialer dialer(ui, devicesWith(0, modem.device()));
  dialer.numberToDial = "555-1234";
  dialer.confirm = true;
  ui.answers = {false};
  EXPECT_EQ(dialer.dial(), TDialer::Result::kDeclined);
  ASSERT_EQ(ui.shown.size(), 1);
  EXPECT_EQ(ui.shown[0].kind, "yesno");
  EXPECT_EQ(ui.shown[0].text, "About to dial the number 555-1234. Are you sure?");
  EXPECT_EQ(modem.received(100), "");

  ui.answers = {true};
  EXPECT_EQ(dialer.dial(), TDialer::Result::kDialled);
  EXPECT_EQ(modem.received(), "ATDT555-1234\r\nATH\r\n");
}

TEST(Dialer, ANumberThatWouldRunAsAModemCommandIsNotSent) {
  for (const char* number : {"555\r\nATZ", "555\rATH1", "555\x1b", "555-12\xc3\xa9"}) {
    SCOPED_TRACE(number);
    PtyModem modem;
    ASSERT_TRUE(modem.ok());
    ModemTestUi ui;
    TDialer dialer(ui, devicesWith(0, modem.device()));
    dialer.numberToDial = QString::fromUtf8(number);
    EXPECT_EQ(dialer.dial(), TDialer::Result::kDialFailed);
    EXPECT_EQ(ui.infoTexts(), QStringList{"Unable to dial number"});
    EXPECT_EQ(modem.received(100), "");
  }
}

}  // namespace
}  // namespace dialer
