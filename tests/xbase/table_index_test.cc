// Tables with their structural index: orders follow the records through every
// write, seeks and scopes land where they should, and views the tags answer
// hold exactly the records a full scan finds.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "address_gen.h"
#include "support/test_dir.h"
#include "xbase/table.h"

namespace xbase {
namespace {

using testing::TestDir;

struct TagDef {
  const char* name;
  const char* expr;
};
const TagDef kAddressTags[] = {
    {"NAME", "UPPER(LNAME-FNAME)"}, {"LNAME", "UPPER(LNAME)+UPPER(FNAME)"},
    {"FNAME", "UPPER(FNAME)"},      {"TITLE", "UPPER(TITLE)"},
    {"ORG", "UPPER(ORG)"},          {"STREET", "UPPER(STREET)"},
    {"STREET2", "UPPER(STREET2)"},  {"CITY", "UPPER(CITY+STATE)"},
    {"STATE", "UPPER(STATE)"},      {"ZIP", "UPPER(ZIP)"},
    {"COUNTRY", "UPPER(COUNTRY)"},  {"PHONE", "UPPER(PHONE)"},
    {"PHONE2", "UPPER(PHONE2)"},    {"EMAIL", "UPPER(EMAIL)"},
    {"FAX", "UPPER(FAX)"},          {"USER1", "UPPER(USER1)"},
    {"USER2", "UPPER(USER2)"},      {"DATE", "UPPER(DATE)"},
    {"TAG", "UPPER(TAG)"},          {"CODES", "UPPER(CODES)"},
    {"PREFIX", "UPPER(PREFIX)"},    {"MIDDLE", "UPPER(MIDDLE)"},
    {"DELETED", "DELETED()"},       {"STATEZIP", "UPPER(STATE-ZIP)"},
    {"ISDEL", "ISDEL"},             {"NOTISDEL", "!ISDEL"},
};

std::unique_ptr<Table> openTable(const std::string& path) {
  std::unique_ptr<Table> t;
  Status s = Table::open(path, {}, &t);
  EXPECT_TRUE(s) << s.toString();
  return t;
}

void addTags(Table& t) {
  for (const auto& d : kAddressTags) {
    int order = 0;
    Status s = t.indexTag(d.name, d.expr, &order);
    ASSERT_TRUE(s) << d.name << ": " << s.toString();
    ASSERT_EQ(order, &d - kAddressTags + 1);
  }
}

// An address table of n generated records with the 26 tags.
std::string makeAddressFile(const TestDir& dir, uint64_t n, const std::string& name = "A.DBF") {
  std::string path = dir.file(name);
  EXPECT_TRUE(addrgen::writeDbf(path, addrgen::Generator(7), n));
  auto t = openTable(path);
  addTags(*t);
  return path;
}

void expectConsistent(Table& t) {
  std::vector<std::string> report;
  Status s = t.checkIndexes(&report);
  EXPECT_TRUE(s) << s.toString();
  for (const auto& line : report) ADD_FAILURE() << line;
}

// The LNAME key computed without the expression engine: the two fields'
// bytes through the code page's upper-case map.
std::string lnameKey(Table& t) {
  std::string_view rec = t.recordBytes();
  const FieldDef& l = t.fields()[t.fieldIndex("LNAME")];
  const FieldDef& f = t.fields()[t.fieldIndex("FNAME")];
  std::string key(rec.substr(l.offset, l.length));
  key += rec.substr(f.offset, f.length);
  for (auto& c : key) c = static_cast<char>(t.codePage().upper(static_cast<uint8_t>(c)));
  return key;
}

std::vector<uint32_t> walk(Table& t) {
  std::vector<uint32_t> out;
  for (Status s = t.goTop(); s && !t.eof(); s = t.skip(1)) out.push_back(t.recno());
  return out;
}

TEST(TableIndex, OrdersFollowTheRecords) {
  TestDir dir;
  auto t = openTable(makeAddressFile(dir, 3000));
  EXPECT_EQ(t->orderCount(), 26);
  EXPECT_EQ(t->tagArea("lname"), 2);
  EXPECT_EQ(t->tagArea("NOPE"), 0);
  EXPECT_EQ(t->tagName(26), "NOTISDEL");
  EXPECT_EQ(t->indexName(1), dir.file("A.CDX"));
  EXPECT_TRUE(t->header().tableFlags & dbf::kFlagStructuralIndex);

  // LNAME order: keys ascending, ties by record number, every record once.
  ASSERT_TRUE(t->setOrder(t->tagArea("LNAME")));
  std::vector<std::pair<std::string, uint32_t>> seen;
  for (Status s = t->goTop(); s && !t->eof(); s = t->skip(1))
    seen.emplace_back(lnameKey(*t), t->recno());
  ASSERT_EQ(seen.size(), 3000u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

  // Backwards gives the same records in reverse, with bof at the start.
  std::vector<uint32_t> back;
  for (Status s = t->goBottom(); s && !t->bof(); s = t->skip(-1)) back.push_back(t->recno());
  std::reverse(back.begin(), back.end());
  ASSERT_EQ(back.size(), seen.size());
  for (size_t i = 0; i < back.size(); ++i) ASSERT_EQ(back[i], seen[i].second);

  // Hidden deleted records drop out of the order too.
  t->setShowDeleted(false);
  uint32_t live = t->queryRecCount();
  EXPECT_LT(live, 3000u);
  EXPECT_EQ(walk(*t).size(), live);
  EXPECT_TRUE(t->queryOptimized());

  // Positions for a grid agree with navigation.
  std::vector<uint32_t> order = walk(*t);
  ASSERT_EQ(t->positionCount(), order.size());
  for (size_t i = 0; i < order.size(); i += 97) {
    EXPECT_EQ(t->recnoAtPosition(static_cast<uint32_t>(i)), order[i]);
    EXPECT_EQ(t->positionOf(order[i]), static_cast<int64_t>(i));
  }
  EXPECT_EQ(t->recnoAtPosition(static_cast<uint32_t>(order.size())), 0u);

  // Changing a record's key moves it; the cursor stays on it.
  ASSERT_TRUE(t->go(order[10]));
  ASSERT_TRUE(t->edit());
  ASSERT_TRUE(t->setText(t->fieldIndex("LNAME"), "Zzzz"));
  ASSERT_TRUE(t->post());
  uint32_t moved = t->recno();
  ASSERT_TRUE(t->skip(1));
  EXPECT_GE(lnameKey(*t).substr(0, 4), "ZZZZ");
  ASSERT_TRUE(t->goBottom());
  while (!t->bof() && lnameKey(*t).substr(0, 4) != "ZZZZ") ASSERT_TRUE(t->skip(-1));
  EXPECT_FALSE(t->bof());
  (void)moved;
  expectConsistent(*t);
}

TEST(TableIndex, SeeksAndScopes) {
  TestDir dir;
  auto t = openTable(makeAddressFile(dir, 2000));
  t->setShowDeleted(false);
  ASSERT_TRUE(t->setOrder(t->tagArea("LNAME")));
  const int lname = t->fieldIndex("LNAME");

  // A prefix seek lands on the first key starting with it.
  ASSERT_TRUE(t->seek("JO"));
  ASSERT_TRUE(t->found());
  EXPECT_EQ(lnameKey(*t).substr(0, 2), "JO");
  uint32_t first = t->recno();
  ASSERT_TRUE(t->skip(-1));
  EXPECT_TRUE(t->bof() || lnameKey(*t).substr(0, 2) < "JO");
  ASSERT_TRUE(t->go(first));

  // A miss: at end, or on the next greater key with soft seek.
  ASSERT_TRUE(t->seek("JOZZZZ"));
  EXPECT_FALSE(t->found());
  EXPECT_TRUE(t->eof());
  EXPECT_EQ(t->recno(), t->recordCount() + 1);
  t->setSoftSeek(true);
  ASSERT_TRUE(t->seek("JOZZZZ"));
  EXPECT_FALSE(t->found());
  ASSERT_FALSE(t->eof());
  EXPECT_GT(lnameKey(*t).substr(0, 6), "JOZZZZ");
  t->setSoftSeek(false);

  // With exact on the whole key must match: STATE "IL" matches only "IL".
  ASSERT_TRUE(t->setOrder(t->tagArea("STATE")));
  t->setExact(true);
  ASSERT_TRUE(t->seek("IL"));
  ASSERT_TRUE(t->found());
  std::string v;
  ASSERT_TRUE(t->getText(t->fieldIndex("STATE"), &v, true));
  for (auto& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(v, "IL");
  ASSERT_TRUE(t->seek("I"));
  EXPECT_FALSE(t->found());
  t->setExact(false);
  ASSERT_TRUE(t->seek("I"));
  EXPECT_TRUE(t->found());

  // A scope keeps navigation within its bounds.
  ASSERT_TRUE(t->setScope("IL", "IL"));
  uint32_t inScope = 0;
  for (Status s = t->goTop(); s && !t->eof(); s = t->skip(1), ++inScope) {
    ASSERT_TRUE(t->getText(t->fieldIndex("STATE"), &v, true));
    for (auto& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_EQ(v.substr(0, 2), "IL");
  }
  ASSERT_TRUE(t->setQuery("UPPER(STATE)=\"IL\""));
  ASSERT_TRUE(t->setScope("", ""));
  EXPECT_EQ(t->queryRecCount(), inScope);
  EXPECT_GT(inScope, 0u);

  // Seeking needs an order.
  ASSERT_TRUE(t->setOrder(0));
  EXPECT_EQ(t->seek("X").code(), Code::kState);
  (void)lname;
}

// A small view walked in an order starts and ends where walking the whole
// order and skipping what the view leaves out would, ties included.
TEST(TableIndex, SmallViewsWalkInOrderFromEitherEnd) {
  TestDir dir;
  const std::string path = makeAddressFile(dir, 6000);
  auto t = openTable(path);
  const char* queries[] = {
      "UPPER(LNAME)=\"JON\".and. !ISDEL",
      "UPPER(LNAME)=\"SMITH\"",
      "UPPER(ZIP)=\"606\" .and. !ISDEL",
      "UPPER(STATE)=\"IL\" .and. UPPER(LNAME)>=\"S\" .and. UPPER(LNAME)<\"T\"",
      "UPPER(LNAME)=\"NOBODY\"",
  };
  for (const char* tag : {"LNAME", "ZIP", "CITY", "NAME"}) {
    for (const char* q : queries) {
      SCOPED_TRACE(std::string(tag) + ": " + q);
      ASSERT_TRUE(t->setOrder(t->tagArea(tag)));
      // What the view should show, in order: the whole order, filtered.
      ASSERT_TRUE(t->setQuery(""));
      std::vector<uint32_t> all;
      for (Status s = t->goTop(); s && !t->eof(); s = t->skip(1)) all.push_back(t->recno());
      auto expr = std::unique_ptr<Expression>();
      ASSERT_TRUE(t->compile(q, &expr));
      std::vector<uint32_t> expected;
      for (uint32_t r : all) {
        ASSERT_TRUE(t->go(r));
        if (expr->evalLogical(t->context())) expected.push_back(r);
      }
      ASSERT_TRUE(t->setQuery(q));
      std::vector<uint32_t> forward, backward;
      for (Status s = t->goTop(); s && !t->eof(); s = t->skip(1)) forward.push_back(t->recno());
      for (Status s = t->goBottom(); s && !t->bof() && !t->eof(); s = t->skip(-1))
        backward.insert(backward.begin(), t->recno());
      EXPECT_EQ(forward, expected);
      EXPECT_EQ(backward, expected);
    }
  }
}

// The count of a view no tag answers is kept between calls; every change
// to the view, a record or the exact setting must show in the next count.
TEST(TableIndex, ScannedCountsFollowWritesViewsAndExact) {
  TestDir dir;
  auto t = openTable(makeAddressFile(dir, 500));
  ASSERT_TRUE(t->closeIndexes());
  auto counted = [&] { return uint32_t(walk(*t).size()); };
  ASSERT_TRUE(t->setQuery("\"Q\"$UPPER(CODES)"));
  const uint32_t before = t->queryRecCount();
  EXPECT_EQ(before, counted());
  ASSERT_TRUE(t->append());
  ASSERT_TRUE(t->setText(t->fieldIndex("CODES"), "q"));
  ASSERT_TRUE(t->post());
  EXPECT_EQ(t->queryRecCount(), before + 1);
  t->setShowDeleted(false);
  ASSERT_TRUE(t->goBottom());
  ASSERT_TRUE(t->markDeleted());
  EXPECT_EQ(t->queryRecCount(), counted());
  ASSERT_TRUE(t->setQuery("LNAME=\"S\""));
  t->setExact(false);
  const uint32_t prefix = t->queryRecCount();
  EXPECT_EQ(prefix, counted());
  t->setExact(true);
  EXPECT_EQ(t->queryRecCount(), counted());
  EXPECT_LT(t->queryRecCount(), prefix);
}

// The optimised view and a plain scan must agree on every query.
TEST(TableIndex, OptimisedViewsEqualAFullScan) {
  TestDir dir;
  const std::string path = makeAddressFile(dir, 4000);
  // The same records without an index: the table says it has one, the
  // file is not there, so everything is scanned.
  std::filesystem::create_directory(dir.file("plain"));
  std::filesystem::copy_file(path, dir.file("plain/A.DBF"));
  std::filesystem::copy_file(dir.file("A.FPT"), dir.file("plain/A.FPT"));
  auto indexed = openTable(path);
  auto plain = openTable(dir.file("plain/A.DBF"));
  ASSERT_TRUE(plain->structuralIndexMissing());
  EXPECT_EQ(plain->orderCount(), 0);

  const char* queries[] = {
      "!ISDEL",
      "ISDEL",
      "NOT ISDEL",
      "UPPER(LNAME)=\"JON\".and. !ISDEL",
      "UPPER(LNAME)=\"SMITH\"",
      "UPPER(LNAME)==\"SMITH\"",
      "UPPER(LNAME)=\"\"",
      "UPPER(LNAME)<\"C\" .or. UPPER(LNAME)>=\"W\"",
      "UPPER(LNAME)<=\"B\" and UPPER(FNAME)>\"M\"",
      "UPPER(LNAME)<>\"JONES\"",
      "((UPPER(STATE)=\"IL\").or.(UPPER(STATE)=\"WI\")) and UPPER(LNAME)=\"JON\".and. !ISDEL",
      "UPPER(ZIP)>=\"60000\".and. !ISDEL",
      "UPPER(ZIP)>\"6\" .and. UPPER(ZIP)<\"7\"",
      "\"C\"$UPPER(CODES).and. !ISDEL",
      "UPPER(STATE)=\"IL\" .and. \"A\"$UPPER(CODES)",
      "!(UPPER(STATE)=\"IL\")",
      "not (UPPER(STATE)=\"IL\" or UPPER(STATE)=\"CA\")",
      "!(\"C\"$CODES)",
      "DELETED()",
      ".NOT.DELETED() .AND. UPPER(TAG)=\"\"",
      "UPPER(LNAME-FNAME)=\"SMITHJ\"",
      "UPPER(CITY+STATE)=\"CHICAGO\"",
      "UPPER(STATE-ZIP)>=\"IL6\"",
      "UPPER(LNAME)=\"MÜLLER\" .or. UPPER(LNAME)=\"MÜ\"",
      "UPPER(DATE)<\"1990\" .and. UPPER(DATE)<>\"\"",
      "UPPER(LNAME)=\"JONESXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\"",
      "LNAME=\"Jon\"",
      "RECNO()<100 .and. !ISDEL",
      ".T.",
      ".F. .or. UPPER(ZIP)=\"9\"",
  };
  int optimised = 0;
  for (bool exact : {false, true}) {
    for (bool hide : {false, true}) {
      for (const char* q : queries) {
        SCOPED_TRACE(std::string(q) + (exact ? " exact" : "") + (hide ? " hiding deleted" : ""));
        for (Table* t : {indexed.get(), plain.get()}) {
          t->setExact(exact);
          t->setShowDeleted(!hide);
          ASSERT_TRUE(t->setQuery(q));
        }
        ASSERT_EQ(indexed->queryRecCount(), plain->queryRecCount());
        ASSERT_EQ(walk(*indexed), walk(*plain));
        optimised += indexed->queryOptimized();
      }
    }
  }
  EXPECT_GT(optimised, 80);

  // A view stays right as records change under it.
  indexed->setExact(false);
  plain->setExact(false);
  for (Table* t : {indexed.get(), plain.get()}) {
    ASSERT_TRUE(t->setQuery("UPPER(LNAME)=\"JON\".and. !ISDEL"));
    ASSERT_TRUE(t->go(5));
    ASSERT_TRUE(t->edit());
    ASSERT_TRUE(t->setText(t->fieldIndex("LNAME"), "Jonquil"));
    ASSERT_TRUE(t->setLogical(t->fieldIndex("ISDEL"), false));
    ASSERT_TRUE(t->post());
    ASSERT_TRUE(t->goTop());
    ASSERT_TRUE(t->skip(1));
    ASSERT_TRUE(t->markDeleted());
  }
  EXPECT_EQ(indexed->queryRecCount(), plain->queryRecCount());
  EXPECT_EQ(walk(*indexed), walk(*plain));
}

TEST(TableIndex, WritesPackAndZapKeepTagsConsistent) {
  TestDir dir;
  const std::string path = makeAddressFile(dir, 1500);
  auto t = openTable(path);
  addrgen::Generator gen(99);
  ASSERT_TRUE(addrgen::fillTable(t.get(), gen, 600, 5000));  // splits and wider entries
  for (uint32_t r = 3; r <= t->recordCount(); r += 11) {
    ASSERT_TRUE(t->go(r));
    if (r % 2) {
      ASSERT_TRUE(t->markDeleted());
    } else {
      ASSERT_TRUE(t->edit());
      ASSERT_TRUE(t->setText(t->fieldIndex("ZIP"), std::to_string(10000 + r)));
      ASSERT_TRUE(t->setText(t->fieldIndex("STATE"), "ZZ"));
      ASSERT_TRUE(t->post());
    }
  }
  ASSERT_TRUE(t->go(3));
  ASSERT_TRUE(t->recall());
  expectConsistent(*t);
  t->close();

  t = openTable(path);
  EXPECT_TRUE(t->indexTrusted());
  ASSERT_TRUE(t->setOrder(t->tagArea("ZIP")));
  uint32_t before = t->recordCount();
  ASSERT_TRUE(t->pack());
  EXPECT_LT(t->recordCount(), before);
  EXPECT_EQ(t->order(), t->tagArea("ZIP"));
  expectConsistent(*t);
  t->setShowDeleted(false);
  ASSERT_TRUE(t->setQuery("DELETED()"));
  EXPECT_EQ(t->queryRecCount(), 0u);

  std::vector<int> percents;
  ASSERT_TRUE(t->reindex([&](int p) {
    percents.push_back(p);
    return true;
  }));
  int runs = 0;
  for (size_t i = 0; i < percents.size(); ++i) {
    if (i == 0 || percents[i] < percents[i - 1]) ++runs;
    if (i + 1 == percents.size() || percents[i + 1] < percents[i]) EXPECT_EQ(percents[i], 100);
  }
  EXPECT_EQ(runs, 26);
  expectConsistent(*t);

  ASSERT_TRUE(t->zap());
  EXPECT_EQ(t->recordCount(), 0u);
  EXPECT_EQ(t->orderCount(), 26);
  expectConsistent(*t);
  ASSERT_TRUE(addrgen::fillTable(t.get(), gen, 50));
  expectConsistent(*t);
}

// A write passes over the tags whose key bytes it left alone: the memo
// alone, one column, the deletion flag, and a column written with the same
// text each leave every tag exactly matching the records.
TEST(TableIndex, WritesTouchOnlyTheTagsOfTheBytesTheyChange) {
  TestDir dir;
  const std::string path = makeAddressFile(dir, 400);
  auto t = openTable(path);
  const int city = t->fieldIndex("CITY");
  const int lname = t->fieldIndex("LNAME");
  for (uint32_t r = 1; r <= t->recordCount(); ++r) {
    ASSERT_TRUE(t->go(r));
    switch (r % 4) {
      case 0:
        ASSERT_TRUE(t->edit());
        ASSERT_TRUE(t->setMemo(t->fieldIndex("MEMO"), "note " + std::to_string(r)));
        ASSERT_TRUE(t->post());
        break;
      case 1:
        ASSERT_TRUE(t->edit());
        ASSERT_TRUE(t->setText(city, "Town " + std::to_string(r % 7)));
        ASSERT_TRUE(t->post());
        break;
      case 2:
        ASSERT_TRUE(t->markDeleted(r % 8 == 2));
        break;
      case 3: {
        std::string same;
        ASSERT_TRUE(t->getText(lname, &same));
        ASSERT_TRUE(t->edit());
        ASSERT_TRUE(t->setText(lname, same));
        ASSERT_TRUE(t->post());
        break;
      }
    }
  }
  expectConsistent(*t);
  ASSERT_TRUE(t->setOrder(t->tagArea("CITY")));
  ASSERT_TRUE(t->seek("TOWN 3"));
  std::string found;
  ASSERT_TRUE(t->getText(city, &found, true));
  EXPECT_EQ(found, "Town 3");
}

TEST(TableIndex, MissingOrForeignIndexes) {
  TestDir dir;
  const std::string path = makeAddressFile(dir, 200);
  std::filesystem::remove(dir.file("A.CDX"));
  auto t = openTable(path);
  EXPECT_TRUE(t->structuralIndexMissing());
  EXPECT_EQ(t->tagArea("LNAME"), 0);
  addTags(*t);  // building the tags again makes a new index file
  EXPECT_FALSE(t->structuralIndexMissing());
  expectConsistent(*t);

  // A CDX that is not an index at all: the table still opens, without tags.
  t->close();
  testing::writeFile(dir.file("A.CDX"), std::string(2048, 'x'));
  t = openTable(path);
  EXPECT_EQ(t->orderCount(), 0);
  EXPECT_TRUE(t->structuralIndexMissing());
}

// All tags made in one pass hold what tags made one at a time hold, in
// place of any index there was; a refused set leaves the old index working.
TEST(TableIndex, OnePassIndexReplacesTheOldOne) {
  TestDir dir;
  const std::string path = makeAddressFile(dir, 900);
  auto t = openTable(path);
  ASSERT_TRUE(t->go(1));
  ASSERT_TRUE(t->markDeleted());  // for the DELETED() tag
  ASSERT_TRUE(t->go(5));
  ASSERT_TRUE(t->markDeleted());
  std::vector<std::pair<std::string, std::string>> tags;
  for (const auto& d : kAddressTags) tags.emplace_back(d.name, d.expr);

  // One tag named twice, then a key that does not compile: nothing changes.
  for (auto bad : {std::pair<std::string, std::string>{"zip", "UPPER(ZIP)"},
                   std::pair<std::string, std::string>{"ODD", "UPPER(NOSUCH)"}}) {
    auto withBad = tags;
    withBad.push_back(bad);
    EXPECT_FALSE(t->createIndex(withBad));
    EXPECT_EQ(t->orderCount(), 26);
    EXPECT_FALSE(std::filesystem::exists(dir.file("A.CDX.new")));
  }
  int one = 0;
  ASSERT_TRUE(t->indexTag("EXTRA", "UPPER(CITY)", &one));
  ASSERT_TRUE(t->setOrder(t->tagArea("ZIP")));

  std::vector<int> percents;
  ASSERT_TRUE(t->createIndex(tags, [&](int p) {
    percents.push_back(p);
    return true;
  }));
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(percents.back(), 100);
  ASSERT_EQ(t->orderCount(), 26);
  EXPECT_EQ(t->tagArea("EXTRA"), 0);
  for (const auto& d : kAddressTags) EXPECT_EQ(t->tagArea(d.name), &d - kAddressTags + 1);
  EXPECT_EQ(t->order(), t->tagArea("ZIP"));  // the selected order stays selected
  EXPECT_TRUE(t->indexTrusted());
  expectConsistent(*t);
  t->close();

  // The file left behind is the table's own index, read afresh.
  t = openTable(path);
  EXPECT_EQ(t->orderCount(), 26);
  EXPECT_FALSE(t->structuralIndexMissing());
  expectConsistent(*t);
  t->setShowDeleted(true);
  ASSERT_TRUE(t->setOrder(t->tagArea("DELETED")));
  ASSERT_TRUE(t->goBottom());
  EXPECT_TRUE(t->deleted());  // deleted records sort last on DELETED()
}

TEST(TableIndex, CustomIdxHoldsWhatItsMakerAdds) {
  TestDir dir;
  auto t = openTable(makeAddressFile(dir, 300));
  int order = 0;
  ASSERT_TRUE(t->createCustomIdx(dir.file("PICK.IDX"), "UPPER(ZIP)", &order));
  EXPECT_EQ(order, 27);
  EXPECT_EQ(t->order(), 27);
  ASSERT_TRUE(t->setOrder(0));
  for (uint32_t r : {250u, 7u, 120u}) {
    ASSERT_TRUE(t->go(r));
    ASSERT_TRUE(t->setOrder(order));
    ASSERT_TRUE(t->keyAdd());
    ASSERT_TRUE(t->setOrder(0));
  }
  ASSERT_TRUE(t->setOrder(order));
  std::vector<uint32_t> got = walk(*t);
  ASSERT_EQ(got.size(), 3u);
  std::string a, b;
  ASSERT_TRUE(t->go(got[0]));
  ASSERT_TRUE(t->getText(t->fieldIndex("ZIP"), &a));
  ASSERT_TRUE(t->go(got[2]));
  ASSERT_TRUE(t->getText(t->fieldIndex("ZIP"), &b));
  EXPECT_LE(a, b);
  ASSERT_TRUE(t->closeIdx(order, true));
  EXPECT_EQ(t->orderCount(), 26);
  EXPECT_FALSE(std::filesystem::exists(dir.file("PICK.IDX")));
}

// A writer with 26 tags killed at random moments: every committed record is
// there and the index is either consistent or reported as not trusted.
TEST(TableIndexCrash, KilledWriterNeverLeavesASilentlyWrongIndex) {
  for (int round = 0; round < 4; ++round) {
    TestDir dir;
    const std::string path = makeAddressFile(dir, 100);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      std::unique_ptr<Table> t;
      if (!Table::open(path, {}, &t)) _exit(2);
      addrgen::Generator gen(3);
      addrgen::FieldMap map = addrgen::mapFields(*t);
      for (uint32_t i = 0;; ++i) {
        if (!addrgen::appendRecord(t.get(), map, gen.generate(i))) _exit(3);
        uint32_t n = t->recordCount();
        if (write(fds[1], &n, sizeof n) != sizeof n) _exit(4);
      }
    }
    close(fds[1]);
    // Let the writer get going (however busy the machine), then kill it at
    // a moment that differs from round to round.
    uint32_t last = 0, v;
    while (last < 100 + 40 * static_cast<uint32_t>(round) &&
           read(fds[0], &v, sizeof v) == sizeof v)
      last = v;
    usleep(1000 + round * 7000);
    kill(pid, SIGKILL);
    int status;
    waitpid(pid, &status, 0);
    while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
    close(fds[0]);
    ASSERT_GT(last, 100u);

    auto t = openTable(path);
    EXPECT_GE(t->recordCount(), last);
    std::vector<std::string> report;
    Status s = t->checkIndexes(&report);
    if (t->indexTrusted()) EXPECT_TRUE(s) << s.toString();
    EXPECT_FALSE(t->indexTrusted());  // it was changed and never closed
    if (round % 2) {
      ASSERT_TRUE(t->reindex());
    } else {
      // What the program does to rebuild: drop the index file, make the tags anew.
      std::string cdx = t->indexName(1);
      ASSERT_TRUE(t->closeIndexes());
      std::filesystem::remove(cdx);
      addTags(*t);
    }
    EXPECT_TRUE(t->indexTrusted());
    expectConsistent(*t);
    t->close();
    EXPECT_TRUE(openTable(path)->indexTrusted());
  }
}

}  // namespace
}  // namespace xbase
