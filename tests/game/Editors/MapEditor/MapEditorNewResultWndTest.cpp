// The new-result dialog: every kind it offers made onto its target trigger
// with the kind's presets and the typed name; a LiftFOW inside the map;
// nothing without a target; the target held only for one opening. And the
// trigger file such dialogs fill: kinds it does not know are reported and
// skipped, the rest is read.

#include "game/Editors/MapEditor/MapEditorNewResultWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"
#include "engine/SectorMapper.h"
#include "game/Editors/MapEditor/MapEditorNewResultMessageData.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Map/MapSaver.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/GameTriggerKinds.h"
#include "game/Triggers/GameTriggerResult.h"
#include "game/Triggers/TriggerElementText.h"
#include "game/Triggers/TriggerResultLiftFOW.h"
#include "tests/game/Editors/MapEditor/MapEditorNewItemDialogFixture.h"

#include <pugixml.hpp>

#include <string_view>
#include <utility>
#include <vector>

namespace
{
// Each test walks one dialog through the editor's own sequence: SetMessageData hands over the
// trigger, SetChosenEntry and SetNameText fill the form, Show opens it, and Create or a Cancel
// click closes it. What was made is then read from the trigger itself, through its accessors and
// through the XML text that FormatTriggerElement writes. The target has to be handed over again
// before every creation, because closing the dialog lets go of it. The root window, log and popup
// manager are inherited from the shared fixture. The last test stands apart: it feeds trigger XML
// straight to a CMapSaver.
class MapEditorNewResultWndTest : public MapEditorNewItemDialogTest
{
protected:
    MapEditorNewResultWndTest()
    {
        m_Dialog = new CMapEditorNewResultWnd(&m_Root);
        m_Dialog->Initialize();
        // Attach adopts the pointer without adding a reference, so m_Target alone keeps this
        // trigger alive between tests' steps.
        m_Target.Attach(CreateGameTriggerOfKind(CGameTrigger::KIND_WORLD_TILE));
    }

    // Creates the entry's result on the target through the dialog's
    // record, as the trigger details open it.
    int32_t CreateFor(CGameTrigger* trigger, int32_t position, const char* name)
    {
        // The record dies when this function returns, which is fine because the dialog takes its
        // own reference to the trigger inside SetMessageData. It is built anew on each call since
        // Create drops the target.
        SmartPtr<CMapEditorNewResultMessageData> request(new CMapEditorNewResultMessageData(trigger));
        m_Dialog->SetMessageData(request.Get());
        m_Dialog->SetChosenEntry(position);
        m_Dialog->SetNameText(name);
        m_Dialog->Show();
        // Gives 1 when a result was added; without a target the same call gives 0.
        return m_Dialog->Create();
    }

    CMapEditorNewResultWnd* m_Dialog = nullptr;   // the root's tree deletes it
    SmartPtr<CGameTrigger> m_Target;
};

// The element of the first result in the trigger's file text.
pugi::xml_node FindResultElement(const pugi::xml_document& document, int32_t kind)
{
    // A kind without a tag gives null. The predicate then matches no node, so the caller gets an
    // empty node to assert on instead of a string_view built from null. find_node searches the
    // whole tree, which is why the result is found although it sits inside the trigger's element.
    const char* tag = GetTriggerResultTag(kind);
    return document.find_node([tag](const pugi::xml_node& node) {
        return tag != nullptr && std::string_view(node.name()) == tag;
    });
}

TEST_F(MapEditorNewResultWndTest, EveryEntryAddsItsKindWithItsPresets)
{
    using SField = std::pair<const char*, const char*>;
    struct SCase
    {
        // The value GetResultType must return, which is not the entry's position in the dialog.
        int32_t kind;
        std::vector<SField> presets;   // as the trigger file writes them
    };
    // Indexed by entry position. The kinds skip 2 and 4, so the two numbers drift apart: position
    // 2 makes kind 3, position 3 makes kind 5 and position 11 makes kind 13. A row too many would
    // not compile, while a missing last row would be zero-filled and wrongly expect kind 0 without
    // presets.
    const SCase cases[CMapEditorNewResultWnd::KIND_ENTRY_COUNT] = {
        {0, {{"Radius", "5"}}},
        {1, {{"Text", "Text"}, {"Title", "Title"}, {"Image", "Image"}}},
        {3, {{"TechName", "Farming_Kingdom"}, {"PlayerID", "0"}}},
        {5, {}},
        {6, {}},
        {7, {}},
        {8,
         {{"UnitType", "Type"}, {"UnitName", "Name"}, {"BattleIdentifier", "BattleIdentifier"}, {"PlayerID", "-1"},
          {"TileX", "-1"}, {"TileY", "-1"}, {"WanderRadius", "-1"}, {"Level", "1"}, {"Champion", "0"}}},
        {9,
         {{"ConversationText", "Text"}, {"AnswerText", "Answer"}, {"BackgroundImage", "Image"},
          {"ConversingPlayer", "-1"}, {"RequiredUnit", "NPC"}}},
        {10, {}},
        {11, {{"UnitType", "Type"}, {"ReqUnitOwner", "-1"}}},
        {12, {}},
        {13, {{"VictoryText", "Text"}}},
    };
    for (int32_t position = 0; position < CMapEditorNewResultWnd::KIND_ENTRY_COUNT; ++position) {
        SCOPED_TRACE(CMapEditorNewResultWnd::GetEntryTextName(position));
        SmartPtr<CGameTrigger> trigger;
        // A fresh trigger for each entry, so that its only result is the one this round made and
        // index 0 below is the right one.
        trigger.Attach(CreateGameTriggerOfKind(CGameTrigger::KIND_WORLD_TILE));
        const std::string name = "Result " + std::to_string(position);
        ASSERT_EQ(CreateFor(trigger.Get(), position, name.c_str()), 1);
        EXPECT_TRUE(m_Dialog->IsHidden(false));
        // Create has let go of the trigger, so a later opening cannot add to it by accident.
        EXPECT_EQ(m_Dialog->GetTargetTrigger(), nullptr);

        ASSERT_EQ(trigger->GetResults().size(), 1u);
        const CGameTriggerResult* result = trigger->GetResults()[0];
        EXPECT_EQ(result->GetResultType(), cases[position].kind);
        EXPECT_STREQ(result->GetInternalName(), name.c_str());

        pugi::xml_document document;
        // The document must outlive the element found in it, since pugixml nodes are only handles
        // into their document.
        ASSERT_TRUE(document.load_string(FormatTriggerElement(*trigger).c_str()));
        const pugi::xml_node element = FindResultElement(document, cases[position].kind);
        ASSERT_TRUE(element) << FormatTriggerElement(*trigger);
        // child_value gives an empty string for an absent child, so a preset that was never
        // written shows up as a text mismatch. Rows with no presets check only that the element
        // exists.
        for (const SField& field : cases[position].presets) {
            EXPECT_STREQ(element.child_value(field.first), field.second) << field.first;
        }
    }
}

TEST_F(MapEditorNewResultWndTest, ALiftFOWResultRevealsATileInsideTheMap)
{
    // 4 x 3 sectors of 8 tiles: a map 32 tiles wide and 24 down.
    ASSERT_NE(CreateWorldSectorMapper(100, 8, 4, 3), nullptr);
    const CSectorMapper* mapper = GetWorldSectorMapper();
    // Copied out now because the mapper is destroyed before the tiles are compared. With 32 by 24
    // tiles the accepted columns are 0 to 31 and the rows 0 to 23.
    const int32_t width = mapper->GetMapWidth();
    const int32_t height = mapper->GetMapHeight();
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    // One tile inside the map would say little about the range it is picked from, so many are
    // made. They all go onto one trigger under one name, which also shows that results are
    // appended and that equal names are accepted.
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(CreateFor(m_Target.Get(), 0, "Reveal"), 1);
    }
    // Removed ahead of the checks, so that a failure among them cannot leave the mapper standing
    // for the next test, which requires that there is none.
    DestroyWorldSectorMapper();
    ASSERT_EQ(m_Target->GetResults().size(), 40u);
    for (const CGameTriggerResult* result : m_Target->GetResults()) {
        const auto* lift = dynamic_cast<const CGameTriggerResult_LiftFOW*>(result);
        // An assertion, because the lines below read through the pointer.
        ASSERT_NE(lift, nullptr);
        EXPECT_GE(lift->GetTileX(), 0);
        EXPECT_LT(lift->GetTileX(), width);
        EXPECT_GE(lift->GetTileY(), 0);
        EXPECT_LT(lift->GetTileY(), height);
        EXPECT_EQ(lift->GetRadius(), 5);
    }
}

TEST_F(MapEditorNewResultWndTest, WithoutASectorMapperTheLiftFOWTileIsInAHundredSquare)
{
    // The fallback is used only while no mapper exists, so this precondition is what makes the
    // range below meaningful.
    ASSERT_EQ(GetWorldSectorMapper(), nullptr);
    ASSERT_EQ(CreateFor(m_Target.Get(), 0, "Reveal"), 1);
    const auto* lift = dynamic_cast<const CGameTriggerResult_LiftFOW*>(m_Target->GetResults()[0]);
    ASSERT_NE(lift, nullptr);
    EXPECT_GE(lift->GetTileX(), 0);
    EXPECT_LT(lift->GetTileX(), CMapEditorNewResultWnd::FALLBACK_MAP_SIZE);
    EXPECT_GE(lift->GetTileY(), 0);
    EXPECT_LT(lift->GetTileY(), CMapEditorNewResultWnd::FALLBACK_MAP_SIZE);
}

TEST_F(MapEditorNewResultWndTest, WithoutATargetCreateOnlyCloses)
{
    m_Dialog->Show();
    // No record was passed, so there is nothing to add to. The dialog still hides itself and
    // reports 0, and m_Target, which it was never told about, stays empty.
    EXPECT_EQ(m_Dialog->Create(), 0);
    EXPECT_TRUE(m_Dialog->IsHidden(false));
    EXPECT_TRUE(m_Target->GetResults().empty());
}

TEST_F(MapEditorNewResultWndTest, TheTargetIsHeldForOneOpeningOnly)
{
    // Another record leaves the target as it was.
    SmartPtr<CMessageData> other(new CMessageData());
    // A plain CMessageData is not the record type the dialog looks for, so the target is still
    // null after it.
    m_Dialog->SetMessageData(other.Get());
    EXPECT_EQ(m_Dialog->GetTargetTrigger(), nullptr);

    {
        // The inner scope ends the record's life before the target is checked.
        SmartPtr<CMapEditorNewResultMessageData> request(new CMapEditorNewResultMessageData(m_Target.Get()));
        m_Dialog->SetMessageData(request.Get());
    }
    // The record is gone; the dialog's own reference keeps the trigger.
    EXPECT_EQ(m_Dialog->GetTargetTrigger(), m_Target.Get());
    m_Dialog->SetMessageData(other.Get());
    EXPECT_EQ(m_Dialog->GetTargetTrigger(), m_Target.Get());

    m_Dialog->Show();
    // Cancel releases the target just as Create does, but adds no result. Button clicks are
    // answered with 0.
    EXPECT_EQ(m_Dialog->HandleMessage(nullptr, ButtonMessage(CMapEditorNewResultWnd::CONTROL_CANCEL), 0, 0), 0);
    EXPECT_TRUE(m_Dialog->IsHidden(false));
    EXPECT_EQ(m_Dialog->GetTargetTrigger(), nullptr);
    EXPECT_TRUE(m_Target->GetResults().empty());
}

TEST_F(MapEditorNewResultWndTest, TheDialogIsQueuedOverTheDetailsOnlyWhenItExists)
{
    // The fixture made a dialog but did not store it in g_pMapEditorNewResultWnd, and that global
    // is what the opening function goes by.
    EXPECT_EQ(OpenNewResultDialog(m_Target.Get()), 0);
    EXPECT_EQ(CountQueued(27), 0u);
    EXPECT_EQ(m_Log.Count("WARNING: CMapEditorNewResultWnd was never made"), 1u) << m_Log.Read();

    g_pMapEditorNewResultWnd = m_Dialog;
    EXPECT_EQ(OpenNewResultDialog(m_Target.Get()), 1);
    ASSERT_EQ(CountQueued(27), 1u);
    // The newest request is the last in the queue. The index cannot wrap below zero, because the
    // assertion above found a request.
    const CPopupRequest& request = m_Manager.GetRequestAt(m_Manager.GetQueueLength() - 1);
    // The details dialog is itself a popup, so without this flag the new-result dialog could not
    // be shown on top of it.
    EXPECT_EQ(request.m_MayOpenOver, 1);
    const auto* data = dynamic_cast<const CMapEditorNewResultMessageData*>(request.GetMessageData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetTrigger(), m_Target.Get());
    // The root deletes the dialog later, so the global must not go on pointing at it.
    g_pMapEditorNewResultWnd = nullptr;
}

TEST(MapEditorTriggerFile, KindsItDoesNotKnowAreReportedAndTheRestIsRead)
{
    // Made before anything is read, so that the warnings of the whole read land in it.
    CTestLog log;
    // The results inside a trigger come through the game's definition
    // factory.
    RegisterDataDefTypes();
    // Four elements at the top level, two known and two unknown, and inside the known trigger an
    // unknown result ahead of a known one. What should survive is one trigger holding one result,
    // and one restriction.
    const char* text = "<OrvaneMapTriggerData>"
                       "<GameTriggerMoonRise InternalName=\"Eclipse\"><PlayerID>0</PlayerID></GameTriggerMoonRise>"
                       "<GameTriggerResourceLevel InternalName=\"Gold rush\">"
                       "<PlayerID>1</PlayerID><ResourceTypeName>Gold</ResourceTypeName>"
                       "<TriggerResultRainbow InternalName=\"Colours\"><Radius>2</Radius></TriggerResultRainbow>"
                       "<TriggerResultLiftFOW InternalName=\"Reveal\"><Radius>5</Radius></TriggerResultLiftFOW>"
                       "</GameTriggerResourceLevel>"
                       "<GameRestrictionSilence InternalName=\"Hush\"/>"
                       "<GameRestrictionBlockTiles InternalName=\"Wall\"><PlayerID>0</PlayerID>"
                       "</GameRestrictionBlockTiles>"
                       "</OrvaneMapTriggerData>";
    SmartPtr<CMapSaver> image(new CMapSaver());
    // Unknown kinds cost a warning each but do not fail the read: it still returns 1 and the error
    // count stays at 0.
    EXPECT_EQ(image->ReadTriggerBytes(text, "Test_Triggers.xml"), 1);
    EXPECT_EQ(image->GetReadErrorCount(), 0);
    EXPECT_EQ(log.Count("WARNING: CMapSaver: trigger file 'Test_Triggers.xml': element 'GameTriggerMoonRise'"), 1u)
        << log.Read();
    EXPECT_EQ(log.Count("WARNING: CMapSaver: trigger file 'Test_Triggers.xml': element 'GameRestrictionSilence'"),
              1u);

    EXPECT_EQ(log.Count("WARNING: CMapSaver: trigger file 'Test_Triggers.xml': trigger 'Gold rush' has the element "
                        "'TriggerResultRainbow', which is no result kind"),
              1u)
        << log.Read();
    ASSERT_EQ(image->GetTriggers().size(), 1u);
    const CGameTrigger& trigger = *image->GetTriggers()[0];
    EXPECT_EQ(trigger.GetTriggerType(), CGameTrigger::KIND_RESOURCE_LEVEL);
    EXPECT_EQ(trigger.GetName(), "Gold rush");
    EXPECT_EQ(trigger.GetSubjectName(), "Gold");
    ASSERT_EQ(trigger.GetResults().size(), 1u);
    // The skipped result came first in the file, so finding this one at index 0 shows that no
    // empty slot was left behind.
    EXPECT_STREQ(trigger.GetResults()[0]->GetInternalName(), "Reveal");
    ASSERT_EQ(image->GetRestrictions().size(), 1u);
    EXPECT_EQ(image->GetRestrictions()[0]->GetRestrictionType(), CGameRestriction::KIND_BLOCK_TILES);
}
} // namespace
