// The Intelligent Mail barcode's encoding: the standard's four worked
// examples and a table of generated codes give the same bar states as
// zint's command line; the routing code a record gives; the settings'
// refusals.
#include <gtest/gtest.h>

#include "layout/barcode_reference.h"
#include "layout/imb_barcode.h"

namespace layout {
namespace {

// Each accepted routing length (none, 5, 9 and 11 digits) is encoded with one tracking code, and
// every result is checked against both the literal states and zintImbStates, so the two references
// must also agree with each other.
TEST(ImbCode, TheStandardsExamplesEncodeAsPublishedAndAsZintDoes) {
  const QString tracking = "01234567094987654321";
  const struct {
    const char* routing;
    const char* states;  // as the postal standard prints them
  } cases[] = {
      {"", "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT"},
      {"01234", "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
      {"012345678", "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
      {"01234567891", "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"},
  };
  for (const auto& c : cases) {
    QString error;
    // The error text must stay empty for these valid inputs, so a mismatch below means a wrong
    // encoding and not a refused input.
    const QString ours = ImbCode::bars(tracking, c.routing, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(ours.toStdString(), c.states) << c.routing;
    EXPECT_EQ(ours, zintImbStates(tracking, c.routing)) << c.routing;
  }
}

// Codes made from the settings a design holds, over every routing length,
// both mailer ID lengths and serials at both ends of their range.
TEST(ImbCode, GeneratedCodesEqualZints) {
  // A fixed seed makes the generated digits the same on every run, so a failing case can be
  // rebuilt from the tracking and routing codes it prints.
  uint32_t seed = 20130128;
  auto digits = [&seed](int n) {
    QString s;
    for (int i = 0; i < n; ++i) {
      // The classic linear congruential step; unsigned 32-bit arithmetic wraps modulo 2^32, and
      // the digit is taken from the bits above 16 because the low bits of this step repeat with
      // short periods.
      seed = seed * 1103515245u + 12345u;
      s += QChar('0' + int((seed >> 16) % 10));
    }
    return s;
  };
  const int routingLengths[] = {0, 5, 9, 11};
  // The index picks each case. Odd i gives a 9-digit mailer ID beginning with 9, and even i gives
  // a 6-digit one beginning with 0 to 8. i % 5 walks the identifier's second digit over 0 to 4,
  // and i % 6 chooses serial 0, the last serial below the limit, or six random digits. For
  // example, i = 1 gives a long mailer ID and serial 999999.
  for (int i = 0; i < 24; ++i) {
    const QString barcodeId = digits(1) + QChar('0' + i % 5);
    const QString serviceType = digits(3);
    const bool longMailer = i % 2 == 1;
    const QString mailerId = longMailer ? "9" + digits(8) : QChar('0' + i % 9) + digits(5);
    const qint64 limit = ImbCode::serialLimit(mailerId);
    const qint64 serial = i % 6 == 0 ? 0 : i % 6 == 1 ? limit - 1 : digits(6).toLongLong();
    // i % 4 cycles the routing through 0, 5, 9 and 11 digits.
    const QString routing = digits(routingLengths[i % 4]);
    const QString tracking = ImbCode::trackingCode(barcodeId, serviceType, mailerId, serial);
    ASSERT_EQ(tracking.size(), 20) << tracking.toStdString();
    const QString ours = ImbCode::bars(tracking, routing);
    // 65 states, one per bar, whatever the routing length.
    ASSERT_EQ(ours.size(), 65) << tracking.toStdString() << "-" << routing.toStdString();
    EXPECT_EQ(ours, zintImbStates(tracking, routing))
        << tracking.toStdString() << "-" << routing.toStdString();
  }
}

// 2 + 3 + 6 + 9 and 2 + 3 + 9 + 6 both make 20 digits. The serial is zero-padded to whatever width
// the mailer ID leaves, so its limit is 10^9 or 10^6.
TEST(ImbCode, TrackingCodePadsTheSerialToWhatTheMailerIdLeaves) {
  EXPECT_EQ(ImbCode::trackingCode("00", "300", "123456", 42), "00300123456000000042");
  EXPECT_EQ(ImbCode::trackingCode("00", "300", "912345678", 42), "00300912345678000042");
  EXPECT_EQ(ImbCode::serialLimit("123456"), 1000000000);
  EXPECT_EQ(ImbCode::serialLimit("912345678"), 1000000);
}

// Two digits are added after a nine-digit ZIP only when deliveryPoint is set: 23 for 123 MAIN ST,
// 07 for PO BOX 7, and 99 for an empty street or an APO address. A ZIP of any length other than 5
// or 9 digits, or one with letters, gives no routing.
TEST(ImbCode, RoutingCodeOfARecordTakesPostnetsDigits) {
  const struct {
    const char* zip;
    const char* street;
    bool deliveryPoint;
    const char* routing;  // nullptr: no barcode
  } cases[] = {
      {"12345", "123 MAIN ST", true, "12345"},
      {"12345-6789", "123 MAIN ST", true, "12345678923"},
      {"12345-6789", "123 MAIN ST", false, "123456789"},
      {"123456789", "PO BOX 7", true, "12345678907"},
      {"12345-6789", "", true, "12345678999"},
      // APO and FPO count as words of their own only.
      {"12345-6789", "UNIT 2050 APO AE", true, "12345678999"},
      {"12345-6789", "123 NAPOLEON AVE", true, "12345678923"},
      {"1234", "123 MAIN ST", true, nullptr},
      {"ABCDE", "", true, nullptr},
      {"123456", "", true, nullptr},
      {"", "", true, nullptr},
  };
  for (const auto& c : cases) {
    QString routing;
    const bool ok = ImbCode::routingCode(c.zip, c.street, c.deliveryPoint, &routing);
    EXPECT_EQ(ok, c.routing != nullptr) << c.zip << " " << c.street;
    // The routing text is compared only for accepted ZIPs; for refused ones its content is not
    // looked at.
    if (ok && c.routing) {
      EXPECT_EQ(routing.toStdString(), c.routing) << c.zip << " " << c.street;
    }
  }
}

// Each refused case changes one setting from a valid base, and problem() returns an empty string
// only when every setting is acceptable. An empty fixed serial gets the length message, while a
// counter source ignores whatever serial text it holds.
TEST(ImbCode, SettingsAreRefusedInTheProgramsWords) {
  const QString mid = "The mailer ID must have 6 or 9 digits.";
  const QString service = "The service type must have 3 digits.";
  const QString id = "The barcode identifier must have 2 digits, the second of them 0 to 4.";
  const struct {
    const char* barcodeId;
    const char* serviceType;
    const char* mailerId;
    bool fixed;
    const char* serial;
    QString problem;
  } cases[] = {
      {"00", "300", "123456", false, "", ""},
      {"04", "300", "912345678", true, "999999", ""},
      {"00", "300", "12345", false, "", mid},
      {"00", "300", "1234567", false, "", mid},
      {"00", "300", "12345A", false, "", mid},
      {"00", "300", "923456", false, "", "A mailer ID of 6 digits never begins with 9."},
      {"00", "300", "812345678", false, "", "A mailer ID of 9 digits always begins with 9."},
      {"00", "30", "123456", false, "", service},
      {"00", "30X", "123456", false, "", service},
      {"05", "300", "123456", false, "", id},
      {"0", "300", "123456", false, "", id},
      {"A0", "300", "123456", false, "", id},
      {"00", "300", "123456", true, "1234567890",
       "With a mailer ID of 6 digits the serial number has at most 9 digits."},
      {"00", "300", "912345678", true, "1234567",
       "With a mailer ID of 9 digits the serial number has at most 6 digits."},
      {"00", "300", "912345678", true, "",
       "With a mailer ID of 9 digits the serial number has at most 6 digits."},
      // A counter needs no fixed serial.
      {"00", "300", "912345678", false, "x", ""},
  };
  for (const auto& c : cases) {
    ImbSettings s;
    s.barcodeIdentifier = c.barcodeId;
    s.serviceType = c.serviceType;
    s.mailerId = c.mailerId;
    s.serialSource = c.fixed ? TImbSerialSource::ssFixed : TImbSerialSource::ssCounter;
    s.serialNumber = c.serial;
    EXPECT_EQ(s.problem(), c.problem) << c.barcodeId << " " << c.serviceType << " " << c.mailerId;
  }
}

}  // namespace
}  // namespace layout
