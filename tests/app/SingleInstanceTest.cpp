#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "app/SingleInstance.h"
#include "support/ScopedEnvironment.h"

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
    const QString lock = runtime.filePath("rollavox/rollavox.lock");
    for (int i = 0; i < 100 && !QFile::exists(lock); ++i) {
        QThread::msleep(50);
    }
    ASSERT_TRUE(QFile::exists(lock));

    QProcess second;
    second.start(QStringLiteral(ROLLAVOX_BINARY), {});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}

TEST(SingleInstanceWithoutRuntimeFolder, LocksInItsOwnFolderSoAPlantedLockCannotBlockIt) {
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    testing::ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    testing::ScopedEnvironment temp("TMPDIR", shared.path().toStdString());
    // Another user's lock at the obvious name in the shared folder.
    QFile planted(shared.filePath("rollavox.lock"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("1\nrollavox\nhost\n");
    planted.close();

    SingleInstance first;
    EXPECT_TRUE(first.Acquire());
    SingleInstance second;
    EXPECT_FALSE(second.Acquire());
    const QFileInfo folder(shared.filePath(QStringLiteral("rollavox-%1").arg(::geteuid())));
    EXPECT_TRUE(folder.isDir());
    EXPECT_EQ(folder.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                      QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup),
              QFile::Permissions());
}

}  // namespace
}  // namespace rollavox
