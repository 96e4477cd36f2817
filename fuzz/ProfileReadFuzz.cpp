// The profile reader over arbitrary file bytes. The names looked up come from the file itself
// (every bracketed name and every text before an equals sign) and from the fuzzer, so the
// lookups meet the file's real sections and keys. A read never gives more than its capacity
// allows.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "profile/ProfileStore.h"

namespace {

std::vector<std::string> NamesIn(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < text.size() && names.size() < 12) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        if (const auto close = line.find(']'); !line.empty() && line[0] == '[' && close != std::string::npos) {
            names.push_back(line.substr(1, close - 1));
        } else if (const auto equals = line.find('='); equals != std::string::npos) {
            names.push_back(line.substr(0, equals));
        }
        start = end + 1;
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static rollavox::fuzzing::FuzzFile file("profile.ini");
    FuzzedDataProvider input(data, size);
    const std::size_t capacity = input.ConsumeIntegralInRange<std::size_t>(0, 300);
    std::vector<std::string> names{"0", "Words", input.ConsumeRandomLengthString(40)};
    const std::string text = input.ConsumeRemainingBytesAsString();
    for (auto& name : NamesIn(text)) {
        names.push_back(std::move(name));
    }
    const auto& path = file.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());

    rollavox::ProfileStore store;
    for (const auto& section : names) {
        for (const auto& key : names) {
            const std::string value = store.ReadString(path, section, key, "absent", capacity);
            if (value.size() + 1 > std::max<std::size_t>(capacity, 1)) {
                std::abort();
            }
            store.ReadInt(path, section, key, -1);
        }
    }
    return 0;
}
