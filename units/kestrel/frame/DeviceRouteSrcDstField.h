#pragma once
#include "device/avocet/AvocetRoutingPage.h"

#include <cstdint>

class KestrelRoutingPage;

// The selection of one (side, row) of the Kestrel routing page on the fader strip that picks it:
// the box's name above, the channel's text below. It sits in a fader field only while the page
// edits with that fader. UI thread only.
class DeviceRouteSrcDstField : public AvocetRouteField {
public:
    // The size of the device's first fader field, no parent.
    bool Init(int32_t side, int32_t row, KestrelRoutingPage* page);
    // Takes the page's present texts and redraws.
    void Refresh();
    int32_t GetSide() const { return m_side; }
    int32_t GetRow() const { return m_row; }

private:
    KestrelRoutingPage* m_page = nullptr;   // not owned
    int32_t m_side = 0;
    int32_t m_row = 0;
};
