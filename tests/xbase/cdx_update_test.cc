// Incremental maintenance: inserts and removes in random order must keep the
// tree equal to a sorted model and structurally sound at every step, across
// splits at every level, emptied nodes and widened leaf entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "support/fault_env.h"
#include "support/test_dir.h"
#include "xbase/index_cursor.h"
#include "xbase/index_file.h"

namespace xbase {
namespace {

using testing::Fault;
using testing::FaultEnv;
using testing::TestDir;
using Entry = std::pair<std::string, uint32_t>;
using Model = std::set<Entry>;

const std::string kFixtures = std::string(QP_FIXTURES) + "/foxpro/";
const std::string kWalker = std::string(QP_FIXTURES) + "/../tools/cdx_walk.pl";

int perlCheck(const std::string& args, std::string* out) {
  // Appends the script's combined output to *out. The result is the exit code, or -1 when the
  // script did not exit normally.
  std::string cmd = "perl '" + kWalker + "' --check " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
  int rc = pclose(p);
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

bool perlXBaseInstalled() {
  // Cached in a static, so perl is probed only once per process.
  static bool ok = std::system("perl -MXBase::Index -e 1 2>/dev/null") == 0;
  return ok;
}

std::vector<Entry> walk(Tag* tag) {
  std::vector<Entry> out;
  IndexCursor c(tag);
  Status s = c.first();
  for (; s && c.valid(); s = c.next()) out.emplace_back(std::string(c.key()), c.recno());
  EXPECT_TRUE(s) << s.toString();
  return out;
}

// Model is a std::set of (key, recno) pairs, ordered by key bytes and then record number.
// Comparing it with the walk therefore also checks the tree's order, and check() and count() must
// match its size.
void expectMatches(Tag* tag, const Model& model) {
  uint64_t n;
  Status s = tag->check(&n);
  ASSERT_TRUE(s) << s.toString();
  ASSERT_EQ(n, model.size());
  ASSERT_TRUE(tag->count(&n));
  ASSERT_EQ(n, model.size());
  ASSERT_TRUE(walk(tag) == std::vector<Entry>(model.begin(), model.end()));
}

// Creates a CDX with one empty tag.
void createEmpty(const std::string& path, const TagDef& def) {
  // A builder with no keys yields a tag whose tree holds no entries.
  TagBuilder b(Env::posix(), path, def);
  ASSERT_TRUE(IndexFile::create(Env::posix(), path, IndexFormat::kCdx, {&b}));
}

struct Shape {
  const char* name;
  uint16_t keyLength;
  KeyKind kind;
  int distinct;  // key values to choose from
};

class CdxUpdate : public ::testing::TestWithParam<Shape> {
 protected:
  TestDir dir_;
};

TEST_P(CdxUpdate, RandomInsertsAndRemovesMatchSortedModel) {
  const Shape shape = GetParam();
  std::string path = dir_.file("u.cdx");
  TagDef def{"T", "t", "", shape.keyLength, shape.kind};
  createEmpty(path, def);
  std::unique_ptr<IndexFile> f;
  ASSERT_TRUE(IndexFile::open(Env::posix(), path, true, &f));
  Tag* tag = f->findTag("T");
  ASSERT_TRUE(tag->setKeyKind(shape.kind));

  // Seeding with the key length gives each shape its own repeatable sequence.
  std::mt19937 rng(shape.keyLength);
  const char pad = padByte(shape.kind);
  auto randomKey = [&] {
    int v = static_cast<int>(rng() % shape.distinct);
    std::string k = std::to_string(v * 7919 % 100003);
    if (v % 11 == 0) k += "\xe9\xfc";  // bytes above 0x7f
    if (v % 13 == 0) k.clear();        // empty key: all pad
    if (shape.kind == KeyKind::kBinary) {
      // For binary shapes the first byte is char(v), and resize then pads or cuts. Flag1 (length
      // 1, two values) therefore yields only the keys "\x00" and "\x01". Int4 keeps char(v)
      // followed by three more bytes.
      k = std::string(1, static_cast<char>(v)) + k;
    }
    k.resize(shape.keyLength, pad);
    return k;
  };
  auto randomRecno = [&]() -> uint32_t {
    switch (rng() % 3) {
      case 0:
        return 1 + rng() % 4000;
      case 1:
        return 4000 + rng() % 1000000;
      default:
        return 1048000 + rng() % 3000000;  // needs 5-byte entries for long keys
    }
  };
  Model model;
  for (int batch = 0; batch < 12; ++batch) {
    SCOPED_TRACE("batch " + std::to_string(batch));
    // Batches 0–7 grow the tree (400 inserts, 150 removes). Batches 8–11 shrink it (50 inserts,
    // 600 removes), emptying nodes.
    int inserts = batch < 8 ? 400 : 50;
    for (int i = 0; i < inserts; ++i) {
      Entry e{randomKey(), randomRecno()};
      // A duplicate entry is a no-op in both the set and the tag (see ArgumentsAndStates), so the
      // two stay equal.
      ASSERT_TRUE(tag->insert(e.first, e.second));
      model.insert(e);
    }
    int removes = batch < 8 ? 150 : 600;
    for (int i = 0; i < removes && !model.empty(); ++i) {
      auto it = model.begin();
      // Picks a uniformly random existing entry, so each remove must succeed.
      std::advance(it, rng() % model.size());
      ASSERT_TRUE(tag->remove(it->first, it->second));
      model.erase(it);
    }
    expectMatches(tag, model);
    // Runs after batches 2, 5, 8 and 11. A flush, close and reopen then shows what is on disk, not
    // just what is in memory.
    if (batch % 3 == 2) {  // also what a fresh open sees
      ASSERT_TRUE(f->flush());
      f.reset();
      ASSERT_TRUE(IndexFile::open(Env::posix(), path, true, &f));
      tag = f->findTag("T");
      // The kind is set again on the reopened tag, as after the first open.
      ASSERT_TRUE(tag->setKeyKind(shape.kind));
      expectMatches(tag, model);
    }
  }
  ASSERT_TRUE(f->flush());
  if (perlXBaseInstalled()) {
    std::string out;
    std::string kind = shape.kind == KeyKind::kBinary ? "--binary " : "";
    EXPECT_EQ(perlCheck(kind + "'" + path + "' T", &out), 0) << out;
    // Perl must also count exactly the model's entries in its check output.
    EXPECT_NE(out.find("T: " + std::to_string(model.size()) + " keys"), std::string::npos) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(CdxShapes, CdxUpdate,
                         ::testing::Values(Shape{"Name60", 60, KeyKind::kCharacter, 3000},
                                           Shape{"Wide240", 240, KeyKind::kCharacter, 3000},
                                           Shape{"Int4", 4, KeyKind::kBinary, 200},
                                           Shape{"Flag1", 1, KeyKind::kBinary, 2}),
                         [](const auto& info) { return info.param.name; });

TEST(CdxUpdateBasics, AppendsFillNodesAndEmptyingLeavesAnEmptyRoot) {
  TestDir dir;
  std::string path = dir.file("a.cdx");
  TagDef def{"SEQ", "seq", "", 10};
  createEmpty(path, def);
  std::unique_ptr<IndexFile> f;
  ASSERT_TRUE(IndexFile::open(Env::posix(), path, true, &f));
  Tag* tag = f->findTag("SEQ");
  Model model;
  // "K%08u" yields 9 bytes, within the 10-byte key, and zero padding keeps numeric order equal to
  // byte order.
  for (uint32_t i = 1; i <= 20000; ++i) {
    char k[16];
    std::snprintf(k, sizeof k, "K%08u", i);
    ASSERT_TRUE(tag->insert(k, i));
    model.insert({characterKey(k, 10), i});
  }
  ASSERT_TRUE(f->flush());
  expectMatches(tag, model);
  // In-order appends leave full nodes, as a bulk build does.
  TagBuilder bulk(Env::posix(), path, def);
  for (const auto& [k, r] : model) ASSERT_TRUE(bulk.add(k, r));
  std::string bulkPath = dir.file("bulk.cdx");
  ASSERT_TRUE(IndexFile::create(Env::posix(), bulkPath, IndexFormat::kCdx, {&bulk}));
  auto size = [](const std::string& p) { return testing::readFile(p).size(); };
  // The incrementally built file may be at most 10% larger than a bulk build of the same entries;
  // 11 / 10 uses integer arithmetic.
  EXPECT_LE(size(path), size(bulkPath) * 11 / 10);

  for (auto it = model.begin(); it != model.end();) {
    ASSERT_TRUE(tag->remove(it->first, it->second));
    it = model.erase(it);
  }
  expectMatches(tag, model);
  // On an empty tag, first() succeeds but leaves the cursor invalid.
  IndexCursor c(tag);
  ASSERT_TRUE(c.first());
  EXPECT_FALSE(c.valid());
  // The emptied root must still accept a new entry.
  ASSERT_TRUE(tag->insert("again", 1));
  model.insert({characterKey("again", 10), 1});
  expectMatches(tag, model);
}

TEST(CdxUpdateBasics, ArgumentsAndStates) {
  TestDir dir;
  std::string path = dir.file("a.cdx");
  createEmpty(path, TagDef{"K", "k", "", 4});
  std::unique_ptr<IndexFile> f;
  ASSERT_TRUE(IndexFile::open(Env::posix(), path, true, &f));
  Tag* tag = f->findTag("K");
  ASSERT_TRUE(tag->insert("ab", 5));
  // Re-inserting an identical pair succeeds, and the count stays at 1.
  ASSERT_TRUE(tag->insert("ab", 5));  // present: no change
  uint64_t n;
  ASSERT_TRUE(tag->count(&n));
  EXPECT_EQ(n, 1u);
  // The key is present but not with record 6, so the pair is not found.
  EXPECT_EQ(tag->remove("ab", 6).code(), Code::kNotFound);
  // 5 bytes exceed the key length of 4.
  EXPECT_EQ(tag->insert("abcde", 1).code(), Code::kInvalidArgument);
  ASSERT_TRUE(f->flush());
  f.reset();
  ASSERT_TRUE(IndexFile::open(Env::posix(), path, false, &f));
  EXPECT_EQ(f->findTag("K")->insert("zz", 1).code(), Code::kReadOnly);
  EXPECT_EQ(f->deleteTag("K").code(), Code::kReadOnly);
}

TEST(CdxUpdateBasics, CursorFindsItsPlaceAfterChanges) {
  TestDir dir;
  std::string path = dir.file("c.cdx");
  createEmpty(path, TagDef{"K", "k", "", 6});
  std::unique_ptr<IndexFile> f;
  ASSERT_TRUE(IndexFile::open(Env::posix(), path, true, &f));
  Tag* tag = f->findTag("K");
  // Even i from 0 to 2998 give keys "10000" to "12998", each with record i. The seek for "11000"
  // therefore lands on record 1000.
  for (uint32_t i = 0; i < 3000; i += 2) ASSERT_TRUE(tag->insert(std::to_string(10000 + i), i));
  IndexCursor c(tag);
  ASSERT_TRUE(c.seek("11000"));
  ASSERT_EQ(c.recno(), 1000u);
  // Remove the current entry: next() lands on the one that followed it.
  ASSERT_TRUE(tag->remove("11000", 1000));
  ASSERT_TRUE(c.next());
  // Removing the current entry must not stop next() from reaching the entry after it.
  EXPECT_EQ(c.recno(), 1002u);
  // Insert right before it, with splits elsewhere: prev() finds the new entry.
  for (uint32_t i = 1; i < 3000; i += 2) ASSERT_TRUE(tag->insert(std::to_string(10000 + i), i));
  ASSERT_TRUE(c.prev());
  EXPECT_EQ(c.recno(), 1001u);
  ASSERT_TRUE(c.prev());
  EXPECT_EQ(c.recno(), 999u);
  // Past either end the cursor is not valid.
  ASSERT_TRUE(c.last());
  ASSERT_TRUE(c.next());
  EXPECT_FALSE(c.valid());
  ASSERT_TRUE(c.first());
  ASSERT_TRUE(c.prev());
  EXPECT_FALSE(c.valid());
}

TEST(CdxUpdateBasics, InsertIntoFoxProFileStaysReadable) {
  TestDir dir;
  // The fixture is copied, so the shared original is never modified.
  std::string path = testing::copyFixture("foxpro/vfp-data/customer.cdx", dir.path());
  std::unique_ptr<IndexFile> f;
  ASSERT_TRUE(IndexFile::open(Env::posix(), path, true, &f));
  uint32_t counter = f->changeCounter();
  Tag* company = f->findTag("COMPANY");
  Model model;
  for (const auto& e : walk(company)) model.insert(e);
  for (uint32_t i = 0; i < 400; ++i) {
    // 37 and 1000 are coprime, so i * 37 % 1000 differs for every i below 1000, giving 400
    // distinct keys.
    std::string k = characterKey("Company " + std::to_string(i * 37 % 1000), 40);
    // New records start at 93, after the fixture's 92, so the highest is 492, matching
    // --records=492 below.
    ASSERT_TRUE(company->insert(k, 93 + i));
    model.insert({k, 93 + i});
  }
  ASSERT_TRUE(f->flush());
  f.reset();
  ASSERT_TRUE(IndexFile::open(Env::posix(), path, false, &f));
  // One flush raises the counter by one, however many inserts preceded it.
  EXPECT_EQ(f->changeCounter(), counter + 1);
  expectMatches(f->findTag("COMPANY"), model);
  uint64_t n;
  ASSERT_TRUE(f->findTag("CONTACT")->check(&n));  // untouched neighbour
  EXPECT_EQ(n, 92u);
  if (perlXBaseInstalled()) {
    std::string out;
    EXPECT_EQ(perlCheck("--records=492 '" + path + "' COMPANY", &out), 0) << out;
  }
}

TEST(CdxUpdateBasics, FailedFlushIsReportedAndCanBeRetried) {
  TestDir dir;
  std::string path = dir.file("f.cdx");
  createEmpty(path, TagDef{"K", "k", "", 30});
  const std::string pristine = testing::readFile(path);
  auto fill = [](Tag* tag, Model* model) {
    for (uint32_t i = 1; i <= 2000; ++i) {
      std::string k = characterKey(std::to_string(i * 7919 % 10007), 30);
      ASSERT_TRUE(tag->insert(k, i));
      model->insert({k, i});
    }
  };
  // A fault-free run with the same steps counts the environment's operations. That count bounds
  // the fault positions tried below.
  int ops;
  {
    FaultEnv counting;
    std::unique_ptr<IndexFile> f;
    ASSERT_TRUE(IndexFile::open(&counting, path, true, &f));
    Model model;
    fill(f->findTag("K"), &model);
    ASSERT_TRUE(f->flush());
    ops = counting.operations();
    ASSERT_GT(ops, 5);
  }
  // Each run injects an error at a different operation number. fired() confirms the fault was
  // actually hit.
  for (int n = 1; n <= ops; ++n) {
    SCOPED_TRACE("fault at write " + std::to_string(n));
    // Restores the empty file so that each run starts from the same state.
    testing::writeFile(path, pristine);
    FaultEnv env;
    std::unique_ptr<IndexFile> f;
    ASSERT_TRUE(IndexFile::open(&env, path, true, &f));
    Model model;
    fill(f->findTag("K"), &model);
    env.failAt(n, Fault::kError);
    EXPECT_FALSE(f->flush());
    ASSERT_TRUE(env.fired());
    ASSERT_TRUE(f->flush());  // the changes are still in memory
    f.reset();
    // The plain environment reads back what the retried flush wrote, which must equal the model.
    ASSERT_TRUE(IndexFile::open(Env::posix(), path, false, &f));
    expectMatches(f->findTag("K"), model);
  }
}

}  // namespace
}  // namespace xbase
