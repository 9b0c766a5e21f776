#pragma once
#include <cstdint>

// The configuration that decides which of the toolbox's settings a fader may show: generator type,
// LFE mode, output format and, where the toolbox has one, the reference selection.
struct ToolboxConfig {
    int32_t generatorType = 0;
    int32_t lfeMode = 0;
    int32_t outputFormat = 0;
    int32_t refSelect = 0;
    bool hasRefSelect = true;
};

// What becomes of a fader on a toolbox setting: kept, left without a parameter, or moved to the
// equivalent setting of the current output format.
struct ToolboxFaderOutcome {
    enum Kind : uint8_t { KEEP, DROP, MOVE };
    Kind kind = KEEP;
    int32_t id = -1;   // MOVE: the new id

    friend bool operator==(const ToolboxFaderOutcome&, const ToolboxFaderOutcome&) = default;
};

// The toolbox's fader checks on Citrine's ids (its twin subtracts and adds its shift).
class ToolboxFaderRules {
public:
    // The outcome for a fader on `id`; ids without a rule are kept.
    static ToolboxFaderOutcome Check(int32_t id, const ToolboxConfig& config);
    // True for an id whose fader must be checked again when the configuration changes.
    static bool IsChecked(int32_t id, bool hasRefSelect);
};
