#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace rollavox::bench {

// The value below which `fraction` of the values lie, nearest rank.
inline double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The middle value; for an even count, halfway between the two middle ones.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Fixed decimals, as many as a small value needs: a large one reads "3210", never "3.21e+03".
inline std::string FigureText(double value) {
    const double size = value < 0 ? -value : value;
    const int decimals = size >= 100 ? 0 : size >= 10 ? 1 : size >= 1 ? 2 : 3;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// One line per figure: "name: VALUE UNIT (target OP LIMIT UNIT) ok|MISS".
inline bool PrintFigure(const std::string& name, double value, const std::string& unit,
                        const std::string& op, double limit) {
    const bool ok = op == "<=" ? value <= limit : value >= limit;
    std::printf("%s: %s %s (target %s %s %s) %s\n", name.c_str(), FigureText(value).c_str(),
                unit.c_str(), op.c_str(), FigureText(limit).c_str(), unit.c_str(),
                ok ? "ok" : "MISS");
    std::fflush(stdout);
    return ok;
}

// A figure measured without a target of its own.
inline void PrintInfo(const std::string& name, double value, const std::string& unit) {
    std::printf("%s: %s %s\n", name.c_str(), FigureText(value).c_str(), unit.c_str());
    std::fflush(stdout);
}

}  // namespace rollavox::bench
