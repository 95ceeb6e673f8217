/*
 * Checks the single-byte code pages both ways: a mark byte must select the expected table,
 * decoding and re-encoding must restore the bytes, and text a page cannot hold or malformed UTF-8
 * must fail with kEncoding. Upper and lower are tested as byte-to-byte maps inside a page. A
 * reference built from detail::kCodePageTables, converting one byte at a time, is compared with
 * the library's conversions on random text, including the bounded encode into a caller's buffer.
 * The last test drives putText, which encodes a UTF-8 value into a fixed-width field of a record.
 */
#include "xbase/codepage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>

#include "xbase/codepage_tables.h"
#include "xbase/field_value.h"

namespace xbase {
namespace {

TEST(CodePage, MarksSelectTheirCodePages) {
  // Each case gives a mark, the id it must select, and stored bytes whose decoding is the UTF-8
  // text; encoding that text back must give exactly the same bytes.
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
    // ASSERT rather than EXPECT, because the lines below dereference cp; the mark is printed as an
    // int so it does not show as a raw character.
    ASSERT_NE(cp, nullptr) << int(c.mark);
    EXPECT_EQ(cp->id(), c.id);
    EXPECT_EQ(cp->decode(c.bytes), c.utf8);
    std::string back;
    ASSERT_TRUE(cp->encode(c.utf8, &back));
    EXPECT_EQ(back, c.bytes);
  }
  EXPECT_EQ(CodePage::fromMark(0x7A), nullptr);  // a multi-byte code page
  // The reverse lookup gives one mark per id: 1252 answers 0x03, although 0x00 above also selects
  // 1252.
  EXPECT_EQ(CodePage::markFor(1252), 0x03);
  EXPECT_EQ(CodePage::markFor(1250), 0xC8);
}

TEST(CodePage, EveryByteSurvivesARoundTrip) {
  for (int id : {437, 850, 852, 866, 1250, 1251, 1252, 1253, 1254, 10000}) {
    const CodePage* cp = CodePage::byId(id);
    ASSERT_NE(cp, nullptr);
    std::string all;
    // Bytes 1 to 255 go through one decode and one encode, so every one of them must come back as
    // itself.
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
  // The refusal names the character by its code point, here U+03A9 for Ω.
  EXPECT_NE(s.message().find("U+03A9"), std::string::npos) << s.message();
  EXPECT_EQ(cp.encode("bad \xC3", &out).code(), Code::kEncoding);  // cut UTF-8
  EXPECT_EQ(cp.encode("\xED\xA0\x80", &out).code(), Code::kEncoding);  // surrogate
  EXPECT_FALSE(isValidUtf8("\xC0\xAF"));  // overlong
  EXPECT_TRUE(isValidUtf8("Müller €"));
  // Past long runs of ASCII, which are checked several bytes at a time.
  EXPECT_TRUE(isValidUtf8("0123456789abcdefg Müller 0123456789"));
  // The bad bytes sit after ASCII prefixes of 16, 9 and 8 bytes, so a cut sequence, a lone high
  // byte and an overlong pair are each met where the multi-byte scan of ASCII runs ends.
  EXPECT_FALSE(isValidUtf8("0123456789abcdef\xC3"));
  EXPECT_FALSE(isValidUtf8("012345678\xE9 in Windows-1252"));
  EXPECT_FALSE(isValidUtf8("01234567\xC0\xAF89abcdef"));
}

// Case maps are one byte to one byte within the code page.
TEST(CodePage, UpperAndLowerStayInsideTheCodePage) {
  const CodePage& cp = CodePage::windows1252();
  auto up = [&](const std::string& utf8) {
    std::string b;
    EXPECT_TRUE(cp.encode(utf8, &b));
    // Case is mapped on the stored bytes through upper(), so every result must be a character the
    // same page can hold.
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
  // ß and µ have no one-byte case partner in this page and come back unchanged both ways.
  EXPECT_EQ(up("ßµ"), "ßµ");
  EXPECT_EQ(low("ßµ"), "ßµ");
}


// The conversions one byte and one character at a time, straight from the
// tables: what the run-copying ones must give.
std::string utf8Of(uint32_t cp) {
  // Builds UTF-8 by hand from the code point range: below 0x80 one byte, below 0x800 two,
  // otherwise three; for example 0xE9 gives 0xC3 then 0xA9.
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

struct Reference {
  explicit Reference(const detail::CodePageTable& t) : table(t) {
    // The loop runs from 255 down, so when two bytes decode to the same character the lower byte
    // is written last and stays in the map, matching encode's rule of the lowest byte.
    for (int b = 255; b >= 0; --b) fromUtf8[utf8Of(t.toUnicode[b])] = static_cast<char>(b);
  }
  std::string decode(const std::string& bytes) const {
    std::string out;
    for (unsigned char c : bytes) out += utf8Of(table.toUnicode[c]);
    return out;
  }
  const detail::CodePageTable& table;
  std::map<std::string, char> fromUtf8;
};

// Text with ASCII runs of every length between bytes above 127.
std::string mixedBytes(std::mt19937& rng) {
  std::string s;
  // The loop stops once len is reached or passed, so a final ASCII run can carry the string a
  // little past len; a run of 0 adds nothing and the loop simply draws again.
  size_t len = rng() % 40;
  while (s.size() < len) {
    if (rng() % 2) {
      size_t run = rng() % 20;
      for (size_t i = 0; i < run; ++i) s += static_cast<char>(rng() % 128);
    } else {
      s += static_cast<char>(128 + rng() % 128);
    }
  }
  return s;
}

TEST(CodePage, ConversionsAgreeWithTheTablesByteByByte) {
  // A fixed seed makes every run use the same strings, so a failure can be repeated.
  std::mt19937 rng(31337);
  for (int k = 0; k < detail::kCodePageTableCount; ++k) {
    const detail::CodePageTable& t = *detail::kCodePageTables[k];
    const CodePage* cp = CodePage::byId(t.id);
    ASSERT_NE(cp, nullptr) << t.id;
    Reference ref(t);
    for (int i = 0; i < 2000; ++i) {
      std::string bytes = mixedBytes(rng);
      std::string utf8 = ref.decode(bytes);
      // The output starts with junk so that a decode that appended instead of replacing would fail
      // the comparison.
      std::string decoded = "left over";
      cp->decode(bytes, &decoded);
      ASSERT_EQ(decoded, utf8) << t.id;
      // Encoding gives the lowest byte of each character.
      std::string expected;
      // at() would throw for a character with no byte, but the constructor put every table entry
      // into the map.
      for (unsigned char c : bytes) expected += ref.fromUtf8.at(utf8Of(t.toUnicode[c]));
      std::string encoded = "left over";
      ASSERT_TRUE(cp->encode(utf8, &encoded)) << t.id;
      ASSERT_EQ(encoded, expected) << t.id;
      // Into a smaller buffer: the first bytes, nothing past its end.
      size_t capacity = rng() % (expected.size() + 2);
      // Four '#' bytes past the capacity must survive, showing that nothing is written beyond it;
      // size starts at 99 so an unset size fails.
      std::string buf(capacity + 4, '#');
      size_t size = 99;
      ASSERT_TRUE(cp->encode(utf8, buf.data(), capacity, &size));
      ASSERT_EQ(size, std::min(capacity, expected.size()));
      EXPECT_EQ(buf.substr(0, size), expected.substr(0, size));
      EXPECT_EQ(buf.substr(capacity), "####");
    }
  }
}

TEST(CodePage, BoundedEncodeChecksTheWholeText) {
  const CodePage& cp = CodePage::windows1252();
  char buf[4];
  size_t size = 0;
  // The buffer holds only 4 bytes, yet Ω at the 10th byte is still reported: the whole text is
  // checked, not just the part that fits.
  Status s = cp.encode("abcdefgh Ω", buf, sizeof buf, &size);
  EXPECT_EQ(s.code(), Code::kEncoding);
  EXPECT_NE(s.message().find("the character Ω (U+03A9)"), std::string::npos) << s.message();
  EXPECT_EQ(cp.encode("abcdefgh \xC3", buf, sizeof buf, &size).code(), Code::kEncoding);
  ASSERT_TRUE(cp.encode("€uro and more", buf, sizeof buf, &size));
  // € is stored as 0x80, and the output stops after 4 bytes.
  EXPECT_EQ(std::string(buf, size), "\x80uro");
  // With no text, a null buffer and zero capacity are accepted and the size is 0.
  ASSERT_TRUE(cp.encode("", nullptr, 0, &size));
  EXPECT_EQ(size, 0u);
}

TEST(CodePage, PutTextEncodesIntoTheRecord) {
  const CodePage& cp = CodePage::windows1252();
  FieldDef f;
  f.name = "CITY";
  f.type = FieldType::kCharacter;
  f.length = 6;
  f.offset = 2;
  // The field is 6 bytes at offset 2 of a 10-byte record, so the dots on both sides must stay
  // untouched.
  std::string record(10, '.');
  auto* r = reinterpret_cast<uint8_t*>(record.data());
  ASSERT_TRUE(putText(f, r, cp, "Köln"));
  // "Köln" is 4 stored bytes and is blank-padded to the 6-byte field.
  EXPECT_EQ(record, "..K\xF6ln  ..");
  // A longer value is cut to the first 6 stored bytes.
  ASSERT_TRUE(putText(f, r, cp, "Zürich am See"));
  EXPECT_EQ(record, "..Z\xFCrich..");
  // A character past the field's length still fails, and the record stays.
  Status s = putText(f, r, cp, "Genève Ω");
  EXPECT_EQ(s.code(), Code::kEncoding);
  EXPECT_NE(s.message().find("field CITY"), std::string::npos) << s.message();
  EXPECT_NE(s.message().find("U+03A9"), std::string::npos) << s.message();
  EXPECT_EQ(record, "..Z\xFCrich..");
  // An empty value blanks the whole field.
  ASSERT_TRUE(putText(f, r, cp, ""));
  EXPECT_EQ(record, "..      ..");
  // A field longer than the usual 254 bytes.
  FieldDef wide = f;
  wide.length = 600;
  wide.offset = 0;
  std::string big(600, '.');
  // The 700 bytes are cut to the field's 600.
  ASSERT_TRUE(putText(wide, reinterpret_cast<uint8_t*>(big.data()), cp, std::string(700, 'x')));
  EXPECT_EQ(big, std::string(600, 'x'));
  ASSERT_TRUE(putText(wide, reinterpret_cast<uint8_t*>(big.data()), cp, "é"));
  EXPECT_EQ(big, "\xE9" + std::string(599, ' '));
}

}  // namespace
}  // namespace xbase
