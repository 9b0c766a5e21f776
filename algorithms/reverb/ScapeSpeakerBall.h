#pragma once
#include "device/params/ParamLink.h"
#include "ui/UiBall.h"

#include <cstdint>
#include <span>

// The speaker layout of a room-position reverb's output: one theme image, centred, chosen by the
// output mode and whether a centre speaker is on. A mode without a layout shows nothing. UI thread only.
class ScapeSpeakerBall : public UiBall {
public:
    // The images of one output mode: without and with the centre speaker (UiTheme::Image values).
    struct Layout {
        int32_t withoutCentre;
        int32_t withCentre;
    };
    static constexpr int32_t NO_IMAGE = -1;

    // Modes 0.. of parameter `modeId`, the centre read from `centreId` (1 and up is on).
    ScapeSpeakerBall(std::span<const Layout> layouts, int32_t modeId, int32_t centreId);
    ~ScapeSpeakerBall() override;

    // Under `parent` inside the editor; binds the mode and the centre.
    bool Create(int32_t x, int32_t y, int32_t width, int32_t height, UiBall* parent);
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    // The image shown for a mode and centre value; NO_IMAGE for a mode without a layout.
    int32_t ImageFor(int32_t mode, int32_t centre) const;
    // The one shown now.
    int32_t CurrentImage();

private:
    std::span<const Layout> m_layouts;
    int32_t m_modeId;
    int32_t m_centreId;
    ParamLink m_mode;
    ParamLink m_centre;
};
