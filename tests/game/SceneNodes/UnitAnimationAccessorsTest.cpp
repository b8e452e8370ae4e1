// What the unit animation driver reads of a world unit and of the tactical
// unit fighting for it, and a tactical unit's statuses reaching its troop
// figures through the driver.
#include "game/SceneNodes/UnitAnimationAccessors.h"

#include "engine/Core/Vector3.h"
#include "tests/game/SceneNodes/UnitAnimationTestFixture.h"

#include <functional>

namespace
{
// A tactical unit shown by the fixture's group of figures, as its scene
// node would be.
class CShownTacticalUnit : public CTacticalUnit
{
public:
    using CTacticalUnit::SetGraphic;
};

class UnitAnimationAccessorsTest : public UnitAnimationTestFixture
{
};
} // namespace

TEST_F(UnitAnimationAccessorsTest, EachAccessorAnswersForBothKindsAndDefaultsForOthers)
{
    worldUnit->SetFlybackParameters(1.0f, 2.0f, 3.0f, 4.0f, 5, 6);
    tacticalUnit->SetDeathFlyback(7.0f, 8.0f, 9.0f, 10.0f, 11, 12);
    worldUnit->SetDeathAnimationType(92);
    worldUnit->SetClothPoseIndex(3);
    worldUnit->SetAnimationStatusWithArgument(40, 0);
    tacticalUnit->SetOverrideAnimationType(41);
    worldUnit->SetMoveSpeed(2.5f);
    tacticalUnit->SetMoveSpeed(4.5f);
    tacticalUnit->SetKnockedProne(1);
    worldUnit->SetPosition(SVector3{10.0f, 20.0f, 0.0f});
    tacticalUnit->SetPosition(SVector3{30.0f, 40.0f, 0.0f});

    struct SAccessorCase
    {
        const char* name;
        std::function<float(CBasicGameObject*)> read;
        float world;
        float tactical;
        float other;
    };
    auto flyback = [](int32_t part) {
        return [part](CBasicGameObject* unit) {
            float values[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
            int32_t tile[2] = {-1, -1};
            GetFlybackParameters(unit, values[0], values[1], values[2], values[3], tile[0], tile[1]);
            return part < 4 ? values[part] : float(tile[part - 4]);
        };
    };
    const SAccessorCase cases[] = {
        {"HasFlybackRequest", [](CBasicGameObject* u) { return float(HasFlybackRequest(u)); }, 1, 1, 0},
        {"flyback min distance", flyback(0), 1, 7, -1},
        {"flyback max time", flyback(3), 4, 10, -1},
        {"flyback tile y", flyback(5), 6, 12, -1},
        {"GetUnitDeathAnimationType", [](CBasicGameObject* u) { return float(GetUnitDeathAnimationType(u)); }, 92,
         92, 15},
        {"GetUnitOverrideAnimationType", [](CBasicGameObject* u) { return float(GetUnitOverrideAnimationType(u)); },
         40, 41, -1},
        {"GetUnitClothPoseIndex", [](CBasicGameObject* u) { return float(GetUnitClothPoseIndex(u)); }, 3, 3, 0},
        {"IsUnitProne", [](CBasicGameObject* u) { return float(IsUnitProne(u)); }, 1, 1, 0},
        {"UnitHasSoundEmitter", [](CBasicGameObject* u) { return float(UnitHasSoundEmitter(u)); }, 0, 1, 0},
        {"GetUnitMoveSpeed", [](CBasicGameObject* u) { return GetUnitMoveSpeed(u); }, 2.5f, 4.5f, 1},
        {"GetUnitPosition x", [](CBasicGameObject* u) { return GetUnitPosition(u).x; }, 10, 30, 0},
        {"IsWorldUnit", [](CBasicGameObject* u) { return float(IsWorldUnit(u)); }, 1, 0, 0},
        {"IsTacticalUnit", [](CBasicGameObject* u) { return float(IsTacticalUnit(u)); }, 0, 1, 0},
    };
    // Anything that is not a unit (null here) answers the defaults.
    for (const SAccessorCase& c : cases) {
        EXPECT_EQ(c.read(worldUnit.get()), c.world) << c.name;
        EXPECT_EQ(c.read(tacticalUnit.get()), c.tactical) << c.name;
        EXPECT_EQ(c.read(nullptr), c.other) << c.name;
    }

    // The world unit is the base of both, with a reference for the caller.
    for (CBasicGameObject* unit : {static_cast<CBasicGameObject*>(worldUnit.get()),
                                   static_cast<CBasicGameObject*>(tacticalUnit.get())}) {
        CUnit* base = GetBaseUnit(unit);
        EXPECT_EQ(base, worldUnit.get());
        if (base != nullptr) {
            base->Release();
        }
    }
    EXPECT_EQ(GetBaseUnit(nullptr), nullptr);
    EXPECT_EQ(GetUnitMemberDataList(worldUnit.get()), worldUnit->GetCharacterGfxDataList());
    EXPECT_EQ(GetUnitMemberDataList(tacticalUnit.get()), tacticalUnit->GetCharacterGfxDataList());
    EXPECT_EQ(GetUnitMemberDataList(nullptr), nullptr);
}

// A world unit takes an offset as its whole battle target; a tactical unit
// sends the member there when it lies farther than 2 from its place.
TEST_F(UnitAnimationAccessorsTest, BattleTargetsGoToTheUnitOrToTheMember)
{
    const float offset[3] = {6.0f, -3.0f, 0.0f};
    float kept[3] = {};
    EXPECT_EQ(worldUnit->GetBattleTargetOffset(kept), 0);
    SetMemberBattleTarget(worldUnit.get(), 4, offset);
    ASSERT_EQ(worldUnit->GetBattleTargetOffset(kept), 1);
    EXPECT_EQ(std::vector<float>(kept, kept + 3), std::vector<float>(offset, offset + 3));

    tacticalUnit->SetTroopModelCount(2);
    const CharacterGfxDataList& records = *tacticalUnit->GetCharacterGfxDataList();
    ASSERT_EQ(records.size(), 2u);
    const float near[3] = {1.0f, 1.0f, 0.0f};
    SetMemberBattleTarget(tacticalUnit.get(), 0, near);
    SetMemberBattleTarget(tacticalUnit.get(), 1, offset);
    EXPECT_EQ(records[0]->moving, 0);
    EXPECT_EQ(records[1]->moving, 1);
    EXPECT_EQ(records[1]->targetPosition[0], 6.0f);
    EXPECT_EQ(tacticalUnit->GetTroops()[1].walking, 1);
    // An index past the records changes no record.
    SetMemberBattleTarget(tacticalUnit.get(), 7, offset);
    EXPECT_EQ(records.size(), 2u);
}

// A tactical unit's state reaches every living troop figure as queued
// animations of the state's type; a dead troop is left as it lies.
TEST_F(UnitAnimationAccessorsTest, ATacticalUnitsStatusesReachItsFiguresThroughTheDriver)
{
    const int32_t onHit = 33;
    const int32_t death = 15;
    CCharacterGraphic* first = AddFigure({{0}, {3}, {onHit}, {death}}, 0.0f);
    CCharacterGraphic* second = AddFigure({{0}, {3}, {onHit}, {death}}, 10.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    TacticalUnitPtr owned(new CShownTacticalUnit());
    auto* unit = static_cast<CShownTacticalUnit*>(owned.get());
    unit->SetWorldUnit(worldUnit.get());
    unit->SetGraphic(group.Get());
    unit->SetTroopModelCount(2);

    auto hasType = [this](const CSceneNode* node, int32_t type) {
        for (const SAnimationQueueEntryInfo& entry : Entries(node)) {
            if (entry.type == type) {
                return true;
            }
        }
        return false;
    };
    // Out of a melee exchange (a spell's or an arrow's hit) every troop
    // acts without a paired target.
    unit->SetActionState(CTacticalUnit::STATE_HIT, 0);
    EXPECT_EQ(unit->DispatchAnimationStatus(), 2);
    EXPECT_TRUE(hasType(first, onHit));
    EXPECT_TRUE(hasType(second, onHit));

    // The first troop falls: the unit's death reaches only the second.
    unit->SetLivingTroops(1);
    unit->RefreshTroopModels();
    ASSERT_EQ(CountLivingMembers(unit->GetCharacterGfxDataList()), 1);
    unit->SetActionState(CTacticalUnit::STATE_DYING, 0);
    unit->DispatchAnimationStatus();
    EXPECT_FALSE(hasType(first, death));
    EXPECT_TRUE(hasType(second, death));
    unit->SetWorldUnit(nullptr);
}
