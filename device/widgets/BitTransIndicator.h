#pragma once
#include "device/pages/PagePlace.h"
#include "device/params/ParamLink.h"
#include "ui/UiBall.h"

#include <cstdint>
#include <memory>

class Param;

// The bit-transparency lamp beside a gain field: bright green while the gain is a whole multiple of
// 6 dB (a pure shift of the sample word), dim otherwise. It is redrawn through its link to the gain
// parameter; the balance variant reads its balance or pan at each drawing and learns of a change
// because the group names the gain as the balance's dependant. UI thread only.
class BitTransIndicator : public UiBall {
public:
    enum class Variant {
        MATRIX,    // a gain word below -600 counts as 5 v + 3000 (the half-dB steps, "off" transparent)
        BALANCE,   // as MATRIX, and the balance must not lean away from the lamp's side
        LIMITER,   // the raw word
    };
    enum Side : int32_t { CENTRE = 0, LEFT = 1, RIGHT = 2 };
    static constexpr int32_t WIDTH = 15;
    static constexpr int32_t HEIGHT = 6;

    BitTransIndicator();
    ~BitTransIndicator() override;

    // A WIDTH x HEIGHT lamp at (x, y) of `parent`, which lies inside an editor; `gainId` and
    // `balanceId` are ids of the editor's own group. Not owned by the parent.
    bool Create(Variant variant, int32_t gainId, int32_t x, int32_t y, UiBall* parent, int32_t balanceId = -1,
                int32_t side = CENTRE);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    // Whether a stage with gain word `gain` is transparent; `balance` and `side` count in the
    // balance variant only (a side outside 0..2 is never transparent).
    static bool IsTransparent(Variant variant, int32_t gain, int32_t balance = 0, int32_t side = CENTRE);
    // What the lamp shows now: false while it has no parameter or device.
    bool IsLit();
    Param* GetParam() const { return m_link.GetParam(); }
    Variant GetVariant() const { return m_variant; }
    int32_t GetBalanceId() const { return m_balanceId; }
    int32_t GetSide() const { return m_side; }

    // The maker of a lamp as a custom page place whose parameter is the gain; the balance variant
    // reads the balance `BalanceBelow` ids below the gain.
    template <Variant V, int32_t Side = CENTRE, int32_t BalanceBelow = 0>
    static UiBall* MakePlace(const PagePlace& place, UiBall* parent, Param*)
    {
        auto lamp = std::make_unique<BitTransIndicator>();
        const int32_t balance = V == Variant::BALANCE ? place.param - BalanceBelow : -1;
        lamp->Create(V, place.param, place.rect.x, place.rect.y, parent, balance, Side);
        return lamp.release();
    }

private:
    ParamLink m_link;
    Variant m_variant = Variant::MATRIX;
    int32_t m_balanceId = -1;
    int32_t m_side = CENTRE;
};

// A lamp at (x, y) of its panel beside the field of gain `gainId`.
template <BitTransIndicator::Variant V, int32_t Side = BitTransIndicator::CENTRE, int32_t BalanceBelow = 0>
constexpr PagePlace BitTransPlace(int32_t x, int32_t y, int32_t gainId)
{
    return Custom({x, y, BitTransIndicator::WIDTH, BitTransIndicator::HEIGHT},
                  &BitTransIndicator::MakePlace<V, Side, BalanceBelow>)
        .Parameter(gainId);
}
