#include "shell/ReleaseChildren.h"

#include "ui/UiBall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// This file's own names, apart from those of the files compiled with it.
namespace ReleaseChildrenTestLocal {

namespace {

// Writes down when it is told it goes and when it is deleted.
class Probe : public UiBall {
public:
    Probe(std::vector<std::string>& events, std::string name) : m_events(events), m_name(std::move(name)) {}
    ~Probe() override { m_events.push_back(m_name + " deleted"); }
    void OnDestroy() override { m_events.push_back(m_name + " told"); }

private:
    std::vector<std::string>& m_events;
    std::string m_name;
};

}  // namespace

TEST(ReleaseChildren, OwnedChildrenAreToldAndDeletedMembersOnlyLeaveTheTree)
{
    std::vector<std::string> events;
    UiBall parent;
    ASSERT_TRUE(parent.Create(1, 0, 0, 100, 100, 0, true, nullptr));
    {
        Probe member(events, "member");
        ASSERT_TRUE(member.CreateMember(2, 0, 0, 10, 10, &parent));
        auto* owned = new Probe(events, "owned");
        ASSERT_TRUE(owned->Create(3, 10, 0, 10, 10, 0, true, &parent));

        ReleaseChildren(parent);
        EXPECT_EQ(parent.GetChildCount(), 0u);
        EXPECT_EQ(member.GetParent(), nullptr);
        EXPECT_EQ(events, (std::vector<std::string>{"owned told", "owned deleted"}));
        events.clear();
    }
    EXPECT_EQ(events, std::vector<std::string>{"member deleted"});   // once, by its own scope
}

}  // namespace ReleaseChildrenTestLocal
