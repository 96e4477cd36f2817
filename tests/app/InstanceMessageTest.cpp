/*
 * Round-trips requests through their text form, field by field, and checks that malformed text
 * parses to no request.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/InstanceMessage.h"

namespace rollavox {
namespace {

TEST(InstanceMessage, WhatIsWrittenReadsBack) {
    for (const InstanceRequest& request :
         {InstanceRequest{}, InstanceRequest{"/home/me/Songs/my song ä.kar"},
          InstanceRequest{.song = std::nullopt, .makeSong = true}}) {
        const auto read = ParseInstanceRequest(FormatInstanceRequest(request));
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->song, request.song);
        EXPECT_EQ(read->makeSong, request.makeSong);
    }
}

// Anything but one whole message of the program is ignored.
TEST(InstanceMessage, GarbageIsIgnored) {
    // Well formed but for its length, kMaxInstanceMessage + 7 bytes, so size is what is tested.
    const std::string longPath = "OPEN /" + std::string(kMaxInstanceMessage, 'a') + "\n";
    // The count 14 keeps the bytes after the embedded zero; without it the string would end at
    // "OPEN /a", testing a missing newline instead.
    for (const std::string& message :
         {std::string(), std::string("FRONT"), std::string("front\n"),
          std::string("FRONT\nFRONT\n"), std::string("MAKE /a.rvx\n"),
          std::string("OPEN relative.rvx\n"), std::string("OPEN \n"),
          std::string("OPEN /a\0b.rvx\n", 14), std::string("OPEN /a.rvx\nFRONT\n"),
          std::string("\xff\xfe\n"), longPath}) {
        EXPECT_FALSE(ParseInstanceRequest(message).has_value()) << message.substr(0, 40);
    }
}

}  // namespace
}  // namespace rollavox
