/*
 * Holds the state of a map improvement and carries changes of type, owner, city and destruction
 * through to the world. The type supplies sight, zone, art and modifiers; SetImprovementType swaps
 * them, while SetOwner and SetDestroyed move the counts and modifiers that players hold. For the
 * zone of control, ExertsZoneOfControl tells whether one is due, GetExertsInfluence whether one is
 * laid, and ApplyZoneOfControl brings the second in line with the first. The placed tiles feed
 * both the sector mapper's quadrant marks and the adjacency test.
 */
#include "game/Objects/Improvement.h"

#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/Data/DataDefObject.h"
#include "game/City/City.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeArtSubPack.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
constexpr int32_t IMPROVEMENT_RANDOM_RANGE = 100;
constexpr float IMPROVEMENT_HALF_PI = 1.57079633f;

// The game constants' default zone of control of an improvement, for an
// improvement without a type or a type that keeps the defaults.
int32_t DefaultImprovementZOCRadius()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->ZOCImprovementInfluenceRadius : 0;
}

// Without game constants the strength is 0.0, just as the two radius defaults are 0.
float DefaultImprovementZOCInfluence()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->ZOCImprovementInfluence : 0.0f;
}

int32_t DefaultImprovementSightRadius()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->DefaultImprovementSightRadius : 0;
}

// The owner faction's environment terrain type; -1 without a faction.
int32_t GetImprovementOwnerEnvironment(const CPlayer* owner)
{
    CDataDefObject* faction = owner->GetFaction();
    if (faction == nullptr) {
        return -1;
    }
    // A faction that is no CFactionConfig also answers -1. The value is read before the release,
    // because GetFaction's reference ends there.
    const CFactionConfig* config = dynamic_cast<const CFactionConfig*>(faction);
    const int32_t environment = config != nullptr ? config->GetEnvironmentTerrainType() : -1;
    faction->Release();
    return environment;
}

// The factory entry for improvements. The environment is set after construction, since the
// constructor takes only the type; a failed allocation gives null.
CBasicGameObject* ConstructImprovement(CImprovementType* type, int32_t environmentType)
{
    CImprovement* improvement = new (std::nothrow) CImprovement(type);
    if (improvement != nullptr) {
        improvement->SetImposedEnvironment(environmentType);
    }
    return improvement;
}

// The quadrant bits of a tile as half-tile cells: bit 8 is (2x, 2y), 4
// (2x+1, 2y), 2 (2x+1, 2y+1), 1 (2x, 2y+1).
struct SImprovementCell
{
    int32_t x;
    int32_t y;
};

// Doubling the coordinates puts the quarters of all tiles on one grid, where neighbours differ by
// 1 even across a tile border. Tile (3, 5) with mask 12 (8 and 4) appends (6, 10) and (7, 10);
// mask 0 appends nothing.
void AppendImprovementCells(int32_t tileX, int32_t tileY, uint32_t mask, std::vector<SImprovementCell>& out)
{
    if ((mask & 8u) != 0) {
        out.push_back({2 * tileX, 2 * tileY});
    }
    if ((mask & 4u) != 0) {
        out.push_back({2 * tileX + 1, 2 * tileY});
    }
    if ((mask & 2u) != 0) {
        out.push_back({2 * tileX + 1, 2 * tileY + 1});
    }
    if ((mask & 1u) != 0) {
        out.push_back({2 * tileX, 2 * tileY + 1});
    }
}
} // namespace

CImprovement::CImprovement(CImprovementType* type)
{
    SetKind(OBJECT_KIND_IMPROVEMENT);
    SetSightRadius(1);
    // A value from 0 to 99, drawn once per improvement.
    m_RandomValue = platform::CrtRand() % IMPROVEMENT_RANDOM_RANGE;
    // A null type is refused with 0, and the zone then comes from the game constants.
    if (SetImprovementType(type) == 0) {
        m_ZOCRadius = DefaultImprovementZOCRadius();
        m_ZOCInfluence = DefaultImprovementZOCInfluence();
    }
    SetKeepAlive(1);
}

CImprovement::~CImprovement()
{
    // The city may be gone already: it lets go of its banner itself.
    ReleaseGraphicNodes(false);
    Clear();
}

// Drops the references and resets the records of type, art, hoard, city service and upgrades. It
// only forgets the placed tiles: their marks in the sector mapper are freed by SetDestroyed, which
// needs the list still filled.
void CImprovement::Clear()
{
    if (m_Type != nullptr) {
        m_Type->Release();
        m_Type = nullptr;
    }
    m_ArtStyle.clear();
    m_TileDesign.clear();
    m_ConstructionTileDesign.clear();
    m_DrawnIcon.clear();
    m_DrawnIconConstruction.clear();
    m_DrawnIconDefended.clear();
    m_Thumbnail.clear();
    // Goes through the setter rather than resetting the field, so that the hoard is uncovered and
    // its reference given back.
    SetResourceHoard(nullptr);
    m_CurrentIcon.clear();
    m_CurrentDefendedIcon.clear();
    m_PlacedTiles.clear();
    m_ImprovementBattleStats.clear();
    m_IsOutpost = 0;
    m_ServedCityID = -1;
    m_LimitedUnitTurnCounter = 0;
    m_LimitedUnitTurnInterval = -1;
    ReleaseCityModifierInstances();
    m_BuildTurnsElapsed = 0;
    m_UpgradeFromID = -1;
    m_IsBeingReplaced = 0;
    m_QueuedInCityID = -1;
    m_AttachedToOutpostID = -1;
    m_BuiltByPioneer = 0;
    m_LinkedImprovementID = -1;
    m_LinkedPioneerMark = 0;
    m_PendingAttachedIDs.clear();
    ReleaseAttachedUpgrades();
}

void CImprovement::SetDestroyed(bool destroyed, bool removeSight)
{
    // A second call stops here, which keeps the limited counts and the player modifiers from being
    // taken back twice.
    if (IsDestroyed()) {
        return;
    }
    // A hoard under a destroyed improvement shows again.
    SetResourceHoardCovered(destroyed ? 0 : 1);
    if (destroyed && m_ResourceHoard != nullptr) {
        m_ResourceHoard->RequestRebuild(true);
    }
    if (!destroyed) {
        CSelectableObject::SetDestroyed(destroyed, removeSight);
        return;
    }
    CWorld* world = GetWorld();
    CPlayer* owner = GetOwnerPlayer();
    // The upgrades go with their outpost. Until players post destruction
    // requests, they are destroyed here, as the request's handler would.
    for (CImprovement* upgrade : m_AttachedUpgrades) {
        // Each upgrade runs through this same method and takes back its own counts, modifiers and
        // marks. The list is released only after the loop, as releasing it earlier would empty
        // what is being walked.
        if (upgrade != nullptr) {
            upgrade->SetDestroyed(true, true);
        }
    }
    ReleaseAttachedUpgrades();
    m_PendingAttachedIDs.clear();
    // A limit of -1 marks a type that is not counted, so there is nothing to lower.
    if (m_Type != nullptr && m_Type->GetAllowedPerFaction() != -1 && owner != nullptr) {
        owner->UnregisterLimitedImprovement(m_Type->GetInternalName());
    }
    // A finished improvement keeps its count in the game: it was built.
    if (m_Type != nullptr && m_ConstructionComplete == 0 && m_Type->GetAllowedPerGame() != -1 &&
        world != nullptr) {
        world->UnregisterLimitedImprovement(m_Type->GetInternalName());
    }
    // Unlike a failure to move one modifier, stopping here would leave the
    // quadrants taken and the object alive: every modifier is tried and the
    // destruction always completes.
    if (m_Type != nullptr && m_ConstructionComplete != 0) {
        MovePlayerModifiers(*m_Type, owner, nullptr, "ApplyOneTimeModifier");
    }
    // An empty lot holds no quarters, so clearing marks for it could free quarters that something
    // else has taken.
    if (!IsEmptyLot()) {
        MarkPlacedQuadrants(0);
    }
    // The base comes last: the steps above still work with the owner, the type and the placed
    // tiles of a live object.
    CSelectableObject::SetDestroyed(destroyed, removeSight);
}

void CImprovement::SetOwner(int32_t player)
{
    if (player == GetOwner()) {
        return;
    }
    // Read before the base call, because GetOwnerPlayer looks up whatever GetOwner answers at that
    // moment.
    CPlayer* previous = GetOwnerPlayer();
    CSelectableObject::SetOwner(player);
    CPlayer* owner = GetOwnerPlayer();
    // The per-faction count goes with the improvement, so that destroying
    // it later lowers the count of the player that holds it then.
    if (m_Type != nullptr && m_Type->GetAllowedPerFaction() != -1) {
        if (previous != nullptr) {
            previous->UnregisterLimitedImprovement(m_Type->GetInternalName());
        }
        if (owner != nullptr) {
            owner->IncrementLimitedImprovementCount(m_Type->GetInternalName());
        }
    }
    if (owner == nullptr) {
        return;
    }
    // A standalone outpost imposes no terrain (-1); any other improvement takes the environment of
    // its new owner's faction.
    m_ImposedEnvironment = IsStandaloneOutpost() ? -1 : GetImprovementOwnerEnvironment(owner);
    if (owner->GetControllerKind() == CPlayer::CONTROLLER_MINOR_FACTION) {
        m_ProjectsZOC = m_IsOutpost;
        m_ZOCActive = 1;
    } else if (m_IsOutpost != 0) {
        // Outside the minor factions an outpost projects a zone only if its type sets its own
        // power or its own radius. With default power and an own radius both flags become 1; with
        // both at default they become 0.
        const bool ownZone =
            m_Type != nullptr && (m_Type->IsZOCPowerDefault() == 0 || m_Type->IsZOCRadiusDefault() == 0);
        m_ProjectsZOC = ownZone ? 1 : 0;
        m_ZOCActive = m_ProjectsZOC;
    } else {
        // Not projecting but active: no influence is laid, yet IsTileInZoneOfControl still answers
        // for the tiles around.
        m_ProjectsZOC = 0;
        m_ZOCActive = 1;
    }
    // The base moved the zone to the new owner with the flags of the old
    // one; the new flags may lay it or take it back.
    if (GetExertsInfluence() || ExertsZoneOfControl()) {
        ApplyZoneOfControl(0);
    }
    if (m_Type != nullptr && m_ConstructionComplete != 0) {
        // Only a finished improvement has given modifiers to a player, so only then is there
        // something to move from the previous owner to the new one.
        MovePlayerModifiers(*m_Type, previous, owner, "SetOwner");
    }
}

// Swaps the type and everything derived from it. Returns 0 and changes nothing for null or for the
// type already held, else 1. The old type's effects must be withdrawn while m_Type still names it,
// and the new ones applied once the new type and its art are in place.
int32_t CImprovement::SetImprovementType(CImprovementType* type)
{
    if (type == nullptr || type == m_Type) {
        return 0;
    }
    // Comes with a reference, which is released near the end; a return added in between has to
    // release it too.
    CCity* city = GetOwnerCity();
    CPlayer* owner = GetOwnerPlayer();
    // Copied because the field is cleared with the old art, and the same style is then looked up
    // in the new type.
    const std::string artStyle = m_ArtStyle;
    // A city hub counts as finished whatever its construction flag says.
    const bool finished = m_ConstructionComplete != 0 || m_IsCityHub != 0;
    // No type yet counts as an empty lot: a first type that is a building
    // takes its quarters.
    const bool wasEmptyLot = m_Type == nullptr || m_Type->IsEmptyLot() != 0;
    if (m_Type != nullptr) {
        if (finished) {
            // The old type's city and player modifiers leave with it.
            if (city != nullptr) {
                // The third-to-last and second arguments differ between the two calls in this
                // method: 1 here withdraws the modifiers, 0 further down applies them.
                city->ApplyImprovementModifiers(this, 1, 0);
            }
            MovePlayerModifiers(*m_Type, owner, nullptr, "ApplyOneTimeModifier");
        }
        // The old type's art goes with it; the new type's is looked up anew.
        m_ArtStyle.clear();
        m_TileDesign.clear();
        m_ConstructionTileDesign.clear();
        m_DrawnIcon.clear();
        m_DrawnIconConstruction.clear();
        m_DrawnIconDefended.clear();
        m_Thumbnail.clear();
        m_CurrentIcon.clear();
        m_CurrentDefendedIcon.clear();
        m_Type->Release();
    }
    m_Type = type;
    m_Type->AddRef();
    // A copy of the improvements whose type adjusts unit stats must be taken
    // anew (CWorld::PeekStatImprovementSnapshot).
    if (CWorld* world = GetWorld()) {
        world->NoteImprovementsChanged();
    }
    SetArtStyle(artStyle.c_str());
    // The icon shown is the new art's at once, drawn or not: the screens
    // read it (a levelled city's hub on its cards) before any map draw,
    // and a game without the map's graphics never draws it at all.
    m_CurrentIcon = m_ConstructionComplete != 0 ? m_DrawnIcon : m_DrawnIconConstruction;
    m_CurrentDefendedIcon = m_ConstructionComplete != 0 ? m_DrawnIconDefended : m_DrawnIconConstruction;

    if (finished) {
        // The progress is set to the new type's full cost, so that a finished improvement does not
        // fall back into construction when its type costs more.
        m_ConstructionProgress = GetConstructionCost();
        if (city != nullptr) {
            // The city's own sight reaches the improvement through
            // CCity::ApplySightRadius, which hands every improvement the
            // city's sum.
            SetSightRadius(m_Type->GetSight());
            city->ApplyImprovementModifiers(this, 0, 0);
            // A building turned into a lot frees its quarters (as a lot read
            // from a save has them) and a lot built over takes them.
            if (IsEmptyLot() != wasEmptyLot) {
                UpdateLotOccupancy(city, IsEmptyLot());
            }
            // The city's tiles carry the new type's zone.
            if (m_ZOCRadius > 0) {
                city->RequestTerritoryUpdate();
            }
            if (CCityTileObject* tile = city->FindTileObject(GetTileX(), GetTileY())) {
                tile->UpdateFromCity(false);
                tile->Release();
            }
        } else {
            // Without a city the improvement sees past its own zone: sight 2 and radius 1 give 3.
            // A sum of 0 takes the default sight radius instead.
            const int32_t sight = m_Type->GetSight() + m_ZOCRadius;
            SetSightRadius(sight != 0 ? sight : DefaultImprovementSightRadius());
            if (owner != nullptr) {
                owner->MarkResourcesDirty(0);
            }
            // Lays the zone again if one is still due under the new type.
            ApplyZoneOfControl(0);
        }
    } else {
        // Power and radius are chosen separately, so a type may set one of them and leave the
        // other to the game constants.
        m_ZOCInfluence =
            m_Type->IsZOCPowerDefault() != 0 ? DefaultImprovementZOCInfluence() : m_Type->GetZOCPower();
        m_ZOCRadius = m_Type->IsZOCRadiusDefault() != 0 ? DefaultImprovementZOCRadius() : m_Type->GetZOCMinRadius();
        m_ConstructionCost = GetConstructionCost();
    }
    // From here on finished and unfinished improvements are treated alike: the zone counter starts
    // over, and battle stats and city modifier instances are taken from the new type.
    m_ZOCTurnCounter = 0;
    m_Type->CopyBattleStats(m_ImprovementBattleStats);
    RebuildCityModifierInstances();
    if (city != nullptr) {
        city->Release();
    }
    RequestRebuild(true);
    return 1;
}

// With addReference the caller has to release the result; without it the pointer is borrowed and
// may end when the type changes or the improvement is cleared.
CImprovementType* CImprovement::GetImprovementType(bool addReference) const
{
    if (m_Type != nullptr && addReference) {
        m_Type->AddRef();
    }
    return m_Type;
}

// Compares the case, unlike UpgradesToType, which ignores it.
bool CImprovement::IsOfType(const char* typeName) const
{
    return typeName != nullptr && m_Type != nullptr && std::strcmp(m_Type->GetInternalName(), typeName) == 0;
}

bool CImprovement::UpgradesToType(const char* typeName) const
{
    if (typeName == nullptr || m_Type == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < m_Type->GetUpgradesToImprovementCount(); ++i) {
        if (platform::EqualsNoCase(m_Type->GetUpgradesToImprovementName(i), typeName)) {
            return true;
        }
    }
    return false;
}

const char* CImprovement::GetTypeSpecialType() const
{
    return m_Type != nullptr ? m_Type->GetSpecialType().c_str() : "";
}

// Null without a type, whereas GetTypeSpecialType answers an empty text then.
const char* CImprovement::GetTypeSpecialBuildingType() const
{
    return m_Type != nullptr ? m_Type->GetSpecialBuildingType().c_str() : nullptr;
}

int32_t CImprovement::GetTypeDefinitionSerial() const
{
    return m_Type != nullptr ? m_Type->GetSequenceNumber() : -1;
}

int32_t CImprovement::GetTypeNameHash() const
{
    return m_Type != nullptr ? m_Type->GetNameHash() : 0;
}

int32_t CImprovement::GetTypeBuildableTiles() const
{
    return m_Type != nullptr ? m_Type->GetBuildableTiles() : 0;
}

int32_t CImprovement::GetTypeBuildRadius() const
{
    return m_Type != nullptr ? m_Type->GetBuildRadius() : 0;
}

// Without a type the result is 0 and the three sums stay as the caller passed them.
int32_t CImprovement::AccumulateTypeModifierValues(const char* modType, const char* attribute, float& added,
                                                   float& multiplied, float& percent, const char* strVal) const
{
    if (m_Type == nullptr) {
        return 0;
    }
    return m_Type->AccumulateModifierValues(modType, attribute, added, multiplied, percent, strVal);
}

int32_t CImprovement::CopyTypeUnlocksShopItems(std::vector<std::string>& out) const
{
    return m_Type != nullptr ? m_Type->CopyUnlocksShopItems(out) : 0;
}

int32_t CImprovement::GetTypeSight() const
{
    return m_Type != nullptr ? m_Type->GetSight() : 0;
}

// Without a type the answer is 0, which is not the -1 of an uncounted type; the same holds for the
// per-faction limit.
int32_t CImprovement::GetTypeAllowedPerGame() const
{
    return m_Type != nullptr ? m_Type->GetAllowedPerGame() : 0;
}

int32_t CImprovement::GetTypeAllowedPerFaction() const
{
    return m_Type != nullptr ? m_Type->GetAllowedPerFaction() : 0;
}

// Only a city hub with a type gives a limit; everything else answers -1.
int32_t CImprovement::GetCitywideDuplicateLimit() const
{
    return m_Type != nullptr && m_IsCityHub != 0 ? m_Type->GetCitywideDuplicateImpLimit() : -1;
}

// An improvement without a type counts as enclosed.
bool CImprovement::IsEnclosedInCityWalls() const
{
    return m_Type == nullptr || m_Type->GetEncloseInCityWalls() != 0;
}

// Without a type this is false, although SetImprovementType treats the typeless state as a lot
// when it compares before and after.
bool CImprovement::IsEmptyLot() const
{
    return m_Type != nullptr && m_Type->IsEmptyLot() != 0;
}

// Exchanges the covered hoard. The old one is uncovered and released before the new one is
// referenced and covered, so each hoard's covered mark follows this link; null only lets go.
void CImprovement::SetResourceHoard(CResourceHoard* hoard)
{
    m_ResourceHoardName.clear();
    if (m_ResourceHoard != nullptr) {
        CResourceHoard* previous = m_ResourceHoard;
        m_ResourceHoard = nullptr;
        previous->SetCoveredByImprovement(0);
        previous->Release();
    }
    if (hoard == nullptr) {
        return;
    }
    hoard->AddRef();
    m_ResourceHoard = hoard;
    m_ResourceHoardName = hoard->GetName();
    hoard->SetCoveredByImprovement(1);
}

void CImprovement::SetResourceHoardCovered(int32_t covered)
{
    if (m_ResourceHoard != nullptr) {
        m_ResourceHoard->SetCoveredByImprovement(covered);
    }
}

bool CImprovement::HasTypeModifier(const char* modType, const char* attribute) const
{
    return m_Type != nullptr && m_Type->HasModifier(modType, attribute);
}

// No type means no quarters taken.
uint32_t CImprovement::GetTypeQuarters() const
{
    return m_Type != nullptr ? GetImprovementTypeArt().GetTileDesignQuarters(*m_Type) : 0;
}

// Stores the style, then copies the matching art of the type. If no art pack is found the art
// fields keep their content, which is why SetImprovementType empties them beforehand.
void CImprovement::SetArtStyle(const char* style)
{
    m_ArtStyle = style != nullptr ? style : "";
    if (m_Type == nullptr) {
        EchoDebugMessage(
            "WARNING: New improvement %d, owned by %d, has no improvement type!  No graphics information can be "
            "found",
            GetObjectID(), GetOwner());
        return;
    }
    CImprovementTypeArtSubPack* subPack = m_Type->GetArtSubPack(m_ArtStyle.c_str());
    if (subPack == nullptr) {
        EchoDebugMessage("WARNING: New improvement of type %s, owned by %d, has no art pack for style %s, and no "
                         "default can be found!",
                         m_Type->GetInternalName(), GetOwner(), m_ArtStyle.c_str());
    } else {
        m_TileDesign = subPack->GetTileDesign();
        m_ConstructionTileDesign = subPack->GetConstructionTileDesign();
        m_DrawnIcon = subPack->GetDrawnIcon();
        m_DrawnIconConstruction = subPack->GetDrawnIconConstruction();
        m_DrawnIconDefended = subPack->GetDrawnIconDefended();
        m_Thumbnail = subPack->GetThumbnail();
        // The sounds come from the art alone: a new style replaces them
        // rather than piling its names onto the last style's.
        std::vector<std::string> sounds;
        subPack->GetSelectSounds(sounds);
        ClearSelectionSounds();
        for (const std::string& sound : sounds) {
            AddSelectionSound(sound);
        }
        subPack->Release();
    }
    // The construction design is checked only when the main design is registered.
    if (!m_TileDesign.empty() && IsTileDesignRegistered(m_TileDesign.c_str()) && !m_ConstructionTileDesign.empty() &&
        !IsTileDesignRegistered(m_ConstructionTileDesign.c_str())) {
        EchoDebugMessage("ERROR (CImprovement): Invalid construction tile design given for (improvement: %s).",
                         GetName().c_str());
    }
}

void CImprovement::SetOwnerCity(int32_t cityId)
{
    // Set first, because ExertsZoneOfControl reads it: any id other than -1 means that the
    // improvement lays no zone of its own.
    m_OwnerCityID = cityId;
    // An outpost a city takes in holds its land through the city's tiles
    // from now on; one a city lets go of holds it again itself.
    if (GetExertsInfluence() != ExertsZoneOfControl()) {
        ApplyZoneOfControl(0);
    }
    CCity* city = GetOwnerCity();
    if (city == nullptr) {
        return;
    }
    for (COrvaneGameModifierInstance* instance : m_CityModifierInstances) {
        instance->BindCityValueOwner(city, "OwnerCity");
    }
    city->Release();
}

// The city comes with a reference for the caller to release; null without a world, for id -1 or
// for an unknown city.
CCity* CImprovement::GetOwnerCity() const
{
    CWorld* world = GetWorld();
    return world != nullptr && m_OwnerCityID != -1 ? world->GetCityByID(m_OwnerCityID) : nullptr;
}

const char* CImprovement::GetOwnerFactionShortName() const
{
    const CPlayer* owner = GetOwnerPlayer();
    return owner != nullptr ? owner->GetFactionShortName().c_str() : nullptr;
}

void CImprovement::SetIsOutpost(int32_t outpost)
{
    m_IsOutpost = outpost;
    if (outpost == 0) {
        // Active without projecting: tile queries are still answered, but no influence is due.
        m_ZOCActive = 1;
        m_ProjectsZOC = 0;
        return;
    }
    // An upgrade never projects, nor does a type that leaves both power and radius at their
    // defaults. One own value is enough: an own radius with default power projects.
    const bool projects = m_Type != nullptr && m_Type->IsOutpostUpgrade() == 0 &&
                          !(m_Type->IsZOCPowerDefault() != 0 && m_Type->IsZOCRadiusDefault() != 0);
    m_ZOCActive = projects ? 1 : 0;
    m_ProjectsZOC = projects ? 1 : 0;
    if (IsStandaloneOutpost()) {
        m_ImposedEnvironment = -1;
        if (CWorld* world = GetWorld()) {
            world->AddOutpost(this);
        }
    }
    // A loaded outpost learns here that it is one: its zone, which no
    // record keeps, is laid again.
    if (GetExertsInfluence() != ExertsZoneOfControl()) {
        ApplyZoneOfControl(0);
    }
}

// An outpost without a type counts as standalone; one whose type requires a resource or is an
// upgrade does not.
bool CImprovement::IsStandaloneOutpost() const
{
    return m_IsOutpost != 0 &&
           (m_Type == nullptr || (m_Type->RequiresResource() == 0 && m_Type->IsOutpostUpgrade() == 0));
}

// Whether a zone is due, not whether it is laid. It needs a finished, living improvement outside
// any city with both zone flags set, so a change to any of these can call for ApplyZoneOfControl.
bool CImprovement::ExertsZoneOfControl() const
{
    return m_ConstructionComplete != 0 && !IsDestroyed() && m_OwnerCityID == -1 && m_ProjectsZOC != 0 &&
           m_ZOCActive != 0;
}

// A nonzero withdraw only takes the zone back; 0 takes it back and lays it anew if it is due.
// Calling it again with unchanged values ends in the same state.
void CImprovement::ApplyZoneOfControl(int32_t withdraw)
{
    // What was laid goes first, with the values it was laid with.
    if (GetExertsInfluence()) {
        ApplyInfluence(true);
        SetExertsInfluence(false);
    }
    if (withdraw != 0 || !ExertsZoneOfControl()) {
        return;
    }
    // The values are written only while nothing is laid, so the next withdrawal finds the same
    // strength, radius and source that were added.
    SetInfluenceStrength(m_ZOCInfluence);
    SetInfluenceRadius(m_ZOCRadius);
    SetInfluenceSource(m_ImposedEnvironment);
    SetExertsInfluence(true);
    ApplyInfluence(false);
}

bool CImprovement::IsTileInZoneOfControl(int32_t x, int32_t y) const
{
    if (m_ZOCActive == 0) {
        return false;
    }
    // The zone is a square, not a circle. With radius 2 around (10, 10) it spans 8 to 12 on both
    // axes: (12, 8) is inside, (13, 10) is not. Radius 0 leaves only the own tile.
    return std::abs(x - GetTileX()) <= m_ZOCRadius && std::abs(y - GetTileY()) <= m_ZOCRadius;
}

// Picks the nearest city again and tells whether the served city changed. When no city is found
// the id becomes -1 and the answer is true, even if it was -1 before; without a world nothing
// changes.
bool CImprovement::UpdateServedCity()
{
    if (GetWorld() == nullptr) {
        return false;
    }
    uint32_t distance = 0;
    CCity* city = FindNearestCity(distance, true, nullptr);
    const int32_t previous = m_ServedCityID;
    m_ServedCityID = -1;
    if (city != nullptr) {
        m_ServedCityID = city->GetCityID();
        city->Release();
        return m_ServedCityID != previous;
    }
    return true;
}

// A null city asks whether any city is served at all. The served city is looked up by id on each
// call, so one that is gone, being removed or under siege gives false.
bool CImprovement::IsServingCity(const CCity* city) const
{
    CWorld* world = GetWorld();
    if (world == nullptr || (city != nullptr && city->GetCityID() != m_ServedCityID)) {
        return false;
    }
    CCity* served = m_ServedCityID != -1 ? world->GetCityByID(m_ServedCityID) : nullptr;
    if (served == nullptr) {
        return false;
    }
    const bool serving = !served->IsBeingRemoved() && !served->IsUnderSiege();
    served->Release();
    return serving;
}

// Only records the tile; MarkPlacedQuadrants writes the marks. The same tile added twice is stored
// twice.
void CImprovement::AddPlacedTile(int32_t x, int32_t y, uint32_t quadrantMask)
{
    SPlacedTile tile;
    tile.TileX = x;
    tile.TileY = y;
    tile.SubTiles = SubTileData(quadrantMask);
    m_PlacedTiles.push_back(tile);
}

// Each output may be null when the caller does not need it, and none is written for an index past
// the end.
bool CImprovement::GetPlacedTile(uint32_t index, int32_t* x, int32_t* y, SubTileData* subTiles) const
{
    if (index >= m_PlacedTiles.size()) {
        return false;
    }
    const SPlacedTile& tile = m_PlacedTiles[index];
    if (x != nullptr) {
        *x = tile.TileX;
    }
    if (y != nullptr) {
        *y = tile.TileY;
    }
    if (subTiles != nullptr) {
        *subTiles = tile.SubTiles;
    }
    return true;
}

// Writes the value for each recorded quarter, 0 freeing it. Only the low eight bits of the mask
// reach the mapper, and without a mapper nothing happens.
void CImprovement::MarkPlacedQuadrants(int32_t value) const
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    for (const SPlacedTile& tile : m_PlacedTiles) {
        mapper->SetQuadrantMarks(tile.TileX, tile.TileY, 0, int32_t(tile.SubTiles.m_Value & 0xFFu), value);
    }
}

// True when a quarter of one side lies directly beside or diagonal to a quarter of the other. Tile
// (3, 5) mask 4 is cell (7, 10) and tile (4, 5) mask 8 is cell (8, 10), so they touch; with mask 4
// the second is (9, 10), two apart, and they do not.
bool CImprovement::TouchesTiles(const CTileFootprint& footprint) const
{
    std::vector<SImprovementCell> own;
    for (const SPlacedTile& tile : m_PlacedTiles) {
        AppendImprovementCells(tile.TileX, tile.TileY, tile.SubTiles.m_Value & 0xFFu, own);
    }
    std::vector<SImprovementCell> other;
    for (int32_t i = 0; i < footprint.GetNumTiles(); ++i) {
        AppendImprovementCells(footprint.GetTileX(i), footprint.GetTileY(i),
                               footprint.GetQuarterData(i).m_Value & 0xFFu, other);
    }
    for (const SImprovementCell& a : own) {
        for (const SImprovementCell& b : other) {
            // A shared cell is overlap, not contact, but overlapping shapes can still touch
            // through their other cells.
            const bool same = a.x == b.x && a.y == b.y;
            if (!same && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1) {
                return true;
            }
        }
    }
    return false;
}

bool CImprovement::IsConnectedTo(const CImprovement& other) const
{
    CTileFootprint footprint;
    footprint.Clear();
    for (const SPlacedTile& tile : other.m_PlacedTiles) {
        // Coordinates are narrowed to 16 bits here, so they must lie between 0 and 65535.
        footprint.AddTile(uint16_t(tile.TileX), uint16_t(tile.TileY), tile.SubTiles);
    }
    return TouchesTiles(footprint);
}

// Quarter turns in radians: index 3 gives about 4.712. Other values are not wrapped, so 4 or -1
// gives 0 like index 0.
float CImprovement::RotationIndexToAngle(int32_t index)
{
    switch (index) {
    case 1:
        return IMPROVEMENT_HALF_PI;
    case 2:
        return 2.0f * IMPROVEMENT_HALF_PI;
    case 3:
        return 3.0f * IMPROVEMENT_HALF_PI;
    default:
        return 0.0f;
    }
}

const char* CImprovement::GetTypeInternalName() const
{
    return m_Type != nullptr ? m_Type->GetInternalName() : nullptr;
}

const char* CImprovement::GetTypeDisplayName() const
{
    return m_Type != nullptr ? m_Type->GetDisplayName().c_str() : nullptr;
}

// An empty AI name is answered as null, the same as a missing type.
const char* CImprovement::GetTypeAIName() const
{
    return m_Type != nullptr && !m_Type->GetAIName().empty() ? m_Type->GetAIName().c_str() : nullptr;
}

double CImprovement::GetTypeValue(const char* fieldName, double defaultValue) const
{
    double value = defaultValue;
    // On a failed lookup the default is returned rather than the local, whatever the lookup did
    // with it.
    if (m_Type != nullptr && fieldName != nullptr && m_Type->FindNumericField(fieldName, &value)) {
        return value;
    }
    return defaultValue;
}

// The hub mark also makes SetImprovementType treat the improvement as finished and lets
// GetCitywideDuplicateLimit answer.
void CImprovement::MarkAsCityHub()
{
    m_IsCityHub = 1;
    m_DistanceToHub = 0;
    m_InCityLayout = 1;
}

int32_t CImprovement::GetGroupedCount() const
{
    return int32_t(GetGroupedObjectCount());
}

CBasicGameObject* CImprovement::GetGroupedObject(int32_t index) const
{
    // Tested before the cast, which would turn -1 into 4294967295.
    if (index < 0) {
        return nullptr;
    }
    CBasicGameObject* object = CSelectableObject::GetGroupedObject(uint32_t(index));
    if (object != nullptr) {
        // Borrowed: the group keeps its own reference.
        object->Release();
    }
    return object;
}

void CImprovement::Destroy(int32_t flagA, int32_t flagB)
{
    SetDestroyed(flagA != 0, flagB != 0);
}

// Reports the first placed tile with its whole mask. Without placed tiles it falls back to the
// object's own tile and mask 0; the remaining outputs are always 0.
void CImprovement::GetPlacementRecord(int32_t& tileFirst, int32_t& tileSecond, int32_t& sourceKind,
                                      int32_t& itemValue, int32_t& subTile, int32_t placement[3]) const
{
    tileFirst = GetTileX();
    tileSecond = GetTileY();
    subTile = 0;
    if (!m_PlacedTiles.empty()) {
        tileFirst = m_PlacedTiles.front().TileX;
        tileSecond = m_PlacedTiles.front().TileY;
        subTile = int32_t(m_PlacedTiles.front().SubTiles.m_Value);
    }
    sourceKind = 0;
    itemValue = 0;
    placement[0] = 0;
    placement[1] = 0;
    placement[2] = 0;
}

bool CImprovement::GetPlacement(int32_t index, int32_t& x, int32_t& y, uint32_t& mask) const
{
    // The sign is tested before the cast to an unsigned size. On false the outputs keep what the
    // caller had in them.
    if (index < 0 || size_t(index) >= m_PlacedTiles.size()) {
        return false;
    }
    const SPlacedTile& tile = m_PlacedTiles[size_t(index)];
    x = tile.TileX;
    y = tile.TileY;
    mask = tile.SubTiles.m_Value;
    return true;
}

// Null without a world, so each caller tests the result. The player is used without being
// released.
CPlayer* CImprovement::GetOwnerPlayer() const
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
}

// Has to run before the factory table is asked for an improvement; running it again stores the
// same function.
void RegisterImprovementFactories()
{
    GetGameObjectFactories().constructImprovement = &ConstructImprovement;
}
