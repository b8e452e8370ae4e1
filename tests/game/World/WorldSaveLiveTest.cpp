// The saved world of a live game on the sample map, read back section by
// section: a stream cut short or damaged in any section is refused with a
// line naming that section and leaves no player behind; a map object whose
// type is gone is skipped by its record's length.
#include "LiveWorldTest.h"

#include "../../engine/Core/TestLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/QuestLocation.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/SavedRecordFrame.h"
#include "game/World/WorldGeometry.h"
#include "game/World/WorldSaveSections.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct SSavedStream
{
    std::vector<uint8_t> bytes;
    std::vector<SSavedSectionStart> sections;

    // The section's bytes: from its start to the next one's.
    bool Span(const std::string& name, size_t& begin, size_t& end) const
    {
        for (size_t i = 0; i + 1 < sections.size(); ++i) {
            if (name == sections[i].name) {
                begin = sections[i].offset;
                end = sections[i + 1].offset;
                return true;
            }
        }
        return false;
    }
};

class WorldSaveLive : public CLiveWorldTest
{
protected:
    SSavedStream Save(int32_t version = GAME_SAVE_VERSION)
    {
        SSavedStream stream;
        CSaveArchive archive("live save", version, CWorld::SAVE_BUILD_NUMBER, 1);
        EXPECT_EQ(m_World->SaveGame(&archive), 1);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
        stream.bytes.assign(bytes, bytes + length);
        stream.sections = GetLastSavedSectionStarts();
        return stream;
    }

    // Both phases as a loaded game's start runs them, into the cleared world.
    int Load(const std::vector<uint8_t>& bytes)
    {
        m_World->Clear();
        CSaveArchive archive("live load", GAME_SAVE_VERSION, CWorld::SAVE_BUILD_NUMBER, 0);
        if (archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1) == 0 ||
            m_World->LoadGameQuickData(&archive) == 0) {
            return 0;
        }
        DestroySectorMapper();
        if (FAILED(CreateSectorMapper(WORLD_TILE_SIZE, WORLD_SECTOR_TILES, m_World->GetMapWidth() / WORLD_SECTOR_TILES,
                                      m_World->GetMapHeight() / WORLD_SECTOR_TILES))) {
            return 0;
        }
        m_World->InitializeWorld(m_World->MapSettings, nullptr);
        return m_World->LoadGameWorld(&archive);
    }

    bool HasAnyPlayer() const
    {
        for (int32_t i = 0; i < m_World->GetNumPlayers(); ++i) {
            if (m_World->GetPlayer(i) != nullptr) {
                return true;
            }
        }
        return false;
    }

    // A quest location, so that its section holds a record.
    void AddQuestLocation()
    {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        SmartPtr<CQuestLocationType> type;
        type.Attach(FindQuestLocationType("QuestSite_AshenShrine"));
        ASSERT_NE(type.Get(), nullptr);
        CQuestLocation* location = nullptr;
        m_World->CreateQuestLocationSimple(nullptr, x + 1, y, type.Get(), -1, nullptr, &location);
        ASSERT_NE(location, nullptr);
        location->Release();
    }

    static void Overwrite(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
    {
        for (size_t i = 0; i < 4; ++i) {
            bytes[at + i] = uint8_t(value >> (8 * i));
        }
    }

    // The first place in [begin, end) that holds the text as a saved string.
    static size_t FindSavedString(const std::vector<uint8_t>& bytes, size_t begin, size_t end, const std::string& text)
    {
        std::vector<uint8_t> needle(4 + text.size());
        const uint32_t length = uint32_t(text.size());
        std::memcpy(needle.data(), &length, 4);
        std::memcpy(needle.data() + 4, text.data(), text.size());
        const auto from = bytes.begin() + std::ptrdiff_t(begin);
        const auto to = bytes.begin() + std::ptrdiff_t(end);
        const auto found = std::search(from, to, needle.begin(), needle.end());
        return found == to ? std::string::npos : size_t(found - bytes.begin()) + 4;
    }
};
} // namespace

TEST_F(WorldSaveLive, EverySectionCutShortIsRefusedByName)
{
    AddQuestLocation();
    const SSavedStream stream = Save();
    ASSERT_GT(stream.sections.size(), 20u);
    ASSERT_EQ(stream.sections.back().offset, stream.bytes.size());
    for (size_t i = 0; i + 1 < stream.sections.size(); ++i) {
        const SSavedSectionStart& section = stream.sections[i];
        const size_t length = stream.sections[i + 1].offset - section.offset;
        if (length == 0) {
            continue;
        }
        SCOPED_TRACE(section.name);
        std::vector<uint8_t> cut(stream.bytes.begin(),
                                 stream.bytes.begin() + std::ptrdiff_t(section.offset + std::max<size_t>(1, length / 2)));
        CTestLog log;
        EXPECT_EQ(Load(cut), 0);
        EXPECT_EQ(log.Count(std::string("the saved game's ") + section.name + " section is cut short or damaged"), 1u)
            << log.Read();
        EXPECT_FALSE(HasAnyPlayer());
    }
}

// A count that the bytes left cannot hold is refused before anything is
// made for it, whichever section it leads.
TEST_F(WorldSaveLive, AHostileCountIsRefusedByName)
{
    AddQuestLocation();
    const SSavedStream stream = Save();
    const char* const countLed[] = {
        "wildlands",      "goodie hut", "quest location", "dungeon", "shard",
        "resource hoard", "world prop", "river object",   "dynasty member", "player",
        "road",           "names of NPCs to spawn", "resource marketplace values", "game modifier instances",
    };
    for (const char* name : countLed) {
        SCOPED_TRACE(name);
        size_t begin = 0;
        size_t end = 0;
        ASSERT_TRUE(stream.Span(name, begin, end));
        ASSERT_GE(end - begin, 4u);
        std::vector<uint8_t> bytes = stream.bytes;
        Overwrite(bytes, begin, 0x7FFFFFF0u);
        CTestLog log;
        EXPECT_EQ(Load(bytes), 0);
        EXPECT_EQ(log.Count(std::string("the saved game's ") + name + " section is cut short or damaged"), 1u)
            << log.Read();
        EXPECT_FALSE(HasAnyPlayer());
    }
}

// The length in front of a map object's record holds its reader to it: a
// length past the end, or one that ends the record early or late, is
// refused in that object's section.
TEST_F(WorldSaveLive, ARecordLengthThatDisagreesIsRefusedByName)
{
    AddQuestLocation();
    const SSavedStream stream = Save();
    struct SCase
    {
        const char* why;
        int64_t change;   // added to the first record's length; 0: past the end
    };
    const SCase changes[] = {{"past the end", 0}, {"one byte short", -1}, {"one byte long", 1}};
    for (const char* name : {"goodie hut", "quest location", "dungeon", "shard", "resource hoard", "world prop"}) {
        size_t begin = 0;
        size_t end = 0;
        ASSERT_TRUE(stream.Span(name, begin, end));
        ASSERT_GT(end - begin, 8u) << name << " holds no record";
        const size_t lengthAt = begin + 4;
        uint32_t length = 0;
        std::memcpy(&length, stream.bytes.data() + lengthAt, 4);
        for (const SCase& c : changes) {
            SCOPED_TRACE(std::string(name) + ", " + c.why);
            std::vector<uint8_t> bytes = stream.bytes;
            Overwrite(bytes, lengthAt, c.change == 0 ? 0x7FFFFFF0u : uint32_t(int64_t(length) + c.change));
            CTestLog log;
            EXPECT_EQ(Load(bytes), 0);
            EXPECT_EQ(log.Count(std::string("the saved game's ") + name + " section is cut short or damaged"), 1u)
                << log.Read();
            EXPECT_FALSE(HasAnyPlayer());
        }
    }
}

// A hut and a dungeon whose types the saved definitions no longer hold:
// each is left out with a warning and the rest of the game loads. A stream
// from before the records had lengths cannot pass a dungeon it cannot read
// and is refused.
TEST_F(WorldSaveLive, AMapObjectOfAMissingTypeIsSkipped)
{
    ASSERT_GT(m_World->GetNumGoodieHuts(), 0);
    ASSERT_GT(m_World->GetNumDungeons(), 0);
    SmartPtr<CGoodieHut> hut;
    hut.Attach(m_World->GetGoodieHut(0, false));
    SmartPtr<CDungeon> dungeon;
    dungeon.Attach(m_World->GetDungeon(0));
    ASSERT_NE(hut.Get(), nullptr);
    ASSERT_NE(dungeon.Get(), nullptr);
    const std::string hutType = hut->GetTypeName();
    const std::string dungeonType = dungeon->GetTypeName();
    hut.Reset();
    dungeon.Reset();
    const int32_t huts = m_World->GetNumGoodieHuts();
    const int32_t dungeons = m_World->GetNumDungeons();
    const int32_t hoards = m_World->GetNumResourceHoards();
    const int32_t players = m_World->GetNumPlayers();

    // The type names in the records, one letter changed: no such type.
    const auto renameTypes = [&](SSavedStream stream) {
        size_t begin = 0;
        size_t end = 0;
        EXPECT_TRUE(stream.Span("goodie hut", begin, end));
        const size_t hutAt = FindSavedString(stream.bytes, begin, end, hutType);
        EXPECT_TRUE(stream.Span("dungeon", begin, end));
        const size_t dungeonAt = FindSavedString(stream.bytes, begin, end, dungeonType);
        EXPECT_NE(hutAt, std::string::npos);
        EXPECT_NE(dungeonAt, std::string::npos);
        if (hutAt != std::string::npos && dungeonAt != std::string::npos) {
            stream.bytes[hutAt] = '#';
            stream.bytes[dungeonAt] = '#';
        }
        return stream.bytes;
    };

    const std::vector<uint8_t> older = renameTypes(Save(RECORD_LENGTH_SAVE_VERSION - 1));
    const std::vector<uint8_t> framed = renameTypes(Save());
    {
        CTestLog log;
        ASSERT_EQ(Load(framed), 1) << log.Read();
        EXPECT_EQ(log.Count("WARNING: CWorld::LoadGameWorld: no goodie hut type '#"), 1u);
        EXPECT_EQ(log.Count("WARNING: CWorld::LoadGameWorld: no dungeon type '#"), 1u);
        EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
        EXPECT_EQ(m_World->GetNumGoodieHuts(), huts - 1);
        EXPECT_EQ(m_World->GetNumDungeons(), dungeons - 1);
        EXPECT_EQ(m_World->GetNumResourceHoards(), hoards);
        EXPECT_EQ(m_World->GetNumPlayers(), players);
    }
    {
        CTestLog log;
        EXPECT_EQ(Load(older), 0);
        EXPECT_EQ(log.Count("the saved game's dungeon section is cut short or damaged"), 1u) << log.Read();
        EXPECT_FALSE(HasAnyPlayer());
    }
}

// Destroyed huts are neither counted nor written; empty player slots stay
// empty and the others come back in their slots.
TEST_F(WorldSaveLive, DestroyedHutsAndEmptySlotsRoundTrip)
{
    ASSERT_GT(m_World->GetNumGoodieHuts(), 1);
    int32_t living = 0;
    {
        SmartPtr<CGoodieHut> hut;
        hut.Attach(m_World->GetGoodieHut(0, false));
        hut->SetDestroyed(true, true);
    }
    for (int32_t i = 0; i < m_World->GetNumGoodieHuts(); ++i) {
        SmartPtr<CGoodieHut> hut;
        hut.Attach(m_World->GetGoodieHut(i, false));
        living += hut.Get() != nullptr && !hut->IsDestroyed() ? 1 : 0;
    }
    std::vector<bool> present;
    for (int32_t i = 0; i < m_World->GetNumPlayers(); ++i) {
        present.push_back(m_World->GetPlayer(i) != nullptr);
    }
    ASSERT_NE(std::find(present.begin(), present.end(), false), present.end()) << "no empty slot to test";

    const SSavedStream stream = Save();
    size_t begin = 0;
    size_t end = 0;
    ASSERT_TRUE(stream.Span("goodie hut", begin, end));
    int32_t count = 0;
    std::memcpy(&count, stream.bytes.data() + begin, 4);
    EXPECT_EQ(count, living);

    CTestLog log;
    ASSERT_EQ(Load(stream.bytes), 1) << log.Read();
    EXPECT_EQ(m_World->GetNumGoodieHuts(), living);
    ASSERT_EQ(m_World->GetNumPlayers(), int32_t(present.size()));
    for (int32_t i = 0; i < m_World->GetNumPlayers(); ++i) {
        EXPECT_EQ(m_World->GetPlayer(i) != nullptr, present[size_t(i)]) << "slot " << i;
    }
}
