#include "game/AI/AIOpponent.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/City/City.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitItemEventRecords.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/UnitListenerHook.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/AI/AITestWorld.h"
#include "tests/game/Map/MapTestTerrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// A hero type that takes perks; level perks whose "AI_General" priorities
// the tests choose by level (3: all 0; 4: 2, 5, 5; 5: 0, 1, 0); items: a
// sword, a ring, potions healing 30 and 10, a charm that heals nothing and
// a scroll that casts a spell; the start resources and the library hut.
std::string Hint(int32_t priority)
{
    return "<AIData InternalName='Hint'><AIPersonality>AI_General</AIPersonality><AIPriority>" +
           std::to_string(priority) + "</AIPriority></AIData>";
}

std::string Perk(const char* name, int32_t level, int32_t priority)
{
    return std::string("<AbilityBonusOption InternalName='") + name + "'><RequiredLevel>" + std::to_string(level) +
           "</RequiredLevel><Likelihood>0</Likelihood>" + Hint(priority) + "</AbilityBonusOption>";
}

std::string Resource(const char* name)
{
    return std::string("<ResourceType InternalName='") + name + "'><Type>" + name + "</Type></ResourceType>";
}

std::string DevelopmentDefinitions()
{
    std::string xml =
        "<Defs>"
        "<UnitType InternalName='Unit_Hero'><GetPerksOnLevelUp>1</GetPerksOnLevelUp>"
        "<LevelMilestone InternalName='Level1'><Level>1</Level><UnitStat_HitPoints>40</UnitStat_HitPoints>"
        "</LevelMilestone></UnitType>"
        "<AbilityBonus InternalName='LevelPerks'><AbilityBonusType>Unit_Level</AbilityBonusType>";
    xml += Perk("Calm_A", 3, 0) + Perk("Calm_B", 3, 0) + Perk("Calm_C", 3, 0);
    xml += Perk("Keen_A", 4, 2) + Perk("Keen_B", 4, 5) + Perk("Keen_C", 4, 5);
    xml += Perk("Mixed_A", 5, 0) + Perk("Mixed_B", 5, 1) + Perk("Mixed_C", 5, 0);
    xml += "</AbilityBonus><AbilityBonus InternalName='StartPerks'>"
           "<AbilityBonusType>Unit_Special_Ability</AbilityBonusType>";
    for (const char* perk : {"Muscle", "Merchant1", "Endurance2", "Discipline_Level", "Might", "Knowledge",
                             "Enmity_Level", "DeflectMissiles", "Counterattack", "Brute_Level", "Bloodthirsty_Level"}) {
        xml += std::string("<AbilityBonusOption InternalName='") + perk + "'><Cost>1</Cost></AbilityBonusOption>";
    }
    xml += "</AbilityBonus>"
           "<GameItemType InternalName='Sword'><Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped></GameItemType>"
           "<GameItemType InternalName='Ring'><Type>Accessory</Type></GameItemType>"
           "<GameItemType InternalName='Blade'><Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>"
           "<ShopValue>10</ShopValue>" + Hint(20) + "</GameItemType>"
           "<GameItemType InternalName='Club'><Type>Weapon</Type><CanBeEquipped>1</CanBeEquipped>"
           "<ShopValue>5</ShopValue></GameItemType>"
           "<GameItemType InternalName='Potion30'><GameModifier><ModType>Unit</ModType>"
           "<Attribute>CurHealth</Attribute><Value>30</Value></GameModifier></GameItemType>"
           "<GameItemType InternalName='Potion10'><GameModifier><ModType>Unit</ModType>"
           "<Attribute>CurHealth</Attribute><Value>10</Value></GameModifier></GameItemType>"
           "<GameItemType InternalName='Charm'><GameModifier><ModType>Unit</ModType>"
           "<Attribute>AdjustUnitStat</Attribute><StrVal>UnitStat_Moves</StrVal><Value>1</Value></GameModifier>"
           "</GameItemType>"
           "<GameItemType InternalName='Scroll'><GameModifier><ModType>Unit</ModType>"
           "<Attribute>UseSpell</Attribute><StrVal>Spell_Spark</StrVal></GameModifier></GameItemType>";
    for (const char* item : {"LeatherBoots", "LeatherVambraces", "LeatherGreaves", "AmuletOfFrost", "AmuletOfFlames",
                             "AmuletOfHaste"}) {
        xml += std::string("<GameItemType InternalName='") + item + "'><Type>Accessory</Type></GameItemType>";
    }
    for (const char* resource : {"Resource_Clay", "Resource_WildGrain", "Resource_TwlightBees", "Resource_GoldDeposit",
                                 "Resource_CrystalCrag", "Resource_IronOre", "Resource_ScenicView"}) {
        xml += Resource(resource);
    }
    xml += "<GoodieHutType InternalName='Treasure_LostLibrary'><SpawnRating>1</SpawnRating></GoodieHutType>"
           "<AbilityBonus InternalName='CityPerks'><AbilityBonusType>City_Level</AbilityBonusType>"
           "<AbilityBonusOption InternalName='CityPerk_Harvest'><Likelihood>10</Likelihood>"
           "<RequiredLevel>-1</RequiredLevel><GameModifier><ModType>Resource</ModType><Attribute>Food</Attribute>"
           "<Value>2</Value><PerTurn>1</PerTurn></GameModifier></AbilityBonusOption></AbilityBonus>"
           "</Defs>";
    return xml;
}

// What reached the units' listeners, one line an event: generic commands
// as "<command> <text or value>", equip orders as "equip <slot> <item id>".
std::vector<std::string>& SeenUnitOrders()
{
    static std::vector<std::string> seen;
    return seen;
}

class CUnitOrderRecorder : public CEventListener
{
public:
    using CEventListener::CEventListener;
    void OnEvent(CEvent& event) override
    {
        char line[160] = "";
        if (const auto* generic = dynamic_cast<const CEventData_GenericUnitMsg*>(event.GetPayload())) {
            if (generic->GetText().empty()) {
                std::snprintf(line, sizeof(line), "%s %d", generic->GetCommand().c_str(), generic->GetValue());
            } else {
                std::snprintf(line, sizeof(line), "%s %s", generic->GetCommand().c_str(), generic->GetText().c_str());
            }
        } else if (const auto* equip = dynamic_cast<const CEventData_EquipItem*>(event.GetPayload())) {
            std::snprintf(line, sizeof(line), "equip %d %d", equip->GetField(0), equip->GetField(1));
        } else {
            return;
        }
        SeenUnitOrders().emplace_back(line);
    }
};

CEventListener* MakeUnitOrderRecorder(const char* name, CUnit*)
{
    return new CUnitOrderRecorder(name);
}

class AIUnitDevelopment : public AITestWorld
{
protected:
    void SetUp() override
    {
        AITestWorld::SetUp();
        SeenUnitOrders().clear();
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        const std::string xml = DevelopmentDefinitions();
        ASSERT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "development.xml", nullptr, nullptr, 0), S_OK);
        FinishLoadingAllDefinitions();
        m_Hero.Attach(FindUnitTypeByName("Unit_Hero"));
        ASSERT_TRUE(m_Hero);
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        SetUnitListenerMaker(&MakeUnitOrderRecorder);
    }

    void TearDown() override
    {
        m_World->Clear();
        m_Levels.clear();
        m_Hero = SmartPtr<CUnitType>();
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
        UnloadAllDefinitions();
        ReleaseGlobalDefs();
        SetDataDefFactory(m_PreviousFactory);
        AITestWorld::TearDown();
    }

    // Player 0 plays at a level of this intelligence factor.
    void SetIntelligenceFactor(const char* factor)
    {
        SmartPtr<CAIDifficultyLevel> level(new CAIDifficultyLevel());
        level->SetKeepAlive(0);
        ASSERT_EQ(level->SetField("AIIntelligenceFactor", factor), 1);
        Self().SetDifficultyLevel(level.Get());
        m_Levels.push_back(level);
    }

    // A champion of player 0 (the sovereign when asked) on (8, 8), with a
    // listener that records its orders.
    CChampion* PlaceHero(int32_t id, bool sovereign)
    {
        auto* hero = PlaceMadeUnit(new CChampion(sovereign ? 0 : 1, m_Hero.Get(), nullptr, nullptr), 0, id, 8, 8);
        EXPECT_EQ(hero->CreateListener(), 1);
        if (sovereign) {
            Self().SetSovereign(hero);
        }
        return hero;
    }

    // An item of the type carried by the unit, with the id given.
    static CGameItem* GiveItem(CUnit& unit, const char* typeName, int32_t id)
    {
        SmartPtr<CGameItemType> type;
        type.Attach(FindGameItemType(typeName, 0));
        EXPECT_TRUE(type) << typeName;
        SmartPtr<CGameItem> item(new CGameItem(type.Get()));
        item->SetItemID(id);
        unit.AddPersonalItem(item.Get());
        // A computer owner weighs each item as it arrives; the orders of
        // that notice are dropped, so a test sees only what it asks for.
        DeliverOrders();
        return item.Get();
    }

    // The orders posted since the last call, delivered.
    static std::vector<std::string> DeliverOrders()
    {
        GetGameEventCenter()->ProcessQueue();
        std::vector<std::string> seen = SeenUnitOrders();
        SeenUnitOrders().clear();
        return seen;
    }

    static size_t CountNotesStartingWith(const std::vector<std::string>& notes, const std::string& prefix)
    {
        return size_t(std::count_if(notes.begin(), notes.end(), [&prefix](const std::string& note) {
            return note.compare(0, prefix.size(), prefix) == 0;
        }));
    }

    DataDefFactoryFn m_PreviousFactory = nullptr;
    SmartPtr<CUnitType> m_Hero;
    std::vector<SmartPtr<CAIDifficultyLevel>> m_Levels;
};
} // namespace

// The offered perk with the highest hint wins (the first of equals); when
// every hint is 0 the perk is drawn among those offered; none offered,
// nothing is drawn or granted. From intelligence level 10 the third level
// also brings "Strength_Level".
TEST_F(AIUnitDevelopment, LevelUpPerkFollowsTheHintsOrTheDraw)
{
    CChampion* hero = PlaceHero(21, false);
    const char* const calm[] = {"Calm_A", "Calm_B", "Calm_C"};
    platform::CrtSrand(5);
    const std::string drawn = calm[platform::CrtRand() % 3];
    struct SCase { const char* name; const char* factor; int32_t level; std::vector<std::string> orders; };
    const SCase cases[] = {
        {"zero hints: drawn", "0.5", 3, {"ApplyUnitPerk " + drawn}},
        {"the highest hint, the first of equals", "0.5", 4, {"ApplyUnitPerk Keen_B"}},
        {"one positive hint among zeros", "0.5", 5, {"ApplyUnitPerk Mixed_B"}},
        {"nothing offered", "0.5", 7, {}},
        {"intelligence 10 adds strength at level 3", "1.0", 3, {"ApplyUnitPerk Strength_Level", "ApplyUnitPerk " + drawn}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetIntelligenceFactor(c.factor);
        hero->SetLevel(c.level, 1);
        platform::CrtSrand(5);
        Self().ChooseLevelUpPerk(hero);
        EXPECT_EQ(DeliverOrders(), c.orders);
    }
    Self().ChooseLevelUpPerk(nullptr);
    EXPECT_TRUE(DeliverOrders().empty());
}

// A champion missing 20 of 40 hit points goes through its items: the ring
// and the sword are put on, the potion of 10 and the charm used; the potion
// of 30 would waste hit points and the scroll casts a spell, so they stay.
// Forced, the potion of 30 is drunk as well. Whole again, nothing heals.
TEST_F(AIUnitDevelopment, ItemsAreConsideredAndEquipped)
{
    CChampion* hero = PlaceHero(21, false);
    GiveItem(*hero, "Ring", 1);
    GiveItem(*hero, "Sword", 2);
    CGameItem* strong = GiveItem(*hero, "Potion30", 3);
    GiveItem(*hero, "Potion10", 4);
    GiveItem(*hero, "Charm", 5);
    GiveItem(*hero, "Scroll", 6);
    hero->SetMaxHitPoints(40);
    hero->SetHitPoints(20);
    SmartPtr<CGameItemType> sword;
    sword.Attach(FindGameItemType("Sword", 0));
    ASSERT_TRUE(sword);
    const int32_t swordSlot = sword->GetSlotType(0);

    Self().EquipItems(hero);
    EXPECT_EQ(DeliverOrders(), (std::vector<std::string>{"EquipAccessory 1", "equip " + std::to_string(swordSlot) + " 2",
                                                         "UsePersonalItem 4", "UsePersonalItem 5"}));
    Self().ConsiderItemForUnit(hero, strong, 1);
    EXPECT_EQ(DeliverOrders(), (std::vector<std::string>{"UsePersonalItem 3"}));

    // Healing alone, never more than the wound: two potions of 10 close it.
    GiveItem(*hero, "Potion10", 7);
    Self().EquipUnit(hero);
    EXPECT_EQ(DeliverOrders(), (std::vector<std::string>{"UsePersonalItem 4", "UsePersonalItem 7"}));
    hero->SetHitPoints(40);
    Self().EquipUnit(hero);
    EXPECT_TRUE(DeliverOrders().empty());

    // A unit that is no champion carries nothing.
    CUnit* plain = PlaceUnit(0, 22, 3, 3);
    Self().ConsiderItemForUnit(plain, strong, 1);
    Self().EquipItems(plain);
    EXPECT_TRUE(DeliverOrders().empty());
}

// Intelligence factor 2.0 (g = 20) brings the first perk set and its item
// but not the amulets, and on turns 1 and 2 the resources and huts of the
// rows from 10, 11 and 16 (no hut of the allegiance is loaded); factor
// 3.2 adds the amulet set and the row from 31; factor 0.5 brings nothing,
// and neither does any factor for a player whose orders a script gives.
TEST_F(AIUnitDevelopment, StartBonusesFollowTheIntelligenceLevel)
{
    CScopedTerrainTypes terrain;
    terrain.AddOnePerCategory();
    for (int32_t x = 0; x < MAP_SIDE; ++x) {
        for (int32_t y = 0; y < MAP_SIDE; ++y) {
            m_World->MapData->PeekTile(uint32_t(x), uint32_t(y))->SetTerrainType(CScopedTerrainTypes::Get("Land"));
        }
    }
    PlaceHero(20, true);
    struct SCase { const char* name; const char* factor; int32_t turn; bool scripted; size_t amulets; size_t resources; size_t libraries; };
    const SCase cases[] = {
        {"g 5: nothing", "0.5", 1, false, 0, 0, 0},
        {"g 20 on turn 1", "2.0", 1, false, 0, 3, 2},
        {"g 20 on turn 3: perks only", "2.0", 3, false, 0, 0, 0},
        {"g 32 on turn 2", "3.2", 2, false, 1, 5, 4},
        {"g 32 on turn 1, scripted: nothing", "3.2", 1, true, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetIntelligenceFactor(c.factor);
        m_World->TurnNumber = c.turn;
        Self().SetOrdersFromScript(c.scripted);
        Self().TakeDecisionNotes();
        const size_t queued = GetGameEventCenter()->GetQueuedCount();
        Self().GrantDifficultyStartBonuses();
        const std::vector<std::string> notes = Self().TakeDecisionNotes();
        const bool firstSet = !c.scripted && Self().GetIntelligenceLevel() >= 13;
        EXPECT_EQ(GetGameEventCenter()->GetQueuedCount() > queued, firstSet) << "the perks and item posted";
        // Every first set holds "Merchant1" and a leather item.
        EXPECT_EQ(CountNotesStartingWith(notes, "Start bonus Merchant1"), firstSet ? 1u : 0u);
        EXPECT_EQ(CountNotesStartingWith(notes, "Start bonus Leather"), firstSet ? 1u : 0u);
        EXPECT_EQ(CountNotesStartingWith(notes, "Start bonus Amulet"), c.amulets);
        EXPECT_EQ(CountNotesStartingWith(notes, "Start bonus Resource_"), c.resources);
        EXPECT_EQ(CountNotesStartingWith(notes, "Start bonus Treasure_LostLibrary"), c.libraries);
    }
    Self().SetOrdersFromScript(false);
    DeliverOrders();
}

// A city bonus is drawn among those offered and posted for the city with
// the bonus's modifiers; a city offered none still gets its (empty) answer.
TEST_F(AIUnitDevelopment, CityBonusIsChosenAndPosted)
{
    auto* city = new CCity(9);
    m_World->AddCity(city);
    ASSERT_EQ(Self().AddCity(city, 1), 1);
    ASSERT_EQ(city->CreateListener(), 1);
    Self().TakeDecisionNotes();
    const size_t before = GetGameEventCenter()->GetQueuedCount();
    Self().ChooseCityLevelUpBonus(city);
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), before + 1);
    const std::vector<std::string> notes = Self().TakeDecisionNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("City bonus CityPerk_Harvest in", 0), 0u) << notes[0];
    Self().ChooseCityLevelUpBonus(nullptr);
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), before + 1);
}

// What a weapon is worth against what the hero wears in its slot: a blade
// (hint 20) beats a sword (no hint); a sword does not beat itself. At the
// nearest city a second hero buys the shop's best weapon worth wearing, or
// the one asked for; one it carries is not bought again; no city, no shop.
// Weighing attack alone, no weapon's score is halved.
TEST_F(AIUnitDevelopment, EquipmentWorthAndShopping)
{
    CChampion* hero = PlaceHero(21, false);
    SmartPtr<CGameItemType> sword;
    sword.Attach(FindGameItemType("Sword", 0));
    SmartPtr<CGameItemType> blade;
    blade.Attach(FindGameItemType("Blade", 0));
    SmartPtr<CGameItemType> club;
    club.Attach(FindGameItemType("Club", 0));
    ASSERT_TRUE(sword && blade && club);
    EXPECT_TRUE(Self().IsWorthEquipping(hero, sword.Get())) << "nothing worn";
    CGameItem* worn = GiveItem(*hero, "Sword", 1);
    ASSERT_EQ(hero->EquipItem(sword->GetSlotType(0), worn), 1);
    EXPECT_FALSE(Self().IsWorthEquipping(hero, sword.Get()));
    EXPECT_TRUE(Self().IsWorthEquipping(hero, blade.Get()));
    EXPECT_FALSE(Self().IsWorthEquipping(nullptr, blade.Get()));

    CChampion* shopper = PlaceHero(22, false);
    EXPECT_EQ(Self().ShopForUnitEquipment(shopper, 5.0f, 0.0f, nullptr), 0) << "no city";
    PlaceCity(9, 0, 3, 3);
    struct SCase { const char* name; const char* carried; const CGameItemType* wanted; const char* bought; };
    const SCase cases[] = {
        {"the best worth wearing", nullptr, nullptr, "PurchaseItem Blade"},
        {"the one asked for", nullptr, club.Get(), "PurchaseItem Club"},
        {"the blade carried", "Blade", nullptr, "PurchaseItem Club"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.carried != nullptr) {
            GiveItem(*shopper, c.carried, 2);
        }
        EXPECT_EQ(Self().ShopForUnitEquipment(shopper, 5.0f, 0.0f, c.wanted), 1);
        EXPECT_EQ(DeliverOrders(), (std::vector<std::string>{c.bought}));
    }
}
