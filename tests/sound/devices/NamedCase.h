#pragma once

#include <ostream>
#include <string>

namespace rollavox::devices::testing {

// A row of a parameterised test. Its name names the test and is what gtest prints for the
// row, rather than the row's bytes (which would put addresses in CTest's test names).
struct NamedCase {
    const char* name;
};

inline std::ostream& operator<<(std::ostream& out, const NamedCase& row) {
    return out << row.name;
}

// For INSTANTIATE_TEST_SUITE_P: the test takes its row's name.
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

}  // namespace rollavox::devices::testing
