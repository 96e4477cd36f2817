#pragma once

namespace rollavox {

// The mouse pointers the start screen and the exit offer show over themselves.
enum class PointerShape { Default, Hourglass, ArrowWithHourglass };

// The two busy pointers take turns; any other pointer becomes the arrow with hourglass.
constexpr PointerShape AlternatePointer(PointerShape shape) {
    return shape == PointerShape::ArrowWithHourglass ? PointerShape::Hourglass
                                                     : PointerShape::ArrowWithHourglass;
}

}  // namespace rollavox
