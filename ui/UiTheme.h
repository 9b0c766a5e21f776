#pragma once
#include "ui/ColorSchemes.h"
#include "ui/Font.h"
#include "ui/ImageBuffer.h"
#include "ui/ThemeWords.h"
#include "ui/UiColor.h"

#include <array>
#include <cstdint>

// The theme record every widget draws with: the colour-scheme table, the twelve button skins, the
// prepared buttons of colour indices 3 and 1, the shared interface images and the eighteen fonts.
// Widgets reach the one current theme through Current(); the root ball owns it. Images and fonts
// live from construction to destruction; the colours, the tinted images and the prepared buttons
// change only through ApplyColorScheme. UI thread only.
class UiTheme {
public:
    static constexpr int SKIN_COUNT = SKIN_STYLE_COUNT;
    static constexpr int PREPARED_COUNT = SKIN_COUNT * 4;
    static constexpr int IMAGE_LIST_COUNT = 20;
    static constexpr int FONT_COUNT = 18;
    static constexpr int32_t NO_INDEX = COLOR_NONE;
    static constexpr UiColor NO_COLOR = 0xFFFFFFFF;                // explicit colour -1: use the index

    // One button skin: the face, a second copy of it that is tinted (the tint mask), the shadow and
    // the tab outline. Missing images stay empty and draw nothing.
    struct Skin {
        ImageBuffer face;
        ImageBuffer mask;
        ImageBuffer shadow;
        ImageBuffer tab;
    };

    // The shared images, in the order they are loaded.
    enum Image : int {
        IMAGE_BORDER_LEFT, IMAGE_BORDER_TOP, IMAGE_BORDER_RIGHT, IMAGE_BORDER_BOTTOM,
        IMAGE_ARROW_H_FIRST, IMAGE_ARROW_H_SECOND, IMAGE_ARROW_V_FIRST, IMAGE_ARROW_V_SECOND,
        IMAGE_CURSOR_KEYS, IMAGE_176,
        IMAGE_METER_181, IMAGE_METER_182, IMAGE_METER_183, IMAGE_METER_184, IMAGE_METER_179, IMAGE_METER_180,
        IMAGE_METER_177, IMAGE_METER_178, IMAGE_METER_257, IMAGE_METER_258,
        IMAGE_185, IMAGE_186, IMAGE_262,
        IMAGE_INFORMATION, IMAGE_WARNING,
        IMAGE_201,                   // entry 2 darkened by 50 at every scheme change
        IMAGE_202, IMAGE_203,
        IMAGE_208, IMAGE_209, IMAGE_210, IMAGE_204, IMAGE_205, IMAGE_206, IMAGE_207, IMAGE_211,   // entry 5
        IMAGE_STATUS_DOT, IMAGE_STATUS_DOT_RED, IMAGE_STATUS_DOT_AMBER, IMAGE_STATUS_DOT_BLUE,
        IMAGE_TINT_GLOW,              // the ring every user tints before drawing; not the status dot
        IMAGE_COUNT
    };

    // Fonts by face, size and weight.
    enum FontId : int {
        FONT_COURIER_11_BOLD,
        FONT_PLAIN_9, FONT_PLAIN_10, FONT_PLAIN_11, FONT_PLAIN_12, FONT_PLAIN_13,
        FONT_BOLD_9, FONT_BOLD_10, FONT_BOLD_11, FONT_BOLD_12, FONT_BOLD_13, FONT_BOLD_14, FONT_BOLD_15,
        FONT_BOLD_16, FONT_BOLD_18, FONT_BOLD_24, FONT_BOLD_28, FONT_BOLD_70,
        FONT_BUTTON = FONT_BOLD_12,
        FONT_DIALOG = FONT_BOLD_18,
    };

    // Loads every image and makes the fonts through the current host (without a host they stay
    // invalid and draw nothing); `firstGeneration` picks the first-generation controller's schemes,
    // default user scheme and emblem. The colours stay black until the first ApplyColorScheme.
    explicit UiTheme(bool firstGeneration = false);
    ~UiTheme();
    UiTheme(const UiTheme&) = delete;
    UiTheme& operator=(const UiTheme&) = delete;

    // Fills the ten entries from the selected scheme (an unknown number becomes 0 and stays 0),
    // tints the tab images and the scheme-coloured images and rebuilds the prepared buttons.
    void ApplyColorScheme();
    // Stores the number and applies it.
    void SetColorScheme(int32_t number);
    // False, changing nothing, for a number outside 1000..1005 or colours that fail the luminance
    // rule; otherwise stores the scheme, selects and applies it.
    bool SetUserColorScheme(int32_t number, const SchemeBase& colors);
    // Stores a user scheme read from the settings without selecting or applying it.
    bool StoreUserScheme(int32_t number, const SchemeBase& colors);

    bool IsFirstGeneration() const { return m_firstGeneration; }
    int32_t SelectedScheme() const { return m_selectedScheme; }
    const SchemeColors& Colors() const { return m_colors; }
    const SchemeBase& UserScheme(int32_t number) const;
    // Entry `index` of the table, or NO_COLOR for 999 and any other index outside 0..9.
    UiColor Color(int32_t index) const;

    Skin& GetSkin(int32_t style);                 // styles outside 0..11 give style 0
    ImageBuffer& Prepared(int32_t n) { return m_prepared[static_cast<size_t>(n)]; }
    // The prepared button of COLOR_FACE or COLOR_ACCENT, or null for any other index.
    const ImageBuffer* PreparedButton(int32_t style, int32_t colorIndex, bool down) const;
    ImageBuffer& GetImage(Image image) { return m_images[static_cast<size_t>(image)]; }
    ImageBuffer& ListImage(int32_t n);            // n outside 0..19 gives the empty entry 0
    Font* GetFont(FontId id) { return &m_fonts[static_cast<size_t>(id)]; }
    // The bold font of `size` points (9 to 16, 18, 24, 28, 70), else null.
    Font* GetBoldFont(int32_t size);
    // The first font of `ids` (largest first) in which `text` measured with `flags` is no wider
    // than `rect`; null when it fits none.
    Font* FirstFittingFont(const char* text, const UiRect& rect, uint32_t flags, const FontId* ids, int count);

    // Set by the root from its hardware mode: keypads offer "Paste" only on a PC.
    void SetDesktop(bool desktop) { m_desktop = desktop; }
    bool IsDesktop() const { return m_desktop; }
    // Set by the root from its extended mode ("TESTSERVER" and "DEBUGSERVER"): message dialogs are
    // drawn opaque instead of translucent.
    void SetOpaqueDialogs(bool opaque) { m_opaqueDialogs = opaque; }
    bool OpaqueDialogs() const { return m_opaqueDialogs; }

    static UiTheme* Current();
    static void SetCurrent(UiTheme* theme);

private:
    void LoadImages();
    void CreateFonts();
    void BuildPrepared(int32_t style);

    SchemeColors m_colors{};
    std::array<Skin, SKIN_COUNT> m_skins;
    std::array<ImageBuffer, PREPARED_COUNT> m_prepared;
    int32_t m_selectedScheme = 0;
    std::array<SchemeBase, ColorSchemes::USER_COUNT> m_userSchemes{};
    std::array<ImageBuffer, IMAGE_COUNT> m_images;
    std::array<ImageBuffer, IMAGE_LIST_COUNT> m_imageList;
    std::array<Font, FONT_COUNT> m_fonts;   // each holds one reference of its cache entry
    bool m_firstGeneration = false;
    bool m_desktop = true;
    bool m_opaqueDialogs = false;
};
