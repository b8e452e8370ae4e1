/*
 * Keeps one player's view of the others as a list of records, each with a value from 0 to 11 whose
 * whole part is the level. Most questions go through GetRelationLevelWith, which answers 11 for
 * the player itself and 0 for an index without a record. MeetPlayer and SetRelationLevel add
 * records. The setters change a record under m_PlayerLock and notify after leaving that block. A
 * relation is one-sided, so a change meant for both players, such as peace, must also be made on
 * the other player's object.
 */
#include "game/Player/Player.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "game/Events/GameEventCenter.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/TreatyType.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Player/Treaty.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "game/processes/UIRefillFactionPowerWndProcess.h"

#include <algorithm>
#include <new>

namespace
{
// Doubles as the answer for the player's own index, so level comparisons treat the player as its
// own team mate.
constexpr float RELATION_TEAM = 11.0f;
constexpr float RELATION_UNKNOWN = 0.0f;

// Returns the first record for the index. The pointer carries no reference of its own, so callers
// use it while holding m_PlayerLock, or add a reference before letting go.
CPlayerRelationsType* FindRelation(const CPlayer::RecordList& relations, int32_t index)
{
    for (CCoreRefCount* entry : relations) {
        CPlayerRelationsType* relation = AsRelationRecord(entry);
        if (relation != nullptr && relation->GetOtherPlayerIndex() == index) {
            return relation;
        }
    }
    return nullptr;
}

// A player outside diplomacy: the wild creatures, the wildlands, the
// champion NPCs.
bool IsOutsideDiplomacy(const CWorld& world, int32_t index)
{
    return world.IsWildCreaturesPlayer(index) != 0 || world.IsWildlandsPlayer(index) != 0 ||
           world.IsChampNPCPlayer(index) != 0;
}

// The level a first meeting starts at: the one this player's faction names
// for the other's faction, neutral when it names none (0) or none in range.
int32_t StartingRelationLevel(const CPlayer& self, const CPlayer* other)
{
    int32_t level = 0;
    SmartPtr<CFactionConfig> faction;
    faction.Attach(self.GetFactionConfig());
    if (other != nullptr && faction) {
        level = faction->GetStartingRelation(other->GetFactionInternalName());
    }
    // A configured 3 is used as it is, while 0, -2 and 12 all become 6.
    return level > 0 && level <= CPlayerRelationsType::LEVEL_TEAM ? level : CPlayerRelationsType::LEVEL_NEUTRAL;
}
}

float CPlayer::GetRelationLevelWith(int32_t index) const
{
    if (index == m_PlayerIndex) {
        return RELATION_TEAM;
    }
    if (index == -1) {
        return RELATION_UNKNOWN;
    }
    CRecursiveLockGuard hold(m_PlayerLock);
    const CPlayerRelationsType* relation = FindRelation(m_Relations, index);
    return relation != nullptr ? relation->GetValue() : RELATION_UNKNOWN;
}

// One lock covers the whole walk, so all levels come from the same state of the list. Values are
// cut to their whole part (6.8 is stored as 6), indexes without a record keep 0, and a count of
// zero or less gives an empty vector.
std::vector<int32_t> CPlayer::GetRelationLevels(int32_t count) const
{
    std::vector<int32_t> levels(size_t(std::max(count, 0)), int32_t(RELATION_UNKNOWN));
    CRecursiveLockGuard hold(m_PlayerLock);
    for (int32_t index = 0; index < count; ++index) {
        if (index == m_PlayerIndex) {
            levels[size_t(index)] = int32_t(RELATION_TEAM);
        } else if (const CPlayerRelationsType* relation = FindRelation(m_Relations, index)) {
            levels[size_t(index)] = int32_t(relation->GetValue());
        }
    }
    return levels;
}

// Looks for the record and ignores its value, so a record standing at 0 still answers 1.
int32_t CPlayer::HasRelationWith(int32_t index) const
{
    if (index == m_PlayerIndex) {
        return 1;
    }
    if (index == -1) {
        return 0;
    }
    CRecursiveLockGuard hold(m_PlayerLock);
    return FindRelation(m_Relations, index) != nullptr ? 1 : 0;
}

// Adds a record on the first meeting only; a repeated call returns the present value and leaves
// the first contact turn alone. The other player gets no record from this call.
float CPlayer::MeetPlayer(int32_t index, int32_t turn, int32_t showConversation)
{
    if (index == m_PlayerIndex) {
        return RELATION_TEAM;
    }
    const CWorld* world = GetWorld();
    if (index == -1 || world == nullptr || world->IsWildCreaturesPlayer(index) != 0 ||
        world->IsWildlandsPlayer(index) != 0 || world->IsChampNPCPlayer(index) != 0) {
        return RELATION_UNKNOWN;
    }
    const CPlayer* other = world->GetPlayer(index);
    // Tested before the existing record, so a dead player on either side gives 0 even when the two
    // have met.
    if ((other != nullptr && other->IsDead() != 0) || m_IsDead != 0) {
        return RELATION_UNKNOWN;
    }
    if (HasRelationWith(index) != 0) {
        return GetRelationLevelWith(index);
    }
    const int32_t level = StartingRelationLevel(*this, other);
    // The popup belongs to the person at this machine, so it opens only when this object is the
    // local player, and not in a campaign.
    if (other != nullptr && showConversation != 0 && !GetGameContext().IsCampaign() &&
        world->LocalPlayerIndex == m_PlayerIndex) {
        GetGamePresentation().OpenConversationPopup("Talk_FirstContact", index, m_PlayerIndex);
    }
    auto* relation = new (std::nothrow) CPlayerRelationsType(index, level, turn);
    if (relation == nullptr) {
        return RELATION_UNKNOWN;
    }
    // This reference is the list's own, taken before the record becomes visible to other readers
    // of the list.
    relation->AddRef();
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        m_Relations.push_back(relation);
    }
    // The faction power panel lists the players met.
    if (world->LocalPlayerIndex == m_PlayerIndex) {
        StartRefillFactionPowerWndProcess();
    }
    return relation->GetValue();
}

// Adds no record itself: it only posts the event to this player's listener. The result is 1 when
// the player is already met or the event was posted, and 0 without an event centre.
int CPlayer::RequestFirstContact(int32_t index, int32_t turn)
{
    // A player already met has nothing to hear: its event would do nothing
    // but hold a place among the frame's bounded deliveries. Units come upon
    // the tiles of a foreign city again after a load (the tiles' finders are
    // not saved), and the continued game would otherwise deliver its own
    // events frames later than the game played through.
    if (HasRelationWith(index) != 0) {
        return 1;
    }
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr) {
        return 0;
    }
    const CWorld* world = GetWorld();
    // The sender is the local player of this machine, which need not be the player this is called
    // on; it is -1 without a world.
    const int32_t sender = world != nullptr ? world->LocalPlayerIndex : -1;
    CEvent event(CEventData_PlayerFirstContact::EVENT_NAME,
                 new (std::nothrow) CEventData_PlayerFirstContact(sender, index, turn));
    centre->PostTo(m_Listener != nullptr ? m_ListenerId : INVALID_LISTENER_ID, event);
    return 1;
}

// The caller receives a reference and has to release it. The player's own index, -1 and an unmet
// player give null.
CPlayerRelationsType* CPlayer::GetRelationWith(int32_t index) const
{
    if (index == m_PlayerIndex || index == -1) {
        return nullptr;
    }
    CRecursiveLockGuard hold(m_PlayerLock);
    CPlayerRelationsType* relation = FindRelation(m_Relations, index);
    if (relation != nullptr) {
        // Counted while the lock is still held, so the record cannot leave the list between being
        // found and being kept.
        relation->AddRef();
    }
    return relation;
}

float CPlayer::GetRelationLevelWithPlayer(const CPlayer* other) const
{
    return other != nullptr ? GetRelationLevelWith(other->GetPlayerIndex()) : RELATION_UNKNOWN;
}

// Both ends count: 1 is permanent war and 2 is war. The comparison uses the full value, so 2.5 is
// not war here although its whole part is 2.
bool CPlayer::IsAtWarWith(int32_t index) const
{
    const float value = GetRelationLevelWith(index);
    return value >= 1.0f && value <= 2.0f;
}

bool CPlayer::IsAlliedWith(int32_t index) const
{
    // Whole parts 10 and 11 pass. Improve stops at 9, so an alliance has to be set and is not
    // reached by improving relations.
    return int32_t(GetRelationLevelWith(index)) > 9;
}

// Names a team by the lowest player index in it, or -1 without a team mate. Player 3 with team
// records for 5 and 1 gets min(5, 3) = 3 first, then min(3, 1) = 1.
int32_t CPlayer::GetTeam() const
{
    int32_t team = -1;
    for (CCoreRefCount* entry : m_Relations) {
        const auto* relation = dynamic_cast<const CPlayerRelationsType*>(entry);
        if (relation != nullptr && relation->GetValue() >= RELATION_TEAM) {
            const int32_t other = relation->GetOtherPlayerIndex();
            team = team == -1 ? std::min(other, m_PlayerIndex) : std::min(team, other);
        }
    }
    return team;
}

// The index is the player the relation is towards. Nothing happens unless that is the local
// player, whose display of this player's units depends on the relation.
void CPlayer::NotifyRelationsChanged(int32_t index)
{
    const CWorld* world = GetWorld();
    if (world == nullptr || index != world->LocalPlayerIndex) {
        return;
    }
    RequestRelationsChanged();
    RefreshUnitGraphics();
}

// An existing record is changed through SetValue, which leaves team and permanent war as they are.
// A result of 1 therefore says that a record exists, not that its value moved.
int32_t CPlayer::SetRelationLevel(int32_t index, int32_t level)
{
    if (index == m_PlayerIndex || index == -1) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        if (CPlayerRelationsType* relation = FindRelation(m_Relations, index)) {
            relation->SetValue(float(level));
        } else {
            const CWorld* world = GetWorld();
            auto* made = new (std::nothrow)
                CPlayerRelationsType(index, level, world != nullptr ? world->TurnNumber : 0);
            if (made == nullptr) {
                return 0;
            }
            made->AddRef();
            m_Relations.push_back(made);
        }
    }
    // Called outside the locked block, and also when SetValue kept the old value.
    NotifyRelationsChanged(index);
    return 1;
}

// Returns the value after the change. An unmet player yields 0 and gets no record, unlike in
// SetRelationLevel.
float CPlayer::ImproveRelationWith(int32_t index, float amount)
{
    if (index == m_PlayerIndex || index == -1) {
        return index == -1 ? RELATION_UNKNOWN : RELATION_TEAM;
    }
    float value = RELATION_UNKNOWN;
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        CPlayerRelationsType* relation = FindRelation(m_Relations, index);
        if (relation == nullptr) {
            return RELATION_UNKNOWN;
        }
        value = relation->Improve(amount);
    }
    NotifyRelationsChanged(index);
    return value;
}

float CPlayer::WorsenRelationWith(int32_t index, float amount)
{
    if (index == m_PlayerIndex || index == -1) {
        return index == -1 ? RELATION_UNKNOWN : RELATION_TEAM;
    }
    float value = RELATION_UNKNOWN;
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        CPlayerRelationsType* relation = FindRelation(m_Relations, index);
        if (relation == nullptr) {
            return RELATION_UNKNOWN;
        }
        value = relation->Worsen(amount);
    }
    NotifyRelationsChanged(index);
    return value;
}

// An unmet player, at level 0, can be declared war on. Whole parts 1 and 2 are refused because war
// already stands, and the two wild players cannot fight each other.
bool CPlayer::CanDeclareWarOn(int32_t index) const
{
    const CWorld* world = GetWorld();
    if (index == m_PlayerIndex || index == -1 || world == nullptr) {
        return false;
    }
    if (world->IsChampNPCPlayer(index) != 0 || world->IsChampNPCPlayer(m_PlayerIndex) != 0) {
        return false;
    }
    const int32_t level = int32_t(GetRelationLevelWith(index));
    if (level == 1 || level == CPlayerRelationsType::LEVEL_WAR) {
        return false;
    }
    const bool wildPair = (world->IsWildCreaturesPlayer(m_PlayerIndex) != 0 && world->IsWildlandsPlayer(index) != 0) ||
                          (world->IsWildlandsPlayer(m_PlayerIndex) != 0 && world->IsWildCreaturesPlayer(index) != 0);
    return !wildPair;
}

void CPlayer::MakePeaceWith(int32_t index)
{
    if (index == m_PlayerIndex || index == -1) {
        return;
    }
    const float value = GetRelationLevelWith(index);
    // Permanent war cannot be ended, and anything above 2 is already peace. This also ends the
    // mutual calls below: the other player calls back, finds 4 here and returns.
    if (int32_t(value) == 1 || value > 2.0f) {
        return;
    }
    CWorld* world = GetWorld();
    // Peace is made between players who have met: an unmet player (value 0)
    // that does not exist gets no record.
    if (value == RELATION_UNKNOWN && (world == nullptr || world->GetPlayer(index) == nullptr)) {
        return;
    }
    SetRelationLevel(index, 4);
    CPlayer* other = world != nullptr ? world->GetPlayer(index) : nullptr;
    if (other != nullptr) {
        other->MakePeaceWith(m_PlayerIndex);
        // Reached after both directions have been handled, so the theme is chosen from the new
        // relations.
        if (world->LocalPlayerIndex == index || world->LocalPlayerIndex == m_PlayerIndex) {
            world->ChooseMapMusicTheme();
        }
    }
}

// With mutual at 0 only this player's side becomes an alliance, and the other's record stays
// untouched.
void CPlayer::MakeAllianceWith(int32_t index, int32_t mutual)
{
    if (index == m_PlayerIndex || index == -1) {
        return;
    }
    SetRelationLevel(index, CPlayerRelationsType::LEVEL_ALLY);
    CWorld* world = GetWorld();
    CPlayer* other = world != nullptr ? world->GetPlayer(index) : nullptr;
    if (mutual != 0 && other != nullptr) {
        other->SetRelationLevel(m_PlayerIndex, CPlayerRelationsType::LEVEL_ALLY);
    }
}

bool CPlayer::IsBoundNotToAttack(int32_t index) const
{
    // Without this player's lock: a treaty's end check takes the partner's.
    // Every step of a path across another player's land asks this: one walk
    // over the treaties for the three kinds, not a copy of the list for each.
    const bool bound = HasTreatyInForce([index](const CTreaty& treaty) {
        const CTreatyType* type = treaty.GetType();
        if (type == nullptr || treaty.GetSecondIndex() != index) {
            return false;
        }
        const int32_t kind = type->GetKind();
        return kind == CTreatyType::KIND_NON_AGGRESSION || kind == CTreatyType::KIND_RECEIVE_TRIBUTE ||
               kind == CTreatyType::KIND_GIVE_TRIBUTE;
    });
    if (bound) {
        return true;
    }
    // The own index is excluded because GetRelationLevelWith answers 11 for it, which would
    // otherwise pass as an alliance.
    return index != m_PlayerIndex && int32_t(GetRelationLevelWith(index)) >= CPlayerRelationsType::LEVEL_ALLY;
}

// The table only grows, so turns already recorded survive, and new places start at -1, meaning no
// contact yet.
void CPlayer::GrowDiplomaticContact()
{
    const CWorld* world = GetWorld();
    const size_t players = world != nullptr ? world->Players.size() : 0;
    if (m_LastDiplomaticContact.size() < players) {
        m_LastDiplomaticContact.resize(players, -1);
    }
}

// Limits contact during war only. A turns argument of 0 selects the configured gap.
bool CPlayer::CanContactDiplomatically(int32_t index, int32_t turns)
{
    if (!IsAtWarWith(index)) {
        return true;
    }
    GrowDiplomaticContact();
    if (index < 0 || size_t(index) >= m_LastDiplomaticContact.size()) {
        return false;
    }
    const int32_t last = m_LastDiplomaticContact[size_t(index)];
    if (last == -1) {
        return true;
    }
    const CWorld* world = GetWorld();
    const uint32_t gap = uint32_t(turns != 0 ? turns : MinTurnsBetweenContacts());
    const uint32_t now = uint32_t(world != nullptr ? world->TurnNumber : 0);
    // With a last contact on turn 10 and a gap of 5, turn 14 is refused and turn 15 is allowed.
    return now >= uint32_t(last) + gap;
}

void CPlayer::RecordDiplomaticContact(int32_t index)
{
    GrowDiplomaticContact();
    const CWorld* world = GetWorld();
    if (world != nullptr && index >= 0 && size_t(index) < m_LastDiplomaticContact.size()) {
        m_LastDiplomaticContact[size_t(index)] = world->TurnNumber;
    }
}

// True also when nobody is left to meet, since the dead, the player itself and those outside
// diplomacy are skipped.
bool CPlayer::HasMetAllPlayers() const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return false;
    }
    for (const CPlayer* other : world->Players) {
        if (other == nullptr || other == this || other->IsDead() != 0 ||
            IsOutsideDiplomacy(*world, other->GetPlayerIndex())) {
            continue;
        }
        if (GetRelationLevelWith(other->GetPlayerIndex()) == RELATION_UNKNOWN) {
            return false;
        }
    }
    return true;
}

bool CPlayer::IsAtWarWithAnyMajorFaction() const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return false;
    }
    for (const CPlayer* other : world->Players) {
        if (IsLivingPlayer(other) && other != this && other->IsMajorFaction() != 0 &&
            IsAtWarWith(other->GetPlayerIndex())) {
            return true;
        }
    }
    return false;
}

// Compares whole parts, so 6.8 counts as 6 and is not greater than 6. Matches are appended to out
// without clearing it, each with a reference the caller has to release.
int32_t CPlayer::CountRelationsAtLevel(int32_t level, int32_t comparison,
                                        std::vector<CPlayerRelationsType*>* out) const
{
    int32_t count = 0;
    for (CCoreRefCount* entry : m_Relations) {
        auto* relation = dynamic_cast<CPlayerRelationsType*>(entry);
        if (relation == nullptr) {
            continue;
        }
        const int32_t own = int32_t(relation->GetValue());
        bool match = false;
        switch (comparison) {
        case RELATIONS_LESS: match = own < level; break;
        case RELATIONS_LESS_OR_EQUAL: match = own <= level; break;
        case RELATIONS_GREATER: match = own > level; break;
        case RELATIONS_GREATER_OR_EQUAL: match = own >= level; break;
        // RELATIONS_EQUAL and any unlisted comparison end up here.
        default: match = own == level; break;
        }
        if (match) {
            ++count;
            if (out != nullptr) {
                relation->AddRef();
                out->push_back(relation);
            }
        }
    }
    return count;
}

bool CPlayer::IsAtWarWithAnyone() const
{
    // Without an output list no references are taken, so there is nothing to release.
    return CountRelationsAtLevel(CPlayerRelationsType::LEVEL_WAR, RELATIONS_EQUAL, nullptr) != 0;
}

int32_t CPlayer::MinTurnsBetweenContacts()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    // Before the definitions exist, the default of a freshly made rule set stands in.
    return defs != nullptr ? defs->MinTurnsBetweenDiplomaticContact : SOrvaneRuleValues().MinTurnsBetweenDiplomaticContact;
}
