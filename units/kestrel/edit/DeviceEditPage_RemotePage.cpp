// The Edit page's "Remote" sub-page: the remote's and the controller's function keys.
#include "units/kestrel/edit/DeviceEditPage.h"

#include "units/kestrel/edit/DeviceEditPageParts.h"

using namespace DeviceEditPageParts;

namespace {

// Inputs 593 to 596 run from left to right, 120 pixels apart, which leaves 10 pixels between the
// fields.
constexpr PagePlace kKeys[] = {
    Field({10, 35, 110}, 593), Field({130, 35, 110}, 594), Field({250, 35, 110}, 595), Field({370, 35, 110}, 596),
};
static_assert(CheckPagePlaces(kKeys));

// The same grid as the row above, with inputs 644 and 645.
constexpr PagePlace kControllerKeys[] = {
    Field({10, 35, 110}, 644), Field({130, 35, 110}, 645),
};
static_assert(CheckPagePlaces(kControllerKeys));

}  // namespace

// Keeps neither the device nor any links, because the page has no state that depends on other
// parameters. Without a device the group is null and is still passed to the panels. Both panels
// are attempted, and one failure makes the result false.
bool DeviceEditPage::RemotePage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    DeviceBaseBall* device = FindDeviceBall(parent);
    bool ok = AddPage(id, "Remote", tabX, tabY, SUB_TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* in = GroupOf(device, IN, 0);
    const int32_t w = Width();
    ok = BuildPanel(this, in, PagePanel{{7, 7, w - 7, 110}, "Remote Function Keys", kKeys}) && ok;
    ok = BuildPanel(this, in, PagePanel{{7, 120, w - 7, 120}, "Kestrel Controller Additional Function Keys",
                                        kControllerKeys})
         && ok;
    return ok;
}
