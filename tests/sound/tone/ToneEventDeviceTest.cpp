/*
 * Checks how the speaker's event device is searched for, using temporary folders in place of the
 * real device folder. Names are filtered and sorted first, then a candidate has to open and report
 * that it can sound tones. When none qualifies the result is an invalid descriptor or a null tone,
 * not an error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <vector>

#include "sound/tone/PcSpeakerTone.h"
#include "sound/tone/ToneEventDevice.h"
#include "support/TempFolder.h"

namespace rollavox::tone {
namespace {

using rollavox::testing::TempFolder;

TEST(ToneEventDevice, ListsEventNodesInNumberOrder) {
    const TempFolder folder;
    for (const char* name :
         {"event10", "event2", "mouse0", "event0", "event", "eventX", "event3.bak", "js0"}) {
        folder.Write(name, "");
    }
    // A folder among the nodes must not be listed either.
    std::filesystem::create_directory(folder / "by-path");
    // Sorted by number, as plain text order would put event10 before event2.
    const std::vector<std::filesystem::path> expected = {folder / "event0", folder / "event2",
                                                         folder / "event10"};
    EXPECT_EQ(EventDevicePaths(folder.path()), expected);
}

TEST(ToneEventDevice, AMissingFolderHasNoDevices) {
    const TempFolder folder;
    EXPECT_TRUE(EventDevicePaths(folder / "none").empty());
    EXPECT_FALSE(OpenToneEventDevice(folder / "none").valid());
}

TEST(ToneEventDevice, SkipsFilesThatAreNotDevices) {
    const TempFolder folder;
    folder.Write("event0", "");
    EXPECT_FALSE(OpenToneEventDevice(folder.path()).valid());
    EXPECT_EQ(PcSpeakerTone::OpenIfWritable(folder.path()), nullptr);
}

TEST(ToneEventDevice, SkipsDevicesThatSoundNoTones) {
    // A writable character device that is no input device at all.
    const TempFolder folder;
    // Opening this for writing works, so it is the question about tones that has to turn it down.
    std::filesystem::create_symlink("/dev/null", folder / "event0");
    EXPECT_FALSE(OpenToneEventDevice(folder.path()).valid());
    EXPECT_EQ(PcSpeakerTone::OpenIfWritable(folder.path()), nullptr);
}

TEST(ToneEventDevice, APipeIsNoToneDevice) {
    std::array<int, 2> ends{};
    ASSERT_EQ(::pipe(ends.data()), 0);
    const FileDescriptor reader(ends[0]);
    const FileDescriptor writer(ends[1]);
    // The query fails on a pipe, and failure counts as no. A pipe can therefore stand in for the
    // speaker only when it is handed straight to PcSpeakerTone.
    EXPECT_FALSE(SupportsTone(writer.get()));
}

}  // namespace
}  // namespace rollavox::tone
