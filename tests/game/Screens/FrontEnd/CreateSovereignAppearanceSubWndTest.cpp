// The sovereign creator's appearance page alone, over the install's layouts
// on the null device, with the sample's definitions and a few fixture
// items, textures and packs of its own on a unit type of the test's model
// type: gear covering a look item and giving it back, face items that stay
// on, which packs and textures fit, the colours each sub-page stores, the
// net cost and what the points allow, a dragged row, the weapon animation
// read from the type alone, and the colour picker's Apply.
#include "game/Screens/FrontEnd/CreateSovereignAppearanceSubWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/UnitTextureDef.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/ColorPickerWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignRows.h"
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/TestPaths.h"
#include "tests/game/Screens/FrontEnd/FrontEndScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// The eyes and the pack in the XML below spell this name out, so the two must be changed together
// or neither will fit the test's unit type any more.
constexpr const char* APPEARANCE_TEST_MODEL = "Test_AppearanceModel";

// Hair, faces and clothes (free), gear with costs, one piece of gear not
// offered, two skins (one for every model, one for another model), eyes for
// the test's model, a pack for it and one that names no model at all.
const char* const APPEARANCE_FIXTURE =
    "<Defs>"
    "<GameItemType InternalName='Test_Hair_Long'><DisplayName>Long Hair</DisplayName><Type>Head</Type>"
    "<Subtype>Hair</Subtype><CanBeEquipped>1</CanBeEquipped>"
    "<IsAvailableForSovereignCustomization>1</IsAvailableForSovereignCustomization></GameItemType>"
    "<GameItemType InternalName='Test_Hair_Short'><DisplayName>Short Hair</DisplayName><Type>Head</Type>"
    "<Subtype>Hair</Subtype><CanBeEquipped>1</CanBeEquipped>"
    "<IsAvailableForSovereignCustomization>1</IsAvailableForSovereignCustomization></GameItemType>"
    "<GameItemType InternalName='Test_Face_Scar'><DisplayName>Scar</DisplayName><Type>Face</Type>"
    "<CanBeEquipped>1</CanBeEquipped>"
    "<IsAvailableForSovereignCustomization>1</IsAvailableForSovereignCustomization></GameItemType>"
    "<GameItemType InternalName='Test_Face_Beard'><DisplayName>Beard</DisplayName><Type>Face</Type>"
    "<CanBeEquipped>1</CanBeEquipped>"
    "<IsAvailableForSovereignCustomization>1</IsAvailableForSovereignCustomization></GameItemType>"
    "<GameItemType InternalName='Test_Clothes_Tunic'><DisplayName>Tunic</DisplayName><Type>Torso</Type>"
    "<Subtype>Clothes</Subtype><CanBeEquipped>1</CanBeEquipped>"
    "<IsAvailableForSovereignCustomization>1</IsAvailableForSovereignCustomization></GameItemType>"
    "<GameItemType InternalName='Test_Clothes_Robe'><DisplayName>Robe</DisplayName><Type>Torso</Type>"
    "<Type>LowerBody</Type><Subtype>Clothes</Subtype><CanBeEquipped>1</CanBeEquipped>"
    "<IsAvailableForSovereignCustomization>1</IsAvailableForSovereignCustomization></GameItemType>"
    "<GameItemType InternalName='Test_Armor_Mail'><DisplayName>Mail</DisplayName><Type>Torso</Type>"
    "<CanBeEquipped>1</CanBeEquipped><CustomizationPointCost>7</CustomizationPointCost>"
    "<IsAvailableForSovereignCustomization>1</IsAvailableForSovereignCustomization></GameItemType>"
    "<GameItemType InternalName='Test_Armor_Plate'><DisplayName>Plate</DisplayName><Type>Torso</Type>"
    "<CanBeEquipped>1</CanBeEquipped><CustomizationPointCost>10</CustomizationPointCost>"
    "<IsAvailableForSovereignCustomization>1</IsAvailableForSovereignCustomization></GameItemType>"
    "<GameItemType InternalName='Test_Armor_Hidden'><DisplayName>Hidden</DisplayName><Type>Torso</Type>"
    "<CanBeEquipped>1</CanBeEquipped><CustomizationPointCost>1</CustomizationPointCost>"
    "<IsAvailableForSovereignCustomization>0</IsAvailableForSovereignCustomization></GameItemType>"
    "<GameItemType InternalName='Test_Helm_Iron'><DisplayName>Helm</DisplayName><Type>Head</Type>"
    "<Description>Iron over the brow.</Description>"
    "<CanBeEquipped>1</CanBeEquipped><CustomizationPointCost>4</CustomizationPointCost>"
    "<IsAvailableForSovereignCustomization>1</IsAvailableForSovereignCustomization>"
    "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute><StrVal>UnitStat_Attack</StrVal>"
    "<Value>2</Value></GameModifier>"
    "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute><StrVal>UnitStat_Moves</StrVal>"
    "<Value>1</Value></GameModifier></GameItemType>"
    "<GameItemType InternalName='Test_Weapon_Stick'><DisplayName>Stick</DisplayName><Type>Weapon</Type>"
    "<WeaponType>Blunt</WeaponType><CanBeEquipped>1</CanBeEquipped>"
    "<IsAvailableForSovereignCustomization>1</IsAvailableForSovereignCustomization></GameItemType>"
    "<GameItemType InternalName='Test_Weapon_Spear'><DisplayName>Spear</DisplayName><Type>Weapon</Type>"
    "<WeaponType>Spear</WeaponType><CanBeEquipped>1</CanBeEquipped>"
    "<CustomizationPointCost>5</CustomizationPointCost>"
    "<IsAvailableForSovereignCustomization>1</IsAvailableForSovereignCustomization></GameItemType>"
    "<GameItemType InternalName='Test_Shield_Round'><DisplayName>Shield</DisplayName><Type>Defense</Type>"
    "<WeaponType>Shield</WeaponType><CanBeEquipped>1</CanBeEquipped>"
    "<CustomizationPointCost>2</CustomizationPointCost>"
    "<IsAvailableForSovereignCustomization>1</IsAvailableForSovereignCustomization></GameItemType>"
    "<UnitSkinTextureDef InternalName='Test_Skin_Any'><DisplayName>Any Skin</DisplayName>"
    "<SkinTextureFilename>Test_Skin_Any.dds</SkinTextureFilename></UnitSkinTextureDef>"
    "<UnitSkinTextureDef InternalName='Test_Skin_Other'><DisplayName>Other Skin</DisplayName>"
    "<SkinTextureFilename>Test_Skin_Other.dds</SkinTextureFilename>"
    "<SupportedUnitModelType>Test_OtherModel</SupportedUnitModelType></UnitSkinTextureDef>"
    "<UnitEyeTextureDef InternalName='Test_Eyes_Own'><DisplayName>Own Eyes</DisplayName>"
    "<EyeTextureFilename>Test_Eyes_Own.dds</EyeTextureFilename>"
    "<SupportedUnitModelType>Test_AppearanceModel</SupportedUnitModelType></UnitEyeTextureDef>"
    "<AnimationPack InternalName='Test_Pack_Fits'><DisplayName>Fits</DisplayName>"
    "<SupportedUnitModelType>Test_AppearanceModel</SupportedUnitModelType></AnimationPack>"
    "<AnimationPack InternalName='Test_Pack_NoModel'><DisplayName>No Model</DisplayName></AnimationPack>"
    "</Defs>";

constexpr uint32_t APPEARANCE_MSG_SELECTED = CCustomListBox::MSG_ROW_SELECTED;

SmartPtr<CGameItemType> AppearanceItem(const char* name)
{
    // A failed lookup is reported by name and a null pointer returned. The check is an EXPECT
    // because gtest's ASSERT macros work only in functions returning void.
    SmartPtr<CGameItemType> item;
    item.Attach(FindGameItemType(name, 0));
    EXPECT_TRUE(item) << name;
    return item;
}

// What a row of the main list shows: an item, texture or pack by its
// internal name, a header as "#" and its title; spacers are left out.
std::string DescribeAppearanceRow(const CCustomListBoxEntry* entry)
{
    // Asks for the four kinds of content in turn and names the first one present, so a row is
    // expected to carry a single kind.
    if (const auto* row = dynamic_cast<const CCreateSovereignItemEntryWnd*>(entry)) {
        if (row->GetItemType() != nullptr) {
            return row->GetItemType()->GetInternalName();
        }
        if (row->GetSkinTexture() != nullptr) {
            return row->GetSkinTexture()->GetInternalName();
        }
        if (row->GetEyeTexture() != nullptr) {
            return row->GetEyeTexture()->GetInternalName();
        }
        if (row->GetAnimationPack() != nullptr) {
            return row->GetAnimationPack()->GetInternalName();
        }
        // A row with no content gets a visible name, so that it shows up in a failed comparison
        // instead of passing for a spacer.
        return "(empty row)";
    }
    if (const auto* header = dynamic_cast<const CCreateSovereignCategoryEntryWnd*>(entry)) {
        // The title control is looked up before its text is asked for, because spacers use this
        // same class and may have no title at all.
        const char* title = header->GetControl(CCreateSovereignCategoryEntryWnd::CONTROL_TITLE) != nullptr
                                ? header->GetStaticText(CCreateSovereignCategoryEntryWnd::CONTROL_TITLE)
                                : nullptr;
        // The empty string marks a spacer, and Listed leaves such names out.
        return title != nullptr && title[0] != '\0' ? std::string("#") + title : std::string();
    }
    return "(other)";
}
} // namespace

class CreateSovereignAppearanceSubWndTest : public CFrontEndScreenTest
{
protected:
    // Hides the base class's function of the same name, so the base has to be called by hand. The
    // fixture's definitions are added once for the whole suite, after whatever the base loads.
    static void SetUpTestSuite()
    {
        CFrontEndScreenTest::SetUpTestSuite();
        // A fatal failure inside the base call returns only from that call. Without this check the
        // fixture would be loaded on top of a set-up that had failed.
        if (HasFatalFailure()) {
            return;
        }
        const std::string fixture = APPEARANCE_FIXTURE;
        ASSERT_EQ(GenericLoadXMLBuffer(fixture.data(), fixture.size(), "appearance_fixture.xml", nullptr, nullptr, 0),
                  S_OK);
    }

    void SetUp() override
    {
        // The layout index must be filled before the page is initialised, as the page's controls
        // come out of it.
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        SetGamePresentation(&m_Presentation);
        m_Root.Show();
        m_Type.Reset(new CUnitType());
        m_Type->SetKeepAlive(0);   // no definition list holds it
        m_Type->SetUnitModelType(APPEARANCE_TEST_MODEL);
        // Worn before the page is given the type, so that it takes the hair and the tunic as the
        // look to restore later. The scar is worn too, but faces follow a rule of their own.
        m_Type->AddEquipment(AppearanceItem("Test_Hair_Long").Get());
        m_Type->AddEquipment(AppearanceItem("Test_Face_Scar").Get());
        m_Type->AddEquipment(AppearanceItem("Test_Clothes_Tunic").Get());
        m_Page = new CCreateSovereignAppearanceSubWnd(&m_Root);
        m_Page->Initialize();
        ASSERT_NE(m_Page->GetMainList(), nullptr) << "the page's layout has its list";
        m_Page->SetUnitType(m_Type.Get());
    }

    void TearDown() override
    {
        // The page is a child of the root and goes with it on the next line, so the pointer is
        // dropped first.
        m_Page = nullptr;
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        // Let go of after the page has been deleted, so that the type outlasts the window working
        // on it.
        m_Type.Reset();
        SetGamePresentation(nullptr);
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // Walks what the list holds now, in order, which is what the tests on order and filtering
    // need. Row below asks the page instead and also finds rows the list is not showing.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> names;
        const CCustomListBox* list = m_Page->GetMainList();
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            const std::string name = DescribeAppearanceRow(list->GetEntry(i));
            if (!name.empty()) {
                names.push_back(name);
            }
        }
        return names;
    }

    bool IsListed(const char* name) const
    {
        const std::vector<std::string> names = Listed();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    CCreateSovereignItemEntryWnd* Row(const char* item) const
    {
        // Searches the rows the page has made, not just those in sight: hair made on the head
        // sub-page is still found from the equipment sub-page, where it is hidden. After
        // ReleaseChoices the answer is null.
        return m_Page->FindItemRow(AppearanceItem(item).Get());
    }

    // A click on the row as the list reports it: the row selected, then the
    // page told.
    void Click(CCreateSovereignItemEntryWnd* row)
    {
        ASSERT_NE(row, nullptr);
        // The selection is set by hand because the message alone would not do it, and the page's
        // answer to a click includes letting go of that selection.
        m_Page->GetMainList()->SetSelectedEntry(row, false, false);
        // The row is turned into its MWin base before it becomes a number, so the value carries
        // the base's address even if that base does not sit at the start of the object.
        m_Page->HandleMessage(m_Page, MakeMWinMessage(APPEARANCE_MSG_SELECTED, 0), 0,
                              reinterpret_cast<uintptr_t>(static_cast<MWin*>(row)));
    }
    void Click(const char* item) { Click(Row(item)); }

    // Asks the unit type and not the page, so ticks and equipment are checked apart and cannot
    // agree by mistake.
    bool Wears(const char* item) const { return m_Type->HasEquipment(AppearanceItem(item).Get()); }

    MWin m_Root;
    CRecordingPresentation m_Presentation;
    SmartPtr<CUnitType> m_Type;
    CCreateSovereignAppearanceSubWnd* m_Page = nullptr;   // a child of m_Root
};

TEST_F(CreateSovereignAppearanceSubWndTest, GearCoveringALookItemGivesItBackWhenTakenOff)
{
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_HEAD);
    ASSERT_NE(Row("Test_Hair_Long"), nullptr);
    EXPECT_EQ(Row("Test_Hair_Long")->IsTicked(), 1);
    EXPECT_FALSE(Row("Test_Hair_Long")->IsHidden(false));
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_EQUIPMENT);
    EXPECT_TRUE(Row("Test_Hair_Long")->IsHidden(false)) << "another sub-page's row stays out of sight";
    // ApplyRow skips the check on points that a click makes. With no creator window there are no
    // points, and a click on a helm costing 4 would be refused.
    m_Page->ApplyRow(Row("Test_Helm_Iron"));   // affordability aside: the rule of the slots alone
    EXPECT_TRUE(Wears("Test_Helm_Iron"));
    EXPECT_FALSE(Wears("Test_Hair_Long"));
    EXPECT_EQ(Row("Test_Hair_Long")->IsTicked(), 0);
    // Just the helm's 4: the hair it covers, the scar and the tunic have no cost in the fixture.
    EXPECT_EQ(CCreateSovereignAppearanceSubWnd::GetEquipmentCost(m_Type.Get()), 4);
    // The hair stays the sovereign's look while covered.
    ASSERT_EQ(m_Page->GetLookItems().size(), 2u);

    // Applying a worn row again takes it off. That frees the head slot, and the hair returns from
    // the remembered look without being chosen again.
    m_Page->ApplyRow(Row("Test_Helm_Iron"));
    EXPECT_FALSE(Wears("Test_Helm_Iron"));
    EXPECT_TRUE(Wears("Test_Hair_Long"));
    EXPECT_EQ(Row("Test_Hair_Long")->IsTicked(), 1);
    EXPECT_EQ(Row("Test_Helm_Iron")->IsTicked(), 0);
    EXPECT_EQ(CCreateSovereignAppearanceSubWnd::GetEquipmentCost(m_Type.Get()), 0);

    // Armour over the tunic the same way; other hair replaces the look.
    m_Page->ApplyRow(Row("Test_Armor_Mail"));
    EXPECT_FALSE(Wears("Test_Clothes_Tunic"));
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_HEAD);
    // A real click works here with no points, because hair is free. It replaces the remembered
    // hair while the mail still covers the tunic, so the two slots are tracked separately.
    Click("Test_Hair_Short");
    EXPECT_TRUE(Wears("Test_Hair_Short"));
    EXPECT_FALSE(Wears("Test_Hair_Long"));
    EXPECT_EQ(Row("Test_Hair_Long")->IsTicked(), 0);
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_EQUIPMENT);
    m_Page->ApplyRow(Row("Test_Armor_Mail"));
    EXPECT_TRUE(Wears("Test_Clothes_Tunic"));
    EXPECT_FALSE(Wears("Test_Hair_Long")) << "the replaced hair is no look item any more";
    EXPECT_TRUE(Wears("Test_Hair_Short"));
}

TEST_F(CreateSovereignAppearanceSubWndTest, ALookItemComesBackOnlyWhole)
{
    // The robe takes the torso and the legs: mail over the torso hides it,
    // and the free legs must not pull it back over the mail.
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_CLOTHES);
    // The robe names two slots, Torso and LowerBody, while the tunic names Torso alone. That
    // difference is what the rest of the test relies on.
    Click("Test_Clothes_Robe");
    ASSERT_TRUE(Wears("Test_Clothes_Robe"));
    EXPECT_FALSE(Wears("Test_Clothes_Tunic")) << "the robe replaced the tunic as the look";
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_EQUIPMENT);
    m_Page->ApplyRow(Row("Test_Armor_Mail"));
    EXPECT_TRUE(Wears("Test_Armor_Mail"));
    // The mail needs only the torso, yet the robe leaves both its slots. Putting it back for the
    // free legs would throw the mail off again.
    EXPECT_FALSE(Wears("Test_Clothes_Robe"));
    // With the mail gone both slots are free, so the robe can return. The tunic stays away because
    // it stopped being the look when the robe was chosen.
    m_Page->ApplyRow(Row("Test_Armor_Mail"));
    EXPECT_TRUE(Wears("Test_Clothes_Robe"));
    EXPECT_FALSE(Wears("Test_Clothes_Tunic"));
}

TEST_F(CreateSovereignAppearanceSubWndTest, TheHotRowShowsItsCostAndCombatEffects)
{
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_EQUIPMENT);
    m_Page->ShowRowDetails(Row("Test_Helm_Iron"));
    EXPECT_STREQ(m_Page->GetStaticText(CCreateSovereignAppearanceSubWnd::CONTROL_DETAILS_TITLE), "Helm");
    EXPECT_FALSE(m_Page->GetControl(CCreateSovereignAppearanceSubWnd::CONTROL_COST_TITLE)->IsHidden(false));
    // The number is the helm's CustomizationPointCost from the fixture.
    EXPECT_STREQ(m_Page->GetStaticText(CCreateSovereignAppearanceSubWnd::CONTROL_COST_TITLE), "Cost: 4 points");
    // The attack bonus shows; moves are no attack, defence or weight.
    ASSERT_NE(m_Page->GetEffectsList(), nullptr);
    // The helm carries two modifiers, 2 attack and 1 moves, and one entry is left after the moves
    // are filtered out.
    EXPECT_EQ(m_Page->GetEffectsList()->GetEntryCount(), 1u);

    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_HEAD);
    m_Page->ShowRowDetails(Row("Test_Hair_Short"));
    EXPECT_STREQ(m_Page->GetStaticText(CCreateSovereignAppearanceSubWnd::CONTROL_DETAILS_TITLE), "Short Hair");
    EXPECT_TRUE(m_Page->GetControl(CCreateSovereignAppearanceSubWnd::CONTROL_COST_TITLE)->IsHidden(false))
        << "a look costs nothing";
    // The helm's entry has to be cleared when another row is shown, or its attack bonus would be
    // read as the hair's.
    EXPECT_EQ(m_Page->GetEffectsList()->GetEntryCount(), 0u);
}

TEST_F(CreateSovereignAppearanceSubWndTest, AWornFaceItemStaysOnAndAnotherReplacesIt)
{
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_HEAD);
    // The scar is worn from set-up, so this is a click on something already on. For hair that
    // means taking it off, for a face it must change nothing.
    Click("Test_Face_Scar");
    EXPECT_TRUE(Wears("Test_Face_Scar"));
    EXPECT_EQ(Row("Test_Face_Scar")->IsTicked(), 1);
    Click("Test_Face_Beard");
    EXPECT_TRUE(Wears("Test_Face_Beard"));
    EXPECT_FALSE(Wears("Test_Face_Scar"));
    EXPECT_EQ(Row("Test_Face_Scar")->IsTicked(), 0);
    EXPECT_EQ(Row("Test_Face_Beard")->IsTicked(), 1);
    // A face goes first in the equipment, where the figure looks for it.
    SmartPtr<CGameItemType> first;
    // Set-up put the hair at index 0 and the scar behind it. Finding the beard here shows that a
    // new face is inserted at the front, not added at the end or left in the old face's place.
    first.Attach(m_Type->GetEquipmentByIndex(0));
    EXPECT_EQ(first.Get(), AppearanceItem("Test_Face_Beard").Get());
    // Worn hair, clicked again, comes off: only a face always stays.
    Click("Test_Hair_Long");
    EXPECT_FALSE(Wears("Test_Hair_Long"));
    // Compared by hand with nullptr inside EXPECT_TRUE. A click that takes an item off must also
    // clear the highlighted row, or the list would still present it as chosen.
    EXPECT_TRUE(m_Page->GetMainList()->GetSelectedEntry() == nullptr) << "the tick, not the selection, shows it";
}

TEST_F(CreateSovereignAppearanceSubWndTest, PacksNeedTheirModelTypeAndTexturesWithoutOneFitAll)
{
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_BODY);
    EXPECT_TRUE(IsListed("Test_Pack_Fits"));
    // A pack that names no model type fits none, whereas the skin without one, checked below, fits
    // every model. The two kinds of definition read the same gap in opposite ways.
    EXPECT_FALSE(IsListed("Test_Pack_NoModel"));
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_HEAD);
    EXPECT_TRUE(IsListed("Test_Skin_Any"));
    EXPECT_FALSE(IsListed("Test_Skin_Other"));
    EXPECT_TRUE(IsListed("Test_Eyes_Own"));
    // Head items come first under their slots' headers, then eyes, then skins.
    const std::vector<std::string> names = Listed();
    // Gives a name's place in the list. A name that is not listed yields the list's length, which
    // lies past every listed one.
    const auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    EXPECT_LT(at("Test_Hair_Long"), at("Test_Face_Scar"));
    EXPECT_LT(at("Test_Face_Scar"), at("Test_Eyes_Own"));
    EXPECT_LT(at("Test_Eyes_Own"), at("Test_Skin_Any"));

    // Refills the shown sub-page at once, so the other model's skin is expected without another
    // call to SetSubPage.
    m_Page->ToggleIgnoreModelType();
    EXPECT_TRUE(IsListed("Test_Skin_Other"));
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_BODY);
    EXPECT_TRUE(IsListed("Test_Pack_NoModel"));

    // A pack click sets it, costs nothing, and moves the tick.
    CCustomListBox* list = m_Page->GetMainList();
    // Searched for after the refill, since rows found before it may no longer be the ones the list
    // holds.
    CCreateSovereignItemEntryWnd* fits = nullptr;
    for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
        if (DescribeAppearanceRow(list->GetEntry(i)) == "Test_Pack_Fits") {
            fits = dynamic_cast<CCreateSovereignItemEntryWnd*>(list->GetEntry(i));
        }
    }
    Click(fits);
    // The type stores the pack by its internal name, not by its display name or a pointer.
    EXPECT_EQ(m_Type->GetAnimationPack(), "Test_Pack_Fits");
    EXPECT_EQ(fits->IsTicked(), 1);
}

TEST_F(CreateSovereignAppearanceSubWndTest, TexturesAreWornInTheirSlots)
{
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_HEAD);
    CCustomListBox* list = m_Page->GetMainList();
    // Clicks while walking the list, which relies on a texture click leaving the entries in their
    // order and number.
    for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
        const std::string name = DescribeAppearanceRow(list->GetEntry(i));
        if (name == "Test_Skin_Any" || name == "Test_Eyes_Own") {
            Click(dynamic_cast<CCreateSovereignItemEntryWnd*>(list->GetEntry(i)));
        }
    }
    std::string skin;
    // The skin goes into the numbered texture slot 1, while the eyes have a field of their own.
    // Both hold the file name, not the definition's internal name.
    EXPECT_TRUE(m_Type->GetTexture(1, skin));
    EXPECT_EQ(skin, "Test_Skin_Any.dds");
    EXPECT_EQ(m_Type->GetEyeTexture(), "Test_Eyes_Own.dds");
    EXPECT_EQ(CCreateSovereignAppearanceSubWnd::GetEquipmentCost(m_Type.Get()), 0);
}

TEST_F(CreateSovereignAppearanceSubWndTest, EachSubPageStoresItsColoursAndSecondaryOnEquipmentNone)
{
    struct SCase
    {
        int32_t subPage;
        const char* channel;
        // Which of the unit type's stored colours the pick should land in.
        int32_t colorIndex;   // 0: nothing stored
        uint32_t swatch;
    };
    // The head sub-page keeps a single colour for both channels, body and clothes have two apiece,
    // and equipment takes just the primary. The lower-case "primary" in one row checks that the
    // channel's name is matched without regard to case.
    const SCase cases[] = {
        {1, "Primary", 1, CCreateSovereignAppearanceSubWnd::CONTROL_COLOR_SWATCH_1},
        {1, "Secondary", 1, CCreateSovereignAppearanceSubWnd::CONTROL_COLOR_SWATCH_1},
        {2, "primary", 1, CCreateSovereignAppearanceSubWnd::CONTROL_COLOR_SWATCH_1},
        {2, "Secondary", 2, CCreateSovereignAppearanceSubWnd::CONTROL_COLOR_SWATCH_2},
        {3, "Primary", 3, CCreateSovereignAppearanceSubWnd::CONTROL_COLOR_SWATCH_1},
        {3, "Secondary", 4, CCreateSovereignAppearanceSubWnd::CONTROL_COLOR_SWATCH_2},
        {4, "Primary", 5, CCreateSovereignAppearanceSubWnd::CONTROL_COLOR_SWATCH_1},
        {4, "Secondary", 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.subPage) + " " + c.channel);
        // A new type for each case starts with no colours, so a count of 1 afterwards proves that
        // the pick stored one colour and touched no other.
        SmartPtr<CUnitType> fresh(new CUnitType());
        fresh->SetKeepAlive(0);
        fresh->SetUnitModelType(APPEARANCE_TEST_MODEL);
        m_Page->SetUnitType(fresh.Get());
        m_Page->SetSubPage(c.subPage);
        // The page takes bytes and the type stores fractions: 204 / 255 is 0.8, and 128 / 255 is a
        // little over one half.
        m_Page->OnColorPicked(c.channel, 255, 128, 0, 204);
        if (c.colorIndex == 0) {
            EXPECT_EQ(fresh->GetColorCount(), 0);
            // Nothing was stored, so there is no colour to read back and no swatch to look at.
            continue;
        }
        ASSERT_EQ(fresh->GetColorCount(), 1);
        float rgba[4];
        ASSERT_TRUE(fresh->GetColor(c.colorIndex, rgba));
        EXPECT_FLOAT_EQ(rgba[0], 1.0f);
        EXPECT_FLOAT_EQ(rgba[1], 128.0f / 255.0f);
        EXPECT_FLOAT_EQ(rgba[2], 0.0f);
        EXPECT_FLOAT_EQ(rgba[3], 0.8f);
        ASSERT_NE(m_Page->GetControl(c.swatch), nullptr);
        // The swatch shows the pick as alpha, red, green, blue: 204 is CC, 255 is FF, 128 is 80
        // and 0 is 00.
        EXPECT_EQ(m_Page->GetControl(c.swatch)->GetTintColor(), 0xCCFF8000u);
    }
    // The last of the loop's types is out of scope by now, so the page goes back to the fixture's
    // own before teardown.
    m_Page->SetUnitType(m_Type.Get());
}

TEST_F(CreateSovereignAppearanceSubWndTest, SwatchChannelsRoundAndClamp)
{
    // 0.5 * 255 is 127.5, which rounds up to 128, or 80. Cutting it off would give 7F.
    EXPECT_EQ(CCreateSovereignAppearanceSubWnd::ColorToSwatch(0.5f, 0.0f, 1.0f, 1.0f), 0xFF8000FFu);
    // 1.5 is held at FF and -0.2 at 00, while 0.001 * 255 is about 0.26 and rounds to nothing.
    // Without the clamp an oversized channel would spill into its neighbour's byte.
    EXPECT_EQ(CCreateSovereignAppearanceSubWnd::ColorToSwatch(1.5f, -0.2f, 0.001f, 0.0f), 0x00FF0000u);
    // Not-a-number counts as 0. It needs care because every ordered comparison with it is false,
    // so a simple range check can let it through. The 0.2 gives 51, or 33.
    EXPECT_EQ(CCreateSovereignAppearanceSubWnd::ColorToSwatch(std::nanf(""), 0.2f, 0.0f, 1.0f), 0xFF003300u);
}

TEST_F(CreateSovereignAppearanceSubWndTest, NetCostCountsTheGearItReplacesAndCostFreeGearIsAlwaysOpen)
{
    // No creator: no points remain, so only what costs nothing beyond the
    // worn gear can be chosen.
    m_Type->AddEquipment(AppearanceItem("Test_Armor_Mail").Get());
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_EQUIPMENT);
    // Plate costs 10 and takes the torso from mail worth 7, so the step up costs 10 - 7 = 3.
    EXPECT_EQ(CCreateSovereignAppearanceSubWnd::GetNetCost(m_Type.Get(), AppearanceItem("Test_Armor_Plate").Get()),
              3);
    // The helm pushes out nothing but hair, which is free, so its full 4 counts.
    EXPECT_EQ(CCreateSovereignAppearanceSubWnd::GetNetCost(m_Type.Get(), AppearanceItem("Test_Helm_Iron").Get()), 4);
    // The stick has no cost in the fixture, and a net cost of 0 fits even when no points are left.
    EXPECT_EQ(Row("Test_Weapon_Stick")->IsMarkedDisabled(), 0);
    EXPECT_EQ(Row("Test_Armor_Mail")->IsMarkedDisabled(), 0) << "what is worn can always be taken off";
    // Its net 3 is more than the 0 points there are without a creator.
    EXPECT_EQ(Row("Test_Armor_Plate")->IsMarkedDisabled(), 1);

    // A refused click changes nothing and lets go of the selection.
    Click("Test_Armor_Plate");
    // The refusal has to come before any change, so that the mail is not lost to plate that was
    // never put on.
    EXPECT_TRUE(Wears("Test_Armor_Mail"));
    EXPECT_FALSE(Wears("Test_Armor_Plate"));
    EXPECT_TRUE(m_Page->GetMainList()->GetSelectedEntry() == nullptr);

    // Not offered unless everything is shown; the row set is made anew.
    EXPECT_FALSE(IsListed("Test_Armor_Hidden"));
    // Switches to showing gear not offered to the player and builds the rows anew, so Row has to
    // be called again after it.
    m_Page->ToggleShowAll();
    EXPECT_TRUE(IsListed("Test_Armor_Hidden"));
    ASSERT_NE(Row("Test_Armor_Mail"), nullptr);
    // The new row gets its tick from what the type wears, as nothing is carried over from the old
    // row.
    EXPECT_EQ(Row("Test_Armor_Mail")->IsTicked(), 1);
    // Quest items, clothes, hair and faces never are gear.
    EXPECT_FALSE(IsListed("Test_Clothes_Tunic"));
    EXPECT_FALSE(IsListed("Test_Face_Scar"));
}

TEST_F(CreateSovereignAppearanceSubWndTest, GearOnOffAndReplacedMovesTheCreatorsPoints)
{
    // The creator holds the account (its own pages stay unused here).
    auto* creator = new CCreateSovereignWnd(&m_Root);
    // The constructor enters itself in the global pointer through which the page finds the points
    // account.
    ASSERT_EQ(g_pCreateSovereignWnd, creator);
    // Made hidden, the creator let every page, this one too, go of its type.
    m_Page->SetUnitType(m_Type.Get());
    creator->SetPointsRemaining(5);
    // Added straight to the type, so no points are charged for it and the account still stands at
    // 5.
    m_Type->AddEquipment(AppearanceItem("Test_Armor_Mail").Get());
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_EQUIPMENT);
    ASSERT_NE(Row("Test_Armor_Plate"), nullptr);
    EXPECT_EQ(Row("Test_Armor_Plate")->IsMarkedDisabled(), 0) << "plate over mail costs 3 of the 5";

    Click("Test_Armor_Plate");
    EXPECT_TRUE(Wears("Test_Armor_Plate"));
    EXPECT_FALSE(Wears("Test_Armor_Mail"));
    // The click charged the net cost: 10 for the plate less 7 for the mail, so 5 - 3 = 2.
    EXPECT_EQ(creator->GetPointsRemaining(), 2);
    EXPECT_EQ(Row("Test_Armor_Mail")->IsTicked(), 0);
    // With 2 points left the helm at 4 is closed, while the shield at exactly 2 stays open. The
    // marks were brought up to date by the click itself.
    EXPECT_EQ(Row("Test_Helm_Iron")->IsMarkedDisabled(), 1);
    EXPECT_EQ(Row("Test_Shield_Round")->IsMarkedDisabled(), 0);
    Click("Test_Helm_Iron");
    EXPECT_FALSE(Wears("Test_Helm_Iron")) << "refused: 4 points, 2 left";
    EXPECT_EQ(creator->GetPointsRemaining(), 2);

    Click("Test_Armor_Plate");
    EXPECT_FALSE(Wears("Test_Armor_Plate"));
    EXPECT_TRUE(Wears("Test_Clothes_Tunic"));
    // Taking the plate off pays back its full 10, so 2 + 10 = 12. The tunic that returns in its
    // place costs nothing.
    EXPECT_EQ(creator->GetPointsRemaining(), 12);

    // Below zero (a rebuild can do that): what costs nothing stays open.
    creator->SetPointsRemaining(-3);
    // Setting the points directly does not go through the page, so the marks are refreshed by
    // hand.
    m_Page->UpdateAffordability();
    EXPECT_EQ(Row("Test_Weapon_Stick")->IsMarkedDisabled(), 0);
    // The free stick is compared by its cost and not by the balance. Measured against -3 points
    // alone, a cost of 0 would look too high as well.
    EXPECT_EQ(Row("Test_Shield_Round")->IsMarkedDisabled(), 1);
    Click("Test_Weapon_Stick");
    EXPECT_TRUE(Wears("Test_Weapon_Stick"));
    EXPECT_EQ(creator->GetPointsRemaining(), -3);
}

TEST_F(CreateSovereignAppearanceSubWndTest, ADraggedRowAppliesOnTheItemSubPagesOnly)
{
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_HEAD);
    m_Page->SetDraggedRow(Row("Test_Hair_Short"));
    // Choosing the sub-page that is already shown still refills the list, and that must drop the
    // drag, since the row it points to may be replaced.
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_HEAD);
    EXPECT_EQ(m_Page->GetDraggedRow(), nullptr) << "a refill forgets the drag";

    m_Page->SetDraggedRow(Row("Test_Hair_Short"));
    m_Page->ApplyDraggedRow();
    EXPECT_TRUE(Wears("Test_Hair_Short"));
    // Dropping the row ends the drag, so a second drop cannot apply it again and take the hair
    // back off.
    EXPECT_EQ(m_Page->GetDraggedRow(), nullptr);

    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_BODY);
    // The long hair's row is still found from the body sub-page, so what stops the drop is the
    // sub-page and not a missing row.
    m_Page->SetDraggedRow(Row("Test_Hair_Long"));
    m_Page->ApplyDraggedRow();
    EXPECT_FALSE(Wears("Test_Hair_Long"));
}

TEST_F(CreateSovereignAppearanceSubWndTest, TheWeaponAnimationComesFromTheTypeAlone)
{
    // Works out the expected number the way the page should: the stance's control id, with 2 in
    // place of a negative one.
    const auto animation = [](int32_t stance) {
        const int32_t id = CUnit::GetEquipSlotControlId(stance);
        return id < 0 ? 2 : id;
    };
    // A missing type is accepted and gets the same fallback of 2.
    EXPECT_EQ(CCreateSovereignAppearanceSubWnd::GetWeaponAnimation(nullptr), 2);
    EXPECT_EQ(CCreateSovereignAppearanceSubWnd::GetWeaponAnimation(m_Type.Get()), animation(0));
    m_Type->AddEquipment(AppearanceItem("Test_Weapon_Stick").Get());
    EXPECT_EQ(CCreateSovereignAppearanceSubWnd::GetWeaponAnimation(m_Type.Get()), animation(WEAPON_TYPE_BLUNT));
    m_Type->AddEquipment(AppearanceItem("Test_Shield_Round").Get());
    // A shield outranks the blunt weapon worn with it, so the stick no longer decides the stance.
    EXPECT_EQ(CCreateSovereignAppearanceSubWnd::GetWeaponAnimation(m_Type.Get()), animation(WEAPON_TYPE_SHIELD));
    m_Type->AddEquipment(AppearanceItem("Test_Weapon_Spear").Get());
    // Spear and shield together have a stance of their own. It has to be told apart from the
    // shield alone, which the previous step returned for another weapon.
    EXPECT_EQ(CCreateSovereignAppearanceSubWnd::GetWeaponAnimation(m_Type.Get()),
              animation(WEAPON_TYPE_SPEAR_AND_SHIELD));
}

TEST_F(CreateSovereignAppearanceSubWndTest, ThePickerHandsAnAppliedColourToTheShownPage)
{
    auto* picker = new CColorPickerWnd(&m_Root);
    picker->Hide();
    // These fractions are the bytes 0x10, 0x20 and 0x30, which is why the picker is expected to
    // open on 0xFF102030.
    const float trim[4] = {16.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f, 1.0f};
    m_Type->SetColor(CCreateSovereignAppearanceSubWnd::COLOR_CLOTHING_2, trim);
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_CLOTHES);
    // An applied colour goes to the page that is shown, so it must be visible before the picker is
    // used.
    m_Page->Show();
    ASSERT_FALSE(m_Page->IsHidden(true));

    // The second colour button opens the picker on its swatch's colour.
    COrvanePopupManager manager(&m_Root);
    SetOrvanePopupManager(&manager);
    // The button sets the picker's channel and colours and queues the popup. The manager is not
    // updated here, so the request can still be inspected in its queue.
    m_Page->OnButton(CCreateSovereignAppearanceSubWnd::CONTROL_COLOR_BUTTON_2);
    // The manager is a local of this test, so the global pointer is taken back as soon as the
    // button has been handled.
    SetOrvanePopupManager(nullptr);
    ASSERT_EQ(manager.GetQueueLength(), 1u);
    EXPECT_EQ(manager.GetRequestAt(0).m_PopupId, 9);
    EXPECT_EQ(picker->GetChannelName(), "Secondary");
    EXPECT_EQ(picker->GetNewColor(), 0xFF102030u);
    EXPECT_EQ(picker->GetCurrentColor(), 0xFF102030u);
    picker->SetChannelName("Secondary");
    // Black differs from both the stored trim and the new colour, so a cancel that wrote any of
    // the picker's colours into the type would show up in the next check.
    picker->SetCurrentColor(0xFF000000u);
    picker->SetNewColor(0xFF20A040u);
    // Reads the colour back from the type on each call, not from the swatch, so it tells what was
    // stored and not merely what is displayed.
    const auto trimColour = [this]() {
        float rgba[4];
        m_Type->GetColor(CCreateSovereignAppearanceSubWnd::COLOR_CLOTHING_2, rgba);
        return CCreateSovereignAppearanceSubWnd::ColorToSwatch(rgba[0], rgba[1], rgba[2], rgba[3]);
    };
    picker->Cancel();
    EXPECT_EQ(trimColour(), 0xFF102030u) << "a cancelled pick stores nothing";
    // Set again after the cancel, so that Apply is tested on a known colour whatever closing did
    // to it.
    picker->SetNewColor(0xFF20A040u);
    picker->Apply();
    EXPECT_EQ(trimColour(), 0xFF20A040u);
    EXPECT_EQ(m_Page->GetControl(CCreateSovereignAppearanceSubWnd::CONTROL_COLOR_SWATCH_2)->GetTintColor(),
              0xFF20A040u);
}

TEST_F(CreateSovereignAppearanceSubWndTest, ReleasingTheChoicesLetsGoOfEveryDefinition)
{
    // Packs are deleted at shutdown whoever holds them: the page must hold
    // none by then.
    SmartPtr<COrvaneAnimationPack> pack;
    pack.Attach(FindAnimationPack("Test_Pack_Fits"));
    ASSERT_TRUE(pack);
    // Visits each sub-page in turn so that their rows are made. Rows outlive a change of sub-page,
    // so releasing after visiting one alone would test less.
    for (int32_t page = 1; page <= 4; ++page) {
        m_Page->SetSubPage(page);
    }
    ASSERT_NE(m_Page->FindAnimationPackRow(pack.Get()), nullptr);
    ASSERT_NE(Row("Test_Hair_Long"), nullptr);
    // Must empty the rows kept for the other sub-pages as well as the list in sight, along with
    // the look items and the unit type.
    m_Page->ReleaseChoices();
    EXPECT_EQ(m_Page->FindAnimationPackRow(pack.Get()), nullptr);
    EXPECT_EQ(Row("Test_Hair_Long"), nullptr);
    EXPECT_EQ(m_Page->GetUnitType(), nullptr);
    EXPECT_TRUE(m_Page->GetLookItems().empty());
    EXPECT_EQ(m_Page->GetMainList()->GetEntryCount(), 0u);
    // A later fill makes them again, after released resources the spacers
    // that end the list too.
    m_Page->ReleaseResources();
    // ReleaseChoices dropped the type, so it has to be given again before a sub-page can be
    // filled.
    m_Page->SetUnitType(m_Type.Get());
    m_Page->SetSubPage(CCreateSovereignAppearanceSubWnd::SUBPAGE_BODY);
    EXPECT_TRUE(IsListed("Test_Pack_Fits"));
    const CCustomListBox* list = m_Page->GetMainList();
    // Also keeps the loop's start in range: the count is unsigned, and subtracting 4 from a
    // smaller one would wrap round to a huge index.
    ASSERT_GE(list->GetEntryCount(), 4u);
    for (uint32_t i = list->GetEntryCount() - 4; i < list->GetEntryCount(); ++i) {
        const auto* spacer = dynamic_cast<const CCreateSovereignCategoryEntryWnd*>(list->GetEntry(i));
        ASSERT_NE(spacer, nullptr);
        // Disabled, so that the blank rows closing the list cannot be picked like a real choice.
        EXPECT_TRUE(spacer->IsDisabled());
    }
}

TEST_F(CreateSovereignAppearanceSubWndTest, DeveloperKeysNeedTheCheatSwitch)
{
    // No shell, so no cheat switch: the keys do nothing.
    EXPECT_EQ(OnCreateSovereignKey(m_Page, CCreateSovereignAppearanceSubWnd::KEY_SHOW_ALL, 1), 0);
    EXPECT_EQ(m_Page->IsShowAll(), 0);
    EXPECT_EQ(OnCreateSovereignKey(m_Page, CCreateSovereignAppearanceSubWnd::KEY_IGNORE_MODEL_TYPE, 1), 0);
    EXPECT_EQ(m_Page->IsIgnoreModelType(), 0);
}
