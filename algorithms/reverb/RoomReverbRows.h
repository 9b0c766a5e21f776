#pragma once
#include "device/params/ParamRow.h"
#include "device/params/SharedValueNames.h"

#include <cstdint>

// The parameters the Amber and Thulite room reverbs share: the same ids, names, ranges and texts.
struct RoomReverb {
    enum Id : int32_t {
        IN_LEVEL = 1, OUT_LEVEL = 2, SHAPE = 3, SIZE = 4, PRE_DELAY = 6, HI_CUT_ATT = 7, LO_DECAY = 8, DECAY = 9,
        HI_DECAY = 10, EARLY_LEVEL = 11, REVERB_LEVEL = 12, WIDTH = 13, REVERB_DELAY = 14, HI_CUT_FREQ = 15,
        LO_XOVER = 16, HI_XOVER = 17, REVERB_DIFFUSE = 18,
    };
};

constexpr const char* const kRoomShapeNames[] = {"Hall", "Fan", "Prism", "Horse Shoe", "Club", "Small"};

// Ids 1 to 17, in id order (Reverb Diffuse, 18, differs in range).
constexpr ParamRow kRoomReverbRows[] = {
    Row(RoomReverb::IN_LEVEL, "In Level", 0, 100, FORMAT_GAIN_DB_MINUS_100),
    Row(RoomReverb::OUT_LEVEL, "Out Level", 0, 100, FORMAT_GAIN_DB_MINUS_100),
    Row(RoomReverb::SHAPE, "Shape", 0, 5).Names(kRoomShapeNames),
    Row(RoomReverb::SIZE, "Size", 0, 20).Names(kRoomSizeNames),
    Row(RoomReverb::PRE_DELAY, "Pre Delay", 0, 2000, FORMAT_TENTH_MS).Unit("ms"),
    Row(RoomReverb::HI_CUT_ATT, "Hi Cut Att", 20, 100, FORMAT_GAIN_DB_MINUS_100),
    Row(RoomReverb::LO_DECAY, "Lo Decay", 1, 250, FORMAT_HUNDREDTHS),
    // The device's unit word says "ms"; the text is in seconds.
    Row(RoomReverb::DECAY, "Decay", 3, 600, FORMAT_TENTH_S).Unit("ms"),
    Row(RoomReverb::HI_DECAY, "Hi Decay", 1, 200, FORMAT_HUNDREDTHS),
    Row(RoomReverb::EARLY_LEVEL, "Early Level", 0, 100, FORMAT_GAIN_DB_MINUS_100),
    Row(RoomReverb::REVERB_LEVEL, "Reverb Level", 0, 100, FORMAT_GAIN_DB_MINUS_100),
    Row(RoomReverb::WIDTH, "Width", 0, 100).Unit("%"),
    Row(RoomReverb::REVERB_DELAY, "Reverb Delay", 0, 1000, FORMAT_TENTH_MS).Unit("ms"),
    Row(RoomReverb::HI_CUT_FREQ, "Hi Cut Freq", 14, 30).Names(kThirdOctaveNames).Continuous(),
    Row(RoomReverb::LO_XOVER, "Lo Xover", 0, 30).Names(kThirdOctaveNames).Continuous(),
    Row(RoomReverb::HI_XOVER, "Hi Xover", 0, 30).Names(kThirdOctaveNames).Continuous(),
};
