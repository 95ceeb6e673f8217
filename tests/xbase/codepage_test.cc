#include "xbase/codepage.h"

#include <gtest/gtest.h>

namespace xbase {
namespace {

TEST(CodePage, MarksSelectTheirCodePages) {
  struct Case {
    uint8_t mark;
    int id;
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {0x00, 1252, "\xE9\x80", "é€"},
      {0x03, 1252, "\x9A\x9F\x8C", "šŸŒ"},
      {0x01, 437, "\x81\x9B", "ü¢"},
      {0x02, 850, "\x81\x9B", "üø"},
      {0x57, 1252, "\xDF", "ß"},
      {0xC8, 1250, "\x8A\xE8", "Šč"},
      {0xC9, 1251, "\xC4", "Д"},
      {0x65, 866, "\x84", "Д"},
  };
  for (const auto& c : cases) {
    const CodePage* cp = CodePage::fromMark(c.mark);
    ASSERT_NE(cp, nullptr) << int(c.mark);
    EXPECT_EQ(cp->id(), c.id);
    EXPECT_EQ(cp->decode(c.bytes), c.utf8);
    std::string back;
    ASSERT_TRUE(cp->encode(c.utf8, &back));
    EXPECT_EQ(back, c.bytes);
  }
  EXPECT_EQ(CodePage::fromMark(0x7A), nullptr);  // a multi-byte code page
  EXPECT_EQ(CodePage::markFor(1252), 0x03);
  EXPECT_EQ(CodePage::markFor(1250), 0xC8);
}

TEST(CodePage, EveryByteSurvivesARoundTrip) {
  for (int id : {437, 850, 852, 866, 1250, 1251, 1252, 1253, 1254, 10000}) {
    const CodePage* cp = CodePage::byId(id);
    ASSERT_NE(cp, nullptr);
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string back;
    ASSERT_TRUE(cp->encode(cp->decode(all), &back)) << id;
    EXPECT_EQ(back, all) << id;
  }
}

TEST(CodePage, RefusesWhatItCannotHold) {
  const CodePage& cp = CodePage::windows1252();
  std::string out;
  Status s = cp.encode("Smith Ω", &out);
  EXPECT_EQ(s.code(), Code::kEncoding);
  EXPECT_NE(s.message().find("U+03A9"), std::string::npos) << s.message();
  EXPECT_EQ(cp.encode("bad \xC3", &out).code(), Code::kEncoding);  // cut UTF-8
  EXPECT_EQ(cp.encode("\xED\xA0\x80", &out).code(), Code::kEncoding);  // surrogate
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));  // overlong
  EXPECT_TRUE(isValidUtf8("Müller €"));
}

// Case maps are one byte to one byte within the code page.
TEST(CodePage, UpperAndLowerStayInsideTheCodePage) {
  const CodePage& cp = CodePage::windows1252();
  auto up = [&](const std::string& utf8) {
    std::string b;
    EXPECT_TRUE(cp.encode(utf8, &b));
    for (auto& c : b) c = static_cast<char>(cp.upper(static_cast<uint8_t>(c)));
    return cp.decode(b);
  };
  auto low = [&](const std::string& utf8) {
    std::string b;
    EXPECT_TRUE(cp.encode(utf8, &b));
    for (auto& c : b) c = static_cast<char>(cp.lower(static_cast<uint8_t>(c)));
    return cp.decode(b);
  };
  EXPECT_EQ(up("éüšœžÿ abc"), "ÉÜŠŒŽŸ ABC");
  EXPECT_EQ(low("ÉÜŠŒŽŸ ABC"), "éüšœžÿ abc");
  EXPECT_EQ(up("ßµ"), "ßµ");
  EXPECT_EQ(low("ßµ"), "ßµ");
}

}  // namespace
}  // namespace xbase
