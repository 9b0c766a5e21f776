/*
 * Checks that fonts with an equal key share one counted record in the toolkit's font cache, and
 * that the platform font behind it is made once and deleted with the last reference. Each test but
 * one puts a counting host on the stack first, builds fonts against it, then compares the host's
 * two counters with what the cache reports. The cache belongs to the toolkit and outlives each
 * test, so every font made has to be released before its test ends. Several tests start or finish
 * by requiring a count of 0, and a leaked record would make those fail too.
 */
#include "ui/FontCache.h"

#include "hosts/headless/UiHostHeadless.h"
#include "platform/text/TextRasterizer.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/UiText.h"
#include "ui/UiToolkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// This file's own names, apart from those of the files compiled with it.
namespace FontCacheTestLocal {

namespace {

// The headless host, counting the platform fonts it makes and deletes.
class CountingHost : public UiHostHeadless {
public:
    CountingHost() : UiHostHeadless(16, 16) {}
    int created = 0;
    int deleted = 0;
    bool CreateFont(Font* font, const char* face, int32_t size, uint32_t style, double angle, bool smoothed) override
    {
        // Only a successful creation counts, so a refused font leaves the counter as it was.
        const bool made = UiHostHeadless::CreateFont(font, face, size, style, angle, smoothed);
        created += made ? 1 : 0;
        return made;
    }
    void DeleteFont(Font* font) override
    {
        // The handle is looked at before the base class gets the font, so the count depends on the
        // state the caller passed in. A font without a handle is passed on but not counted.
        if (font && font->Handle())
            ++deleted;
        UiHostHeadless::DeleteFont(font);
    }
};

FontCache& Cache()
{
    return UiToolkit::Get().fonts;
}

TEST(FontCache, SameKeySharesOneRecordAndTheLastReleaseDeletesIt)
{
    CountingHost host;
    // The count is taken relative to what the cache already holds, so this test doesn't need an
    // empty cache.
    const size_t before = Cache().Count();
    Font a("Helvetica", 12, 0, 0.0, true);
    Font b("Helvetica", 12, 0, 0.0, true);
    ASSERT_TRUE(a.IsValid());
    EXPECT_EQ(a.Handle(), b.Handle());
    EXPECT_EQ(host.created, 1);
    EXPECT_EQ(Cache().Count(), before + 1);
    EXPECT_EQ(Cache().Find(a)->RefCount(), 2);

    a.Release();
    EXPECT_EQ(host.deleted, 0) << "one reference remains";
    // An ASSERT, because the next two lines dereference the result and a null pointer would end
    // the whole run.
    ASSERT_NE(Cache().Find(b), nullptr);
    EXPECT_EQ(Cache().Find(b)->RefCount(), 1);
    EXPECT_NE(Cache().Find(b)->Handle(), nullptr);

    b.Release();
    EXPECT_EQ(host.deleted, 1);
    EXPECT_EQ(Cache().Find(b), nullptr);
    EXPECT_EQ(Cache().Count(), before);
    EXPECT_FALSE(Cache().Release(b)) << "nothing left to release";
}

TEST(FontCache, SmoothingMakesASecondFontAtFourTimesTheHeight)
{
    CountingHost host;
    Font plain("Helvetica", 12, 0, 0.0, false);
    Font smooth("Helvetica", 12, 0, 0.0, true);
    ASSERT_TRUE(plain.IsValid());
    ASSERT_TRUE(smooth.IsValid());
    EXPECT_EQ(host.created, 2);
    EXPECT_NE(plain.Handle(), smooth.Handle());
    EXPECT_EQ(plain.Scale(), 1);
    EXPECT_EQ(smooth.Scale(), 4);
    const auto* p = static_cast<TextRasterizer::FontFace*>(plain.Handle());
    const auto* s = static_cast<TextRasterizer::FontFace*>(smooth.Handle());
    // A plain height rounded by up to one unit is multiplied by 4 along with the rest, hence a
    // tolerance of 4 and not 1.
    EXPECT_NEAR(s->Height(), 4 * p->Height(), 4);
    plain.Release();
    smooth.Release();
    EXPECT_EQ(host.deleted, 2);
}

TEST(FontCache, KeptInFaceSizeAngleOrder)
{
    CountingHost host;
    // The loop below reads absolute positions 0 to 5, so a record left over from elsewhere would
    // shift them.
    ASSERT_EQ(Cache().Count(), 0u);
    Font fonts[] = { Font("Helvetica", 12, 0, 0.0, false), Font("Courier New", 10, 0, 0.0, false),
                     Font("Helvetica", 8, 0, 0.0, false), Font("Arial", 10, 0, 0.0, false),
                     Font("Helvetica", 8, 0, 90.0, false), Font("Helvetica", 8, Font::STYLE_BOLD, 0.0, false) };
    // Plain and bold Helvetica 8 tie on face, size and angle, which is why that row appears twice.
    // The test doesn't fix which of the two styles comes first.
    const struct {
        const char* face;
        int32_t size;
        double angle;
    } order[] = { { "Arial", 10, 0 }, { "Courier New", 10, 0 }, { "Helvetica", 8, 0 },
                  { "Helvetica", 8, 0 }, { "Helvetica", 8, 90 }, { "Helvetica", 12, 0 } };
    ASSERT_EQ(Cache().Count(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(Cache().At(i)->Face(), order[i].face);
        EXPECT_EQ(Cache().At(i)->Size(), order[i].size);
        EXPECT_EQ(Cache().At(i)->Angle(), order[i].angle);
    }
    for (Font& f : fonts)
        f.Release();
    EXPECT_EQ(Cache().Count(), 0u);
}

TEST(FontCache, MatchesOnEveryPartOfTheKey)
{
    CountingHost host;
    Font base("Helvetica", 10, 0, 0.0, false);
    const struct {
        const char* name;
        const char* face;
        int32_t size;
        uint32_t style;
        double angle;
        bool smoothed;
        bool same;
    } cases[] = {
        { "identical", "Helvetica", 10, 0, 0.0, false, true },
        { "face", "Arial", 10, 0, 0.0, false, false },
        { "face case", "helvetica", 10, 0, 0.0, false, false },
        { "size", "Helvetica", 11, 0, 0.0, false, false },
        { "style", "Helvetica", 10, Font::STYLE_ITALIC, 0.0, false, false },
        { "angle", "Helvetica", 10, 0, 0.5, false, false },
        { "smoothing", "Helvetica", 10, 0, 0.0, true, false },
    };
    // The base font keeps its reference through the loop, so the identical case finds a live
    // record and makes nothing. Every other row differs from it in one part of the key and must
    // cost exactly one new platform font.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int made = host.created;
        Font f(c.face, c.size, c.style, c.angle, c.smoothed);
        EXPECT_EQ(f.Handle() == base.Handle(), c.same);
        EXPECT_EQ(host.created - made, c.same ? 0 : 1);
        // Released in each round, so that the next row is compared with the base record alone.
        f.Release();
    }
    base.Release();
}

TEST(FontCache, LongFacesAreCutAndFailuresLeaveAnInvalidFont)
{
    CountingHost host;
    // 9 letters and 40 more give 49 characters, of which the font keeps 31. Asking for those 31
    // directly must then hit the same record.
    const std::string longFace = "Helvetica" + std::string(40, 'x');
    Font cut(longFace.c_str(), 10, 0, 0.0, false);
    EXPECT_EQ(std::strlen(cut.Face()), 31u);
    Font again(longFace.substr(0, 31).c_str(), 10, 0, 0.0, false);
    EXPECT_EQ(again.Handle(), cut.Handle()) << "the cut name is the key";
    cut.Release();
    again.Release();

    Font none("Helvetica", 0, 0, 0.0, false);
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(Font().IsValid());
    EXPECT_EQ(Cache().Count(), 0u);
}

TEST(FontCache, WithoutAHostNothingIsMadeDrawnOrMeasured)
{
    // No host is constructed in this test, and the expectations hold only while none is current.
    ASSERT_EQ(UiHost::Current(), nullptr);
    Font f("Helvetica", 10, 0, 0.0, false);
    EXPECT_FALSE(f.IsValid());
    const UiTextSize size = UiMeasureText("abc", UiRect(0, 0, 100, 20), 0, &f);
    EXPECT_EQ(size.width, -1);
    EXPECT_EQ(size.height, -1);
    ImageView canvas;
    ASSERT_TRUE(canvas.Create(false, 8, 8, false));
    // Nothing is asserted after this call: the test passes if drawing with an invalid font and no
    // host simply returns.
    UiDrawText(0, 0, canvas, "abc", UiRect(0, 0, 8, 8), 0, 0xFFFFFF, &f, 255);   // harmless
}

TEST(FontCache, AFontOutlivingItsHostIsMadeAgainByTheNextHost)
{
    // Declared outside the inner block, so the font still holds its reference when the first host
    // is destroyed.
    Font kept;
    {
        CountingHost first;
        ASSERT_TRUE(kept.Create("Helvetica", 9, 0, 0.0, false));
    }
    CountingHost second;
    Font again("Helvetica", 9, 0, 0.0, false);
    EXPECT_TRUE(again.IsValid());
    // The record may not hand out the first host's font: the second host has to make one of its
    // own, although the key is already in use. Releasing both fonts must then empty the cache.
    EXPECT_EQ(second.created, 1);
    EXPECT_GT(UiMeasureText("abc", UiRect(), 0, &again).width, 0);
    kept.Release();
    again.Release();
    EXPECT_EQ(Cache().Count(), 0u);
}

}  // namespace

}  // namespace FontCacheTestLocal
