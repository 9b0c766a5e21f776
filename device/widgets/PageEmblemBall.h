#pragma once
#include "ui/ImageBuffer.h"
#include "ui/widgets/StaticBall.h"

#include <cstdint>

// The small picture at the right of a library page's header (the recall or the store action) in
// the theme's accent colour: tinted when it is made and again whenever the colours change.
class PageEmblemBall : public StaticBall {
public:
    static constexpr int32_t RECALL_IMAGE = 172;
    static constexpr int32_t STORE_IMAGE = 174;

    // Loads the picture and centres it on (centreX, centreY); false (and nothing shown) when the
    // picture cannot be loaded.
    bool Create(int32_t resource, int32_t centreX, int32_t centreY, UiBall* parent);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    const ImageBuffer& Image() const { return m_image; }

private:
    void Tint();

    ImageBuffer m_image;
};
