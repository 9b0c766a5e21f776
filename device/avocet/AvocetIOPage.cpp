/*
 * Builds the I/O page with two subpages, one for the unit's board and one for its dither outputs,
 * and switches between them. The board type is read from the device once, in CreatePage, and
 * decides both the board page and the dither panel. Notify then handles the subpages' tab clicks
 * and passes the board page's warning tone up to the parent.
 */
#include "device/avocet/AvocetIOPage.h"

#include "device/avocet/AvocetSystemPlaces.h"
#include "device/avocet/AvocetUnitBall.h"
#include "device/pages/PageBuilder.h"
#include "device/params/ParamGroupBase.h"
#include "ui/UiNotify.h"

namespace P = avocet_places;
using Controls = AvocetIoControls;
using P::SYSTEM_GROUP;
using P::SYSTEM_TYPE;
using P::P_BOARD;

namespace {

// The SDI board's dither outputs; the AES board's follow its channel count.
constexpr PagePlace kSdiDither[] = {
    Field({10, 35, 95}, 68), Field({120, 35, 95}, 69), Field({230, 35, 95}, 70), Field({340, 35, 95}, 71),
};
// A fault in the table stops the build instead of showing on the page.
static_assert(CheckPagePlaces(kSdiDither));
const PagePanel kSdiDitherPanel = {{10, 10, 0, 110}, "Dither", kSdiDither};

}  // namespace

// ---- the I/O page -------------------------------------------------------------------------------

AvocetIOPage::~AvocetIOPage()
{
    // The subpages have this page as their parent, so they are deleted while it is still whole.
    m_boardPage.reset();
    m_dither.reset();
}

bool AvocetIOPage::CreatePage(int32_t id, int32_t tabX, int32_t tabY, const UiRect& rect, UiBall* parent,
                              int32_t tabStyle)
{
    // Without a device the channel count and board word are 0 and the panel gets no parameter
    // group.
    auto* device = dynamic_cast<AvocetUnitBall*>(FindDeviceBall(parent));
    bool ok = CreateTabbed(id, "I/O", tabX, tabY, tabStyle, COLOR_FACE, COLOR_INSET, COLOR_INSET, rect, parent);
    m_channels = device ? device->GetChannelCount() : 0;
    m_board = device ? device->GetParamValue(SYSTEM_TYPE, SYSTEM_GROUP, P_BOARD) : 0;
    const bool aes = m_board == Controls::BOARD_AES;
    m_boardPage = std::make_unique<AvocetBoardPage>(aes ? Controls::BOARD_AES : Controls::BOARD_SDI, m_optionField, m_io);
    // The call stands before "&& ok", so the remaining parts are still built after an earlier one
    // has failed.
    ok = m_boardPage->CreatePage(aes ? ID_AES : ID_SDI, aes ? "AES" : "SDI", TAB_X, TabY(0), SubPageRect(), this) && ok;
    m_dither = std::make_unique<FlipPageBall>();
    ok = m_dither->AddPage(aes ? ID_AES_DITHER : ID_SDI_DITHER, "Dither", TAB_X, TabY(1), AvocetTabbedPage::LEAF_TAB_STYLE,
                           COLOR_BACKGROUND, SubPageRect(), this) && ok;
    ParamGroupBase* system = device ? device->GetParamGroup(SYSTEM_TYPE, SYSTEM_GROUP) : nullptr;
    // For AES, 16 channels take the large panel and any other count the small one; SDI ignores the
    // count.
    const PagePanel& dither = !aes ? kSdiDitherPanel : m_channels == 16 ? P::kAesDither16 : P::kAesDither8;
    const std::vector<PagePlace> places = P::Numbered(dither.places, m_io);
    ok = BuildPanel(m_dither.get(), system, {dither.rect, dither.title, places}) && ok;
    m_boardPage->SetActive(true);
    return ok;
}

bool AvocetIOPage::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    if (code == NOTIFY_ACTIVATED && sender) {
        FlipPageBall* pages[] = {m_boardPage.get(), m_dither.get()};
        // An entry is null while its subpage has not been created yet, so it is tested before its
        // tab is compared.
        for (FlipPageBall* page : pages)
            if (page && sender == &page->Tab()) {
                AvocetTabbedPage::ShowSubPage(page, pages);
                return true;
            }
    }
    // Only the board page's amber colors this tab; any other tone shows as plain. The change goes
    // up with this page as sender, and the page's own notice is left to the base class.
    if (code == NOTIFY_TAB_COLOR && sender != this) {
        ShowTone(*this, ToneOf(m_boardPage.get()) == TONE_AMBER ? TONE_AMBER : TONE_PLAIN);
        if (UiBall* parent = GetParent())
            return parent->Notify(code, this, argument);
        return false;
    }
    return AvocetTabbedPage::Notify(code, sender, argument);
}

