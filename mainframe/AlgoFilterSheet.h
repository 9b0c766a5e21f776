#pragma once
#include "mainframe/AlgoFilterSet.h"
#include "ui/UiBall.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/ListBoxBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/SheetBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// The algorithm filter sheet of the frame library's search: an overlay over the Recall page that
// edits a copy of the 50 algorithm filter flags with six category buttons and a list of the
// offered algorithms. Open while it has a parent; OK (1101) and Cancel (1102) go up to the page,
// which takes the working flags. UI thread only.
class AlgoFilterSheet : public SheetBall {
public:
    enum : int32_t { ID_FIRST_CATEGORY = 1000, ID_SLIDER = 1006, ID_SELECT = 1007, ID_OK = 1101, ID_CANCEL = 1102 };
    using AlgoName = std::function<std::string(int algorithm)>;

    // One row per offered algorithm: "X" when it is listed, then its name.
    class AlgoListBoxBall : public ListBoxBall {
    public:
        explicit AlgoListBoxBall(AlgoFilterSheet& sheet) : m_sheet(sheet) {}
        int Algorithm(int32_t row) const;
        void DrawItem(int32_t row, const UiRect& rowRect, const UiRect& region, int32_t x, int32_t y,
                      ImageView& canvas) override;
        std::string GetItemText(int32_t row) override;

    private:
        AlgoFilterSheet& m_sheet;
    };

    AlgoFilterSheet();
    ~AlgoFilterSheet() override;

    // Made covering `page`, not attached; `name` gives an algorithm's display name.
    bool Setup(UiBall* page, AlgoName name);
    void Open(UiBall* page, const AlgoFilterSet::Flags& flags);
    void UpdateCategoryButtons();
    void UpdateSelectButton();

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    const AlgoFilterSet::Flags& GetFlags() const { return m_flags; }
    ButtonBall& GetCategoryButton(int category);
    ButtonBall& GetSelectButton() { return m_select; }
    AlgoListBoxBall& GetList() { return m_list; }
    ButtonBall& GetOk() { return m_ok; }
    ButtonBall& GetCancel() { return m_cancel; }
    std::string NameOf(int algorithm) const { return m_name ? m_name(algorithm) : std::string(); }

private:
    void SelectRow(int32_t row);

    AlgoFilterSet::Flags m_flags{};
    AlgoName m_name;
    PanelBall m_left, m_right;
    StaticBall m_leftTitle, m_rightTitle, m_line;
    std::array<ButtonBall, AlgoFilterSet::CATEGORIES> m_categories;
    AlgoListBoxBall m_list{*this};
    ArrowSliderBall m_slider;
    ButtonBall m_select, m_ok, m_cancel;
};
