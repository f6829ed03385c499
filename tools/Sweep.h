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

// Every combination of the axes' values on top of base, the first axis varying slowest.
std::vector<RunSettings> ExpandSweep(const RunSettings& base, const std::vector<SweepAxis>& axes);
// The number of combinations, or nothing when it exceeds limit.
std::optional<int64_t> CombinationCount(const std::vector<SweepAxis>& axes, int64_t limit);

// Sets the setting called name to the value text (already checked by ReadSweepAxis).
void SetSetting(RunSettings& settings, const std::string& name, const std::string& value);
