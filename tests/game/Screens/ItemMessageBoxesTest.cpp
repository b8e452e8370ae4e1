// The boxes about a unit's item over a live game: the buttons an obtained
// item offers by what the unit can do (equip or use, trade with a champion
// beside it, both, or neither), what each button does as fixed when the
// box was built, the note of an item the unit type cannot show, and that an
// answer about a unit gone or handed over does nothing.

#include "game/Screens/ItemMessageBoxes.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/MWin.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/World/GameText.h"
#include "tests/game/World/LiveWorldTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using ItemBoxUnitRef = SmartPtr<CUnit>;

// An item with nothing to equip or use.
constexpr const char* PEBBLE = "ItemBoxTest_Pebble";

class ItemMessageBoxesTest : public CLiveWorldTest
{
protected:
    // The player this machine plays, and another.
    int32_t Local() const { return m_World->LocalPlayerIndex >= 0 ? m_World->LocalPlayerIndex : 0; }
    int32_t Other() const { return Local() == 0 ? 1 : 0; }
    static void SetUpTestSuite()
    {
        CLiveWorldTest::SetUpTestSuite();
        const char* const items = "<Defs><GameItemType InternalName='ItemBoxTest_Pebble'>"
                                  "<DisplayName>Pebble</DisplayName><Description>A smooth stone.</Description>"
                                  "<IsUsable>0</IsUsable></GameItemType></Defs>";
        ASSERT_EQ(GenericLoadXMLBuffer(items, std::strlen(items), "item_boxes.xml", nullptr, nullptr, 0), S_OK);
    }

    void SetUp() override
    {
        CLiveWorldTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Popups = new COrvanePopupManager(&m_Root);
        SetOrvanePopupManager(m_Popups);
        DeliverQueuedEvents();
    }

    void TearDown() override
    {
        while (m_Popups->GetQueueLength() != 0) {
            m_Popups->RemoveRequestAt(0);
        }
        SetOrvanePopupManager(nullptr);
        delete m_Popups;
        CLiveWorldTest::TearDown();
    }

    ItemBoxUnitRef MakeUnit(int32_t unitClass, const char* typeName, int32_t x, int32_t y)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(typeName));
        EXPECT_TRUE(type) << typeName;
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(unitClass, Local(), typeName, x, y, type.Get(), 1, 1, -1, -1, -1));
        return ItemBoxUnitRef(dynamic_cast<CUnit*>(made.Get()));
    }

    SmartPtr<CGameItem> GiveItem(CUnit& unit, const char* typeName)
    {
        SmartPtr<CGameItemType> type;
        type.Attach(FindGameItemType(typeName, 0));
        EXPECT_TRUE(type) << typeName;
        SmartPtr<CGameItem> item;
        item.Attach(m_World->CreateItem(type.Get(), -1));
        unit.AddPersonalItem(item.Get());
        return item;
    }

    MWin m_Root;
    COrvanePopupManager* m_Popups = nullptr;
};

const char* ItemBoxText(const char* key)
{
    return GetGameText("MessageBoxWnd", key);
}

// A champion alone or beside another of its player, given an item to
// equip, to use or neither: the style, the buttons and what each does.
TEST_F(ItemMessageBoxesTest, TheButtonsFollowWhatTheChampionCanDoWithTheItem)
{
    using A = CGiveItemMessageData;
    struct SCase
    {
        const char* name;
        const char* item;
        bool partner;   // a second champion of the player beside it
        int32_t style;
        const char* buttons[3];
        A::EGiveItemAction actions[3];
    };
    const SCase cases[] = {
        {"a weapon, alone", "Item_IronShortsword", false, MESSAGE_BOX_STYLE_TWO_CUSTOM,
         {"EquipItem", "PocketItem", ""}, {A::GIVE_ITEM_EQUIP_OR_USE, A::GIVE_ITEM_NOTHING, A::GIVE_ITEM_NOTHING}},
        {"a draught, alone", "Item_HealingDraught", false, MESSAGE_BOX_STYLE_TWO_CUSTOM,
         {"UseItem", "PocketItem", ""}, {A::GIVE_ITEM_EQUIP_OR_USE, A::GIVE_ITEM_NOTHING, A::GIVE_ITEM_NOTHING}},
        {"a weapon, beside a champion", "Item_IronShortsword", true, MESSAGE_BOX_STYLE_THREE_CUSTOM,
         {"EquipItem", "TradeItem", "PocketItem"}, {A::GIVE_ITEM_EQUIP_OR_USE, A::GIVE_ITEM_TRADE, A::GIVE_ITEM_NOTHING}},
        {"a pebble, beside a champion", PEBBLE, true, MESSAGE_BOX_STYLE_TWO_CUSTOM,
         {"TradeItem", "PocketItem", ""}, {A::GIVE_ITEM_TRADE, A::GIVE_ITEM_NOTHING, A::GIVE_ITEM_NOTHING}},
        {"a pebble, alone", PEBBLE, false, MESSAGE_BOX_STYLE_OK, {"", "", ""},
         {A::GIVE_ITEM_NOTHING, A::GIVE_ITEM_NOTHING, A::GIVE_ITEM_NOTHING}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        ItemBoxUnitRef hero = MakeUnit(CWorld::UNIT_CLASS_CODE_CHAMPION, "Human_Male", x, y);
        ASSERT_TRUE(hero);
        ItemBoxUnitRef partner;
        if (c.partner) {
            partner = MakeUnit(CWorld::UNIT_CLASS_CODE_CHAMPION, "Human_Male", x + 1, y);
            ASSERT_TRUE(partner);
        }
        SmartPtr<CGameItem> item = GiveItem(*hero, c.item);
        ASSERT_TRUE(item);
        SmartPtr<CGiveItemMessageData> box(new CGiveItemMessageData(item.Get(), hero.Get()));
        EXPECT_EQ(box->GetStyle(), c.style);
        EXPECT_EQ(box->GetTitle(), item->GetDisplayName());
        const std::string* texts[3] = {&box->GetButton1Text(), &box->GetButton2Text(), &box->GetButton3Text()};
        for (int32_t b = 0; b < 3; ++b) {
            EXPECT_EQ(*texts[b], c.buttons[b][0] != '\0' ? ItemBoxText(c.buttons[b]) : "") << "button " << b + 1;
            EXPECT_EQ(box->GetResultAction(MESSAGE_BOX_RESULT_CUSTOM1 + b), c.actions[b]) << "button " << b + 1;
        }
        EXPECT_EQ(box->GetResultAction(MESSAGE_BOX_RESULT_OK), A::GIVE_ITEM_NOTHING);
        EXPECT_EQ(box->GetItemType(), item->PeekItemType());
        // A box of three buttons waits out automatic turns; of two it pockets.
        const int32_t autoResult = box->GetAutoTurnResult();
        if (c.style == MESSAGE_BOX_STYLE_TWO_CUSTOM) {
            EXPECT_EQ(autoResult, MESSAGE_BOX_RESULT_CUSTOM2);
        } else if (c.style == MESSAGE_BOX_STYLE_THREE_CUSTOM) {
            EXPECT_EQ(autoResult, -1);
        }
        // The raiser queues the three-button box in its own window.
        OfferReceivedItem(item.Get(), hero.Get());
        ASSERT_EQ(m_Popups->GetQueueLength(), 1u);
        EXPECT_EQ(m_Popups->GetRequestAt(0).m_PopupId, c.style == MESSAGE_BOX_STYLE_THREE_CUSTOM ? 62 : 61);
        m_Popups->RemoveRequestAt(0);
        hero->Destroy(1, 0);
        if (partner) {
            partner->Destroy(1, 0);
        }
    }
}

// A plain unit gets the item's texts in an OK box; its answer does nothing.
TEST_F(ItemMessageBoxesTest, APlainUnitIsToldOfTheItemOnly)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    ItemBoxUnitRef militia = MakeUnit(CWorld::UNIT_CLASS_CODE_UNIT, "Militia", x, y);
    ASSERT_TRUE(militia);
    SmartPtr<CGameItem> item = GiveItem(*militia, "Item_IronShortsword");
    SmartPtr<CGiveItemMessageData> box(new CGiveItemMessageData(item.Get(), militia.Get()));
    EXPECT_EQ(box->GetStyle(), MESSAGE_BOX_STYLE_OK);
    const std::string description = item->GetDescription();
    ASSERT_GE(box->GetMessageText().size(), description.size());
    EXPECT_EQ(box->GetMessageText().substr(0, description.size()), description);
    const bool shown = militia->GetUnitType()->HasItemArt(item->PeekItemType());
    const std::string note = std::string("\n\n") + ItemBoxText("ObtainedUnusableItem");
    EXPECT_EQ(box->GetMessageText(), shown ? description : description + note);

    // Without an item: an empty OK box.
    SmartPtr<CGiveItemMessageData> empty(new CGiveItemMessageData(nullptr, militia.Get()));
    EXPECT_EQ(empty->GetStyle(), MESSAGE_BOX_STYLE_OK);
    EXPECT_TRUE(empty->GetMessageText().empty());
    OfferReceivedItem(nullptr, militia.Get());
    EXPECT_EQ(m_Popups->GetQueueLength(), 0u);
}

// Each button does what it said when the box was built: an "Equip" box
// built while the champion stood alone still equips after a partner came
// by (it never turns into trading), "PocketItem" does nothing, and an answer
// about a unit given away or destroyed does nothing.
TEST_F(ItemMessageBoxesTest, EachButtonDoesWhatItSaidWhenTheBoxWasBuilt)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    ItemBoxUnitRef hero = MakeUnit(CWorld::UNIT_CLASS_CODE_CHAMPION, "Human_Male", x, y);
    ASSERT_TRUE(hero);
    auto* champion = dynamic_cast<CChampion*>(hero.Get());
    ASSERT_NE(champion, nullptr);

    SmartPtr<CGameItem> sword = GiveItem(*hero, "Item_IronShortsword");
    SmartPtr<CGiveItemMessageData> equip(new CGiveItemMessageData(sword.Get(), hero.Get()));
    SmartPtr<CGiveItemMessageData> pocket(new CGiveItemMessageData(sword.Get(), hero.Get()));
    ASSERT_EQ(equip->GetStyle(), MESSAGE_BOX_STYLE_TWO_CUSTOM);
    ItemBoxUnitRef partner = MakeUnit(CWorld::UNIT_CLASS_CODE_CHAMPION, "Human_Male", x + 1, y);
    ASSERT_TRUE(partner);

    pocket->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_CUSTOM2);
    DeliverQueuedEvents();
    EXPECT_FALSE(champion->IsItemEquipped(sword.Get())) << "pocketed";
    equip->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_CUSTOM1);
    DeliverQueuedEvents();
    EXPECT_TRUE(champion->IsItemEquipped(sword.Get())) << "equipped, though trading is open now";
    EXPECT_EQ(equip->GetReceivingUnit(), nullptr) << "the unit is let go of once answered";

    // The same answer about a unit handed to another player does nothing.
    SmartPtr<CGameItem> spear = GiveItem(*hero, "Item_AshSpear");
    SmartPtr<CGiveItemMessageData> late(new CGiveItemMessageData(spear.Get(), hero.Get()));
    ASSERT_EQ(late->GetResultAction(MESSAGE_BOX_RESULT_CUSTOM1), CGiveItemMessageData::GIVE_ITEM_EQUIP_OR_USE);
    SmartPtr<CGiveItemMessageData> gone(new CGiveItemMessageData(spear.Get(), hero.Get()));
    hero->SetOwner(Other());
    late->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_CUSTOM1);
    DeliverQueuedEvents();
    EXPECT_FALSE(champion->IsItemEquipped(spear.Get()));
    hero->SetOwner(Local());

    // Nor about a unit destroyed meanwhile.
    hero->Destroy(1, 0);
    partner->Destroy(1, 0);
    DeliverQueuedEvents();
    gone->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_CUSTOM1);
    DeliverQueuedEvents();
    EXPECT_FALSE(champion->IsItemEquipped(spear.Get()));
}

// The question before use: Yes uses the item (one draught fewer), No keeps
// it; without a unit the box is a notice that does nothing.
TEST_F(ItemMessageBoxesTest, TheUseQuestionUsesTheItemOnYesOnly)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    ItemBoxUnitRef hero = MakeUnit(CWorld::UNIT_CLASS_CODE_CHAMPION, "Human_Male", x, y);
    ASSERT_TRUE(hero);
    SmartPtr<CGameItem> draught = GiveItem(*hero, "Item_HealingDraught");
    SmartPtr<CWantToUseItemMessageData> no(new CWantToUseItemMessageData(hero.Get(), draught.Get()));
    EXPECT_EQ(no->GetStyle(), MESSAGE_BOX_STYLE_YES_NO);
    EXPECT_NE(no->GetMessageText().find(draught->PeekItemType()->GetDisplayName()), std::string::npos);
    no->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_NO);
    DeliverQueuedEvents();
    EXPECT_EQ(hero->GetPersonalItemCount(), 1u);

    SmartPtr<CWantToUseItemMessageData> yes(new CWantToUseItemMessageData(hero.Get(), draught.Get()));
    yes->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    yes->OnMessageBoxResult(nullptr, 0, MESSAGE_BOX_RESULT_YES);
    DeliverQueuedEvents();
    EXPECT_EQ(hero->GetPersonalItemCount(), 0u) << "used once";

    SmartPtr<CWantToUseItemMessageData> none(new CWantToUseItemMessageData(nullptr, draught.Get()));
    EXPECT_EQ(none->GetStyle(), MESSAGE_BOX_STYLE_OK);
    EXPECT_TRUE(none->GetMessageText().empty());
}
} // namespace
