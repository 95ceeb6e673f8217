/*
 * Tests the memo-file layer's create, append and read paths for FoxPro (FPT) and dBASE III/IV
 * (DBT) memo files. Small byte helpers build or patch files by hand, and the must* wrappers turn a
 * failed Status into a test failure while still returning, so callers ASSERT on the result. The
 * tests cover round trips across block sizes, exact header and block layout, reading fixture
 * tables, rejecting damaged files, and failures injected at each step of a write.
 */
#include "xbase/memo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/fault_env.h"
#include "support/test_dir.h"

namespace xbase {
namespace {

using testing::Fault;
using testing::FaultEnv;
using testing::readFile;
using testing::TestDir;
using testing::writeFile;

// Big-endian encoding, most significant byte first: be32(0x01020304) yields bytes 01 02 03 04. FPT
// headers and block headers use this order.
std::string be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
// Little-endian counterpart, used for the DBT header fields: le32(0x01020304) yields 04 03 02 01.
std::string le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}
// Reads four bytes at `at` as big-endian; the caller must ensure at+4 <= s.size().
uint32_t getBe32(const std::string& s, size_t at) {
  auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
// Overwrites bytes at `at` and first zero-fills the string if the patch would run past its end, so
// a header can be built piece by piece at any offset.
void putAt(std::string* s, size_t at, const std::string& bytes) {
  if (s->size() < at + bytes.size()) s->resize(at + bytes.size(), '\0');
  s->replace(at, bytes.size(), bytes);
}

// dBASE IV block start: marker, then the length including these 8 bytes.
std::string dbt4Head(uint32_t length) {
  // Example: dbt4Head(20) is the marker followed by le32(20), for a memo with 12 bytes of text.
  return std::string("\xff\xff\x08\x00", 4) + le32(length);
}

// Uses EXPECT rather than ASSERT so it can return; on failure the pointer is null and callers
// ASSERT_TRUE(m) before using it.
std::unique_ptr<MemoFile> mustCreate(const std::string& path, uint32_t blockSize) {
  std::unique_ptr<MemoFile> m;
  Status s = MemoFile::create(Env::posix(), path, blockSize, &m);
  EXPECT_TRUE(s) << s.toString();
  return m;
}
// Defaults to FPT, writable, on the real filesystem; tests pass an Env to count reads or inject
// faults.
std::unique_ptr<MemoFile> mustOpen(const std::string& path, MemoKind kind = MemoKind::kFpt,
                                   bool readOnly = false, Env* env = Env::posix()) {
  std::unique_ptr<MemoFile> m;
  Status s = MemoFile::open(env, path, kind, readOnly, &m);
  EXPECT_TRUE(s) << path << ": " << s.toString();
  return m;
}
// `type` is optional and passed straight through to read.
std::string mustRead(MemoFile* m, uint32_t block, uint32_t* type = nullptr) {
  std::string out;
  Status s = m->read(block, &out, type);
  EXPECT_TRUE(s) << "block " << block << ": " << s.toString();
  return out;
}

// Produces n bytes that cycle through 53 consecutive characters from `seed`. Because the cycle
// length differs from every block size tested, a shifted or misplaced block shows up as a
// mismatch.
std::string textOf(size_t n, char seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i % 53);
  return s;
}

// ---- Writing and reading back ---------------------------------------------

class MemoRoundTrip : public ::testing::TestWithParam<uint32_t> {};

// Run once for each block size listed in the instantiation below.
TEST_P(MemoRoundTrip, StoresEverySizeAndReadsItBackAfterReopen) {
  const uint32_t bs = GetParam();
  TestDir dir;
  std::string path = dir.file("t.fpt");
  struct Memo {
    std::string data;
    uint32_t type;
    uint32_t block = 0;
  };
  // Sizes are chosen around block boundaries. With bs=64 the second memo is 56 bytes, so 8+56
  // fills one block exactly, and the third is 65 bytes, which needs (8+65+63)/64 = 2 blocks. With
  // bs=1, bs > 8 is false, so a 1-byte memo is used.
  std::vector<Memo> memos = {
      {"x", MemoFile::kTypeText},
      {textOf(bs > 8 ? bs - 8 : 1, 'a'), MemoFile::kTypeText},  // exactly fills its blocks
      {textOf(bs + 1, 'b'), MemoFile::kTypeText},               // spills by one byte
      {std::string("bin\0\x1a\x1f\xff", 7), 2},                 // any byte, object type
      {"Line one\r\nLine two\r\n", MemoFile::kTypeText},
      {textOf(12 * 1024, 'c'), MemoFile::kTypeText},
      {textOf(300 * 1024 + 3, 'd'), 0},
  };
  {
    auto m = mustCreate(path, bs);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->blockSize(), bs);
    // The first free block after create depends on the block size; the memos are expected to start
    // there and follow one another.
    uint32_t expected = m->nextFreeBlock();
    for (auto& memo : memos) {
      ASSERT_TRUE(m->append(memo.data, memo.type, &memo.block));
      // Consecutive, whole blocks: nothing overlaps, nothing is wasted.
      EXPECT_EQ(memo.block, expected);
      // Each memo takes ceil((8 + size) / bs) blocks, 8 being its header. For bs=1 and "x" that is
      // 9 blocks.
      expected += static_cast<uint32_t>((8 + memo.data.size() + bs - 1) / bs);
      EXPECT_EQ(m->nextFreeBlock(), expected);
      EXPECT_EQ(mustRead(m.get(), memo.block), memo.data);  // readable before reopen too
    }
    ASSERT_TRUE(m->sync());
  }
  std::string bytes = readFile(path);
  // The file is padded with zeros up to a whole block, even after the last memo.
  EXPECT_EQ(bytes.size() % bs, 0u) << "last block padded";

  auto m = mustOpen(path);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->blockSize(), bs);
  // After reopen, the next-free pointer must describe exactly the file's extent, and it must match
  // the big-endian word at offset 0.
  EXPECT_EQ(uint64_t{m->nextFreeBlock()} * bs, bytes.size());
  EXPECT_EQ(getBe32(bytes, 0), m->nextFreeBlock());
  // One output string is reused across reads, so each read must replace the previous content, not
  // append to it.
  std::string reused;
  for (const auto& memo : memos) {
    // 99 is a sentinel: it only changes if read actually reports a type.
    uint32_t type = 99;
    ASSERT_TRUE(m->read(memo.block, &reused, &type));
    EXPECT_EQ(reused, memo.data) << "block " << memo.block;
    EXPECT_EQ(type, memo.type);
  }
}

// Covers a non-power-of-two size (33), the smallest (1), and the largest value that fits the
// header's 16-bit block-size field (65535).
INSTANTIATE_TEST_SUITE_P(Memo, MemoRoundTrip, ::testing::Values(64u, 512u, 33u, 1u, 65535u));

// A zero-length memo gets pointer 0 and allocates nothing, so next free stays 8 and the file stays
// at 512 bytes for 64-byte blocks. Reading block 0 returns empty and clears the previous "stale"
// content.
TEST(MemoFile, EmptyMemoIsBlockZeroAndWritesNothing) {
  TestDir dir;
  std::string path = dir.file("e.fpt");
  auto m = mustCreate(path, 64);
  uint32_t block = 77;
  ASSERT_TRUE(m->append("", MemoFile::kTypeText, &block));
  EXPECT_EQ(block, 0u);
  EXPECT_EQ(m->nextFreeBlock(), 8u);
  EXPECT_EQ(readFile(path).size(), 512u);
  std::string out = "stale";
  ASSERT_TRUE(m->read(0, &out));
  EXPECT_EQ(out, "");
}

TEST(MemoFile, NewFileHasFoxProHeaderAndPaddedBlocks) {
  TestDir dir;
  struct Case {
    uint32_t blockSize;
    uint32_t firstBlock;
  };
  // firstBlock is the number of blocks needed to hold the 512-byte header. For 64 that is 512/64 =
  // 8; for 33 it is ceil(512/33) = 16 (528 bytes); for 512 and 1000 a single block already holds
  // it.
  for (Case c : {Case{64, 8}, Case{512, 1}, Case{33, 16}, Case{1000, 1}}) {
    SCOPED_TRACE(c.blockSize);
    std::string path = dir.file("n" + std::to_string(c.blockSize) + ".fpt");
    auto m = mustCreate(path, c.blockSize);
    std::string bytes = readFile(path);
    ASSERT_EQ(bytes.size(), uint64_t{c.firstBlock} * c.blockSize);
    // The expected header is the next-free block as big-endian at 0 and the block size as
    // big-endian 16-bit at 6, with zeros everywhere else.
    std::string header(512, '\0');
    putAt(&header, 0, be32(c.firstBlock));
    putAt(&header, 6, {static_cast<char>(c.blockSize >> 8), static_cast<char>(c.blockSize)});
    EXPECT_EQ(bytes.substr(0, 512), header);
    EXPECT_EQ(bytes.find_first_not_of('\0', 8), std::string::npos);

    uint32_t block = 0;
    ASSERT_TRUE(m->append("abc", MemoFile::kTypeText, &block));
    EXPECT_EQ(block, c.firstBlock);
    bytes = readFile(path);
    uint64_t at = uint64_t{block} * c.blockSize;
    ASSERT_EQ(bytes.size(), at + c.blockSize);
    // Block layout: type 1 big-endian, length 3 big-endian, then the text, for 11 bytes in all.
    EXPECT_EQ(bytes.substr(at, 11), be32(1) + be32(3) + "abc");
    EXPECT_EQ(bytes.find_first_not_of('\0', at + 11), std::string::npos) << "zero padding";
    // Next free advances by ceil(11 / blockSize). For 64 that is 8 + 1 = 9; for 33 it is 16 + 1 =
    // 17.
    EXPECT_EQ(getBe32(bytes, 0), block + (11 + c.blockSize - 1) / c.blockSize);
  }
}

TEST(MemoFile, CreateRejectsImpossibleBlockSizes) {
  TestDir dir;
  // 0 has no valid layout, and 65536 cannot be stored in the two-byte block-size field.
  for (uint32_t bs : {0u, 65536u}) {
    std::unique_ptr<MemoFile> m;
    EXPECT_EQ(MemoFile::create(Env::posix(), dir.file("b.fpt"), bs, &m).code(),
              Code::kInvalidArgument);
  }
}

// Pack appends every live memo with the header deferred: the pointer is
// written once, and even a file whose header never got it stays usable.
TEST(MemoFile, DeferredHeaderIsWrittenOnceAndNeverNeeded) {
  // With deferral on, each append writes its blocks but leaves offset 0 at its initial value of 8.
  TestDir dir;
  std::string path = dir.file("bulk.fpt");
  auto m = mustCreate(path, 64);
  m->setDeferHeader(true);
  std::vector<uint32_t> blocks(500);
  // 500 memos of 1 to 200 bytes, so many of them span several 64-byte blocks.
  for (size_t i = 0; i < blocks.size(); ++i)
    ASSERT_TRUE(m->append(textOf(i % 200 + 1, 'k'), MemoFile::kTypeText, &blocks[i]));
  std::string unflushed = readFile(path);
  EXPECT_EQ(getBe32(unflushed, 0), 8u) << "header untouched while deferred";

  // A copy of the file with the stale header must still open with the true next-free block. This
  // shows that open derives the block from the file's size when the header lags behind.
  std::string copy = dir.file("copy.fpt");
  writeFile(copy, unflushed);
  auto c = mustOpen(copy);
  EXPECT_EQ(c->nextFreeBlock(), m->nextFreeBlock());
  // The last memo has i=499, so its length is 499 % 200 + 1 = 100, which equals 500 % 200.
  EXPECT_EQ(mustRead(c.get(), blocks.back()), textOf(blocks.size() % 200, 'k'));

  ASSERT_TRUE(m->flushHeader());
  EXPECT_EQ(getBe32(readFile(path), 0), m->nextFreeBlock());
}

// Reading many short memos must cost one read call each.
class CountingEnv final : public Env {
 public:
  // Incremented by every read through any file this Env opened; all other operations are passed
  // unchanged to the POSIX Env.
  int reads = 0;

  Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    std::unique_ptr<File> base;
    Status s = Env::posix()->open(path, mode, &base);
    if (s) *out = std::make_unique<CountingFile>(this, std::move(base));
    return s;
  }
  Status rename(const std::string& a, const std::string& b) override {
    return Env::posix()->rename(a, b);
  }
  Status remove(const std::string& p) override { return Env::posix()->remove(p); }
  Status syncDir(const std::string& p) override { return Env::posix()->syncDir(p); }
  bool exists(const std::string& p) override { return Env::posix()->exists(p); }
  bool isDirectory(const std::string& p) override { return Env::posix()->isDirectory(p); }
  Status listDir(const std::string& d, std::vector<std::string>* n) override {
    return Env::posix()->listDir(d, n);
  }

 private:
  // Wraps a real file and counts each read call on its owning Env.
  class CountingFile final : public File {
   public:
    CountingFile(CountingEnv* env, std::unique_ptr<File> base)
        : env_(env), base_(std::move(base)) {}
    Status read(uint64_t o, void* b, size_t n, size_t* got) override {
      ++env_->reads;
      return base_->read(o, b, n, got);
    }
    Status write(uint64_t o, const void* d, size_t n) override { return base_->write(o, d, n); }
    Status sync() override { return base_->sync(); }
    Status size(uint64_t* out) override { return base_->size(out); }
    Status truncate(uint64_t n) override { return base_->truncate(n); }
    Status lock(bool exclusive) override { return base_->lock(exclusive); }

   private:
    CountingEnv* env_;
    std::unique_ptr<File> base_;
  };
};

TEST(MemoFile, ShortMemoTakesOneReadCall) {
  TestDir dir;
  std::string path = dir.file("r.fpt");
  std::vector<uint32_t> blocks(50);
  {
    // The memos are 20 to 510 bytes long, so with 64-byte blocks most span several blocks. The
    // test shows that such a memo still takes one read call, not one per block or a separate read
    // for its header.
    auto m = mustCreate(path, 64);
    for (size_t i = 0; i < blocks.size(); ++i)
      ASSERT_TRUE(m->append(textOf(20 + i * 10, 'r'), MemoFile::kTypeText, &blocks[i]));
  }
  CountingEnv env;
  auto m = mustOpen(path, MemoKind::kFpt, true, &env);
  // Taken after open, because open itself reads the header.
  int before = env.reads;
  std::string out;
  for (uint32_t b : blocks) ASSERT_TRUE(m->read(b, &out));
  EXPECT_EQ(env.reads - before, static_cast<int>(blocks.size()));
}

// ---- FoxPro-written files ---------------------------------------------------

// Memo block numbers of a VFP table, read by hand: descriptors from byte 32,
// 4-byte little-endian pointers.
std::vector<uint32_t> vfpMemoPointers(const std::string& dbf) {
  // Little-endian 16-bit read from the DBF bytes, combined in pairs below to form 32-bit values.
  auto u16 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(dbf[at]) |
                                 static_cast<unsigned char>(dbf[at + 1]) << 8);
  };
  // Record count is at bytes 4-7, header length at 8-9 and record length at 10-11.
  uint32_t count = u16(4) | u16(6) << 16, headerLength = u16(8), recordLength = u16(10);
  std::vector<uint32_t> offsets;
  // Walks the 32-byte field descriptors until one begins with 0x0D. Only M and G fields of width 4
  // are taken, and their in-record offset at byte 12 is kept.
  for (size_t d = 32; dbf[d] != 0x0D; d += 32) {
    char type = dbf[d + 11];
    if ((type == 'M' || type == 'G') && dbf[d + 16] == 4) offsets.push_back(u16(d + 12));
  }
  std::vector<uint32_t> blocks;
  // Pointers are collected record by record, field by field, in file order, which matches the
  // order in which the walk below meets the memos.
  for (uint32_t r = 0; r < count; ++r)
    for (uint32_t off : offsets) {
      size_t at = headerLength + size_t{r} * recordLength + off;
      // Each pointer is little-endian 32-bit; 0 means the field has no memo.
      blocks.push_back(u16(at) | u16(at + 2) << 16);
    }
  return blocks;
}

TEST(MemoFoxPro, ReadsEveryMemoTheTablesPointAt) {
  TestDir dir;
  struct Case {
    const char* dbf;
    const char* fpt;
    size_t memos;
    uint32_t nextFree;
  };
  for (Case c : {Case{"northwind/employees.dbf", "northwind/employees.fpt", 18, 93},
                 Case{"dbd-xbase/afox5.dbf", "dbd-xbase/afox5.FPT", 4, 12},
                 Case{"foxprodb/contacts.dbf", "foxprodb/contacts.FPT", 2, 15}}) {
    SCOPED_TRACE(c.fpt);
    std::vector<uint32_t> pointers =
        vfpMemoPointers(readFile(std::string(QP_FIXTURES) + "/foxpro/" + c.dbf));
    std::string fpt = std::string(QP_FIXTURES) + "/foxpro/" + c.fpt;
    auto m = mustOpen(fpt, MemoKind::kFpt, /*readOnly=*/true);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->blockSize(), 64u);
    EXPECT_EQ(m->nextFreeBlock(), c.nextFree);

    // Walking the file from the first block must meet exactly the memos the
    // table points at, in order.
    std::vector<uint32_t> walked;
    uint64_t size = readFile(fpt).size();
    // Starts at block 8, the first after a 512-byte header with 64-byte blocks, and steps over
    // each memo by ceil((8 + length) / 64) blocks until the file ends.
    for (uint32_t b = 8; uint64_t{b} * 64 < size;) {
      uint32_t type = 0;
      std::string text = mustRead(m.get(), b, &type);
      EXPECT_EQ(type, MemoFile::kTypeText);
      walked.push_back(b);
      b += static_cast<uint32_t>((8 + text.size() + 63) / 64);
    }
    std::vector<uint32_t> used;
    // Empty fields are dropped before comparing, since they point at block 0.
    for (uint32_t p : pointers)
      if (p) used.push_back(p);
    EXPECT_EQ(used.size(), c.memos);
    EXPECT_EQ(walked, used);
  }
}

TEST(MemoFoxPro, KnownTextsIncludingAnUnpaddedLastBlock) {
  std::string root = std::string(QP_FIXTURES) + "/foxpro/";
  auto afox = mustOpen(root + "dbd-xbase/afox5.FPT", MemoKind::kFpt, true);
  EXPECT_EQ(mustRead(afox.get(), 8), "first desc.");
  EXPECT_EQ(mustRead(afox.get(), 9), "first mess.");
  EXPECT_EQ(mustRead(afox.get(), 10), "second desc.");
  EXPECT_EQ(mustRead(afox.get(), 11), "second mess.");

  auto emp = mustOpen(root + "northwind/employees.fpt", MemoKind::kFpt, true);
  std::string first = mustRead(emp.get(), 13);
  EXPECT_EQ(first.size(), 167u);
  EXPECT_EQ(first.rfind("Education includes a BA in psy", 0), 0u);
  // Block 91 ends exactly at the end of the file, mid-block.
  std::string last = mustRead(emp.get(), 91);
  EXPECT_EQ(last.size(), 95u);
  EXPECT_EQ(91u * 64 + 8 + 95, readFile(root + "northwind/employees.fpt").size());
}

TEST(MemoFoxPro, AppendNeverOverwritesWhatIsOnDisk) {
  TestDir dir;
  // Only the header's first word is patched in each case; everything from byte 512 on must come
  // back unchanged.
  std::string original = readFile(std::string(QP_FIXTURES) + "/foxpro/northwind/employees.fpt");
  struct Case {
    const char* name;
    uint32_t headerNext;
    uint32_t expectBlock;
  };
  // The unpadded file ends inside block 92, so block 93 is the first free one
  // whatever a stale header says; a pointer past the end is honoured.
  for (Case c : {Case{"as stored", 93, 93}, Case{"stale", 8, 93}, Case{"ahead", 120, 120}}) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("emp.fpt");
    std::string bytes = original;
    // The header is set to the stored value, to a value behind the data (8), and to one ahead of
    // it (120). The new memo must land at 93 in the first two cases and at 120 in the third.
    putAt(&bytes, 0, be32(c.headerNext));
    writeFile(path, bytes);
    auto m = mustOpen(path);
    uint32_t block = 0;
    ASSERT_TRUE(m->append("new text", MemoFile::kTypeText, &block));
    EXPECT_EQ(block, c.expectBlock);
    EXPECT_EQ(mustRead(m.get(), block), "new text");
    // The old last memo, which ends mid-block, must still read in full after the append.
    EXPECT_EQ(mustRead(m.get(), 91).size(), 95u);
    EXPECT_EQ(readFile(path).substr(512, original.size() - 512), original.substr(512));
  }
}

// ---- dBASE files (read only) ------------------------------------------------

TEST(MemoDbt, ReadsDbaseThreeTextUpToTheEndMark) {
  TestDir dir;
  // The DBT3 header holds a little-endian value of 5 at offset 0. Blocks are 512 bytes, so memo n
  // starts at byte 512*n.
  std::string bytes(512, '\0');
  putAt(&bytes, 0, le32(5));
  putAt(&bytes, 512, "Hello\r\nworld\x1a\x1a");
  // 700 bytes starting at 1024 run to 1724, so the text continues into block 3 and its end marks
  // lie there too.
  std::string longText = textOf(700, 'A');  // spans blocks 2 and 3
  putAt(&bytes, 1024, longText + "\x1a\x1a");
  bytes.resize(2048, '\0');
  putAt(&bytes, 2048, "single mark\x1a");
  // The space padding after block 4 shows that the read stops at the single mark and does not take
  // the trailing bytes.
  bytes.resize(2560, ' ');
  // The last memo has no mark, so its read must end at the end of the file.
  putAt(&bytes, 2560, "no mark at the end of the file");
  std::string path = dir.file("d3.dbt");
  writeFile(path, bytes);

  auto m = mustOpen(path, MemoKind::kDbt3, /*readOnly=*/false);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->blockSize(), 512u);
  EXPECT_EQ(mustRead(m.get(), 1), "Hello\r\nworld");
  EXPECT_EQ(mustRead(m.get(), 2), longText);
  EXPECT_EQ(mustRead(m.get(), 4), "single mark");
  EXPECT_EQ(mustRead(m.get(), 5), "no mark at the end of the file");
  uint32_t block = 0;
  // dBASE files reject append with kReadOnly even when opened writable, and the bytes on disk stay
  // unchanged.
  EXPECT_EQ(m->append("x", MemoFile::kTypeText, &block).code(), Code::kReadOnly);
  EXPECT_EQ(readFile(path), bytes);
}

TEST(MemoDbt, ReadsDbaseFourCountedBlocks) {
  TestDir dir;
  // The block size is a little-endian 16-bit value at offset 20; a stored 0 means 512.
  for (uint16_t stored : {uint16_t{512}, uint16_t{0}, uint16_t{1024}}) {
    SCOPED_TRACE(stored);
    uint32_t bs = stored ? stored : 512;
    std::string bytes(512, '\0');
    putAt(&bytes, 0, le32(3));
    putAt(&bytes, 8, "PEOPLE");
    putAt(&bytes, 20, {static_cast<char>(stored), static_cast<char>(stored >> 8)});
    bytes.resize(bs, '\0');
    // Length counts the 8-byte block header; the rest of the block is 0x1F.
    std::string block1 = dbt4Head(8 + 12) + "twelve bytes";
    block1.resize(bs, '\x1f');
    bytes += block1;
    std::string longText = textOf(1500, 'q');
    // The second memo starts at block 2, 1508 bytes long, with no padding after it.
    bytes += dbt4Head(8 + 1500) + longText;
    std::string path = dir.file("d4.dbt");
    writeFile(path, bytes);

    auto m = mustOpen(path, MemoKind::kDbt4, true);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->blockSize(), bs);
    EXPECT_EQ(mustRead(m.get(), 1), "twelve bytes");
    EXPECT_EQ(mustRead(m.get(), 2), longText);
    uint32_t block = 0;
    EXPECT_EQ(m->append("x", MemoFile::kTypeText, &block).code(), Code::kReadOnly);
  }
}

// ---- Damaged files ----------------------------------------------------------

TEST(MemoCorrupt, OpenRejectsFilesThatCannotBeMemoFiles) {
  TestDir dir;
  // A full 512-byte header whose next-free word is 8 but whose block size at offset 6 is 0.
  std::string zeroBlockSize(512, '\0');
  putAt(&zeroBlockSize, 0, be32(8));
  struct Case {
    const char* name;
    std::string bytes;
    Code code;
  };
  for (const Case& c : {Case{"empty", "", Code::kCorrupt},
                        Case{"short header", std::string(100, '\0'), Code::kCorrupt},
                        Case{"block size 0", zeroBlockSize, Code::kCorrupt}}) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("bad.fpt");
    writeFile(path, c.bytes);
    for (MemoKind kind : {MemoKind::kFpt, MemoKind::kDbt3, MemoKind::kDbt4}) {
      // Only FPT reads its block size from offset 6, so the zero-size case is skipped for the
      // dBASE kinds.
      if (c.name == std::string("block size 0") && kind != MemoKind::kFpt) continue;
      std::unique_ptr<MemoFile> m;
      Status s = MemoFile::open(Env::posix(), path, kind, false, &m);
      EXPECT_EQ(s.code(), c.code) << s.toString();
      EXPECT_FALSE(s.message().empty());
    }
  }
  std::unique_ptr<MemoFile> m;
  EXPECT_EQ(MemoFile::open(Env::posix(), dir.file("missing.fpt"), MemoKind::kFpt, true, &m).code(),
            Code::kNotFound);
  // Opening a directory must fail; no specific code is checked.
  EXPECT_FALSE(MemoFile::open(Env::posix(), dir.path(), MemoKind::kFpt, true, &m).isOk());
}

TEST(MemoCorrupt, BadPointersAndLengthsAreCorruptNotCrashes) {
  TestDir dir;
  // A good FPT with memos at blocks 8 and 9, then one damaged copy per case.
  std::string good;
  {
    std::string path = dir.file("good.fpt");
    auto m = mustCreate(path, 64);
    uint32_t b = 0;
    ASSERT_TRUE(m->append("first", MemoFile::kTypeText, &b));
    ASSERT_TRUE(m->append("second", MemoFile::kTypeText, &b));
    good = readFile(path);
  }
  // 640 = 10 blocks of 64: eight for the header, then "first" at 8 and "second" at 9.
  ASSERT_EQ(good.size(), 640u);
  struct Case {
    const char* name;
    size_t patchAt;
    std::string patch;
    uint32_t block;
  };
  // Block 10 is just past the last block; 0xFFFFFFFF checks that the offset computation cannot
  // wrap; block 3 lies inside the header. After truncation to 9*64+4 = 580 bytes, block 9 holds
  // only 4 of its 8 header bytes. At block 8 the text starts at 520, so a length of 200 overruns
  // the 120 bytes that remain.
  const std::vector<Case> cases = {
      {"block past end", 0, "", 10},
      {"block far past end", 0, "", 0xFFFFFFFF},
      {"block inside header", 0, "", 3},
      {"header at the very end", 0, "", 9},  // after truncating to 9*64+4 below
      {"length past end", 8 * 64 + 4, be32(200), 8},
      {"huge length", 8 * 64 + 4, be32(0xFFFFFFF0), 8},
      {"just over the limit", 8 * 64 + 4, be32(MemoFile::kMaxLength + 1), 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    // Cases with an empty patch leave the good file as it is and differ only in the block that is
    // read.
    if (!c.patch.empty()) putAt(&bytes, c.patchAt, c.patch);
    if (c.name == std::string("header at the very end")) bytes.resize(9 * 64 + 4);
    std::string path = dir.file("bad.fpt");
    writeFile(path, bytes);
    auto m = mustOpen(path, MemoKind::kFpt, true);
    ASSERT_TRUE(m);
    std::string out = "previous";
    Status s = m->read(c.block, &out);
    EXPECT_EQ(s.code(), Code::kCorrupt) << s.toString();
    // The error message must name the block it failed on, and the output must be cleared instead
    // of left as "previous".
    EXPECT_NE(s.message().find(std::to_string(c.block)), std::string::npos) << s.message();
    EXPECT_TRUE(out.empty());
    if (c.block == 8) {
      EXPECT_EQ(mustRead(m.get(), 9), "second") << "a damaged memo spoils no other";
    }
  }
}

TEST(MemoCorrupt, DbaseFourBadBlocks) {
  TestDir dir;
  std::string bytes(512, '\0');
  // Little-endian 0x0200, so 512-byte blocks; the single test block starts at byte 512.
  putAt(&bytes, 20, {'\0', '\x02'});
  struct Case {
    const char* name;
    std::string block;
  };
  // Four cases: no marker, a length of 4 below the 8-byte header, a length of 5000 beyond the
  // 520-byte file, and 0xFFFFFFFF.
  for (const Case& c : {Case{"no marker", "plain text, not a dBASE IV block"},
                        Case{"length below header", dbt4Head(4) + "abcd"},
                        Case{"length past end", dbt4Head(5000) + "abcd"},
                        Case{"huge length", dbt4Head(0xFFFFFFFF) + "abcd"}}) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("bad.dbt");
    writeFile(path, bytes.substr(0, 512) + c.block);
    auto m = mustOpen(path, MemoKind::kDbt4, true);
    std::string out;
    EXPECT_EQ(m->read(1, &out).code(), Code::kCorrupt);
  }
}

// ---- Failures part-way through a write --------------------------------------

// Every mutating step of an append (and of the sync after it) is made to fail
// in turn, in each way a disk can fail. Whatever step fails, the file must
// reopen, every memo stored before must read back, and appending must work.
TEST(MemoFault, FailedAppendLosesNothingStoredBefore) {
  TestDir dir;
  std::string path = dir.file("f.fpt");
  const std::vector<std::string> earlier = {"kept one", textOf(500, 'e'), "kept three"};
  const std::vector<std::string> added = {textOf(130, 'n'), "short", textOf(2000, 'm')};

  for (Fault fault : {Fault::kError, Fault::kShortWrite, Fault::kDiskFull}) {
    // n picks which counted operation fails. The loop advances n until an operation count is
    // reached at which no fault fires, meaning every step of the appends and the sync has been
    // made to fail once.
    for (int n = 1;; ++n) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at operation " +
                   std::to_string(n));
      std::vector<std::pair<uint32_t, std::string>> stored;
      {
        // The earlier memos are written on the real filesystem each round, so every round starts
        // from the same intact file.
        auto m = mustCreate(path, 64);
        for (const auto& text : earlier) {
          uint32_t b = 0;
          ASSERT_TRUE(m->append(text, MemoFile::kTypeText, &b));
          stored.emplace_back(b, text);
        }
      }
      FaultEnv env;
      bool failed = false;
      {
        auto m = mustOpen(path, MemoKind::kFpt, false, &env);
        ASSERT_TRUE(m);
        // The fault is armed after open, so the counted operations are those of the appends and
        // the sync.
        env.failAt(n, fault);
        for (const auto& text : added) {
          uint32_t b = 0;
          Status s = m->append(text, MemoFile::kTypeText, &b);
          if (!s) {
            failed = true;
            break;
          }
          stored.emplace_back(b, text);
        }
        // If every append went through, the sync is still checked, since it is one of the steps
        // that can fail.
        if (!failed) failed = !m->sync();
      }
      if (failed) {
        EXPECT_TRUE(env.fired());  // (a full disk does not fail sync, so not the converse)
      }
      // The header only moves once the blocks it covers are written.
      std::string bytes = readFile(path);
      // The header's next-free block, times 64, may not exceed the file size rounded up to a whole
      // block. Otherwise a later append could treat unwritten space as allocated.
      EXPECT_LE(uint64_t{getBe32(bytes, 0)} * 64, (bytes.size() + 63) / 64 * 64);

      auto m = mustOpen(path);
      ASSERT_TRUE(m);
      // Memos from before the fault, and any appends that succeeded before it, must all read back;
      // a new append must then succeed without disturbing them.
      for (const auto& [block, text] : stored) EXPECT_EQ(mustRead(m.get(), block), text);
      uint32_t b = 0;
      ASSERT_TRUE(m->append("after the failure", MemoFile::kTypeText, &b));
      for (const auto& [block, text] : stored) EXPECT_EQ(mustRead(m.get(), block), text);
      EXPECT_EQ(mustRead(m.get(), b), "after the failure");
      if (!env.fired()) break;
    }
  }
}

TEST(MemoFault, FailedCreateReportsTheError) {
  TestDir dir;
  // Each n makes the n-th operation of create fail. Every such failure must yield kIoError and a
  // null pointer, and the loop ends at the first n at which create succeeds with no fault fired.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    FaultEnv env;
    env.failAt(n, Fault::kError);
    std::unique_ptr<MemoFile> m;
    Status s = MemoFile::create(&env, dir.file("c.fpt"), 64, &m);
    if (!env.fired()) {
      ASSERT_TRUE(s) << s.toString();
      break;
    }
    EXPECT_EQ(s.code(), Code::kIoError);
    EXPECT_FALSE(m);
  }
}

}  // namespace
}  // namespace xbase
