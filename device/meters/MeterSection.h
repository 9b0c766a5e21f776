#pragma once
#include "device/meters/MeterScaleMark.h"
#include "ui/UiBall.h"
#include "ui/UiColor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MeterStrip;

// A panel with a row of meter strips of one type laid out from left to right, and what it draws
// around them: a title, a label over each strip, texts beside the row and a dB scale of ticks and
// numbers computed with the strips' own scale functions, so that scale and bars agree. The scale
// lies left of the row (under each strip for horizontal strips). Owns its strips, which are its
// children. UI thread only.
class MeterSection : public UiBall {
public:
    using Marks = std::vector<MeterScaleMark>;

    static constexpr int32_t SCALE_AREA = 24;
    static constexpr int32_t SCALE_AREA_WIDE = 30;
    static constexpr int32_t FIRST_STRIP_X = 24;
    static constexpr UiColor SCHEME_SCALE_COLOR = 0x10000;   // scale colour: the text entry of the scheme

    MeterSection();
    ~MeterSection() override;

    // Id 1, not owned by the parent; no scale label, scale area 24, first strip at x 24, header on.
    bool Create(int32_t type, uint8_t module, const char* title, int32_t x, int32_t y, int32_t width, int32_t height,
                UiBall* parent);
    // The same with a scale area of 30 (Wide, Alt) or 0 (Flush).
    bool CreateWide(int32_t type, uint8_t module, const char* title, int32_t x, int32_t y, int32_t width,
                    int32_t height, UiBall* parent);
    bool CreateAlt(int32_t type, uint8_t module, const char* title, int32_t x, int32_t y, int32_t width,
                   int32_t height, UiBall* parent);
    bool CreateFlush(int32_t type, uint8_t module, const char* title, int32_t x, int32_t y, int32_t width,
                     int32_t height, UiBall* parent);

    // The limiter editors' gain-reduction row: type 15, 70 high, two short strips of 161 (meters 1
    // and 2 of `module`) with 20 between, centred when asked, then the scale and its header off.
    bool CreateGainReductionRow(uint8_t module, int32_t x, int32_t y, int32_t width, bool centred, UiBall* parent);

    bool Tick(uint32_t count, uint32_t now) override;
    bool Draw(int32_t x, int32_t y, ImageView& canvas) override;

    MeterStrip* AddMeter(const char* label, uint8_t meterId, int32_t width, int32_t topMargin, int32_t extraGap);
    // A strip 10 pixels high (14 for the lamp types) below the header.
    MeterStrip* AddShortMeter(const char* label, uint8_t meterId, int32_t width);
    void AddSpace(int32_t n) { m_nextX += n; }
    // Null: no label and a scale area of 24; a text: the label and a scale area of its width plus 8.
    void SetScaleLabel(const char* text);
    void SetUnitsPerDb(int16_t u);
    void SetRangeShift(int16_t n);
    void SetInverted(bool on);
    void SetSecondaryMeter(bool on, int32_t idOffset);
    // One strip; an index outside the strips is ignored. The strip is redrawn when its bar changes.
    void SetMeterBarOn(int32_t index, bool on);
    void SetMeterId(int32_t index, uint8_t meterId);
    // Gain strips: the offset is value - 30 dB below 30 dB, else 0; the strip is redrawn at once.
    void SetMeterOffset(int32_t index, int32_t value);

    void CenterMeters();
    void CenterMetersAroundScale();
    void CenterMetersAroundScaleAlt();

    // What the owning page sets after Create.
    void SetSideTexts(const char* left, const char* right);
    // One side text each, the first channel's at the left (null: none); the caller redraws.
    void SetLeftLabel(const char* text) { m_leftText = text ? text : ""; }
    void SetRightLabel(const char* text) { m_rightText = text ? text : ""; }
    const std::string& LeftLabel() const { return m_leftText; }
    const std::string& RightLabel() const { return m_rightText; }
    // A new title, drawn at the next paint.
    void SetTitle(const char* title)
    {
        m_title = title ? title : "";
        Invalidate();
    }
    void SetHeader(bool on) { m_header = on ? 1 : 0; }
    void SetScaleShown(bool on) { m_scaleShown = on ? 1 : 0; }
    void SetNumbersShown(bool on) { m_numbersShown = on ? 1 : 0; }
    void SetScaleColor(UiColor color) { m_scaleColor = color; }
    void SetStripBarColor(UiColor color) { m_stripBarColor = color; }
    void SetStripLamp(UiColor color, int32_t brightnessRange);

    // The title, scale, scale label and strip labels in drawing order (empty without strips).
    virtual void CollectMarks(Marks& marks) const;

    int32_t MeterType() const { return m_type; }
    uint8_t Module() const { return m_module; }
    const std::string& Title() const { return m_title; }
    const std::string& ScaleLabel() const { return m_scaleLabel; }
    int32_t ScaleArea() const { return m_scaleArea; }
    int32_t NextStripX() const { return m_nextX; }
    int16_t UnitsPerDb() const { return m_unitsPerDb; }
    int16_t RangeShift() const { return m_rangeShift; }
    bool HasHeader() const { return m_header != 0; }
    size_t StripCount() const { return m_strips.size(); }
    MeterStrip* Strip(size_t n) const { return n < m_strips.size() ? m_strips[n].get() : nullptr; }
    // The colour ticks and numbers are drawn in.
    UiColor ScaleColor() const;

protected:
    bool CreateWithArea(int32_t type, uint8_t module, const char* title, int32_t x, int32_t y, int32_t width,
                        int32_t height, UiBall* parent, int32_t scaleArea);

    // Mark builders shared by the section kinds. `d` values are in dB; positions come from `strip`'s
    // scale function at the section's units per dB.
    int32_t Pos(const MeterStrip& strip, int32_t d) const;
    int32_t YOf(int32_t d) const;   // the first strip's top plus its position of d
    static void AddTick(Marks& marks, int32_t left, int32_t right, int32_t top, int32_t height, int32_t opacity);
    static void AddText(Marks& marks, const UiRect& r, uint32_t flags, const char* text);
    static void AddNumber(Marks& marks, const UiRect& r, uint32_t flags, int32_t value);
    void AddTitle(Marks& marks) const;
    void AddScaleLabel(Marks& marks) const;
    void AddStripLabels(Marks& marks) const;
    void AddSideTexts(Marks& marks, int32_t inset) const;
    // Every bar strip's horizontal scale of table F at its 0 dB end, with "6", "3" and "sc" (gap sections).
    void AddLevelScalesUnder(Marks& marks) const;

    const MeterStrip& First() const { return *m_strips.front(); }
    const MeterStrip& Last() const { return *m_strips.back(); }

    int32_t m_type = 0;
    uint8_t m_module = 0;
    std::string m_title;
    std::string m_leftText;
    std::string m_rightText;
    std::string m_scaleLabel;
    uint8_t m_header = 1;
    uint8_t m_scaleShown = 1;
    uint8_t m_numbersShown = 1;
    UiColor m_stripBarColor = 0x10000;
    UiColor m_stripLampColor = 0xFFFFFFFF;
    int32_t m_stripBrightness = 0;
    int16_t m_rangeShift = 0;
    int16_t m_unitsPerDb = 8;
    int32_t m_scaleArea = SCALE_AREA;
    UiColor m_scaleColor = SCHEME_SCALE_COLOR;
    int32_t m_nextX = FIRST_STRIP_X;
    std::vector<std::unique_ptr<MeterStrip>> m_strips;

private:
    MeterStrip* AddStrip(const char* label, uint8_t meterId, const UiRect& r, bool lampSettings);
    void MoveStrips(size_t from, size_t to, int32_t dx);
    void PaintMarks(int32_t x, int32_t y, ImageView& canvas, const Marks& marks) const;
    void DrawStrips(int32_t x, int32_t y, ImageView& canvas);
    // Everything the marks are made of, word by word: the section's size, type, flags, scale
    // settings and texts (where each text lies and its length), and each strip's place, scale
    // settings and label. A mark points at its text, so a text that moves or changes its length
    // changes the key.
    template <typename Fn>
    void ForEachMarksKeyWord(Fn&& fn) const;
    // Whether the key of the kept marks is the one the section has now (compared in place).
    bool MarksKeyIsKept() const;

    // The marks of the last drawing, kept while their key stays the same: a meter tick redraws
    // the strips' areas many times over and the scale does not change with the values.
    Marks m_marks;
    std::vector<intptr_t> m_marksKey;
};
