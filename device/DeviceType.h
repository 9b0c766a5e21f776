#pragma once
#include <cstdint>

// A processor's family, taken from the family tag after the first "_" of its name
// (HelmBall::DeviceTypeFromName). 11 and 12 are set by the mainframe itself; 1 is not used.
enum DeviceType : int32_t {
    DEVICE_UNKNOWN = 0,
    DEVICE_CONDOR = 2,
    DEVICE_CONDORX = 3,
    DEVICE_CONDOR_GEN2 = 4,
    DEVICE_KITE = 5,
    DEVICE_KITE_GEN2 = 6,
    DEVICE_MERLIN = 7,
    DEVICE_MERLIN_GEN2 = 8,
    DEVICE_WREN = 9,
    DEVICE_FINCH = 10,
    DEVICE_CONDOR_ALT = 11,
    DEVICE_CONDOR_ALT_GEN2 = 12,
    DEVICE_GANNET = 13,
    DEVICE_EGRET = 14,
    DEVICE_HERON = 15,
    DEVICE_OSPREY = 16,
    DEVICE_PLOVER = 17,
    DEVICE_KESTREL = 18,
    DEVICE_IBIS = 19,
    DEVICE_TYPE_COUNT = 20,
};
