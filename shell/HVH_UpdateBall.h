#pragma once
#include "ui/ImageBuffer.h"
#include "ui/UiBall.h"
#include "ui/widgets/StaticBall.h"

// The full-window display shown while the controller installs new software: a picture in the
// lower right corner and one line of text that the update code changes. The update code makes
// it an owned child of the host ball. UI thread only.
class HVH_UpdateBall : public UiBall {
public:
    static constexpr int32_t IMAGE_RESOURCE = 212;

    HVH_UpdateBall();

    // Becomes child 1 of `parent`, covering it, with the background of scheme entry 0.
    bool Init(UiBall* parent);
    void SetText(const char* text);
    const std::string& Text() const { return m_text.Text(); }

private:
    ImageBuffer m_image;
    StaticBall m_picture;
    StaticBall m_text;
};
