#pragma once
#include <array>
#include <cstdint>

class AlgoBall;
class EditTextBall;
class ImageBuffer;
class StaticBall;
class UiBall;

// What the high-resolution equaliser editors build alike: the tinted badge, the Main page's name
// header, the Eq page's three hint lines and the scale button's step. UI thread only.
class FineEqEditorParts {
public:
    static constexpr int32_t BADGE_IMAGE = 217;

    // Image 217 tinted with the scheme's text colour; false when it is not there.
    static bool LoadBadge(ImageBuffer& badge);
    // The name field (made the editor's name label), the badge at `badgeX` and the algorithm's name
    // on the badge's bottom line, `textWidth` wide.
    static bool CreateNameHeader(AlgoBall* editor, ImageBuffer* badgeImage, int32_t nameWidth, int32_t badgeX,
                                 int32_t textWidth, EditTextBall& name, StaticBall& badge, StaticBall& algorithm,
                                 UiBall* page);
    // "Press detail" / "boxes to turn" / "on/off bands" from (x, 250), 13 pixels apart.
    static bool CreateHints(std::array<StaticBall, 3>& hints, int32_t x, UiBall* parent);
    // The graph's scale after a press: 0 -> 1 -> 2 -> 0 (anything else -> 0).
    static int32_t NextScale(int32_t scale) { return scale >= 0 && scale < 2 ? scale + 1 : 0; }
};
