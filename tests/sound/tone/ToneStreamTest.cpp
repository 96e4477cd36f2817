/*
 * Posts start and stop commands to a stream and pulls blocks by hand, as an audio callback would,
 * checking how sounding() and settled() change block by block.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sound/tone/ToneStream.h"

namespace rollavox::tone {
namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 256;

void FillBlocks(ToneStream& stream, int blocks) {
    std::vector<float> block(kBlock);
    for (int i = 0; i < blocks; ++i) {
        stream.Fill(block);
    }
}

TEST(ToneStream, IsSettledWhileNothingSounds) {
    ToneStream stream(kRate);
    EXPECT_FALSE(stream.sounding());
    EXPECT_TRUE(stream.settled(3));
}

TEST(ToneStream, APostedToneSoundsFromTheNextBlock) {
    ToneStream stream(kRate);
    stream.Post(ToneCommand::Start(440));
    EXPECT_FALSE(stream.settled(1));  // not taken yet
    std::vector<float> block(kBlock);
    stream.Fill(block);
    EXPECT_TRUE(stream.sounding());
    // Frame 255 lies 255 * 440 / 48000, about 2.34 periods, into the block, so a sine begun at
    // phase 0 is not near zero here.
    EXPECT_NE(block[kBlock - 1], 0.0f);
}

TEST(ToneStream, SettlesOnlyAfterQuietBlocksFollowTheFade) {
    ToneStream stream(kRate);
    stream.Post(ToneCommand::Start(440));
    FillBlocks(stream, 4);
    stream.Post(ToneCommand::Stop());
    FillBlocks(stream, 1);  // the fade fits in one block
    EXPECT_TRUE(stream.sounding());
    FillBlocks(stream, 2);
    EXPECT_FALSE(stream.sounding());
    // The block holding the fade does not count as quiet: two blocks after it are too few for
    // settled(3), the third suffices.
    EXPECT_FALSE(stream.settled(3));
    FillBlocks(stream, 1);
    EXPECT_TRUE(stream.settled(3));
}

}  // namespace
}  // namespace rollavox::tone
