/*
 * Lays out a routing diagram on fixed coordinates and draws the routes held in two public vectors.
 * Create places the blocks and hands the engine blocks to the base; the geometry getters then
 * answer the base from the same numbers or from the blocks' own rectangles. The page keeps no link
 * between the routes and device values, so a caller fills the vectors itself.
 */
#pragma once
// The Avocet test family's routing page, placing its blocks as a Heron-like family will.
#include "device/avocet/AvocetRoutingPage.h"
#include "ui/ThemeWords.h"
#include "ui/UiTheme.h"

#include <algorithm>
#include <array>
#include <vector>

namespace devtest {

// The test family's page: an input block on the left, the four engine blocks the base places, an
// output block on the right; its lines are the routes the test sets.
class TestRoutingPage : public AvocetRoutingPage {
public:
    static constexpr int32_t IO_TOP = 30;

    bool Create(UiBall* parent, int32_t inputs, int32_t id = 30, int32_t tabX = 580, int32_t tabY = 0)
    {
        if (!AvocetRoutingPage::Create(id, tabX, tabY, 4, UiRect(0, 62, 640, 440), parent))
            return false;
        // Many inputs get half the row height and, below, the smaller font. Set before the blocks
        // are made, since their height and pitch come from it: 8 inputs give 8 + 8 * 26 = 216.
        m_pitch = inputs >= WIDE_INPUTS ? 13 : 26;
        SetCounts(inputs, 8, 8, 8);
        // The first two engines take 16 source numbers after the inputs: with 8 inputs they run
        // from 9 to 24 and the third engine starts at 25.
        SetThirdEngineFirst(inputs + 1 + 16);
        Font* font = UiTheme::Current()->GetFont(m_pitch < 26 ? UiTheme::FONT_BOLD_10 : UiTheme::FONT_BOLD_12);
        bool ok = m_inputBlock.Create(10, IO_TOP, 60, 8 + inputs * m_pitch, COLOR_INSET, 0, this);
        m_inputBlock.Setup(AvocetRouteIOBlock::INPUT_BLOCK, font, this);
        m_inputBlock.SetRowPitch(m_pitch);
        // Create stands before "&& ok" here and below, so a failed block does not keep the later
        // ones from being made.
        ok = m_outputBlock.Create(570, IO_TOP, 60, 8 + 8 * 26, COLOR_INSET, 0, this) && ok;
        m_outputBlock.Setup(AvocetRouteIOBlock::OUTPUT_BLOCK, font, this);
        m_outputBlock.SetRowPitch(26);
        for (int32_t e = 0; e < 4; ++e) {
            ok = m_blocks[static_cast<size_t>(e)].Create(e, this) && ok;
            ok = m_buttons[static_cast<size_t>(e)].Create(40 + e, e, this) && ok;
        }
        // The base gets the address of a member array, so the page must stay where it is in
        // memory.
        SetEngineBlocks(m_blocks.data(), 4);
        SetLineColors(0xFFFFFF, 0x00A0FF, 0x0040A0);
        return CreateGpiCover() && ok;
    }
    void SetThirdEngineFirst(int32_t index) { SetThirdEngineFirstIndex(index); }

    int32_t GetInputRowPitch() override { return m_pitch; }
    int32_t GetOutputRowPitch() override { return 26; }
    int32_t GetInputBlockTop() override { return IO_TOP; }
    // The block edges repeat the numbers given to Create (left 10 plus width 60 is right 70, and
    // 570 for the output block); change them together.
    int32_t GetInputBlockLeft() override { return 10; }
    int32_t GetInputBlockRight() override { return 70; }
    int32_t GetOutputBlockTop() override { return IO_TOP; }
    int32_t GetOutputBlockLeft() override { return 570; }
    int32_t GetEngineBlockTop(int32_t n) override { return Block(n).GetRect().top; }
    int32_t GetEngineBlockLeft(int32_t n) override { return Block(n).GetRect().left; }
    int32_t GetEngineBlockRight(int32_t n) override { return Block(n).GetRect().right; }

    // The thick flag is stored last in a route but passed first: {0, 1, 2, 1} draws a thick line
    // for engine 0, channel 1, source 2.
    void DrawRoutes(int32_t x, int32_t y, ImageView& canvas) override
    {
        for (const auto& r : engineRoutes)
            DrawEngineInputRoute(x, y, canvas, r[3] != 0, r[0], r[1], r[2]);
        for (const auto& r : outputRoutes)
            DrawOutputRoute(x, y, canvas, r[2] != 0, r[0], r[1]);
    }

    AvocetRouteIOBlock& InputBlock() { return m_inputBlock; }
    AvocetRouteIOBlock& OutputBlock() { return m_outputBlock; }
    std::vector<std::array<int32_t, 4>> engineRoutes;   // engine, channel, source, thick
    std::vector<std::array<int32_t, 3>> outputRoutes;   // source, output, thick

private:
    // Clamped, so an engine number outside 0 to 3 gives the nearest block instead of reading past
    // the array.
    AvocetRouteEngineBlock& Block(int32_t n) { return m_blocks[static_cast<size_t>(std::clamp(n, 0, 3))]; }

    int32_t m_pitch = 26;
    AvocetRouteIOBlock m_inputBlock;
    AvocetRouteIOBlock m_outputBlock;
    std::array<AvocetRouteEngineBlock, 4> m_blocks;
    std::array<AvocetRouteEngineButton, 4> m_buttons;
};

}  // namespace devtest
