// The AI hints of every kind of definition that carries them survive the
// definition image: written in the current version and in an older one
// (188) and read back, each owner holds the hint its XML gave it, and its
// record ends where the writer ended it. Spells write only the current
// form, so they are checked in the current version alone.

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AIData.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/TechData.h"
#include "game/Defs/UnitType.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Follows the record: a record read to the wrong length misses it.
constexpr int32_t HINT_RECORD_SENTINEL = 0x41D474;

// Every field of a hint that an owner forwards to the computer players.
const char* const HINT_FIELDS = "<AIPersonality>AI_General</AIPersonality><AIPriority>6</AIPriority>"
                                "<AITradeToGetValue>40</AITradeToGetValue><AITradeOutValue>25</AITradeOutValue>"
                                "<AIAtWarMultiplier>2.5</AIAtWarMultiplier>"
                                "<AIEarlyBuildUpMultiplier>0.5</AIEarlyBuildUpMultiplier>"
                                "<AIEarlyBattleMultiplier>1.25</AIEarlyBattleMultiplier>"
                                "<AILateBattleMultiplier>0.75</AILateBattleMultiplier>"
                                "<AITag>Defensive</AITag><AITrait>Stubborn</AITrait>"
                                "<AICounterSpell>Spell_Frost</AICounterSpell><AIPrefType>AIPrefType_BOW</AIPrefType>"
                                "<AIPrefType>AIPrefType_BLUNT</AIPrefType>";

// Every owner gets its own InternalName, for example Wall_AI_General for "Wall", while the
// personality inside stays AI_General. That personality, not the InternalName, is the text the
// test passes to FindHint.
std::string HintXml(const char* owner)
{
    return std::string("<AIData InternalName='") + owner + "_AI_General'>" + HINT_FIELDS + "</AIData>";
}

// Flattens a hint into one string, so a single comparison covers the fields read here and a
// failure prints both sides. std::to_string prints a floating value with six decimals: 2.5 becomes
// 2.500000, and a difference beyond the sixth decimal does not show.
std::string DescribeHint(const CAIData* hint)
{
    // The test compares against this exact text to detect a missing hint, so the two must change
    // together.
    if (hint == nullptr) {
        return "(no hint)";
    }
    std::string text = hint->GetPersonality() + "|" + std::to_string(hint->GetPriority()) + "|" +
                       std::to_string(hint->GetTradeToGetValue()) + "|" + std::to_string(hint->GetTradeOutValue()) +
                       "|" + std::to_string(hint->GetAtWarMultiplierAsRead()) + "|" +
                       std::to_string(hint->GetEarlyBuildUpMultiplierAsRead()) + "|" +
                       std::to_string(hint->GetEarlyBattleMultiplier()) + "|" +
                       std::to_string(hint->GetLateBattleMultiplier()) + "|" +
                       std::to_string(int(hint->HasTrait("Stubborn"))) + "|";
    // After the trait flag come the tags, the counter spells and the preference types, each value
    // followed by a comma in the order its getter returns it. An entry lost, doubled or moved
    // within its list therefore changes the text.
    std::vector<std::string> tags;
    hint->GetTags(tags);
    for (const std::string& tag : tags) {
        text += tag + ",";
    }
    for (const std::string& spell : hint->GetCounterSpells()) {
        text += spell + ",";
    }
    // Preferences come back as numbers although the XML names them, so the text holds two numbers,
    // not AIPrefType_BOW and AIPrefType_BLUNT.
    std::vector<int32_t> prefs;
    hint->GetPrefTypes(prefs);
    for (int32_t pref : prefs) {
        text += std::to_string(pref) + ",";
    }
    return text;
}

// The first hint of owners that keep their hints as a child list.
const CAIData* FirstHintChild(const std::vector<CDataDefObject*>& hints)
{
    // An empty list and a first child of another class both give null, which DescribeHint turns
    // into its no-hint text. Later children are not looked at, which is enough here as each
    // owner's XML carries one hint.
    return hints.empty() ? nullptr : dynamic_cast<const CAIData*>(hints.front());
}

// A listed definition of the tag, with a reference for the caller.
CDataDefObject* FindListed(const char* tag, const char* name)
{
    IDataDefTypeList* list = GetDataDefTypeListByTag(tag);
    std::vector<CDataDefObject*> definitions;
    if (list != nullptr) {
        list->CollectDefinitions(definitions);
    }
    for (CDataDefObject* definition : definitions) {
        if (definition->GetNameHash() == HashDefName(name)) {
            // The test's Attach takes over this reference without adding one, and its SmartPtr
            // releases it later.
            definition->AddRef();
            return definition;
        }
    }
    return nullptr;
}

// A new definition of the class outside every list, with a reference for
// the caller, as the image reader makes one.
template <class T>
CDataDefObject* NewUnlisted()
{
    T* definition = new T();
    definition->SetKeepAlive(0);
    definition->AddRef();
    return definition;
}

using AIHintImageTest = CSpellDefinitionsTest;
} // namespace

// Loads one owner of each kind, then takes the text of its hint as the yardstick, saves the owner,
// loads the record into a fresh object and compares. Five owners go through two versions and the
// spell through one, eleven round trips in all.
TEST_F(AIHintImageTest, EveryHintOwnerReadsBackItsHintsFromTheImage)
{
    ReadXml("<ImprovementTypes><ImprovementType InternalName='Wall'><LaborToBuild>10</LaborToBuild>" +
            HintXml("Wall") + "</ImprovementType></ImprovementTypes>");
    ReadXml("<UnitTypes><UnitType InternalName='Pikeman'><DisplayName>Pikeman</DisplayName>" + HintXml("Pikeman") +
            "</UnitType></UnitTypes>");
    ReadXml("<Techs><TechDef InternalName='Tech_Walls'><Cost>10</Cost>" + HintXml("Tech_Walls") +
            "</TechDef></Techs>");
    ReadXml("<GameItems><GameItemType InternalName='Bow'><Type>Weapon</Type>" + HintXml("Bow") +
            "</GameItemType></GameItems>");
    ReadXml("<AbilityBonuses><AbilityBonus InternalName='Perks'><AbilityBonusType>Unit_Level</AbilityBonusType>"
            "<AbilityBonusOption InternalName='Perk_Guard'><DisplayName>Guard</DisplayName>" +
            HintXml("Perk_Guard") + "</AbilityBonusOption></AbilityBonus></AbilityBonuses>");
    LoadSpells(SpellXml("Spell_Ward", "<SpellType>Tactical</SpellType>" + HintXml("Spell_Ward")));

    struct SCase
    {
        const char* tag;
        const char* name;
        // find yields the loaded definition, make an empty object of the same class, and hint gets
        // the hint out of either. They are plain function pointers, so the lambdas in the table
        // cannot capture anything.
        CDataDefObject* (*find)(const char* tag, const char* name);
        CDataDefObject* (*make)();
        const CAIData* (*hint)(CDataDefObject* owner);
        // The spell's record is written in the current form only.
        bool olderVersion;
    };
    const SCase cases[] = {
        {CImprovementType::TAG, "Wall", FindListed, NewUnlisted<CImprovementType>,
         [](CDataDefObject* owner) -> const CAIData* {
             // A definition of the wrong class yields null and so fails as a missing hint instead
             // of crashing; the other rows do the same.
             auto* type = dynamic_cast<CImprovementType*>(owner);
             return type != nullptr ? type->GetAIDataList().FindHint("AI_General") : nullptr;
         },
         true},
        {CUnitType::TAG, "Pikeman", FindListed, NewUnlisted<CUnitType>,
         [](CDataDefObject* owner) -> const CAIData* {
             auto* type = dynamic_cast<CUnitType*>(owner);
             return type != nullptr ? type->GetAIData().FindHint("AI_General") : nullptr;
         },
         true},
        {CTechData::TAG, "Tech_Walls", FindListed, NewUnlisted<CTechData>,
         [](CDataDefObject* owner) -> const CAIData* {
             auto* tech = dynamic_cast<CTechData*>(owner);
             return tech != nullptr ? tech->GetAIData().FindHint("AI_General") : nullptr;
         },
         true},
        {CGameItemType::TAG, "Bow", FindListed, NewUnlisted<CGameItemType>,
         [](CDataDefObject* owner) -> const CAIData* {
             auto* item = dynamic_cast<CGameItemType*>(owner);
             return item != nullptr ? item->GetAIData().FindHint("AI_General") : nullptr;
         },
         true},
        {CAbilityBonusOption::TAG, "Perk_Guard",
         [](const char*, const char* name) -> CDataDefObject* { return FindAbilityBonusOption(name); },
         NewUnlisted<CAbilityBonusOption>,
         [](CDataDefObject* owner) -> const CAIData* {
             // This owner and the spell expose their hints as a plain child list, so the first
             // child is taken instead of a lookup by personality.
             auto* option = dynamic_cast<CAbilityBonusOption*>(owner);
             return option != nullptr ? FirstHintChild(option->GetAIData()) : nullptr;
         },
         true},
        {CSpellDef::TAG, "Spell_Ward",
         [](const char*, const char* name) -> CDataDefObject* { return GetSpellRepository()->FindSpell(name); },
         NewUnlisted<CSpellDef>,
         [](CDataDefObject* owner) -> const CAIData* {
             auto* spell = dynamic_cast<CSpellDef*>(owner);
             return spell != nullptr ? FirstHintChild(spell->GetAIData()) : nullptr;
         },
         false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tag);
        SmartPtr<CDataDefObject> owner;
        owner.Attach(c.find(c.tag, c.name));
        ASSERT_TRUE(owner);
        // Taken once, before any save, so both versions are held to the same text: the older form
        // must keep every described field too.
        const std::string expected = DescribeHint(c.hint(owner.Get()));
        // Without this check, an owner and a copy that both lack the hint would compare equal and
        // the case would pass.
        ASSERT_NE(expected, "(no hint)");
        for (const int32_t version : {188, DEFINITION_STREAM_VERSION}) {
            if (version != DEFINITION_STREAM_VERSION && !c.olderVersion) {
                continue;
            }
            SCOPED_TRACE(version);
            auto reader = MakeReadableStream(
                [&](CSaveArchive& archive) {
                    EXPECT_EQ(owner->Save(&archive), 1);
                    archive.WriteInt32(HINT_RECORD_SENTINEL);
                },
                version);
            SmartPtr<CDataDefObject> copy;
            // Load fills an existing object, so the copy starts without a hint and whatever it
            // shows afterwards came from the record.
            copy.Attach(c.make());
            ASSERT_TRUE(copy);
            // Asserted, since after a failed load neither the reader's position nor the copy's
            // hint means anything. A failure leaves the whole test, so later kinds go unchecked.
            ASSERT_EQ(copy->Load(reader.get()), 1);
            EXPECT_EQ(reader->ReadInt32(), HINT_RECORD_SENTINEL);
            EXPECT_EQ(DescribeHint(c.hint(copy.Get())), expected);
        }
    }
}
