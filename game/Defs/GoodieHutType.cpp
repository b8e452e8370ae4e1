/*
 * Fills, stores and answers questions about one kind of map site with its treasures, encounters,
 * prerequisites and medallions. Data arrives by one of two paths: text elements through
 * SetField(), CreateChild() and AddChild(), closed by OnEndLoadData(), or a binary stream through
 * Load(), whose read order must match the write order of Save(). Children are raw pointers with
 * one counted reference each, so each path that drops them goes through ReleaseChildren().
 * Encounters from text all wait in the spawn-on-clear list until OnEndLoadData() divides them and
 * works out the guard kind, so the guardian queries mean nothing for text data before that call.
 * The choice methods return indexes into these lists, which the getters then turn into entries.
 */
#include "game/Defs/GoodieHutType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/TreasureDef.h"
#include "game/World/IGameContext.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <functional>

namespace
{
// Serves both paths: CreateChild() compares element tags with it, and Load() passes it on to read
// the stored prerequisites.
constexpr const char* HUT_PREREQ_TAG = "Prereq";
// AddChild() knows a prerequisite by this id alone, since the list holds plain CDataDefObject
// pointers and there is no narrower class to cast to.
constexpr int32_t HUT_PREREQ_TYPE_ID = 63;
// The environment code whose medallion a hut shows.
constexpr int32_t HUT_MEDALLION_ENVIRONMENT = 1;

// The hut's own tags, any letter case, each with what it does to the type.
struct SGoodieHutTag
{
    const char* tag;
    // Receives the text exactly as SetField() got it, which may be null, so each entry leaves the
    // conversion to a parsing helper or tests for null itself.
    std::function<void(CGoodieHutType&, const char*)> set;
};

// The weighted choice of the Liklihood weights: r = rand % sum + 1, the
// first index at which the running r drops below 1, the last when the walk
// ends first. Entries that skip() leaves out take no part. -1 when nothing
// weighs.
template <class T, class Skip>
int32_t ChooseGoodieWeighted(const std::vector<T*>& entries, Skip skip)
{
    // Summed in 64 bits: many large weights from data must not wrap into a
    // negative sum. A weight of 0 or below never wins.
    int64_t sum = 0;
    // Ends as the last entry that takes part, and stays -1 when the list is empty or skip() leaves
    // out all of it.
    int32_t last = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!skip(*entries[i])) {
            sum += std::max<int64_t>(entries[i]->GetLikelihood(), 0);
            last = int32_t(i);
        }
    }
    // Must come before the roll: with a sum of 0 the remainder below would divide by zero.
    if (last == -1 || sum <= 0) {
        return -1;
    }
    // With weights 3, 0 and 5 the sum is 8. A random 10 gives 10 % 8 + 1 = 3, and 3 - 3 = 0 picks
    // index 0. A random 11 gives 4, which runs 1, 1, -4 and picks index 2.
    int64_t roll = int64_t(platform::CrtRand()) % sum + 1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (skip(*entries[i])) {
            continue;
        }
        // The same clamp as in the sum, so that both walks agree on each weight. A weight of 0
        // leaves the roll as it was, at 1 or more, and so cannot win.
        roll -= std::max<int64_t>(entries[i]->GetLikelihood(), 0);
        if (roll < 1) {
            return int32_t(i);
        }
    }
    return last;
}

// Shared by the three entry getters. The reference it adds belongs to the caller, who must release
// it; the list keeps its own.
template <class T>
T* GetGoodieEntry(const std::vector<T*>& entries, int32_t index)
{
    // The negative test comes first because the cast to size_t would turn -1 into a huge number.
    if (index < 0 || size_t(index) >= entries.size()) {
        return nullptr;
    }
    entries[size_t(index)]->AddRef();
    return entries[size_t(index)];
}

// Takes the type id from the vector's element type, so the list and the id asked of the stream
// cannot disagree.
template <class T, class Make>
bool ReadGoodieChildren(CSaveArchive* archive, std::vector<T*>& children, Make make)
{
    return AppendDefChildren(archive, T::TYPE_ID, children, make);
}
} // namespace

CGoodieHutType::CGoodieHutType()
{
    // Resetting first puts the base fields and the hut's own in their default state. The rarity of
    // 50 is set outside Reset(), so Load() and ClearData(), which call Reset(), do not run that
    // line again.
    Reset();
    SetRarity(50.0f);
}

CGoodieHutType::~CGoodieHutType()
{
    // The vectors hold raw pointers, and destroying them would not give back the references.
    ReleaseChildren();
}

// Because the reset comes first, a failure part way leaves a mix of read values and defaults, not
// the earlier contents. Any children read by then stay owned and go with the next reset or the
// destructor.
int CGoodieHutType::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Reset();
    // The base record stands twice: once here, once opening the placement
    // record.
    if (CDataDefObject::Load(archive) == 0 || CMapObjectPlacementDef::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    // The order of this list is the order in the stream. Moving an entry here without the same
    // move in Save() would put texts into the wrong fields without any error.
    for (std::string* text : {&m_Description, &m_AcquiredDescription, &m_GuardedDescription, &m_EmptyDescription,
                              &m_TileDesign, &m_DrawnIcon, &m_EnvironmentType, &m_ClearEncounterMsg,
                              &m_ClearEncounterImage}) {
        archive->ReadString(*text);
    }
    m_EnvironmentSpreadIntensity = archive->ReadFloat();
    m_GuardianLiklihood = archive->ReadFloat();
    for (int32_t* number :
         {&m_EnvironmentSpreadRadius, &m_LevelHi, &m_LevelLo, &m_IconSize, &m_SpawnRating, &m_GuardKind}) {
        *number = archive->ReadInt32();
    }
    // The version tests follow the position in the stream, not the age of the fields, which is why
    // 103 is tested before 61. A field that the stream is too old to hold keeps its value from
    // Reset().
    if (version >= VERSION_UPGRADES) {
        m_UpgradesToGoodieHut = archive->ReadUInt32();
        m_UpgradesToGoodieHutInTurns = archive->ReadInt32();
    }
    if (version >= VERSION_TREASURE_DROP) {
        m_LikelihoodOfTreasureDropWhenAutoDestroyed = archive->ReadInt32();
    }
    // Streams of versions 65 to 70 carry one more number here, which goes to the placement base. A
    // version 68 stream must consume it to keep the later reads aligned; a version 71 stream has
    // nothing here, and Save() writes nothing.
    if (version >= VERSION_OLD_MIN_DISTANCE_FIRST && version <= VERSION_OLD_MIN_DISTANCE_LAST) {
        SetMinDistanceFromStartingPoints(archive->ReadInt32());
    }
    for (int32_t* flag : {&m_Destructable, &m_ShowName, &m_TriggerRandomQuest, &m_StopParticlesOnTaken,
                          &m_Repeatable, &m_Selectable, &m_ReleaseGuardiansOnInfluenceHit,
                          &m_AutoDestroyWhenNoGuardians}) {
        *flag = archive->ReadInt32();
    }
    m_CanBePlacedInSandbox = archive->ReadInt32();
    if (version >= VERSION_QUEST_HUD) {
        m_UsesQuestHUD = archive->ReadInt32();
    }
    if (version >= VERSION_HUD_DISABLED) {
        m_HUDDisabled = archive->ReadInt32();
    }
    // A presence number comes before the medallion list. The error test comes first so that a
    // value from a failed stream does not lead to a list being made.
    if (!archive->HasError() && archive->ReadInt32() != 0) {
        // Stored in the member before it is loaded, so the type already owns the list if its
        // Load() fails and the method returns early.
        m_Medallions = NewOwnedDefChild<CMedallionList>();
        if (m_Medallions == nullptr) {
            archive->SetError("out of memory for a goodie hut's medallions");
            return 0;
        }
        if (m_Medallions->Load(archive) == 0) {
            return 0;
        }
    }
    AppendDefStrings(archive, m_Names);
    AppendDefStrings(archive, m_GuardianCreatures);
    AppendDefStrings(archive, m_OnSelectSFX);
    // The chain stops at the first list that fails. Guardian and spawn-on-clear encounters are
    // stored as two lists, and the guard kind was read above, so a loaded record already has the
    // division that OnEndLoadData() makes for text data.
    if (archive->HasError() || !AppendTaggedDefChildren(archive, HUT_PREREQ_TAG, m_Prereqs) ||
        !ReadGoodieChildren(archive, m_GuardianEncounters, &NewOwnedDefChild<CEncounterDef>) ||
        !ReadGoodieChildren(archive, m_SpawnOnClearEncounters, &NewOwnedDefChild<CEncounterDef>) ||
        !ReadGoodieChildren(archive, m_Treasures, &NewOwnedDefChild<CTreasureDef>)) {
        return 0;
    }
    return 1;
}

// Writes the newest layout with no version tests, including each field that Load() treats as
// optional. A return of 0 after the first writes does not take back what is already in the
// archive.
int CGoodieHutType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0 || CMapObjectPlacementDef::Save(archive) == 0) {
        return 0;
    }
    // Must keep the same order as the text list in Load().
    for (const std::string* text : {&m_Description, &m_AcquiredDescription, &m_GuardedDescription,
                                    &m_EmptyDescription, &m_TileDesign, &m_DrawnIcon, &m_EnvironmentType,
                                    &m_ClearEncounterMsg, &m_ClearEncounterImage}) {
        archive->WriteString(*text);
    }
    archive->WriteFloat(m_EnvironmentSpreadIntensity);
    archive->WriteFloat(m_GuardianLiklihood);
    for (int32_t number : {m_EnvironmentSpreadRadius, m_LevelHi, m_LevelLo, m_IconSize, m_SpawnRating, m_GuardKind}) {
        archive->WriteInt32(number);
    }
    archive->WriteUInt32(m_UpgradesToGoodieHut);
    archive->WriteInt32(m_UpgradesToGoodieHutInTurns);
    archive->WriteInt32(m_LikelihoodOfTreasureDropWhenAutoDestroyed);
    // One run here, though Load() reads the last three apart from the loop: two of those depend on
    // the version.
    for (int32_t flag : {m_Destructable, m_ShowName, m_TriggerRandomQuest, m_StopParticlesOnTaken, m_Repeatable,
                         m_Selectable, m_ReleaseGuardiansOnInfluenceHit, m_AutoDestroyWhenNoGuardians,
                         m_CanBePlacedInSandbox, m_UsesQuestHUD, m_HUDDisabled}) {
        archive->WriteInt32(flag);
    }
    archive->WriteInt32(m_Medallions != nullptr ? 1 : 0);
    if (m_Medallions != nullptr && m_Medallions->Save(archive) == 0) {
        return 0;
    }
    archive->WriteStringVector(m_Names);
    archive->WriteStringVector(m_GuardianCreatures);
    archive->WriteStringVector(m_OnSelectSFX);
    if (WriteDefChildren(archive, m_Prereqs) == 0 || WriteDefChildren(archive, m_GuardianEncounters) == 0 ||
        WriteDefChildren(archive, m_SpawnOnClearEncounters) == 0 || WriteDefChildren(archive, m_Treasures) == 0) {
        return 0;
    }
    // The plain writes above are not checked one by one; an error in any of them that the archive
    // records is picked up here.
    return archive->HasError() ? 0 : 1;
}

// Takes a reference of its own when it accepts the child, so the caller still has to release the
// one it holds. On 0 no reference was taken.
int CGoodieHutType::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    // The id picks the case, and the cast then confirms the real class, so an object that reports
    // a matching id but is of another class is refused instead of being stored under a wrong type.
    switch (child->GetTypeID()) {
    case CTreasureDef::TYPE_ID:
        if (auto* treasure = dynamic_cast<CTreasureDef*>(child)) {
            treasure->AddRef();
            m_Treasures.push_back(treasure);
            return 1;
        }
        return 0;
    case CEncounterDef::TYPE_ID:
        if (auto* encounter = dynamic_cast<CEncounterDef*>(child)) {
            encounter->AddRef();
            // Guardians land here too, because the division waits for OnEndLoadData(). Until then
            // GetGuardianEncounter() does not find them.
            m_SpawnOnClearEncounters.push_back(encounter);
            return 1;
        }
        return 0;
    case HUT_PREREQ_TYPE_ID:
        child->AddRef();
        m_Prereqs.push_back(child);
        return 1;
    case CMedallionList::TYPE_ID:
        if (auto* medallions = dynamic_cast<CMedallionList*>(child)) {
            // The new reference is taken before the old list is released. If the same list is
            // added twice, the other order could free it while it is being stored.
            medallions->AddRef();
            CMedallionList* previous = m_Medallions;
            m_Medallions = medallions;
            ReleaseOwnedDataDef(previous);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// Only makes the object; it joins the type when it is passed to AddChild(). The name matters for
// prerequisites alone, and the other kinds ignore it.
CDataDefObject* CGoodieHutType::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (platform::EqualsNoCase(tag, CTreasureDef::TAG)) {
        return NewOwnedDefChild<CTreasureDef>();
    }
    if (platform::EqualsNoCase(tag, CEncounterDef::TAG)) {
        return NewOwnedDefChild<CEncounterDef>();
    }
    if (platform::EqualsNoCase(tag, CMedallionList::TAG)) {
        return NewOwnedDefChild<CMedallionList>();
    }
    if (platform::EqualsNoCase(tag, HUT_PREREQ_TAG)) {
        return CreateUnlistedDataDef(HUT_PREREQ_TAG, name);
    }
    return nullptr;
}

int CGoodieHutType::SetField(const char* name, const char* value)
{
    // Built once, on the first call, and shared by all hut types: the functions capture nothing
    // and get the type to change as an argument. Name, GuardianCreature and OnSelectSFX append, so
    // repeated tags add up; for the other tags that carry a value, the last one wins.
    static const SGoodieHutTag tags[] = {
        {"Name", [](CGoodieHutType& t, const char* v) { t.m_Names.push_back(DefText(v)); }},
        {"Description", [](CGoodieHutType& t, const char* v) { t.SetDescription(v); }},
        {"AcquiredDescription", [](CGoodieHutType& t, const char* v) { t.SetAcquiredDescription(v); }},
        {"GuardedDescription", [](CGoodieHutType& t, const char* v) { t.SetGuardedDescription(v); }},
        {"EmptyDescription", [](CGoodieHutType& t, const char* v) { t.SetEmptyDescription(v); }},
        {"EnvironmentType", [](CGoodieHutType& t, const char* v) { t.m_EnvironmentType = DefText(v); }},
        {"EnvironmentSpreadIntensity",
         [](CGoodieHutType& t, const char* v) { t.m_EnvironmentSpreadIntensity = ParseDefFloat(v); }},
        {"EnvironmentSpreadRadius",
         [](CGoodieHutType& t, const char* v) { t.m_EnvironmentSpreadRadius = ParseDefInt(v); }},
        {"LevelHi", [](CGoodieHutType& t, const char* v) { t.m_LevelHi = ParseDefInt(v); }},
        {"LevelLo", [](CGoodieHutType& t, const char* v) { t.m_LevelLo = ParseDefInt(v); }},
        {"GuardianLiklihood", [](CGoodieHutType& t, const char* v) { t.m_GuardianLiklihood = ParseDefFloat(v); }},
        {"GuardianCreature", [](CGoodieHutType& t, const char* v) { t.m_GuardianCreatures.push_back(DefText(v)); }},
        {"ClearEncounterMsg", [](CGoodieHutType& t, const char* v) { t.m_ClearEncounterMsg = DefText(v); }},
        {"ClearEncounterImage", [](CGoodieHutType& t, const char* v) { t.m_ClearEncounterImage = DefText(v); }},
        {"TileDesign", [](CGoodieHutType& t, const char* v) { t.m_TileDesign = DefText(v); }},
        {"DrawnIcon", [](CGoodieHutType& t, const char* v) { t.m_DrawnIcon = DefText(v); }},
        {"IconSize", [](CGoodieHutType& t, const char* v) { t.m_IconSize = ParseDefInt(v); }},
        {"OnSelectSFX", [](CGoodieHutType& t, const char* v) { t.m_OnSelectSFX.push_back(DefText(v)); }},
        {"Destructable", [](CGoodieHutType& t, const char* v) { t.m_Destructable = ParseDefInt(v); }},
        // The tag alone shows the name, whatever its text says.
        {"ShowName", [](CGoodieHutType& t, const char*) { t.m_ShowName = 1; }},
        {"TriggerRandomQuest", [](CGoodieHutType& t, const char* v) { t.m_TriggerRandomQuest = ParseDefInt(v); }},
        {"StopParticlesOnTaken",
         [](CGoodieHutType& t, const char* v) { t.m_StopParticlesOnTaken = ParseDefInt(v); }},
        {"Repeatable", [](CGoodieHutType& t, const char* v) { t.m_Repeatable = ParseDefInt(v); }},
        {"Selectable", [](CGoodieHutType& t, const char* v) { t.m_Selectable = ParseDefInt(v); }},
        {"ReleaseGuardiansOnInfluenceHit",
         [](CGoodieHutType& t, const char* v) { t.m_ReleaseGuardiansOnInfluenceHit = ParseDefInt(v); }},
        {"AutoDestroyWhenNoGuardians",
         [](CGoodieHutType& t, const char* v) { t.m_AutoDestroyWhenNoGuardians = ParseDefInt(v); }},
        {"LikelihoodOfTreasureDropWhenAutoDestroyed",
         [](CGoodieHutType& t, const char* v) { t.m_LikelihoodOfTreasureDropWhenAutoDestroyed = ParseDefInt(v); }},
        {"SpawnRating", [](CGoodieHutType& t, const char* v) { t.m_SpawnRating = ParseDefInt(v); }},
        {"UsesQuestHUD", [](CGoodieHutType& t, const char* v) { t.m_UsesQuestHUD = ParseDefInt(v); }},
        {"HUDDisabled", [](CGoodieHutType& t, const char* v) { t.m_HUDDisabled = ParseDefInt(v); }},
        {"CanBePlacedInSandbox",
         [](CGoodieHutType& t, const char* v) { t.m_CanBePlacedInSandbox = ParseDefInt(v); }},
        {"UpgradesToGoodieHut",
         [](CGoodieHutType& t, const char* v) {
             // Missing or empty text gives 0, which stands for no upgrade, without asking for a
             // hash.
             t.m_UpgradesToGoodieHut = (v == nullptr || v[0] == '\0') ? 0u : uint32_t(HashDefName(v));
         }},
        {"UpgradesToGoodieHutInTurns",
         [](CGoodieHutType& t, const char* v) { t.m_UpgradesToGoodieHutInTurns = ParseDefInt(v); }},
    };
    // The base goes first, so a tag it accepts never reaches the hut's table.
    if (CMapObjectPlacementDef::SetField(name, value) != 0) {
        return 1;
    }
    // A placement tag that the base did not accept ends here with 0 and is not tried against the
    // hut's own tags.
    if (name == nullptr || name[0] == '\0' || IsPlacementTag(name)) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
        return 1;
    }
    for (const SGoodieHutTag& entry : tags) {
        if (platform::EqualsNoCase(name, entry.tag)) {
            entry.set(*this, value);
            return 1;
        }
    }
    return 0;
}

// Needs the complete set of encounters, so it runs after the last AddChild(). With encounters A, B
// and C of which only B spawns on clear, the guardians become A, C and the other list keeps B,
// both in their original order.
int CGoodieHutType::OnEndLoadData()
{
    CMapObjectPlacementDef::OnEndLoadData();
    std::vector<CEncounterDef*> spawnOnClear;
    for (CEncounterDef* encounter : m_SpawnOnClearEncounters) {
        if (encounter->IsSpawnOnClear() == 0) {
            // The pointer moves from one list to the other together with its reference, so the
            // count must not change. Adding a reference here would leak the encounter, and
            // releasing one would free it too early.
            m_GuardianEncounters.push_back(encounter);
        } else {
            spawnOnClear.push_back(encounter);
        }
    }
    m_SpawnOnClearEncounters.swap(spawnOnClear);
    // Worked out afresh from the guardians, so an earlier value does not linger. One encounter
    // with an NPC champion is enough to outrank the plain guarded kind, hence the early break.
    m_GuardKind = GUARD_NONE;
    if (!m_GuardianEncounters.empty()) {
        m_GuardKind = GUARD_GUARDED;
        for (const CEncounterDef* encounter : m_GuardianEncounters) {
            if (encounter->HasNPCChampion()) {
                m_GuardKind = GUARD_NPC_CHAMPION;
                break;
            }
        }
    }
    return 1;
}

// The defaults repeat the member initialisers in the class, so a change to one needs the same
// change in the other. Fields missing from older streams also take their values from here.
void CGoodieHutType::Reset()
{
    CMapObjectPlacementDef::Reset();
    ReleaseChildren();
    m_Names.clear();
    m_Description.clear();
    m_AcquiredDescription.clear();
    m_GuardedDescription.clear();
    m_EmptyDescription.clear();
    m_EnvironmentType.clear();
    m_EnvironmentSpreadIntensity = 0.0f;
    m_EnvironmentSpreadRadius = 0;
    m_LevelHi = -1;
    m_LevelLo = -1;
    m_GuardianLiklihood = 0.0f;
    m_GuardianCreatures.clear();
    m_ClearEncounterMsg.clear();
    m_ClearEncounterImage.clear();
    m_TileDesign.clear();
    m_DrawnIcon.clear();
    m_IconSize = 80;
    m_OnSelectSFX.clear();
    m_Destructable = 1;
    m_ShowName = 0;
    m_TriggerRandomQuest = 0;
    m_StopParticlesOnTaken = 1;
    m_Repeatable = 0;
    m_Selectable = 1;
    m_ReleaseGuardiansOnInfluenceHit = 0;
    m_AutoDestroyWhenNoGuardians = 0;
    m_LikelihoodOfTreasureDropWhenAutoDestroyed = 0;
    m_SpawnRating = -1;
    m_UsesQuestHUD = 0;
    m_HUDDisabled = 0;
    m_GuardKind = GUARD_NONE;
    m_CanBePlacedInSandbox = 1;
    m_UpgradesToGoodieHut = 0;
    m_UpgradesToGoodieHutInTurns = 0;
}

// Unlike Reset(), this keeps the single values such as descriptions, levels and flags, so an
// element read again overrides just what it names.
void CGoodieHutType::ClearChildLists()
{
    CMapObjectPlacementDef::ClearPlacementLists();
    ReleaseChildren();
    m_Names.clear();
    m_GuardianCreatures.clear();
    m_OnSelectSFX.clear();
    // The guardians are gone, so the kind derived from them goes too; OnEndLoadData() sets it
    // again.
    m_GuardKind = GUARD_NONE;
}

const char* CGoodieHutType::GetName(int32_t index) const
{
    if (index == -1 && !m_Names.empty()) {
        // The unsigned conversion keeps the remainder within the list. With three names, a random
        // 7 gives 7 % 3 = 1, the second name.
        index = int32_t(uint32_t(platform::CrtRand()) % uint32_t(m_Names.size()));
    }
    // A request for -1 on a type without names is still -1 here and ends in the empty text.
    // Otherwise the returned pointer is borrowed from the name list and holds only until that list
    // changes.
    if (index < 0 || size_t(index) >= m_Names.size()) {
        return "";
    }
    return m_Names[size_t(index)].c_str();
}

CTreasureDef* CGoodieHutType::GetTreasure(int32_t index) const
{
    return GetGoodieEntry(m_Treasures, index);
}

CEncounterDef* CGoodieHutType::GetGuardianEncounter(int32_t index) const
{
    return GetGoodieEntry(m_GuardianEncounters, index);
}

CEncounterDef* CGoodieHutType::GetSpawnOnClearEncounter(int32_t index) const
{
    return GetGoodieEntry(m_SpawnOnClearEncounters, index);
}

// Tests the exact value -1, the same mark that ChooseGuardianEncounterIndex() skips. An encounter
// is therefore either always spawned or part of the draw, not both.
bool CGoodieHutType::IsAlwaysSpawnedEncounter(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_GuardianEncounters.size()) {
        return false;
    }
    return m_GuardianEncounters[size_t(index)]->GetLikelihood() == -1;
}

int32_t CGoodieHutType::ChooseTreasureIndex() const
{
    // The leading :: is needed: inside the class the plain name finds this method, which takes no
    // argument, and hides the free function.
    return ::ChooseTreasureIndex(m_Treasures);
}

// The index counts the skipped entries too, so it can go straight to GetGuardianEncounter(). With
// weights -1, 10 and 30 the sum is 40; a random 15 rolls 16, which runs 6, -24 and picks index 2.
int32_t CGoodieHutType::ChooseGuardianEncounterIndex() const
{
    return ChooseGoodieWeighted(m_GuardianEncounters,
                                [](const CEncounterDef& encounter) { return encounter.GetLikelihood() == -1; });
}

// Nothing is skipped here, so a weight of -1 has no special meaning: it counts as 0 and cannot
// win.
int32_t CGoodieHutType::ChooseSpawnOnClearEncounterIndex() const
{
    return ChooseGoodieWeighted(m_SpawnOnClearEncounters, [](const CEncounterDef&) { return false; });
}

bool CGoodieHutType::HasNPCChampionEncounter(int32_t spawnRating, int32_t allegiance) const
{
    for (const CEncounterDef* encounter : m_GuardianEncounters) {
        if (encounter->HasNPCChampionFor(spawnRating, allegiance)) {
            return true;
        }
    }
    return false;
}

// Encounters are asked in list order and the first that answers decides, so further champions go
// unreported.
bool CGoodieHutType::GetNPCChampionInfo(int32_t* spawnRating, int32_t* allegiance) const
{
    for (const CEncounterDef* encounter : m_GuardianEncounters) {
        if (encounter->GetNPCChampionInfo(spawnRating, allegiance)) {
            return true;
        }
    }
    return false;
}

// Asks for one half of the pair and passes null for the other. A result of -1 can mean that there
// is no champion, so HasNPCChampionEncounter() or GetNPCChampionInfo() is the clearer test for
// one.
int32_t CGoodieHutType::GetNPCChampionSpawnRating() const
{
    int32_t spawnRating = -1;
    return GetNPCChampionInfo(&spawnRating, nullptr) ? spawnRating : -1;
}

int32_t CGoodieHutType::GetNPCChampionAllegiance() const
{
    int32_t allegiance = -1;
    return GetNPCChampionInfo(nullptr, &allegiance) ? allegiance : -1;
}

bool CGoodieHutType::IsAvailableInGame() const
{
    const IGameContext& game = GetGameContext();
    switch (game.GetGameType()) {
    case IGameContext::GAME_STANDARD:
        return m_CanBePlacedInSandbox != 0;
    case IGameContext::GAME_CAMPAIGN:
        // The campaign decides by internal name and the sandbox flag is not consulted, so a hut
        // barred from standard games can still appear here.
        return game.IsPlaceableGoodieHut(GetInternalName());
    default:
        return true;
    }
}

const char* CGoodieHutType::GetMedallionImage() const
{
    return m_Medallions != nullptr ? m_Medallions->GetMedallionForEnvironment(HUT_MEDALLION_ENVIRONMENT) : "";
}

const char* CGoodieHutType::GetMedallionBorderImage() const
{
    return m_Medallions != nullptr ? m_Medallions->GetBorderForEnvironment(HUT_MEDALLION_ENVIRONMENT) : "";
}

// The four description setters also serve the table in SetField(), so text from data and later
// changes get the same conversion.
void CGoodieHutType::SetDescription(const char* text)
{
    m_Description = DefText(text);
}

void CGoodieHutType::SetAcquiredDescription(const char* text)
{
    m_AcquiredDescription = DefText(text);
}

void CGoodieHutType::SetGuardedDescription(const char* text)
{
    m_GuardedDescription = DefText(text);
}

void CGoodieHutType::SetEmptyDescription(const char* text)
{
    m_EmptyDescription = DefText(text);
}

// Shared by the destructor, Reset() and ClearChildLists(), which leave the four child lists to it
// and do not clear them themselves. A new kind of owned child has to be released here as well.
void CGoodieHutType::ReleaseChildren()
{
    CMedallionList* medallions = m_Medallions;
    // Cleared before the release, so the member does not point at a list that may just have been
    // freed.
    m_Medallions = nullptr;
    ReleaseOwnedDataDef(medallions);
    ReleaseDefChildren(m_Prereqs);
    ReleaseDefChildren(m_GuardianEncounters);
    ReleaseDefChildren(m_SpawnOnClearEncounters);
    ReleaseDefChildren(m_Treasures);
}
