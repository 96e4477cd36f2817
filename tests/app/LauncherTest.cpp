// The volume control is looked up in the absolute folders of PATH and started by its full path;
// fake mixers write their name and arguments into a file so the test sees which one ran.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Launcher.h"
#include "support/PollFor.h"
#include "support/ScopedCurrentFolder.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;

class VolumeControlTest : public ::testing::Test {
  protected:
    // A program that records "name arguments" in the ran file.
    void FakeMixer(const fs::path& folder, const std::string& name,
                   fs::perms perms = fs::perms::owner_all) const {
        fs::create_directories(folder);
        const fs::path program = folder / name;
        std::ofstream(program) << "#!/bin/sh\necho \"" << name << " $*\" > '"
                               << (work / "ran").string() << "'\n";
        fs::permissions(program, perms);
    }
    std::string Ran() const {
        std::string line;
        testing::PollFor(std::chrono::seconds(5), [&] {
            std::ifstream file(work / "ran");
            return std::getline(file, line) && !line.empty();
        });
        return line;
    }

    testing::TempFolder work;
};

TEST_F(VolumeControlTest, TheFirstMixerFoundInAnAbsoluteFolderStarts) {
    const testing::ScopedCurrentFolder here(work.path());
    // Earlier in the list and earlier on PATH, but each unfit: relative, or not executable.
    FakeMixer(work / "relative", "pavucontrol");
    FakeMixer(work / "plain", "pavucontrol", fs::perms::owner_read | fs::perms::owner_write);
    FakeMixer(work / "desktop", "mate-volume-control");
    FakeMixer(work / "later", "gnome-control-center");
    const testing::ScopedEnvironment path(
        "PATH", "relative:" + (work / "plain").string() + ":" + (work / "nowhere").string() + ":" +
                    (work / "desktop").string() + ":" + (work / "later").string());

    EXPECT_EQ(Launcher::FindOnPath(QStringLiteral("pavucontrol")), std::nullopt);
    ASSERT_TRUE(Launcher().StartVolumeControl());
    EXPECT_EQ(Ran(), "gnome-control-center sound");
}

TEST_F(VolumeControlTest, ThePulseAudioMixerOpensOnItsOutputDevices) {
    FakeMixer(work / "bin", "pavucontrol");
    FakeMixer(work / "bin", "xfce4-mixer");
    const testing::ScopedEnvironment path("PATH", (work / "bin").string());
    ASSERT_TRUE(Launcher().StartVolumeControl());
    EXPECT_EQ(Ran(), "pavucontrol --tab=3");
}

TEST_F(VolumeControlTest, NoMixerIsAFailure) {
    FakeMixer(work / "bin", "some-other-program");
    for (const std::string& entries :
         {std::string(), (work / "bin").string(), std::string("bin")}) {
        const testing::ScopedEnvironment path("PATH", entries);
        EXPECT_FALSE(Launcher().StartVolumeControl()) << entries;
    }
}

}  // namespace
}  // namespace rollavox
