#pragma once
// Reads back what the table kit built for an editor: the panels of a page, a panel's title, and
// the value fields of a page by parameter id with their rectangles in the page.
#include "device/AlgoTableBall.h"
#include "device/params/Param.h"
#include "device/widgets/ParamField.h"
#include "ui/widgets/PanelBall.h"
#include "ui/widgets/StaticBall.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace algotest {

inline std::vector<PanelBall*> PagePanels(AlgoTableBall& table, int k)
{
    std::vector<PanelBall*> out;
    UiBall* page = table.Page(k);
    for (size_t i = 0; page && i < page->GetChildCount(); ++i)
        if (auto* panel = dynamic_cast<PanelBall*>(page->GetChild(i)))
            out.push_back(panel);
    return out;
}

inline std::string PanelTitle(UiBall* panel)
{
    for (size_t i = 0; i < panel->GetChildCount(); ++i)
        if (auto* text = dynamic_cast<StaticBall*>(panel->GetChild(i)))
            return text->Text();
    return "";
}

// Every field of page k by its parameter id; a page may show an id once.
inline std::map<int32_t, ParamField*> PageFieldBalls(AlgoTableBall& table, int k)
{
    std::map<int32_t, ParamField*> out;
    for (PanelBall* panel : PagePanels(table, k))
        for (size_t i = 0; i < panel->GetChildCount(); ++i)
            if (auto* field = dynamic_cast<ParamField*>(panel->GetChild(i))) {
                EXPECT_TRUE(field->GetParam()) << "an unbound field";
                if (field->GetParam())
                    EXPECT_TRUE(out.emplace(field->GetParam()->GetId(), field).second)
                        << "two fields of id " << field->GetParam()->GetId();
            }
    return out;
}

// The fields of page k by id, as rectangles in the page.
inline std::map<int32_t, UiRect> PageFields(AlgoTableBall& table, int k)
{
    std::map<int32_t, UiRect> out;
    for (const auto& [id, field] : PageFieldBalls(table, k)) {
        UiRect r = field->GetRect();
        r.Offset(field->GetParent()->GetRect().left, field->GetParent()->GetRect().top);
        out.emplace(id, r);
    }
    return out;
}

// A field expected under `page` (at any depth), at (x, y) in its parent.
struct FieldPlace {
    UiBall* page;
    int32_t id, x, y;
};

inline void CheckFieldPlaces(std::span<const FieldPlace> places)
{
    for (const FieldPlace& c : places) {
        SCOPED_TRACE(testing::Message() << "id " << c.id);
        ParamField* field = AlgoTableBall::FindField(c.page, c.id);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetRect().left, c.x);
        EXPECT_EQ(field->GetRect().top, c.y);
    }
}

}  // namespace algotest
