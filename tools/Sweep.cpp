// Reading and expanding a sweep's settings and values.
#include "Sweep.h"

#include <algorithm>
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
    axis.values.clear();
    const BeadSettingRange* setting = SettingNamed(axis.name);
    if (!setting && axis.name != "rules") {
        std::string names;
        for (const BeadSettingRange& s : BeadSettingRanges) names += std::string(s.Name) + ", ";
        return "\"" + axis.name + "\" is not a setting (" + names + "rules)";
    }
    // Each item of the list: numbers and ranges of a setting, or a name of rules.
    const auto read = [&](const std::string& item) -> std::string {
        if (setting) return ReadNumbers(item, *setting, axis.values);
        if (!RulesNamed(item))
            return "\"" + item + "\" is none of specified, 1961, symmetric-moves, resign";
        axis.values.push_back(item);
        return {};
    };
    const std::string list = text.substr(equals + 1);
    for (size_t start = 0;;) {
        const size_t comma = list.find(',', start);
        if (std::string error = read(list.substr(start, comma - start)); !error.empty())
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

void SetSetting(RunSettings& settings, const std::string& name, const std::string& value,
                const std::vector<std::string>& kept) {
    if (const BeadSettingRange* setting = SettingNamed(name)) {
        settings.beads.*setting->Field = static_cast<int32_t>(*Number(value));
        return;
    }
    settings.rules = RulesNamed(value).value_or(MachineRules{});
    if (value != RulesName(Rules1961)) return;
    for (const BeadSettingRange& s : BeadSettingRanges)
        if (std::find(kept.begin(), kept.end(), s.Name) == kept.end())
            settings.beads.*s.Field = Preset1961Values.*s.Field;
}

std::optional<int64_t> CombinationCount(const std::vector<SweepAxis>& axes, int64_t limit) {
    int64_t count = 1;
    for (const SweepAxis& axis : axes) {
        count *= static_cast<int64_t>(axis.values.size());
        if (count > limit) return std::nullopt;
    }
    return count;
}

std::vector<RunSettings> ExpandSweep(const RunSettings& base, const std::vector<SweepAxis>& axes,
                                     const std::vector<std::string>& kept) {
    std::vector<std::string> keep = kept; // a swept setting is not the preset's either
    for (const SweepAxis& axis : axes) keep.push_back(axis.name);
    // The values' numbers of each combination, the last axis counting fastest.
    std::vector<std::vector<size_t>> picks{{}};
    for (const SweepAxis& axis : axes) {
        std::vector<std::vector<size_t>> longer;
        for (const std::vector<size_t>& partial : picks)
            for (size_t v = 0; v < axis.values.size(); ++v) {
                longer.push_back(partial);
                longer.back().push_back(v);
            }
        picks = std::move(longer);
    }
    std::vector<RunSettings> combinations;
    combinations.reserve(picks.size());
    for (const std::vector<size_t>& pick : picks) {
        RunSettings settings = base;
        for (const bool rules : {true, false})
            for (size_t a = 0; a < axes.size(); ++a)
                if ((axes[a].name == "rules") == rules)
                    SetSetting(settings, axes[a].name, axes[a].values[pick[a]], keep);
        combinations.push_back(settings);
    }
    return combinations;
}
