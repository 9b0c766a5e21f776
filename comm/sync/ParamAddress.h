#pragma once
#include <cstdint>

// Names one parameter anywhere in the program: preset type, parameter group, parameter id.
// 255, 255, -1 is no parameter.
struct ParamAddress {
    uint8_t type = 255;
    uint8_t group = 255;
    int32_t id = -1;

    bool IsNone() const { return type == 255 && group == 255 && id == -1; }
    bool operator==(const ParamAddress&) const = default;
};

// First byte of a ParamAddress. Several names share a number: each family uses its own.
enum PresetType : uint8_t {
    PRESET_SYSTEM = 0,
    PRESET_SCENE = 1,
    PRESET_ROUTING = 2,   // Heron, Plover, Osprey
    PRESET_ROUTER = 2,    // Ibis, Kestrel
    PRESET_ENGINE_1 = 3,
    PRESET_ENGINE_2 = 4,
    PRESET_ENGINE_3 = 5,
    PRESET_ENGINE_4 = 6,
    // Kestrel
    PRESET_IN = 3,
    PRESET_OUT = 4,
    PRESET_GAUGE_1 = 5,
    PRESET_GAUGE_2 = 6,
    PRESET_CAL = 7,
    PRESET_DOSE = 8,
    PRESET_IN_M1 = 9,
};

constexpr uint8_t SYSTEMGROUP_GENERAL = 1;   // of PRESET_SYSTEM
constexpr uint8_t SCENEGROUP_GENERAL = 0;    // of PRESET_SCENE
