#pragma once
#include "device/events/Timecode.h"

#include <cstdint>

// One timed action of the automation: a preset recall or a parameter change on a device slot.
struct RecallEvent {
    static constexpr char MARKER_RECALL = 'D';
    static constexpr char MARKER_PARAM = '"';
    static constexpr int SLOT_COUNT = 8;

    Timecode m_time;           // when it fires
    int32_t m_id = 0;          // the list's change counter at insertion
    uint8_t m_slot = 0;        // device slot 0..7
    char m_marker = MARKER_RECALL;
    uint8_t m_kind = 0;        // recall: preset kind; parameter: preset type
    uint8_t m_group = 0;       // parameter: parameter group; 0 in a recall
    uint16_t m_number = 0;     // recall: preset number; parameter: parameter id
    int16_t m_value = 0;       // parameter: the value; 0 in a recall

    bool IsRecall() const { return m_marker == MARKER_RECALL; }
    bool IsParam() const { return m_marker == MARKER_PARAM; }
    bool operator==(const RecallEvent&) const = default;
};
