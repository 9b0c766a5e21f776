/*
 * Builds a page of headphone settings beside a block of reference level texts, and keeps both in
 * step with the chosen vendor and model. Create lays out the controls, finds them again by id and
 * links the page to the vendor and model parameters. Notify then calls Update when the page
 * becomes active or a linked value changes while it is visible. Update reads both values afresh
 * and applies what EnablesOf decides, so no copy of the selection is held here.
 */
#include "units/kestrel/frame/PhonesPage.h"

#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/pages/PageBuilder.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/widgets/StaticBall.h"

namespace {

constexpr uint8_t IN_TYPE = 3, IN_GROUP = 0;
constexpr int32_t PANEL_HEIGHT = 230;
// An id is its base plus the array index, so field 5 is 105 and label 5 is 205. Create relies on
// this to find the controls again, and the ids must stay consecutive within each table.
enum : int32_t { ID_FIELD_FIRST = 100, ID_LABEL_FIRST = 200 };

constexpr PagePlace kFields[] = {
    Field({10, 35, 120}, 635).Group(IN_TYPE, IN_GROUP).Id(ID_FIELD_FIRST + 0),    // "Vendor"
    Field({140, 35, 105}, 636).Group(IN_TYPE, IN_GROUP).Id(ID_FIELD_FIRST + 1),   // "Model"
    Field({10, 95, 105}, 637).Group(IN_TYPE, IN_GROUP).Id(ID_FIELD_FIRST + 2),    // the model's "Impedance"
    Field({125, 95, 105}, 638).Group(IN_TYPE, IN_GROUP).Id(ID_FIELD_FIRST + 3),   // "Gain Trim"
    Field({240, 95, 105}, 639).Group(IN_TYPE, IN_GROUP).Id(ID_FIELD_FIRST + 4),   // the model's "Balance"
    Field({10, 155, 105}, 640).Group(IN_TYPE, IN_GROUP).Id(ID_FIELD_FIRST + 5),   // the impedance range
    Field({125, 155, 105}, 641).Group(IN_TYPE, IN_GROUP).Id(ID_FIELD_FIRST + 6),  // "Gain"
    Field({240, 155, 105}, 642).Group(IN_TYPE, IN_GROUP).Id(ID_FIELD_FIRST + 7),  // "Balance"
};
static_assert(CheckPagePlaces(kFields));
// Ties the table to the loops and arrays sized by FIELDS: adding a row without raising the
// constant stops the build.
static_assert(std::size(kFields) == PhonesPage::FIELDS);

constexpr PagePlace kLabels[] = {
    Text({375, 44, 95, 14}, "-20 dBFS RMS:").Id(ID_LABEL_FIRST + 0),
    Text({375, 61, 95, 14}, "-23 LUFS:").Id(ID_LABEL_FIRST + 1),
    Text({375, 78, 95, 14}, "-24 LKFS:").Id(ID_LABEL_FIRST + 2),
    Text({470, 44, 110, 14}, "82.2 dB(A) SPL").Id(ID_LABEL_FIRST + 3),
    Text({470, 61, 110, 14}, "78.0 dB(A) SPL").Id(ID_LABEL_FIRST + 4),
    Text({470, 78, 110, 14}, "77.0 dB(A) SPL").Id(ID_LABEL_FIRST + 5),
    Text({375, 100, 205, 14}, "Pink Noise, Gain Trim 0.0 dB").Id(ID_LABEL_FIRST + 6),
};
static_assert(CheckPagePlaces(kLabels));
static_assert(std::size(kLabels) == PhonesPage::LABELS);

}  // namespace

// Depends on its two arguments alone. VENDOR_OTHER leaves on field 0 and the last three, and hides
// the reference texts. A named vendor turns on fields 0, 1, 3 and 4 and turns off 5 to 7.
PhonesPage::Enables PhonesPage::EnablesOf(int32_t vendor, int32_t model)
{
    Enables e;
    const bool named = vendor != VENDOR_OTHER;
    // The positions follow kFields, so reordering that table means reordering this list. Entry 2,
    // the model's impedance, needs VENDOR_BEYER with model 0 or 3; model 1 of the same vendor
    // leaves it disabled.
    e.fields = {true, named, named && vendor == VENDOR_BEYER && (model == 0 || model == 3), named, named,
                !named, !named, !named};
    e.references = named;
    return e;
}

PhonesPage::PhonesPage() : m_links(this) {}

PhonesPage::~PhonesPage()
{
    // Drops the links while the page they were constructed with is still whole, before its members
    // and base are destroyed.
    m_links.Clear();
}

bool PhonesPage::Create(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    DeviceBaseBall* device = FindDeviceBall(parent);
    bool ok = AddPage(id, "Phones", tabX, tabY, AvocetTabbedPage::LEAF_TAB_STYLE, COLOR_FACE, rect, parent);
    ParamGroupBase* group = device ? device->GetParamGroup(IN_TYPE, IN_GROUP) : nullptr;
    // Taking 14 off the width leaves a margin of 7 on each side: a page 614 wide gets a panel 600
    // wide.
    const PagePanel panel = {{7, 7, Width() - 14, PANEL_HEIGHT}, "Headphones Levels and Impedance", kFields};
    ok = BuildPanel(this, group, panel) && ok;
    ok = BuildPage(this, group, kLabels) && ok;
    // The cast gives null for a control that is missing or of another type, which is why Update
    // tests each pointer.
    for (int n = 0; n < FIELDS; ++n)
        m_fields[static_cast<size_t>(n)] = dynamic_cast<ParamField*>(FindPlace(this, ID_FIELD_FIRST + n));
    for (int n = 0; n < LABELS; ++n)
        m_labels[static_cast<size_t>(n)] = dynamic_cast<StaticBall*>(FindPlace(this, ID_LABEL_FIRST + n));
    m_links.Add(device, IN_TYPE, IN_GROUP, P_VENDOR);
    m_links.Add(device, IN_TYPE, IN_GROUP, P_MODEL);
    if (!ok)
        SysLog::Write("ERROR: PhonesPage::Create(): the page could not be made");
    return ok;
}

void PhonesPage::Update()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    // Without a device both values fall back to 0, and the page is set as for vendor 0, model 0.
    const int32_t vendor = device ? device->GetParamValue(IN_TYPE, IN_GROUP, P_VENDOR) : 0;
    const int32_t model = device ? device->GetParamValue(IN_TYPE, IN_GROUP, P_MODEL) : 0;
    const Enables e = EnablesOf(vendor, model);
    // Starts at 1 because field 0, the vendor choice, is enabled in each case and must stay usable
    // to change the selection.
    for (int n = 1; n < FIELDS; ++n)
        if (ParamField* field = m_fields[static_cast<size_t>(n)])
            field->SetDisabled(!e.fields[static_cast<size_t>(n)]);
    for (StaticBall* label : m_labels)
        if (label)
            label->SetVisible(e.references);
}

bool PhonesPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Brings the controls up to date on activation, then still passes the code on to the base
    // class.
    if (code == NOTIFY_PAGE_ACTIVE && argument != 0) {
        Update();
    } else if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        // A hidden page can skip the work, since activation reads the values again. The
        // notification counts as handled either way.
        if (IsVisible())
            Update();
        return true;
    }
    return FlipPageBall::Notify(code, sender, argument);
}
