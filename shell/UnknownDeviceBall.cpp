/*
 * Fills the slot of an unsupported device with a fixed message and one button. Create stores the
 * root that Notify needs; a press of the button then makes Notify show the Helm device ball and
 * assign null to this slot.
 */
#include "shell/UnknownDeviceBall.h"

#include "device/DeviceType.h"
#include "shell/HelmBall.h"
#include "ui/widgets/DialogBall.h"

UnknownDeviceBall::UnknownDeviceBall(int32_t slotIndex, const char* slotName)
    : DeviceBaseBall(DEVICE_UNKNOWN, slotIndex, slotName)
{
    m_typeName = "<Unknown Device>";
}

bool UnknownDeviceBall::Create(HelmBall* root)
{
    if (!root || !DeviceBaseBall::Create(root))
        return false;
    m_root = root;
    DialogBall& dialog = GetDialog();
    dialog.Printf("This Hv Helm version does not support this device.\n\n"
                  "Please visit the Halvern web site to obtain\n"
                  "the latest Hv Helm software.");
    dialog.SetButton(1, ID_REMOVE, "Remove", 3);
    dialog.Show(this, true, -1, -1);
    return true;
}

bool UnknownDeviceBall::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Every activation ends here as handled, even one from another sender or before Create has set
    // the root.
    if (code == NOTIFY_ACTIVATED) {
        if (sender && sender->GetId() == ID_REMOVE && m_root) {
            m_root->ShowHelmDeviceBall(true);
            m_root->AssignDeviceSlot(m_slotIndex, nullptr);
        }
        return true;
    }
    if (code == NOTIFY_RELEASED)
        return true;
    return UiBall::Notify(code, sender, argument);
}
