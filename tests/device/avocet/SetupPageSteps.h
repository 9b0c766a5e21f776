#pragma once
// The operator's steps on a unit's network and labels setup pages, as the tests of the families
// that share them take them: the pages opened by their tabs, a finished edit, an answer to the
// page's question and a press of the labels' previous or next arrow.
#include "device/avocet/AvocetLabelsPage.h"
#include "ui/UiNotify.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace avocettest {

// `page`'s tab pressed: the page shown.
template <class Page>
Page& ShowTab(Page& page)
{
    page.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    EXPECT_TRUE(page.IsVisible());
    return page;
}

// The "System" page's tab and its "Setup" tab pressed: the setup page, with its network and labels
// pages, shown.
template <class SystemPage>
auto& ShowSetup(SystemPage& system)
{
    system.Tab().SendNotify(NOTIFY_ACTIVATED, 0);
    return ShowTab(system.Setup());
}

// The labels page shown; it takes up the unit's channel count, `channels`, on its first tick.
inline AvocetLabelsPage& ShowLabels(AvocetLabelsPage& page, int32_t channels)
{
    ShowTab(page);
    page.Tick(1, 0);
    EXPECT_EQ(page.Channels(), channels);
    return page;
}

// `text` typed into `field` of `page` and the edit finished.
template <class Page>
void Enter(Page& page, EditTextBall& field, const char* text)
{
    field.SetText(text);
    page.Notify(NOTIFY_EDIT_DONE, &field, 0);
}

// The button `id` of the question `page` shows pressed.
template <class Page>
void Answer(Page& page, int32_t id)
{
    ASSERT_NE(page.Dialog().GetParent(), nullptr) << "a question is shown";
    ButtonBall probe;
    probe.SetId(id);
    page.Notify(NOTIFY_ACTIVATED, &probe, 0);
}

// On the network page, `field` confirmed as it stands (Yes, then No to the reboot) sets no reboot
// mark; `other` confirmed sets it and shows the reboot note; Yes to the reboot clears it.
template <class Page>
void CheckRebootMark(Page& page, EditTextBall& field, const char* same, const char* other)
{
    Enter(page, field, same);
    Answer(page, DialogBall::ID_YES);
    Answer(page, DialogBall::ID_NO);
    EXPECT_FALSE(page.SettingsChanged());
    Enter(page, field, other);
    Answer(page, DialogBall::ID_YES);
    EXPECT_TRUE(page.SettingsChanged());
    EXPECT_TRUE(page.RebootNote().IsVisible());
    Answer(page, DialogBall::ID_YES);   // reboot now
    EXPECT_FALSE(page.SettingsChanged());
}

// The previous (ID_UP) or next (ID_DOWN) half of the labels page's arrows pressed.
inline void Press(AvocetLabelsPage& page, int32_t id)
{
    ButtonBall probe;
    probe.SetId(id);
    page.UpDown().AddChild(&probe);   // as the arrows' halves are
    page.Notify(NOTIFY_ACTIVATED, &probe, 0);
    probe.Detach();
}

}  // namespace avocettest
