#pragma once
#include "ui/UiBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/SheetBall.h"
#include "ui/widgets/StaticBall.h"

#include <array>
#include <cstdint>
#include <string>

// The wizard category sheet of the frame's library: an overlay over a library page that edits a
// copy of a wizard category word (WizardFilter) on a "Mode" and a "Type" tab. In filter mode (the
// Recall page's search) it also edits the search's show-factory and show-user flags; in
// engine-settings mode (the Store page) it edits an engine's wizard settings. The sheet is open
// while it has a parent; its OK (1101) and Cancel (1102) go up to the page, which takes the
// working values. UI thread only.
class WizardFilterSheet : public SheetBall {
public:
    enum Mode { FILTER, ENGINE_SETTINGS };
    enum : int32_t { ID_MODE_TAB = 1000, ID_TYPE_TAB = 1001, ID_OK = 1101, ID_CANCEL = 1102 };

    // A 100 x 30 field for one category (or a group heading): a press sets its bits in the working
    // word, or clears them when all are set.
    class BitField : public UiBall {
    public:
        static constexpr int32_t WIDTH = 100;
        static constexpr int32_t HEIGHT = 30;
        bool Create(WizardFilterSheet* sheet, int32_t x, int32_t y, bool heading);
        // A field of another sheet: `word` (the sheet's working word) outlives the field; faces
        // and heading frames in the colour indexes given.
        bool Create(uint32_t* word, int32_t faceColor, int32_t edgeColor, int32_t x, int32_t y, int32_t height,
                    bool heading);
        void Setup(const std::string& text, uint32_t mask, UiBall* parent);
        bool Draw(int32_t x, int32_t y, ImageView& canvas) override;
        bool OnLButtonDown(uint32_t flags, int32_t x, int32_t y) override;
        const std::string& Text() const { return m_text; }
        uint32_t Mask() const { return m_mask; }
        bool IsLit() const;

    private:
        uint32_t* m_word = nullptr;
        int32_t m_faceColor = 0;
        int32_t m_edgeColor = 0;
        std::string m_text;
        uint32_t m_mask = 0;
        bool m_heading = false;
    };

    class ModePage : public FlipPageBall {
    public:
        enum : int32_t { ID_ENABLE = 1000, ID_MUSIC = 1001, ID_FILM = 1002, ID_SHOW_FACTORY = 1003, ID_SHOW_USER = 1004 };
        bool Create(WizardFilterSheet* sheet, const UiRect& rect);
        void Refresh();
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        ButtonBall& Button(int32_t id);

    private:
        WizardFilterSheet* m_sheet = nullptr;
        std::array<PanelBall, 3> m_panels;
        std::array<StaticBall, 3> m_titles;
        StaticBall m_categoryText;
        ButtonBall m_enable, m_music, m_film, m_showFactory, m_showUser;
        std::array<BitField, 3> m_format;
    };

    class TypePage : public FlipPageBall {
    public:
        static constexpr int COLUMNS = 4;
        static constexpr int ROWS = 8;
        bool Create(WizardFilterSheet* sheet, const UiRect& rect);
        void Rebuild();
        bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
        const StaticBall& Heading() const { return m_heading; }
        BitField& Field(int column, int row);

    private:
        WizardFilterSheet* m_sheet = nullptr;
        StaticBall m_heading;
        std::array<BitField, COLUMNS * ROWS> m_fields;
    };

    WizardFilterSheet();
    ~WizardFilterSheet() override;

    // Made covering `page`, not attached.
    bool Setup(Mode mode, UiBall* page);
    // Attached to `page`; filter mode starts from the search's word and flags, engine-settings mode
    // from the engine's parameters (`engineWord`).
    void Open(int engine, UiBall* page, uint32_t word, bool showFactory, bool showUser);

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;

    Mode GetMode() const { return m_mode; }
    int GetEngine() const { return m_engine; }
    uint32_t GetWord() const { return m_word; }
    void SetWord(uint32_t word) { m_word = word; }
    bool GetShowFactory() const { return m_showFactory; }
    bool GetShowUser() const { return m_showUser; }
    void ToggleShowFactory() { m_showFactory = !m_showFactory; }
    void ToggleShowUser() { m_showUser = !m_showUser; }
    // Colour indexes of the mode: faces and panels.
    int32_t FaceColor() const { return m_mode == FILTER ? 1 : 3; }
    int32_t EdgeColor() const { return m_mode == FILTER ? 2 : 4; }

    ModePage& GetModePage() { return m_modePage; }
    TypePage& GetTypePage() { return m_typePage; }
    const StaticBall& GetHeading() const { return m_heading; }
    ButtonBall& GetOk() { return m_ok; }
    ButtonBall& GetCancel() { return m_cancel; }

private:
    Mode m_mode = FILTER;
    int m_engine = 1;
    uint32_t m_word = 0;
    bool m_showFactory = true;
    bool m_showUser = true;
    StaticBall m_heading;
    ModePage m_modePage;
    TypePage m_typePage;
    ButtonBall m_ok, m_cancel;
};
