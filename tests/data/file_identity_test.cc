// Whether two names are the same file: by the file itself, whatever the
// names look like.
#include "data/file_identity.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>

#include "support/test_dir.h"

namespace data {
namespace {

TEST(FileIdentity, KnowsAFileUnderAnyOfItsNames) {
  xbase::testing::TestDir dir;
  const QString base = QString::fromStdString(dir.path());
  const QString a = base + "/a.dbf";
  const QString b = base + "/b.dbf";
  xbase::testing::writeFile(a.toStdString(), "a");
  xbase::testing::writeFile(b.toStdString(), "a");
  ASSERT_TRUE(QFile::link(a, base + "/soft.dbf"));
  ASSERT_EQ(::link(a.toLocal8Bit().constData(), (base + "/hard.dbf").toLocal8Bit().constData()), 0);
  struct Case {
    QString other;
    bool same;
  };
  const Case cases[] = {
      {a, true},
      {base + "/./a.dbf", true},
      {base + "/soft.dbf", true},
      {base + "/hard.dbf", true},
      {b, false},  // the same bytes are not the same file
      {base + "/A.DBF", false},
      {base + "/missing.dbf", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(sameFile(a, c.other), c.same) << c.other.toStdString();
}

}  // namespace
}  // namespace data
