#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLWalker.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Triggers/GameRestriction.h"
#include "game/Triggers/GameTrigger.h"
#include "game/Triggers/GameTriggerKinds.h"
#include "game/Triggers/GameTriggerResult.h"
#include "game/Triggers/TriggerElementText.h"
#include "game/Triggers/TriggerManager.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int32_t SAVE_VERSION = 233;

// A trigger of the element's kind filled from the element as the map
// reader fills one from the trigger file.
SmartPtr<CGameTrigger> ReadTrigger(const char* xml)
{
    RegisterDataDefTypes();
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml));
    pugi::xml_node element = document.document_element();
    SmartPtr<CGameTrigger> trigger;
    trigger.Attach(CreateGameTriggerOfKind(FindGameTriggerKind(element.name())));
    trigger->SetField("InternalName", element.attribute("InternalName").value());
    static const std::string SOURCE;
    CGenericXMLWalker walker(trigger.Get(), nullptr, SOURCE, 0);
    walker.Walk(element);
    return trigger;
}

// The trigger's element as the trigger file holds it, read back.
SmartPtr<CGameTrigger> WriteAndReadBack(const CGameTrigger& trigger)
{
    CXMLFileCreator writer("OrvaneMapTriggerData", nullptr, nullptr, false, true);
    trigger.WriteElementXML(writer, writer.AddElement(writer.GetRoot(), trigger.GetElementTag()));
    std::string text;
    EXPECT_EQ(writer.WriteToText(text), S_OK);
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text.c_str()));
    std::ostringstream out;
    document.document_element().first_child().print(out);
    return ReadTrigger(out.str().c_str());
}

template <typename T>
std::vector<uint8_t> SaveBytes(T& object)
{
    CSaveArchive archive("test archive", SAVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    EXPECT_EQ(object.Save(&archive), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
    return std::vector<uint8_t>(bytes, bytes + length);
}

template <typename T>
int LoadBytes(T& object, const std::vector<uint8_t>& bytes)
{
    CSaveArchive archive("test archive", SAVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    EXPECT_TRUE(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1));
    return object.Load(&archive);
}

const char* const FULL_TRIGGER =
    "<GameTriggerUnitKilled InternalName=\"Trigger_Wolves\">"
    "<PlayerID>1</PlayerID><Active>0</Active><RequiresChampion>0</RequiresChampion>"
    "<LogText>The wolves are gone.</LogText><NotifierTileX>3</NotifierTileX><NotifierTileY>4</NotifierTileY>"
    "<UnitTypeName>Wolf</UnitTypeName><UnitKilledBy>0</UnitKilledBy>"
    "<ToggleTrigger>Trigger_Next,1</ToggleTrigger><ToggleRestriction>Gate</ToggleRestriction>"
    "<TriggerResultIncrementTriggerCounter InternalName=\"Count\"><CounterName>Wolves</CounterName>"
    "<IncrementValue>2</IncrementValue></TriggerResultIncrementTriggerCounter>"
    "<TriggerResultSaveGame InternalName=\"Save\"><SaveName>Chapter2</SaveName></TriggerResultSaveGame>"
    "<TriggerResultPopupDialog InternalName=\"Popup\"><Text>Quiet now.</Text><Title>Wolves</Title>"
    "</TriggerResultPopupDialog>"
    "</GameTriggerUnitKilled>";
} // namespace

// A trigger file element read, written and read again is the same trigger:
// kind fields, toggles and every result, the two results without a type id
// of their own and the kinds that do not act yet included.
TEST(TriggerStorage, TriggerFileElementsRoundTrip)
{
    SmartPtr<CGameTrigger> trigger = ReadTrigger(FULL_TRIGGER);
    ASSERT_EQ(trigger->GetTriggerType(), CGameTrigger::KIND_UNIT_KILLED);
    ASSERT_EQ(trigger->GetResults().size(), 3u);
    EXPECT_EQ(trigger->GetResults()[0]->GetResultType(), CGameTriggerResult::KIND_INCREMENT_TRIGGER_COUNTER);
    EXPECT_EQ(trigger->GetResults()[1]->GetResultType(), CGameTriggerResult::KIND_SAVE_GAME);
    EXPECT_STREQ(trigger->GetResults()[2]->GetInternalName(), "Popup");
    ASSERT_EQ(trigger->GetNamedRestrictionToggles().size(), 1u);
    EXPECT_EQ(trigger->GetNamedRestrictionToggles()[0].value, 0) << "a name alone switches off";

    SmartPtr<CGameTrigger> again = WriteAndReadBack(*trigger);
    EXPECT_EQ(FormatTriggerElement(*again), FormatTriggerElement(*trigger));
    const std::string text = FormatTriggerElement(*trigger);
    EXPECT_NE(text.find("<RequiresChampion>0</RequiresChampion>"), std::string::npos);
    EXPECT_EQ(text.find("<Repeatable>"), std::string::npos) << "not repeatable: not written";
    EXPECT_NE(text.find("<Text>Quiet now.</Text>"), std::string::npos);
}

TEST(TriggerStorage, ToggleValuesFallBackPartByPart)
{
    struct SCase
    {
        const char* text;
        int32_t id;
        int32_t value;
    };
    const SCase cases[] = {{"7", 7, 0}, {"", -1, 0}, {"4,1", 4, 1}, {"4,1,9", 4, 1}, {",1", -1, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        SmartPtr<CGameTrigger> trigger;
        trigger.Attach(CreateGameTriggerOfKind(0));
        trigger->SetField("TriggerToggle", c.text);
        ASSERT_EQ(trigger->GetTriggerToggles().size(), 1u);
        EXPECT_EQ(trigger->GetTriggerToggles()[0].id, c.id);
        EXPECT_EQ(trigger->GetTriggerToggles()[0].value, c.value);
    }
}

// The saved-game block of a trigger and of a restriction comes back whole;
// results keep their kinds, also kinds 16 and 17. A result's name is no
// part of its saved data: it comes back with its kind's own name.
TEST(TriggerStorage, SavedBlocksRoundTrip)
{
    std::string unnamed = FULL_TRIGGER;
    for (const std::string name : {" InternalName=\"Count\"", " InternalName=\"Save\"", " InternalName=\"Popup\""}) {
        unnamed.erase(unnamed.find(name), name.size());
    }
    SmartPtr<CGameTrigger> trigger = ReadTrigger(unnamed.c_str());
    EXPECT_STREQ(trigger->GetResults()[0]->GetInternalName(), "IncrementTriggerCounterResult");
    trigger->SetTriggerID(9);
    trigger->AddWorldTile(5, 6);
    SmartPtr<CGameTrigger> loaded;
    loaded.Attach(CreateGameTriggerOfKind(CGameTrigger::KIND_UNIT_KILLED));
    ASSERT_EQ(LoadBytes(*loaded, SaveBytes(*trigger)), 1);
    EXPECT_EQ(FormatTriggerElement(*loaded), FormatTriggerElement(*trigger));
    EXPECT_EQ(loaded->GetTriggerID(), 9);
    ASSERT_EQ(loaded->GetResults().size(), 3u);
    EXPECT_EQ(loaded->GetResults()[1]->GetResultType(), CGameTriggerResult::KIND_SAVE_GAME);

    CGameRestriction_BlockTiles gate;
    gate.AddRef();
    gate.SetField("InternalName", "Gate");
    gate.SetField("BlockedTile", "3,4");
    gate.SetField("IsActive", "1");
    CGameRestriction_BlockTiles back;
    back.AddRef();
    ASSERT_EQ(LoadBytes(back, SaveBytes(gate)), 1);
    EXPECT_EQ(FormatRestrictionElement(back), FormatRestrictionElement(gate));
}

// Saved blocks cut short, with hostile counts or with a result kind that
// cannot be read fail with an "ERROR: " line instead of loading half.
TEST(TriggerStorage, BrokenSavedBlocksFailTheLoad)
{
    SmartPtr<CGameTrigger> trigger = ReadTrigger(FULL_TRIGGER);
    const std::vector<uint8_t> whole = SaveBytes(*trigger);

    CTestLog log;
    SmartPtr<CGameTrigger> cut;
    cut.Attach(CreateGameTriggerOfKind(CGameTrigger::KIND_UNIT_KILLED));
    EXPECT_EQ(LoadBytes(*cut, std::vector<uint8_t>(whole.begin(), whole.end() - 6)), 0);

    // A trigger whose toggle count claims two billion entries.
    SmartPtr<CGameTrigger> plain;
    plain.Attach(CreateGameTriggerOfKind(CGameTrigger::KIND_START_TURN));
    std::vector<uint8_t> hostile = SaveBytes(*plain);
    const std::vector<uint8_t> tail = hostile;
    SmartPtr<CGameTrigger> victim;
    victim.Attach(CreateGameTriggerOfKind(CGameTrigger::KIND_START_TURN));
    // The block ends with five int32 words: the two toggle counts, the
    // result count, the tile count and the turn number.
    const size_t countAt = hostile.size() - 5 * 4;
    hostile[countAt + 0] = 0xFF;
    hostile[countAt + 1] = 0xFF;
    hostile[countAt + 2] = 0xFF;
    hostile[countAt + 3] = 0x7F;
    EXPECT_EQ(LoadBytes(*victim, hostile), 0);

    // A result of kind 15, which no class reads.
    SmartPtr<CGameTrigger> withResult;
    withResult.Attach(CreateGameTriggerOfKind(CGameTrigger::KIND_START_TURN));
    std::vector<uint8_t> odd = tail;
    const size_t resultsAt = odd.size() - 3 * 4;
    odd[resultsAt] = 1;
    odd.insert(odd.begin() + long(resultsAt + 4), {15, 0, 0, 0});
    EXPECT_EQ(LoadBytes(*withResult, odd), 0);
    EXPECT_EQ(log.Count("ERROR: CGameTrigger: trigger '"), 1u);
    EXPECT_GE(log.Count("ERROR: "), 3u);
}

// An empty manager's block: six sizes and ids, two empty tile indexes,
// fifteen zero trigger counts, then zero restrictions, queues, log entries
// and counters.
TEST(TriggerStorage, AnEmptyManagerWritesZeroCounts)
{
    SmartPtr<CTriggerManager> manager(new CTriggerManager());
    const std::vector<uint8_t> bytes = SaveBytes(*manager);
    CSaveArchive archive("test archive", SAVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_TRUE(archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1));
    std::vector<int32_t> words;
    while (archive.GetRemaining() >= 4) {
        words.push_back(archive.ReadInt32());
    }
    std::vector<int32_t> expected = {-1, -1, -1, -1, 0, 0, 0, 0};
    expected.insert(expected.end(), 15, 0);
    expected.insert(expected.end(), 7, 0);
    EXPECT_EQ(words, expected);
}

// A manager block cut short or claiming hostile counts leaves the manager
// empty with an "ERROR: " line.
TEST(TriggerStorage, BrokenManagerBlocksLeaveTheManagerEmpty)
{
    SmartPtr<CTriggerManager> manager(new CTriggerManager());
    manager->SetMapSize(8, 8);
    SmartPtr<CGameTrigger> trigger;
    trigger.Attach(manager->CreateTrigger(CGameTrigger::KIND_START_TURN, 1));
    trigger->SetField("WorldTile", "2,3");
    manager->AddTrigger(trigger.Get());
    manager->QueueGoodieHut("Hut", 1, 1, 3);
    const std::vector<uint8_t> whole = SaveBytes(*manager);

    SmartPtr<CTriggerManager> back(new CTriggerManager());
    ASSERT_EQ(LoadBytes(*back, whole), 1);
    std::vector<CTriggerManager::TriggerRef> pairs;
    EXPECT_EQ(back->GetTriggersAtTile(2, 3, pairs), 1);
    EXPECT_EQ(back->GetPendingGoodieHuts().size(), 1u);

    CTestLog log;
    EXPECT_EQ(LoadBytes(*back, std::vector<uint8_t>(whole.begin(), whole.end() - 8)), 0);
    EXPECT_TRUE(back->GetPendingGoodieHuts().empty());
    std::vector<CGameTrigger*> triggers;
    EXPECT_EQ(back->GetAllTriggers(triggers), 0);

    // The tile index's entry count, right after the six leading words.
    std::vector<uint8_t> hostile = whole;
    CSaveArchive header("test archive", SAVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_TRUE(header.OpenFromMemory(whole.data(), whole.size(), 0, 1));
    const size_t countAt = header.GetPosition() + 6 * 4;
    for (size_t i = 0; i < 4; ++i) {
        hostile[countAt + i] = i == 3 ? 0x7F : 0xFF;
    }
    EXPECT_EQ(LoadBytes(*back, hostile), 0);
    EXPECT_EQ(log.Count("ERROR: CTriggerManager: the saved trigger block"), 2u);
}
