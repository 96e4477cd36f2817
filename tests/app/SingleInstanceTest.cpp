#include <gtest/gtest.h>

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/SingleInstance.h"
#include "sound/devices/PulseServer.h"
#include "support/PollFor.h"
#include "support/ScopedEnvironment.h"
#include "support/SmfBuilder.h"
#include "support/TempFolder.h"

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

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Two copies of the built program on the offscreen platform, with a sound server playing into
// nowhere so the first copy starts without a question. A MIDI song that a copy opens becomes a
// roll in the song folder, which is how the test sees that it was opened, and by which copy.
class TwoCopies : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto started = pulse.Start();
        if (!started.failure.empty()) {
            GTEST_SKIP() << started.failure;
        }
        testing::SmfBuilder smf(1, 480);
        smf.AddTrack().TrackName(0, "Greeting").Tempo(0, 500000);
        smf.AddTrack().Lyric(0, "Hel").NoteOn(0, 0, 72).NoteOff(480, 0, 72);
        const testing::Bytes bytes = smf.Build();
        songs.Write("greeting.mid", std::string(bytes.begin(), bytes.end()));
    }
    void TearDown() override {
        for (QProcess* copy : {&first, &second}) {
            copy->kill();
            copy->waitForFinished();
        }
    }

    // A copy started in the songs' folder, so a song may be named relative to it.
    static void Run(QProcess& copy, const QStringList& arguments, const fs::path& folder) {
        copy.setWorkingDirectory(QString::fromStdString(folder.string()));
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(QStringLiteral(ROLLAVOX_BINARY), arguments);
        ASSERT_TRUE(copy.waitForStarted());
    }
    // The first copy is ready for later ones once it listens.
    bool Listening() const {
        return testing::PollFor(10s, [this] { return fs::exists(Folder() / "rollavox.socket"); });
    }
    bool Opened(const char* roll) const {
        return testing::PollFor(10s,
                                [&] { return fs::exists(dataHome / "rollavox/songs" / roll); });
    }
    fs::path Folder() const { return pulse.runtimeFolder() / "rollavox"; }

    devices::testing::PulseServer pulse;
    testing::TempFolder dataHome;
    testing::ScopedEnvironment data{"XDG_DATA_HOME", dataHome.path().string()};
    testing::TempFolder songs;
    QProcess first;
    QProcess second;
};

TEST_F(TwoCopies, ASongNamedToASecondCopyOpensInTheFirst) {
    Run(first, {}, dataHome.path());
    ASSERT_TRUE(Listening()) << first.readAll().toStdString();
    // Only the user can enter the folder of the lock and the socket.
    EXPECT_EQ(fs::status(Folder()).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);

    Run(second, {QStringLiteral("greeting.mid")}, songs.path());
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAll().isEmpty());
    EXPECT_TRUE(Opened("greeting.rvx"));
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(TwoCopies, ASongNamedWhenNoneRunsOpensAtTheStart) {
    Run(first, {QStringLiteral("greeting.mid")}, songs.path());
    EXPECT_TRUE(Opened("greeting.rvx"));
    EXPECT_EQ(first.state(), QProcess::Running);
}

// What is not a whole message of the program, or goes on too long, is dropped, and the copy
// still answers the next one.
TEST_F(TwoCopies, TheRunningCopyIgnoresGarbage) {
    Run(first, {}, dataHome.path());
    ASSERT_TRUE(Listening());
    const QString socketPath = QString::fromStdString((Folder() / "rollavox.socket").string());
    for (const QByteArray& garbage :
         {QByteArray("OPEN relative.mid\n"), QByteArray("\x00\xff\n"), QByteArray(100000, 'x'),
          QByteArray("OPEN " + QByteArray::fromStdString((songs / "greeting.mid").string()))}) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(garbage);
        socket.waitForBytesWritten(2000);
        socket.waitForDisconnected(3000);  // the copy hangs up, or gives up waiting
    }
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(fs::exists(dataHome / "rollavox/songs/greeting.rvx"));
    ASSERT_EQ(first.state(), QProcess::Running);

    Run(second, {QString::fromStdString((songs / "greeting.mid").string())}, songs.path());
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_TRUE(Opened("greeting.rvx"));
}

}  // namespace
}  // namespace rollavox
