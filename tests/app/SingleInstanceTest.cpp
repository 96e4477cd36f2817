#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "app/SingleInstance.h"

namespace rollavox {
namespace {

class PrivateRuntimeFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved); }

    QTemporaryDir runtime;
    QByteArray saved;
};

TEST_F(PrivateRuntimeFolder, OnlyOneHolderAtATime) {
    auto first = std::make_unique<SingleInstance>();
    EXPECT_TRUE(first->Acquire());
    SingleInstance second;
    EXPECT_FALSE(second.Acquire());
    first.reset();
    SingleInstance third;
    EXPECT_TRUE(third.Acquire());
}

TEST_F(PrivateRuntimeFolder, ASecondRunningCopyEndsAtOnceAndSilently) {
    QProcess first;
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(QStringLiteral(ROLLAVOX_BINARY), {});
    ASSERT_TRUE(first.waitForStarted());
    // The first copy is up once it holds its lock.
    for (int i = 0; i < 100 && !QFile::exists(runtime.filePath("rollavox.lock")); ++i) {
        QThread::msleep(50);
    }
    ASSERT_TRUE(QFile::exists(runtime.filePath("rollavox.lock")));

    QProcess second;
    second.start(QStringLiteral(ROLLAVOX_BINARY), {});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}

}  // namespace
}  // namespace rollavox
