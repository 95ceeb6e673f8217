// Bulk builds: trees written from unsorted input must hold exactly the sorted
// entries, pass our checker and read the same through Perl XBase; the sorter
// must give the same order when it spills; failed writes must be reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/fault_env.h"
#include "support/test_dir.h"
#include "xbase/cdx_pages.h"
#include "xbase/cdx_tree.h"
#include "xbase/index_cursor.h"
#include "xbase/index_file.h"
#include "xbase/key_sorter.h"

namespace xbase {
namespace {

using testing::Fault;
using testing::FaultEnv;
using testing::TestDir;
using Entries = std::vector<std::pair<std::string, uint32_t>>;

// Directory of the FoxPro index fixtures that rebuilt files are compared against.
const std::string kFixtures = std::string(QP_FIXTURES) + "/foxpro/";
// Perl script that walks a CDX or IDX file through XBase::Index; it is used as an independent
// reader.
const std::string kWalker = std::string(QP_FIXTURES) + "/../tools/cdx_walk.pl";

// Writes two lower-case hex digits per byte, high nibble first, so "A" (0x41) becomes "41". Keys
// with blanks or bytes above 127 can then be compared as plain text against the Perl output.
std::string hex(std::string_view s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool perlXBaseInstalled() {
  // The probe runs once per process, because the static keeps its first result; exit status 0
  // means the module loaded.
  static bool ok = std::system("perl -MXBase::Index -e 1 2>/dev/null") == 0;
  return ok;
}

// Runs the Perl reader; returns its output, *status its exit status.
std::string perl(const std::string& args, int* status = nullptr) {
  // Paths are single-quoted for the shell. Stderr is merged, so Perl's error messages appear in
  // the text that gets compared.
  std::string cmd = "perl '" + kWalker + "' " + args + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = pclose(p);
  // A reader killed by a signal reports -1 rather than an exit code.
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

// One "recno<TAB>hex key" line per entry, the same layout the walker prints, so both sides compare
// as whole strings.
std::string lines(const Entries& e) {
  std::string out;
  for (const auto& [key, recno] : e) out += std::to_string(recno) + "\t" + hex(key) + "\n";
  return out;
}

// Collects entries from first() through next() while each step succeeds and the cursor is valid.
// The last status is checked non-fatally, so a read error still leaves the partial list to
// compare.
Entries walk(Tag* tag) {
  Entries out;
  IndexCursor c(tag);
  Status s = c.first();
  for (; s && c.valid(); s = c.next()) out.emplace_back(std::string(c.key()), c.recno());
  EXPECT_TRUE(s) << s.toString();
  return out;
}

// Pairs sort by key, then by record number. std::string compares char as unsigned char, so bytes
// above 127 sort after ASCII.
Entries sorted(Entries e) {
  std::sort(e.begin(), e.end());
  return e;
}

// Feeds input to a sorter and returns what comes out of it, in its order.
Entries sortThrough(KeySorter& sorter, const Entries& input) {
  // Every entry is added before the single finish(). next() then returns entries until done is
  // set; done marks the end and is not an error.
  for (const auto& [k, r] : input) EXPECT_TRUE(sorter.add(k, r));
  EXPECT_TRUE(sorter.finish());
  Entries out;
  for (;;) {
    std::string_view k;
    uint32_t r;
    bool done;
    EXPECT_TRUE(sorter.next(&k, &r, &done));
    if (done) break;
    out.emplace_back(std::string(k), r);
  }
  return out;
}

// A tag to build and the entries it gets, in the (unsorted) order fed.
struct Case {
  // Name, key expression, FOR expression, key length and, where given, key kind of the tag.
  TagDef def;
  // Pairs of key and record number, possibly with repeated keys.
  Entries input;
};

std::string randomText(std::mt19937& rng, size_t maxLen, const std::string& alphabet) {
  // The length is drawn from 0 to maxLen inclusive, so an empty string can come out.
  size_t n = rng() % (maxLen + 1);
  std::string s;
  for (size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
  return s;
}

std::vector<Case> makeCases() {
  // The fixed seed makes every call return the same cases, which keeps failures reproducible and
  // lets two builds of the same cases be compared byte for byte.
  std::mt19937 rng(42);
  std::vector<Case> cases;
  // The alphabet includes bytes above 127, which must sort after the ASCII letters.
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefgh\xe4\xf6\xfc\xc9\x80\xff";
  auto text = [&](const char* name, uint16_t len, size_t n, uint32_t firstRec, size_t distinct) {
    Case c{{name, "UPPER(" + std::string(name) + ")", "", len}, {}};
    std::vector<std::string> pool;
    for (size_t i = 0; i < distinct; ++i) pool.push_back(randomText(rng, len, letters));
    // An empty value joins the pool so that all-blank keys appear after padding.
    pool.push_back("");  // empty keys
    for (size_t i = 0; i < n; ++i) {
      // characterKey pads each value to the tag's key length.
      std::string k = characterKey(pool[rng() % pool.size()], len);
      // Record numbers run consecutively from firstRec and are shuffled afterwards, so the builder
      // sees them out of order.
      c.input.emplace_back(k, firstRec + static_cast<uint32_t>(i));
    }
    std::shuffle(c.input.begin(), c.input.end(), rng);
    return c;
  };
  // 60-byte names: record numbers past 4,095 need 4-byte entries, past
  // 1,048,575 5-byte ones; few distinct values make long duplicate runs.
  cases.push_back(text("NAME", 60, 6000, 1, 2500));
  cases.push_back(text("CITY", 60, 3000, 1, 40));
  // Records 1,048,000 to 1,051,999 cross 1,048,575, so one tag holds both entry widths.
  cases.push_back(text("BIGREC", 60, 4000, 1048000, 4000));
  cases.push_back(text("WIDE", 240, 1500, 1, 1500));  // 2 entries per interior node: deep
  // A one-byte key with five random values plus the empty one gives very long duplicate runs.
  cases.push_back(text("SHORT", 1, 3000, 1, 5));
  {
    // A binary tag with a FOR expression. Values fall between -2500 and 2500 in steps of 0.25, and
    // every 97th record is keyed as negative zero.
    Case c{{"AMOUNT", "amount", "amount > 0", 8, KeyKind::kBinary}, {}};
    for (uint32_t i = 1; i <= 5000; ++i) {
      double v = (static_cast<int>(rng() % 20001) - 10000) / 4.0;
      c.input.emplace_back(numericKey(i % 97 == 0 ? -0.0 : v), i);
    }
    cases.push_back(c);
  }
  {
    Case c{{"ID", "id", "", 4, KeyKind::kBinary}, {}};
    // Keys 5000 - 2i for i from 1 to 5000 run from 4998 down to -5000, all distinct and half of
    // them negative; for example, i = 2500 gives 0.
    for (uint32_t i = 1; i <= 5000; ++i) c.input.emplace_back(integerKey(5000 - 2 * i), i);
    std::shuffle(c.input.begin(), c.input.end(), rng);
    cases.push_back(c);
  }
  {
    Case c{{"FLAG", "DELETED()", "", 1, KeyKind::kBinary}, {}};
    // Logical keys, with about one record in three true.
    for (uint32_t i = 1; i <= 3000; ++i) c.input.emplace_back(logicalKey(rng() % 3 == 0), i);
    cases.push_back(c);
  }
  {
    // A tag with no entries at all must still be written, pass the checks and be read.
    Case c{{"EMPTY", "x", "", 20}, {}};
    cases.push_back(c);
  }
  return cases;
}

// Faults on everything but remove: removing temporary files is best-effort
// cleanup whose failure is rightly not reported.
class CleanupPassesEnv final : public Env {
 public:
  // Forwards every call but remove() to the FaultEnv. Removals therefore go straight to the POSIX
  // environment, are never counted as operations and never fail on purpose.
  explicit CleanupPassesEnv(FaultEnv* faults) : faults_(faults) {}
  Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    return faults_->open(path, mode, out);
  }
  Status rename(const std::string& from, const std::string& to) override {
    return faults_->rename(from, to);
  }
  Status remove(const std::string& path) override { return Env::posix()->remove(path); }
  Status syncDir(const std::string& path) override { return faults_->syncDir(path); }
  bool exists(const std::string& path) override { return faults_->exists(path); }
  bool isDirectory(const std::string& path) override { return faults_->isDirectory(path); }
  Status listDir(const std::string& dir, std::vector<std::string>* names) override {
    return faults_->listDir(dir, names);
  }

 private:
  FaultEnv* faults_;
};

class CdxBuild : public ::testing::Test {
 protected:
  // Builds all cases into one CDX, fed in one interleaved pass like a table scan.
  Status build(Env* env, const std::string& path, const std::vector<Case>& cases,
               size_t budget = kDefaultSortBudget) {
    // owned keeps the builders alive until create() returns, and builders holds the raw pointers
    // that create() takes.
    std::vector<std::unique_ptr<TagBuilder>> owned;
    std::vector<TagBuilder*> builders;
    for (const Case& c : cases) {
      owned.push_back(std::make_unique<TagBuilder>(env, path, c.def, budget));
      builders.push_back(owned.back().get());
    }
    // The feed round-robins: entry i of each tag in turn, for as many rounds as the longest input.
    size_t most = 0;
    for (const Case& c : cases) most = std::max(most, c.input.size());
    for (size_t i = 0; i < most; ++i) {
      for (size_t t = 0; t < cases.size(); ++t) {
        if (i >= cases[t].input.size()) continue;
        Status s = builders[t]->add(cases[t].input[i].first, cases[t].input[i].second);
        // The first failing add is returned at once, and create() is never reached.
        if (!s) return s;
      }
    }
    return IndexFile::create(env, path, IndexFormat::kCdx, builders);
  }

  TestDir dir_;
};

TEST_F(CdxBuild, TagsHoldSortedInputAndReadTheSameInPerl) {
  std::vector<Case> cases = makeCases();
  std::string path = dir_.file("people.cdx");
  ASSERT_TRUE(build(Env::posix(), path, cases));
  std::unique_ptr<IndexFile> f;
  ASSERT_TRUE(IndexFile::open(Env::posix(), path, false, &f));
  ASSERT_EQ(f->tagCount(), cases.size());
  for (size_t t = 0; t < cases.size(); ++t) {
    const Case& c = cases[t];
    SCOPED_TRACE(c.def.name);
    Tag* tag = f->tag(t);  // creation order = build order
    EXPECT_EQ(tag->info().name, c.def.name);
    EXPECT_EQ(tag->info().keyExpr, c.def.keyExpr);
    EXPECT_EQ(tag->info().forExpr, c.def.forExpr);
    // The options byte is 0x60 without a FOR expression and 0x68 with one.
    EXPECT_EQ(tag->info().options, c.def.forExpr.empty() ? 0x60 : 0x68);
    // The tag gets the same key kind as its definition before it is checked and walked.
    ASSERT_TRUE(tag->setKeyKind(c.def.kind));
    uint64_t n;
    Status s = tag->check(&n);
    ASSERT_TRUE(s) << s.toString();
    // The count must include every duplicate that was fed.
    EXPECT_EQ(n, c.input.size());
    Entries want = sorted(c.input);
    // Equality with the sorted input also requires duplicates to appear in ascending record order.
    EXPECT_TRUE(walk(tag) == want);
    // The in-process checks above always run; only the cross-reading through Perl depends on the
    // module.
    if (!perlXBaseInstalled()) continue;
    std::string kind = c.def.kind == KeyKind::kBinary ? "--binary " : "";
    // The walker reads binary tags only when --binary is given.
    EXPECT_TRUE(perl(kind + "'" + path + "' " + c.def.name) == lines(want));
    int rc;
    std::string out = perl("--check " + kind + "'" + path + "' " + c.def.name, &rc);
    EXPECT_EQ(rc, 0) << out;
  }
  if (perlXBaseInstalled()) {
    // With no tag name, the walker lists each tag as name, key length, options, key expression and
    // FOR expression, separated by tabs.
    std::string list = perl("'" + path + "'");
    EXPECT_NE(list.find("AMOUNT\t8\t0x68\tamount\tamount > 0\n"), std::string::npos) << list;
    EXPECT_NE(list.find("EMPTY\t20\t0x60\tx\t\n"), std::string::npos) << list;
  } else {
    GTEST_LOG_(WARNING) << "Perl XBase (libdbd-xbase-perl) missing: cross-read skipped";
  }
}

// Leaves are filled the way VFP fills them: rebuilding a VFP tag from its own
// entries gives the same number of keys and free bytes in every leaf. (Tags
// VFP grew record by record, such as orders' CUSTOMERID, look different.)
TEST_F(CdxBuild, LeavesFilledLikeVisualFoxPro) {
  struct Fixture {
    const char* file;
    const char* tag;
    KeyKind kind;
  } fixtures[] = {{"northwind/orders.cdx", "ORDERID", KeyKind::kBinary},
                  {"northwind/orders.cdx", "ORDERDATE", KeyKind::kBinary},
                  {"coverage/SavedCovLog.cdx", "HITS", KeyKind::kBinary},
                  {"coverage/SavedCovLog.cdx", "AVG", KeyKind::kBinary},
                  {"foxprodb/setup.CDX", "KEY_NAME", KeyKind::kCharacter}};
  // Reads the root page number from the first 4 bytes of the tag header (little endian), opens a
  // tree on the raw pages, then follows the right links from the first leaf to kNoPage, recording
  // each leaf's key count and free bytes.
  auto leaves = [](const std::string& path, const std::string& name, KeyKind kind) {
    std::vector<std::pair<size_t, uint16_t>> out;  // (keys, free) per leaf
    std::unique_ptr<IndexFile> f;
    EXPECT_TRUE(IndexFile::open(Env::posix(), path, false, &f));
    Tag* tag = f->findTag(name);
    uint32_t root = 0;
    uint8_t b[4];
    std::unique_ptr<File> raw;
    EXPECT_TRUE(Env::posix()->open(path, OpenMode::kReadOnly, &raw));
    EXPECT_TRUE(raw->readExact(tag->info().headerOffset, b, 4));
    root = cdx::getLe32(b);
    uint64_t size;
    raw->size(&size);
    cdx::PageFile pages(std::move(raw), size, false);
    cdx::Tree tree(&pages, tag->info().headerOffset, root,
                   {tag->info().keyLength, padByte(kind), 1});
    cdx::Position p;
    EXPECT_TRUE(tree.first(&p));
    for (uint32_t at = p.leaf; at != cdx::kNoPage;) {
      cdx::Node* n;
      EXPECT_TRUE(tree.loadLeaf(at, &n));
      out.emplace_back(n->count(), n->diskFree);
      at = n->right;
    }
    return out;
  };
  for (const Fixture& fx : fixtures) {
    SCOPED_TRACE(fx.tag);
    std::unique_ptr<IndexFile> f;
    ASSERT_TRUE(IndexFile::open(Env::posix(), kFixtures + fx.file, false, &f));
    Tag* tag = f->findTag(fx.tag);
    ASSERT_TRUE(tag->setKeyKind(fx.kind));
    // The definition keeps the fixture's name, key expression and length but drops any FOR
    // expression.
    TagDef def{fx.tag, tag->info().keyExpr, "", tag->info().keyLength, fx.kind};
    TagBuilder b(Env::posix(), dir_.file("x"), def);
    // Entries come from walking the fixture tag, so the builder receives them already sorted.
    for (const auto& [key, recno] : walk(tag)) ASSERT_TRUE(b.add(key, recno));
    std::string path = dir_.file(std::string(fx.tag) + ".cdx");
    ASSERT_TRUE(IndexFile::create(Env::posix(), path, IndexFormat::kCdx, {&b}));
    // Equal lists mean the same number of leaves, each with the same keys and free space.
    EXPECT_EQ(leaves(path, fx.tag, fx.kind), leaves(kFixtures + fx.file, fx.tag, fx.kind));
  }
}

// Small VFP files rebuilt from their own entries come out byte for byte the
// same, except for what VFP writes without documented meaning: tag header
// bytes 16-35, attribute bit 0x04 and stale bytes in a leaf's free area.
TEST_F(CdxBuild, RebuiltVfpFilesAreByteIdentical) {
  struct Fixture {
    const char* file;
    KeyKind kind;
    // For setup.CDX the free area runs from 2590 up to 3054, inside the 512-byte page at 2560.
    size_t freeFrom, freeTo;  // the root leaf's free area, file offsets
  } fixtures[] = {{"foxprodb/setup.CDX", KeyKind::kCharacter, 2560 + 30, 3072 - 18},
                  {"foxprodb/types.CDX", KeyKind::kBinary, 2560 + 26, 3072 - 5}};
  for (const Fixture& fx : fixtures) {
    SCOPED_TRACE(fx.file);
    std::unique_ptr<IndexFile> f;
    ASSERT_TRUE(IndexFile::open(Env::posix(), kFixtures + fx.file, false, &f));
    // Each fixture holds a single tag, so one builder can reproduce the whole file.
    ASSERT_EQ(f->tagCount(), 1u);
    Tag* tag = f->tag(0);
    ASSERT_TRUE(tag->setKeyKind(fx.kind));
    const TagInfo& info = tag->info();
    TagDef def{info.name, info.keyExpr, info.forExpr, info.keyLength, fx.kind};
    // The candidate flag is copied so that the rebuilt options byte can match.
    def.candidate = info.candidate();
    TagBuilder b(Env::posix(), dir_.file("x"), def);
    for (const auto& [key, recno] : walk(tag)) ASSERT_TRUE(b.add(key, recno));
    std::string path = dir_.file("rebuilt.cdx");
    ASSERT_TRUE(IndexFile::create(Env::posix(), path, IndexFormat::kCdx, {&b}));
    std::string ours = testing::readFile(path);
    std::string theirs = testing::readFile(kFixtures + fx.file);
    // Sizes must match first; otherwise the loop would read past the end of the shorter string.
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i) {
      // These are bytes 16 to 35 of the tag header at 1536, the attribute byte at the start of the
      // root leaf at 2560, and the leaf's free area.
      bool undocumented =
          (i >= 1536 + 16 && i < 1536 + 36) || i == 2560 || (i >= fx.freeFrom && i < fx.freeTo);
      if (!undocumented) {
        EXPECT_EQ(ours[i], theirs[i]) << "offset " << i;
      }
    }
  }
}

TEST_F(CdxBuild, OptionsAndFlagsReachTheHeader) {
  struct Flags {
    bool unique, candidate, nullable, descending;
    const char* forExpr;
    uint8_t options;
  } table[] = {{false, false, false, false, "", 0x60}, {true, false, false, false, "", 0x61},
               {false, false, true, false, "", 0x62},  {false, true, false, false, "", 0x64},
               {false, false, false, true, "", 0x60},  {false, true, false, false, "a", 0x6C}};
  std::vector<std::unique_ptr<TagBuilder>> owned;
  std::vector<TagBuilder*> builders;
  for (size_t i = 0; i < std::size(table); ++i) {
    TagDef def{"T" + std::to_string(i), "k", table[i].forExpr, 3};
    def.unique = table[i].unique;
    def.candidate = table[i].candidate;
    def.nullable = table[i].nullable;
    def.descending = table[i].descending;
    owned.push_back(std::make_unique<TagBuilder>(Env::posix(), dir_.file("o"), def));
    builders.push_back(owned.back().get());
  }
  std::string path = dir_.file("o.cdx");
  ASSERT_TRUE(IndexFile::create(Env::posix(), path, IndexFormat::kCdx, builders));
  std::unique_ptr<IndexFile> f;
  ASSERT_TRUE(IndexFile::open(Env::posix(), path, false, &f));
  ASSERT_EQ(f->tagCount(), std::size(table));
  for (size_t i = 0; i < std::size(table); ++i) {
    EXPECT_EQ(f->tag(i)->info().options, table[i].options) << i;
    // Descending is carried in its own field rather than in the options byte.
    EXPECT_EQ(f->tag(i)->info().descending, table[i].descending) << i;
  }
  // A 12-character tag name, a 600-character key expression and a key length of 241 are each
  // rejected; the WIDE case shows that 240 is accepted.
  TagDef bad{"TOOLONGNAME1", "k", "", 3};
  EXPECT_EQ(checkTagDef(bad).code(), Code::kInvalidArgument);
  bad = {"K", std::string(600, 'x'), "", 3};
  EXPECT_EQ(checkTagDef(bad).code(), Code::kInvalidArgument);
  bad = {"K", "k", "", 241};
  EXPECT_EQ(checkTagDef(bad).code(), Code::kInvalidArgument);
  // Names that differ only in case collide, so create() refuses the pair.
  TagBuilder dup1(Env::posix(), path, TagDef{"K", "k", "", 3});
  TagBuilder dup2(Env::posix(), path, TagDef{"k", "k", "", 3});
  EXPECT_EQ(
      IndexFile::create(Env::posix(), dir_.file("d.cdx"), IndexFormat::kCdx, {&dup1, &dup2}).code(),
      Code::kInvalidArgument);
}

TEST_F(CdxBuild, UniqueKeepsFirstRecordOfEachKey) {
  TagDef def{"U", "u", "", 5};
  def.unique = true;
  TagBuilder b(Env::posix(), dir_.file("u.cdx"), def);
  // Key A arrives as records 7, 3 and 5, and B as 9 and 2.
  Entries input = {{"B", 9}, {"A", 7}, {"B", 2}, {"A", 3}, {"C", 1}, {"A", 5}};
  for (const auto& [k, r] : input) ASSERT_TRUE(b.add(k, r));
  ASSERT_TRUE(IndexFile::create(Env::posix(), dir_.file("u.cdx"), IndexFormat::kCdx, {&b}));
  std::unique_ptr<IndexFile> f;
  ASSERT_TRUE(IndexFile::open(Env::posix(), dir_.file("u.cdx"), true, &f));
  Tag* tag = f->findTag("U");
  EXPECT_EQ(tag->info().options, 0x61);
  // The lowest record number of each key survives, not the first one fed, and keys are
  // blank-padded to length 5.
  Entries want = {{"A    ", 3}, {"B    ", 2}, {"C    ", 1}};
  EXPECT_EQ(walk(tag), want);
  // An insert of a key that is present changes nothing.
  ASSERT_TRUE(tag->insert("A", 1));
  EXPECT_EQ(walk(tag), want);
}

TEST_F(CdxBuild, CompactIdxHoldsOneOrder) {
  TagDef def{"ZIP", "zip", "", 10};
  TagBuilder b(Env::posix(), dir_.file("zip.idx"), def);
  Entries want;
  for (uint32_t i = 1; i <= 3000; ++i) {
    // i * 7919 % 100000 scatters the keys, so for i = 1 the key is "7919" padded to 10 bytes.
    std::string k = characterKey(std::to_string(i * 7919 % 100000), 10);
    ASSERT_TRUE(b.add(k, i));
    want.emplace_back(k, i);
  }
  std::string path = dir_.file("zip.idx");
  ASSERT_TRUE(IndexFile::create(Env::posix(), path, IndexFormat::kIdx, {&b}));
  std::unique_ptr<IndexFile> f;
  ASSERT_TRUE(IndexFile::open(Env::posix(), path, false, &f));
  EXPECT_EQ(f->format(), IndexFormat::kIdx);
  ASSERT_EQ(f->tagCount(), 1u);
  EXPECT_EQ(f->tag(0)->info().name, "ZIP");
  // An IDX tag carries options 0x20.
  EXPECT_EQ(f->tag(0)->info().options, 0x20);
  uint64_t n;
  ASSERT_TRUE(f->tag(0)->check(&n));
  EXPECT_EQ(walk(f->tag(0)), sorted(want));
  std::unique_ptr<IndexFile> wrong;
  // Asking for CDX on an IDX file is reported as corruption rather than read.
  EXPECT_EQ(IndexFile::open(Env::posix(), path, false, &wrong, IndexFormat::kCdx).code(),
            Code::kCorrupt);
  if (perlXBaseInstalled()) {
    EXPECT_TRUE(perl("--idx '" + path + "' IDX") == lines(sorted(want)));
  }
}

TEST_F(CdxBuild, ProgressRunsFromZeroToHundredPerTag) {
  std::vector<Case> cases = makeCases();
  cases.resize(3);
  std::vector<std::unique_ptr<TagBuilder>> owned;
  std::vector<TagBuilder*> builders;
  std::vector<std::pair<size_t, int>> reports;
  for (size_t t = 0; t < cases.size(); ++t) {
    owned.push_back(std::make_unique<TagBuilder>(Env::posix(), dir_.file("p"), cases[t].def));
    // Each callback captures its tag index by value, so every report is tagged with the builder
    // that sent it.
    owned.back()->setProgress([&reports, t](int pct) { reports.emplace_back(t, pct); });
    for (const auto& [k, r] : cases[t].input) ASSERT_TRUE(owned.back()->add(k, r));
    builders.push_back(owned.back().get());
  }
  ASSERT_TRUE(IndexFile::create(Env::posix(), dir_.file("p.cdx"), IndexFormat::kCdx, builders));
  size_t i = 0;
  for (size_t t = 0; t < cases.size(); ++t) {
    ASSERT_LT(i, reports.size());
    // Each tag's reports start with 0 and come as one block, in builder order, never interleaved
    // with another tag's reports.
    EXPECT_EQ(reports[i], std::make_pair(t, 0));
    int last = 0;
    for (; i < reports.size() && reports[i].first == t; ++i) {
      EXPECT_GE(reports[i].second, last);
      last = reports[i].second;
    }
    EXPECT_EQ(last, 100);
  }
  // No reports remain after the last tag's 100.
  EXPECT_EQ(i, reports.size());
}

TEST_F(CdxBuild, AddReplaceAndDeleteTags) {
  std::vector<Case> cases = makeCases();
  cases.resize(2);  // NAME, CITY
  std::string path = dir_.file("t.cdx");
  ASSERT_TRUE(build(Env::posix(), path, cases));
  std::unique_ptr<IndexFile> f;
  ASSERT_TRUE(IndexFile::open(Env::posix(), path, true, &f));
  // The counter taken now must have grown after the tag changes below.
  uint32_t counter = f->changeCounter();

  TagDef def{"ZIP", "zip", "", 6};
  TagBuilder zip(Env::posix(), path, def);
  // Keys "0" to "49", ten records each.
  for (uint32_t i = 1; i <= 500; ++i) ASSERT_TRUE(zip.add(std::to_string(i % 50), i));
  ASSERT_TRUE(f->addTag(&zip));
  // Replacing NAME moves it to the end of the creation order.
  TagDef name{"name", "LOWER(name)", "", 8};
  TagBuilder again(Env::posix(), path, name);
  ASSERT_TRUE(again.add("x", 1));
  ASSERT_TRUE(f->addTag(&again));
  ASSERT_TRUE(f->deleteTag("city"));
  // The first delete already removed CITY, so the same name in any case is no longer found.
  EXPECT_EQ(f->deleteTag("CITY").code(), Code::kNotFound);
  EXPECT_GT(f->changeCounter(), counter);
  // Closing the writable file before reopening read-only makes the checks see what reached the
  // disk.
  f.reset();

  ASSERT_TRUE(IndexFile::open(Env::posix(), path, false, &f));
  ASSERT_EQ(f->tagCount(), 2u);
  EXPECT_EQ(f->tag(0)->info().name, "ZIP");
  EXPECT_EQ(f->tag(1)->info().name, "NAME");
  EXPECT_EQ(f->tag(1)->info().keyExpr, "LOWER(name)");
  uint64_t n;
  ASSERT_TRUE(f->tag(0)->check(&n));
  EXPECT_EQ(n, 500u);
  ASSERT_TRUE(f->tag(1)->check(&n));
  EXPECT_EQ(n, 1u);
  if (perlXBaseInstalled()) {
    std::string list = perl("'" + path + "'");
    EXPECT_EQ(list, "NAME\t8\t0x60\tLOWER(name)\t\nZIP\t6\t0x60\tzip\t\n");
  }
}

TEST_F(CdxBuild, SpilledSortEqualsInMemorySort) {
  std::mt19937 rng(7);
  const size_t len = 12;
  Entries input;
  for (uint32_t i = 0; i < 20000; ++i) {
    std::string k(len, ' ');
    // Only four letters over 12 bytes produce many equal keys, while record numbers are random and
    // may repeat.
    for (auto& c : k) c = static_cast<char>('a' + rng() % 4);  // many equal keys
    input.emplace_back(k, rng() % 100000);
  }
  auto drain = [&](size_t budget, size_t* runs) {
    // Each drain uses a fresh sorter with the given budget and reports how many runs it spilled.
    KeySorter sorter(Env::posix(), dir_.file("s"), len, budget);
    Entries out = sortThrough(sorter, input);
    *runs = sorter.spilledRuns();
    return out;
  };
  size_t memRuns, diskRuns, fewRuns;
  Entries inMemory = drain(kDefaultSortBudget, &memRuns);
  Entries tiny = drain(2048, &diskRuns);  // > 64 runs: merged in more than one pass
  Entries small = drain(64 << 10, &fewRuns);
  // The default budget holds all 20,000 entries without spilling.
  EXPECT_EQ(memRuns, 0u);
  EXPECT_GT(diskRuns, 64u);
  EXPECT_GT(fewRuns, 1u);
  EXPECT_EQ(inMemory, sorted(input));
  EXPECT_EQ(tiny, inMemory);
  EXPECT_EQ(small, inMemory);
  std::vector<std::string> names;
  ASSERT_TRUE(Env::posix()->listDir(dir_.path(), &names));
  // The sorters' run files, the only files made in the directory so far, must all have been
  // removed.
  EXPECT_TRUE(names.empty()) << "temporary runs left behind";

  // A whole build with a tiny budget gives the same file as one in memory.
  std::vector<Case> cases = makeCases();
  cases.resize(3);
  ASSERT_TRUE(build(Env::posix(), dir_.file("mem.cdx"), cases));
  // A 4096-byte budget forces spills during the build, and the file must still match the in-memory
  // build byte for byte.
  ASSERT_TRUE(build(Env::posix(), dir_.file("disk.cdx"), cases, 4096));
  EXPECT_TRUE(testing::readFile(dir_.file("mem.cdx")) == testing::readFile(dir_.file("disk.cdx")));
}

// Keys shorter than the sort's prefix, keys that differ only past it, keys
// that are nearly all blank, bytes above 127, record numbers fed in and out
// of order: the in-memory sort gives byte order, then record order.
TEST_F(CdxBuild, InMemorySortOrdersEveryKindOfKey) {
  struct Shape {
    size_t len;
    const char* name;
    // Makes one key of length len from the shared generator.
    std::function<std::string(std::mt19937&)> key;
    // When set, records are fed in ascending order instead of being drawn at random with repeats.
    bool ascendingRecnos;
  };
  auto pick = [](std::mt19937& rng, const char* from) {
    return from[rng() % std::strlen(from)];
  };
  const Shape shapes[] = {
      {3, "short", [&](std::mt19937& r) { return std::string{pick(r, "ab"), pick(r, "ab"), 'x'}; },
       false},
      {1, "one byte", [](std::mt19937& r) { return std::string(1, char(r() % 256)); }, false},
      {30, "tail differs",
       [&](std::mt19937& r) { return "SAMEPREFIX" + std::string(19, ' ') + pick(r, "abc"); },
       false},
      {30, "mostly blank",
       [](std::mt19937& r) { return r() % 10 ? std::string(30, ' ') : std::string(30, char(0xC9)); },
       true},
  };
  for (const Shape& shape : shapes) {
    std::mt19937 rng(11);
    Entries input;
    for (uint32_t i = 0; i < 5000; ++i)
      input.emplace_back(shape.key(rng), shape.ascendingRecnos ? i + 1 : rng() % 70000 + 1);
    // The default budget keeps each sort in memory.
    KeySorter sorter(Env::posix(), dir_.file("s"), shape.len);
    EXPECT_EQ(sortThrough(sorter, input), sorted(input)) << shape.name;
  }
}

TEST_F(CdxBuild, WriteFailuresAreReportedAndLeaveTheOldFile) {
  std::vector<Case> cases = makeCases();
  cases.resize(2);
  for (Case& c : cases) c.input.resize(800);
  std::string old = dir_.file("live.cdx");
  ASSERT_TRUE(build(Env::posix(), old, cases));
  const std::string before = testing::readFile(old);
  std::string fresh = dir_.file("live.new");

  FaultEnv counting;
  CleanupPassesEnv countingEnv(&counting);
  // An 8192-byte budget makes the build spill, so run-file operations are among those counted.
  ASSERT_TRUE(build(&countingEnv, fresh, cases, 8192));  // spills too
  const int ops = counting.operations();
  // More than ten counted operations ensure the loops below exercise a real build.
  ASSERT_GT(ops, 10);
  for (Fault kind : {Fault::kError, Fault::kShortWrite}) {
    // Each pass fails exactly the n-th operation of a fresh build, once as an error and once as a
    // short write.
    for (int n = 1; n <= ops; ++n) {
      FaultEnv faults;
      CleanupPassesEnv env(&faults);
      faults.failAt(n, kind);
      Status s = build(&env, fresh, cases, 8192);
      // fired() confirms the fault was actually reached, so a passing status cannot come from a
      // fault that never happened.
      ASSERT_TRUE(faults.fired());
      EXPECT_FALSE(s) << "fault at operation " << n << " not reported";
      // The builds write live.new, so live.cdx must keep its bytes through every failure.
      ASSERT_TRUE(testing::readFile(old) == before);
    }
  }
  // Nothing but the old index remains: partial files and runs are removed.
  std::vector<std::string> names;
  ASSERT_TRUE(Env::posix()->listDir(dir_.path(), &names));
  // After every failed build, live.new and the spilled runs have been removed, leaving only
  // live.cdx.
  EXPECT_EQ(names, std::vector<std::string>{"live.cdx"});
}

}  // namespace
}  // namespace xbase
