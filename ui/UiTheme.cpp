/*
 * Loads the theme's images and fonts once, then recolours the scheme-dependent ones whenever a
 * scheme is applied. The constructor fills the user schemes, images and fonts but derives no
 * colours; ApplyColorScheme turns the selected scheme into the colour table, tints images from it
 * and redraws the prepared buttons. The scheme setters store their input first and then go through
 * that same path. The resource and font tables are matched to the header's enums by position
 * alone, so a change of order on one side must be made on the other.
 */
#include "ui/UiTheme.h"

#include "resources/ResourceTable.h"
#include "ui/ColorHls.h"
#include "ui/ImageView.h"
#include "ui/TgaReader.h"
#include "ui/ThemeColors.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"
#include "ui/widgets/WidgetPaint.h"

#include <cstring>

namespace {

UiTheme* g_currentTheme = nullptr;   // UI thread only

struct SkinResources {
    int face;     // also the tint mask
    int shadow;   // 0: none
    int tab;      // 0: none
};

// Indexed by skin style. The third row, for example, gives style 2 face 136, shadow 137 and no tab
// image.
constexpr SkinResources SKIN_RESOURCES[UiTheme::SKIN_COUNT] = {
    {132, 0, 0},     {133, 0, 0},     {136, 137, 0},   {138, 139, 140}, {141, 142, 143}, {152, 153, 0},
    {157, 158, 0},   {149, 150, 151}, {159, 160, 0},   {163, 164, 0},   {161, 162, 0},   {144, 145, 0},
};

// Resource of each shared image, in the order of UiTheme::Image.
constexpr int IMAGE_RESOURCES[UiTheme::IMAGE_COUNT] = {
    167, 168, 169, 170,
    171, 173, 172, 174,
    175, 176,
    181, 182, 183, 184, 179, 180, 177, 178, 257, 258,
    185, 186, 262,
    199, 200,
    201,
    202, 203,
    208, 209, 210, 204, 205, 206, 207, 211,
    134, 134, 134, 134,
    135,
};

// Entries 1..19 of the image list; entry 0 stays empty, entry 1 is 187 on a first-generation controller.
constexpr int IMAGE_LIST_RESOURCES[UiTheme::IMAGE_LIST_COUNT] = {
    0, 188, 189, 191, 190, 192, 193, 192, 193, 194, 195, 191, 190, 196, 197, 198, 221, 222, 223, 224,
};

struct FontKey {
    const char* face;
    int32_t size;
    bool bold;   // the bold fonts are smoothed, the others not
};

// In the order of UiTheme::FontId.
constexpr FontKey FONT_KEYS[UiTheme::FONT_COUNT] = {
    {"Courier New", 11, true},
    {"Helvetica", 9, false},  {"Helvetica", 10, false}, {"Helvetica", 11, false}, {"Helvetica", 12, false},
    {"Helvetica", 13, false},
    {"Helvetica", 9, true},   {"Helvetica", 10, true},  {"Helvetica", 11, true},  {"Helvetica", 12, true},
    {"Helvetica", 13, true},  {"Helvetica", 14, true},  {"Helvetica", 15, true},  {"Helvetica", 16, true},
    {"Helvetica", 18, true},  {"Helvetica", 24, true},  {"Helvetica", 28, true},  {"Helvetica", 70, true},
};


bool LoadResourceImage(ImageBuffer& image, int number)
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Number 0 stands for "none" in the tables and returns before the image is touched, so that
    // image stays as it was constructed.
    if (number <= 0 || !FindRawResource(number, data, size))
        return false;
    return ReadTgaMemory(&image, data, size);
}

}  // namespace

UiTheme::UiTheme(bool firstGeneration) : m_firstGeneration(firstGeneration)
{
    // Each user slot starts with a usable default, so selecting one that was never stored still
    // gives colours.
    for (SchemeBase& scheme : m_userSchemes)
        scheme = ColorSchemes::DefaultUserScheme(firstGeneration);
    LoadImages();
    CreateFonts();
}

UiTheme::~UiTheme()
{
    for (Font& font : m_fonts)
        font.Release();
    // Cleared only if it still points here, so destroying an old theme after its successor was
    // made current leaves the successor in place.
    if (g_currentTheme == this)
        g_currentTheme = nullptr;
}

void UiTheme::LoadImages()
{
    for (int s = 0; s < SKIN_COUNT; ++s) {
        Skin& skin = m_skins[static_cast<size_t>(s)];
        LoadResourceImage(skin.face, SKIN_RESOURCES[s].face);
        LoadResourceImage(skin.mask, SKIN_RESOURCES[s].face);
        LoadResourceImage(skin.shadow, SKIN_RESOURCES[s].shadow);
        LoadResourceImage(skin.tab, SKIN_RESOURCES[s].tab);
        skin.shadow.Fill(0x000000);   // shadows are kept black; pressed buttons borrow them white
    }
    for (int i = 0; i < IMAGE_COUNT; ++i)
        LoadResourceImage(m_images[static_cast<size_t>(i)], IMAGE_RESOURCES[i]);
    // The meter pairs are drawn opaque on every meter tick: kept without alpha and in the root
    // surface's byte order (blue first) they are copied row by row.
    for (int i = IMAGE_METER_181; i <= IMAGE_METER_258; ++i) {
        m_images[static_cast<size_t>(i)].DropOpaqueAlpha();
        m_images[static_cast<size_t>(i)].StoreSwapped(true);
    }
    // The four status dots load the same resource, 134. These fills tell three of them apart, and
    // IMAGE_STATUS_DOT keeps the colours it was loaded with.
    m_images[IMAGE_STATUS_DOT_RED].Fill(THEME_BRIGHT_RED);
    m_images[IMAGE_STATUS_DOT_AMBER].Fill(THEME_AMBER);
    m_images[IMAGE_STATUS_DOT_BLUE].Fill(THEME_BLUE);
    // Starts at 1 because ListImage hands out entry 0 as the empty image for numbers out of range.
    for (int i = 1; i < IMAGE_LIST_COUNT; ++i)
        LoadResourceImage(m_imageList[static_cast<size_t>(i)],
                          i == 1 && m_firstGeneration ? 187 : IMAGE_LIST_RESOURCES[i]);
}

void UiTheme::CreateFonts()
{
    for (int i = 0; i < FONT_COUNT; ++i) {
        const FontKey& key = FONT_KEYS[i];
        // The Courier font is the one bold font drawn without smoothing. A font the host cannot
        // make stays empty and draws nothing.
        const bool smoothed = key.bold && i != FONT_COURIER_11_BOLD;
        m_fonts[static_cast<size_t>(i)].Create(key.face, key.size, key.bold ? uint32_t{Font::STYLE_BOLD} : 0u, 0.0, smoothed);
    }
}

Font* UiTheme::GetBoldFont(int32_t size)
{
    // Searches only the bold run of FONT_KEYS, so the bold ids must stay contiguous. The size must
    // match exactly: 17 gives null, not the 16 or 18 point font.
    for (int i = FONT_BOLD_9; i <= FONT_BOLD_70; ++i)
        if (FONT_KEYS[i].size == size)
            return &m_fonts[static_cast<size_t>(i)];
    return nullptr;
}

Font* UiTheme::FirstFittingFont(const char* text, const UiRect& rect, uint32_t flags, const FontId* ids, int count)
{
    for (int i = 0; i < count; ++i) {
        Font* font = GetFont(ids[i]);
        const UiTextSize size = UiMeasureText(text, rect, flags, font);
        // A negative width is the answer when there is no host to measure with. Without this test
        // it would count as fitting any rectangle.
        if (size.width >= 0 && size.width <= rect.Width())
            return font;
    }
    return nullptr;
}

void UiTheme::ApplyColorScheme()
{
    // Must come first, since the number is used below as an array index. User scheme 1002, for
    // example, reads slot 2 of m_userSchemes.
    m_selectedScheme = ColorSchemes::Normalize(m_selectedScheme);
    const SchemeBase& base = ColorSchemes::IsUserScheme(m_selectedScheme)
        ? m_userSchemes[static_cast<size_t>(m_selectedScheme - ColorSchemes::USER_FIRST)]
        : ColorSchemes::BuiltIns(m_firstGeneration)[m_selectedScheme].colors;
    // Everything below reads m_colors, directly or through the theme passed to KitDrawSkin, so the
    // table has to be complete before any tinting or drawing.
    m_colors = ColorSchemes::Derive(base);

    for (int s = 0; s < SKIN_COUNT; ++s) {
        m_skins[static_cast<size_t>(s)].tab.Fill(m_colors[COLOR_BACKGROUND]);
        BuildPrepared(s);
    }
    m_images[IMAGE_201].Fill(AdjustLuminance(m_colors[COLOR_PANEL], -50));
    for (int i = IMAGE_208; i <= IMAGE_211; ++i)
        m_images[static_cast<size_t>(i)].Fill(m_colors[COLOR_TEXT]);
}

void UiTheme::SetColorScheme(int32_t number)
{
    m_selectedScheme = number;
    ApplyColorScheme();
}

// Does not check the luminance rule; SetUserColorScheme does that before calling here. Storing
// into the selected slot changes nothing on screen until the scheme is applied.
bool UiTheme::StoreUserScheme(int32_t number, const SchemeBase& colors)
{
    if (!ColorSchemes::IsUserScheme(number))
        return false;
    SchemeBase& scheme = m_userSchemes[static_cast<size_t>(number - ColorSchemes::USER_FIRST)];
    for (size_t i = 0; i < scheme.size(); ++i)
        scheme[i] = colors[i] & 0xFFFFFF;
    return true;
}

bool UiTheme::SetUserColorScheme(int32_t number, const SchemeBase& colors)
{
    if (!ColorSchemes::IsUserScheme(number) || !ColorSchemes::PassesLuminanceRule(colors))
        return false;
    // Stored before it is selected, because ApplyColorScheme reads the colours back from the slot.
    StoreUserScheme(number, colors);
    SetColorScheme(number);
    return true;
}

const SchemeBase& UiTheme::UserScheme(int32_t number) const
{
    // Any number that is not a user scheme reads the first user slot, so the returned reference is
    // always valid.
    if (!ColorSchemes::IsUserScheme(number))
        number = ColorSchemes::USER_FIRST;
    return m_userSchemes[static_cast<size_t>(number - ColorSchemes::USER_FIRST)];
}

UiColor UiTheme::Color(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_colors.size()))
        return NO_COLOR;
    return m_colors[static_cast<size_t>(index)];
}

UiTheme::Skin& UiTheme::GetSkin(int32_t style)
{
    if (style < 0 || style >= SKIN_COUNT)
        style = 0;
    return m_skins[static_cast<size_t>(style)];
}

const ImageBuffer* UiTheme::PreparedButton(int32_t style, int32_t colorIndex, bool down) const
{
    if (style < 0 || style >= SKIN_COUNT || (colorIndex != COLOR_FACE && colorIndex != COLOR_ACCENT))
        return nullptr;
    // Four images per style, in the variant order BuildPrepared writes. Style 2 with COLOR_ACCENT
    // pressed gives 2 * 4 + 2 + 1 = 11.
    const int32_t n = style * 4 + (colorIndex == COLOR_ACCENT ? 2 : 0) + (down ? 1 : 0);
    const ImageBuffer& image = m_prepared[static_cast<size_t>(n)];
    // An image that could not be built is reported as null, the same answer as for an unsupported
    // colour, so callers need a way to draw without it.
    return image.IsValid() ? &image : nullptr;
}

ImageBuffer& UiTheme::ListImage(int32_t n)
{
    if (n < 0 || n >= IMAGE_LIST_COUNT)
        n = 0;
    return m_imageList[static_cast<size_t>(n)];
}

// Variants 0 and 1: COLOR_FACE released and pressed; 2 and 3: COLOR_ACCENT. Each is the skin drawn
// onto a transparent black image of the button's size (the face plus 10 each way).
void UiTheme::BuildPrepared(int32_t style)
{
    const ImageBuffer& face = m_skins[static_cast<size_t>(style)].face;
    for (int variant = 0; variant < 4; ++variant) {
        ImageBuffer& out = m_prepared[static_cast<size_t>(style * 4 + variant)];
        // Freed before the checks, so a variant that cannot be rebuilt ends up empty instead of
        // keeping the previous scheme's colours. The ImageBuffer object itself stays in place, so
        // a pointer from PreparedButton then refers to the new contents.
        out.Free();
        if (!face.IsValid())
            continue;
        if (!out.Create(ImageBuffer::FORMAT_TRUE_COLOR, true, face.Width() + 10, face.Height() + 10))
            continue;
        std::memset(out.Pixels(), 0, static_cast<size_t>(out.Stride()) * static_cast<size_t>(out.Height()));
        // The view works directly on the pixels of `out`, so whatever KitDrawSkin draws lands in
        // the prepared image without a copy back.
        ImageView view(out.Pixels(), true, 4, out.Stride(), out.Width(), out.Height(), false);
        const int32_t color = variant < 2 ? COLOR_FACE : COLOR_ACCENT;
        KitDrawSkin(*this, style, color, NO_COLOR, 255, (variant & 1) != 0, 0, 0, view);
    }
}

UiTheme* UiTheme::Current()
{
    return g_currentTheme;
}

void UiTheme::SetCurrent(UiTheme* theme)
{
    // Only the pointer is kept. The caller retains ownership, and null leaves no current theme.
    g_currentTheme = theme;
}
