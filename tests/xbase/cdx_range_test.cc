// Tag::markRange: the record numbers it marks for a range must be exactly
// those of the entries a straightforward filter over all entries picks, for
// prefix bounds, empty bounds and bounds beyond the keys; damage must give
// kCorrupt.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/test_dir.h"
#include "xbase/cdx_header.h"
#include "xbase/index_file.h"

namespace xbase {
namespace {

using testing::TestDir;

constexpr uint16_t kKeyLength = 12;
constexpr uint32_t kRecords = 3000;

// Builds one tag of 3000 short keys. keys_[r - 1] keeps record r's padded key so that model() can
// filter it directly.
class CdxRange : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.file("r.cdx");
    TagDef def{"CITY", "city", "", kKeyLength};
    TagBuilder b(Env::posix(), path_, def);
    std::mt19937 rng(11);
    // The empty stem gives keys made of digits alone, which sort below every lettered stem.
    const char* stems[] = {"AB", "ABC", "B", "BA", "BAR", "C", "CA", "CAB", "Z", ""};
    for (uint32_t r = 1; r <= kRecords; ++r) {
      // Short keys with many duplicates and shared prefixes, so ranges end
      // inside leaves and cross many of them.
      std::string key = stems[rng() % 10];
      // The suffix runs from 0 to 39, so many records share a key.
      key += std::to_string(rng() % 40);
      ASSERT_TRUE(b.add(key, r));
      keys_.push_back(characterKey(key, kKeyLength));
    }
    ASSERT_TRUE(IndexFile::create(Env::posix(), path_, IndexFormat::kCdx, {&b}));
    ASSERT_TRUE(IndexFile::open(Env::posix(), path_, false, &file_));
    tag_ = file_->tag(0);
  }

  // Record numbers the filter picks, up to maxRecno.
  std::vector<uint32_t> model(std::string_view lo, std::string_view hi, uint32_t maxRecno) const {
    // A range is half-open on prefixes. A key is dropped when its first lo.size() bytes sort below
    // lo. For example, with lo "BAR1", the key "BA5" compares "BA5 " with "BAR1" and drops, since
    // '5' is below 'R'. A non-empty hi drops keys whose first hi.size() bytes are at least hi, and
    // an empty hi sets no upper bound.
    std::vector<uint32_t> out;
    for (uint32_t r = 1; r <= kRecords && r <= maxRecno; ++r) {
      std::string_view k = keys_[r - 1];
      if (k.substr(0, lo.size()) < lo) continue;
      if (!hi.empty() && k.substr(0, hi.size()) >= hi) continue;
      out.push_back(r);
    }
    return out;
  }

  // Bit b of word w stands for record w * 64 + b, so bit 0 of word 0 matches no record.
  static std::vector<uint32_t> bits(const std::vector<uint64_t>& words) {
    std::vector<uint32_t> out;
    for (size_t w = 0; w < words.size(); ++w) {
      for (int b = 0; b < 64; ++b) {
        if (words[w] >> b & 1) out.push_back(static_cast<uint32_t>(w * 64 + b));
      }
    }
    return out;
  }

  TestDir dir_;
  std::string path_;
  std::vector<std::string> keys_;
  std::unique_ptr<IndexFile> file_;
  Tag* tag_ = nullptr;
};

TEST_F(CdxRange, MarksWhatAFilterOverAllEntriesPicks) {
  struct Range {
    std::string lo, hi;
  } ranges[] = {
      {"", ""},           {"A", "B"},     {"AB", "AC"},        {"ABC", "ABD"}, {"B", ""},
      {"", "B"},          {"BA", "BA5"},  {"BAR1", "BAR2"},    {"C", "CB"},    {"0", "A"},
      {"1", "3"},         {"Z", "["},     {"ZZ", ""},          {"", "0"},      {"\xff", ""},
      {"BAR39", "BAR39"}, {"CAB3", "CA"}, {"ABC10", "ABC10 "}, {"B", "BA"},    {"Z39", "Z4"},
  };
  // Some ranges are empty on purpose. Equal bounds give nothing, and "CAB3" to "CA" has lo above
  // hi. "\xff" sorts above every key. "ABC10" to "ABC10 " is empty because the padded key "ABC10"
  // has "ABC10 " as its first six bytes, which the upper bound excludes.
  for (const Range& r : ranges) {
    SCOPED_TRACE("[" + r.lo + ", " + r.hi + ")");
    // 63 fits in one word: 63 / 64 + 1 = 1. For 3000, 47 words cover bits up to 3007.
    for (uint32_t maxRecno : {kRecords, kRecords / 2, 63u}) {
      std::vector<uint64_t> words(maxRecno / 64 + 1);
      ASSERT_TRUE(tag_->markRange(r.lo, r.hi, words.data(), maxRecno));
      EXPECT_EQ(bits(words), model(r.lo, r.hi, maxRecno)) << "maxRecno " << maxRecno;
    }
  }
}

TEST_F(CdxRange, KeepsBitsAlreadySetAndChecksBounds) {
  std::vector<uint64_t> words(kRecords / 64 + 1);
  words[0] = 1;  // bit 0 belongs to no record
  // Marking sets bits without clearing the others, so the stray bit 0 must survive.
  ASSERT_TRUE(tag_->markRange("Z", "", words.data(), kRecords));
  EXPECT_EQ(words[0] & 1, 1u);
  // 13 bytes exceed the key length of 12, whether the long key is lo or hi.
  std::string tooLong(kKeyLength + 1, 'A');
  EXPECT_EQ(tag_->markRange(tooLong, "", words.data(), kRecords).code(), Code::kInvalidArgument);
  EXPECT_EQ(tag_->markRange("", tooLong, words.data(), kRecords).code(), Code::kInvalidArgument);
}

TEST_F(CdxRange, SeesChangesNotYetFlushed) {
  std::unique_ptr<IndexFile> f;
  // A second handle, writable this time, opened while the fixture's read-only one stays open.
  ASSERT_TRUE(IndexFile::open(Env::posix(), path_, true, &f));
  Tag* t = f->tag(0);
  ASSERT_TRUE(t->insert("AAA", kRecords + 1));
  // Removes record 1. With the new record 3001 added, the range must mark records 2 through 3001
  // straight from memory.
  ASSERT_TRUE(t->remove(keys_[0], 1));
  std::vector<uint64_t> words((kRecords + 1) / 64 + 1);
  ASSERT_TRUE(t->markRange("", "", words.data(), kRecords + 1));
  std::vector<uint32_t> want;
  for (uint32_t r = 2; r <= kRecords + 1; ++r) want.push_back(r);
  EXPECT_EQ(bits(words), want);
}

TEST_F(CdxRange, DamageGivesCorrupt) {
  // The root offset is read from the tag header while the fixture's handle still holds the tag
  // info.
  const uint32_t root = [&] {
    std::string bytes = testing::readFile(path_);
    return cdx::getLe32(reinterpret_cast<const uint8_t*>(&bytes[tag_->info().headerOffset]));
  }();
  file_.reset();
  std::string bytes = testing::readFile(path_);
  ASSERT_EQ(cdx::getLe16(reinterpret_cast<const uint8_t*>(&bytes[root])) & 2, 0);
  // Every leaf's right sibling made the first leaf: the walk would circle.
  const uint32_t first =
      cdx::getBe32(reinterpret_cast<const uint8_t*>(&bytes[root + 12 + kKeyLength + 4]));
  // Scans 512-byte pages from offset 3072. Every page with the leaf bit and a real right sibling
  // gets that sibling set to first. The first leaf's own pointer is set to itself, so a walk from
  // it never moves on.
  for (size_t at = 1024 * 3; at + 512 <= bytes.size(); at += 512) {
    const auto* p = reinterpret_cast<uint8_t*>(&bytes[at]);
    if ((cdx::getLe16(p) & 2) && cdx::getLe32(p + 8) != cdx::kNoPage) {
      cdx::putLe32(reinterpret_cast<uint8_t*>(&bytes[at + 8]), first);
    }
  }
  testing::writeFile(path_, bytes);
  std::unique_ptr<IndexFile> f;
  ASSERT_TRUE(IndexFile::open(Env::posix(), path_, false, &f));
  std::vector<uint64_t> words(kRecords / 64 + 1);
  // Both a full range and a bounded one must notice the loop instead of marking forever.
  EXPECT_EQ(f->tag(0)->markRange("", "", words.data(), kRecords).code(), Code::kCorrupt);
  EXPECT_EQ(f->tag(0)->markRange("B", "C", words.data(), kRecords).code(), Code::kCorrupt);

  // A leaf whose bit counts cannot be right.
  std::string bad = testing::readFile(path_);
  // Offset 20 of a leaf is the same byte patched for the "R + D + T != 8E" case in CdxCorrupt; the
  // loop damage above stays in place too.
  bad[first + 20] = '\x11';
  testing::writeFile(path_, bad);
  ASSERT_TRUE(IndexFile::open(Env::posix(), path_, false, &f));
  EXPECT_EQ(f->tag(0)->markRange("", "", words.data(), kRecords).code(), Code::kCorrupt);
}

}  // namespace
}  // namespace xbase
