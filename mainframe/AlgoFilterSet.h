#pragma once
#include <array>
#include <cstdint>
#include <span>

// The algorithm filter of the engine library search: the algorithms it offers, its six category
// buttons and the rule that turns a button on or off. Works on the 50 flags (one per algorithm
// number, 1 = listed). Pure; UI thread in practice.
class AlgoFilterSet {
public:
    static constexpr int ALGORITHMS = 50;
    static constexpr int CATEGORIES = 6;
    using Flags = std::array<uint8_t, ALGORITHMS>;

    // The offered algorithm numbers in display order.
    static std::span<const int> DisplayOrder();
    static std::span<const int> Category(int category);
    // A button is latched when every algorithm of its category is listed.
    static bool IsLatched(const Flags& flags, int category);
    // On: every algorithm of the category is listed. Off: each is unlisted unless a category whose
    // button is still latched (by `latched`, the buttons' states after the change) holds it.
    static void SetCategory(Flags& flags, int category, bool on, const std::array<bool, CATEGORIES>& latched);
    // How many offered algorithms are listed.
    static int ListedCount(const Flags& flags);
    static bool IsOffered(int algorithm);
    // Every offered algorithm listed: the filter lets any algorithm through, offered or not.
    static bool IsInactive(const Flags& flags);
};
