// Every widget of the kit in every skin style and colour state, on four pages, switchable through
// the eight built-in colour schemes ("Scheme" button, N or Space for the next scheme, 1..8 for one,
// while no dialog or keypad is open). The third page opens dialogs and keypads and has a long list;
// what the operator does there is written to stdout, one line per event. The fourth shows every
// meter look at three values, every kind of meter section and the two EQ curves.
//   widget_gallery [--scheme N] [--page 1|2|3|4] [--first-generation] [--dump FILE.png]
// With --dump the gallery is painted without a window and written to FILE; otherwise it opens a
// window on the screen.
#include "device/DeviceBaseBall.h"
#include "device/eq/EqCurve.h"
#include "device/eq/EqCurveFine.h"
#include "device/meters/CenterScaleMeterSection.h"
#include "device/meters/MalachiteInMeterSection.h"
#include "device/meters/MalachiteOutMeterSection.h"
#include "device/meters/MeterSection.h"
#include "device/meters/MeterStrip.h"
#include "hosts/headless/UiHostHeadless.h"
#include "hosts/sdl/UiHostSdl.h"
#include "platform/winapi.h"
#include "shell/HelmBall.h"
#include "ui/Blend.h"
#include "ui/ImageBuffer.h"
#include "ui/UiTheme.h"
#include "ui/widgets/ArrowSliderBall.h"
#include "ui/widgets/ButtonBall.h"
#include "ui/widgets/DialogBall.h"
#include "ui/widgets/EditTextBall.h"
#include "ui/widgets/FlipPageBall.h"
#include "ui/widgets/InvisibleButtonBall.h"
#include "ui/widgets/KeypadBaseBall.h"
#include "ui/widgets/ListBoxBall.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/PixButtonBall.h"
#include "ui/widgets/SliderBall.h"
#include "ui/widgets/SplitButtonBall.h"
#include "ui/widgets/StaticBall.h"
#include "ui/widgets/StaticWarnIndicator.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The window and the root ball share this size, and the right margins of the flowing pages are
// counted from it: a block or cell that would reach past WIDTH - 10 = 1190 starts a new row.
constexpr int32_t WIDTH = 1200;
constexpr int32_t HEIGHT = 800;
// Pages start below the row of tabs and the scheme button, which stand at y = 10. The meter page's
// device ball is HEIGHT - PAGE_TOP = 730 high for the same reason.
constexpr int32_t PAGE_TOP = 70;
constexpr int32_t ID_SCHEME = 900;
// The four tab ids must stay consecutive and in page order, because Notify takes the page index as
// id - ID_TAB_BUTTONS: 903 - 901 = 2 opens the entry page.
constexpr int32_t ID_TAB_BUTTONS = 901;
constexpr int32_t ID_TAB_KIT = 902;
constexpr int32_t ID_TAB_ENTRY = 903;
constexpr int32_t ID_TAB_METERS = 904;
// The first two ids belong to the page set with tabs at the left, the last two to the one with
// tabs below. Notify finds the partner of a page from this order.
constexpr int32_t ID_INNER_TAB = 910;   // 910..913
constexpr int32_t ID_MESSAGE = 920;
constexpr int32_t ID_QUESTION = 921;
constexpr int32_t ID_PROGRESS = 922;
constexpr int32_t ID_FIELD_TEXT = 930;
constexpr int32_t ID_FIELD_NUMBER = 931;
constexpr int32_t ID_FIELD_HEX = 932;
constexpr int32_t ID_FIELD_DIGITS = 933;
constexpr int32_t ID_LIST = 940;
constexpr int32_t ID_LIST_SCROLL = 941;
constexpr int32_t PAGE_COUNT = 4;
constexpr UiColor RED = 0x2828FF;

// The attribute lets the compiler check the arguments against the format, as it does for printf;
// format is argument 1 and the values start at argument 2.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    // Output to a pipe is buffered in blocks, so without the flush a program reading the events
    // would get them late, perhaps not before the gallery ends.
    std::fflush(stdout);
}

// A long virtual list of preset names.
class PresetList : public ListBoxBall {
public:
    // Rows count from 0 and names from 1, so row 0 gives "Preset 001" and row 499 "Preset 500".
    // The text is made at each request and no list of names is stored.
    std::string GetItemText(int32_t row) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "Preset %03d", row + 1);
        return text;
    }
};

// A device ball whose meters hold fixed values, for the meter page: (module, id) -> value.
class DemoDevice : public DeviceBaseBall {
public:
    DemoDevice() : DeviceBaseBall(0, 0, "Gallery") {}
    uint32_t GetMeterStamp(int, int) override { return 1; }
    // The key packs module and meter number into one int, so module 2, meter 100 is 612. Keys of
    // two modules stay apart as long as meter numbers are below 256. A meter without an entry
    // reads 0, and the lookup adds none.
    int32_t GetMeterValue(int module, int meter) override
    {
        const auto it = values.find(module * 256 + meter);
        return it == values.end() ? 0 : it->second;
    }
    // Filled by BuildMetersPage, which writes module 1 for the single looks and module 2 for the
    // sections with the same key formula; a change of the formula in GetMeterValue must be made
    // there too.
    std::map<int, int32_t> values;
};

// An EQ plot: the coarse curve filled in entry 1, the fine curve over it in entry 5, and the markers.
class EqView : public UiBall {
public:
    EqView() : m_fine(std::make_unique<EqCurveFine>()) {}
    // Needs the ball's final size, so it runs after CreateMember: both curves take their
    // rectangles from Width and Height here. Call it once, since the bands are appended and a
    // second call would add them again.
    void Build()
    {
        m_coarse.SetRect(0, 0, Width(), Height());
        m_fine->SetRect(0, 0, Width(), Height());
        m_bands.pointCount = EqCurve::POINT_COUNT;
        // The fields are type, step, width, slope and gain. The steps count points of the coarse
        // grid, so they must stay below EqCurve::POINT_COUNT; the fine bands below have no slope
        // and count on their own, longer grid.
        const EqBandList::Band coarse[] = {
            {6, 40, 1.4142135623730951, 0, 0.0}, {3, 90, 0.0, 1, 6.0}, {2, 150, 1.0, 0, -9.0},
            {1, 200, 0.7, 0, 8.0}, {4, 230, 0.0, 2, -4.0},
        };
        for (const EqBandList::Band& b : coarse)
            m_bands.bands[m_bands.bandCount++] = b;
        m_fineBands.pointCount = EqCurveFine::POINT_COUNT;
        const EqFineBandList::Band fine[] = {
            {8, 150, 0.0, 0.0}, {2, 500, 0.6, 10.0}, {3, 300, 1.0, -5.0}, {2, 800, 0.3, -8.0}, {5, 1000, 0.0, 0.0},
        };
        for (const EqFineBandList::Band& b : fine)
            m_fineBands.bands[m_fineBands.bandCount++] = b;
        // The responses are computed once, since the bands do not change later; Draw only paints
        // them. The zoom factor 1.0 of the fine curve must be the one given to its DrawMarkers, or
        // the markers would not match the curve.
        m_coarse.ComputeResponse(m_bands);
        m_fine->ComputeResponse(m_fineBands, 1.0);
    }
    // Painting goes from back to front: background, zero line, coarse curve, fine curve, then both
    // sets of markers so that neither curve covers them. The base class draws last, on top of the
    // plot.
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override
    {
        // Without a current theme there are no colours for the background and the zero line, so
        // both are left out; the curve calls are made all the same.
        if (UiTheme* theme = UiTheme::Current()) {
            UiFillRect(x, y, canvas, nullptr, theme->Color(4), 255);
            // One pixel high, at the row of 0 dB on the coarse curve's scale. The bottom edge of a
            // rectangle is excluded, hence the + 1.
            const UiRect zero(0, m_coarse.DbToY(0.0), Width(), m_coarse.DbToY(0.0) + 1);
            UiFillRect(x, y, canvas, &zero, theme->Color(5), 96);
        }
        m_coarse.DrawCurve(x, y, canvas, m_bands, 1, 160);
        m_fine->DrawCurve(x, y, canvas, m_fineBands, 5, 96);
        m_coarse.DrawMarkers(x, y, canvas, m_bands);
        m_fine->DrawMarkers(x, y, canvas, m_fineBands, 1.0);
        return UiBall::Draw(x, y, canvas);
    }

private:
    EqCurve m_coarse;
    std::unique_ptr<EqCurveFine> m_fine;
    EqBandList m_bands;
    EqFineBandList m_fineBands;
};

// The five looks every skin is shown in.
struct ButtonState {
    const char* label;
    int32_t colorIndex;
    // NO_COLOR keeps the scheme's entry colorIndex; another value is set as the button's own
    // colour after its creation.
    UiColor color;
    bool selected;
    bool inactive;
};
// The number of rows sets the width of each block on the buttons page, so a sixth look widens the
// blocks and changes where the rows break.
constexpr ButtonState STATES[] = {
    {"3", 3, UiTheme::NO_COLOR, false, false},
    {"1", 1, UiTheme::NO_COLOR, false, false},
    {"Sel", 3, UiTheme::NO_COLOR, true, false},
    {"Off", 3, UiTheme::NO_COLOR, false, true},
    {"Red", 999, RED, false, false},
};

class Gallery : public HelmBall {
public:
    Gallery(::HardwareMode mode, SettingsAccess* settings) : HelmBall(mode, settings) {}
    ~Gallery() override
    {
        // The widgets go first, while the theme still stands.
        m_owned.clear();
    }

    void Build();
    void ShowPage(int page);
    // Steps through the built-in schemes in a ring: with eight of them, scheme 7 is followed by (7
    // + 1) % 8 = 0.
    void NextScheme() { SelectScheme((Theme().SelectedScheme() + 1) % ColorSchemes::BUILT_IN_COUNT); }
    void SelectScheme(int32_t number);

    bool Notify(UiNotify code, UiBall* sender, intptr_t argument) override;
    bool OnKeyDown(uint32_t key, uint32_t repeat, uint32_t keyData) override;

    DialogBall m_dialog;   // destroyed after the widgets: it is declared before them

private:
    // Creates a widget, hands it to m_owned and returns a plain pointer for the caller to set up
    // with one of its Create methods. The pointer stays valid until the gallery is destroyed:
    // nothing is taken out of m_owned earlier, and growth of the vector moves only the owning
    // pointers, not the widgets.
    template <typename T> T* Make()
    {
        auto ball = std::make_unique<T>();
        T* raw = ball.get();
        m_owned.push_back(std::unique_ptr<UiBall>(ball.release()));
        return raw;
    }
    void BuildButtonsPage(UiBall* page);
    void BuildKitPage(UiBall* page);
    void BuildEntryPage(UiBall* page);
    void BuildMetersPage(UiBall* page);
    void OpenDialog(int32_t which);
    void LogDialogButtons();
    bool IsModal() const;

    std::vector<std::unique_ptr<UiBall>> m_owned;   // every widget, destroyed before the theme
    // Indexed by tab id minus ID_TAB_BUTTONS. Like the other widget pointers below, these are null
    // until Build has made the widgets, and none of them owns its target.
    FlipPageBall* m_pages[PAGE_COUNT] = {};
    EditTextBall* m_fields[4] = {};
    PresetList* m_list = nullptr;
    StaticWarnIndicator* m_unlit = nullptr;   // its lamp is entry 4 of the current scheme
    ArrowSliderBall* m_listScroll = nullptr;
    // Two page sets of two pages each: 0 and 1 have their tabs at the left, 2 and 3 below. One
    // page of a set is to be active at a time, as both fill the same rectangle.
    FlipPageBall* m_inner[4] = {};
    ButtonBall* m_scheme = nullptr;
};

// Switches the scheme, logs it and puts its name on the scheme button. The number is read back
// from the theme instead of taken from the argument, so log and button show what the theme really
// selected. The names come from the table of the theme's hardware generation.
void Gallery::SelectScheme(int32_t number)
{
    SetColorScheme(number);
    Log("scheme %d", Theme().SelectedScheme());
    // The button does not exist before Build; a scheme chosen earlier would be set and logged, but
    // not shown on it.
    if (m_scheme)
        m_scheme->SetTexts("Scheme", ColorSchemes::BuiltIns(Theme().IsFirstGeneration())[Theme().SelectedScheme()].name,
                           nullptr);
}

// Makes the four page sets and the scheme button, then fills the pages. Call it once, after the
// gallery itself is created and while a host exists, since the fonts come from the host. It leaves
// the choice of the visible page to ShowPage.
void Gallery::Build()
{
    const char* names[PAGE_COUNT] = {"Buttons", "Kit", "Entry", "Meters"};
    const int32_t ids[PAGE_COUNT] = {ID_TAB_BUTTONS, ID_TAB_KIT, ID_TAB_ENTRY, ID_TAB_METERS};
    for (int i = 0; i < PAGE_COUNT; ++i) {
        m_pages[i] = Make<FlipPageBall>();
        // The tabs stand 90 pixels apart, at x = 10, 100, 190 and 280, while the four pages share
        // one rectangle below them. That is why ShowPage has to hide the others.
        m_pages[i]->AddPage(ids[i], names[i], 10 + i * 90, 10, 7, 3, UiRect(0, PAGE_TOP, WIDTH, HEIGHT), this);
        m_pages[i]->SetBackColor(Theme().Color(2));
        m_pages[i]->Tab().SetTabColor(2, 0);
    }
    m_scheme = Make<ButtonBall>();
    m_scheme->Create(ID_SCHEME, "Scheme", WIDTH - 110, 10, 8, 1, this);
    BuildButtonsPage(m_pages[0]);
    BuildKitPage(m_pages[1]);
    BuildEntryPage(m_pages[2]);
    BuildMetersPage(m_pages[3]);
}

// The page must be 0 to PAGE_COUNT - 1; main clamps its option and Notify checks the tab id before
// the call. The other pages are switched off first, so two pages never lie active over each other.
void Gallery::ShowPage(int page)
{
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (i != page)
            m_pages[i]->SetActive(false);
    m_pages[page]->SetActive(true);
}

// Blocks of one skin style each (a caption and its five looks), flowing left to right.
void Gallery::BuildButtonsPage(UiBall* page)
{
    UiTheme& theme = Theme();
    int32_t x = 10, y = 10, lineHeight = 0;
    for (int32_t style = 0; style < UiTheme::SKIN_COUNT; ++style) {
        // Skins with a very narrow face count as 14 wide, so that the labels and the caption still
        // find room.
        const int32_t fw = std::max(theme.GetSkin(style).face.Width(), 14);
        const int32_t fh = theme.GetSkin(style).face.Height();
        // Each of the five looks takes the face width plus a gap of 14, and 20 more separate the
        // blocks. A face 60 wide gives 5 * 74 + 20 = 390.
        const int32_t blockWidth = static_cast<int32_t>(std::size(STATES)) * (fw + 14) + 20;
        // The break is decided before anything of the block is placed, so a block is not split
        // between rows. The new row starts below the tallest block of the row just finished.
        if (x + blockWidth > WIDTH - 10) {
            x = 10;
            y += lineHeight;
            lineHeight = 0;
        }
        char caption[32];
        std::snprintf(caption, sizeof caption, "Style %d", style);
        Make<StaticBall>()->CreateText(x, y, blockWidth - 20, 16, caption, theme.GetFont(UiTheme::FONT_BOLD_11), 0,
                                       5, page);
        int32_t bx = x;
        for (const ButtonState& state : STATES) {
            ButtonBall* button = Make<ButtonBall>();
            button->Create(100 + style, state.label, bx + 4, y + 22, style, state.colorIndex, page);
            // Only the "Red" look carries a colour of its own; the others must keep following the
            // scheme, so nothing is set on them.
            if (state.color != UiTheme::NO_COLOR)
                button->SetColor(state.colorIndex, state.color, 255);
            button->SetSelected(state.selected);
            button->SetInactive(state.inactive);
            bx += fw + 14;
        }
        // The buttons start 22 below the caption's top, which leaves 18 of the added 40 as the gap
        // to the next row.
        lineHeight = std::max(lineHeight, fh + 40);
        x += blockWidth;
    }
}

void Gallery::BuildKitPage(UiBall* page)
{
    UiTheme& theme = Theme();
    Font* plain = theme.GetFont(UiTheme::FONT_PLAIN_11);
    Font* bold = theme.GetFont(UiTheme::FONT_BOLD_12);

    // Panels with borders, and the colour table.
    PanelBall* framed = Make<PanelBall>();
    framed->Create(10, 10, 280, 150, 4, PanelBall::BORDER_LEFT | PanelBall::BORDER_TOP | PanelBall::BORDER_RIGHT
                                            | PanelBall::BORDER_BOTTOM, page);
    Make<StaticBall>()->CreateText(20, 20, 240, 110, "Panel, four borders", bold, 0x25, 5, framed);
    PanelBall* bottom = Make<PanelBall>();
    bottom->Create(300, 10, 280, 150, 1, PanelBall::BORDER_BOTTOM, page);
    Make<StaticBall>()->CreateText(10, 10, 260, 20, "Panel, bottom border", bold, 0, 5, bottom);
    // Shows the first ten entries of the colour table, each with its number below. At 58 pixels
    // apart the last swatch ends at 600 + 9 * 58 + 50 = 1172, within the page.
    for (int32_t i = 0; i < 10; ++i) {
        Make<StaticBall>()->Create(600 + i * 58, 10, 50, 40, i, page);
        char text[16];
        std::snprintf(text, sizeof text, "%d", i);
        Make<StaticBall>()->CreateText(600 + i * 58, 52, 50, 16, text, plain, 0x25, 5, page);
    }
    Make<StaticBall>()->CreateLabel(600, 80, "Label in entry 5", bold, 5, page);
    Make<StaticBall>()->CreateImage(600, 110, &theme.GetImage(UiTheme::IMAGE_STATUS_DOT), 1, page);
    Make<StaticBall>()->CreateImagePart(630, 110, 8, 13, &theme.GetImage(UiTheme::IMAGE_STATUS_DOT), 5, 0, 7, page);
    Make<StaticBall>()->CreateImage(660, 110, &theme.GetImage(UiTheme::IMAGE_STATUS_DOT_RED), 999, page);

    // Indicators: no lamp, the unlit lamp, lit lamps.
    const UiColor lamps[4] = {0, theme.Color(4), RED, 0x2BDC5C};
    const char* values[4] = {"No lamp", "Unlit", "Error", "Done"};
    for (int i = 0; i < 4; ++i) {
        StaticWarnIndicator* indicator = Make<StaticWarnIndicator>();
        if (i == 1)
            m_unlit = indicator;
        indicator->Create(10 + i * 190, 175, 180, "Indicator", values[i], lamps[i], page);
    }

    // Sliders: from zero, across zero, to zero, level bar, centre mark, vertical.
    struct SliderCase {
        int32_t first, second, value;
        bool movable, mark;
        int32_t fill;
    };
    // The ranges cover a minimum of zero, zero in the middle and a maximum of zero, then a bar
    // that cannot be moved and one with a centre mark. They are stacked 64 apart, from y = 240 to
    // 546.
    const SliderCase sliders[] = {
        {0, 100, 40, true, false, 3}, {-50, 50, 20, true, false, 1}, {-100, 0, -30, true, false, 3},
        {0, 100, 70, false, false, 1}, {0, 100, 60, true, true, 2},
    };
    int32_t sy = 240;
    for (const SliderCase& c : sliders) {
        SliderBall* slider = Make<SliderBall>();
        slider->Create(50, 10, sy, 360, 50, c.fill, page);
        slider->SetRange(c.first, c.second, c.value, true);
        slider->SetMovable(c.movable);
        slider->m_centreMark = c.mark;
        sy += 64;
    }
    SliderBall* vertical = Make<SliderBall>();
    vertical->Create(51, 390, 240, 50, 310, 3, page);
    vertical->SetRange(0, 100, 25, true);

    ArrowSliderBall* arrows = Make<ArrowSliderBall>();
    arrows->Create(52, 470, 240, 420, 50, 3, page);
    arrows->SetRange(0, 10, 4, true);
    // This slider stands at its minimum and the vertical one below at its maximum, so both end
    // positions of the arrow sliders can be seen beside the middle position above.
    ArrowSliderBall* arrowsAtEnd = Make<ArrowSliderBall>();
    arrowsAtEnd->Create(53, 470, 310, 420, 50, 1, page);
    arrowsAtEnd->SetRange(0, 10, 0, true);
    ArrowSliderBall* arrowsVertical = Make<ArrowSliderBall>();
    arrowsVertical->Create(54, 910, 240, 50, 320, 3, page);
    arrowsVertical->SetRange(0, 10, 10, true);

    // Split buttons, picture buttons and an invisible touch area.
    SplitButtonBall* tall = Make<SplitButtonBall>();
    // A split button has two ids, one for each half. The ids on this page are not handled by the
    // gallery's Notify and go on to the base class.
    tall->Create(60, 61, nullptr, 470, 390, 11, 3, page);
    tall->SetImage(&theme.GetImage(UiTheme::IMAGE_176));
    SplitButtonBall* wide = Make<SplitButtonBall>();
    wide->Create(62, 63, nullptr, 540, 390, 8, 1, page);
    wide->SetImage(&theme.GetImage(UiTheme::IMAGE_CURSOR_KEYS));
    SplitButtonBall* words = Make<SplitButtonBall>();
    words->Create(64, 65, "Split", 660, 390, 8, 3, page);
    PixButtonBall* tinted = Make<PixButtonBall>();
    tinted->Create(66, 780, 400, &theme.GetImage(UiTheme::IMAGE_ARROW_V_FIRST), 5, page);
    PixButtonBall* plainPix = Make<PixButtonBall>();
    plainPix->Create(67, 810, 400, &theme.ListImage(2), 999, page);
    InvisibleButtonBall* invisible = Make<InvisibleButtonBall>();
    invisible->Create(68, 780, 440, 60, 40, page);
    // The text is a child of the invisible button, placed from the button's own corner; it shows
    // where the touch area lies.
    Make<StaticBall>()->CreateText(0, 0, 60, 40, "(touch)", plain, 0x25, 9, invisible);

    // A page set with tabs left of its page, and one with tabs below.
    const char* tabs[2] = {"One", "Two"};
    // Each turn makes one page of both sets: tab ids 910 and 911 go to m_inner[0] and [1], 912 and
    // 913 to m_inner[2] and [3]. Pages of one set share their rectangle.
    for (int i = 0; i < 2; ++i) {
        m_inner[i] = Make<FlipPageBall>();
        m_inner[i]->AddPage(ID_INNER_TAB + i, tabs[i], 10, 600 + i * 60, 4, 3, UiRect(80, 600, 420, 720), page);
        m_inner[i]->SetBackColor(theme.Color(4));
        m_inner[2 + i] = Make<FlipPageBall>();
        m_inner[2 + i]->AddPage(ID_INNER_TAB + 2 + i, tabs[i], 470 + i * 90, 646, 7, 1, UiRect(460, 500, 900, 640),
                                page);
        m_inner[2 + i]->SetBackColor(theme.Color(4));
        Make<StaticBall>()->CreateText(10, 10, 300, 20, i == 0 ? "Page one" : "Page two", bold, 0, 5, m_inner[i]);
        Make<StaticBall>()->CreateText(10, 10, 300, 20, i == 0 ? "Page one" : "Page two", bold, 0, 5,
                                       m_inner[2 + i]);
    }
    m_inner[1]->Tab().SetTabColor(4, 0);
    m_inner[3]->Tab().SetTabColor(4, 0);
    m_inner[0]->Tab().SetTabColor(4, 0);
    m_inner[2]->Tab().SetTabColor(4, 0);
    // One page of each set is opened, the first on the left and the second below, so both
    // positions of an active tab are visible at the start.
    m_inner[0]->SetActive(true);
    m_inner[3]->SetActive(true);
}

// Dialog openers, the four kinds of entry field, and a long list with its scroll bar.
void Gallery::BuildEntryPage(UiBall* page)
{
    UiTheme& theme = Theme();
    Font* bold = theme.GetFont(UiTheme::FONT_BOLD_12);
    const struct { int32_t id; const char* line1; const char* line2; } openers[] = {
        {ID_MESSAGE, "Message", nullptr}, {ID_QUESTION, "Question", "wrapped"}, {ID_PROGRESS, "Progress", nullptr},
    };
    for (size_t i = 0; i < std::size(openers); ++i) {
        ButtonBall* button = Make<ButtonBall>();
        button->Create(openers[i].id, openers[i].line1, 80 + static_cast<int32_t>(i) * 110, 20, 5, 3, page);
        // Create takes a single label; the second line of "Question" can only be given here. A
        // null line stays empty.
        button->SetTexts(openers[i].line1, openers[i].line2, nullptr);
    }
    const struct { int32_t id; const char* label; int32_t maxLength; const char* text; int32_t colorIndex; } fields[] = {
        {ID_FIELD_TEXT, "Name (letters)", 24, "Studio A", 3},
        {ID_FIELD_NUMBER, "Gain (number)", 8, "-3.5", 1},
        {ID_FIELD_HEX, "Address (hexadecimal)", 8, "1F", 3},
        {ID_FIELD_DIGITS, "Slot (1 to 8)", 1, "4", 4},
    };
    // The fields stand 70 apart from y = 130. Their place in m_fields does not matter to Notify,
    // which finds the field by its pointer and picks the kind of keypad by its id.
    for (size_t i = 0; i < std::size(fields); ++i) {
        EditTextBall* field = Make<EditTextBall>();
        field->Create(fields[i].id, fields[i].label, fields[i].maxLength, 80, 130 + static_cast<int32_t>(i) * 70,
                      340, fields[i].colorIndex, page);
        field->SetText(fields[i].text);
        m_fields[i] = field;
    }
    Make<StaticBall>()->CreateText(80, 420, 340, 20, "A press on a field opens its keypad.", bold, 0, 5, page);

    m_list = Make<PresetList>();
    m_list->CreateMember(ID_LIST, 520, 20, 400, 600, page);
    m_list->m_scrollIndicator = 1;
    m_list->SetCount(500);
    m_listScroll = Make<ArrowSliderBall>();
    m_listScroll->Create(ID_LIST_SCROLL, 940, 20, 50, 600, 3, page);
    // The bar's value is the first visible row, so its maximum is the row that puts the last
    // preset at the bottom: with 500 rows and, say, 20 visible, 480. The list therefore needs its
    // size and its count before this line.
    m_listScroll->SetRange(0, m_list->GetCount() - m_list->VisibleRows(), 0, false);
}

// Every meter look at three values (module 1, id = 3 x type + n), then every kind of section
// (module 2) and the EQ curves, all under one device ball that answers the meter values.
void Gallery::BuildMetersPage(UiBall* page)
{
    UiTheme& theme = Theme();
    Font* bold = theme.GetFont(UiTheme::FONT_BOLD_10);
    DemoDevice* device = Make<DemoDevice>();
    // The qualified name calls the plain ball's Create for the device, which here serves only as a
    // parent and as the source of values. It covers the whole page, so the children's coordinates
    // are page coordinates.
    device->UiBall::Create(DeviceBaseBall::BALL_ID, 0, 0, WIDTH, HEIGHT - PAGE_TOP, 0, true, page);
    // The device is already in m_owned, which destroys it with the other widgets; a second owner
    // would destroy it twice.
    device->SetOwned(false);
    constexpr int32_t DB = 8;   // units per dB

    // One cell per look: its strips' size and three values.
    struct Look {
        int32_t w, h;
        int32_t values[3];
    };
    // The index is the strip type, so the order must not change. An entry missing at the end would
    // be zero-filled and give strips without a size. Most values are in dB times DB; lamps and
    // LEDs take states, and type 20 takes raw units, where -4 is -0.5 dB.
    const Look looks[MeterStrip::TYPE_COUNT] = {
        {10, 120, {-3 * DB, -20 * DB, -45 * DB}},   // 0 level
        {10, 120, {-3 * DB, -20 * DB, -45 * DB}},   // 1 segments
        {10, 120, {2 * DB, -10 * DB, -40 * DB}},    // 2 from +3 dB
        {21, 21, {0, 1, 1}},                        // 3 lamp
        {24, 24, {0, 1, 1}},                        // 4 LED
        {24, 24, {0, 1, 1}},                        // 5 green LED
        {24, 24, {1, 2, 3}},                        // 6 state LED
        {24, 24, {1, 2, 3}},                        // 7 four states
        {10, 120, {9 * DB, 0, -9 * DB}},            // 8 centre zero
        {10, 120, {-20 * DB, -30 * DB, -50 * DB}},  // 9 gain
        {161, 10, {-10 * DB, 0, 15 * DB}},          // 10 balance
        {161, 10, {-15 * DB, 4 * DB, 18 * DB}},     // 11 balance
        {10, 50, {-2 * DB, -6 * DB, -10 * DB}},     // 12 short
        {10, 50, {-2 * DB, -5 * DB, -7 * DB}},      // 13 short
        {10, 50, {-2 * DB, -5 * DB, -7 * DB}},      // 14 short
        {10, 120, {0, -4 * DB, -10 * DB}},          // 15 loudness
        {15, 121, {-10 * DB, 0, 15 * DB}},          // 16 +-20 dB
        {24, 24, {0, 1, 1}},                        // 17 arrow
        {24, 24, {0, 2, 2}},                        // 18 arrow
        {6, 40, {-3 * DB, -20 * DB, -45 * DB}},     // 19 narrow
        {153, 6, {-4, 0, 6}},                       // 20 +-1 dB
    };
    int32_t x = 10, y = 10, lineHeight = 0;
    for (int32_t type = 0; type < MeterStrip::TYPE_COUNT; ++type) {
        const Look& look = looks[type];
        // Strips wider than high are stacked, the others stand side by side. Type 10 (161 x 10)
        // gets a cell of 169 x 70, type 0 (10 x 120) one of 54 x 140. The minimum of 44 matters
        // for type 19, whose three strips need only 42.
        const bool across = look.w > look.h;
        const int32_t cellW = std::max<int32_t>(across ? look.w + 8 : 3 * (look.w + 8), 44);
        const int32_t cellH = 16 + (across ? 3 * (look.h + 8) : look.h + 4);
        if (x + cellW > WIDTH - 10) {
            x = 10;
            y += lineHeight;
            lineHeight = 0;
        }
        char caption[16];
        std::snprintf(caption, sizeof caption, "%d", type);
        Make<StaticBall>()->CreateText(x, y, cellW, 14, caption, bold, 0, 5, device);
        for (int n = 0; n < 3; ++n) {
            // Three ids per type keep the strips apart: type 20 ends at 20 * 3 + 2 = 62, well
            // within the eight bits of an id.
            const uint8_t id = static_cast<uint8_t>(type * 3 + n);
            device->values[1 * 256 + id] = look.values[n];
            MeterStrip* strip = Make<MeterStrip>();
            const int32_t sx = across ? x : x + n * (look.w + 8);
            const int32_t sy = across ? y + 16 + n * (look.h + 8) : y + 16;
            strip->Create(device, type, 1, id, "", sx, sy, look.w, look.h, device);
            // The third lamp holds the same value as the second, so the colour set here is the
            // only difference between them. The third LED below differs from its neighbour by its
            // brightness in the same way.
            if (type == 3 && n == 2)
                strip->SetLamp(0x00D2FA, MeterStrip::NO_LAMP_INDEX);
            if (type == 4 && n == 2)
                strip->SetBrightness(4, 100);
        }
        lineHeight = std::max(lineHeight, cellH + 10);
        x += cellW + 12;
    }

    // Sections: (kind, type, place, strips); values from -2 dB down, one per strip.
    enum Kind { PLAIN, WIDE, ALT, FLUSH, CENTRE, MALACHITE_IN, MALACHITE_OUT };
    // One row per section. The last two fields have defaults, so a row names them only where it
    // needs another top margin or no header.
    struct SectionCase {
        Kind kind;
        int32_t type;
        const char* title;
        int32_t x, y, w, h;
        int strips;
        int32_t stripWidth;   // 0: AddMeter 10 wide; above: AddShortMeter of that width
        const char* scaleLabel;
        const char* left;
        const char* right;
        int32_t topMargin = 30;
        bool header = true;
    };
    // The first row of sections starts below the last row of looks, whose height is still in
    // lineHeight. The sections are 200 high, and the second row follows at top + 210.
    const int32_t top = y + lineHeight + 10;
    const SectionCase sections[] = {
        {PLAIN, 1, "Input", 10, top, 180, 200, 8, 0, nullptr, nullptr, nullptr},
        {PLAIN, 0, "Level", 195, top, 110, 200, 4, 0, nullptr, nullptr, nullptr},
        {PLAIN, 2, "Peak", 310, top, 110, 200, 4, 0, nullptr, nullptr, nullptr},
        {CENTRE, 1, "Centred", 425, top, 150, 200, 4, 0, "dB", nullptr, nullptr, 44},
        {MALACHITE_IN, 1, "Down-mix in", 580, top, 150, 200, 6, 0, nullptr, nullptr, nullptr},
        {MALACHITE_OUT, 1, "Out", 735, top, 90, 200, 2, 0, nullptr, nullptr, nullptr},
        {PLAIN, 8, "Centre", 830, top, 90, 200, 3, 0, nullptr, nullptr, nullptr},
        {WIDE, 9, "Gain", 925, top, 90, 200, 2, 0, nullptr, nullptr, nullptr},
        {ALT, 16, "+-20", 1020, top, 85, 200, 1, 0, nullptr, nullptr, nullptr},
        {FLUSH, 15, "Loud", 1110, top, 80, 200, 2, 0, nullptr, nullptr, nullptr},
        {PLAIN, 10, "Balance", 10, top + 210, 230, 90, 1, 161, nullptr, nullptr, nullptr},
        {CENTRE, 0, "Short", 245, top + 210, 130, 90, 2, 35, nullptr, nullptr, nullptr},
        {PLAIN, 12, "Trim", 380, top + 210, 230, 90, 1, 161, nullptr, nullptr, nullptr},
        {PLAIN, 5, "Sync", 615, top + 210, 150, 90, 3, 0, nullptr, "In", "Lock"},
        {PLAIN, 3, "Clip", 770, top + 210, 150, 90, 3, 0, nullptr, "L", "R"},
        {PLAIN, 19, "", 925, top + 210, 100, 90, 6, 0, nullptr, nullptr, nullptr, 30, false},
    };
    // Runs on through all sections, so that no two strips of module 2 share a value. The table has
    // 52 strips, ids 0 to 51; they must stay below 100, where the secondary values of the first
    // section begin.
    int32_t nextId = 0;
    for (const SectionCase& c : sections) {
        MeterSection* section = nullptr;
        switch (c.kind) {
        case CENTRE:
            section = Make<CenterScaleMeterSection>();
            break;
        case MALACHITE_IN:
            section = Make<MalachiteInMeterSection>();
            break;
        case MALACHITE_OUT:
            section = Make<MalachiteOutMeterSection>();
            break;
        default:
            section = Make<MeterSection>();
            break;
        }
        if (c.kind == WIDE)
            section->CreateWide(c.type, 2, c.title, c.x, c.y, c.w, c.h, device);
        else if (c.kind == ALT)
            section->CreateAlt(c.type, 2, c.title, c.x, c.y, c.w, c.h, device);
        else if (c.kind == FLUSH)
            section->CreateFlush(c.type, 2, c.title, c.x, c.y, c.w, c.h, device);
        else
            section->Create(c.type, 2, c.title, c.x, c.y, c.w, c.h, device);
        if (c.left || c.right)
            section->SetSideTexts(c.left, c.right);
        section->SetHeader(c.header);
        const char* names[8] = {"1", "2", "3", "4", "5", "6", "7", "8"};
        for (int i = 0; i < c.strips; ++i) {
            const uint8_t id = static_cast<uint8_t>(nextId++);
            // LED and lamp types cycle through the states 1, 2, 0. The types around zero get +8,
            // +2, -4 dB, so both sides are seen. Gain starts at -20 dB in steps of 10, loudness at
            // -2 dB in steps of 3, and the rest at -2 dB in steps of 7: the third level strip
            // reads -16 * 8 = -128.
            const int32_t value = c.type >= 3 && c.type <= 7 ? (i + 1) % 3
                                  : c.type == 8 || c.type == 10 || c.type == 16 ? (8 - 6 * i) * DB
                                  : c.type == 9 ? -(20 + 10 * i) * DB
                                  : c.type == 15 ? -(2 + 3 * i) * DB
                                  : -(2 + 7 * i) * DB;
            device->values[2 * 256 + id] = value;
            if (c.stripWidth)
                section->AddShortMeter(names[i % 8], id, c.stripWidth);
            else
                section->AddMeter(names[i % 8], id, c.type == 19 ? 6 : 10, c.topMargin, 5);
        }
        // Only the "Input" section matches. Its secondary values lie 3 dB above the main ones:
        // strip 0 has -16 under id 0 and -16 + 24 = 8 under id 100.
        if (c.type == 1 && c.kind == PLAIN) {
            section->SetSecondaryMeter(true, 100);
            for (int i = 0; i < c.strips; ++i)
                device->values[2 * 256 + 100 + i] = -(2 + 7 * i) * DB + 3 * DB;
        }
        if (c.type == 9)
            section->SetInverted(true);
        // The strips are placed last, when the section has all of them. A scale label is tested
        // first and leads to plain centring whatever the kind.
        if (c.scaleLabel) {
            section->SetScaleLabel(c.scaleLabel);
            section->CenterMeters();
        } else if (c.kind == ALT || c.kind == MALACHITE_IN) {
            section->CenterMetersAroundScaleAlt();   // the scale area at the right
        } else {
            section->CenterMeters();
        }
    }

    EqView* eq = Make<EqView>();
    // The size must be set before Build, which fits both curves to it.
    eq->CreateMember(970, 1030, top + 210, 160, 90, device);
    eq->Build();
}

// Fills and shows the one shared dialog. The message breaks its lines at the written line feed,
// the question is wrapped to 420 pixels, and any other id gives the progress dialog with a single
// button and a bar fixed at 40. The buttons are logged at the end because they have their places
// only once the dialog is shown.
void Gallery::OpenDialog(int32_t which)
{
    if (which == ID_MESSAGE) {
        m_dialog.Printf("Device \"%s\" did not answer.\nCheck the network cable and try again.", "Condor 1");
        m_dialog.Show(this, true, DialogBall::ID_OK, DialogBall::ID_CANCEL);
    } else if (which == ID_QUESTION) {
        m_dialog.PrintfWrap(420, "Store the preset \"%s\" in bank %d, place %d? The preset that is there now "
                                 "will be replaced, and its name and all of its parameters will be lost.",
                            "Large Hall", 3, 17);
        m_dialog.Show(this, false, DialogBall::ID_YES, DialogBall::ID_NO);
    } else {
        m_dialog.Printf("Sending the software image to the device...");
        m_dialog.ShowPlain(this, DialogBall::ID_CANCEL, 0);
        m_dialog.SetProgress(40, false);
    }
    LogDialogButtons();
}

// A dialog or a keypad is open: it takes the keys (a keypad keeps them only while the pointer is
// over it once one of its keys has been pressed).
bool Gallery::IsModal() const
{
    // The dialog object lives as long as the gallery, so its parent tells whether it is open:
    // Notify detaches it when an answer is given.
    if (m_dialog.GetParent())
        return true;
    for (const EditTextBall* field : m_fields)
        if (field && field->Keypad() && field->Keypad()->IsVisible())
            return true;
    return false;
}

// Where the answer buttons are, so that a test can press them.
void Gallery::LogDialogButtons()
{
    for (int32_t place = 0; place < DialogBall::MAX_BUTTONS; ++place) {
        // Places without a button give null and are skipped. The logged point is the middle of the
        // button's rectangle, so one from 100 to 180 is logged as 140.
        if (ButtonBall* button = m_dialog.Button(place)) {
            const UiRect& r = button->GetRect();
            Log("dialog button id=%d x=%d y=%d", button->GetId(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
    }
}

// Receives what the widgets report and turns it into actions and log lines. True means the event
// is dealt with; whatever matches no case goes to the base class. The order of the tests matters:
// answers of the dialog are caught before the ids of the gallery's own widgets are compared.
bool Gallery::Notify(UiNotify code, UiBall* sender, intptr_t argument)
{
    // The pages and the unlit lamp hold copies of colours, so they are given the new scheme's
    // values here. The base class must still get the notification, hence no plain return of true.
    if (code == NOTIFY_COLORS_CHANGED) {
        // Page backgrounds follow entry 4 of the new scheme.
        for (FlipPageBall* inner : m_inner)
            if (inner)
                inner->SetBackColor(Theme().Color(4));
        for (FlipPageBall* page : m_pages)
            if (page)
                page->SetBackColor(Theme().Color(2));
        if (m_unlit)
            m_unlit->SetLamp(Theme().Color(4));
        return HelmBall::Notify(code, sender, argument);
    }
    if (code == NOTIFY_EDIT_DONE && sender) {
        // The cast relies on this code being sent by entry fields only; a sender of another class
        // would be read wrongly.
        Log("edit done id=%d text=%s", sender->GetId(), static_cast<EditTextBall*>(sender)->Text().c_str());
        return true;
    }
    if (code == NOTIFY_KEYPAD_CLOSED) {
        Log("keypad closed enter=%d", static_cast<int>(argument));
        return true;
    }
    if (code == NOTIFY_SELECTION_CHANGED && sender == m_list) {
        Log("list selection row=%d first=%d", m_list->m_selected, m_list->m_firstRow);
        // Keeps the bar in step when the list was moved by itself. The opposite way, from bar to
        // list, is the ID_LIST_SCROLL case below.
        m_listScroll->SetValue(m_list->m_firstRow);
        return true;
    }
    if (code == NOTIFY_ACTIVATED && sender && sender->GetParent() == &m_dialog) {
        Log("dialog answer id=%d", sender->GetId());
        // Detaching clears the dialog's parent, which closes it and lets IsModal give the keys
        // back to the gallery. The sender's id is logged before that.
        m_dialog.Detach();
        return true;
    }
    if (code == NOTIFY_ACTIVATED && sender) {
        const int32_t id = sender->GetId();
        if (id == ID_MESSAGE || id == ID_QUESTION || id == ID_PROGRESS) {
            OpenDialog(id);
            return true;
        }
        if (id == ID_LIST_SCROLL) {
            m_list->ScrollTo(m_listScroll->Slider().Value());
            Log("list scrolled first=%d", m_list->m_firstRow);
            return true;
        }
        for (EditTextBall* field : m_fields) {
            if (sender != field)
                continue;
            // The keypad covers the window; its edit line lies over the field.
            if (id == ID_FIELD_TEXT)
                field->OpenQwerty(0, HEIGHT, -1, -1);
            else if (id == ID_FIELD_NUMBER)
                field->OpenNumerical(0, 0, HEIGHT, -1, -1);
            else if (id == ID_FIELD_HEX)
                field->OpenNumericalAlt(0, HEIGHT, -1, -1);
            else
                field->OpenNumericalDigits(0, HEIGHT, -1, -1);
            // Names the gallery as the keypad's owner, so that the closing of the keypad is
            // reported to this method and logged.
            field->SetKeypadOwner(this);
            Log("keypad open id=%d", id);
            return true;
        }
        if (id == ID_SCHEME) {
            NextScheme();
            return true;
        }
        if (id >= ID_TAB_BUTTONS && id < ID_TAB_BUTTONS + PAGE_COUNT) {
            ShowPage(id - ID_TAB_BUTTONS);
            return true;
        }
        if (id >= ID_INNER_TAB && id < ID_INNER_TAB + 4) {
            // n / 2 selects the set and n % 2 the page in it. For id 913, n is 3 and base 2, so
            // page 2 + (1 - 1) = 2 is switched off and page 3 on; for 910, page 1 goes off and
            // page 0 on.
            const int n = id - ID_INNER_TAB;
            const int base = n < 2 ? 0 : 2;
            m_inner[base + (1 - n % 2)]->SetActive(false);
            m_inner[n]->SetActive(true);
            return true;
        }
    }
    return HelmBall::Notify(code, sender, argument);
}

bool Gallery::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t keyData)
{
    // An open dialog or keypad takes the keys.
    if (IsModal())
        return HelmBall::OnKeyDown(key, repeat, keyData);
    // Keys count from 1 and schemes from 0: '1' selects scheme 0 and '8' scheme 7.
    if (key >= '1' && key <= '8') {
        SelectScheme(static_cast<int32_t>(key - '1'));
        return true;
    }
    if (key == 'N' || key == ' ') {
        NextScheme();
        return true;
    }
    return HelmBall::OnKeyDown(key, repeat, keyData);
}

}  // namespace

// Reads the options, makes the host and runs the gallery on it. The status is 2 for options that
// cannot be read and 1 when no window opens or the image cannot be written; otherwise it is 0 for
// a dump and the result of the event loop for a window.
int main(int argc, char** argv)
{
    int32_t scheme = 0;
    int page = 0;
    bool firstGeneration = false;
    const char* dump = nullptr;
    for (int i = 1; i < argc; ++i) {
        // The test for a following argument is part of the condition, so an option at the end
        // without its value falls through to the usage text.
        if (!std::strcmp(argv[i], "--scheme") && i + 1 < argc)
            scheme = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--page") && i + 1 < argc)
            page = std::clamp(std::atoi(argv[++i]), 1, PAGE_COUNT) - 1;
        else if (!std::strcmp(argv[i], "--first-generation"))
            firstGeneration = true;
        else if (!std::strcmp(argv[i], "--dump") && i + 1 < argc)
            dump = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: widget_gallery [--scheme N] [--page 1|2|3|4] [--first-generation] [--dump FILE]\n");
            return 2;
        }
    }

    // The host goes last: the gallery's fonts and window come from it.
    std::unique_ptr<UiHostBase> host;
    if (dump)
        host = std::make_unique<UiHostHeadless>(WIDTH, HEIGHT);
    else
        host = std::make_unique<UiHostSdl>(0, WIDTH, HEIGHT, 24);
    int exitCode = 0;
    {
        // The inner block ends the gallery's life before the host is released below.
        Gallery gallery(firstGeneration ? HelmBall::HW_GEN1 : HelmBall::HW_DESKTOP, nullptr);
        gallery.Create(1, 0, 0, WIDTH, HEIGHT, 0, true, nullptr);
        if (dump) {
            // The cast matches the host made above, because both places test the same dump
            // pointer, which does not change in between.
            auto* headless = static_cast<UiHostHeadless*>(host.get());
            headless->AttachRoot(&gallery);
            gallery.Build();
            // The scheme is chosen after Build, so that the button exists to show its name and the
            // pages exist to take the new colours.
            gallery.SelectScheme(scheme);
            gallery.ShowPage(page);
            headless->Paint();
            if (!headless->SavePng(dump)) {
                std::fprintf(stderr, "widget_gallery: cannot write %s\n", dump);
                exitCode = 1;
            }
            // Runs after a failed save too: the host outlives the gallery and must not keep a
            // pointer to it.
            headless->DetachRoot();
        } else {
            auto* sdl = static_cast<UiHostSdl*>(host.get());
            UiWindowHandle window = sdl->IsReady() ? sdl->CreateWindow(&gallery, "Helm widget gallery", WIDTH, HEIGHT)
                                                   : nullptr;
            // Covers both a host that is not ready and a window that could not be made.
            if (!window) {
                std::fprintf(stderr, "widget_gallery: no window\n");
                exitCode = 1;
            } else {
                gallery.Build();
                gallery.SelectScheme(scheme);
                gallery.ShowPage(page);
                // Tells a program reading the output that the widgets stand and input can be sent;
                // the next call does not return until the event loop ends.
                Log("ready");
                exitCode = sdl->Run();
                // The window shows the gallery, so it is closed while the gallery still exists.
                sdl->DestroyWindow(window);
            }
        }
    }
    host.reset();
    return exitCode;
}
