// The sovereign creator's list rows over the install's layouts: a header
// hides its line while disabled; a tick row shows its option, ticks, keeps
// taking the pointer while marked disabled (so its description still
// shows) but ignores the clicks, selects in a single-selection list and
// toggles in a multiple one; an item row draws its background tinted and
// its icon faded to 0.2 while marked disabled, for the unit model type it
// is told, and a texture or pack row its own icon.
#include "game/Screens/FrontEnd/CreateSovereignRows.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MultiLayerPictureFrame.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/UnitTextureDef.h"
#include "game/Screens/FrontEnd/CreateSovereignAppearanceSubWnd.h"
#include "game/Screens/InfoCards/ItemTypeInfoCard.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/InfoCards/TypeInfoCardTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
std::vector<uint32_t> s_CreateSovereignRowsHeard;   // codes the list's owner was told

intptr_t RecordCreateSovereignRowsOwner(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                        uintptr_t /*data*/)
{
    s_CreateSovereignRowsHeard.push_back(GetMWinCode(message));
    return 1;
}

constexpr float CREATE_SOVEREIGN_ROWS_TINT_STEP = 1.0f / 255.0f;

int32_t CountCreateSovereignPaperClicks(const CRecordingPresentation& presentation)
{
    return int32_t(std::count_if(presentation.m_Calls.begin(), presentation.m_Calls.end(),
                                 [](const std::string& call) { return call.find("Click_Paper_") != std::string::npos; }));
}

void ExpectCreateSovereignTint(const SLayerTint& tint, float r, float g, float b, float a)
{
    EXPECT_NEAR(tint.r, r, CREATE_SOVEREIGN_ROWS_TINT_STEP);
    EXPECT_NEAR(tint.g, g, CREATE_SOVEREIGN_ROWS_TINT_STEP);
    EXPECT_NEAR(tint.b, b, CREATE_SOVEREIGN_ROWS_TINT_STEP);
    EXPECT_NEAR(tint.a, a, CREATE_SOVEREIGN_ROWS_TINT_STEP);
}

class CreateSovereignRowsTest : public TypeInfoCardTest
{
protected:
    void SetUp() override
    {
        TypeInfoCardTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // One item whose art differs for the "Slender" model type.
        ReadXml("<GameItemTypes><GameItemTypeArtDef InternalName='Art_Test_Circlet'>"
                "<GameItemTypeModelPack InternalName='Default'><IconFile>Icon_Test_Circlet.png</IconFile>"
                "<TintR>128</TintR><TintG>64</TintG><TintB>0</TintB></GameItemTypeModelPack>"
                "<GameItemTypeModelPack InternalName='Slender'><SupportedUnitModelType>Slender"
                "</SupportedUnitModelType><IconFile>Icon_Test_Circlet_Slender.png</IconFile>"
                "<TintR>0</TintR><TintG>255</TintG><TintB>255</TintB></GameItemTypeModelPack>"
                "</GameItemTypeArtDef>"
                "<GameItemType InternalName='Item_Test_Circlet'><DisplayName>Test Circlet</DisplayName>"
                "<ArtDef>Art_Test_Circlet</ArtDef></GameItemType></GameItemTypes>");
        Item()->OnEndLoadData();
        SetGamePresentation(&m_Presentation);
        m_Owner = new MWin(&m_Top);
        m_Owner->SetSize(1000, 600);
        m_Owner->SetMessageCallback(&RecordCreateSovereignRowsOwner);
        m_List = new CCustomListBox(m_Owner, 1);
        m_List->SetSize(320, 400);
        m_List->SetOwnsEntries(true);
        m_List->SetHoverTracking(true);
        s_CreateSovereignRowsHeard.clear();
    }

    void TearDown() override
    {
        SetGamePresentation(nullptr);
        if (m_Owner != nullptr) {
            m_Owner->DeleteAllChildren();
            delete m_Owner;
        }
        RunDeferredDeletion(1);
        TypeInfoCardTest::TearDown();
    }

    static SmartPtr<CGameItemType> Item()
    {
        SmartPtr<CGameItemType> item;
        item.Attach(FindGameItemType("Item_Test_Circlet", 0));
        EXPECT_TRUE(item);
        return item;
    }

    static SmartPtr<CAbilityBonusOption> Option(const char* name)
    {
        SmartPtr<CAbilityBonusOption> option(new CAbilityBonusOption());
        option->SetKeepAlive(0);
        option->SetInternalName(name, 1);
        option->SetField("DisplayName", name);
        option->SetField("Icon", "Icon_Test_Talent.png");
        return option;
    }

    template <class TRow>
    TRow* Add(TRow* row)
    {
        m_List->AddEntry(row, 0, true);
        m_List->LayoutRows();
        return row;
    }

    static CMultiLayerPictureFrame* Picture(const classEditFieldWin& row, uint32_t control)
    {
        return dynamic_cast<CMultiLayerPictureFrame*>(row.GetControl(control));
    }

    // Both pictures' two layers as the row drew them (the tests run without
    // a resource manager: the tints tell which art was drawn).
    static void ExpectItemLayers(const CCreateSovereignItemEntryWnd& row, float r, float g, float b, float iconAlpha)
    {
        for (uint32_t control :
             {CCreateSovereignItemEntryWnd::CONTROL_IMAGE, CCreateSovereignItemEntryWnd::CONTROL_IMAGE2}) {
            SCOPED_TRACE(control);
            CMultiLayerPictureFrame* picture = Picture(row, control);
            ASSERT_NE(picture, nullptr);
            ASSERT_EQ(picture->GetNumLayers(), 2u);
            ExpectCreateSovereignTint(picture->GetLayerTint(0), r, g, b, 1.0f);
            ExpectCreateSovereignTint(picture->GetLayerTint(1), 1.0f, 1.0f, 1.0f, iconAlpha);
        }
    }

    // A press on the row's tick box as the box reports it to the row.
    static intptr_t PressTick(CCreateSovereignCheckboxEntryWnd& row)
    {
        return row.HandleMessage(&row,
                                 MakeMWinMessage(MWIN_BUTTON_CLICKED, CCreateSovereignCheckboxEntryWnd::CONTROL_CHECKBOX),
                                 0, 0);
    }

    CRecordingPresentation m_Presentation;
    MWin* m_Owner = nullptr;
    CCustomListBox* m_List = nullptr;   // the owner's child; owns its rows
};
} // namespace

TEST_F(CreateSovereignRowsTest, EachRowBuildsFromItsLayoutAndTakesTheSizeOfItsBack)
{
    CTestLog log;
    auto* header = Add(new CCreateSovereignCategoryEntryWnd(m_List));
    auto* tick = Add(new CCreateSovereignCheckboxEntryWnd(m_List));
    SmartPtr<CGameItemType> item = Item();
    auto* tile = Add(new CCreateSovereignItemEntryWnd(m_List, item.Get()));
    const std::vector<std::pair<const classEditFieldWin*, size_t>> rows = {{header, 3}, {tick, 5}, {tile, 4}};
    for (const auto& [row, controls] : rows) {
        SCOPED_TRACE(row->GetName());
        for (uint32_t index = 0; index < controls; ++index) {
            EXPECT_NE(row->GetControl(index), nullptr) << index;
        }
        const MWin* back = row->GetControl(0);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(row->GetWidth(), back->GetWidth());
        EXPECT_EQ(row->GetHeight(), back->GetHeight());
    }
    // The help button is hidden, the item's tick shows only when ticked.
    EXPECT_TRUE(tick->IsControlHidden(CCreateSovereignCheckboxEntryWnd::CONTROL_HELP));
    EXPECT_TRUE(tile->IsControlHidden(CCreateSovereignItemEntryWnd::CONTROL_CHECKBOX));
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
}

// A spacer is a disabled header: the line goes with the title.
TEST_F(CreateSovereignRowsTest, AHeaderHidesItsLineWhileDisabled)
{
    auto* header = Add(new CCreateSovereignCategoryEntryWnd(m_List));
    header->SetText("Weapons");
    EXPECT_STREQ(header->GetStaticText(CCreateSovereignCategoryEntryWnd::CONTROL_TITLE), "Weapons");
    header->SetText(nullptr);
    EXPECT_STREQ(header->GetStaticText(CCreateSovereignCategoryEntryWnd::CONTROL_TITLE), "Weapons");
    EXPECT_FALSE(header->IsControlHidden(CCreateSovereignCategoryEntryWnd::CONTROL_LINE));
    header->SetDisabled(true, true);
    EXPECT_TRUE(header->IsDisabled());
    EXPECT_TRUE(header->IsControlHidden(CCreateSovereignCategoryEntryWnd::CONTROL_LINE));
    header->SetDisabled(false, false);
    EXPECT_FALSE(header->IsControlHidden(CCreateSovereignCategoryEntryWnd::CONTROL_LINE));
}

// The title and icon follow the option (a new one replaces the old); the
// box shows the tick as its checked look.
TEST_F(CreateSovereignRowsTest, ATickRowShowsItsOptionAndTick)
{
    auto* row = Add(new CCreateSovereignCheckboxEntryWnd(m_List));
    SmartPtr<CAbilityBonusOption> first = Option("Champion_History_Test_Scholar");
    SmartPtr<CAbilityBonusOption> second = Option("Champion_History_Test_Soldier");
    row->SetOption(first.Get());
    row->SetOption(second.Get());
    EXPECT_EQ(row->GetOption(), second.Get());
    EXPECT_STREQ(row->GetStaticText(CCreateSovereignCheckboxEntryWnd::CONTROL_TITLE),
                 "Champion_History_Test_Soldier");
    auto* box = dynamic_cast<PushButton*>(row->GetControl(CCreateSovereignCheckboxEntryWnd::CONTROL_CHECKBOX));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->HasHoverImage()) << "a tick box keeps its tick under the pointer";
    row->SetTicked(1);
    EXPECT_EQ(row->IsTicked(), 1);
    EXPECT_TRUE(box->IsCheckedOrHighlighted());
    EXPECT_EQ(box->GetImageState(), 2);
    row->SetTicked(0);
    EXPECT_FALSE(box->IsCheckedOrHighlighted());
    EXPECT_EQ(box->GetImageState(), 1);
    row->SetOption(nullptr);
    EXPECT_EQ(row->GetOption(), nullptr);
    EXPECT_STREQ(row->GetStaticText(CCreateSovereignCheckboxEntryWnd::CONTROL_TITLE), "");
}

// Marked disabled: the box is tinted, clicks select nothing and make no
// sound, yet the row window stays enabled and the pointer makes it hot.
TEST_F(CreateSovereignRowsTest, ADisabledTickRowIgnoresClicksButStillBecomesHot)
{
    auto* row = Add(new CCreateSovereignCheckboxEntryWnd(m_List));
    SmartPtr<CAbilityBonusOption> option = Option("Champion_Talent_Test_Strong");
    row->SetOption(option.Get());
    row->SetDisabled(true, true);
    EXPECT_EQ(row->IsMarkedDisabled(), 1);
    EXPECT_FALSE(row->IsDisabled());
    const MWin* box = row->GetControl(CCreateSovereignCheckboxEntryWnd::CONTROL_CHECKBOX);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTintColor(), CCreateSovereignCheckboxEntryWnd::DISABLED_TINT);

    EXPECT_EQ(PressTick(*row), 1);
    const uint32_t titleClick =
        MakeMWinMessage(0x8036, CCreateSovereignCheckboxEntryWnd::CONTROL_TITLE);
    EXPECT_EQ(row->HandleMessage(row, titleClick, 0, 0), 1);
    EXPECT_EQ(m_List->GetSelectedEntry(), nullptr);
    EXPECT_EQ(CountCreateSovereignPaperClicks(m_Presentation), 0);

    // The pointer over the row as the list routes it: over its title.
    m_List->CallMessageCallback(MakeMWinMessage(MWIN_MOUSE_MOVE, m_List->GetId()), 0,
                                PackGuiPoint(row->GetX() + 60, row->GetY() + 14));
    EXPECT_EQ(m_List->GetHotEntry(), row);

    // Enabled again, the box loses its tint and a click selects.
    row->SetDisabled(false, false);
    EXPECT_EQ(box->GetTintColor(), 0xFFFFFFFFu);
    EXPECT_EQ(PressTick(*row), 1);
    EXPECT_EQ(m_List->GetSelectedEntry(), row);
    EXPECT_EQ(CountCreateSovereignPaperClicks(m_Presentation), 1);
    EXPECT_NE(std::find(s_CreateSovereignRowsHeard.begin(), s_CreateSovereignRowsHeard.end(),
                        CCustomListBoxEntry::MSG_SELECTED),
              s_CreateSovereignRowsHeard.end());
}

// A disabled row window never becomes hot (answer 0); an enabled one does.
TEST_F(CreateSovereignRowsTest, OnlyAnEnabledRowWindowTakesTheHover)
{
    auto* tick = Add(new CCreateSovereignCheckboxEntryWnd(m_List));
    auto* tile = Add(new CCreateSovereignItemEntryWnd(m_List, Item().Get()));
    const uint32_t hover = MakeMWinMessage(MWIN_HOVER, 0);
    for (CCustomListBoxEntry* row : std::vector<CCustomListBoxEntry*>{tick, tile}) {
        SCOPED_TRACE(row->GetName());
        m_List->SetHotEntry(nullptr, false);
        row->CCustomListBoxEntry::SetDisabled(true, false);
        EXPECT_EQ(row->HandleMessage(row, hover, 0, 0), 0);
        EXPECT_EQ(m_List->GetHotEntry(), nullptr);
        row->CCustomListBoxEntry::SetDisabled(false, false);
        EXPECT_EQ(row->HandleMessage(row, hover, 0, 0), 1);
        EXPECT_EQ(m_List->GetHotEntry(), row);
    }
}

// A single-selection list selects the pressed row again and again; a list
// of several selections toggles it, leaving the other rows selected.
TEST_F(CreateSovereignRowsTest, APressSelectsInASingleListAndTogglesInAMultipleOne)
{
    struct SCase
    {
        const char* name;
        uint32_t flags;
        bool selectedAfterSecondPress;
        bool otherStaysSelected;
    };
    const SCase cases[] = {
        {"single selection", 0, true, false},
        {"several selections", CCustomListBox::SELECT_MULTIPLE, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_List->RemoveAllEntries();
        m_List->SetSelectionFlags(c.flags);
        auto* other = Add(new CCreateSovereignCheckboxEntryWnd(m_List));
        auto* row = Add(new CCreateSovereignCheckboxEntryWnd(m_List));
        EXPECT_EQ(PressTick(*other), 1);
        EXPECT_EQ(PressTick(*row), 1);
        EXPECT_TRUE(row->IsSelected());
        EXPECT_EQ(other->IsSelected(), c.otherStaysSelected);
        EXPECT_EQ(PressTick(*row), 1);
        EXPECT_EQ(row->IsSelected(), c.selectedAfterSecondPress);
    }
}

// The help button opens nothing without a definition and never selects.
TEST_F(CreateSovereignRowsTest, TheHelpButtonNeverSelectsTheRow)
{
    auto* row = Add(new CCreateSovereignCheckboxEntryWnd(m_List));
    EXPECT_EQ(row->HandleMessage(row, MakeMWinMessage(MWIN_BUTTON_CLICKED, CCreateSovereignCheckboxEntryWnd::CONTROL_HELP),
                                 0, 0),
              1);
    EXPECT_EQ(m_List->GetSelectedEntry(), nullptr);
    EXPECT_EQ(CountCreateSovereignPaperClicks(m_Presentation), 0);
    // Anything else is the list's.
    EXPECT_EQ(row->HandleMessage(row, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, 0), 0);
}

// The background tinted with the art's colour and opaque, the icon white;
// marked disabled the icon fades to 0.2 and back; a model type with its own
// art draws that art.
TEST_F(CreateSovereignRowsTest, AnItemRowFadesItsIconWhileDisabledAndFollowsTheModelType)
{
    CTestLog log;
    SmartPtr<CGameItemType> item = Item();
    auto* row = Add(new CCreateSovereignItemEntryWnd(m_List, item.Get()));
    EXPECT_EQ(row->GetItemType(), item.Get());
    ExpectItemLayers(*row, 128.0f / 255.0f, 64.0f / 255.0f, 0.0f, 1.0f);

    row->SetDisabled(true, true);
    EXPECT_EQ(row->IsMarkedDisabled(), 1);
    EXPECT_FALSE(row->IsDisabled()) << "the row window stays enabled";
    ExpectItemLayers(*row, 128.0f / 255.0f, 64.0f / 255.0f, 0.0f,
                     CCreateSovereignItemEntryWnd::DISABLED_ICON_ALPHA);

    row->SetUnitModelType("Slender");
    ExpectItemLayers(*row, 0.0f, 1.0f, 1.0f,
                     CCreateSovereignItemEntryWnd::DISABLED_ICON_ALPHA);
    row->SetDisabled(false, false);
    ExpectItemLayers(*row, 0.0f, 1.0f, 1.0f, 1.0f);

    // Both pictures carry the item's card.
    for (uint32_t control :
         {CCreateSovereignItemEntryWnd::CONTROL_IMAGE, CCreateSovereignItemEntryWnd::CONTROL_IMAGE2}) {
        SmartPtr<CToolTipData> tip;
        tip.Attach(row->GetControl(control)->GetToolTipData());
        EXPECT_NE(dynamic_cast<CItemTypeInfoCard*>(tip.Get()), nullptr) << control;
    }
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
}

// A disabled item row still becomes hot under the pointer: the appearance
// page shows what the unaffordable choice would cost.
TEST_F(CreateSovereignRowsTest, ADisabledItemRowStillBecomesHotUnderThePointer)
{
    auto* row = Add(new CCreateSovereignItemEntryWnd(m_List, Item().Get()));
    row->SetDisabled(true, true);
    // Over its picture, as the list routes the pointer.
    m_List->CallMessageCallback(MakeMWinMessage(MWIN_MOUSE_MOVE, m_List->GetId()), 0,
                                PackGuiPoint(row->GetX() + 20, row->GetY() + 20));
    EXPECT_EQ(m_List->GetHotEntry(), row);
}

// The tick shows, selected, only while ticked.
TEST_F(CreateSovereignRowsTest, AnItemRowShowsItsTickOnlyWhileTicked)
{
    auto* row = Add(new CCreateSovereignItemEntryWnd(m_List, Item().Get()));
    auto* tick = dynamic_cast<PushButton*>(row->GetControl(CCreateSovereignItemEntryWnd::CONTROL_CHECKBOX));
    ASSERT_NE(tick, nullptr);
    row->SetTicked(1);
    EXPECT_EQ(row->IsTicked(), 1);
    EXPECT_FALSE(tick->IsHidden(false));
    EXPECT_TRUE(tick->IsCheckedOrHighlighted());
    row->SetTicked(0);
    EXPECT_TRUE(tick->IsHidden(false));
    EXPECT_FALSE(tick->IsCheckedOrHighlighted());
}

// A texture or pack row shows the definition's icon on one untinted layer
// of both pictures and holds only that definition.
TEST_F(CreateSovereignRowsTest, TextureAndPackRowsShowTheirDefinitionsIcon)
{
    SmartPtr<CUnitSkinTextureDef> skin(new CUnitSkinTextureDef());
    SmartPtr<CUnitEyeTextureDef> eyes(new CUnitEyeTextureDef());
    SmartPtr<COrvaneAnimationPack> pack(new COrvaneAnimationPack());
    skin->SetKeepAlive(0);
    eyes->SetKeepAlive(0);
    pack->SetKeepAlive(0);
    skin->SetField("Icon", "Icon_Test_Skin.png");
    eyes->SetField("Icon", "Icon_Test_Eyes.png");
    pack->SetField("Icon", "Icon_Test_Pack.png");
    auto* skinRow = Add(new CCreateSovereignItemEntryWnd(m_List, skin.Get()));
    auto* eyeRow = Add(new CCreateSovereignItemEntryWnd(m_List, eyes.Get()));
    auto* packRow = Add(new CCreateSovereignItemEntryWnd(m_List, pack.Get()));
    EXPECT_EQ(skinRow->GetSkinTexture(), skin.Get());
    EXPECT_EQ(eyeRow->GetEyeTexture(), eyes.Get());
    EXPECT_EQ(packRow->GetAnimationPack(), pack.Get());
    EXPECT_EQ(skinRow->GetItemType(), nullptr);
    EXPECT_EQ(packRow->GetSkinTexture(), nullptr);
    for (CCreateSovereignItemEntryWnd* row : {skinRow, eyeRow, packRow}) {
        // Marking the row disabled changes nothing on its icon.
        row->SetDisabled(true, true);
        for (uint32_t control :
             {CCreateSovereignItemEntryWnd::CONTROL_IMAGE, CCreateSovereignItemEntryWnd::CONTROL_IMAGE2}) {
            CMultiLayerPictureFrame* picture = Picture(*row, control);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->GetNumLayers(), 2u);
            ExpectCreateSovereignTint(picture->GetLayerTint(0), 1.0f, 1.0f, 1.0f, 1.0f);
        }
    }
}

// The mouse button down on an item row is the start of a drag onto the
// preview: the appearance page remembers the row; without the page the
// drag is still taken.
TEST_F(CreateSovereignRowsTest, ADragStartOnAnItemRowIsRememberedByTheAppearancePage)
{
    auto* row = Add(new CCreateSovereignItemEntryWnd(m_List, Item().Get()));
    const uint32_t drag = MakeMWinMessage(MWIN_DRAG_START, 0);
    EXPECT_EQ(row->HandleMessage(row, drag, 0, 0), 1);
    auto* page = new CCreateSovereignAppearanceSubWnd();
    // As the list routes it: the button down over the row's picture.
    m_List->CallMessageCallback(MakeMWinMessage(MWIN_DRAG_START, m_List->GetId()), 0,
                                PackGuiPoint(row->GetX() + 20, row->GetY() + 20));
    EXPECT_EQ(page->GetDraggedRow(), row);
    page->SetDraggedRow(nullptr);
    page->DeleteAllChildren();
    delete page;
}
