#include "game/World/StatImprovementCopy.h"

#include "tests/game/Objects/ImprovementTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The test world's types and "Bulwark", whose type adjusts unit stats.
class StatImprovementCopyTest : public ImprovementWorldTest
{
protected:
    void SetUp() override
    {
        ImprovementWorldTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ReadXml("<ImprovementTypes><ImprovementType InternalName=\"Bulwark\"><LaborToBuild>5</LaborToBuild>"
                "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
                "<StrVal>UnitStat_Defense</StrVal><Value>4</Value></GameModifier>"
                "</ImprovementType></ImprovementTypes>");
        FinishLoadingAllDefinitions();
    }
};
} // namespace

// The copy has the improvements whose type adjusts unit stats in the world's
// order, and is the same copy until the list or a type changes; one taken
// before a purge still holds what the purge let go of.
TEST_F(StatImprovementCopyTest, TheCopyIsTakenAgainWhenTheListOrATypeChanges)
{
    SmartPtr<CImprovement> first = MakeImprovement("Bulwark");
    SmartPtr<CImprovement> hall = MakeImprovement("Hall");
    SmartPtr<CImprovement> second = MakeImprovement("Bulwark");
    for (CImprovement* improvement : {first.Get(), hall.Get(), second.Get()}) {
        m_World->AddImprovement(improvement);
    }
    const std::shared_ptr<const CStatImprovementCopy> taken = m_World->ShareStatImprovements();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetEntries(), (std::vector<CImprovement*>{first.Get(), second.Get()}));
    EXPECT_EQ(m_World->ShareStatImprovements(), taken) << "nothing changed: the same copy";

    SmartPtr<CImprovementType> bulwark;
    bulwark.Attach(FindImprovementTypeByName("Bulwark"));
    ASSERT_EQ(hall->SetImprovementType(bulwark.Get()), 1);
    const std::shared_ptr<const CStatImprovementCopy> retyped = m_World->ShareStatImprovements();
    EXPECT_EQ(retyped->GetEntries(), (std::vector<CImprovement*>{first.Get(), hall.Get(), second.Get()}));

    SmartPtr<CImprovement> third = MakeImprovement("Bulwark");
    m_World->AddImprovement(third.Get());
    EXPECT_EQ(m_World->ShareStatImprovements()->GetEntries().size(), 4u) << "an improvement added";

    // Once the purge and the test let go, the old copies' references keep it.
    CImprovement* purged = first.Get();
    purged->SetDestroyed(true, false);
    m_World->PurgeDestroyedMapObjects();
    first.Reset();
    EXPECT_EQ(m_World->ShareStatImprovements()->GetEntries(),
              (std::vector<CImprovement*>{hall.Get(), second.Get(), third.Get()}));
    EXPECT_TRUE(taken->GetEntries().front()->IsDestroyed());
}
