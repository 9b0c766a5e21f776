/*
 * Provides the words and text ranges that make the shared preset page a Heron one. Every list is
 * indexed by preset kind, so their orders must agree.
 */
#include "units/heron/HeronLibraryBasePage.h"

namespace {

using Range = AvocetPresetWords::TextRange;

// After each kind's first id: scene 78, routing 115, then engines 1..4 at their id bases.
constexpr int32_t kTextBases[AvocetPresetWords::KINDS] = {-1, 78, 115, 318, 456, 192, 255};
// The text starts one id after the base: routing, kind 2, gets 16 ids from 116 to 131. System has
// no text, so its -1 is never used.
constexpr Range Text(int kind)
{
    return kind == 0 ? Range{} : Range{0, kTextBases[kind] + 1, HeronLibraryBasePage::TEXT_PARAMS};
}

// Names and comments take the same ranges because one text holds both.
constexpr AvocetPresetWords kWords = {
    .logName = "HeronLibraryBasePage",
    .titles = {"System", "Scene", "Routing", "Engine 1", "Engine 2", "Meter 1", "Meter 2"},
    .words = {"system", "scene", "routing", "engine", "engine", "meter", "meter"},
    .questions = {"System", "Scene", "Routing", "Engine 1", "Engine 2", "Meter 1", "Meter 2"},
    .names = {Text(0), Text(1), Text(2), Text(3), Text(4), Text(5), Text(6)},
    .comments = {Text(0), Text(1), Text(2), Text(3), Text(4), Text(5), Text(6)},
};

}  // namespace

HeronLibraryBasePage::HeronLibraryBasePage() : AvocetPresetPage(kWords) {}
