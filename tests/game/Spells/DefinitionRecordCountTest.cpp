/*
 * Feeds hand-written binary records to the spell definition loaders and checks that a bad one is
 * refused as a whole. A record is written field by field in the order its loader reads it, so the
 * bad value lands in the field under test, and MakeReadableStream turns the writes into a stream
 * to load from. A refusal shows in three places: the loader returns 0, the stream or the
 * repository keeps its expected state, and the test log holds the error line. The last test works
 * on the global spell repository, which must keep the spell it had before the failed load.
 */
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Spells/SpellbookDef.h"
#include "game/Spells/SpellbookDefNode.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
class DefinitionRecordCountTest : public CSpellDefinitionsTest
{
};

// 2147483632, just below the largest int32_t: still positive, so a check for negative counts alone
// would let it through.
constexpr int32_t HOSTILE_COUNT = 0x7FFFFFF0;

// Writes the part that opens a definition record by setting tag, type and name on a temporary and
// saving only its base. The caller appends the derived fields itself, up to the one it wants to
// spoil.
void WriteRecordBase(CSaveArchive& archive, CDataDefObject&& base, const char* tag, int32_t typeID)
{
    base.SetTagName(tag);
    base.SetTypeID(typeID);
    base.SetInternalName("Hostile", 1);
    // The qualified call bypasses virtual dispatch. A derived Save would add its own fields and
    // valid counts ahead of the hand-written ones.
    base.CDataDefObject::Save(&archive);
}
} // namespace

// Every count read from a record is checked against the bytes that remain:
// a hostile one fails the read with an "ERROR: " line and allocates nothing.
TEST_F(DefinitionRecordCountTest, HostileCountsAreRefused)
{
    // One loader under test: write lays down a record up to the bad count, read loads it and
    // passes on the loader's result.
    struct SCase
    {
        const char* name;
        std::function<void(CSaveArchive&)> write;
        std::function<int(CSaveArchive&)> read;
    };
    const SCase cases[] = {
        {"spell book nodes",
         [](CSaveArchive& archive) {
             WriteRecordBase(archive, CSpellbookDef(), CSpellbookDef::TAG, CSpellbookDef::TYPE_ID);
             archive.WriteString("Book");
             archive.WriteString("Icon");
             archive.WriteInt32(1);
             archive.WriteInt32(3);
             // Nothing follows the count, so even a single node would be more than the stream
             // still holds.
             archive.WriteInt32(HOSTILE_COUNT);
         },
         [](CSaveArchive& archive) {
             CSpellbookDef book;
             return book.Load(&archive);
         }},
        {"node links",
         [](CSaveArchive& archive) {
             WriteRecordBase(archive, CSpellbookDefNode(), CSpellbookDefNode::TAG, CSpellbookDefNode::TYPE_ID);
             archive.WriteString("Spell");
             archive.WriteString("Node");
             archive.WriteFloat(1.0f);
             archive.WriteInt32(0);
             archive.WriteInt32(0);
             archive.WriteInt32(5);
             archive.WriteInt32(HOSTILE_COUNT);
         },
         [](CSaveArchive& archive) {
             CSpellbookDefNode node;
             return node.Load(&archive);
         }},
        {"ability bonus kinds",
         [](CSaveArchive& archive) {
             WriteRecordBase(archive, CAbilityBonus(), CAbilityBonus::TAG, CAbilityBonus::TYPE_ID);
             archive.WriteString("Bonus");
             archive.WriteString("");
             // First of the record's two counts; the next case writes 0 here so that the read gets
             // on to the second.
             archive.WriteInt32(HOSTILE_COUNT);
         },
         [](CSaveArchive& archive) {
             CAbilityBonus bonus;
             return bonus.Load(&archive);
         }},
        {"ability bonus options",
         [](CSaveArchive& archive) {
             WriteRecordBase(archive, CAbilityBonus(), CAbilityBonus::TAG, CAbilityBonus::TYPE_ID);
             archive.WriteString("Bonus");
             archive.WriteString("");
             archive.WriteInt32(0);
             archive.WriteInt32(HOSTILE_COUNT);
         },
         [](CSaveArchive& archive) {
             CAbilityBonus bonus;
             return bonus.Load(&archive);
         }},
        {"the repository's spells",
         [](CSaveArchive& archive) { archive.WriteInt32(HOSTILE_COUNT); },
         [](CSaveArchive& archive) { return GetSpellRepository()->LoadAllSpells(archive); }},
        {"the ability bonus list",
         [](CSaveArchive& archive) { archive.WriteInt32(HOSTILE_COUNT); },
         [](CSaveArchive& archive) { return LoadAllAbilityBonuses(archive); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log and stream for each case, so an error left by an earlier case cannot make a
        // later one pass.
        CTestLog log;
        auto reader = MakeReadableStream(c.write);
        EXPECT_EQ(c.read(*reader), 0);
        EXPECT_TRUE(reader->HasError());
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    }
}

// A record that names another type where a child belongs is refused whole,
// and a failed image leaves the spells that were there.
TEST_F(DefinitionRecordCountTest, ChildOfAnotherTypeFailsTheImageAndKeepsTheSpells)
{
    LoadSpells(SpellXml("Spell_Kept", "<DisplayName>Kept</DisplayName>"));
    auto reader = MakeReadableStream([](CSaveArchive& archive) {
        archive.WriteInt32(1);
        archive.WriteString(CSpellbookDef::TAG);
        archive.WriteInt32(1);
        WriteRecordBase(archive, CSpellbookDef(), CSpellbookDef::TAG, CSpellbookDef::TYPE_ID);
        archive.WriteString("Book");
        archive.WriteString("Icon");
        archive.WriteInt32(1);
        archive.WriteInt32(3);
        // One node is a count the remaining bytes can satisfy, so the load gets past it and fails
        // on the child's type.
        archive.WriteInt32(1);
        // A spell where a node belongs.
        WriteRecordBase(archive, CSpellDef(), CSpellDef::TAG, CSpellDef::TYPE_ID);
        // From here the fields follow the layout of a node, with a link count of 0 at the end,
        // which leaves the type as the only thing wrong.
        archive.WriteString("Spell");
        archive.WriteString("Node");
        archive.WriteFloat(1.0f);
        for (int32_t value : {0, 0, 5, 0}) {
            archive.WriteInt32(value);
        }
    });
    CTestLog log;
    EXPECT_EQ(LoadAllDefinitions(reader.get(), 1), 0);
    EXPECT_NE(log.Read().find("ERROR: a child definition 'Hostile' of type 55 stands where type 58 belongs"),
              std::string::npos)
        << log.Read();
    EXPECT_TRUE(Spell("Spell_Kept"));
    // The book's own fields were valid, so a count of 0 shows that it is not kept without its
    // child.
    EXPECT_EQ(GetSpellRepository()->GetSpellbookCount(), 0);
}
