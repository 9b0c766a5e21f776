/*
 * Shows a unit's network name and addresses and leads the user through changing them. An address
 * passes through several notifications: activating a field opens the keypad, EditDone checks the
 * text and asks, and Answer writes the word and asks about the reboot. One dialog serves all these
 * questions, and m_pending remembers which one is open. Changes reported by the unit come back
 * through the bound links and refresh the page.
 */
#include "device/avocet/AvocetNetPage.h"

#include "device/DeviceIdentifier.h"
#include "device/avocet/AvocetSystemPlaces.h"
#include "device/avocet/AvocetTabbedPage.h"
#include "device/avocet/AvocetUnitBall.h"
#include "device/avocet/AvocetUnitTask.h"
#include "device/params/ParamGroupBase.h"
#include "platform/posix/SysLog.h"
#include "ui/UiNotify.h"
#include "ui/UiTheme.h"

#include <cstdio>

namespace {

using Net = AvocetNetPage;
using avocet_places::SYSTEM_TYPE;
using avocet_places::SYSTEM_GROUP;
constexpr int32_t MASK_KEYPAD_SHIFT = 165;

// `question` is a printf format that must take exactly four integers, the octets in order.
struct AddressText {
    int32_t field;
    const char* question;   // with the four octets
    const char* invalid;
    const char* name;       // in the reboot question
};
constexpr AddressText kAddresses[] = {
    {Net::ID_ADDRESS, "New IP address: %d.%d.%d.%d\nDo you wish to set this IP address?",
     "Invalid IP address", "IP address"},
    {Net::ID_MASK, "New subnet mask: %d.%d.%d.%d\nDo you wish to set this subnet mask?",
     "Invalid subnet mask", "subnet mask"},
    {Net::ID_GATEWAY, "New Gateway address: %d.%d.%d.%d\nDo you wish to set this gateway?",
     "Invalid IP address", "gateway"},
};

// Null for an id that is no address field; Answer relies on this to tell an address question from
// the reboot question or none.
const AddressText* AddressOf(int32_t field)
{
    for (const AddressText& a : kAddresses)
        if (a.field == field)
            return &a;
    return nullptr;
}

// Any other field is checked as a gateway, so the caller has to rule out foreign ids first, as
// EditDone does with AddressOf.
bool Valid(int32_t field, const char* text, int32_t octets[4])
{
    switch (field) {
    case Net::ID_ADDRESS: return DeviceBaseBall::IsValidIpAddress(text, octets);
    case Net::ID_MASK: return DeviceBaseBall::IsValidSubnetMask(text, octets);
    default: return DeviceBaseBall::IsValidGateway(text, octets);
    }
}

}  // namespace

Net::~AvocetNetPage()
{
    m_dialog.Detach();
    for (ParamLink& link : m_links)
        link.Unbind();
    m_rebootLink.Unbind();
}

int32_t Net::ParamOf(int32_t field) const
{
    switch (field) {
    case ID_ADDRESS: return m_rules.address;
    case ID_MASK: return m_rules.mask;
    default: return m_rules.gateway;
    }
}

// Without a device the result is 0, the same as for a word that holds 0.
int32_t Net::Word(int32_t id)
{
    DeviceBaseBall* device = FindDeviceBall(this);
    return device ? device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, id) : 0;
}

bool Net::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent)
{
    bool ok = AddPage(id, "Net", tabX, tabY, AvocetTabbedPage::LEAF_TAB_STYLE, COLOR_FACE, rect, parent);
    // The page's size is read after AddPage, which receives its rectangle. With the default rules
    // a page 400 wide gives a panel of 380.
    const int32_t pw = Width() - m_rules.panelWidthLess, ph = Height() - m_rules.panelHeightLess;
    ok = m_panel.Create(m_rules.panelX, m_rules.panelY, pw, ph, COLOR_INSET, PanelBall::BORDER_BOTTOM, this) && ok;
    UiTheme* theme = UiTheme::Current();
    Font* large = theme ? theme->GetFont(UiTheme::FONT_BOLD_16) : nullptr;
    Font* font = theme ? theme->GetFont(UiTheme::FONT_BOLD_11) : nullptr;
    ok = m_title.CreateText(10, 5, pw - 20, 22, "Network Identification", large, TEXT_LEFT_LINE, COLOR_TEXT, &m_panel) && ok;
    ok = m_name.Create(ID_NAME, "Network Identifier", 31, 10, 35, 320, COLOR_FACE, &m_panel) && ok;
    ok = m_address.Create(ID_ADDRESS, "IP Address", 15, 10, 105, 155, COLOR_FACE, &m_panel) && ok;
    ok = m_mask.Create(ID_MASK, "IP Subnet Mask", 15, 175, 105, 155, COLOR_FACE, &m_panel) && ok;
    ok = m_gateway.Create(ID_GATEWAY, "IP Gateway", 15, 10, 165, 155, COLOR_FACE, &m_panel) && ok;
    ok = m_reboot.Create(ID_REBOOT, nullptr, 10, ph - 80, SKIN_NORMAL, COLOR_FACE, &m_panel) && ok;
    m_reboot.SetTexts("Reboot", "Device", nullptr);
    ok = m_note.CreateText(110, ph - 60, pw - 180, 20, "Reboot device to activate new settings", font, TEXT_LEFT_LINE,
                           COLOR_TEXT, &m_panel) && ok;
    // The warning image stands on the page itself, at the panel's size less (60, 90).
    ImageBuffer* warning = theme ? &theme->GetImage(UiTheme::IMAGE_WARNING) : nullptr;
    if (warning)
        ok = m_warning.CreateImage(pw - 60, ph - 90, warning, COLOR_NONE, this) && ok;
    m_note.SetVisible(false);
    m_warning.SetVisible(false);
    DeviceBaseBall* device = FindDeviceBall(this);
    ParamGroupBase* group = device ? device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
    const int32_t ids[] = {m_rules.address, m_rules.mask, m_rules.gateway};
    // The order of the ids matches m_links. Without a parameter group the links keep their owner
    // but stay unbound, and the page is still made.
    for (size_t i = 0; i < m_links.size(); ++i) {
        m_links[i].SetOwner(this);
        if (group)
            m_links[i].Bind(group->GetParam(ids[i]));
    }
    // This link belongs to the button, not the page, which is why Notify accepts both as senders
    // of a parameter change.
    m_rebootLink.SetOwner(&m_reboot);
    if (group)
        m_rebootLink.Bind(group->GetParam(m_rules.reboot));
    if (!ok)
        SysLog::Write("ERROR: AvocetNetPage::CreatePage(): the page could not be made");
    return ok;
}

void Net::UpdateTexts()
{
    auto* device = dynamic_cast<AvocetDevice*>(FindDeviceBall(this));
    if (!device)
        return;
    m_name.SetText(device->GetDeviceName().c_str());
    m_address.SetText(AvocetDevice::FormatIpAddress(uint32_t(Word(m_rules.address))).c_str());
    m_mask.SetText(AvocetDevice::FormatIpAddress(uint32_t(Word(m_rules.mask))).c_str());
    m_gateway.SetText(AvocetDevice::FormatIpAddress(uint32_t(Word(m_rules.gateway))).c_str());
    // An address that awaits a reboot shows by differing from the control address in use. Mask and
    // gateway have no such counterpart here, so m_changed has to remember them.
    const bool note = m_changed || uint32_t(Word(m_rules.address)) != device->GetControlIp();
    m_note.SetVisible(note);
    m_warning.SetVisible(note);
    Invalidate();
}

void Net::LatchReboot()
{
    m_reboot.SetSelected(Word(m_rules.reboot) != 0);
}

// Detaches the dialog first because it may still be up from the previous question. The text goes
// through "%s" since it is already formatted; a `second` of 0 goes with a single button.
void Net::Ask(const char* text, bool warning, int32_t first, int32_t second)
{
    m_dialog.Detach();
    m_dialog.Printf("%s", text);
    m_dialog.Show(this, warning, first, second);
}

void Net::EditDone(int32_t field, const char* text)
{
    const AddressText* a = AddressOf(field);
    if (!a)
        return;
    int32_t octets[4] = {};
    // A rejected text clears m_pending, so the OK that follows makes Answer write nothing and only
    // put the stored addresses back into the fields.
    if (!Valid(field, text, octets)) {
        m_pending = 0;
        Ask(a->invalid, true, DialogBall::ID_OK, 0);
        return;
    }
    // The octets are kept because the answer arrives in a later notification, when the edited text
    // is no longer at hand.
    for (size_t i = 0; i < m_octets.size(); ++i)
        m_octets[i] = octets[i];
    m_pending = field;
    char question[160];
    std::snprintf(question, sizeof question, a->question, octets[0], octets[1], octets[2], octets[3]);
    Ask(question, false, DialogBall::ID_YES, DialogBall::ID_NO);
}

void Net::Answer(int32_t button)
{
    DeviceBaseBall* device = FindDeviceBall(this);
    // Copied and cleared before anything else, so that a follow-up question can set m_pending anew
    // without it being wiped afterwards.
    const int32_t pending = m_pending;
    m_pending = 0;
    m_dialog.Detach();
    if (button == DialogBall::ID_YES && device) {
        if (const AddressText* a = AddressOf(pending)) {
            const uint32_t packed = uint32_t(m_octets[0]) << 24 | uint32_t(m_octets[1]) << 16 |
                                    uint32_t(m_octets[2]) << 8 | uint32_t(m_octets[3]);
            const int32_t param = ParamOf(pending);
            // The comparison has to precede the write below, after which the old value may be
            // gone. Confirming the value already stored does not set the flag.
            if (pending != ID_ADDRESS && int32_t(packed) != Word(param))
                m_changed = true;
            device->ChangeParamValue(SYSTEM_TYPE, SYSTEM_GROUP, param, int32_t(packed));
            char question[240];
            std::snprintf(question, sizeof question,
                          "The %s has to be restarted\nto make the new %s active.\n\nDo you wish to reboot the\n%s now?",
                          m_rules.family, a->name, m_rules.family);
            // A Yes to this second question comes back to this method and takes the reboot branch;
            // a No leaves the new address written but not yet active.
            m_pending = ID_REBOOT;
            Ask(question, false, DialogBall::ID_YES, DialogBall::ID_NO);
            UpdateTexts();
            return;
        }
        if (pending == ID_REBOOT) {
            device->ChangeParamValue(SYSTEM_TYPE, SYSTEM_GROUP, m_rules.reboot, 1);
            // The restart makes the pending mask and gateway active, so the flag is no longer
            // needed to keep the note up.
            m_changed = false;
            device->ShowTimedWait("Rebooting device", REBOOT_WAIT_MS);
            auto* unit = dynamic_cast<AvocetUnitBall*>(device);
            // The task is given the stored address word, whether or not it was changed. A device
            // of another class, or one without such a task, is rebooted without this step.
            if (auto* task = unit ? dynamic_cast<AvocetUnitTask*>(unit->GetAvocetTask()) : nullptr)
                task->SetNewIpAddr(uint32_t(Word(m_rules.address)));
        }
    }
    // Also reached after No or OK, where it replaces the text the user typed with what the unit
    // holds.
    UpdateTexts();
}

bool Net::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // No return here: the base class must still see the page change.
    if (code == NOTIFY_PAGE_ACTIVE && argument && IsVisible())
        UpdateTexts();
    if (code == NOTIFY_PARAM_CHANGED && (sender == this || sender == &m_reboot)) {
        LatchReboot();
        UpdateTexts();
        return true;
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        if (sender == &m_name) {
            // The keyboard over the whole window, its edit line where the field is.
            if (UiBall* root = m_name.FindRoot())
                m_name.OpenQwerty(0, root->Height(), -1, -1);
            return true;
        }
        // A disabled field opens no keypad; its activation goes on to the base class.
        if ((sender == &m_address || sender == &m_mask || sender == &m_gateway) && sender->IsEnabled()) {
            m_pending = id;
            UiBall* root = FindRoot();
            static_cast<EditTextBall*>(sender)->OpenNumerical(id == ID_MASK ? MASK_KEYPAD_SHIFT : 0, 0,
                                                              root ? root->Height() : Height(), -1, -1);
            return true;
        }
        if (sender == &m_reboot) {
            m_pending = ID_REBOOT;
            Ask("Reboot device?", false, DialogBall::ID_YES, DialogBall::ID_NO);
            return true;
        }
        // Dialog buttons are known only by their ids, so they count only while the dialog has a
        // parent, that is, while a question is up.
        if ((id == DialogBall::ID_OK || id == DialogBall::ID_YES || id == DialogBall::ID_NO) && m_dialog.GetParent()) {
            if (id == DialogBall::ID_NO && m_rules.noUnlatches)
                m_reboot.SetSelected(false);
            Answer(id);
            return true;
        }
    }
    if (code == NOTIFY_EDIT_DONE && sender) {
        if (sender == &m_name) {
            if (DeviceBaseBall* device = FindDeviceBall(this)) {
                const std::string problem = DeviceIdentifier::ProblemFor(*device, m_name.Text());
                if (!problem.empty()) {
                    m_pending = 0;
                    DeviceIdentifier::ShowProblem(m_dialog, *this, problem);
                    UpdateTexts();   // the field shows the unit's name again
                    return true;
                }
                // With the default rules these are the eight words 612 to 619, room for 32
                // characters. The name is written at once, without a question or a reboot.
                device->SetParamString(SYSTEM_TYPE, SYSTEM_GROUP, m_rules.nameFirst, m_rules.nameLast,
                                       m_name.Text().c_str());
                // Set separately because UpdateTexts takes the name from the device, not from the
                // words just written.
                device->SetDeviceName(m_name.Text().c_str());
            }
            return true;
        }
        if (sender == &m_address || sender == &m_mask || sender == &m_gateway) {
            EditDone(sender->GetId(), static_cast<EditTextBall*>(sender)->Text().c_str());
            return true;
        }
    }
    return FlipPageBall::Notify(code, sender, argument);
}
