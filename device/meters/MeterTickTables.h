/*
 * Constant tables for drawing meter scales: plain arrays hold the dB positions of tick marks, and
 * Number arrays pair a position with the text printed there. Text and position are kept apart
 * because several scales print something other than the dB value, such as an unsigned or shifted
 * number. The arrays carry no terminator, so a caller takes the count from the array type, for
 * instance through a span. Some tick arrays and Number arrays cover the same positions and have to
 * be changed together.
 */
#pragma once
#include <cstdint>
#include <span>

// The dB values meter sections draw ticks at, in drawing order, and the numbers they write.
namespace MeterTicks {

inline constexpr int32_t A[] = {0, -2, -4, -6, -8, -10, -12, -14, -16, -18, -20, -24, -28, -32, -36, -40, -44, -48,
                                -52, -56, -60};
inline constexpr int32_t B[] = {0, -1, -2, -3, -4, -5, -6, -7, -8, -10, -12, -14, -16, -20, -24, -28, -32, -36, -40,
                                -44, -48, -52, -56, -60};
inline constexpr int32_t C[] = {0, -1, -2, -3, -4, -5, -6, -8, -10, -12, -14, -16, -18, -20, -24, -30, -35, -40, -50,
                                -60};
// C with 3, 2 and 1 put in front, for a scale that runs up to +3 dB.
inline constexpr int32_t D[] = {3, 2, 1, 0, -1, -2, -3, -4, -5, -6, -8, -10, -12, -14, -16, -18, -20, -24, -30, -35,
                                -40, -50, -60};
// Symmetric about 0, with 1 dB steps between -6 and 6.
inline constexpr int32_t E[] = {18, 9, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6, -9, -18};
inline constexpr int32_t F[] = {-8, -7, -6, -5, -4, -3, -2, -1, 0};
inline constexpr int32_t G[] = {0, -2, -4, -6, -8, -10, -12};
inline constexpr int32_t H[] = {0, -2, -4, -6, -8};
// Matches the positions in GAIN one for one.
inline constexpr int32_t I[] = {-15, -20, -25, -30, -35, -40, -45};
inline constexpr int32_t J[] = {-20, -15, -10, -5, 0, 5, 10, 15, 20};
inline constexpr int32_t K[] = {-20, -16, -12, -8, -4, 0, 4, 8, 12, 16, 20};
inline constexpr int32_t L[] = {12, 8, 6, 5, 4, 3, 2, 1, 0};

// Ticks of the segment scales that are drawn 2 pixels high.
inline constexpr int32_t LONG_1[] = {0, -3, -18, -20};
inline constexpr int32_t LONG_2[] = {-18, -20};
inline constexpr int32_t EXTRA_2[] = {-22, -26, -28};   // type 2 sections more than 130 high

// A number and the dB value it stands at.
struct Number {
    // Points at a string literal in the tables below, so nothing has to free it.
    const char* text;
    int32_t db;
};

// Not sorted by level: -60 comes before -20, so a search must not rely on the order.
inline constexpr Number LEVEL_SHORT[] = {{"0", 0}, {"-8", -8}, {"-60", -60}, {"-20", -20}};
inline constexpr Number LEVEL_TALL[] = {{"0", 0}, {"-8", -8}, {"-60", -60}, {"-3", -3}, {"-16", -16}, {"-28", -28}};
inline constexpr Number SEGMENTS_TALL[] = {{"0", 0},     {"-3", -3},   {"-6", -6},   {"-10", -10},
                                           {"-14", -14}, {"-18", -18}, {"-20", -20}, {"-24", -24},
                                           {"-30", -30}, {"-40", -40}, {"-60", -60}};
// Not a subset of SEGMENTS_TALL, which has no number at -12.
inline constexpr Number SEGMENTS_SHORT[] = {{"0", 0},     {"-6", -6},   {"-12", -12}, {"-18", -18},
                                            {"-24", -24}, {"-40", -40}, {"-60", -60}};
inline constexpr Number PLUS3_TALL[] = {{"+3", 3},     {"0", 0},     {"-3", -3},   {"-6", -6},
                                        {"-10", -10}, {"-14", -14}, {"-18", -18}, {"-20", -20},
                                        {"-24", -24}, {"-30", -30}, {"-40", -40}, {"-60", -60}};
// The text is the position plus 30: -25 prints +5, and -45 prints 15 for -15. Just the two fives
// carry a sign.
inline constexpr Number GAIN[] = {{"15", -15}, {"10", -20}, {"+5", -25}, {"0", -30},
                                  {"-5", -35}, {"10", -40}, {"15", -45}};
// Prints the distance from 0 without a sign, so 5 stands at both -5 and 5.
inline constexpr Number BALANCE_J[] = {{"20", -20}, {"15", -15}, {"10", -10}, {"5", -5}, {"0", 0},
                                       {"5", 5},    {"10", 10},  {"15", 15},  {"20", 20}};
inline constexpr Number BALANCE_K[] = {{"20", -20}, {"16", -16}, {"12", -12}, {"8", -8}, {"4", -4}, {"0", 0},
                                       {"4", 4},    {"8", 8},    {"12", 12},  {"16", 16}, {"20", 20}};
inline constexpr Number SHORT_13[] = {{"-2", -2}, {"-8", -8}};
inline constexpr Number LOUDNESS[] = {{"12", 12}, {"8", 8}, {"6", 6}, {"5", 5}, {"4", 4},
                                      {"3", 3},   {"2", 2}, {"1", 1}, {"0", 0}};
// The text has the opposite sign to the position: -8 is printed at +8 dB.
inline constexpr Number CENTER_20[] = {{"20", -20}, {"8", -8}, {"-8", 8}, {"-20", 20}};
// The numbers written in the gap of the centred scales.
inline constexpr Number GAP_LEVEL[] = {{"0", 0}, {"3", -3}, {"8", -8}, {"16", -16}, {"28", -28}, {"60", -60}};
// The SEGMENTS_TALL positions with the minus signs dropped.
inline constexpr Number GAP_SEGMENTS[] = {{"0", 0},   {"3", -3},   {"6", -6},   {"10", -10},
                                          {"14", -14}, {"18", -18}, {"20", -20}, {"24", -24},
                                          {"30", -30}, {"40", -40}, {"60", -60}};
// Here 3 occurs twice, at +3 and at -3, so the text alone does not identify a level.
inline constexpr Number GAP_PLUS3[] = {{"3", 3},     {"0", 0},     {"3", -3},   {"6", -6},
                                       {"10", -10}, {"14", -14}, {"18", -18}, {"20", -20},
                                       {"24", -24}, {"30", -30}, {"40", -40}, {"60", -60}};

}  // namespace MeterTicks
