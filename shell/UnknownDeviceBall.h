#pragma once
#include "device/DeviceBaseBall.h"

class HelmBall;

// The device ball of a slot whose name names no family this program knows: a message that the
// device is not supported and a "Remove" button that frees the slot.
class UnknownDeviceBall : public DeviceBaseBall {
public:
    static constexpr int32_t ID_REMOVE = 301;

    UnknownDeviceBall(int32_t slotIndex, const char* slotName);

    // Child 12 of the root, hidden, with its message shown on it in the device ball's dialog.
    bool Create(HelmBall* root);
    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

private:
    HelmBall* m_root = nullptr;
};
