// TDialer against a pseudo-terminal standing in for the modem: the bytes
// that reach the line, when the hang-up goes out, which port is used, and
// what the user is told when the port cannot be had or the number cannot
// be dialled. The line's own settings are left as they were. A line that
// takes no bytes ends the dial within its time limit or when cancelled, and
// a dial killed half-way leaves the port to the next one.
#include "dialer/dialer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <functional>

#include "dialer/line_watchdog.h"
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

// Whether the line is free: no exclusive mode, no lock.
void expectPortFree(const PtyModem& modem) {
  int exclusive = -1;
  ASSERT_EQ(ioctl(modem.slave(), TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  EXPECT_EQ(flock(modem.slave(), LOCK_EX | LOCK_NB), 0);
  flock(modem.slave(), LOCK_UN);
}

// Fills the line's queue from the modem's side of the test, as a modem that
// stopped reading leaves it: the next write finds no room. The terminal
// moves bytes along to the other side's buffer a moment later, so filling
// goes on until the line stays full.
void fillLine(PtyModem& modem) {
  const int flags = fcntl(modem.slave(), F_GETFL);
  ASSERT_EQ(fcntl(modem.slave(), F_SETFL, flags | O_NONBLOCK), 0);
  const std::string chunk(4096, 'x');
  bool full = false;
  for (int round = 0; round < 200 && !full; ++round) {
    bool took = false;
    while (write(modem.slave(), chunk.data(), chunk.size()) > 0) took = true;
    full = !took;
    usleep(20000);
  }
  ASSERT_TRUE(full);
  ASSERT_EQ(fcntl(modem.slave(), F_SETFL, flags), 0);
}

TEST(Dialer, ALineThatTakesNoBytesEndsTheDial) {
  struct Case {
    const char* what;
    std::function<void(PtyModem&)> hold;
    std::function<void(PtyModem&)> release;
    int cancelAtAsk;  // 0: never cancelled, the time limit ends it
    TDialer::Result result;
    QStringList told;
  };
  auto stopFlow = [](PtyModem& m) { ASSERT_EQ(tcflow(m.slave(), TCOOFF), 0); };
  auto resumeFlow = [](PtyModem& m) { tcflow(m.slave(), TCOON); };
  auto drain = [](PtyModem& m) { m.received(100); };
  const Case cases[] = {
      {"flow stopped",
       stopFlow,
       resumeFlow,
       0,
       TDialer::Result::kDialFailed,
       {"Unable to dial number"}},
      {"modem stopped reading",
       fillLine,
       drain,
       0,
       TDialer::Result::kDialFailed,
       {"Unable to dial number"}},
      {"flow stopped, cancelled", stopFlow, resumeFlow, 3, TDialer::Result::kCancelled, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtyModem modem;
    ASSERT_TRUE(modem.ok());
    c.hold(modem);
    LineWatchdog watchdog([&] { c.release(modem); });
    ModemTestUi ui;
    TDialer dialer(ui, devicesWith(0, modem.device()));
    dialer.numberToDial = "555-1234";
    dialer.writeTimeoutMs = 200;
    int asks = 0;
    dialer.cancelRequested = [&] { return ++asks == c.cancelAtAsk; };
    EXPECT_EQ(dialer.dial(), c.result);
    watchdog.stop();
    EXPECT_EQ(ui.infoTexts(), c.told);
    if (c.cancelAtAsk) {
      EXPECT_EQ(asks, c.cancelAtAsk);
    }
    expectPortFree(modem);
    // Once the line moves again, nothing of the command goes out late.
    c.release(modem);
    EXPECT_EQ(modem.received(200).find("ATD"), std::string::npos);
  }
}

// A dial killed while it waits on the line leaves the terminal in exclusive
// mode; the next dial takes the port back once the killed one is gone, and
// not before.
TEST(Dialer, ADialKilledHalfWayLeavesThePortToTheNext) {
  TestDir dir;
  const QString markers = QString::fromStdString(dir.file("markers"));
  PtyModem modem;
  ASSERT_TRUE(modem.ok());
  ASSERT_EQ(tcflow(modem.slave(), TCOOFF), 0);
  auto dialOnce = [&](platform::Ui& ui, int timeoutMs) {
    TDialer dialer(ui, devicesWith(0, modem.device()));
    dialer.numberToDial = "555";
    dialer.writeTimeoutMs = timeoutMs;
    dialer.markerFolder = markers;
    return dialer.dial();
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ModemTestUi ui;
    dialOnce(ui, 600000);
    _exit(0);
  }
  // Wait until the child holds the port.
  int exclusive = 0;
  for (int i = 0; i < 1000 && exclusive == 0; ++i) {
    ASSERT_EQ(ioctl(modem.slave(), TIOCGEXCL, &exclusive), 0);
    if (!exclusive) usleep(10000);
  }
  ASSERT_EQ(exclusive, 1);

  // While it lives, the port is its own.
  ModemTestUi ui;
  EXPECT_EQ(dialOnce(ui, 200), TDialer::Result::kOpenFailed);
  EXPECT_EQ(ui.infoTexts(), QStringList{"Unable to open COM1"});

  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(ioctl(modem.slave(), TIOCGEXCL, &exclusive), 0);
  ASSERT_EQ(exclusive, 1);

  ASSERT_EQ(tcflow(modem.slave(), TCOON), 0);
  modem.received(100);
  ui.clear();
  EXPECT_EQ(dialOnce(ui, 5000), TDialer::Result::kDialled);
  EXPECT_EQ(ui.infoTexts(), QStringList{"Pick up phone"});
  EXPECT_EQ(modem.received(), "ATDT555\r\nATH\r\n");
  expectPortFree(modem);
}

}  // namespace
}  // namespace dialer
