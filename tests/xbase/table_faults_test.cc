// Failing writes and killed processes: whatever happens, the table opens
// afterwards with every record that was committed before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "support/fault_env.h"
#include "support/test_dir.h"
#include "xbase/table.h"

namespace xbase {
namespace {

using testing::Fault;
using testing::FaultEnv;
using testing::TestDir;

FieldList fields() {
  return {{"NAME", FieldType::kCharacter, 12},
          {"N", FieldType::kNumeric, 6},
          {"NOTES", FieldType::kMemo, 10}};
}

std::string nameOf(int i) {
  return "R" + std::to_string(i);
}
std::string memoOf(int i) {
  return i % 3 ? std::string(50 + i * 7, 'a' + i % 26) : "";
}

void addRecord(Table& t, int i) {
  ASSERT_TRUE(t.append());
  ASSERT_TRUE(t.setText(0, nameOf(i)));
  ASSERT_TRUE(t.setNumber(1, i));
  ASSERT_TRUE(t.setMemo(2, memoOf(i)));
  Status s = t.post();
  ASSERT_TRUE(s) << s.toString();
}

// Checks record r holds the values addRecord(r) wrote (or, for an edited
// record, the edit's values). Returns false on any mismatch.
bool recordIsWhole(Table& t, uint32_t r, int expect, bool allowEdited = false) {
  if (!t.go(r)) return false;
  std::string name, memo;
  if (!t.getText(0, &name, true) || !t.getMemo(2, &memo)) return false;
  if (allowEdited && name == "EDITED") return memo == "edited memo text";
  return name == nameOf(expect) && memo == memoOf(expect) && t.getNumber(1) == expect;
}

struct Fixture {
  TestDir dir;
  std::string path = dir.file("F.DBF");
  Fixture() {
    EXPECT_TRUE(Table::create(path, fields()));
    std::unique_ptr<Table> t;
    EXPECT_TRUE(Table::open(path, {}, &t));
    for (int i = 1; i <= 5; ++i) addRecord(*t, i);
    EXPECT_TRUE(t->go(2));
    EXPECT_TRUE(t->markDeleted());
  }
};

enum class Action { kAppend, kAppendWithMemo, kEdit, kPack, kZapless };

Status runAction(Table& t, Action a) {
  switch (a) {
    case Action::kAppend:
    case Action::kAppendWithMemo: {
      Status s = t.append();
      if (s) s = t.setText(0, nameOf(6));
      if (s) s = t.setNumber(1, 6);
      if (s && a == Action::kAppendWithMemo) s = t.setMemo(2, "a new memo for six");
      if (s) s = t.post();
      return s;
    }
    case Action::kEdit: {
      Status s = t.go(3);
      if (s) s = t.edit();
      if (s) s = t.setText(0, "EDITED");
      if (s) s = t.setMemo(2, "edited memo text");
      if (s) s = t.post();
      return s;
    }
    case Action::kPack:
    case Action::kZapless:
      return t.pack();
  }
  return Status::ok();
}

TEST(TableFaults, EveryFailingWriteLeavesCommittedRecords) {
  const Action actions[] = {Action::kAppend, Action::kAppendWithMemo, Action::kEdit, Action::kPack};
  const Fault faults[] = {Fault::kError, Fault::kShortWrite, Fault::kDiskFull};
  for (Action action : actions) {
    for (Fault fault : faults) {
      for (int k = 1;; ++k) {
        SCOPED_TRACE("action " + std::to_string(int(action)) + ", fault " +
                     std::to_string(int(fault)) + " at operation " + std::to_string(k));
        Fixture fx;
        FaultEnv env;
        OpenOptions o;
        o.env = &env;
        std::unique_ptr<Table> t;
        ASSERT_TRUE(Table::open(fx.path, o, &t));
        env.failAt(k, fault);
        Status s = runAction(*t, action);
        bool fired = env.fired();
        if (fired) {
          EXPECT_FALSE(s) << "a failed write was reported as success";
        }
        t.reset();
        env.disarm();

        ASSERT_TRUE(Table::open(fx.path, {}, &t)) << "the table no longer opens";
        bool packed = t->recordCount() == 4 && action == Action::kPack;
        for (int i = 1, r = 1; i <= 5; ++i) {
          if (packed && i == 2) continue;
          EXPECT_TRUE(recordIsWhole(*t, r, i, action == Action::kEdit)) << "record " << r;
          ++r;
        }
        if (!packed) {
          ASSERT_TRUE(t->go(2));
          EXPECT_TRUE(t->deleted());
        }
        EXPECT_LE(t->recordCount(), 6u);
        if (!fired) {
          EXPECT_TRUE(s) << s.toString();
          break;
        }
        ASSERT_LT(k, 200) << "the action never completes";
      }
    }
  }
}

// A child process appends and edits in a loop and reports each committed
// append through a pipe; it is killed at a random moment. The table must open
// with every reported record, and never count more than it holds.
TEST(TableCrash, KilledWriterLosesNothingCommitted) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 6; ++round) {
    TestDir dir;
    const std::string path = dir.file("C.DBF");
    ASSERT_TRUE(Table::create(path, fields()));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      std::unique_ptr<Table> t;
      if (!Table::open(path, {}, &t)) _exit(2);
      for (int i = 1;; ++i) {
        if (!t->append() || !t->setText(0, nameOf(i)) || !t->setNumber(1, i) ||
            !t->setMemo(2, memoOf(i)) || !t->post())
          _exit(3);
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        if (i % 7 == 0) {  // rewrite an earlier record with its own values
          int back = 1 + i / 2;
          if (!t->go(back) || !t->edit() || !t->setText(0, nameOf(back)) ||
              !t->setMemo(2, memoOf(back)) || !t->post())
            _exit(5);
        }
      }
    }
    close(fds[1]);
    // Wait for the first appends whatever the load, then kill at a random moment.
    int last = 0, v;
    while (last < 5 && read(fds[0], &v, sizeof v) == sizeof v) last = v;
    usleep(1000 + rng() % 100000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
    close(fds[0]);

    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(path, {}, &t));
    EXPECT_FALSE(t->countWasRepaired());
    ASSERT_GE(t->recordCount(), static_cast<uint32_t>(last));
    ASSERT_LE(t->recordCount(), static_cast<uint32_t>(last) + 1);
    for (uint32_t r = 1; r <= t->recordCount(); ++r)
      ASSERT_TRUE(recordIsWhole(*t, r, static_cast<int>(r))) << "record " << r << " of " << last;
    EXPECT_GT(last, 0);
  }
}

// A pack killed at each of its steps: the next open finds either the old
// table or the packed one, each with its own memo file, never a mix.
TEST(TableCrash, PackKilledAtEveryStepRollsForward) {
  for (int k = 1;; ++k) {
    SCOPED_TRACE("killed at operation " + std::to_string(k));
    Fixture fx;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      FaultEnv env;
      OpenOptions o;
      o.env = &env;
      std::unique_ptr<Table> t;
      if (!Table::open(fx.path, o, &t)) _exit(2);
      env.failAt(k, Fault::kCrash);
      _exit(t->pack() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(fx.path, {}, &t));
    bool packed = t->recordCount() == 4;
    for (int i = 1, r = 1; i <= 5; ++i) {
      if (packed && i == 2) continue;
      EXPECT_TRUE(recordIsWhole(*t, r++, i));
    }
    EXPECT_FALSE(std::filesystem::exists(fx.path + ".swap"));
    EXPECT_FALSE(std::filesystem::exists(fx.path + ".new"));
    if (WEXITSTATUS(status) != 99) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_TRUE(packed);
      break;
    }
    ASSERT_LT(k, 100);
  }
}

// A table with the fixture's records, two of them holding memo text, and a
// tag, as the pack of a program's file has them.
struct IndexedFixture : Fixture {
  IndexedFixture() {
    std::unique_ptr<Table> t;
    EXPECT_TRUE(Table::open(path, {}, &t));
    int order = 0;
    EXPECT_TRUE(t->indexTag("NAME", "UPPER(NAME)", &order));
  }
};

// A pack of an IndexedFixture's table through a FaultEnv, with a hook armed
// at operation k.
struct HookedPack {
  IndexedFixture fx;
  FaultEnv env;
  std::unique_ptr<Table> table;
  HookedPack(int k, std::function<void()> hook) {
    OpenOptions o;
    o.env = &env;
    EXPECT_TRUE(Table::open(fx.path, o, &table));
    env.setHook(std::move(hook));
    env.failAt(k, Fault::kHook);
  }
};

// Opens the table and checks it holds the five records, or the four the
// pack keeps, each whole, with an index that matches them.
void expectWholeTable(const std::string& path, uint32_t count) {
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::open(path, {}, &t));
  ASSERT_EQ(t->recordCount(), count);
  for (int i = 1, r = 1; i <= 5; ++i) {
    if (count == 4 && i == 2) continue;
    EXPECT_TRUE(recordIsWhole(*t, r++, i));
  }
  std::vector<std::string> report;
  EXPECT_TRUE(t->checkIndexes(&report)) << (report.empty() ? "" : report.front());
  ASSERT_TRUE(t->setOrder(t->tagArea("NAME")));
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(t->seek(nameOf(i)));
    EXPECT_EQ(t->found(), count == 5 || i != 2) << nameOf(i);
  }
}

// Another process opens the table at each step of a pack. The table is in
// use all along: the other open is refused and touches none of the pack's
// files, and the pack ends with the packed table and its matching index.
TEST(TableRace, OpenDuringAPackLeavesThePackAlone) {
  for (int k = 1;; ++k) {
    SCOPED_TRACE("other open at operation " + std::to_string(k));
    Status other;
    // The hook runs during the pack, when run is long built.
    HookedPack run(k, [&] {
      std::unique_ptr<Table> second;
      other = Table::open(run.fx.path, {}, &second);
    });
    std::unique_ptr<Table>& t = run.table;
    ASSERT_TRUE(t);
    Status s = t->pack();
    EXPECT_TRUE(s) << s.toString();
    const bool fired = run.env.fired();
    if (fired) {
      EXPECT_EQ(other.code(), Code::kInUse) << other.toString();
    }
    EXPECT_TRUE(t->indexTrusted());
    t.reset();
    expectWholeTable(run.fx.path, 4);
    if (!fired) break;
    ASSERT_LT(k, 100);
  }
}

// Something outside the engine removes the pack's new files before they
// replace the table: the pack fails and says so, and the table is the old
// one with its own index.
TEST(TableRace, PackWhoseNewFilesAreRemovedFailsAndKeepsTheTable) {
  int failures = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE("new files removed at operation " + std::to_string(k));
    bool removed = false;
    // The hook runs during the pack, when run is long built.
    HookedPack run(k, [&] {
      const IndexedFixture& fx = run.fx;
      // Only before the renames begin: the memo file is renamed first.
      const std::string marker = fx.path + ".swap";
      if (std::filesystem::exists(marker) && !std::filesystem::exists(fx.dir.file("F.FPT.new")))
        return;
      for (const char* ext : {"DBF", "FPT", "CDX"}) {
        removed = std::filesystem::remove(fx.dir.file(std::string("F.") + ext + ".new")) || removed;
      }
    });
    ASSERT_TRUE(run.table);
    Status s = run.table->pack();
    const bool fired = run.env.fired();
    if (removed) {
      ++failures;
      EXPECT_FALSE(s) << "a pack without its new files was reported as done";
      // The message names the missing file.
      EXPECT_NE(s.message().find(".new"), std::string::npos) << s.toString();
    } else {
      EXPECT_TRUE(s) << s.toString();
    }
    run.table.reset();
    expectWholeTable(run.fx.path, removed ? 5 : 4);
    EXPECT_FALSE(std::filesystem::exists(run.fx.path + ".swap"));
    if (!fired) break;
    ASSERT_LT(k, 100);
  }
  EXPECT_GT(failures, 3);
}

}  // namespace
}  // namespace xbase

namespace xbase {
namespace {

// Block appends as an import makes them: a child appends records with
// memos in blocks and reports the count each time a block has gone to the
// file; it is killed at a random moment. Every reported record must be
// there whole, and the header never counts a record the file lacks.
TEST(TableCrash, KilledBlockAppendKeepsEveryWrittenBlock) {
  std::mt19937 rng(777);
  for (int round = 0; round < 4; ++round) {
    TestDir dir;
    const std::string path = dir.file("B.DBF");
    ASSERT_TRUE(Table::create(path, fields()));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      std::unique_ptr<Table> t;
      if (!Table::open(path, {}, &t) || !t->beginBlockAppend()) _exit(2);
      // Short memos: a block holds tens of thousands of records.
      for (int i = 1;; ++i) {
        if (!t->append() || !t->setText(0, nameOf(i)) || !t->setNumber(1, i) ||
            !t->setMemo(2, "memo " + std::to_string(i)) || !t->post())
          _exit(3);
        if (t->pendingBlockRecords() == 0 && write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
      }
    }
    close(fds[1]);
    int last = 0, v;
    while (last == 0 && read(fds[0], &v, sizeof v) == sizeof v) last = v;
    usleep(1000 + rng() % 200000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
    close(fds[0]);

    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(path, {}, &t));
    EXPECT_FALSE(t->countWasRepaired()) << "the count was ahead of the records";
    ASSERT_GE(t->recordCount(), static_cast<uint32_t>(last));
    for (uint32_t r = 1; r <= t->recordCount(); ++r) {
      std::string name, memo;
      ASSERT_TRUE(t->go(r));
      ASSERT_TRUE(t->getText(0, &name, true));
      ASSERT_TRUE(t->getMemo(2, &memo));
      ASSERT_EQ(name, nameOf(int(r)));
      ASSERT_EQ(memo, "memo " + std::to_string(r));
      ASSERT_EQ(t->getNumber(1), double(r));
    }
    EXPECT_GT(last, 0);
  }
}

// A block that cannot be written is reported, and the file keeps every
// record before it and opens with a count that matches.
TEST(TableFaults, FailingBlockWriteKeepsTheRecordsBeforeIt) {
  for (Fault fault : {Fault::kError, Fault::kShortWrite, Fault::kDiskFull}) {
    SCOPED_TRACE("fault " + std::to_string(int(fault)));
    Fixture fx;
    FaultEnv env;
    OpenOptions o;
    o.env = &env;
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(fx.path, o, &t));
    ASSERT_TRUE(t->beginBlockAppend());
    // Records without memos: nothing reaches the file until the block goes.
    for (int i = 6; i <= 105; ++i) {
      ASSERT_TRUE(t->append());
      ASSERT_TRUE(t->setText(0, nameOf(i)));
      ASSERT_TRUE(t->post());
    }
    EXPECT_EQ(t->pendingBlockRecords(), 100u);
    env.failAt(1, fault);
    EXPECT_FALSE(t->endBlockAppend()) << "a failed block was reported as written";
    EXPECT_EQ(t->recordCount(), 5u);
    t.reset();
    env.disarm();
    ASSERT_TRUE(Table::open(fx.path, {}, &t));
    EXPECT_FALSE(t->countWasRepaired());
    EXPECT_EQ(t->recordCount(), 5u);
    for (uint32_t r = 1; r <= 5; ++r) EXPECT_TRUE(recordIsWhole(*t, r, int(r))) << r;
  }
}

// While appending in blocks the table reads as usual: the pending records
// are written before any other record is read.
TEST(TableBlockAppend, PendingRecordsReadLikeWrittenOnes) {
  Fixture fx;
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::open(fx.path, {}, &t));
  ASSERT_TRUE(t->beginBlockAppend());
  for (int i = 6; i <= 40; ++i) addRecord(*t, i);
  EXPECT_EQ(t->pendingBlockRecords(), 35u);
  EXPECT_EQ(t->recordCount(), 40u);
  for (uint32_t r : {40u, 1u, 17u, 6u}) EXPECT_TRUE(recordIsWhole(*t, r, int(r))) << r;
  EXPECT_EQ(t->pendingBlockRecords(), 0u);
  addRecord(*t, 41);
  ASSERT_TRUE(t->endBlockAppend());
  EXPECT_FALSE(t->blockAppending());
  t.reset();
  ASSERT_TRUE(Table::open(fx.path, {}, &t));
  EXPECT_EQ(t->recordCount(), 41u);
  EXPECT_EQ(t->recoveredRecords(), 0u);
  for (uint32_t r = 1; r <= 41; ++r) {
    if (r != 2) {
      EXPECT_TRUE(recordIsWhole(*t, r, int(r))) << r;
    }
  }
}

}  // namespace
}  // namespace xbase
