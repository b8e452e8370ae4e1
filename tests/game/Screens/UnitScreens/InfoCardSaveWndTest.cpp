// The unit card editor over a live headless game on the null device, with
// the install's layout and sample data (the human bodies' two cloth poses,
// two card backgrounds): what opening a design, a sovereign and a shown
// unit builds, the strips and the picture they change, the six stats and
// the costs, and what Save and Cancel leave on the type.
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/GUI/ToolTipData.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/InfoCardBackground.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnUnitPlacement.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Screens/UnitScreens/InfoCardSavePoseEntryWnd.h"
#include "game/Screens/UnitScreens/InfoCardSaveWndMessageData.h"
#include "game/Screens/UnitScreens/UnitSceneViewSettings.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Editor = CInfoCardSaveWnd;

constexpr uint32_t CARD_TEST_MSG_BUTTON = 0x8020;
constexpr int32_t CLOTH_POSE = 11;
// What the player types: Latin-1 codes, as the shell hands them over.
constexpr const char* TYPED_NAME = "Ash & Ember \xE9";
constexpr const char* TYPED_NAME_UTF8 = "Ash & Ember \xC3\xA9";

// A payload that counts its answers; the sovereign creation's shows no
// costs.
class CCountingCardPayload : public CInfoCardSaveWndMessageData
{
public:
    CCountingCardPayload(CPlayer* player, CUnitType* type, CUnit* unit, bool showsCosts = true)
        : CInfoCardSaveWndMessageData(player, type, unit), m_ShowsCosts(showsCosts)
    {
    }
    bool ShowsCosts() const override { return m_ShowsCosts; }
    void OnResult(MWin* window, int32_t result) override
    {
        ++m_Results;
        m_LastResult = result;
        m_LastWindow = window;
    }

    int m_Results = 0;
    int32_t m_LastResult = -1;
    MWin* m_LastWindow = reinterpret_cast<MWin*>(1);

private:
    bool m_ShowsCosts;
};

// The card's state as the type holds it.
struct SCardState
{
    std::string displayName;
    std::string unitDisplayName;
    std::string creator;
    int32_t pose = 0;
    const CInfoCardBackground* background = nullptr;
    int32_t flipped = 0;

    static SCardState Of(const CUnitType& type)
    {
        return {type.GetDisplayName(), type.GetUnitDisplayName(), type.GetCreatorFactionName(),
                type.GetClothPoseIndex(), type.GetInfoCardBackground(), type.GetInfoCardBackgroundFlipped()};
    }
    bool operator==(const SCardState&) const = default;
};

class InfoCardSaveWndTest : public CMainScreenPanelTest
{
protected:
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const std::string english = std::string(GetTestDataDir()) + "/Data/English/";
        GetStringTableManager().LoadFile((english + "InfoCardSaveWnd.str").c_str());
        m_Editor = new Editor(&m_Root);
        m_Editor->LoadResources();
        for (int pass = 0; pass < 50 && m_Editor->PollResources() == 0; ++pass) {
            DeliverQueuedEvents();
        }
        ASSERT_NE(m_Editor->PollResources(), 0);
        m_Editor->Initialize();
        ASSERT_NE(m_Editor->GetCardView(), nullptr);
        ASSERT_NE(m_Editor->GetPoseList(), nullptr);
        ASSERT_NE(m_Editor->GetBackgroundList(), nullptr);
        ASSERT_NE(m_Editor->GetCostGrid(), nullptr);
        m_Root.SetSize(1024, 768);
        m_Root.Show();
    }

    void TearDown() override
    {
        if (m_Editor != nullptr) {
            m_Editor->ReleaseResources();
        }
        m_Payload.Reset();
        m_Design.Reset();
        CMainScreenPanelTest::TearDown();
    }

    CPlayer* Local() const { return m_World->GetPlayer(m_Local); }

    // A design on the female body, in no registry, as the design page makes
    // one: the first background and pose stored.
    CUnitType* MakeDesign(const char* name = "CardTest_Design")
    {
        SmartPtr<CUnitType> body;
        body.Attach(FindUnitTypeByName("Human_Female"));
        EXPECT_TRUE(body);
        m_Design.Reset(new CUnitType(body.Get()));
        m_Design->SetKeepAlive(0);
        m_Design->SetInternalName(name, 1);
        m_Design->SetDisplayName("Unnamed Design");
        SmartPtr<CInfoCardBackground> first;
        first.Attach(GetInfoCardBackgroundByIndex(0));
        m_Design->ChooseInfoCardBackground(first.Get());
        return m_Design.Get();
    }

    // The editor opened as the design page opens it, and shown.
    void Open(CUnitType* type, CUnit* unit = nullptr, bool showsCosts = true)
    {
        m_Payload.Reset(new CCountingCardPayload(Local(), type, unit, showsCosts));
        m_Editor->SetMessageData(m_Payload.Get());
        m_Editor->BringToFront(true);
        m_Editor->Show();
    }

    intptr_t Press(uint32_t control)
    {
        return m_Editor->HandleMessage(m_Editor, (CARD_TEST_MSG_BUTTON << 16) | control, 0, 0);
    }

    // The row chosen as a click chooses it: selected with notification.
    static void Choose(CCustomListBox* list, uint32_t index)
    {
        ASSERT_LT(index, list->GetEntryCount());
        list->SetSelectedEntry(list->GetEntry(index), true, false);
    }

    // The name field emptied, then the name typed key by key.
    void TypeName(const char* latin1)
    {
        auto* field = dynamic_cast<EntryField*>(m_Editor->GetControl(Editor::CONTROL_NAME));
        ASSERT_NE(field, nullptr);
        field->SetText("");
        for (const char* c = latin1; *c != '\0'; ++c) {
            field->HandleKey(uint32_t(uint8_t(*c)));
        }
    }

    std::string Text(uint32_t control) const
    {
        const char* text = m_Editor->GetStaticText(control);
        return text != nullptr ? text : "";
    }

    Editor* m_Editor = nullptr;   // a child of m_Root
    SmartPtr<CCountingCardPayload> m_Payload;
    SmartPtr<CUnitType> m_Design;
};
} // namespace

// A design opens on a card unit of a working copy of the design, made for
// the picture alone: in no list of the world, owned by the designer. The
// name field shows the design's name, the strips its pack's two poses and
// every background, with the stored ones chosen; the picture stands in the
// card's cut-scene, in the chosen pose.
TEST_F(InfoCardSaveWndTest, ADesignOpensOnACardUnitOfAWorkingCopy)
{
    CUnitType* design = MakeDesign();
    design->SetClothPoseIndex(1);
    const size_t unitsBefore = m_World->Units.size();
    Open(design);

    CUnit* card = m_Editor->GetCardUnit();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(m_Editor->GetUnitType(), design);
    ASSERT_NE(m_Editor->GetCardType(), nullptr);
    EXPECT_NE(m_Editor->GetCardType(), design);
    EXPECT_EQ(card->GetUnitType(), m_Editor->GetCardType());
    EXPECT_STREQ(m_Editor->GetCardType()->GetInternalName(), design->GetInternalName());
    EXPECT_EQ(card->GetName(), Editor::CARD_UNIT_NAME);
    EXPECT_EQ(card->GetObjectID(), -1);
    EXPECT_EQ(card->GetOwner(), m_Local);
    EXPECT_EQ(m_World->Units.size(), unitsBefore);

    EXPECT_STREQ(m_Editor->GetEnteredName(), "Unnamed Design");
    CCustomListBox* poses = m_Editor->GetPoseList();
    ASSERT_EQ(poses->GetEntryCount(), 2u);
    auto* guard = dynamic_cast<CInfoCardSavePoseEntryWnd*>(poses->GetEntry(1));
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->GetEntryId(), 1);
    EXPECT_EQ(guard->GetPicture(0), "Pose_Human_OnGuard.png");
    EXPECT_FLOAT_EQ(guard->GetCameraPosition()[0], 25.0f);
    EXPECT_NEAR(guard->GetFieldOfView(), 40.0f * 3.1415927f / 180.0f, 1e-5f);
    EXPECT_EQ(poses->GetSelectedEntry(), guard);
    EXPECT_EQ(m_Editor->GetBackgroundList()->GetEntryCount(), uint32_t(GetInfoCardBackgroundCount()));
    EXPECT_EQ(m_Editor->GetBackgroundList()->GetSelectedEntry(), m_Editor->GetBackgroundList()->GetEntry(0));

    CUnitSceneViewWindow* view = m_Editor->GetCardView();
    EXPECT_EQ(view->GetUnit(), card);
    EXPECT_EQ(view->GetCutSceneName(), INFO_CARD_CUT_SCENE);
    EXPECT_EQ(view->GetAnimationType(), CLOTH_POSE);
    EXPECT_EQ(view->GetAnimationIndex(), 1);
    float target[3];
    float position[3];
    float fieldOfView = 0.0f;
    view->GetCamera(target, position, &fieldOfView);
    EXPECT_TRUE(view->IsCameraSet());
    EXPECT_FLOAT_EQ(position[2], 110.0f);
    EXPECT_FLOAT_EQ(target[1], 55.0f);
}

// A stored pose the pack lacks, and a type without a background, give way
// to the first row of each strip: the card then shows what exists.
TEST_F(InfoCardSaveWndTest, AStoredChoiceTheStripsLackFallsToTheirFirstRow)
{
    CUnitType* design = MakeDesign();
    design->SetClothPoseIndex(7);
    design->ChooseInfoCardBackground(nullptr);
    Open(design);
    EXPECT_EQ(m_Editor->GetPoseList()->GetSelectedEntry(), m_Editor->GetPoseList()->GetEntry(0));
    EXPECT_EQ(m_Editor->GetCardType()->GetClothPoseIndex(), 0);
    SmartPtr<CInfoCardBackground> first;
    first.Attach(GetInfoCardBackgroundByIndex(0));
    EXPECT_EQ(m_Editor->GetCardType()->GetInfoCardBackground(), first.Get());
    EXPECT_EQ(m_Editor->GetCardView()->GetAnimationIndex(), 0);
    // The type itself is not touched by opening.
    EXPECT_EQ(design->GetClothPoseIndex(), 7);
    EXPECT_EQ(design->GetInfoCardBackground(), nullptr);
}

// Moves are the move points (eighths) over 8, the magnitude rounded up and
// the sign kept; the card shows the card unit's so.
TEST_F(InfoCardSaveWndTest, MovesShowTheMovePointsOverEightRoundedUp)
{
    struct SCase
    {
        int32_t points;
        const char* shown;
    };
    const SCase cases[] = {{16, "2"}, {9, "2"}, {8, "1"}, {1, "1"}, {0, "0"}, {-1, "-1"}, {-9, "-2"}, {-16, "-2"}};
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.points);
        EXPECT_EQ(Editor::FormatMovePoints(test.points), test.shown);
    }

    Open(MakeDesign());
    EXPECT_EQ(Text(Editor::CONTROL_MOVES_VALUE), "2");
    EXPECT_EQ(Text(Editor::CONTROL_HIT_POINTS_VALUE),
              m_Editor->GetCardUnit()->FormatUnitStat("UnitStat_HitPoints", nullptr));
    m_Editor->GetCardUnit()->SetStoredStat("UnitStat_Moves", 1.125f);
    m_Editor->Refresh();
    EXPECT_EQ(Text(Editor::CONTROL_MOVES_VALUE), "2");
}

// Each of the six stats carries the card unit's breakdown card on its
// title, value and icon; the fixed titles are the stats' short names.
TEST_F(InfoCardSaveWndTest, EveryStatCarriesItsBreakdownCard)
{
    Open(MakeDesign());
    for (uint32_t control = Editor::CONTROL_MOVES_TITLE; control <= Editor::CONTROL_SIGHT_IMAGE; ++control) {
        SCOPED_TRACE(Editor::GetControlNames()[control]);
        MWin* window = m_Editor->GetControl(control);
        ASSERT_NE(window, nullptr);
        SmartPtr<CToolTipData> card;
        card.Attach(window->GetToolTipData());
        EXPECT_TRUE(card);
    }
    EXPECT_EQ(Text(Editor::CONTROL_HIT_POINTS_TITLE), GetUnitStatShortName("UnitStat_HitPoints"));
}

// The cost panel shows for a design, a row with the resource's name as
// tooltip for each resource of its training costs (the sword's gold and
// metal), in the resources' order; it hides for a sovereign being created,
// and the next design shows it again.
TEST_F(InfoCardSaveWndTest, ASovereignsCardHasNoCostPanel)
{
    CUnitType* design = MakeDesign();
    SmartPtr<CGameItemType> sword;
    sword.Attach(FindGameItemType("Item_IronShortsword", 0));
    ASSERT_TRUE(sword);
    design->AddEquipment(sword.Get());
    Open(design);
    EXPECT_FALSE(m_Editor->IsControlHidden(Editor::CONTROL_COST_BACK));
    std::vector<std::string> resources;
    CCustomListBox* costs = m_Editor->GetCostGrid();
    for (uint32_t i = 0; i < costs->GetEntryCount(); ++i) {
        auto* row = dynamic_cast<CInfoCardShortStatEntryWnd*>(costs->GetEntry(i));
        ASSERT_NE(row, nullptr);
        EXPECT_STRNE(row->GetStaticText(CInfoCardShortStatEntryWnd::CONTROL_VALUE), "0");
        SmartPtr<CToolTipData> tip;
        tip.Attach(row->GetControl(CInfoCardShortStatEntryWnd::CONTROL_VALUE)->GetToolTipData());
        ASSERT_TRUE(tip);
        resources.push_back(tip->GetText());
    }
    EXPECT_EQ(resources, (std::vector<std::string>{"Gold", "Metal"}));
    // Priced without a city, the items' costs take the designer's own
    // training abilities.
    const std::string gold = costs->GetEntry(0)->GetStaticText(CInfoCardShortStatEntryWnd::CONTROL_VALUE);
    SmartPtr<CPlayerAbilityType> ability;
    ability.Attach(FindOrCreatePlayerAbilityType("A_Training_Gold"));
    ASSERT_TRUE(ability);
    ASSERT_EQ(Local()->AdjustAbility("A_Training_Gold", -50.0f), 1);
    m_Editor->Refresh();
    EXPECT_LT(std::stoi(costs->GetEntry(0)->GetStaticText(CInfoCardShortStatEntryWnd::CONTROL_VALUE)),
              std::stoi(gold));
    Open(design, nullptr, false);
    EXPECT_TRUE(m_Editor->IsControlHidden(Editor::CONTROL_COST_BACK));
    EXPECT_TRUE(m_Editor->IsControlHidden(Editor::CONTROL_COST_GRID));
    Open(design);
    EXPECT_FALSE(m_Editor->IsControlHidden(Editor::CONTROL_COST_BACK));
}

// Flip mirrors the working copy's background and rebuilds the picture;
// twice restores it. The type keeps its flag until Save.
TEST_F(InfoCardSaveWndTest, FlippingTwiceRestoresTheFlag)
{
    CUnitType* design = MakeDesign();
    Open(design);
    CUnitSceneViewWindow* view = m_Editor->GetCardView();
    const uint32_t stages = view->GetRebuildCounts().stages;
    EXPECT_EQ(Press(Editor::CONTROL_FLIP), 1);
    EXPECT_EQ(m_Editor->GetCardType()->GetInfoCardBackgroundFlipped(), 1);
    EXPECT_EQ(design->GetInfoCardBackgroundFlipped(), 0);
    EXPECT_GT(view->GetRebuildCounts().stages, stages);
    Press(Editor::CONTROL_FLIP);
    EXPECT_EQ(m_Editor->GetCardType()->GetInfoCardBackgroundFlipped(), 0);
}

// Another background becomes the copy's and rebuilds the picture with the
// current pose; the same one chosen again changes nothing; a pose row sets
// the pose and its camera.
TEST_F(InfoCardSaveWndTest, ChoosingARowChangesTheCardOnly)
{
    ASSERT_GE(GetInfoCardBackgroundCount(), 2);
    CUnitType* design = MakeDesign();
    Open(design);
    CUnitSceneViewWindow* view = m_Editor->GetCardView();
    SmartPtr<CInfoCardBackground> second;
    second.Attach(GetInfoCardBackgroundByIndex(1));

    Choose(m_Editor->GetBackgroundList(), 1);
    EXPECT_EQ(m_Editor->GetCardType()->GetInfoCardBackground(), second.Get());
    EXPECT_STREQ(m_Editor->GetCardType()->GetInfoCardBackgroundName(), second->GetInternalName());
    const uint32_t stages = view->GetRebuildCounts().stages;
    m_Editor->ApplySelection(m_Editor->GetBackgroundList());
    EXPECT_EQ(view->GetRebuildCounts().stages, stages) << "the same background again rebuilds nothing";

    Choose(m_Editor->GetPoseList(), 1);
    EXPECT_EQ(m_Editor->GetCardType()->GetClothPoseIndex(), 1);
    EXPECT_EQ(view->GetAnimationIndex(), 1);
    EXPECT_EQ(view->GetAnimationType(), CLOTH_POSE);
    float target[3];
    float position[3];
    float fieldOfView = 0.0f;
    view->GetCamera(target, position, &fieldOfView);
    EXPECT_FLOAT_EQ(position[0], 25.0f);

    EXPECT_NE(design->GetInfoCardBackground(), second.Get());
    EXPECT_EQ(design->GetClothPoseIndex(), 0);
}

// Cancel after a new pose, background, flip and name: the type is as it
// was, the payload goes unanswered and the editor lets go of the card.
TEST_F(InfoCardSaveWndTest, CancelLeavesTheTypeAsItWas)
{
    CUnitType* design = MakeDesign();
    const SCardState before = SCardState::Of(*design);
    Open(design);
    Choose(m_Editor->GetPoseList(), 1);
    Choose(m_Editor->GetBackgroundList(), 1);
    Press(Editor::CONTROL_FLIP);
    TypeName(TYPED_NAME);

    EXPECT_EQ(Press(Editor::CONTROL_CANCEL), 1);
    EXPECT_EQ(SCardState::Of(*design), before);
    EXPECT_EQ(m_Payload->m_Results, 0);
    EXPECT_EQ(m_Editor->GetPayload(), nullptr);
    EXPECT_EQ(m_Editor->GetCardUnit(), nullptr);
    EXPECT_TRUE(m_Editor->IsHidden(false));
}

// Save writes the typed name (both names), the pose, the background and
// the flip onto the type and stamps the designer's faction; then it hides
// and answers the payload once with 0.
TEST_F(InfoCardSaveWndTest, SaveAppliesTheCardToTheType)
{
    CUnitType* design = MakeDesign();
    Open(design);
    Choose(m_Editor->GetPoseList(), 1);
    Choose(m_Editor->GetBackgroundList(), 1);
    Press(Editor::CONTROL_FLIP);
    TypeName(TYPED_NAME);
    EXPECT_STREQ(m_Editor->GetEnteredName(), TYPED_NAME_UTF8);

    EXPECT_EQ(Press(Editor::CONTROL_SAVE), 1);
    SmartPtr<CInfoCardBackground> second;
    second.Attach(GetInfoCardBackgroundByIndex(1));
    const SCardState expected{TYPED_NAME_UTF8, TYPED_NAME_UTF8, Local()->GetFactionInternalName(), 1, second.Get(),
                              1};
    EXPECT_EQ(SCardState::Of(*design), expected);
    EXPECT_STREQ(design->GetInfoCardBackgroundName(), second->GetInternalName());
    EXPECT_EQ(m_Payload->m_Results, 1);
    EXPECT_EQ(m_Payload->m_LastResult, 0);
    EXPECT_EQ(m_Payload->m_LastWindow, nullptr);
    EXPECT_TRUE(m_Editor->IsHidden(false));
    EXPECT_EQ(m_Editor->GetPayload(), nullptr);
    EXPECT_EQ(m_Editor->GetCardUnit(), nullptr);
    // A second Save of the hidden editor answers nobody.
    Press(Editor::CONTROL_SAVE);
    EXPECT_EQ(m_Payload->m_Results, 1);
}

// From the lore book: a unit of the world. Its card figure is a champion
// for a champion, wearing the same items in the same animation pack; Save
// renames the unit through the world's rename event and leaves the
// registered type's creator as it was.
TEST_F(InfoCardSaveWndTest, AShownUnitIsRenamedThroughTheEvent)
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(Local()->GetSovereign());
    ASSERT_TRUE(sovereign);
    ASSERT_TRUE(sovereign->IsChampion());
    CUnitType* type = sovereign->GetUnitType();
    ASSERT_NE(type, nullptr);
    const std::string creator = type->GetCreatorFactionName();
    Open(nullptr, sovereign.Get());

    EXPECT_EQ(m_Editor->GetUnitType(), type);
    auto* card = dynamic_cast<CChampion*>(m_Editor->GetCardUnit());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetName(), Editor::CARD_CHAMPION_NAME);
    EXPECT_EQ(card->GetAnimationPackName(), sovereign->GetAnimationPackName());
    std::vector<CGameItemType*> worn;
    std::vector<CGameItemType*> shown;
    sovereign->GetEquippedItemTypes(worn);
    card->GetEquippedItemTypes(shown);
    EXPECT_EQ(shown, worn);
    for (CGameItemType* item : worn) {
        item->Release();
    }
    for (CGameItemType* item : shown) {
        item->Release();
    }
    EXPECT_EQ(m_Editor->GetEnteredName(), sovereign->GetName());
    EXPECT_EQ(FindWorldUnitByID(*m_World, card->GetObjectID()).Get(), nullptr);

    const std::string before = sovereign->GetName();
    TypeName(TYPED_NAME);
    Press(Editor::CONTROL_SAVE);
    EXPECT_EQ(type->GetCreatorFactionName(), creator);
    EXPECT_EQ(sovereign->GetName(), before) << "renamed as the event is applied, on every machine alike";
    DeliverQueuedEvents();
    EXPECT_EQ(sovereign->GetName(), TYPED_NAME_UTF8);
}

// A record that names no card, or a payload without type or unit, opens
// an empty editor; its buttons do nothing harmful.
TEST_F(InfoCardSaveWndTest, ARecordWithoutACardOpensAnEmptyEditor)
{
    {
        CTestLog log;
        SmartPtr<CMessageData> other(new CMessageData());
        m_Editor->SetMessageData(other.Get());
        EXPECT_EQ(log.Count("WARNING: CInfoCardSaveWnd: a record that names no card"), 1u);
    }
    EXPECT_EQ(m_Editor->GetCardUnit(), nullptr);
    EXPECT_EQ(m_Editor->GetPoseList()->GetEntryCount(), 0u);
    Open(nullptr);
    EXPECT_EQ(m_Editor->GetCardUnit(), nullptr);
    for (uint32_t control : {Editor::CONTROL_FLIP, Editor::CONTROL_POSE_TITLE, Editor::CONTROL_SAVE}) {
        EXPECT_EQ(Press(control), 1);
    }
    EXPECT_EQ(m_Payload->m_Results, 1);
    EXPECT_EQ(m_Editor->HandleMessage(m_Editor, 0x8004u << 16, 0, 0), 1);
    EXPECT_EQ(m_Editor->HandleMessage(m_Editor, 0x8300u << 16, 0, 0), 0);
}

// A game's end (Clear) and ReleaseResources hide the editor, let go of the
// payload unanswered and of the card, and empty the strips and the costs.
TEST_F(InfoCardSaveWndTest, ClearingLetsGoOfTheCard)
{
    for (bool release : {false, true}) {
        SCOPED_TRACE(release ? "ReleaseResources" : "Clear");
        Open(MakeDesign());
        if (release) {
            m_Editor->ReleaseResources();
        } else {
            m_Editor->Clear();
        }
        EXPECT_TRUE(m_Editor->IsHidden(false));
        EXPECT_EQ(m_Payload->m_Results, 0);
        EXPECT_EQ(m_Editor->GetPayload(), nullptr);
        EXPECT_EQ(m_Editor->GetPlayer(), nullptr);
        EXPECT_EQ(m_Editor->GetCardUnit(), nullptr);
        EXPECT_EQ(m_Editor->GetCardType(), nullptr);
        EXPECT_EQ(m_Editor->GetPoseList()->GetEntryCount(), 0u);
        EXPECT_EQ(m_Editor->GetBackgroundList()->GetEntryCount(), 0u);
        EXPECT_EQ(m_Editor->GetCostGrid()->GetEntryCount(), 0u);
        EXPECT_EQ(m_Editor->GetCardView()->GetUnit(), nullptr);
    }
}
