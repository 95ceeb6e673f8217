// Damaged index files: every read path must end in kCorrupt (or succeed on
// what is still sound), never crash or loop.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/test_dir.h"
#include "xbase/cdx_pages.h"
#include "xbase/cdx_tree.h"
#include "xbase/index_cursor.h"
#include "xbase/index_file.h"

namespace xbase {
namespace {

using testing::TestDir;

// Runs every read operation on every tag; returns the first failure, or ok.
Status exercise(const std::string& path) {
  std::unique_ptr<IndexFile> f;
  // The third argument is false, so the file opens read-only, as the kReadOnly results in the
  // update tests show. An open failure is returned at once because there are no tags to exercise.
  Status s = IndexFile::open(Env::posix(), path, false, &f);
  if (!s) return s;
  Status first = Status::ok();
  // Records only the first failing status and keeps it. It returns every status unchanged, so the
  // loop conditions below still stop on the failure they see.
  auto note = [&](Status st) {
    if (!st && first) first = st;
    return st;
  };
  for (size_t t = 0; t < f->tagCount(); ++t) {
    Tag* tag = f->tag(t);
    uint64_t n;
    note(tag->check(&n));
    note(tag->count(&n));
    IndexCursor c(tag);
    // One step counter is shared by both walks: the forward walk stops at 100000 steps and the
    // backward walk at 200000 in total. A sibling cycle that the reader does not report therefore
    // ends the test instead of hanging it.
    int steps = 0;
    for (s = note(c.first()); s && c.valid() && steps < 100000; s = note(c.next())) ++steps;
    for (s = note(c.last()); s && c.valid() && steps < 200000; s = note(c.prev())) ++steps;
    // The seeks descend from the root on their own, independently of the sibling walks. The next()
    // after seekPrefix exercises moving on from a sought position.
    note(c.seek("M"));
    note(c.seekPrefix("A"));
    if (c.valid()) note(c.next());
  }
  return first;
}

// Builds one fresh index per test and snapshots its bytes. It records the offsets of the tag
// header, the root and the root's first two children, so each case can patch one known field.
class CdxCorrupt : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.file("t.cdx");
    TagDef def{"NAME", "name", "", 20};
    TagBuilder b(Env::posix(), path_, def);
    // Multiplying by 7919 modulo 100000 scatters key order against record order. For example, i =
    // 1 gives "N7919" and i = 13 gives 102947 % 100000 = "N2947".
    for (uint32_t i = 1; i <= 800; ++i) {  // two levels
      ASSERT_TRUE(b.add("N" + std::to_string(i * 7919 % 100000), i));
    }
    ASSERT_TRUE(IndexFile::create(Env::posix(), path_, IndexFormat::kCdx, {&b}));
    std::unique_ptr<IndexFile> f;
    ASSERT_TRUE(IndexFile::open(Env::posix(), path_, false, &f));
    header_ = f->tag(0)->info().headerOffset;
    // The undamaged file must pass every read path, so any kCorrupt seen later comes from the
    // patch alone.
    ASSERT_TRUE(exercise(path_));
    bytes_ = testing::readFile(path_);
    // The first four bytes of the tag header, read little-endian, give the root's page offset.
    root_ = le32(header_);
    // The root is interior; its first two children are adjacent leaves.
    ASSERT_EQ(le16(root_), 1);
    // Each root entry is a 20-byte key followed by 4 bytes and then a 4-byte big-endian child
    // offset, after a 12-byte node header. That makes 12 + 20 + 4 the first child pointer, and the
    // second entry lies 28 bytes further on.
    child0_ = be32(root_ + 12 + 20 + 4);
    child1_ = be32(root_ + 12 + 28 + 20 + 4);
    // Bit 2 of the attribute word marks a leaf, which the root's value of 1 lacks.
    ASSERT_EQ(le16(child0_) & 2, 2);
  }

  // These helpers read from the snapshot of the undamaged file taken in SetUp, not from the file
  // on disk.
  uint32_t le16(size_t at) const {
    return cdx::getLe16(reinterpret_cast<const uint8_t*>(&bytes_[at]));
  }
  uint32_t le32(size_t at) const {
    return cdx::getLe32(reinterpret_cast<const uint8_t*>(&bytes_[at]));
  }
  uint32_t be32(size_t at) const {
    return cdx::getBe32(reinterpret_cast<const uint8_t*>(&bytes_[at]));
  }

  // Writes a damaged copy and expects kCorrupt from exercising it.
  void expectCorrupt(const std::string& damaged, const char* what) {
    SCOPED_TRACE(what);
    testing::writeFile(path_, damaged);
    Status s = exercise(path_);
    EXPECT_EQ(s.code(), Code::kCorrupt) << s.toString();
  }
  // Overwrites patch.size() bytes in place, so the copy keeps the file's length as long as the
  // patch ends inside it.
  std::string with(size_t at, std::string_view patch) const {
    std::string d = bytes_;
    d.replace(at, patch.size(), patch);
    return d;
  }
  static std::string le32Bytes(uint32_t v) {
    std::string s(4, '\0');
    cdx::putLe32(reinterpret_cast<uint8_t*>(s.data()), v);
    return s;
  }
  static std::string be32Bytes(uint32_t v) {
    std::string s(4, '\0');
    cdx::putBe32(reinterpret_cast<uint8_t*>(s.data()), v);
    return s;
  }

  TestDir dir_;
  std::string path_;
  std::string bytes_;
  uint32_t header_ = 0, root_ = 0, child0_ = 0, child1_ = 0;
};

TEST_F(CdxCorrupt, DamagedStructuresAreReported) {
  const size_t child0Entry = root_ + 12 + 20 + 4;  // BE child offset of the root's first entry
  // Offset 8 of a leaf is its right-sibling pointer and offset 4 its left, going by the labels on
  // 112–114. In the case on 112, the forward walk would go child0 → child1 → child0 and never end.
  expectCorrupt(bytes_.substr(0, 700), "shorter than the header");
  expectCorrupt(bytes_.substr(0, bytes_.size() / 2), "truncated in the middle");
  expectCorrupt(with(child1_ + 8, le32Bytes(child0_)), "right sibling points back");
  expectCorrupt(with(child0_ + 8, le32Bytes(child0_)), "leaf is its own right sibling");
  expectCorrupt(with(child1_ + 4, le32Bytes(child1_)), "leaf is its own left sibling");
  // 0x7FFFFE00 is a multiple of 512, so only the file-size check can reject it, not the alignment
  // check.
  expectCorrupt(with(child0Entry, be32Bytes(0x7FFFFE00)), "child outside the file");
  expectCorrupt(with(child0Entry, be32Bytes(child0_ + 100)), "child not on a page boundary");
  // Without cycle detection, a descent through this entry would revisit the root forever.
  expectCorrupt(with(child0Entry, be32Bytes(root_)), "root is its own child");
  expectCorrupt(with(child0Entry, be32Bytes(512)), "child inside the header");
  expectCorrupt(with(header_, le32Bytes(0x10000000)), "root outside the file");
  expectCorrupt(with(child0_ + 20, std::string(1, '\x11')), "R + D + T != 8E");
  expectCorrupt(with(child0_ + 23, std::string(1, '\x09')), "9-byte entries");
  expectCorrupt(with(child0_ + 18, std::string(1, '\x07')), "duplicate mask too small");
  // The bytes ff 01, read little-endian, give a key count of 511.
  expectCorrupt(with(child0_ + 2, std::string("\xff\x01", 2)), "more keys than a leaf holds");
  // Only the low byte is changed, to 0x40 (64). Sixty-four entries of 28 bytes need 1792 bytes,
  // far more than one 512-byte node holds.
  expectCorrupt(with(root_ + 2, std::string("\x40", 1)), "more keys than an interior node holds");
  expectCorrupt(with(child0_ + 24, std::string("\xff\xff\xff", 3)), "counts beyond the key");
  // 0xff sets every bit in the low byte of the attribute word; 0x00 below clears the leaf bit, so
  // the leaf is read as interior.
  expectCorrupt(with(child0_, std::string("\xff", 1)), "unknown attributes");
  expectCorrupt(with(child0_, std::string("\x00", 1)), "leaf turned interior");
  expectCorrupt(with(child0_ + 12, std::string("\x00\x00", 2)), "wrong free space");
  expectCorrupt(with(1024 + 24, std::string("\x00\xff\xff", 3)), "directory entry counts");
  expectCorrupt(with(12, std::string("\x00\x00", 2)), "directory key length 0");
  // The bytes f1 00, read little-endian, give 241.
  expectCorrupt(with(header_ + 12, std::string("\xf1\x00", 2)), "tag key length 241");
  expectCorrupt(with(1024 + 24, std::string("\x01\x00\xff", 3)), "tag header outside the file");
}

TEST_F(CdxCorrupt, OpeningOtherFilesFails) {
  std::unique_ptr<IndexFile> f;
  EXPECT_EQ(IndexFile::open(Env::posix(), dir_.file("missing.cdx"), false, &f).code(),
            Code::kNotFound);
  std::string old = bytes_;
  old[14] = 0x00;  // neither compact nor compound: an old-style IDX
  testing::writeFile(path_, old);
  EXPECT_EQ(IndexFile::open(Env::posix(), path_, false, &f).code(), Code::kNotSupported);
}

// Random damage anywhere: any status is fine, crashes and hangs are not.
TEST_F(CdxCorrupt, RandomByteDamageNeverCrashes) {
  // A fixed seed makes all 400 rounds repeat exactly, so a crash can be reproduced.
  std::mt19937 rng(1);
  for (int round = 0; round < 400; ++round) {
    std::string d = bytes_;
    // Each round changes between 1 and 8 bytes, and a random byte may equal the one it replaces.
    int flips = 1 + rng() % 8;
    for (int i = 0; i < flips; ++i) {
      // Mostly the headers and the upper tree, where damage has the most effect.
      size_t at = rng() % 3 ? rng() % std::min<size_t>(d.size(), 8192) : rng() % d.size();
      d[at] = static_cast<char>(rng());
    }
    testing::writeFile(path_, d);
    (void)exercise(path_);
  }
}

}  // namespace
}  // namespace xbase
