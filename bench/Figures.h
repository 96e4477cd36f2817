#pragma once

#include <cstdio>
#include <string>

namespace rollavox::bench {

// One line per figure: "name: VALUE UNIT (target OP LIMIT UNIT) ok|MISS".
inline bool PrintFigure(const std::string& name, double value, const std::string& unit,
                        const std::string& op, double limit) {
    const bool ok = op == "<=" ? value <= limit : value >= limit;
    std::printf("%s: %.3g %s (target %s %g %s) %s\n", name.c_str(), value, unit.c_str(), op.c_str(),
                limit, unit.c_str(), ok ? "ok" : "MISS");
    std::fflush(stdout);
    return ok;
}

// A figure measured without a target of its own.
inline void PrintInfo(const std::string& name, double value, const std::string& unit) {
    std::printf("%s: %.3g %s\n", name.c_str(), value, unit.c_str());
    std::fflush(stdout);
}

}  // namespace rollavox::bench
