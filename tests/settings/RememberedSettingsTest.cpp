/*
 * Checks how a number and a text travel between variables of the test and rollavox.conf in a
 * temporary folder. The tests write the file or change the variables, call Load and then Restore,
 * and look at the variables, the file's text and the lines told to the console. Values are handed
 * over by Restore, not by Load, and nothing is saved before Restore has run. Delayed writes wait
 * on a fake timer, fired by moving the fake clock, so no real time has to pass.
 */
#include "settings/RememberedSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "support/FakeTime.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;

// One number and one text remembered in a file of a temporary folder.
class RememberedSettingsTest : public ::testing::Test {
  protected:
    RememberedSettingsTest() {
        settings.Add(RememberNumber(
            "Number", -5, 10, [this] { return number; }, [this](int value) { number = value; }));
        settings.Add({.key = "Text",
                      .current = [this] { return text; },
                      .restore =
                          [this](std::string_view value) {
                              text = value;
                              return true;
                          }});
    }
    fs::path File() const { return folder / "rollavox.conf"; }
    std::string FileText() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // settings calls File() while it is being built, and File() reads folder, so folder has to
    // stay declared above settings.
    testing::TempFolder folder;
    ProfileStore store;
    testing::FakeClock clock;
    testing::FakeTimer timer;
    std::vector<std::string> lines;
    RememberedSettings settings{RememberedSettingsParts{
        store, File(), [this](const std::string& line) { lines.push_back(line); }, clock, timer}};
    int number = 1;
    std::string text = "first";
};

TEST_F(RememberedSettingsTest, ANumberIsTakenOnlyWholeAndInItsRange) {
    struct Case {
        const char* written;
        int taken;  // 1, the default, when not taken
    };
    // 10 and -5 are the ends of the range, 11 and -6 the first values beyond them. Blanks around
    // the number and leading zeros are accepted, while a plus sign, a fraction, a hexadecimal
    // prefix or a trailing letter spoils the whole value. Twenty digits do not fit an int and are
    // refused, not cut down to 10.
    const Case cases[] = {{"10", 10},
                          {"-5", -5},
                          {" 7 ", 7},
                          {"007", 7},
                          {"11", 1},
                          {"-6", 1},
                          {"+3", 1},
                          {"3.0", 1},
                          {"3x", 1},
                          {"", 1},
                          {"x", 1},
                          {"0x3", 1},
                          {"99999999999999999999", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        number = 1;
        lines.clear();
        folder.Write("rollavox.conf", std::string("[Settings]\nNumber=") + c.written + "\n");
        RememberedSettings fresh{{store, File(),
                                  [this](const std::string& line) { lines.push_back(line); }, clock,
                                  timer}};
        fresh.Add(RememberNumber(
            "Number", -5, 10, [this] { return number; }, [this](int value) { number = value; }));
        fresh.Load();
        fresh.Restore();
        EXPECT_EQ(number, c.taken);
        // A refused value is told in one line, a taken one in none. Because 1 stands for "not
        // taken" here, a case that writes a valid 1 would fail.
        EXPECT_EQ(lines.size(), c.taken == 1 ? 1u : 0u);
    }
}

// The console line shows what the file holds, harmlessly: no control character, no endless text.
TEST_F(RememberedSettingsTest, TheLineShowsUnusedValuesPrintablyAndShort) {
    folder.Write("rollavox.conf",
                 "[Settings]\nNumber=\x1b[31m" + std::string(100, '9') + "\nText=kept\n");
    settings.Load();
    settings.NotUsed("Text", "why");
    settings.Restore();
    ASSERT_EQ(lines.size(), 1u);
    // Sixty characters of the number are shown, the escape character as a question mark: 5 for
    // "?[31m" and 55 of the 100 nines, then the dots. What NotUsed was told and what Restore
    // refused share one line, and Text is restored although it is named there.
    EXPECT_EQ(lines[0], "rollavox: not used from " + File().string() +
                            ": Text=kept (why), Number=?[31m" + std::string(55, '9') + "...");
    EXPECT_EQ(text, "kept");
}

TEST_F(RememberedSettingsTest, ADamagedFileIsToldAndKeptWhenAValueIsWritten) {
    // The length is passed because the text begins with a zero byte, at which a plain C string
    // would end.
    const std::string damaged("\x00\xff\x10garbage[Sett\n\x7f", 15);
    folder.Write("rollavox.conf", damaged);
    settings.Load();
    settings.Restore();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no [Settings] values in it"), std::string::npos) << lines[0];

    number = 4;
    settings.Save();
    // The unreadable bytes stay at the front and the new values come after them, where the next
    // Load finds them.
    EXPECT_EQ(FileText().substr(0, damaged.size()), damaged);
    settings.Load();
    EXPECT_EQ(settings.Remembered("Number"), "4");
}

TEST_F(RememberedSettingsTest, ChangesComeTogetherInOneWriteAndAnUnchangedRunWritesNothing) {
    settings.Load();
    settings.Save();  // before the values are given back nothing is known to write
    settings.Changed();
    EXPECT_FALSE(timer.due());
    settings.Restore();
    settings.Save();
    EXPECT_FALSE(fs::exists(File()));

    number = 2;
    settings.Changed();
    clock.Set(std::chrono::milliseconds(300));
    text = "second";
    settings.Changed();
    ASSERT_TRUE(timer.due());
    // The delay counts from the first change. The second one, 300 ms later, does not move the due
    // time, so a run of changes cannot keep putting the write off.
    EXPECT_EQ(*timer.due(), RememberedSettings::kSaveDelay);
    clock.Set(RememberedSettings::kSaveDelay);
    ASSERT_TRUE(timer.FireIfDue(clock));
    EXPECT_EQ(FileText(),
              std::string(RememberedSettings::kHeading) + "[Settings]\nNumber=2\nText=second\n");

    struct stat before {};
    ASSERT_EQ(::stat(File().c_str(), &before), 0);
    settings.Changed();
    clock.Set(clock.Now() + RememberedSettings::kSaveDelay);
    ASSERT_TRUE(timer.FireIfDue(clock));
    struct stat after {};
    ASSERT_EQ(::stat(File().c_str(), &after), 0);
    // A new file renamed over the old one would have another inode number, so an equal one shows
    // that the file was not replaced.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace rollavox
