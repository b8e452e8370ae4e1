// The unit design rows over the install's layouts: an item row's pictures
// faded while greyed over an opaque tinted backing, its item card carrying
// the reason; perk and rule rows filling their own card (the rule lines
// only for the design page's rows) and closing it with the reason; the
// chosen mark; greying that leaves the row taking clicks; drags reported to
// the design page; hot tracking; the group headers; the small picture rows
// (items, perks with their turns or cost, the empty traits slot); the
// designs list's row with its cost note.
#include "game/Screens/UnitScreens/UnitDesignCategoryEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsItemEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsSubWndEntry.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MultiLayerPictureFrame.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/ToolTipData.h"
#include "game/City/UnitTrainingCosts.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameItem.h"
#include "game/Screens/InfoCards/AbilityBonusOptionInfoCard.h"
#include "game/Screens/InfoCards/GenericInfoCard.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Screens/InfoCards/UnitTypeInfoCard.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/UnitScreens/UnitDesignWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/InfoCards/TypeInfoCardTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
std::vector<uint32_t> s_DesignRowsOwnerHeard;   // codes the list's owner was told

intptr_t RecordDesignRowsOwner(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    s_DesignRowsOwnerHeard.push_back(GetMWinCode(message));
    return 1;
}

constexpr float DESIGN_ROWS_TINT_STEP = 1.0f / 255.0f;

class UnitDesignRowsTest : public TypeInfoCardTest
{
protected:
    void SetUp() override
    {
        TypeInfoCardTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        CMedallionBox::RegisterUserType();
        GetStringTableManager().LoadFile((std::string(GetTestDataDir()) + "/Data/English/UnitDesignWnd.str").c_str());
        ReadXml("<GameItemTypes><GameItemTypeArtDef InternalName='Art_Test_Tinted'>"
                "<GameItemTypeModelPack InternalName='Default'><IconFile>Gfx/Icons/Items/TestBlade.png</IconFile>"
                "<TintR>128</TintR><TintG>64</TintG><TintB>0</TintB></GameItemTypeModelPack>"
                "</GameItemTypeArtDef>"
                "<GameItemType InternalName='Item_Test_Tinted'><DisplayName>Test Blade</DisplayName>"
                "<ShopValue>10</ShopValue><ArtDef>Art_Test_Tinted</ArtDef></GameItemType>"
                "<GameItemType InternalName='Item_Test_Bare'><DisplayName>Test Cloth</DisplayName>"
                "<ShopValue>10</ShopValue></GameItemType></GameItemTypes>");
        for (const char* name : {"Item_Test_Tinted", "Item_Test_Bare"}) {
            Item(name)->OnEndLoadData();
        }
        m_Owner = new MWin(&m_Top);
        m_Owner->SetSize(1000, 600);
        m_Owner->SetMessageCallback(&RecordDesignRowsOwner);
        m_List = new CCustomListBox(m_Owner, 1);
        m_List->SetSize(540, 400);
        m_List->SetOwnsEntries(true);
        s_DesignRowsOwnerHeard.clear();
    }

    void TearDown() override
    {
        // The card window is the fixture's: only the test's own windows go.
        if (m_Owner != nullptr) {
            m_Owner->DeleteAllChildren();
            delete m_Owner;
        }
        RunDeferredDeletion(1);
        TypeInfoCardTest::TearDown();
    }

    static SmartPtr<CGameItemType> Item(const char* name)
    {
        SmartPtr<CGameItemType> item;
        item.Attach(FindGameItemType(name, 0));
        EXPECT_TRUE(item) << name;
        return item;
    }

    static SmartPtr<CAbilityBonusOption> Perk(const char* name, const char* turns, const char* description)
    {
        SmartPtr<CAbilityBonusOption> perk(new CAbilityBonusOption());
        perk->SetKeepAlive(0);
        perk->SetInternalName(name, 1);
        perk->SetField("DisplayName", "Iron Will");
        perk->SetField("Icon", "Icon_Perk_IronWill.png");
        perk->SetField("AdditionalTrainingTurns", turns);
        perk->SetField("Cost", "5");
        if (description[0] != '\0') {
            perk->SetField("Description", description);
        }
        return perk;
    }

    static SmartPtr<CEquipmentUpgradeDef> Rule(int32_t slot)
    {
        SmartPtr<CEquipmentUpgradeDef> rule(new CEquipmentUpgradeDef());
        rule->SetKeepAlive(0);
        rule->AddEquipmentSlot(slot);
        rule->AddComparisonAttribute("UnitStat_Attack");
        return rule;
    }

    template <class TRow>
    TRow* Add(TRow* row)
    {
        m_List->AddEntry(row, 0, true);
        return row;
    }

    static CMultiLayerPictureFrame* Picture(const classEditFieldWin& row, uint32_t control)
    {
        return dynamic_cast<CMultiLayerPictureFrame*>(row.GetControl(control));
    }

    // The tooltip record of the control (the reference the getter adds
    // taken over).
    static SmartPtr<CToolTipData> Tip(const classEditFieldWin& row, uint32_t control)
    {
        SmartPtr<CToolTipData> tip;
        if (const MWin* window = row.GetControl(control)) {
            tip.Attach(window->GetToolTipData());
        }
        return tip;
    }

    // The generic card's lines as the card window shows them.
    std::vector<std::string> GenericCardLines(const CUnitDesignEntryWnd& row)
    {
        SmartPtr<CToolTipData> tip = Tip(row, CUnitDesignEntryWnd::CONTROL_IMAGE);
        auto* card = dynamic_cast<CGenericInfoCard*>(tip.Get());
        EXPECT_NE(card, nullptr);
        return card != nullptr ? CardLines(*card) : std::vector<std::string>();
    }

    MWin* m_Owner = nullptr;
    CCustomListBox* m_List = nullptr;
};

// A reason the design page puts on a greyed row, as its table words it.
std::string DesignRowReason(const char* key)
{
    const char* text = classEditFieldWin::GetTableString(CUnitDesignWnd::STRING_TABLE, key, 1, 0);
    EXPECT_NE(text, nullptr) << key;
    return text != nullptr ? text : "";
}

void ExpectDesignRowTint(const SLayerTint& tint, float r, float g, float b, float a)
{
    EXPECT_NEAR(tint.r, r, DESIGN_ROWS_TINT_STEP);
    EXPECT_NEAR(tint.g, g, DESIGN_ROWS_TINT_STEP);
    EXPECT_NEAR(tint.b, b, DESIGN_ROWS_TINT_STEP);
    EXPECT_NEAR(tint.a, a, DESIGN_ROWS_TINT_STEP);
}
} // namespace

// Both pictures: the backing tinted with the art's colour (white without
// art) and opaque, the icon white at 1, or at 0.2 while greyed; un-greying
// restores 1 and drops the reason, from the card as well.
TEST_F(UnitDesignRowsTest, AGreyedItemRowFadesItsIconOverAnOpaqueBacking)
{
    struct SCase
    {
        const char* item;
        float red, green, blue;
    };
    const SCase cases[] = {
        {"Item_Test_Tinted", 128.0f / 255.0f, 64.0f / 255.0f, 0.0f},
        {"Item_Test_Bare", 1.0f, 1.0f, 1.0f},
    };
    CTestLog log;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.item);
        SmartPtr<CGameItemType> item = Item(c.item);
        auto* row = Add(new CUnitDesignEntryWnd(m_List, nullptr, item.Get(), nullptr, INFO_CARD_BELOW_RIGHT));
        EXPECT_EQ(row->GetWidth(), 60);
        EXPECT_EQ(row->GetHeight(), 60);
        const auto check = [&](float alpha) {
            for (uint32_t control : {CUnitDesignEntryWnd::CONTROL_IMAGE, CUnitDesignEntryWnd::CONTROL_IMAGE2}) {
                CMultiLayerPictureFrame* picture = Picture(*row, control);
                ASSERT_NE(picture, nullptr);
                ASSERT_EQ(picture->GetNumLayers(), 2u);
                EXPECT_TRUE(picture->IsDraggable());
                ExpectDesignRowTint(picture->GetLayerTint(0), c.red, c.green, c.blue, 1.0f);
                ExpectDesignRowTint(picture->GetLayerTint(1), 1.0f, 1.0f, 1.0f, alpha);
            }
        };
        check(1.0f);

        const std::string reason = DesignRowReason("TooltipError_Overencumbered");
        row->SetErrorText(reason.c_str());
        row->SetDisabled(true, true);
        EXPECT_EQ(row->IsGreyed(), 1);
        check(CUnitDesignEntryWnd::GREYED_ICON_ALPHA);
        SmartPtr<CToolTipData> tip = Tip(*row, CUnitDesignEntryWnd::CONTROL_IMAGE);
        auto* card = dynamic_cast<CItemTypeInfoCard*>(tip.Get());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->GetExtraText(), reason);

        row->SetDisabled(false, true);
        EXPECT_EQ(row->IsGreyed(), 0);
        EXPECT_TRUE(row->GetErrorText().empty());
        EXPECT_TRUE(card->GetExtraText().empty());
        check(1.0f);
    }
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
}

// The item card on the picture and the back is one card of the item (no
// unit), placed as the row was told; its last line is the reason.
TEST_F(UnitDesignRowsTest, AnItemRowsCardEndsWithTheReason)
{
    SmartPtr<CGameItemType> item = Item("Item_Test_Tinted");
    auto* row = Add(new CUnitDesignEntryWnd(m_List, nullptr, item.Get(), nullptr, INFO_CARD_BELOW_RIGHT));
    SmartPtr<CToolTipData> onPicture = Tip(*row, CUnitDesignEntryWnd::CONTROL_IMAGE);
    SmartPtr<CToolTipData> onBack = Tip(*row, CUnitDesignEntryWnd::CONTROL_BACK);
    auto* card = dynamic_cast<CItemTypeInfoCard*>(onPicture.Get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(onBack.Get(), onPicture.Get());
    EXPECT_EQ(card->GetText(), "Item_Test_Tinted");
    EXPECT_EQ(card->GetPlacement(), INFO_CARD_BELOW_RIGHT);
    row->SetItemCardPlacement(INFO_CARD_RIGHT);
    EXPECT_EQ(card->GetPlacement(), INFO_CARD_RIGHT);

    const std::string reason = DesignRowReason("TooltipError_MaxAccessories");
    row->SetErrorText(reason.c_str());
    row->SetDisabled(true, true);
    const std::vector<std::string> lines = CardLines(*card);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Label " + reason);
    EXPECT_TRUE(row->IsItemTypeRow());
    EXPECT_TRUE(row->HasItemType(item.Get()));
    EXPECT_FALSE(row->HasItemType(nullptr));
}

// A game item's row shows its type: pictures, card and the type getter.
TEST_F(UnitDesignRowsTest, AGameItemRowShowsItsType)
{
    SmartPtr<CGameItemType> item = Item("Item_Test_Tinted");
    SmartPtr<CGameItem> held(new CGameItem(item.Get()));
    auto* row = Add(new CUnitDesignEntryWnd(m_List, nullptr, held.Get(), nullptr));
    ExpectDesignRowTint(Picture(*row, CUnitDesignEntryWnd::CONTROL_IMAGE)->GetLayerTint(0), 128.0f / 255.0f,
               64.0f / 255.0f, 0.0f, 1.0f);
    SmartPtr<CGameItemType> shown;
    shown.Attach(row->GetItemType());
    EXPECT_EQ(shown.Get(), item.Get());
    SmartPtr<CToolTipData> tip = Tip(*row, CUnitDesignEntryWnd::CONTROL_IMAGE);
    auto* card = dynamic_cast<CItemTypeInfoCard*>(tip.Get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetItemType(), item.Get());
    row->SetErrorText("Sold out");
    EXPECT_EQ(card->GetExtraText(), "Sold out");
}

// A perk row: one layer on the first picture, two on the second, the
// option's icon faded while greyed; its own card: the name with the turns
// the perk adds, the description under a divider, and the reason last.
TEST_F(UnitDesignRowsTest, APerkRowsCardShowsItsTurnsDescriptionAndReason)
{
    struct SCase
    {
        const char* name;
        const char* turns;
        const char* description;
        const char* error;
        std::vector<std::string> lines;
    };
    const SCase cases[] = {
        {"turns truncated, a description", "2.9", "Stands fast.", "",
         {"Grid | Title Iron Will | Spacer | Line +2 turns", "Divider", "Text Stands fast."}},
        {"no description: the header alone", "0", "", "", {"Grid | Title Iron Will | Spacer | Line +0 turns"}},
        {"greyed: the reason closes the card", "1", "Stands fast.", "TooltipError_PerkSlots",
         {"Grid | Title Iron Will | Spacer | Line +1 turns", "Divider", "Text Stands fast.",
          "Label " + DesignRowReason("TooltipError_PerkSlots")}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CAbilityBonusOption> perk = Perk("Perk_IronWill", c.turns, c.description);
        auto* row = Add(new CUnitDesignEntryWnd(m_List, nullptr, perk.Get()));
        ASSERT_EQ(Picture(*row, CUnitDesignEntryWnd::CONTROL_IMAGE)->GetNumLayers(), 1u);
        ASSERT_EQ(Picture(*row, CUnitDesignEntryWnd::CONTROL_IMAGE2)->GetNumLayers(), 2u);
        if (c.error[0] != '\0') {
            row->SetErrorText(DesignRowReason(c.error).c_str());
            row->SetDisabled(true, true);
        }
        const float alpha = c.error[0] != '\0' ? CUnitDesignEntryWnd::GREYED_ICON_ALPHA : 1.0f;
        for (uint32_t control : {CUnitDesignEntryWnd::CONTROL_IMAGE, CUnitDesignEntryWnd::CONTROL_IMAGE2}) {
            ExpectDesignRowTint(Picture(*row, control)->GetLayerTint(0), 1.0f, 1.0f, 1.0f, alpha);
        }
        EXPECT_EQ(GenericCardLines(*row), c.lines);
        EXPECT_TRUE(row->HasPerk(perk.Get()));
        EXPECT_FALSE(row->IsItemTypeRow());
    }
}

// The card may outlive its row (the card window keeps the last card): the
// row's going leaves it writing nothing rather than reading a lost row.
TEST_F(UnitDesignRowsTest, APerkCardOutlivesItsRowSafely)
{
    SmartPtr<CAbilityBonusOption> perk = Perk("Perk_IronWill", "1", "Stands fast.");
    auto* row = Add(new CUnitDesignEntryWnd(m_List, nullptr, perk.Get()));
    SmartPtr<CToolTipData> tip = Tip(*row, CUnitDesignEntryWnd::CONTROL_BACK);
    auto* card = dynamic_cast<CGenericInfoCard*>(tip.Get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetSubject(), static_cast<IGenericInfoCardSubject*>(row));
    m_List->RemoveEntry(row);
    RunDeferredDeletion(1);
    EXPECT_EQ(card->GetSubject(), nullptr);
    CardLines(*card);
}

// A rule row outside the design page (the trade window's) fills no rule
// lines, only the reason; the badge follows the rule's kind.
TEST_F(UnitDesignRowsTest, ARuleRowOutsideTheDesignPageShowsOnlyItsReason)
{
    SmartPtr<CEquipmentUpgradeDef> weapon = Rule(7);
    SmartPtr<CEquipmentUpgradeDef> armour = Rule(3);
    auto* weaponRow = Add(new CUnitDesignEntryWnd(m_List, m_Owner, weapon.Get()));
    auto* armourRow = Add(new CUnitDesignEntryWnd(m_List, nullptr, armour.Get()));
    EXPECT_TRUE(weaponRow->IsWeaponRuleRow());
    EXPECT_FALSE(armourRow->IsWeaponRuleRow());
    EXPECT_EQ(GenericCardLines(*weaponRow), std::vector<std::string>());
    const std::string reason = DesignRowReason("TooltipError_NoUpgrade");
    weaponRow->SetErrorText(reason.c_str());
    weaponRow->SetDisabled(true, true);
    EXPECT_EQ(GenericCardLines(*weaponRow), std::vector<std::string>{"Label " + reason});
    ExpectDesignRowTint(Picture(*weaponRow, CUnitDesignEntryWnd::CONTROL_IMAGE)->GetLayerTint(0), 1.0f, 1.0f, 1.0f,
               CUnitDesignEntryWnd::GREYED_ICON_ALPHA);

    // Dropping the rule leaves a row without subject: no lines, no rule.
    armourRow->SetUpgradeRule(nullptr);
    SmartPtr<CEquipmentUpgradeDef> none;
    none.Attach(armourRow->GetUpgradeRule());
    EXPECT_FALSE(none);
    EXPECT_FALSE(armourRow->RuleAccepts(Item("Item_Test_Tinted").Get()));
}

// A rule row of the design page: the item the rule gives the preview unit
// (none without a preview), the rule's description, then the reason.
TEST_F(UnitDesignRowsTest, ADesignPageRuleRowNamesWhatTheRuleGives)
{
    CUnitDesignWnd page(&m_Top);
    SetUnitDesignWnd(&page);
    SmartPtr<CEquipmentUpgradeDef> weapon = Rule(7);
    auto* row = Add(new CUnitDesignEntryWnd(m_List, &page, weapon.Get()));
    const std::string reason = DesignRowReason("TooltipError_NoUpgrade");
    row->SetErrorText(reason.c_str());
    row->SetDisabled(true, true);
    const std::vector<std::string> expected = {
        "Title Best available", "Divider",
        "Text Always trains with the best piece your kingdom can make for Attack.", "Label " + reason};
    EXPECT_EQ(GenericCardLines(*row), expected);
    m_List->RemoveAllEntries();
    RunDeferredDeletion(1);
    SetUnitDesignWnd(nullptr);
    page.DeleteAllChildren();
}

// The mark follows SetChosen; it never takes the mouse.
TEST_F(UnitDesignRowsTest, TheChosenMarkFollowsTheRow)
{
    SmartPtr<CGameItemType> item = Item("Item_Test_Tinted");
    auto* row = Add(new CUnitDesignEntryWnd(m_List, nullptr, item.Get(), nullptr, INFO_CARD_BELOW_RIGHT));
    auto* mark = dynamic_cast<PushButton*>(row->GetControl(CUnitDesignEntryWnd::CONTROL_EQUIPPED));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->IsMouseTransparent());
    EXPECT_FALSE(mark->IsPressedOrChecked());
    row->SetChosen(1);
    EXPECT_EQ(row->IsChosen(), 1);
    EXPECT_TRUE(mark->IsPressedOrChecked());
    row->SetChosen(0);
    EXPECT_FALSE(mark->IsPressedOrChecked());
}

// Greyed is not disabled: a click on a greyed row still reaches the list's
// owner (the page decides), and the row is not drawn disabled.
TEST_F(UnitDesignRowsTest, AGreyedRowStillTakesClicks)
{
    SmartPtr<CGameItemType> item = Item("Item_Test_Tinted");
    auto* row = Add(new CUnitDesignEntryWnd(m_List, nullptr, item.Get(), nullptr, INFO_CARD_BELOW_RIGHT));
    row->SetDisabled(true, true);
    EXPECT_FALSE(row->IsDisabled());
    EXPECT_FALSE(row->IsControlDisabled(CUnitDesignEntryWnd::CONTROL_IMAGE));
    m_List->LayoutRows();
    const int32_t x = row->GetX() + 3;
    const int32_t y = row->GetY() + 3;
    m_List->CallMessageCallback(MakeMWinMessage(MWIN_LEFT_CLICK, m_List->GetId()), 0, PackGuiPoint(x, y));
    EXPECT_NE(std::find(s_DesignRowsOwnerHeard.begin(), s_DesignRowsOwnerHeard.end(), CCustomListBox::MSG_ROW_CLICKED),
              s_DesignRowsOwnerHeard.end());
}

// A drag from a row the design page owns is remembered by the page; a row
// of another owner (or none) tells the page nothing. Either is handled.
TEST_F(UnitDesignRowsTest, ADragIsReportedToTheDesignPageItBelongsTo)
{
    CUnitDesignWnd page(&m_Top);
    SetUnitDesignWnd(&page);
    SmartPtr<CGameItemType> item = Item("Item_Test_Tinted");
    auto* pageRow = Add(new CUnitDesignEntryWnd(m_List, &page, item.Get(), nullptr, INFO_CARD_BELOW_RIGHT));
    auto* otherRow = Add(new CUnitDesignEntryWnd(m_List, m_Owner, item.Get(), nullptr, INFO_CARD_BELOW_RIGHT));
    const uint32_t drag = MakeMWinMessage(MWIN_DRAG_START, 0);
    EXPECT_EQ(otherRow->HandleMessage(otherRow, drag, 0, 0), 1);
    EXPECT_EQ(page.GetDraggedRow(), nullptr);
    // The drag as the list routes it: over the row's picture.
    m_List->LayoutRows();
    m_List->CallMessageCallback(MakeMWinMessage(MWIN_DRAG_START, m_List->GetId()), 0,
                                PackGuiPoint(pageRow->GetX() + 20, pageRow->GetY() + 20));
    EXPECT_EQ(page.GetDraggedRow(), pageRow);
    // Any other message is the list's.
    EXPECT_EQ(pageRow->HandleMessage(pageRow, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0), 0);
    page.SetDraggedRow(nullptr);
    SetUnitDesignWnd(nullptr);
    page.DeleteAllChildren();
}

// The hover makes the row its list's hot row only while the list tracks
// and the row's own tracking is on.
TEST_F(UnitDesignRowsTest, AHoverMakesTheRowHotOnlyWhereBothTrack)
{
    struct SCase
    {
        const char* name;
        bool listTracks;
        bool rowTracks;
        bool hot;
    };
    const SCase cases[] = {
        {"both track", true, true, true},
        {"the row's tracking off", true, false, false},
        {"the list does not track", false, true, false},
    };
    SmartPtr<CGameItemType> item = Item("Item_Test_Tinted");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_List->SetHoverTracking(c.listTracks);
        m_List->SetHotEntry(nullptr, false);
        auto* row = Add(new CUnitDesignEntryWnd(m_List, nullptr, item.Get(), nullptr, INFO_CARD_BELOW_RIGHT));
        row->SetHotTracking(c.rowTracks);
        EXPECT_EQ(row->HandleMessage(row, MakeMWinMessage(MWIN_HOVER, 0), 0, 0), 1);
        EXPECT_EQ(m_List->GetHotEntry() == row, c.hot);
    }
}

TEST_F(UnitDesignRowsTest, AHeaderShowsItsTitleAndTakesNoMessage)
{
    CTestLog log;
    auto* header = Add(new CUnitDesignCategoryEntryWnd(m_List));
    EXPECT_EQ(header->GetWidth(), 540);
    EXPECT_EQ(header->GetHeight(), 24);
    EXPECT_EQ(header->GetGroupNumber(), -1);
    header->SetText("Weapon");
    EXPECT_STREQ(header->GetTitle(), "Weapon");
    header->SetText(nullptr);
    EXPECT_STREQ(header->GetTitle(), "");
    EXPECT_EQ(header->HandleMessage(header, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0), 0);
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
}

// An item: the tinted backing and the icon, the item's card without a
// unit; a perk: one white layer, the option's card with its turns or cost;
// an empty slot: no picture, the slot's text only.
TEST_F(UnitDesignRowsTest, SmallPictureRowsShowItemsPerksAndEmptySlots)
{
    CTestLog log;
    SmartPtr<CGameItemType> item = Item("Item_Test_Tinted");
    auto* itemRow = Add(new CUnitDesignsItemEntryWnd(m_List, item.Get()));
    EXPECT_EQ(itemRow->GetWidth(), 44);
    EXPECT_EQ(itemRow->GetHeight(), 44);
    CMultiLayerPictureFrame* picture = Picture(*itemRow, CUnitDesignsItemEntryWnd::CONTROL_PICTURE);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsMouseTransparent());
    ASSERT_EQ(picture->GetNumLayers(), 2u);
    ExpectDesignRowTint(picture->GetLayerTint(0), 128.0f / 255.0f, 64.0f / 255.0f, 0.0f, 1.0f);
    ExpectDesignRowTint(picture->GetLayerTint(1), 1.0f, 1.0f, 1.0f, 1.0f);
    SmartPtr<CToolTipData> itemTip = Tip(*itemRow, CUnitDesignsItemEntryWnd::CONTROL_PICTURE);
    auto* itemCard = dynamic_cast<CItemTypeInfoCard*>(itemTip.Get());
    ASSERT_NE(itemCard, nullptr);
    EXPECT_EQ(itemCard->GetItemType(), item.Get());

    struct SCase
    {
        const char* name;
        bool withCost;
        const char* extra;
    };
    const SCase cases[] = {{"training turns", false, "+3 turns"}, {"sovereign cost", true, "5 points"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CAbilityBonusOption> perk = Perk("Perk_IronWill", "3.5", "Stands fast.");
        auto* perkRow = Add(new CUnitDesignsItemEntryWnd(m_List, nullptr));
        if (c.withCost) {
            perkRow->SetPerkWithCost(perk.Get());
        } else {
            perkRow->SetPerkWithTrainingTurns(perk.Get());
        }
        CMultiLayerPictureFrame* perkPicture = Picture(*perkRow, CUnitDesignsItemEntryWnd::CONTROL_PICTURE);
        ASSERT_EQ(perkPicture->GetNumLayers(), 1u);
        ExpectDesignRowTint(perkPicture->GetLayerTint(0), 1.0f, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(perkRow->GetPerkDisplayName(), "Iron Will");
        EXPECT_EQ(perkRow->GetPerkDescription(), "Stands fast.");
        SmartPtr<CToolTipData> tip = Tip(*perkRow, CUnitDesignsItemEntryWnd::CONTROL_PICTURE);
        auto* card = dynamic_cast<CAbilityBonusOptionInfoCard*>(tip.Get());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->GetOption(), perk.Get());
        EXPECT_EQ(card->GetUnit(), nullptr);
        EXPECT_EQ(card->GetExtraText(), c.extra);
    }

    auto* slot = Add(new CUnitDesignsItemEntryWnd(m_List, nullptr));
    slot->SetEmptySlotText(nullptr);
    EXPECT_FALSE(slot->GetControl(CUnitDesignsItemEntryWnd::CONTROL_PICTURE)->HasToolTip());
    slot->SetEmptySlotText("Perk slot");
    EXPECT_EQ(Picture(*slot, CUnitDesignsItemEntryWnd::CONTROL_PICTURE)->GetNumLayers(), 0u);
    const char* slotText = slot->GetControl(CUnitDesignsItemEntryWnd::CONTROL_PICTURE)->GetToolTipText();
    EXPECT_STREQ(slotText, "Perk slot");
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
}

// The designs list's row: the name, the unit-type card for the player with
// the production cost rounded up as its note; held until the row goes.
TEST_F(UnitDesignRowsTest, ADesignsRowCarriesTheTypesCardWithItsCost)
{
    ReadXml("<UnitTypes><UnitType InternalName='Test_Design'><DisplayName>Ash &amp; Ember</DisplayName>"
            "</UnitType></UnitTypes>");
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName("Test_Design"));
    ASSERT_TRUE(type);
    auto* row = Add(new CUnitDesignsSubWndEntry(m_List, type.Get(), 0));
    EXPECT_EQ(row->GetWidth(), 120);
    EXPECT_EQ(row->GetHeight(), 140);
    EXPECT_STREQ(row->GetStaticText(CUnitDesignsSubWndEntry::CONTROL_NAME), "Ash & Ember");
    EXPECT_NE(dynamic_cast<CMedallionBox*>(row->GetControl(CUnitDesignsSubWndEntry::CONTROL_IMAGE)), nullptr);
    SmartPtr<CToolTipData> tip = Tip(*row, CUnitDesignsSubWndEntry::CONTROL_BACK);
    auto* card = dynamic_cast<CUnitTypeInfoCard*>(tip.Get());
    ASSERT_NE(card, nullptr);
    const float cost = GetUnitTypeTrainingCost(type.Get(), 0, nullptr, nullptr);
    EXPECT_EQ(card->GetExtraText(), "Production cost: " + std::to_string(int64_t(std::ceil(cost))));
    SmartPtr<CUnitType> held;
    held.Attach(row->GetUnitType());
    EXPECT_EQ(held.Get(), type.Get());
    row->SetText("Renamed");
    EXPECT_STREQ(row->GetStaticText(CUnitDesignsSubWndEntry::CONTROL_NAME), "Renamed");
}
