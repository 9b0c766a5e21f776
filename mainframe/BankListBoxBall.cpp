/*
 * Turns a library source's bank directory into list rows and draws them as a label column and a
 * name column. FillBanks copies the directory, lets LibraryRows choose the rows and the selection,
 * and points the base list's items at the copies held in m_rows. The drawing and text methods read
 * those items back through GetRow, where a null item stands for the placeholder row. The items are
 * bare pointers into m_rows, so both have to be rebuilt together.
 */
#include "mainframe/BankListBoxBall.h"

#include "mainframe/FrameLibrarySource.h"
#include "mainframe/LibraryRows.h"
#include "ui/Blend.h"
#include "ui/ThemeWords.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/widgets/WidgetPaint.h"

namespace {

constexpr int32_t LABEL_LEFT = 5;
constexpr int32_t NAME_LEFT = 40;

}  // namespace

BankListBoxBall::BankListBoxBall() = default;
BankListBoxBall::~BankListBoxBall() = default;

void BankListBoxBall::FillBanks(FrameLibrarySource& source, int type, int selectedBank, bool showFactory,
                                int category, bool showUser, bool includeEmptyUser)
{
    std::vector<BankInfo> directory;
    BankInfo bank;
    // The index runs up from 0 until the source has no further bank, so the first refusal ends the
    // directory.
    for (int index = 0; source.CopyBankInfo(type, index, bank); ++index)
        directory.push_back(bank);
    LibraryRows::BankFill fill = LibraryRows::FillBanks(
        directory, [&](const BankInfo& b) { return source.IsBankFilteredOut(type, b.GetNumber()); }, showFactory,
        category, showUser, includeEmptyUser, selectedBank);

    // The old items point into m_rows, so they are dropped before the vector is replaced.
    m_items.clear();
    m_virtualCount = 0;
    m_rows = std::move(fill.rows);
    // Pointers are taken once m_rows has its final size; adding a row later could move the
    // elements and leave the items dangling.
    for (BankInfo& row : m_rows)
        m_items.push_back(&row);
    // One null item keeps the list from being empty, and it is what GetRow, GetRowName and
    // DrawItem recognise as the placeholder.
    if (m_items.empty())
        m_items.push_back(nullptr);
    m_firstRow = 0;
    m_selected = 0;
    // A negative fill.selected means no row matched, and row 0 is selected instead.
    SetSelection(fill.selected >= 0 ? fill.selected : 0);

    if (fill.ShowsNoCard(showUser)) {
        // A notice that is already up is kept across refills, with the place and font it was made
        // with.
        if (!m_noCard) {
            m_noCard = std::make_unique<StaticBall>();
            UiTheme* theme = UiTheme::Current();
            m_noCard->CreateText(0, Height() / 2, Width(), m_rowHeight, LibraryRows::NO_CARD,
                                 m_font ? m_font : (theme ? theme->GetBoldFont(16) : nullptr), TEXT_CENTRED_LINE,
                                 COLOR_FACE_TEXT, this);
        }
    } else {
        m_noCard.reset();
    }
    Invalidate();
}

const BankInfo* BankListBoxBall::GetRow(int32_t row) const
{
    return static_cast<const BankInfo*>(GetItem(row));
}

std::string BankListBoxBall::GetRowLabel(int32_t row) const
{
    const BankInfo* bank = GetRow(row);
    return bank ? LibraryRows::BankLabel(bank->GetNumber()) : std::string();
}

std::string BankListBoxBall::GetRowName(int32_t row) const
{
    const BankInfo* bank = GetRow(row);
    return bank ? bank->GetName() : std::string(LibraryRows::EMPTY_ROW);
}

std::string BankListBoxBall::GetItemText(int32_t row)
{
    const std::string label = GetRowLabel(row);
    // The null row has no label, so its text is the name alone, without a leading space.
    return label.empty() ? GetRowName(row) : label + " " + GetRowName(row);
}

void BankListBoxBall::DrawItem(int32_t row, const UiRect& rowRect, const UiRect&, int32_t x, int32_t y,
                               ImageView& canvas)
{
    UiTheme* theme = UiTheme::Current();
    if (!theme)
        return;
    DrawSelection(row, rowRect, x, y, canvas);
    const UiColor color = theme->Color(COLOR_TEXT);
    Font* font = RowFont(*theme);
    const UiRect label(rowRect.left + LABEL_LEFT, rowRect.top, rowRect.right, rowRect.bottom);
    if (!GetRow(row)) {
        UiDrawText(x, y, canvas, LibraryRows::EMPTY_ROW, label, TEXT_LEFT_LINE, color, font, 255);
        return;
    }
    UiDrawText(x, y, canvas, GetRowLabel(row).c_str(), label, TEXT_LEFT_LINE, color, font, 255);
    // The name starts at 40 and the label at 5, which leaves the label 35 units before the two
    // texts meet; the label's rectangle itself does not stop there.
    const UiRect name(rowRect.left + NAME_LEFT, rowRect.top, rowRect.right, rowRect.bottom);
    UiDrawText(x, y, canvas, GetRowName(row).c_str(), name, TEXT_LEFT_LINE, color, font, 255);
}
