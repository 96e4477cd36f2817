#pragma once

#include <array>
#include <string>

namespace rollavox {

// Key codes are the classic virtual-key codes of a US keyboard, 0..222.
inline constexpr int kHighestKeyCode = 222;

// The key map section of a key code: "Q", "Five", "F1", "Plus", ...; empty for unnamed keys,
// which all share the one section whose name is empty.
std::string KeyCodeName(int code);

// The 96 codes the whole-map operations walk, in their order: every named key and ten unnamed
// ones, which reach the empty-named section.
const std::array<int, 96>& AllKeyCodes();

}  // namespace rollavox
