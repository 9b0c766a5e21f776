#pragma once
#include "ui/ImageBuffer.h"
#include "ui/UiBall.h"
#include "ui/UiColor.h"

#include <cstdint>

class HelmBall;

// The button in the top-left corner of the root page that switches between the controller's own
// pages and the device ball shown last, and a status display: a tile per device slot lit with the
// error or warning level of the slot's device (or its log-retrieval state), and the automation's
// "Auto" marker with its recording and enabled dots. A member of the root ball, kept in front of
// the device balls. UI thread.
class HelmPortal : public UiBall {
public:
    static constexpr int32_t ID = 11;
    static constexpr int32_t WIDTH = 136;
    static constexpr int32_t HEIGHT = 60;
    static constexpr UiColor RETRIEVAL_COLOR = 0xFF6450;

    explicit HelmPortal(HelmBall& root);
    ~HelmPortal() override;

    // Loads the images, becomes child 11 of the root at 0,0 and sets its colours.
    bool Init(HelmBall* root);
    void SetHelmPageShown(bool shown, bool repaintNow);
    bool IsHelmPageShown() const { return m_helmPageShown; }
    // Works out the portal colour and tints the face images with it.
    void UpdateColors();
    UiColor PortalColor() const;

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
    bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;

    // The levels each slot's tile showed when last drawn (0 for a slot without a device ball).
    int16_t LastErrorLevel(int slot) const { return InSlots(slot) ? m_lastError[slot] : 0; }
    int16_t LastWarningLevel(int slot) const { return InSlots(slot) ? m_lastWarning[slot] : 0; }

private:
    static bool InSlots(int slot) { return slot >= 0 && slot < 8; }
    // The tile colour of a slot's log retrieval, or false when the tile shows the device's levels.
    bool RetrievalTileColor(int slot, UiColor& color);

    HelmBall& m_root;
    ImageBuffer m_face;
    ImageBuffer m_faceTinted;
    ImageBuffer m_faceLight;
    ImageBuffer m_frame;
    ImageBuffer m_frameWhite;
    bool m_helmPageShown = false;
    bool m_lastRecording = false;
    bool m_lastEnabled = false;
    int16_t m_lastError[8] = {};
    int16_t m_lastWarning[8] = {};
    bool m_lastRetrieval = false;
    UiColor m_tint = 0;      // the colour the tinted faces carry
    bool m_tinted = false;   // whether they carry one yet
};
