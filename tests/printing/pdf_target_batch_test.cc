// The PDF file of a print run named on quillpost-batch's command line when
// it is no plain file: a FIFO a script reads is written in place and stays a
// FIFO, and a link keeps pointing where it did while the file it names gets
// the pages. A device such as /dev/full is written in place like the FIFO.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/batch_run.h"
#include "support/fifo_reader.h"

namespace printing {
namespace {

class PdfTargetBatchTest : public ::testing::Test {
 protected:
  testsupport::BatchRun labelsTo(const QString& pdf) {
    return testsupport::runBatch(home.path(), {"labels", "--file", "SAMPLE.DBF", "--template",
                                               "Avery 5160  Address", "--all", "--pdf", pdf});
  }
  QTemporaryDir home;
};

TEST_F(PdfTargetBatchTest, AFifoIsWrittenInPlace) {
  const QString fifo = home.filePath("pipe.pdf");
  testsupport::FifoReader reader(fifo);
  ASSERT_TRUE(reader.made());
  const testsupport::BatchRun run = labelsTo(fifo);
  const QByteArray piped = reader.finish();
  EXPECT_EQ(run.exitCode, 0) << run.messages.toStdString();
  EXPECT_TRUE(reader.stillFifo());
  EXPECT_TRUE(piped.startsWith("%PDF")) << piped.left(40).toStdString();
  EXPECT_TRUE(piped.trimmed().endsWith("%%EOF"));
}

TEST_F(PdfTargetBatchTest, ALinkKeepsPointingAtItsFile) {
  const QString real = home.filePath("real.pdf");
  const QString link = home.filePath("link.pdf");
  {
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("older");
  }
  ASSERT_TRUE(QFile::link(real, link));
  const testsupport::BatchRun run = labelsTo(link);
  EXPECT_EQ(run.exitCode, 0) << run.messages.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
  QFile f(real);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

}  // namespace
}  // namespace printing
