/*
 * Follows one slot whose stored device gets the placeholder ball, from loading the settings to the
 * slot being empty again. The root builds the placeholder from the stored name, the test reads its
 * dialog, then sends button notifications to it as presses would. Removal has two steps: the
 * button frees the slot and its setting at once, and the ball itself goes at the next rebuild.
 */
#include "shell/UnknownDeviceBall.h"

#include "device/DeviceType.h"
#include "shell/HelmBall.h"
#include "shell/HelmDeviceBall.h"
#include "shell/MemorySettings.h"
#include "ui/widgets/ButtonBall.h"

#include <gtest/gtest.h>

// This file's own names, apart from those of the files compiled with it.
namespace UnknownDeviceBallTestLocal {

TEST(UnknownDeviceBall, SaysTheDeviceIsNotSupportedAndRemoveFreesTheSlot)
{
    // Declared before the root, which is given its address, so it is destroyed after it.
    MemorySettings settings;
    // The keys count from 1 and the slots from 0, so Device6 fills slot 5.
    settings.WriteSettingString("HelmSetup", "Device6", "0042_Albatross_1");
    HelmBall helm(HelmBall::HW_DESKTOP, &settings);
    ASSERT_TRUE(helm.Create(10, 0, 0, 640, 480, 0, true, nullptr));
    helm.LoadSettings();
    helm.BuildControllerPages();
    helm.LoadDeviceSlots();
    auto* unknown = dynamic_cast<UnknownDeviceBall*>(helm.GetDeviceBall(5));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetDeviceType(), DEVICE_UNKNOWN);
    EXPECT_EQ(unknown->GetTypeName(), "<Unknown Device>");
    EXPECT_EQ(unknown->GetId(), 12);
    EXPECT_EQ(unknown->GetRect(), UiRect(0, 0, 640, 480));

    DialogBall& dialog = unknown->GetDialog();
    EXPECT_EQ(dialog.GetParent(), unknown);
    ASSERT_GE(dialog.LineCount(), 3);
    EXPECT_EQ(dialog.Line(0), "This Hv Helm version does not support this device.");
    EXPECT_EQ(dialog.Symbol(), DialogBall::SYMBOL_WARNING);
    ButtonBall* remove = dialog.Button(1);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->GetId(), UnknownDeviceBall::ID_REMOVE);

    // Shown as the current device; other presses are swallowed.
    helm.ShowHelmDeviceBall(true);
    // The selection decides which ball becomes current when the device list is hidden on the next
    // line.
    helm.SetSelectedSlot(5);
    helm.ShowHelmDeviceBall(false);
    EXPECT_EQ(helm.GetCurrentDeviceBall(), unknown);
    // A button with another id under the same parent: its notifications are answered with true,
    // yet the slot stays assigned.
    ButtonBall other;
    ASSERT_TRUE(other.Create(50, "OK", 0, 0, 2, 3, unknown));
    EXPECT_TRUE(other.SendNotify(NOTIFY_ACTIVATED, 0));
    EXPECT_TRUE(other.SendNotify(NOTIFY_RELEASED, 0));
    other.Detach();
    EXPECT_TRUE(helm.IsSlotAssigned(5));

    // One activation brings the list back, leaves no current ball and erases the stored setting.
    EXPECT_TRUE(remove->SendNotify(NOTIFY_ACTIVATED, 0));
    EXPECT_TRUE(helm.GetHelmDeviceBall()->IsVisible());
    EXPECT_EQ(helm.GetCurrentDeviceBall(), nullptr);
    EXPECT_FALSE(helm.IsSlotAssigned(5));
    EXPECT_FALSE(settings.Has("HelmSetup", "Device6"));
    EXPECT_EQ(helm.GetDeviceBall(5), unknown);   // deleted by the next rebuild, not from its own button
    helm.RebuildDeviceSlots();
    EXPECT_EQ(helm.GetDeviceBall(5), nullptr);
}

}  // namespace UnknownDeviceBallTestLocal
