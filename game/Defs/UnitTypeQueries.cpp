/*
 * Answers questions about one unit type and sets its simple fields: texts and pronouns, who may
 * train it, its looks, portrait and particle effects. Training is judged in separate steps:
 * IsAvailableToPlayer and CanPlayerTrain look at the player, technologies and equipment, while
 * CanTrainInCity looks at buildings and can name the one that refused. The helpers in the unnamed
 * namespace decide how a single prerequisite or a missing building counts. Look-ups of colors,
 * textures and effects fill their output with an empty value on a miss, so callers never read
 * stale data from them.
 */
#include "game/Defs/UnitType.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/Allegiance.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/MonsterClass.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ProductionRequirementType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitTextureDef.h"
#include "game/Defs/UnitTextureDefLists.h"
#include "game/Defs/UnitTypeQuerySeams.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Player/TechManager.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>

namespace
{
const char* const UNIT_QUERY_TEXT_TABLE = "General";

// Technologies are asked of the manager (none without one); every other
// kind of the player test with its default 1.
bool IsUnitQueryPrereqMet(const CPrereqType& prereq, const CPlayer* player, const CTechManager* techs)
{
    techs = CPlayer::GetTechManagerOf(player, techs);
    if (prereq.GetKind() == CPrereqType::KIND_TECH) {
        return techs != nullptr && techs->HasTech(prereq.GetAttribute().c_str()) != 0;
    }
    return prereq.IsSatisfied(player, 1) != 0;
}

// Null entries count as met and an empty list passes, so a type without prerequisites is not
// refused here.
bool AreUnitQueryPrereqsMet(const std::vector<CPrereqType*>& prereqs, const CPlayer* player,
                            const CTechManager* techs)
{
    return std::all_of(prereqs.begin(), prereqs.end(), [player, techs](const CPrereqType* prereq) {
        return prereq == nullptr || IsUnitQueryPrereqMet(*prereq, player, techs);
    });
}

// Whether a missing building refuses: it does unless queueing is allowed
// and the city says it could provide it or queue it later.
bool UnitQueryBuildingRefuses(const CCity* city, const std::string& building, int32_t allowQueued)
{
    // With queueing off the city is not asked at all, and with no city nothing could provide the
    // building, so both cases refuse.
    if (allowQueued == 0 || city == nullptr) {
        return true;
    }
    // Filled in by the city. A building it cannot provide now but reports as queueable (provided
    // false, couldBeQueued 1) does not refuse; false with 0 does.
    int32_t couldBeQueued = 0;
    const bool provided = city->CanProvideBuilding(building.c_str(), couldBeQueued);
    return !provided && couldBeQueued == 0;
}

} // namespace

// The unit's own display name wins when one is set; otherwise the general one is shown.
const std::string& CUnitType::GetShownDisplayName() const
{
    return m_UnitDisplayName.empty() ? m_DisplayName : m_UnitDisplayName;
}

// Gender 0 selects the male wording and every other value the female one, here and in the three
// methods below. The possessive and object forms share the key "Her", so a change to that text
// shows in both.
const char* CUnitType::GetPossessivePronoun() const
{
    return GetGameText(UNIT_QUERY_TEXT_TABLE, m_Gender == 0 ? "His" : "Her");
}

const char* CUnitType::GetObjectPronoun() const
{
    return GetGameText(UNIT_QUERY_TEXT_TABLE, m_Gender == 0 ? "Him" : "Her");
}

const char* CUnitType::GetSubjectPronoun() const
{
    return GetGameText(UNIT_QUERY_TEXT_TABLE, m_Gender == 0 ? "He" : "She");
}

const char* CUnitType::GetChildNoun() const
{
    return GetGameText(UNIT_QUERY_TEXT_TABLE, m_Gender == 0 ? "Boy" : "Girl");
}

// Setters that only store a text. Null is stored as an empty string, because assigning a null
// pointer to a std::string is undefined. A field with a derived value needs a setter of its own,
// as SetAllegiance below.
#define UNIT_TYPE_TEXT_SETTER(method, member)                                                                   \
    void CUnitType::method(const char* text)                                                                    \
    {                                                                                                           \
        member = text != nullptr ? text : "";                                                                   \
    }

UNIT_TYPE_TEXT_SETTER(SetClass, m_Class)
UNIT_TYPE_TEXT_SETTER(SetOtherNotes, m_OtherNotes)
UNIT_TYPE_TEXT_SETTER(SetLorebookIntroText, m_LorebookIntroText)
UNIT_TYPE_TEXT_SETTER(SetLorebookIntroVoiceover, m_LorebookIntroVoiceover)
UNIT_TYPE_TEXT_SETTER(SetModelPath, m_ModelPath)
UNIT_TYPE_TEXT_SETTER(SetSkeletonPath, m_SkeletonPath)
UNIT_TYPE_TEXT_SETTER(SetEyeTexture, m_EyeTexture)
UNIT_TYPE_TEXT_SETTER(SetShadowImage, m_ShadowImage)
UNIT_TYPE_TEXT_SETTER(SetMountedAnimationPack, m_MountedAnimationPack)
UNIT_TYPE_TEXT_SETTER(SetIcon, m_Icon)
UNIT_TYPE_TEXT_SETTER(SetMovingSFX, m_MovingSFX)
UNIT_TYPE_TEXT_SETTER(SetSoundPack, m_SoundPack)
UNIT_TYPE_TEXT_SETTER(SetAbility, m_Ability)
UNIT_TYPE_TEXT_SETTER(SetUnitModelType, m_UnitModelType)
UNIT_TYPE_TEXT_SETTER(SetOnHitParticleName, m_OnHitParticleName)
UNIT_TYPE_TEXT_SETTER(SetOnAttackParticleName, m_OnAttackParticleName)
UNIT_TYPE_TEXT_SETTER(SetCutSceneDataPack, m_CutSceneDataPack)
UNIT_TYPE_TEXT_SETTER(SetCreatorFactionName, m_CreatorFactionName)
UNIT_TYPE_TEXT_SETTER(SetNPCRecruitmentText, m_NPCRecruitmentText)
UNIT_TYPE_TEXT_SETTER(SetRaceType, m_RaceType)
UNIT_TYPE_TEXT_SETTER(SetLightMap, m_LightMap)
UNIT_TYPE_TEXT_SETTER(SetGroupingType, m_GroupingType)

#undef UNIT_TYPE_TEXT_SETTER

void CUnitType::SetAllegiance(const char* text)
{
    m_Allegiance = text != nullptr ? text : "";
    // The index is derived from the text just stored, so the two must change together; the
    // registry's spawn query filters by the index and not by the text.
    m_AllegianceIndex = GetAllegianceIndexByName(m_Allegiance.c_str());
}

void CUnitType::SetMovementType(const char* text)
{
    if (text == nullptr) {
        return;
    }
    // The position in this list is the stored value, so the order must not change: "Air" matches
    // the third entry whatever its case and stores 2. Null or an unknown word leaves the earlier
    // movement type as it was.
    const char* const names[] = {"land", "water", "air", "chasm"};
    for (int32_t movement = 0; movement < int32_t(std::size(names)); ++movement) {
        if (platform::EqualsNoCase(text, names[movement])) {
            m_MovementType = movement;
            return;
        }
    }
}

void CUnitType::SetCreatureType(const char* text)
{
    // Null is parsed like an empty text, so unlike SetMovementType this setter overwrites the old
    // value on every call.
    m_CreatureType = ParseMonsterClass(text != nullptr ? text : "");
}

bool CUnitType::HasItemArt(const CGameItemType* item) const
{
    return item != nullptr && item->HasArtForModelType(m_UnitModelType.c_str());
}

bool CUnitType::FitsTextureDef(const CUnitTextureDef* def) const
{
    return def != nullptr && def->SupportsModelType(m_UnitModelType.c_str());
}

bool CUnitType::FitsAnimationPack(const SUnitAnimationPackInfo* pack) const
{
    if (pack == nullptr) {
        return false;
    }
    // An empty list matches nothing, so a pack that names no model types fits no unit type.
    return std::any_of(pack->supportedUnitModelTypes.begin(), pack->supportedUnitModelTypes.end(),
                       [this](const std::string& modelType) { return platform::EqualsNoCase(modelType, m_UnitModelType); });
}

// Gives the first missing technology in list order, or null when none is missing. Prerequisites of
// other kinds are passed over, so null does not mean that the type can be trained.
const char* CUnitType::GetFirstUnmetTechName(const CPlayer* player, const CTechManager* techs) const
{
    for (const CPrereqType* prereq : m_Prereqs) {
        if (prereq != nullptr && prereq->GetKind() == CPrereqType::KIND_TECH &&
            !IsUnitQueryPrereqMet(*prereq, player, techs)) {
            return prereq->GetAttribute().c_str();
        }
    }
    return nullptr;
}

// Runs through the gates one by one: limited types, types that have neither prerequisites nor a
// design flag, types of another faction, unmet prerequisites and, last, equipment the player
// cannot have.
bool CUnitType::IsAvailableToPlayer(const CPlayer* player, const CTechManager* techs) const
{
    if (player == nullptr || m_IsLimitedUnitType != 0) {
        return false;
    }
    // A type without prerequisites would pass the prerequisite check below for everybody, so it is
    // offered only when it can be designed.
    if (m_Prereqs.empty() && m_CanBeDesigned == 0) {
        return false;
    }
    if (!m_CreatorFactionName.empty()) {
        SmartPtr<CDataDefObject> faction;
        // Attach takes over the reference from GetFaction, and the smart pointer gives it back on
        // every return below. A player without a faction fails a type that names a creator.
        faction.Attach(player->GetFaction());
        if (faction.Get() == nullptr || !platform::EqualsNoCase(m_CreatorFactionName, faction->GetInternalName())) {
            return false;
        }
    }
    if (!AreUnitQueryPrereqsMet(m_Prereqs, player, techs)) {
        return false;
    }
    // Types that a city must unlock skip the equipment check, so an unavailable item does not hide
    // them.
    if (m_RequiresCityUnlock != 0) {
        return true;
    }
    return std::all_of(m_Equipment.begin(), m_Equipment.end(), [player, techs](const CGameItemType* item) {
        return item == nullptr || item->IsAvailableToPlayer(player, techs, 0);
    });
}

// Differs from IsAvailableToPlayer in that limited types are not refused: they only skip the trait
// allowance. It also tests the equipment worked out for this player instead of the type's own
// list, and the chosen ability options.
bool CUnitType::CanPlayerTrain(const CPlayer* player, const CTechManager* techs) const
{
    if (player == nullptr) {
        return false;
    }
    if (m_IsLimitedUnitType == 0) {
        // A negative (or NaN) trait value allows no option at all; cast to
        // unsigned it would have allowed every one.
        const float traits = player->GetAbilityValue("A_Traits");
        // The fraction is dropped: a value of 2.7 allows 2 options, so a type with 3 is refused,
        // and 0.5 allows none. The upper bound keeps the conversion within uint32_t, since casting
        // a larger float would be undefined.
        const uint32_t allowed = traits >= 1.0f ? uint32_t(std::min(traits, 4.0e9f)) : 0u;
        if (allowed < m_SelectedAbilityBonusOptions.size()) {
            return false;
        }
    }
    if (!AreUnitQueryPrereqsMet(m_Prereqs, player, techs)) {
        return false;
    }
    // Leaves before the equipment list is built, so there is nothing to release on this path, and
    // neither items nor ability options are judged.
    if (m_RequiresCityUnlock != 0) {
        return true;
    }
    // Holds references from the call below until ReleaseAndClearRefVector. The checks in between
    // therefore record their result in trainable; an early return would leak the items.
    std::vector<CGameItemType*> equipment;
    int32_t missingWeapon = 0;
    // The rules judge items with the same technologies as the prerequisites above.
    GetEquipmentForPlayerWith(equipment, player, techs, &missingWeapon);
    // A missing weapon refuses by itself, and the remaining checks are then skipped.
    bool trainable = missingWeapon == 0;
    if (trainable) {
        trainable = std::all_of(equipment.begin(), equipment.end(), [player, techs](const CGameItemType* item) {
            return item == nullptr || item->ArePrereqsMetByPlayer(player, techs, 0);
        });
    }
    if (trainable) {
        trainable = std::all_of(m_SelectedAbilityBonusOptions.begin(), m_SelectedAbilityBonusOptions.end(),
                                [player](const CAbilityBonusOption* option) {
                                    return option == nullptr || option->ArePrereqsMet(nullptr, player, nullptr);
                                });
    }
    ReleaseAndClearRefVector(equipment, 1);
    return trainable;
}

// Looks for the first missing building that refuses, in the equipment first and then in the type's
// own prerequisites. outReason is written only on a refusal, so a caller must not read it after a
// true result. Without a city the equipment is asked for with owner -1, and every missing building
// refuses.
bool CUnitType::CanTrainInCity(const CCity* city, std::string* outReason, int32_t allowQueued) const
{
    std::vector<CGameItemType*> equipment;
    GetEquipmentForPlayer(equipment, city != nullptr ? city->GetOwnerPlayerId() : -1, nullptr);
    std::string refusedBy;
    bool refused = false;
    for (const CGameItemType* item : equipment) {
        // After a refusal the remaining items are skipped, so the reason stays that of the first
        // one. No prerequisite references have been taken yet at this point, so nothing needs
        // releasing.
        if (item == nullptr || refused) {
            continue;
        }
        std::vector<CPrereqType*> prereqs;
        for (int32_t i = 0; i < item->GetPrereqCount(); ++i) {
            prereqs.push_back(item->GetPrereq(i));
        }
        std::string building;
        // CheckBuildingPrereqs puts the building it missed into the local text, which is then put
        // to the city: a missing building that can still be queued does not refuse when
        // allowQueued is set.
        if (!CheckBuildingPrereqs(prereqs, city, building) && UnitQueryBuildingRefuses(city, building, allowQueued)) {
            refused = true;
            refusedBy = building;
        }
        // Gives back the references collected from GetPrereq above. This has to run for refused
        // items too, which is why the refusal is a flag and not a return.
        for (CPrereqType* prereq : prereqs) {
            if (prereq != nullptr) {
                prereq->Release();
            }
        }
    }
    // The refusing building's name was copied into refusedBy, so it outlives the items released
    // here.
    ReleaseAndClearRefVector(equipment, 1);
    for (const CPrereqType* prereq : m_Prereqs) {
        if (refused) {
            break;
        }
        // Only building requirements are judged here. Technologies and the other kinds depend on
        // the player and are left to CanPlayerTrain, so both methods must agree before a type is
        // trained.
        if (prereq != nullptr && prereq->GetKind() == CPrereqType::KIND_BUILDING_REQUIREMENT &&
            prereq->IsSatisfiedForCity(city, 0) == 0 &&
            UnitQueryBuildingRefuses(city, prereq->GetAttribute(), allowQueued)) {
            refused = true;
            refusedBy = prereq->GetAttribute();
        }
    }
    if (refused && outReason != nullptr) {
        *outReason = refusedBy;
    }
    return !refused;
}

// Removes only the first entry that matches, ignoring case; a second copy of the same name stays
// in the list. Null or an unknown name changes nothing.
void CUnitType::RemoveStartingSpellbook(const char* name)
{
    if (name == nullptr) {
        return;
    }
    const auto found = std::find_if(m_StartingSpellbook.begin(), m_StartingSpellbook.end(),
                                    [name](const std::string& listed) { return platform::EqualsNoCase(listed, name); });
    if (found != m_StartingSpellbook.end()) {
        m_StartingSpellbook.erase(found);
    }
}

// Sight counts only above 3. With sight 4 and moves 2 mobility is 3: attack 2 and defense 1 are
// both below it and give "Scout". Attack 3 is not below it, so the same unit becomes a "Fighter".
// Equal attack and defense also give "Fighter".
const char* CUnitType::ChooseNameRole(float sight, float moves, float attack, float defense)
{
    const float mobility = sight - 3.0f + moves;
    if (defense < mobility && attack < mobility) {
        return "Scout";
    }
    if (defense > attack) {
        return "Defender";
    }
    return "Fighter";
}

// Takes the stats from the unit but writes the texts into the type, so the new name and quote show
// on whatever uses this type. Without a unit or a text manager the old texts stay.
void CUnitType::GenerateNameAndQuote(CUnit* unit, CPlayer* player)
{
    CFlavorTextManager* manager = GetFlavorTextManager();
    if (unit == nullptr || manager == nullptr) {
        return;
    }
    const std::string role = ChooseNameRole(unit->GetUnitStat("UnitStat_Sight"), unit->GetUnitStat("UnitStat_Moves"),
                                            unit->GetUnitStat("UnitStat_CombinedPhysicalAttack"),
                                            unit->GetUnitStat("UnitStat_CombinedPhysicalDefense"));
    // The copies start from the current texts, so where the manager writes nothing the old name or
    // quote is stored back unchanged.
    std::string name = m_DisplayName;
    std::string quote = m_Quote;
    // The role is part of the look-up key, as in "UnitTypeName_Scout". Renaming a role in
    // ChooseNameRole therefore needs matching flavor text entries.
    manager->GetFlavorText(("UnitTypeName_" + role).c_str(), name, player, nullptr, unit, nullptr);
    manager->GetFlavorText(("UnitTypeQuote_" + role).c_str(), quote, player, nullptr, unit, nullptr);
    m_DisplayName = name;
    m_Quote = quote;
}

// Appends to out without clearing it, so costs of several types can be gathered in one list. The
// same resource named twice gives two entries; nothing is summed. Unknown resources are skipped.
void CUnitType::AddResourceCosts(std::vector<CResourceQuantity>& out) const
{
    for (const CProductionRequirementType* requirement : m_ProductionRequirements) {
        if (requirement == nullptr || !platform::EqualsNoCase(requirement->GetType(), "Resource")) {
            continue;
        }
        CResourceType* resource = FindResourceType(requirement->GetAttribute().c_str());
        if (resource == nullptr) {
            continue;
        }
        out.emplace_back(resource, requirement->GetValue(), 0, 0.0f);
        // FindResourceType handed over a reference, which is given back once the entry has been
        // built.
        resource->Release();
    }
}

// Slots 1 and 2 are inherited and overwrite what the type had; slots 3 to 5 are only filled from
// the faction where the type has no color yet. Without a player nothing changes.
void CUnitType::InheritColors(const CUnitType* parentA, const CUnitType* parentB, const CPlayer* player)
{
    if (player == nullptr) {
        return;
    }
    SmartPtr<CFactionConfig> faction;
    faction.Attach(player->GetFactionConfig());
    // With two parents each slot has its own draw, so a child can take one color from each. The
    // order of the slots decides which random number each one gets.
    for (int32_t slot : {2, 1}) {
        const CUnitType* donor = parentA;
        if (parentA != nullptr && parentB != nullptr) {
            donor = platform::CrtRand() % 2 == 0 ? parentB : parentA;
        }
        float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // A chosen parent without a color in this slot is not replaced by the other parent; the
        // faction's random color is tried instead. If that fails too, the slot keeps its old
        // color.
        if (donor != nullptr && donor->GetColor(slot, rgba)) {
            SetColor(slot, rgba);
        } else if (faction.Get() != nullptr && faction->GetRandomColor(rgba, slot)) {
            SetColor(slot, rgba);
        }
    }
    if (faction.Get() == nullptr) {
        return;
    }
    for (int32_t slot : {3, 4, 5}) {
        float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (!GetColor(slot, rgba) && faction->GetRandomColor(rgba, slot)) {
            SetColor(slot, rgba);
        }
    }
}

void CUnitType::PickRandomClothPose()
{
    SUnitAnimationPackInfo pack;
    // The count test also keeps the remainder below from dividing by zero. With 4 poses the index
    // becomes 0 to 3; an unknown pack or one without poses leaves the old index.
    if (!GetUnitAnimationPacks().FindAnimationPack(m_AnimationPack.c_str(), pack) || pack.clothPoseCount <= 0) {
        return;
    }
    m_ClothPoseIndex = platform::CrtRand() % pack.clothPoseCount;
}

// The definition is picked among those for this model type and kind. When none is found the
// current texture stays, and the same holds for the eyes below.
void CUnitType::RandomizeSkinTexture(int32_t randomUnitKind)
{
    SmartPtr<CUnitSkinTextureDef> def;
    def.Attach(PickRandomUnitSkinTextureDef(m_UnitModelType.c_str(), randomUnitKind));
    if (def.Get() != nullptr) {
        SetTexture(MATERIAL_SLOT_FIRST, def->GetTextureFilename().c_str());
    }
}

void CUnitType::RandomizeEyeTexture(int32_t randomUnitKind)
{
    SmartPtr<CUnitEyeTextureDef> def;
    def.Attach(PickRandomUnitEyeTextureDef(m_UnitModelType.c_str(), randomUnitKind));
    if (def.Get() != nullptr) {
        SetTexture(MATERIAL_SLOT_EYES, def->GetTextureFilename().c_str());
    }
}

// The index is a position in the color list and not a slot number; GetColor below looks up by
// slot. Out of range gives slot -1 and a color of zeros.
void CUnitType::GetColorByIndex(int32_t index, int32_t& slot, float rgba[4]) const
{
    if (index < 0 || size_t(index) >= m_Colors.size()) {
        slot = -1;
        std::fill(rgba, rgba + 4, 0.0f);
        return;
    }
    slot = m_Colors[size_t(index)].slot;
    std::copy(m_Colors[size_t(index)].rgba, m_Colors[size_t(index)].rgba + 4, rgba);
}

// The first entry of the slot wins. On a miss rgba is zeroed as well, so the result alone tells a
// missing color from a stored one of all zeros.
bool CUnitType::GetColor(int32_t slot, float rgba[4]) const
{
    for (const SColorEntry& entry : m_Colors) {
        if (entry.slot == slot) {
            std::copy(entry.rgba, entry.rgba + 4, rgba);
            return true;
        }
    }
    std::fill(rgba, rgba + 4, 0.0f);
    return false;
}

bool CUnitType::GetTexture(int32_t slot, std::string& path) const
{
    for (const STextureEntry& entry : m_Textures) {
        if (entry.slot == slot) {
            path = entry.path;
            return true;
        }
    }
    path.clear();
    return false;
}

bool CUnitType::HasAnimationParticleEffect(int32_t animationId) const
{
    return m_AnimationParticleEffects.count(animationId) != 0;
}

// Returns 0 both for an animation without an effect and for a stored scale of 0;
// HasAnimationParticleEffect tells them apart.
float CUnitType::GetAnimationParticleScale(int32_t animationId) const
{
    const auto found = m_AnimationParticleEffects.find(animationId);
    return found != m_AnimationParticleEffects.end() ? found->second.scale : 0.0f;
}

void CUnitType::GetAnimationParticleOffset(int32_t animationId, float offset[3]) const
{
    const auto found = m_AnimationParticleEffects.find(animationId);
    if (found == m_AnimationParticleEffects.end()) {
        std::fill(offset, offset + 3, 0.0f);
        return;
    }
    std::copy(found->second.offset, found->second.offset + 3, offset);
}

std::string CUnitType::GetAnimationParticleName(int32_t animationId) const
{
    const auto found = m_AnimationParticleEffects.find(animationId);
    return found != m_AnimationParticleEffects.end() ? found->second.effectName : std::string();
}

std::string CUnitType::GetAnimationParticleEventType(int32_t animationId) const
{
    const auto found = m_AnimationParticleEffects.find(animationId);
    return found != m_AnimationParticleEffects.end() ? found->second.eventType : std::string();
}

// Returns null without a medallion list, whereas the back image below gives an empty text. Callers
// of this one must test for null first, as GetPortraitImage does.
const char* CUnitType::GetMedallionImage(int32_t kind) const
{
    return m_Medallions != nullptr ? m_Medallions->GetMedallion(kind) : nullptr;
}

const char* CUnitType::GetMedallionBackImage(int32_t kind) const
{
    return m_Medallions != nullptr ? m_Medallions->GetBorder(kind) : "";
}

// A medallion picture wins over a generated portrait.
void CUnitType::GetPortraitImage(std::string& name, int32_t owner, int champion, int32_t kind)
{
    const char* picture = GetMedallionImage(kind);
    if (picture != nullptr && picture[0] != '\0') {
        name = picture;
        return;
    }
    // Cleared first, so an earlier picture in the caller's string cannot pass for the result if no
    // portrait is generated.
    name.clear();
    GetGamePresentation().GeneratePortraitForUnitType(this, owner, champion, name);
}

// Does nothing when the type has no medallion list; no list is created for it.
void CUnitType::SetMedallionImage(int32_t index, const char* text)
{
    if (m_Medallions != nullptr) {
        m_Medallions->SetMedallion(index, text);
    }
}
