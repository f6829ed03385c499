// Reading and expanding a sweep's settings and values.
#include "Sweep.h"

#include <charconv>

#include "BeadSettings.h"

namespace {

const BeadSettingRange* SettingNamed(const std::string& name) {
    for (const BeadSettingRange& setting : BeadSettingRanges)
        if (name == setting.Name) return &setting;
    return nullptr;
}

std::optional<int64_t> Number(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// The values a list item stands for: "7", or "2..5" (ascending, both ends included).
std::string ReadNumbers(const std::string& item, const BeadSettingRange& setting,
                        std::vector<std::string>& values) {
    const size_t dots = item.find("..");
    const auto low = Number(item.substr(0, dots));
    const auto high = dots == std::string::npos ? low : Number(item.substr(dots + 2));
    if (!low || !high) return "\"" + item + "\" is not a whole number or a range A..B";
    if (*low > *high) return "the range \"" + item + "\" goes down";
    if (*low < setting.Low || *high > setting.High)
        return "\"" + item + "\" is out of range (" + std::to_string(setting.Low) + " to " +
               std::to_string(setting.High) + ")";
    if (*high - *low >= 10000) return "the range \"" + item + "\" holds over 10000 values";
    for (int64_t v = *low; v <= *high; ++v) values.push_back(std::to_string(v));
    return {};
}

} // namespace

std::string ReadSweepAxis(const std::string& text, SweepAxis& axis) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) return "\"" + text + "\" is not NAME=VALUES";
    axis.name = text.substr(0, equals);
    const std::string list = text.substr(equals + 1);
    const BeadSettingRange* setting = SettingNamed(axis.name);
    if (!setting) {
        std::string names;
        for (const BeadSettingRange& s : BeadSettingRanges) names += std::string(s.Name) + ", ";
        return "\"" + axis.name + "\" is not a setting (" + names + "rules)";
    }
    axis.values.clear();
    for (size_t start = 0;;) {
        const size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma - start);
        if (std::string error = ReadNumbers(item, *setting, axis.values); !error.empty())
            return axis.name + ": " + error;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    for (size_t i = 0; i < axis.values.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (axis.values[i] == axis.values[j])
                return axis.name + ": " + axis.values[i] + " is given twice";
    return {};
}

void SetSetting(RunSettings& settings, const std::string& name, const std::string& value) {
    if (const BeadSettingRange* setting = SettingNamed(name))
        settings.beads.*setting->Field = static_cast<int32_t>(*Number(value));
}

std::optional<int64_t> CombinationCount(const std::vector<SweepAxis>& axes, int64_t limit) {
    int64_t count = 1;
    for (const SweepAxis& axis : axes) {
        count *= static_cast<int64_t>(axis.values.size());
        if (count > limit) return std::nullopt;
    }
    return count;
}

std::vector<RunSettings> ExpandSweep(const RunSettings& base, const std::vector<SweepAxis>& axes) {
    std::vector<RunSettings> combinations{base};
    for (const SweepAxis& axis : axes) {
        std::vector<RunSettings> longer;
        longer.reserve(combinations.size() * axis.values.size());
        for (const RunSettings& partial : combinations)
            for (const std::string& value : axis.values) {
                longer.push_back(partial);
                SetSetting(longer.back(), axis.name, value);
            }
        combinations = std::move(longer);
    }
    return combinations;
}
