// The calibration wizard's step panels: enter, multi-point sub, phase check, speaker size and
// results.
#include "units/kestrel/speaker_sets/SpeakerSetPage_AutoCalPanel.h"

#include "device/DeviceBaseBall.h"
#include "device/pages/PageBuilder.h"
#include "device/pages/PagePlace.h"
#include "device/params/Param.h"
#include "device/widgets/FaderField.h"
#include "device/widgets/ParamButton.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"
#include "units/kestrel/KestrelCalIds.h"
#include "units/kestrel/KestrelChannels.h"
#include "units/kestrel/speaker_sets/SpeakerGrid.h"

#include <array>
#include <cstdio>

using namespace kestrel;
using AutoCalPanel = SpeakerSetPage::CalPage::AutoCalPanel;

namespace {

using CalPage = SpeakerSetPage::CalPage;
constexpr uint8_t OUT_TYPE = SpeakerSetPage::OUT_TYPE, OUT_GROUP = SpeakerSetPage::OUT_GROUP;
constexpr UiColor AMBER = 0x00B8E0, GREEN = 0x2BDC5C;
constexpr int32_t TEXT = UiTheme::FONT_BOLD_12, SMALL = UiTheme::FONT_PLAIN_11;
// Indexed by the unit's size value, 0 to 2. ApplyDisplay::Refresh checks the range before it
// indexes, since the value comes from the device.
constexpr const char* const kSizes[] = {"Small", "Medium", "Large"};

// The step panels' texts: a title and lines of text at x 7, ids from StepPanel::TEXT_ID on in
// table order.
constexpr int32_t TEXT_W = 360;
// The title carries TEXT_ID itself, so BuildTexts files it as m_labels[0].
constexpr PagePlace Title(const char* text)
{
    return Text({7, 7, TEXT_W, 20}, text).Font(UiTheme::FONT_BOLD_16).Id(AutoCalPanel::StepPanel::TEXT_ID);
}
// n must be unique within a table and run on from the title without a gap: BuildTexts looks for
// the ids TEXT_ID to TEXT_ID + 7 and reports failure when one below the table's size is not found.
// Code that rewrites a line later addresses it as m_labels[n].
constexpr PagePlace Line(int32_t y, const char* text, int32_t n)
{
    return Text({7, y, TEXT_W, 14}, text).Font(UiTheme::FONT_BOLD_12).Id(AutoCalPanel::StepPanel::TEXT_ID + n);
}

constexpr PagePlace kEnterTexts[] = {
    Title("Calibration Wizard"),
    Line(110, "Please connect the supplied Wagtail reference microphone", 1),
    Line(125, "", 2),   // the sweet spot's line
    Line(147, "Make sure the speakers are connected.", 3),
};
// The generator settings of set s and the sweet spot.
constexpr std::array<PagePlace, 3> EnterFields(int32_t set)
{
    // Method and level have one id per set, side by side, so the set number is the offset. The
    // sweet spot has a single id that every set shares.
    return {
        Field({7, 35, 120}, CalPage::P_CAL_METHOD + set).Group(CalPage::CAL_TYPE, CalPage::CAL_GROUP),
        Field({137, 35, 95}, CalPage::P_CAL_LEVEL + set).Group(CalPage::CAL_TYPE, CalPage::CAL_GROUP),
        Field({242, 35, 95}, CalPage::P_SWEET_SPOT).Group(SpeakerSetPage::IN_TYPE, SpeakerSetPage::IN_GROUP),
    };
}
// One table per set, built at compile time so that the static_assert below can check them.
// PanelEnter::Create picks one by set number.
constexpr auto kEnterFields0 = EnterFields(0), kEnterFields1 = EnterFields(1), kEnterFields2 = EnterFields(2);
constexpr PagePlace kSubTexts[] = {
    Title("Multi Point Sub Calibration"),
    Line(27, "We recommend multiple measurements to accurately", 1),
    Line(42, "calibrate the sub.", 2),
    Line(64, "Place the microphone in 3 extra locations about 30 cm", 3),
    Line(79, "from the current sweet spot.", 4),
    Line(101, "Press Cal to start measurement for each location.", 5),
};
constexpr PagePlace kInvTexts[] = {
    Title("Phase Check Result"),
    Line(27, "Please review the phase measurement of each main speaker", 1),
    Line(42, "channel.", 2),
    Line(64, "Phase inversion detected. You may solve the problem by", 3),   // hidden until one is
    Line(79, "pressing the Inv button or reviewing the cabling.", 4),
    Line(101, "Please refer to the Kestrel Manual for accurately phase", 5),
    Line(116, "aligning the sub with the main speakers.", 6),
};
constexpr PagePlace kSizeTexts[] = {
    Title("Speaker Size Selection"),
    Line(27, "Please select the size of each speaker for optimal SPL", 1),
    Line(42, "and dose estimation. This setting has no impact on", 2),
    Line(57, "bass management, EQs or the audio signal.", 3),
};
constexpr PagePlace kApplyTexts[] = {
    Title("Calibration Results"),
    Line(30, "Please review the results and press Apply to accept", 1),
    Line(45, "and update parameters.", 2),
};
static_assert(CheckPagePlaces(kEnterTexts) && CheckPagePlaces(kEnterFields0) && CheckPagePlaces(kEnterFields1)
              && CheckPagePlaces(kEnterFields2) && CheckPagePlaces(kSubTexts) && CheckPagePlaces(kInvTexts)
              && CheckPagePlaces(kSizeTexts) && CheckPagePlaces(kApplyTexts));

// Without a device Read gives 0, so the first channel then counts as selected. The result is not
// range checked here; GiveSizeFader does that.
int32_t SelectedChannel(DeviceBaseBall* device, int32_t base)
{
    return AutoCalPanel::Read(device, OUT_TYPE, OUT_GROUP, base + SpeakerSetPage::P_CHANNEL_SELECT);
}

// A parameter that was not found arrives as null and is passed over.
void Select(Param* param, bool selected)
{
    if (param)
        param->SetSelected(selected);
}

}   // namespace

// ---- what every step panel has ----

bool SpeakerSetPage::CalPage::AutoCalPanel::StepPanel::CreateStep(int32_t set, int32_t x, int32_t y, int32_t w,
                                                                  int32_t h, UiBall* wizard)
{
    // Looked up from the wizard, because this panel has no parent until PanelBall::Create below
    // has run. The rest of the panel's code relies on m_device and m_base being set here, so
    // CreateStep comes first in every panel's Create.
    m_device = FindDeviceBall(wizard);
    m_set = set;
    // Each set's block of output parameters is 302 ids long and the first starts at 695: set 0
    // gives 695, set 1 gives 997, set 2 gives 1299. Most step panels ignore the base their caller
    // passes and use this one. PanelApply hands the caller's base to its displays, so both must
    // agree.
    m_base = 695 + 302 * set;
    return PanelBall::Create(x, y, w, h, COLOR_BACKGROUND, 0, wizard);
}

int32_t SpeakerSetPage::CalPage::AutoCalPanel::StepPanel::Format()
{
    // The format is the first parameter of the set's block, hence no offset. It is read anew at
    // each call, so it can differ from the format the panel was built for.
    return Read(m_device, OUT_TYPE, OUT_GROUP, m_base);
}

bool SpeakerSetPage::CalPage::AutoCalPanel::StepPanel::BuildTexts(std::span<const PagePlace> places)
{
    // The texts are built as children of the panel and then found again by id; m_labels only
    // points at them. A slot without a matching text becomes null, which is why code that changes
    // a text tests the pointer first.
    bool ok = BuildPlaces(this, nullptr, places);
    for (size_t n = 0; n < m_labels.size(); ++n) {
        m_labels[n] = dynamic_cast<StaticBall*>(FindPlace(this, TEXT_ID + static_cast<int32_t>(n)));
        if (n < places.size() && !m_labels[n])
            ok = false;
    }
    return ok;
}

void SpeakerSetPage::CalPage::AutoCalPanel::StepPanel::GiveFader(int n, uint8_t type, uint8_t group, int32_t id,
                                                                 bool selected)
{
    // When the parameter does not exist, Hold receives null, which gives the fader an empty
    // override just as ClearFader(n, true) does.
    Param* param = GroupParam(m_device, type, group, id);
    m_markers.Hold(m_device, n, param);
    Select(param, selected);
}

void SpeakerSetPage::CalPage::AutoCalPanel::StepPanel::ClearFader(int n, bool empty)
{
    // An empty hold keeps the fader taken but without a function, while a release gives it back.
    // Callers release before giving a fader a new parameter and use the empty hold when their step
    // is left.
    if (empty)
        m_markers.Hold(m_device, n, nullptr);
    else
        m_markers.Release(m_device, n);
}

// ---- enter ----

SpeakerSetPage::CalPage::AutoCalPanel::PanelEnter::~PanelEnter() = default;

bool SpeakerSetPage::CalPage::AutoCalPanel::PanelEnter::Create(int32_t set, int32_t base, int32_t x, int32_t y,
                                                               int32_t w, int32_t h, UiBall* wizard)
{
    (void)base;
    bool ok = CreateStep(set, x, y, w, h, wizard);
    ok = BuildTexts(kEnterTexts) && ok;
    // Set numbers other than 1 and 2 fall back to the tables of set 0.
    const std::span<const PagePlace> fields = set == 1 ? kEnterFields1 : set == 2 ? kEnterFields2 : kEnterFields0;
    ok = BuildPlaces(this, nullptr, fields) && ok;
    // The link names this panel as owner, so a change of the sweet spot arrives in Notify with the
    // panel as sender. The line is written once here because that happens only on a change.
    Bind(m_spot, this, GroupParam(m_device, IN_TYPE, IN_GROUP, P_SWEET_SPOT));
    WriteSpotText();
    return ok;
}

void SpeakerSetPage::CalPage::AutoCalPanel::PanelEnter::WriteSpotText()
{
    char text[80];
    // The unit counts sweet spots from 0 and the text from 1, so a value of 0 reads "sweet spot
    // 1". The fixed words take 60 characters and the longest int 11, which fits the buffer.
    std::snprintf(text, sizeof text, "and place it in sweet spot %d at ear height, pointing upwards.",
                  static_cast<int>(Read(m_device, IN_TYPE, IN_GROUP, P_SWEET_SPOT) + 1));
    if (m_labels[2])
        m_labels[2]->SetText(text, true);
}

bool SpeakerSetPage::CalPage::AutoCalPanel::PanelEnter::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Unlike the other step panels, this one still passes its own parameter changes on to
    // PanelBall after handling them.
    if (code == NOTIFY_PARAM_CHANGED && sender == this)
        WriteSpotText();
    return PanelBall::Notify(code, sender, argument);
}

void SpeakerSetPage::CalPage::AutoCalPanel::PanelEnter::AssignFaders(bool on)
{
    if (on) {
        // Whatever these faders held from this panel before is released first, so that each new
        // hold starts from a free fader.
        for (int n = 0; n < 3; ++n)
            ClearFader(n, false);
        GiveFader(0, CalPage::CAL_TYPE, CalPage::CAL_GROUP, CalPage::P_CAL_METHOD + m_set, false);
        GiveFader(1, CalPage::CAL_TYPE, CalPage::CAL_GROUP, CalPage::P_CAL_LEVEL + m_set, false);
        GiveFader(2, IN_TYPE, IN_GROUP, P_SWEET_SPOT, false);
    } else {
        // On leaving, faders 0 to 2 stay taken with nothing on them instead of falling back to
        // their former functions.
        for (int n = 0; n < 3; ++n)
            ClearFader(n, true);
    }
}

// ---- sub ----

SpeakerSetPage::CalPage::AutoCalPanel::PanelSub::SubField::~SubField() = default;

bool SpeakerSetPage::CalPage::AutoCalPanel::PanelSub::SubField::Create(int32_t id, int32_t index, int32_t x, int32_t y,
                                                                       int32_t w, int32_t h, UiBall* panel)
{
    // Here id names a status, and the gain that belongs to it lies three ids above. Create and
    // Refresh both rely on that distance.
    m_id = id;
    bool ok = PanelBall::Create(x, y, w, h, COLOR_INSET, 0, panel);
    DeviceBaseBall* device = FindDeviceBall(panel);
    // The id alone decides the kind of field: a sub's combined result has a "Gain" caption and
    // shows the unit's present values at once, while a point starts with "-".
    const bool combined = id == CalSubResultStatus(0) || id == CalSubResultStatus(1);
    if (combined) {
        const int32_t status = Read(device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, id);
        ok = Label(m_name, 3, 2, 25, 14, "", TEXT, TEXT_TOP_LEFT, COLOR_FACE_TEXT, this) && ok;
        ok = Label(m_caption, 3, 15, 27, 14, "Gain", SMALL, TEXT_TOP_LEFT, COLOR_FACE_TEXT, this) && ok;
        ok = Label(m_status, 3, 28, w - 6, 14, status == CAL_FAILED ? "Failed" : status == CAL_DONE ? "" : "Not Measured",
                   TEXT, TEXT_RIGHT_LINE, COLOR_FACE_TEXT, this) && ok;
        // The unit reports gain in steps of 0.05 dB, so a raw value of -130 shows as "-6.50 dB".
        const std::string value =
            status == CAL_DONE ? Format2("%.2f dB", Read(device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, id + 3) * 0.05) : "-";
        ok = Label(m_value, 30, 15, w - 33, 14, value.c_str(), TEXT, TEXT_RIGHT_LINE, COLOR_FACE_TEXT, this) && ok;
    } else {
        char name[16];
        // The index runs on over both subs, three points each, so the remainder restarts the
        // numbering: index 5, the last point of the second sub, becomes "Point 3".
        std::snprintf(name, sizeof name, "Point %i", static_cast<int>(index % 3 + 1));
        ok = Label(m_name, 3, 2, 45, 14, name, TEXT, TEXT_TOP_LEFT, COLOR_FACE_TEXT, this) && ok;
        ok = Label(m_value, 3, 15, w - 6, 14, "-", TEXT, TEXT_RIGHT_LINE, COLOR_FACE_TEXT, this) && ok;
        ok = Label(m_status, 3, 28, w - 6, 14, "", TEXT, TEXT_RIGHT_LINE, COLOR_FACE_TEXT, this) && ok;
    }
    // Status and gain are linked separately because either can change alone. Both lead to Refresh
    // through LinkedPanel::Notify.
    Bind(m_links[0], this, GroupParam(device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, id));
    Bind(m_links[1], this, GroupParam(device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, id + 3));
    return ok;
}

void SpeakerSetPage::CalPage::AutoCalPanel::PanelSub::SubField::SetTextColor(int32_t role)
{
    m_textColor = role;
    const UiColor color = ThemeColor(role);
    // The caption is left out on purpose of the list: highlighting changes only the name, the
    // value and the status.
    for (StaticBall* label : {&m_name, &m_value, &m_status})
        label->SetColor(color);
    Invalidate();
}

void SpeakerSetPage::CalPage::AutoCalPanel::PanelSub::SubField::Refresh()
{
    // PanelSub holds the field it highlights as the next to measure, so its texts stand still
    // until its own measurement begins and PanelSub::Refresh lifts the hold.
    if (m_hold)
        return;
    DeviceBaseBall* device = FindDeviceBall(this);
    const int32_t status = Read(device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, m_id);
    m_last = status;
    // A status outside these three, such as in progress, leaves the last shown gain in place.
    if (status == CAL_NOT_MEASURED || status == CAL_FAILED)
        m_value.SetText("-", true);
    else if (status == CAL_DONE)
        m_value.SetText(Format2("%.2f dB", Read(device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, m_id + 3) * 0.05).c_str(), true);
    ShowStatus(m_status, status, "Done");
    Invalidate();
}

SpeakerSetPage::CalPage::AutoCalPanel::PanelSub::ResultField::~ResultField() = default;

bool SpeakerSetPage::CalPage::AutoCalPanel::PanelSub::ResultField::Create(int32_t id, int32_t x, int32_t y, int32_t w,
                                                                          int32_t h, UiBall* panel)
{
    // In contrast to SubField, this id is the gain itself and has no status beside it. The field
    // shows "-" until the linked gain changes for the first time.
    m_id = id;
    bool ok = PanelBall::Create(x, y, w, h, COLOR_FACE, 0, panel);
    ok = Label(m_name, 3, 3, 25, 14, "", TEXT, TEXT_TOP_LEFT, COLOR_FACE_TEXT, this) && ok;
    ok = Label(m_caption, 3, 15, 30, 14, "Gain", SMALL, TEXT_TOP_LEFT, COLOR_FACE_TEXT, this) && ok;
    ok = Label(m_value, 25, 15, w - 28, 14, "-", TEXT, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    Bind(m_link, this, GroupParam(FindDeviceBall(panel), CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, id));
    return ok;
}

void SpeakerSetPage::CalPage::AutoCalPanel::PanelSub::ResultField::Refresh()
{
    m_value.SetText(Format2("%.2f dB", Read(FindDeviceBall(this), CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, m_id) * 0.05).c_str(), true);
}

SpeakerSetPage::CalPage::AutoCalPanel::PanelSub::~PanelSub() = default;

bool SpeakerSetPage::CalPage::AutoCalPanel::PanelSub::Create(int32_t set, int32_t base, int32_t x, int32_t y, int32_t w,
                                                             int32_t h, UiBall* wizard)
{
    (void)base;
    bool ok = CreateStep(set, x, y, w, h, wizard);
    m_subs = 0;
    m_cancelled = false;
    ok = BuildTexts(kSubTexts) && ok;
    const int32_t f = Format();
    const int32_t count = GetFormatChannelCount(f);
    // At most two subs are taken, because m_fields has room for two rows of four and m_results for
    // two entries. Each row holds the combined result at 4 * n and the points at 4 * n + 1 to 4 *
    // n + 3.
    for (int32_t c = 0; c < count && c < CHANNELS && m_subs < 2; ++c) {
        if (!IsSubChannel(f, c))
            continue;
        const int32_t n = m_subs;
        const char* name = GetChannelShortName(CHANNEL_KIND_SET, f, c);
        auto& combined = m_fields[static_cast<size_t>(4 * n)];
        combined = std::make_unique<SubField>();
        ok = combined->Create(CalSubResultStatus(n), 3 * n, 7, 135 + 65 * n, 100, 45, this) && ok;
        combined->SetTextColor(COLOR_TEXT);
        combined->SetName(name);
        // The panel links the same status that the field links for itself. The field updates its
        // own texts; the panel's link triggers the colours and the highlight over all fields.
        // m_links uses the same index as m_fields.
        Bind(m_links[static_cast<size_t>(4 * n)], this, GroupParam(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalSubResultStatus(n)));
        auto& result = m_results[static_cast<size_t>(n)];
        result = std::make_unique<ResultField>();
        ok = result->Create(CalChGain(c), 7 + 110 * n, 50, 100, 45, this) && ok;
        result->SetColorIndex(COLOR_INSET);
        result->SetName(name);
        // Stays hidden while the instructions are shown, since it covers the same area. Notify
        // shows it when a run has ended.
        result->SetVisible(false);
        m_subs = n + 1;
    }
    for (int32_t n = 0; n < m_subs; ++n)
        for (int32_t j = 0; j < 3; ++j) {
            // For the third point of the second sub, n = 1 and j = 2: slot 7, index 5, placed at x
            // 278 and y 200.
            const auto at = static_cast<size_t>(4 * n + j + 1);
            m_fields[at] = std::make_unique<SubField>();
            ok = m_fields[at]->Create(CalSubPointStatus(n, j), 3 * n + j, 114 + 82 * j, 135 + 65 * n, 75, 45, this) && ok;
            Bind(m_links[at], this, GroupParam(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalSubPointStatus(n, j)));
        }
    // Slot 8, behind the eight field links, watches the run itself; Notify tells it apart from the
    // others by its parameter.
    Bind(m_links[8], this, GroupParam(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_SUB_RUN));
    if (m_subs > 0)
        m_fields[1]->SetColorIndex(COLOR_FACE);   // the next point to measure
    // Brings each combined field's status line under the rule of ShowStatus from the start,
    // without waiting for a change.
    for (int32_t n = 0; n < m_subs; ++n)
        m_fields[static_cast<size_t>(4 * n)]->Refresh();
    return ok;
}

void SpeakerSetPage::CalPage::AutoCalPanel::PanelSub::Refresh()
{
    // Every point first goes back to its plain look, so that an old highlight cannot remain. The
    // loop below then colours the points again by their status; a point not yet measured keeps the
    // plain look.
    for (int32_t i = 0; i < m_subs; ++i)
        for (int32_t j = 1; j <= 3; ++j) {
            SubField* field = Field(i, j);
            field->SetColorIndex(COLOR_INSET);
            field->SetTextColor(COLOR_FACE_TEXT);
        }
    for (int32_t i = 0; i < m_subs; ++i)
        Field(i, 0)->Refresh();
    for (int32_t i = 0; i < m_subs; ++i)
        for (int32_t j = 0; j < 3; ++j) {
            const int32_t f = 4 * i + j + 1;
            SubField* field = m_fields[static_cast<size_t>(f)].get();
            switch (Read(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalSubPointStatus(i, j))) {
            case CAL_IN_PROGRESS:
                // The hold must go before Refresh is called, or the field would go on showing its
                // previous result.
                field->m_hold = false;
                field->SetColorIndex(COLOR_FACE);
                field->SetTextColor(COLOR_TEXT);
                field->Refresh();
                // Kept after the point is finished, so that later refreshes find the same point
                // and set the highlight again.
                m_inProgress = f;
                break;
            case CAL_DONE:
            case CAL_FAILED:
                field->SetColorIndex(COLOR_INSET);
                field->SetTextColor(COLOR_TEXT);
                // The point just finished hands the highlight to the next point, always in the
                // first sub's row; with two subs only once the second sub's point is finished.
                if ((m_subs == 1 || i == 1) && f == m_inProgress) {
                    // Column of the next point in the first row. With two subs, f = 5 is the
                    // second sub's first point and gives 2, the first sub's second point. A third
                    // point, f = 3 or 7, gives 4, which means that none is left.
                    const int32_t e = f % 4 + 1;
                    if (e < 4) {
                        SubField* next = m_fields[static_cast<size_t>(e)].get();
                        next->m_hold = true;
                        next->SetTextColor(COLOR_TEXT);
                        next->SetColorIndex(COLOR_FACE);
                    }
                }
                field->Refresh();
                break;
            default:
                break;
            }
        }
}

bool SpeakerSetPage::CalPage::AutoCalPanel::PanelSub::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        // The argument is the parameter that changed. Only the run's own parameter can end a run;
        // changes of the other links just refresh the fields.
        if (reinterpret_cast<Param*>(argument) == m_links[8].GetParam()) {
            if (!m_cancelled && Read(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CAL_SUB_RUN) == 0 && m_labels[5]) {
                for (int32_t k = 0; k < 6; ++k)
                    m_labels[static_cast<size_t>(k)]->SetText("", true);
                m_labels[0]->SetText("Sub calibration done", true);
                m_labels[1]->SetText("Resulting gain", true);
                for (int32_t n = 0; n < m_subs; ++n)
                    m_results[static_cast<size_t>(n)]->SetVisible(true);
                m_labels[5]->SetText("Press Next to continue or Cal to re-calibrate.", true);
            }
            // The mark lasts for one change of the run value only. It has to be set while the run
            // is on, before the value falls to 0; a change at the start of a run would use it up.
            m_cancelled = false;
        }
        Refresh();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

// ---- phase check ----

SpeakerSetPage::CalPage::AutoCalPanel::PanelInv::~PanelInv() = default;

bool SpeakerSetPage::CalPage::AutoCalPanel::PanelInv::Create(int32_t set, int32_t base, int32_t x, int32_t y, int32_t w,
                                                             int32_t h, UiBall* wizard)
{
    (void)base;
    bool ok = CreateStep(set, x, y, w, h, wizard);
    ok = BuildTexts(kInvTexts) && ok;
    // Both lines about an inversion start hidden; Draw shows them once a main channel is measured
    // as inverted.
    for (const size_t k : {size_t{3}, size_t{4}})
        if (m_labels[k])
            m_labels[k]->SetVisible(false);
    const int32_t f = Format();
    const int32_t count = GetFormatChannelCount(f);
    int32_t subX = 7, mainX = 7, subs = 0;
    for (int32_t c = 0; c < count && c < CHANNELS; ++c) {
        Param* param = GroupParam(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalChPhase(c));
        if (IsSubChannel(f, c)) {
            // Further subs are skipped rather than ending the loop, so that main channels behind
            // them still get their buttons.
            if (subs >= 2)
                continue;
            // Phase fields are numbered by sub and invert buttons by channel, so m_invert has
            // empty slots where the subs are. Both work on the same kind of parameter, CalChPhase,
            // but the subs' fields are disabled.
            auto& field = m_phase[static_cast<size_t>(subs++)];
            field = std::make_unique<ParamField>();
            ok = field->CreateDisabled(param, subX, 210, 85, this) && ok;
            subX += 95;
        } else {
            auto& button = m_invert[static_cast<size_t>(c)];
            button = std::make_unique<ParamButton>();
            ok = button->Create(param, mainX, 155, SKIN_SMALL, this) && ok;
            button->SetOffOnValues(0, 1);
            button->SetColors(UiTheme::NO_COLOR, AMBER);
            button->SetTexts("Inv", GetChannelShortName(CHANNEL_KIND_SET, f, c), nullptr);
            // Only main channels move the position on, which leaves no gap for a sub. Draw places
            // its dots by the same step of 50, so the two must change together.
            mainX += 50;
        }
    }
    return ok;
}

bool SpeakerSetPage::CalPage::AutoCalPanel::PanelInv::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // Nothing needs to be updated here, since Draw reads all the values it shows from the device.
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        Invalidate();
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

bool SpeakerSetPage::CalPage::AutoCalPanel::PanelInv::Draw(int32_t x, int32_t y, ImageView& canvas)
{
    const int32_t f = Format();
    const int32_t count = GetFormatChannelCount(f);
    bool inverted = false;
    // This is the measured polarity, CalChInverted, and not the setting of the Inv button,
    // CalChPhase. One inverted main channel is enough to show the warning.
    for (int32_t c = 0; c < count && c < CHANNELS; ++c)
        if (!IsSubChannel(f, c) && Read(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalChInverted(c)) > 0)
            inverted = true;
    // Done before PanelBall::Draw so that the same pass already uses the new visibility.
    // SetVisible is called only on a real change, which keeps repeated drawing free of needless
    // updates.
    for (const size_t k : {size_t{3}, size_t{4}})
        if (m_labels[k] && m_labels[k]->IsVisible() != inverted)
            m_labels[k]->SetVisible(inverted);
    const bool drawn = PanelBall::Draw(x, y, canvas);
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return drawn;
    // Counts main channels only, to match the buttons. If channel 3 is the sub, channel 4 is the
    // fourth main channel: m = 3, with its button at x 157 and its dot at x 173.
    int32_t m = 0;
    for (int32_t c = 0; c < count && c < CHANNELS; ++c) {
        if (IsSubChannel(f, c))
            continue;
        if (Read(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalChStatus(c)) == CAL_DONE) {
            const bool inv = Read(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalChInverted(c)) > 0;
            KitDrawTinted(theme->GetImage(UiTheme::IMAGE_STATUS_DOT), inv ? AMBER : GREEN, x, y, canvas, 23 + 50 * m, 135,
                          255);
        }
        // Advances for channels without a finished measurement too, so that each dot stays above
        // its own button.
        ++m;
    }
    return drawn;
}

// ---- speaker size ----

SpeakerSetPage::CalPage::AutoCalPanel::PanelSpkSize::SpeakerSizeField::~SpeakerSizeField() = default;

// ParamField's own handling is not called. The new selection comes back through the panel's
// m_select link, whose notification puts this channel's size on fader 1. The touch counts as
// handled even without a device.
bool SpeakerSetPage::CalPage::AutoCalPanel::PanelSpkSize::SpeakerSizeField::OnLButtonDown(uint32_t flags, int32_t x,
                                                                                          int32_t y)
{
    (void)flags;
    (void)x;
    (void)y;
    // Touching a field picks its channel; the size itself moves with fader 1.
    if (DeviceBaseBall* device = FindDeviceBall(this))
        device->ChangeParamValue(OUT_TYPE, OUT_GROUP, m_base + SpeakerSetPage::P_CHANNEL_SELECT, m_channel);
    return true;
}

SpeakerSetPage::CalPage::AutoCalPanel::PanelSpkSize::~PanelSpkSize() = default;

bool SpeakerSetPage::CalPage::AutoCalPanel::PanelSpkSize::Create(int32_t set, int32_t base, int32_t x, int32_t y,
                                                                 int32_t w, int32_t h, UiBall* wizard)
{
    (void)base;
    bool ok = CreateStep(set, x, y, w, h, wizard);
    ok = BuildTexts(kSizeTexts) && ok;
    const int32_t f = Format();
    const int32_t count = GetFormatChannelCount(f);
    for (int32_t c = 0; c < count && c < CHANNELS; ++c) {
        auto& field = m_fields[static_cast<size_t>(c)];
        field = std::make_unique<SpeakerSizeField>();
        field->m_channel = c;
        field->m_base = m_base;
        SpeakerGrid::Point at;
        SpeakerGrid::PlaceOf(SpeakerGrid::Pitch{7, 90, 119, 58}, f, c, at);
        ok = field->Create(GroupParam(m_device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalChSize(c)), at.x, at.y, 100, this) && ok;
        if (IsSubChannel(f, c)) {
            // A sub takes no size here: its field cannot be changed, and GiveSizeFader leaves
            // fader 1 empty for it.
            field->SetDisabled(true);
            field->SetDragHandle(false);
        }
    }
    m_picture = std::make_unique<CalPage::SpeakerPix>();
    ok = m_picture->Create(set, true, w - 90, h / 2, this) && ok;
    // Follows the set's selected channel, whether it was changed by touching a field, by fader 0
    // or elsewhere.
    Bind(m_select, this, GroupParam(m_device, OUT_TYPE, OUT_GROUP, m_base + SpeakerSetPage::P_CHANNEL_SELECT));
    return ok;
}

void SpeakerSetPage::CalPage::AutoCalPanel::PanelSpkSize::RefreshPicture()
{
    if (m_picture)
        m_picture->Refresh();
}

void SpeakerSetPage::CalPage::AutoCalPanel::PanelSpkSize::GiveSizeFader()
{
    const int32_t c = SelectedChannel(m_device, m_base);
    // The range is checked before CalChSize(c) is formed, because a selection outside 0 to 7 would
    // lead to an id that is no channel's size.
    if (c >= 0 && c < CHANNELS && !IsSubChannel(Format(), c))
        GiveFader(1, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, CalChSize(c), true);
    else
        ClearFader(1, true);
}

bool SpeakerSetPage::CalPage::AutoCalPanel::PanelSpkSize::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_PARAM_CHANGED && sender == this) {
        // Faders belong to the step on show. Without this test a channel selected elsewhere would
        // take fader 1 away from another step.
        if (IsVisible() && m_device) {
            ClearFader(1, false);
            GiveSizeFader();
        }
        return true;
    }
    return PanelBall::Notify(code, sender, argument);
}

void SpeakerSetPage::CalPage::AutoCalPanel::PanelSpkSize::AssignFaders(bool on)
{
    if (on) {
        ClearFader(0, false);
        ClearFader(1, false);
        // Fader 0 moves the channel selection itself, and each move makes Notify give fader 1 the
        // newly selected channel's size.
        GiveFader(0, OUT_TYPE, OUT_GROUP, m_base + SpeakerSetPage::P_CHANNEL_SELECT, false);
        GiveSizeFader();
    } else {
        ClearFader(0, true);
        ClearFader(1, true);
    }
}

// ---- results ----

SpeakerSetPage::CalPage::AutoCalPanel::ApplyDisplay::~ApplyDisplay() = default;

bool SpeakerSetPage::CalPage::AutoCalPanel::ApplyDisplay::Create(int32_t set, int32_t base, int32_t channel, int32_t x,
                                                                 int32_t y, int32_t w, int32_t h, UiBall* panel)
{
    m_set = set;
    m_base = base;
    m_channel = channel;
    bool ok = PanelBall::Create(x, y, w, h, COLOR_INSET, 0, panel);
    // Lays out one line of caption, value and optional unit. At width 111 a value with a unit is
    // 51 wide and ends at x 91, before the unit at 94; without a unit it is 68 wide and ends at
    // 108.
    const auto row = [&](StaticBall& caption, StaticBall& value, StaticBall* unit, int32_t y0, const char* name,
                         const char* unitText, int32_t valueX) {
        ok = Label(caption, 30, y0, 27, 14, name, SMALL, TEXT_TOP_LEFT, COLOR_FACE_TEXT, this) && ok;
        ok = Label(value, valueX, y0, w - valueX - (unit ? 20 : 3), 14, "-", TEXT, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
        if (unit)
            ok = Label(*unit, w - 17, y0, 15, 14, unitText, SMALL, TEXT_TOP_LEFT, COLOR_FACE_TEXT, this) && ok;
    };
    ok = Label(m_name, 3, 2, 25, 14, "", TEXT, TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
    ok = Label(m_inv, 5, 15, 20, 14, "Inv", TEXT, TEXT_TOP_LEFT, COLOR_TEXT, this) && ok;
    m_inv.SetVisible(false);
    row(m_gainCaption, m_gain, &m_gainUnit, 2, "Gain", "dB", 40);
    row(m_delayCaption, m_delay, &m_delayUnit, 15, "Delay", "ms", 40);
    row(m_sizeCaption, m_size, nullptr, 28, "Size", "", 40);
    ok = Label(m_status, 20, 41, w - 23, 14, "", TEXT, TEXT_RIGHT_LINE, COLOR_TEXT, this) && ok;
    // Fills the display at once. It has no links of its own, so later changes show only when
    // Refresh is called.
    Refresh();
    return ok;
}

void SpeakerSetPage::CalPage::AutoCalPanel::ApplyDisplay::Refresh()
{
    DeviceBaseBall* device = FindDeviceBall(this);
    const auto cal = [&](int32_t id) { return Read(device, CAL_SYSTEM_TYPE, CAL_SYSTEM_GROUP, id); };
    const int32_t c = m_channel;
    const int32_t format = Read(device, OUT_TYPE, OUT_GROUP, m_base);
    const bool sub = IsSubChannel(format, c);
    // A sub's delay is not shown; its gain is.
    for (StaticBall* label : {&m_delayCaption, &m_delay, &m_delayUnit})
        label->SetVisible(!sub);
    const int32_t status = cal(CalChStatus(c));
    // While the channel is being measured, the inversion mark, gain, delay and status line keep
    // what they showed before. Only the size below is still updated.
    if (status != CAL_IN_PROGRESS)
        m_inv.SetVisible(cal(CalChPhase(c)) > 0);
    if (status == CAL_NOT_MEASURED || status == CAL_FAILED) {
        // Not measured: what the set holds now at the sweet spot being calibrated.
        const int32_t k = Read(device, IN_TYPE, IN_GROUP, P_SWEET_SPOT);
        // Each channel has 34 ids and each sweet spot three within them. For set 0, channel 2 and
        // sweet spot value 1 this is 695 + 30 + 68 + 3 = 796, with the delay at 797 and the gain
        // at 798.
        const int32_t at = m_base + 30 + 34 * c + 3 * k;
        m_gain.SetText(Format2("%.2f", Read(device, OUT_TYPE, OUT_GROUP, at + 2) * 0.05).c_str(), true);
        m_delay.SetText(Format2("%0.2f", Read(device, OUT_TYPE, OUT_GROUP, at + 1) * 0.01).c_str(), true);
        m_status.SetText(status == CAL_FAILED ? "Failed" : "Not Measured", true);
    } else if (status == CAL_DONE) {
        m_gain.SetText(Format2("%.2f", cal(CalChGain(c)) * 0.05).c_str(), true);
        // Delay comes in steps of 0.01 ms, so 250 shows as "2.50".
        m_delay.SetText(Format2("%0.2f", cal(CalChDelay(c)) * 0.01).c_str(), true);
        m_status.SetText(DoneText(device, m_set).c_str(), true);
    }
    const int32_t size = cal(CalChSize(c));
    // The sub test comes first, so a sub's size value is never looked up. A value outside the
    // table leaves the text blank.
    m_size.SetText(sub ? "Sub" : size >= 0 && size <= 2 ? kSizes[size] : "", true);
    Invalidate();
}

SpeakerSetPage::CalPage::AutoCalPanel::PanelApply::~PanelApply() = default;

bool SpeakerSetPage::CalPage::AutoCalPanel::PanelApply::Create(int32_t set, int32_t base, int32_t x, int32_t y,
                                                               int32_t w, int32_t h, UiBall* wizard)
{
    bool ok = CreateStep(set, x, y, w, h, wizard);
    ok = BuildTexts(kApplyTexts) && ok;
    const int32_t f = Format();
    const int32_t count = GetFormatChannelCount(f);
    // All eight displays are created whatever the format, so Display(channel) finds an object for
    // each channel. Those beyond the format are hidden.
    for (int32_t c = 0; c < CHANNELS; ++c) {
        auto& display = m_displays[static_cast<size_t>(c)];
        display = std::make_unique<ApplyDisplay>();
        // The position is provisional: the display moves to its place in the speaker grid below
        // and stays here if the grid has none for it.
        ok = display->Create(set, base, c, 20, 185, 111, 58, this) && ok;
        if (c >= count) {
            display->SetVisible(false);
            continue;
        }
        display->SetName(GetChannelShortName(CHANNEL_KIND_SET, f, c));
        SpeakerGrid::Point at;
        if (SpeakerGrid::PlaceOf(SpeakerGrid::Pitch{7, 68, 119, 65}, f, c, at))
            display->Move(at.x, at.y);
    }
    return ok;
}

void SpeakerSetPage::CalPage::AutoCalPanel::PanelApply::Refresh()
{
    // Names and places were fixed in Create while the count is read anew, so a change of format
    // needs a newly built panel and not just a refresh.
    const int32_t count = GetFormatChannelCount(Format());
    for (int32_t c = 0; c < count && c < CHANNELS; ++c)
        m_displays[static_cast<size_t>(c)]->Refresh();
}
