/*
 * Decides, for the trigger kinds beyond the base, whether an event satisfies the trigger, and
 * moves each kind's own fields between memory, saved games and XML. A trigger starts in
 * CreateGameTriggerOfKind, gets its fields from LoadKindData or SetKindField, and is then asked
 * through CheckCondition. The conditions draw on the event record, the player and unit passed in,
 * or the current world; where a kind needs one of these and it is absent, the answer is 0, not an
 * error. Asking changes nothing in the trigger, except for the turn countdown, which spends one
 * count per call. Loading must read fields in the order saving wrote them.
 */
#include "game/Triggers/GameTriggerKinds.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/UnitType.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Triggers/TriggerFieldText.h"
#include "game/World/World.h"

#include <strings.h>

#include <cstdlib>

namespace
{

// Ignores letter case, so names typed by a map author need not match the data's capitals.
bool SameTriggerText(const std::string& a, const std::string& b)
{
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Gives "" for a unit without a type, never null, because callers hand the result straight to
// strcasecmp, which needs a real string.
const char* GetTriggerUnitTypeName(const CUnit& unit)
{
    const CUnitType* type = unit.GetUnitType();
    return type != nullptr ? type->GetInternalName() : "";
}

// The units in the 3 x 3 square around the tile, registered and alive, each
// with a reference for the caller.
void CollectTriggerUnitsNear(int32_t x, int32_t y, std::vector<CBasicGameObject*>& out)
{
    // With no mapper the list stays as it was passed in, so the caller simply finds no neighbours.
    // Radius 1 around tile (5, 5) covers 4 to 6 on both axes.
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper != nullptr) {
        mapper->CollectObjectsInRadius(x, y, 1, GAME_OBJECT_KIND_UNIT, out);
    }
}
} // namespace

// ---- Kind 1 -----------------------------------------------------------------

bool CGameTrigger_AdjacentToUnit::MatchesTargetUnit(const CUnit& unit) const
{
    // An owner of -1 accepts a unit of any player; any other value must equal the unit's owner.
    if (m_UnitOwnedBy != -1 && m_UnitOwnedBy != unit.GetOwner()) {
        return false;
    }
    if (::strcasecmp(GetTriggerUnitTypeName(unit), m_UnitTypeName.c_str()) != 0) {
        return false;
    }
    // The display name only narrows the match: left empty, every unit of the right type and owner
    // passes.
    return m_UnitDisplayName.empty() || SameTriggerText(m_UnitDisplayName, unit.GetName());
}

// Works in both directions: a unit of the trigger's player may step next to the target, or the
// target may step next to a unit of that player. With PlayerID 0 and UnitOwnedBy 1, player 0's
// scout arriving beside player 1's matching unit holds, and so does that matching unit arriving
// beside the scout.
int CGameTrigger_AdjacentToUnit::CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit)
{
    if (GetWorld() == nullptr || unit == nullptr) {
        return 0;
    }
    // The champion rule is put to the unit that moved, whichever side of the pair it is; the
    // neighbour found later is not asked.
    if (RequiresChampion() != 0 && !unit->IsChampion()) {
        return 0;
    }
    // Settles which role the moving unit plays, and so what to look for around it. A unit that is
    // neither the target nor owned by the trigger's player can't complete a pair, so it is turned
    // away before the map search.
    const bool entererIsTarget = MatchesTargetUnit(*unit);
    if (!entererIsTarget && unit->GetOwner() != GetPlayerID()) {
        return 0;
    }
    std::vector<CBasicGameObject*> near;
    CollectTriggerUnitsNear(unit->GetTileX(), unit->GetTileY(), near);
    int holds = 0;
    for (CBasicGameObject* object : near) {
        // The cast gives null for anything that is not a unit, which the next test skips along
        // with destroyed and unregistered units.
        const CUnit* other = dynamic_cast<const CUnit*>(object);
        // The entering unit is no neighbour of itself.
        if (other == nullptr || other == unit || other->IsDestroyed() || !other->IsRegistered()) {
            continue;
        }
        // When the target moved, any unit of the trigger's player nearby is enough. When the
        // player's unit moved, the neighbour must be the target, and one belonging to the same
        // player counts only if UnitOwnedBy names that player outright. With PlayerID 0, a
        // matching neighbour of player 0 is refused under UnitOwnedBy -1 but accepted under
        // UnitOwnedBy 0.
        if (entererIsTarget && other->GetOwner() == GetPlayerID()) {
            holds = 1;
        } else if (!entererIsTarget && MatchesTargetUnit(*other) &&
                   (other->GetOwner() != GetPlayerID() || other->GetOwner() == m_UnitOwnedBy)) {
            holds = 1;
        }
        // Leaves the loop instead of returning, so that the release below still runs.
        if (holds != 0) {
            break;
        }
    }
    // Each collected object carries a reference, including those the loop skipped or never
    // reached; a return before this point would leak them.
    ReleaseAllAndClear(near);
    return holds;
}

int CGameTrigger_AdjacentToUnit::LoadKindData(CSaveArchive* archive)
{
    // The order mirrors SaveKindData: both strings, then the owner. A field added to one must be
    // added at the same place in the other, or whatever is read after it shifts.
    archive->ReadString(m_UnitTypeName);
    archive->ReadString(m_UnitDisplayName);
    m_UnitOwnedBy = archive->ReadInt32();
    return 1;
}

void CGameTrigger_AdjacentToUnit::SaveKindData(CSaveArchive* archive) const
{
    archive->WriteString(m_UnitTypeName);
    archive->WriteString(m_UnitDisplayName);
    archive->WriteInt32(m_UnitOwnedBy);
}

// Returning 0 says the name is not one of this kind's fields. A new field needs a branch here as
// well as a line in the save, load and XML methods.
int CGameTrigger_AdjacentToUnit::SetKindField(const char* name, const char* value)
{
    if (IsTriggerFieldName(name, "UnitTypeName")) {
        m_UnitTypeName = value;
    } else if (IsTriggerFieldName(name, "UnitDisplayName")) {
        m_UnitDisplayName = value;
    } else if (IsTriggerFieldName(name, "UnitOwnedBy")) {
        m_UnitOwnedBy = ParseDataInt32(value);
    } else {
        return 0;
    }
    return 1;
}

void CGameTrigger_AdjacentToUnit::WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddTextElement(element, "UnitTypeName", m_UnitTypeName);
    writer.AddTextElement(element, "UnitDisplayName", m_UnitDisplayName);
    writer.AddLongElement(element, "UnitOwnedBy", m_UnitOwnedBy);
}

// ---- Kind 4 -----------------------------------------------------------------

int CGameTrigger_StartTurn::CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit)
{
    // Holds from the named turn onward, not on that turn alone: with TurnNumber 10, turn 9 fails
    // while 10, 11 and later pass. A trigger switched on late can therefore still meet its
    // condition. Event, player and unit are not looked at.
    const CWorld* world = GetWorld();
    // Unsigned, so the default -1 is never reached.
    return world != nullptr && uint32_t(world->TurnNumber) >= uint32_t(m_TurnNumber) ? 1 : 0;
}

int CGameTrigger_StartTurn::LoadKindData(CSaveArchive* archive)
{
    m_TurnNumber = archive->ReadInt32();
    return 1;
}

void CGameTrigger_StartTurn::SaveKindData(CSaveArchive* archive) const
{
    archive->WriteInt32(m_TurnNumber);
}

int CGameTrigger_StartTurn::SetKindField(const char* name, const char* value)
{
    if (!IsTriggerFieldName(name, "TurnNumber")) {
        return 0;
    }
    m_TurnNumber = ParseDataInt32(value);
    return 1;
}

void CGameTrigger_StartTurn::WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddLongElement(element, "TurnNumber", m_TurnNumber);
}

// ---- Kind 5 -----------------------------------------------------------------

int CGameTrigger_TurnCountdown::CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit)
{
    // Asking is what advances the countdown, so this must not be called merely to peek. From a
    // count of 3, successive calls see 3, 2 and 1 and return 0, 0 and 1, leaving 0 behind.
    const int32_t before = m_TurnCount;
    // Saturates rather than wrapping after two billion turns of a dead count.
    if (m_TurnCount > INT32_MIN) {
        --m_TurnCount;
    }
    // Tests for exactly 1, so one countdown holds once. A count that starts at 0 or below moves
    // further away from 1 and never holds.
    return before == 1 ? 1 : 0;
}

int CGameTrigger_TurnCountdown::LoadKindData(CSaveArchive* archive)
{
    // This is the remaining count, not the starting one, so a loaded game resumes the countdown
    // where it was saved.
    m_TurnCount = archive->ReadInt32();
    return 1;
}

void CGameTrigger_TurnCountdown::SaveKindData(CSaveArchive* archive) const
{
    archive->WriteInt32(m_TurnCount);
}

int CGameTrigger_TurnCountdown::SetKindField(const char* name, const char* value)
{
    if (!IsTriggerFieldName(name, "TurnCount")) {
        return 0;
    }
    m_TurnCount = ParseDataInt32(value);
    return 1;
}

void CGameTrigger_TurnCountdown::WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    // Writes the count as it stands now: a trigger that began at 5 and has been asked three times
    // is written with 2.
    writer.AddLongElement(element, "TurnCount", m_TurnCount);
}

// ---- Kind 6 -----------------------------------------------------------------

int CGameTrigger_RecruitNPC::CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit)
{
    if (unit == nullptr || !IsTriggerPlayer(player)) {
        return 0;
    }
    // NPCName is matched against the internal name of the unit's type, not the unit's own display
    // name.
    return ::strcasecmp(GetTriggerUnitTypeName(*unit), m_NPCName.c_str()) == 0 ? 1 : 0;
}

int CGameTrigger_RecruitNPC::LoadKindData(CSaveArchive* archive)
{
    archive->ReadString(m_NPCName);
    return 1;
}

void CGameTrigger_RecruitNPC::SaveKindData(CSaveArchive* archive) const
{
    archive->WriteString(m_NPCName);
}

int CGameTrigger_RecruitNPC::SetKindField(const char* name, const char* value)
{
    if (!IsTriggerFieldName(name, "NPCName")) {
        return 0;
    }
    m_NPCName = value;
    return 1;
}

void CGameTrigger_RecruitNPC::WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddTextElement(element, "NPCName", m_NPCName);
}

// ---- Kind 7 -----------------------------------------------------------------

int CGameTrigger_NewCity::CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit)
{
    // Must come before the city count is read: IsTriggerPlayer also turns away a null player,
    // which the next line would dereference.
    if (!IsTriggerPlayer(player)) {
        return 0;
    }
    // Both sides are widened to a signed 64-bit value, so a negative minimum stays below every
    // count instead of turning into a huge unsigned number. With a minimum of 3, two cities fail,
    // while three or more pass.
    return int64_t(player->GetNumCities()) >= int64_t(m_MinCityCount) ? 1 : 0;
}

int CGameTrigger_NewCity::LoadKindData(CSaveArchive* archive)
{
    m_MinCityCount = archive->ReadInt32();
    return 1;
}

void CGameTrigger_NewCity::SaveKindData(CSaveArchive* archive) const
{
    archive->WriteInt32(m_MinCityCount);
}

int CGameTrigger_NewCity::SetKindField(const char* name, const char* value)
{
    if (!IsTriggerFieldName(name, "MinCityCount")) {
        return 0;
    }
    m_MinCityCount = ParseDataInt32(value);
    return 1;
}

void CGameTrigger_NewCity::WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddLongElement(element, "MinCityCount", m_MinCityCount);
}

// ---- Kind 8 -----------------------------------------------------------------

int CGameTrigger_FactionDestroyed::CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit)
{
    // Looks at the state of the world, not at the event: it searches for a dead player of the
    // named faction. If two players share the faction, the death of one is enough, and the answer
    // stays 1 for as long as such a player is found.
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* other = world->GetPlayer(index);
        // Empty player slots are passed over, and a living player of the faction does not end the
        // search, since a later slot may hold a dead one.
        if (other != nullptr && other->IsDead() != 0 &&
            ::strcasecmp(other->GetFactionInternalName(), m_FactionName.c_str()) == 0) {
            return 1;
        }
    }
    return 0;
}

int CGameTrigger_FactionDestroyed::LoadKindData(CSaveArchive* archive)
{
    archive->ReadString(m_FactionName);
    return 1;
}

void CGameTrigger_FactionDestroyed::SaveKindData(CSaveArchive* archive) const
{
    archive->WriteString(m_FactionName);
}

int CGameTrigger_FactionDestroyed::SetKindField(const char* name, const char* value)
{
    if (!IsTriggerFieldName(name, "FactionName")) {
        return 0;
    }
    m_FactionName = value;
    return 1;
}

void CGameTrigger_FactionDestroyed::WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddTextElement(element, "FactionName", m_FactionName);
}

// ---- Kind 9 -----------------------------------------------------------------

int CGameTrigger_StartOfGame::CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit)
{
    // Nothing beyond an existing world is required; the kind of the event itself does the
    // selecting.
    return GetWorld() != nullptr ? 1 : 0;
}

// ---- Kind 10 ----------------------------------------------------------------

int CGameTrigger_UnitKilled::CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit)
{
    // The cast gives null both for a missing event and for a record of another type, so the one
    // test below covers both.
    const auto* record = dynamic_cast<const CEventData_UnitKilled*>(event);
    if (GetWorld() == nullptr || record == nullptr) {
        return 0;
    }
    // The record: the owner's index, the unit type, the unit's name, then the
    // killer's index last.
    if (m_UnitKilledBy != -1 && m_UnitKilledBy != record->GetFourthValue()) {
        return 0;
    }
    // Owner and killer are independent filters, each switched off by -1. UnitOwnedBy 1 with
    // UnitKilledBy -1 accepts any killer of player 1's unit. The trigger's own PlayerID plays no
    // part here.
    if (m_UnitOwnedBy != -1 && m_UnitOwnedBy != record->GetFirstValue()) {
        return 0;
    }
    if (!SameTriggerText(record->GetFirstName(), m_UnitTypeName)) {
        return 0;
    }
    // The conditional operator binds more loosely than ||, so the whole "no name wanted or the
    // name matches" test chooses between 1 and 0.
    return m_UnitDisplayName.empty() || SameTriggerText(record->GetSecondName(), m_UnitDisplayName) ? 1 : 0;
}

int CGameTrigger_UnitKilled::LoadKindData(CSaveArchive* archive)
{
    archive->ReadString(m_UnitTypeName);
    archive->ReadString(m_UnitDisplayName);
    // Owner comes before killer here and in SaveKindData. Both are plain 32-bit numbers, so
    // swapping them on one side would load without any error and exchange their meanings.
    m_UnitOwnedBy = archive->ReadInt32();
    m_UnitKilledBy = archive->ReadInt32();
    return 1;
}

void CGameTrigger_UnitKilled::SaveKindData(CSaveArchive* archive) const
{
    archive->WriteString(m_UnitTypeName);
    archive->WriteString(m_UnitDisplayName);
    archive->WriteInt32(m_UnitOwnedBy);
    archive->WriteInt32(m_UnitKilledBy);
}

int CGameTrigger_UnitKilled::SetKindField(const char* name, const char* value)
{
    if (IsTriggerFieldName(name, "UnitTypeName")) {
        m_UnitTypeName = value;
    } else if (IsTriggerFieldName(name, "UnitDisplayName")) {
        m_UnitDisplayName = value;
    } else if (IsTriggerFieldName(name, "UnitOwnedBy")) {
        m_UnitOwnedBy = ParseDataInt32(value);
    } else if (IsTriggerFieldName(name, "UnitKilledBy")) {
        m_UnitKilledBy = ParseDataInt32(value);
    } else {
        return 0;
    }
    return 1;
}

void CGameTrigger_UnitKilled::WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddTextElement(element, "UnitTypeName", m_UnitTypeName);
    writer.AddTextElement(element, "UnitDisplayName", m_UnitDisplayName);
    writer.AddLongElement(element, "UnitOwnedBy", m_UnitOwnedBy);
    writer.AddLongElement(element, "UnitKilledBy", m_UnitKilledBy);
}

// ---- Kinds 11 and 12 -----------------------------------------------------------

int CGameTrigger_ResourceLevel::CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit)
{
    // Compares the player recorded in the event with PlayerID; the player argument is not used.
    const auto* record = dynamic_cast<const CEventData_PlayerResourceLevelChanged*>(event);
    if (GetWorld() == nullptr || record == nullptr || record->GetPlayer() != GetPlayerID()) {
        return 0;
    }
    const char* resource = m_ResourceTypeName.c_str();
    // The record may not mention the watched resource, so its presence is checked before either
    // level is read.
    if (!record->HasResource(resource)) {
        return 0;
    }
    // The record's first value is the level after the change and its second the level before it.
    const float newLevel = record->GetFirstValue(resource);
    const float oldLevel = record->GetSecondValue(resource);
    // Asks for a change and for the new level to pass, but not for a crossing. A move from 120 to
    // 150 is put to PassesLevel even if 120 would have passed too, so a repeatable trigger can
    // hold on successive changes.
    return newLevel != oldLevel && PassesLevel(newLevel) ? 1 : 0;
}

int CGameTrigger_ResourceLevel::LoadKindData(CSaveArchive* archive)
{
    archive->ReadString(m_ResourceTypeName);
    m_Level = archive->ReadFloat();
    return 1;
}

void CGameTrigger_ResourceLevel::SaveKindData(CSaveArchive* archive) const
{
    archive->WriteString(m_ResourceTypeName);
    archive->WriteFloat(m_Level);
}

int CGameTrigger_ResourceLevel::SetKindField(const char* name, const char* value)
{
    if (IsTriggerFieldName(name, "ResourceTypeName")) {
        m_ResourceTypeName = value;
    } else if (IsTriggerFieldName(name, GetLevelField())) {
        // Text that does not start with a number gives a level of 0.
        m_Level = float(std::atof(value));
    } else {
        return 0;
    }
    return 1;
}

void CGameTrigger_ResourceLevel::WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddTextElement(element, "ResourceTypeName", m_ResourceTypeName);
    writer.AddFloatElement(element, GetLevelField(), m_Level);
}

// ---- Kind 13 ----------------------------------------------------------------

int CGameTrigger_SpellCast::CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit)
{
    const auto* record = dynamic_cast<const CEventData_UnitCastSpell*>(event);
    const CWorld* world = GetWorld();
    if (world == nullptr || record == nullptr) {
        return 0;
    }
    // The record holds only the caster's id, so the unit is looked up now; if it is no longer
    // found, the condition fails.
    CUnit* caster = world->GetUnitByID(record->GetCasterID());
    if (caster == nullptr) {
        return 0;
    }
    // The lookup hands over a reference. The owner is copied out first and the unit released at
    // once, so none of the returns below has to release it, and caster must not be used after
    // this.
    const int32_t owner = caster->GetOwner();
    caster->Release();
    if (owner != GetPlayerID() || !SameTriggerText(record->GetSpellName(), m_SpellName)) {
        return 0;
    }
    // The tile filter applies only when both coordinates are 0 or more. With (12, 7) the spell
    // must land on exactly that tile; with the pair (12, -1) it may land anywhere.
    if (m_TileX >= 0 && m_TileY >= 0) {
        return record->GetTileX() == m_TileX && record->GetTileY() == m_TileY ? 1 : 0;
    }
    return 1;
}

int CGameTrigger_SpellCast::LoadKindData(CSaveArchive* archive)
{
    archive->ReadString(m_SpellName);
    // The tile is kept as X then Y, matching SaveKindData; reversing one side would silently
    // mirror the target tile.
    m_TileX = archive->ReadInt32();
    m_TileY = archive->ReadInt32();
    return 1;
}

void CGameTrigger_SpellCast::SaveKindData(CSaveArchive* archive) const
{
    archive->WriteString(m_SpellName);
    archive->WriteInt32(m_TileX);
    archive->WriteInt32(m_TileY);
}

int CGameTrigger_SpellCast::SetKindField(const char* name, const char* value)
{
    if (IsTriggerFieldName(name, "SpellName")) {
        m_SpellName = value;
    } else if (IsTriggerFieldName(name, "TileX")) {
        m_TileX = ParseDataInt32(value);
    } else if (IsTriggerFieldName(name, "TileY")) {
        m_TileY = ParseDataInt32(value);
    } else {
        return 0;
    }
    return 1;
}

void CGameTrigger_SpellCast::WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddTextElement(element, "SpellName", m_SpellName);
    writer.AddLongElement(element, "TileX", m_TileX);
    writer.AddLongElement(element, "TileY", m_TileY);
}

// ---- Kind 14 ----------------------------------------------------------------

int CGameTrigger_BattleFinished::CheckCondition(const CEventData* event, CPlayer* player, CUnit* unit)
{
    const auto* record = dynamic_cast<const CEventData_BattleFinished*>(event);
    if (GetWorld() == nullptr || record == nullptr) {
        return 0;
    }
    // The record: the attacker's index, the defender's, and the outcome
    // (0 the attacker won, 1 the defender).
    if (m_WinningPlayerID != -1) {
        if (m_WinningPlayerID == record->GetFirstValue() && record->GetResultCode() != 0) {
            return 0;
        }
        if (m_WinningPlayerID == record->GetSecondValue() && record->GetResultCode() != 1) {
            return 0;
        }
    }
    // Whatever the winner test says, the battle identifier must still be among the names carried
    // by the record.
    return record->GetNames().count(m_BattleIdentifier) != 0 ? 1 : 0;
}

int CGameTrigger_BattleFinished::LoadKindData(CSaveArchive* archive)
{
    archive->ReadString(m_BattleIdentifier);
    m_WinningPlayerID = archive->ReadInt32();
    return 1;
}

void CGameTrigger_BattleFinished::SaveKindData(CSaveArchive* archive) const
{
    archive->WriteString(m_BattleIdentifier);
    archive->WriteInt32(m_WinningPlayerID);
}

int CGameTrigger_BattleFinished::SetKindField(const char* name, const char* value)
{
    if (IsTriggerFieldName(name, "BattleIdentifier")) {
        m_BattleIdentifier = value;
    } else if (IsTriggerFieldName(name, "WinningPlayerID")) {
        m_WinningPlayerID = ParseDataInt32(value);
    } else {
        return 0;
    }
    return 1;
}

void CGameTrigger_BattleFinished::WriteKindXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddTextElement(element, "BattleIdentifier", m_BattleIdentifier);
    writer.AddLongElement(element, "WinningPlayerID", m_WinningPlayerID);
}

// ---- Factories ----------------------------------------------------------------

CGameTrigger* CreateGameTriggerOfKind(int32_t kind)
{
    // Never returns null. Kind 0 and any number without a case, such as 2, 3 or -1, give the base
    // world-tile trigger, so a caller that wants to refuse unknown kinds must check the number
    // first.
    CGameTrigger* trigger = nullptr;
    switch (kind) {
    case CGameTrigger::KIND_ADJACENT_TO_UNIT:
        trigger = new CGameTrigger_AdjacentToUnit();
        break;
    case CGameTrigger::KIND_START_TURN:
        trigger = new CGameTrigger_StartTurn();
        break;
    case CGameTrigger::KIND_TURN_COUNTDOWN:
        trigger = new CGameTrigger_TurnCountdown();
        break;
    case CGameTrigger::KIND_RECRUIT_NPC:
        trigger = new CGameTrigger_RecruitNPC();
        break;
    case CGameTrigger::KIND_NEW_CITY:
        trigger = new CGameTrigger_NewCity();
        break;
    case CGameTrigger::KIND_FACTION_DESTROYED:
        trigger = new CGameTrigger_FactionDestroyed();
        break;
    case CGameTrigger::KIND_START_OF_GAME:
        trigger = new CGameTrigger_StartOfGame();
        break;
    case CGameTrigger::KIND_UNIT_KILLED:
        trigger = new CGameTrigger_UnitKilled();
        break;
    case CGameTrigger::KIND_RESOURCE_LEVEL:
        trigger = new CGameTrigger_ResourceLevel();
        break;
    case CGameTrigger::KIND_BELOW_RESOURCE_LEVEL:
        trigger = new CGameTrigger_BelowResourceLevel();
        break;
    case CGameTrigger::KIND_SPELL_CAST:
        trigger = new CGameTrigger_SpellCast();
        break;
    case CGameTrigger::KIND_BATTLE_FINISHED:
        trigger = new CGameTrigger_BattleFinished();
        break;
    default:
        trigger = new CGameTrigger();
        break;
    }
    // This reference belongs to the caller, who must release it once the trigger is handed on or
    // dropped.
    trigger->AddRef();
    return trigger;
}

// Turns an XML element tag into a kind number, ignoring letter case. A null or unknown tag gives
// -1, because 0 is already a real kind; test for it before calling CreateGameTriggerOfKind, which
// would make a world-tile trigger out of it.
int32_t FindGameTriggerKind(const char* tag)
{
    // A new kind needs a row here and a case in the factory above. With the row missing its tag is
    // not recognised; with the case missing it is built as a base trigger.
    static const struct
    {
        const char* tag;
        int32_t kind;
    } TAGS[] = {
        {"GameTriggerWorldTile", CGameTrigger::KIND_WORLD_TILE},
        {"GameTriggerAdjacentToUnit", CGameTrigger::KIND_ADJACENT_TO_UNIT},
        {"GameTriggerStartTurn", CGameTrigger::KIND_START_TURN},
        {"GameTriggerTurnCountdown", CGameTrigger::KIND_TURN_COUNTDOWN},
        {"GameTriggerRecruitNPC", CGameTrigger::KIND_RECRUIT_NPC},
        {"GameTriggerNewCity", CGameTrigger::KIND_NEW_CITY},
        {"GameTriggerFactionDestroyed", CGameTrigger::KIND_FACTION_DESTROYED},
        {"GameTriggerStartOfGame", CGameTrigger::KIND_START_OF_GAME},
        {"GameTriggerUnitKilled", CGameTrigger::KIND_UNIT_KILLED},
        {"GameTriggerResourceLevel", CGameTrigger::KIND_RESOURCE_LEVEL},
        {"GameTriggerBelowResourceLevel", CGameTrigger::KIND_BELOW_RESOURCE_LEVEL},
        {"GameTriggerSpellCast", CGameTrigger::KIND_SPELL_CAST},
        {"GameTriggerBattleFinished", CGameTrigger::KIND_BATTLE_FINISHED},
    };
    if (tag != nullptr) {
        for (const auto& row : TAGS) {
            if (::strcasecmp(tag, row.tag) == 0) {
                return row.kind;
            }
        }
    }
    return -1;
}
