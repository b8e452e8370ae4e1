// The city details screen's lists over the main game window's live game:
// enchantment slots by the city's essence, the cancel box that frees a
// slot (and only on Yes), the garrison grouped by type and grouping, the
// buildings without their empty lots and with the demolish button only on
// the local player's own city, and the empty queue's text.
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/CancelEnchantmentMessageData_CityDetails.h"
#include "game/Screens/CityBuildMessageData.h"
#include "game/Screens/CityDetailsEnchantmentEntryWnd.h"
#include "game/Screens/CityDetailsImprovementEntryWnd.h"
#include "game/Screens/CityDetailsUnitEntryWnd.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/EnchantmentTarget.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "tests/game/Screens/CityDetailsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t MESSAGE_BOX_KIND = 61;

class CityDetailsRowsTest : public CCityDetailsScreenTest
{
protected:
    int32_t m_NextBuildingId = 900000;

    // A lasting spell of the city's owner on the city, held by the owner.
    SmartPtr<CActiveEnchantment> Enchant(CCity& city, const char* spellName = "Spell_WardOfClarity")
    {
        SmartPtr<CActiveEnchantment> enchantment(new CActiveEnchantment());
        SmartPtr<CSpellDef> spell;
        if (CSpellRepository* spells = GetSpellRepository()) {
            spell.Attach(spells->FindSpell(spellName));
        }
        EXPECT_TRUE(spell);
        enchantment->SetSpell(spell.Get());
        enchantment->AddTarget(std::make_unique<SEnchantmentTarget>(nullptr, &city));
        EXPECT_EQ(m_World->GetPlayer(city.GetOwnerPlayerId())->AddEnchantment(enchantment.Get()), 1);
        return enchantment;
    }

    // The city's essence raised to the number of slots wanted.
    void SetEssence(CCity& city, int32_t slots)
    {
        const float now = city.GetResourceValueByTypeName("TileYieldEssence");
        AddResourceModifier(city, "TileYieldEssence", float(slots) - now);
        ASSERT_EQ(int32_t(city.GetResourceValueByTypeName("TileYieldEssence")), slots);
    }

    // The enchantment list as used and free slots.
    std::pair<int32_t, int32_t> Slots() const
    {
        int32_t used = 0;
        int32_t free = 0;
        const CCustomListBox* list = m_Screen->GetEnchantmentList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            const auto* slot = dynamic_cast<const CCityDetailsEnchantmentEntryWnd*>(list->GetEntry(i));
            if (slot != nullptr) {
                (slot->IsFreeSlot() ? free : used) += 1;
            }
        }
        return {used, free};
    }

    CCityDetailsEnchantmentEntryWnd* UsedSlot(uint32_t index) const
    {
        return dynamic_cast<CCityDetailsEnchantmentEntryWnd*>(m_Screen->GetEnchantmentList()->GetEntry(index));
    }

    // A unit in the grouping stationed in the city.
    UnitRef Guard(CCity& city, CUnitGroupingType* grouping)
    {
        UnitRef unit = MakeUnit(city.GetOwnerPlayerId(), city.GetHubTileX(), city.GetHubTileY());
        if (unit) {
            unit->SetGroupingType(grouping);
            EXPECT_EQ(unit->EnterCity(&city), 1);
        }
        return unit;
    }

    // A finished improvement of the type in the city, as a saved game
    // brings it back.
    void Build(CCity& city, const char* typeName)
    {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(typeName));
        ASSERT_TRUE(type) << typeName;
        SmartPtr<CImprovement> building(new CImprovement(type.Get()));
        building->SetOwner(city.GetOwnerPlayerId());
        building->SetOwnerCity(city.GetCityID());
        building->SetObjectID(m_NextBuildingId++);
        // A map object keeps itself alive for the world's lists; no list
        // holds this one, so the city's reference is the last to let go.
        building->SetKeepAlive(0);
        EXPECT_EQ(city.AddImprovement(building.Get(), 0, 0, 0, 1), 1);
    }

    static void Click(CCustomListBoxEntry& row, uint32_t control)
    {
        row.HandleMessage(&row, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }
};

// A lasting spell cast on the city through the model, as a player casts
// it (a caster's request posted and delivered), is the owner's enchantment
// on the city and shows in the city's enchantment list with the spell it
// is.
TEST_F(CityDetailsRowsTest, AnEnchantmentCastOnTheCityShows)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Spellhold");
    ASSERT_TRUE(city);
    CPlayer* owner = m_World->GetPlayer(m_Local);
    ASSERT_NE(owner, nullptr);
    SetEssence(*city, 2);
    UnitRef caster = MakeUnit(m_Local, city->GetHubTileX(), city->GetHubTileY());
    ASSERT_TRUE(caster);
    caster->SetCanCastSpells(1);
    owner->UnlockSpell("Spell_BountifulFields");
    owner->AdjustResource("Mana", 500.0f, 0, 0.0f, 1);
    // The shards are not what is tested.
    owner->SetShardCostWaived(1);
    CSpellRepository* spells = GetSpellRepository();
    ASSERT_NE(spells, nullptr);
    ASSERT_EQ(spells->CastSpellAtTile(caster.Get(), "Spell_BountifulFields", city->GetHubTileX(),
                                      city->GetHubTileY(), 0, 1, 1),
              1);
    DeliverQueuedEvents();
    // It lasts past the turn's update, as its modifier on the city does.
    owner->UpdateActiveEnchantments();
    std::vector<CActiveEnchantment*> found;
    owner->CollectEnchantmentsOnCity(city.Get(), found);
    EXPECT_EQ(found.size(), 1u);
    for (CActiveEnchantment* enchantment : found) {
        enchantment->Release();
    }

    Open(city.Get());
    m_Screen->Show();
    EXPECT_EQ(Slots(), std::make_pair(1, 1));
    CCityDetailsEnchantmentEntryWnd* slot = UsedSlot(0);
    ASSERT_NE(slot, nullptr);
    ASSERT_FALSE(slot->IsFreeSlot());
    ASSERT_NE(slot->GetEnchantment(), nullptr);
    ASSERT_NE(slot->GetEnchantment()->GetSpell(), nullptr);
    EXPECT_EQ(slot->GetEnchantment()->GetSpell()->GetInternalName(), std::string("Spell_BountifulFields"));
}

// A used slot shows its spell's picture opaque: the definition's image
// tinted by its colour, and a definition naming no colour (all four
// components 0) nor image is not drawn invisible but untinted, with its
// icon standing in.
TEST_F(CityDetailsRowsTest, AUsedSlotShowsItsSpellsPictureOpaque)
{
    // The sample draws every spell; the cases without an image blank it on
    // the definition for the test and put it back after.
    struct SCase { const char* spell; bool withoutImage; const char* picture; uint32_t tint; };
    const SCase cases[] = {
        {"Spell_BountifulFields", false, "Icon_BountifulFields.png", 0xFFFFFFFFu},
        {"Spell_WardOfClarity", true, "", 0xFFFFFFFFu},
        {"StealSpirit", true, "Icon_StealSpirit.png", 0xFFFFFFFFu},
        {"StealSpirit", false, "StealSpirit_Image.png", 0xFFFFFFFFu},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.spell);
        SmartPtr<CSpellDef> definition;
        definition.Attach(GetSpellRepository()->FindSpell(c.spell));
        ASSERT_TRUE(definition);
        const std::string image = definition->GetImage();
        if (c.withoutImage) {
            definition->SetField("Image", "");
        }
        SmartPtr<CCity> city = MakeCity(m_Local, c.spell);
        ASSERT_TRUE(city);
        SetEssence(*city, 1);
        SmartPtr<CActiveEnchantment> enchantment = Enchant(*city, c.spell);
        Open(city.Get());
        CCityDetailsEnchantmentEntryWnd* slot = UsedSlot(0);
        ASSERT_NE(slot, nullptr);
        ASSERT_FALSE(slot->IsFreeSlot());
        const auto* picture =
            dynamic_cast<const classEFFrame*>(slot->GetControl(CCityDetailsEnchantmentEntryWnd::CONTROL_PICTURE));
        ASSERT_NE(picture, nullptr);
        // The frame keeps the file it found for the name.
        const std::string& file = picture->GetPictureFile();
        const std::string wanted = c.picture;
        EXPECT_EQ(file.size() >= wanted.size() ? file.substr(file.size() - wanted.size()) : file, wanted) << file;
        EXPECT_EQ(file.empty(), wanted.empty()) << file;
        EXPECT_EQ(picture->GetTintColor(), c.tint);
        definition->SetField("Image", image.c_str());
    }
}

// The city's essence is its number of slots; used ones come first, and
// more enchantments than slots still all show, with no free slot.
TEST_F(CityDetailsRowsTest, EnchantmentSlotsFollowTheEssence)
{
    struct SCase { const char* name; int32_t essence; int32_t enchantments; int32_t used; int32_t free; };
    const SCase cases[] = {
        {"one of three used", 3, 1, 1, 2},
        {"four on three slots", 3, 4, 4, 0},
        {"none, no essence", 0, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CCity> city = MakeCity(m_Local, c.name);
        ASSERT_TRUE(city);
        SetEssence(*city, c.essence);
        std::vector<SmartPtr<CActiveEnchantment>> held;
        for (int32_t i = 0; i < c.enchantments; ++i) {
            held.push_back(Enchant(*city));
        }
        Open(city.Get());
        EXPECT_EQ(Slots(), std::make_pair(c.used, c.free));
        for (int32_t i = 0; i < c.used; ++i) {
            ASSERT_NE(UsedSlot(uint32_t(i)), nullptr);
            EXPECT_FALSE(UsedSlot(uint32_t(i))->IsFreeSlot()) << "used slots come first";
        }
    }
}

// No keeps the slot and the enchantment; Yes frees the slot at once (a free
// row at the end) and asks the owner to cancel. The box finds the row by
// its enchantment: a refill between the question and the answer does not
// leave it pointing at a row that has gone.
TEST_F(CityDetailsRowsTest, CancelBoxFreesTheSlotOnlyOnYes)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Warded");
    ASSERT_TRUE(city);
    SetEssence(*city, 3);
    SmartPtr<CActiveEnchantment> enchantment = Enchant(*city);
    CPlayer& owner = *LocalPlayer();
    const uint32_t before = owner.GetNumActiveEnchantments();
    Open(city.Get());
    ASSERT_EQ(Slots(), std::make_pair(1, 2));

    Click(*UsedSlot(0), CCityDetailsEnchantmentEntryWnd::CONTROL_CANCEL);
    auto* box = LastQueued<CCancelEnchantmentMessageData_CityDetails>(MESSAGE_BOX_KIND);
    ASSERT_NE(box, nullptr);
    SmartPtr<CCancelEnchantmentMessageData_CityDetails> held(box);
    EXPECT_EQ(box->GetStyle(), MESSAGE_BOX_STYLE_YES_NO);

    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_NO);
    DeliverQueuedEvents();
    EXPECT_EQ(Slots(), std::make_pair(1, 2));
    EXPECT_EQ(owner.GetNumActiveEnchantments(), before);

    // The screen refills (its rows are new ones) before the player answers.
    m_Screen->RefreshAll();
    box->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    EXPECT_EQ(Slots(), std::make_pair(0, 3));
    const auto* last = dynamic_cast<const CCityDetailsEnchantmentEntryWnd*>(
        m_Screen->GetEnchantmentList()->GetEntry(m_Screen->GetEnchantmentList()->GetEntryCount() - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->IsFreeSlot());
    DeliverQueuedEvents();
    EXPECT_EQ(owner.GetNumActiveEnchantments(), before - 1);
}

// The cancel button shows only on the caster's own screen.
TEST_F(CityDetailsRowsTest, CancelButtonHiddenOnAnotherPlayersCity)
{
    const int32_t other = OtherPlayer();
    ASSERT_GE(other, 0);
    struct SCase { const char* name; int32_t owner; bool shown; };
    const SCase cases[] = {{"own city", m_Local, true}, {"another player's", other, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CCity> city = MakeCity(c.owner, c.name);
        ASSERT_TRUE(city);
        SetEssence(*city, 1);
        SmartPtr<CActiveEnchantment> enchantment = Enchant(*city);
        Open(city.Get());
        ASSERT_EQ(Slots(), std::make_pair(1, 0));
        const MWin* cancel = UsedSlot(0)->GetControl(CCityDetailsEnchantmentEntryWnd::CONTROL_CANCEL);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(!cancel->IsHidden(false), c.shown);
    }
}

// One row a kind of guardian: two of one type and grouping count 2 in one
// row, the same type in another grouping has a row of its own.
TEST_F(CityDetailsRowsTest, GarrisonGroupsByTypeAndGrouping)
{
    SmartPtr<CUnitGroupingType> single;
    single.Attach(FindUnitGroupingType("Grouping_Single"));
    SmartPtr<CUnitGroupingType> squad;
    squad.Attach(FindUnitGroupingType("Grouping_Squad"));
    ASSERT_TRUE(single);
    ASSERT_TRUE(squad);
    SmartPtr<CCity> city = MakeCity(m_Local, "Garrisoned");
    ASSERT_TRUE(city);
    std::vector<UnitRef> guards = {Guard(*city, single.Get()), Guard(*city, single.Get()),
                                   Guard(*city, squad.Get())};
    // A unit only standing on the hub's tile is no part of the garrison.
    UnitRef visitor = MakeUnit(m_Local, city->GetHubTileX(), city->GetHubTileY());
    ASSERT_TRUE(visitor);
    ASSERT_FALSE(visitor->IsInThisCity(city.Get()));

    Open(city.Get());
    const CCustomListBox* list = m_Screen->GetGarrisonList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetEntryCount(), 2u);
    const auto* first = dynamic_cast<const CCityDetailsUnitEntryWnd*>(list->GetEntry(0));
    const auto* second = dynamic_cast<const CCityDetailsUnitEntryWnd*>(list->GetEntry(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetUnitCount(), 2);
    EXPECT_STREQ(first->GetStaticText(CCityDetailsUnitEntryWnd::CONTROL_COUNT), "2");
    EXPECT_EQ(second->GetUnitCount(), 1);
}

// Empty lots never show; the demolish button is the local owner's alone,
// and only it asks: a click elsewhere on the row, or on another player's
// city, queues no demolition.
TEST_F(CityDetailsRowsTest, BuildingsLeaveOutEmptyLotsAndOnlyTheOwnersButtonDemolishes)
{
    const int32_t other = OtherPlayer();
    ASSERT_GE(other, 0);
    struct SCase { const char* name; int32_t owner; bool demolish; };
    const SCase cases[] = {{"own city", m_Local, true}, {"another player's", other, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CCity> city = MakeCity(c.owner, c.name);
        ASSERT_TRUE(city);
        Build(*city, "Croft");
        Build(*city, "EmptyLot_Small");
        std::vector<CImprovement*> buildings;
        city->GetImprovements(buildings, 0);
        size_t lots = 0;
        for (CImprovement* building : buildings) {
            lots += building->IsEmptyLot() ? 1 : 0;
            building->Release();
        }
        ASSERT_EQ(lots, 1u);
        Open(city.Get());
        CCustomListBox* list = m_Screen->GetBuildingList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetEntryCount(), buildings.size() - lots);
        ASSERT_GT(list->GetEntryCount(), 0u);
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            SmartPtr<CImprovement> shown;
            shown.Attach(city->FindImprovementById(list->GetEntry(i)->GetEntryId()));
            ASSERT_TRUE(shown);
            EXPECT_FALSE(shown->IsEmptyLot());
        }
        auto* row = dynamic_cast<CCityDetailsImprovementEntryWnd*>(list->GetEntry(0));
        ASSERT_NE(row, nullptr);
        const MWin* button = row->GetControl(CCityDetailsImprovementEntryWnd::CONTROL_DEMOLISH);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(!button->IsHidden(false), c.demolish);

        const size_t boxes = QueuedCount(MESSAGE_BOX_KIND);
        Click(*row, CCityDetailsImprovementEntryWnd::CONTROL_TITLE);
        EXPECT_EQ(QueuedCount(MESSAGE_BOX_KIND), boxes) << "a click beside the button";
        Click(*row, CCityDetailsImprovementEntryWnd::CONTROL_DEMOLISH);
        EXPECT_EQ(QueuedCount(MESSAGE_BOX_KIND), boxes + (c.demolish ? 1u : 0u));
        if (c.demolish) {
            EXPECT_NE(LastQueued<CDestroyImprovementMsg>(MESSAGE_BOX_KIND), nullptr);
        }
        // A click that gets past a hidden button asks nothing either.
        EXPECT_EQ(m_Screen->AskDemolishBuilding(uint32_t(row->GetEntryId())), c.demolish ? 1 : 0);
    }
}

// The queue's text stands only while nothing is queued.
TEST_F(CityDetailsRowsTest, EmptyQueueShowsItsText)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Idlehold");
    ASSERT_TRUE(city);
    Open(city.Get());
    EXPECT_EQ(m_Screen->GetQueueList()->GetEntryCount(), 0u);
    EXPECT_TRUE(IsControlShown(CCityDetailsWnd::CONTROL_QUEUE_EMPTY));
    EXPECT_STRNE(m_Screen->GetStaticText(CCityDetailsWnd::CONTROL_QUEUE_EMPTY), "");

    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName("Croft"));
    ASSERT_TRUE(type);
    auto* queued = new CImprovement(type.Get());
    queued->SetKeepAlive(0);
    queued->SetOwner(city->GetOwnerPlayerId());
    queued->SetOwnerCity(city->GetCityID());
    queued->AddRef();   // the queue's
    city->GetBuildingManager()->AddQueuedImprovement(queued, 0);
    m_Screen->RefreshAll();
    EXPECT_EQ(m_Screen->GetQueueList()->GetEntryCount(), 1u);
    EXPECT_FALSE(IsControlShown(CCityDetailsWnd::CONTROL_QUEUE_EMPTY));
}
} // namespace
