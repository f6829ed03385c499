// A sweep: settings, each with a list of values, whose every combination is played.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Trainer.h"

// One --sweep: a setting by its name ("RewAdd", ..., or "rules") and its values in the order
// given, as text the setting reads.
struct SweepAxis {
    std::string name;
    std::vector<std::string> values;
};

// "NAME=V1,V2,A..B": values and ranges of whole numbers within the setting's range, or
// rules names. The error says what is wrong, naming NAME; empty when fine.
std::string ReadSweepAxis(const std::string& text, SweepAxis& axis);

// Every combination of the axes' values on top of base, the first axis varying slowest. The
// rules go on first, so that a swept setting holds beside the 1961 machine's; kept names the
// settings given on the command line, which the 1961 machine's values do not replace.
std::vector<RunSettings> ExpandSweep(const RunSettings& base, const std::vector<SweepAxis>& axes,
                                     const std::vector<std::string>& kept = {});
// The number of combinations, or nothing when it exceeds limit.
std::optional<int64_t> CombinationCount(const std::vector<SweepAxis>& axes, int64_t limit);

// Sets the setting called name to the value text (already checked by ReadSweepAxis). Rules
// "1961" are the 1961 machine's: both its rules and its settings, but for those named in kept.
void SetSetting(RunSettings& settings, const std::string& name, const std::string& value,
                const std::vector<std::string>& kept = {});
