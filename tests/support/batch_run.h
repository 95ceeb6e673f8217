// quillpost-batch run as a script runs it: the real program in a program
// folder of the test's own (set up on its first run with the shipped tables
// and the sample file), its exit code and its messages. Tests that use it
// are given QP_BATCH_TOOL and QP_SHARE_DIR by the build.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

struct BatchRun {
  int exitCode;
  QString messages;
};

inline BatchRun runBatch(const QString& home, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QUILLPOST_HOME", home);
  env.insert("QUILLPOST_SHARE", QP_SHARE_DIR);
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(home);
  p.start(QP_BATCH_TOOL, args);
  EXPECT_TRUE(p.waitForFinished(120000));
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace testsupport
