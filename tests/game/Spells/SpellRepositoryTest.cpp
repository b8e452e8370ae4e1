/*
 * Tests the repository that holds the spells: lookup by name and index, saving and loading of the
 * whole list, deletion while someone still holds a spell, and the query for spells that require a
 * definition. Spells reach the repository through the XML helpers, and the tests then work on the
 * global instance. Much of what is checked concerns references: collected spells are released by
 * the caller, and a held spell outlives the deletion of the list. One test runs without the
 * fixture, because it needs the repository to be absent.
 */
#include "game/Spells/SpellRepository.h"

#include "game/Defs/AbilityBonusOption.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class SpellRepositoryTest : public CSpellDefinitionsTest
{
protected:
    // Internal and display names differ, so a test that looks up one and checks the other knows
    // which spell it got.
    static void LoadTwoSpells()
    {
        LoadSpells(SpellXml("Spell_One", "<DisplayName>One</DisplayName>") +
                   SpellXml("Spell_Two", "<DisplayName>Two</DisplayName>"));
    }
};
} // namespace

TEST_F(SpellRepositoryTest, FindsByNameInAnyCaseAndIndexesWithinTheList)
{
    LoadTwoSpells();
    CSpellRepository* repository = GetSpellRepository();
    ASSERT_EQ(repository->GetSpellCount(), 2);
    SmartPtr<CSpellDef> found = Spell("SPELL_TWO");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetDisplayName(), "Two");
    EXPECT_EQ(repository->FindSpell("Spell_Three"), nullptr);
    // With two spells the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(repository->GetSpellByIndex(2), nullptr);
    EXPECT_EQ(repository->GetSpellByIndex(-1), nullptr);
    std::vector<CSpellDef*> all;
    repository->CollectAllSpells(all);
    EXPECT_EQ(all.size(), 2u);
    // The collected pointers each carry a reference that now belongs to the caller. Without the
    // release the spells would still count as held when the repository deletes them.
    for (CSpellDef* spell : all) {
        spell->Release();
    }
}

// Loads a saved image over spells that are already present. Loading must find them by name and
// refill them; appending would raise the count from 2 to 4 on the first pass.
TEST_F(SpellRepositoryTest, ImageLoadedTwiceHoldsEachSpellOnce)
{
    LoadTwoSpells();
    CSpellRepository* repository = GetSpellRepository();
    CSaveArchive writer("spells", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    ASSERT_EQ(repository->SaveAllSpells(writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    // The bytes are not copied here, so the writer has to stay alive until the last reader is done
    // with them.
    writer.GetBuffer(&bytes, &length);
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        // A fresh reader for each pass, since reading uses up the stream.
        CSaveArchive reader("spells", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
        ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
        ASSERT_EQ(repository->LoadAllSpells(reader), 1);
        EXPECT_EQ(repository->GetSpellCount(), 2);
    }
    // Through the whole image as well.
    for (int load = 0; load < 2; ++load) {
        auto image = MakeReadableStream([](CSaveArchive& archive) { SaveAllDefinitions(&archive); });
        ASSERT_EQ(LoadAllDefinitions(image.get(), 0), 1);
        EXPECT_EQ(repository->GetSpellCount(), 2);
    }
}

TEST_F(SpellRepositoryTest, DeleteAllReleasesAndReportsSpellsStillHeld)
{
    LoadTwoSpells();
    // Opened after loading and before deleting, so the text read below comes from the deletion.
    CTestLog log;
    SmartPtr<CSpellDef> held = Spell("Spell_One");
    ASSERT_TRUE(held);
    GetSpellRepository()->DeleteAllSpells();
    EXPECT_EQ(GetSpellRepository()->GetSpellCount(), 0);
    const std::string text = log.Read();
    // The reported number leaves out the repository's own reference: one outside holder gives 1,
    // matching the count checked at the end.
    EXPECT_NE(text.find("WARNING: DeleteAllSpells: 'Spell_One' is still held 1 times"), std::string::npos) << text;
    EXPECT_EQ(text.find("Spell_Two"), std::string::npos) << text;
    // The holder's spell stays whole until it lets go.
    EXPECT_EQ(held->GetDisplayName(), "One");
    EXPECT_EQ(held->GetRefCount(), 1);
}

// Uses no fixture and therefore registers the definition types itself before it removes the
// repository. The type list still exists then, but has nowhere to keep a spell.
TEST(SpellRepositoryWithout, SpellsAreRefusedWithAnErrorAndAnEmptyBlockStillReads)
{
    RegisterDataDefTypes();
    DestroySpellRepository();
    CTestLog log;
    IDataDefTypeList* list = GetDataDefTypeListByTag(CSpellDef::TAG);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Obtain("Spell_Lost"), nullptr);
    EXPECT_NE(log.Read().find("ERROR: SpellDef 'Spell_Lost' not kept: there is no spell repository"),
              std::string::npos);
    // A block is a count followed by its spells. Zero spells need no repository, so this block
    // must load with success.
    auto empty = MakeReadableStream([](CSaveArchive& archive) { archive.WriteInt32(0); });
    EXPECT_EQ(list->LoadAll(*empty), 1);
    // Announces one spell and adds sixteen zero integers, so the stream does not already end
    // behind the count. Loading must report failure.
    auto one = MakeReadableStream([](CSaveArchive& archive) {
        archive.WriteInt32(1);
        for (int i = 0; i < 16; ++i) {
            archive.WriteInt32(0);
        }
    });
    EXPECT_EQ(list->LoadAll(*one), 0);
}

// The searched name is "tech_lore", while the spells write it as "Tech_Lore" and "TECH_LORE", so
// the match has to ignore case. LoreToo matches only by its second prerequisite, which shows that
// the search goes on after the first.
TEST_F(SpellRepositoryTest, SpellsRequiringADefinitionAreThoseWhosePrerequisitesNameIt)
{
    LoadSpells(SpellXml("Drill", "<Prereq><Type>AbilityBonusOption</Type><Target>unit</Target>"
                                 "<Attribute>Opt_Drill</Attribute></Prereq>") +
               SpellXml("Lore", "<Prereq><Type>Tech</Type><Target>player</Target><Attribute>Tech_Lore</Attribute>"
                                "</Prereq>") +
               SpellXml("LoreToo", "<Prereq><Type>Race</Type><Target>player</Target><Attribute>Elf</Attribute>"
                                   "</Prereq><Prereq><Type>Tech</Type><Target>player</Target>"
                                   "<Attribute>TECH_LORE</Attribute></Prereq>") +
               SpellXml("Free", "<DisplayName>Free</DisplayName>"));
    // Only borrowed by the query: they may live on the stack.
    CAbilityBonusOption lore;
    lore.SetInternalName("tech_lore", 1);
    CAbilityBonusOption nameless;
    std::vector<CSpellDef*> found;
    // The list is appended to, not emptied.
    found.push_back(Spell("Free").Detach());
    GetSpellRepository()->CollectSpellsRequiring(&lore, found);
    // A definition without a name and a null pointer must add nothing, not even the spell that has
    // no prerequisites.
    GetSpellRepository()->CollectSpellsRequiring(&nameless, found);
    GetSpellRepository()->CollectSpellsRequiring(nullptr, found);
    std::vector<std::string> names;
    for (CSpellDef* spell : found) {
        names.emplace_back(spell->GetInternalName());
        spell->Release();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Free", "Lore", "LoreToo"}));
}
