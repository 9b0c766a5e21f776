#pragma once
#include <cstdint>

// The kind of an EQ band's filter value in the units' 23-value list (0..16 bells by width,
// 17..20 shelves by slope, 21 and 22 the two cuts), as the EQ graph draws it.
enum : int32_t { EQ_KIND_BELL = 0, EQ_KIND_SHELF = 2, EQ_KIND_CUT = 3 };
constexpr int32_t EQ_FIRST_SHELF = 17, EQ_FIRST_CUT = 21;

// EQ_KIND_BELL up to 16 (and below 0), EQ_KIND_SHELF for 17..20, EQ_KIND_CUT from 21.
int32_t EqFilterKind(int32_t value);
// The value's place within its kind: value - 17 for a shelf, value - 21 for a cut, the value
// itself for any other kind.
int32_t EqFilterKindIndex(int32_t value, int32_t kind);
