/*
 * Holds one battle that waits to be fought and takes it from the players' consent to the attack
 * request. PromptPlayers turns to the attacker first and to the defender once the attacker is
 * ready; the attacker's go-ahead leaves as an update request through the attacking unit instead of
 * being set here. Launch tests neither ready flag, so its caller decides when the time has come.
 * In a city battle the city is the target, and the defender is just the garrison's current best,
 * looked up again at each prompt.
 */
#include "game/Battle/BattleEntry.h"

#include "engine/Core/PrefsOptionTable.h"
#include "game/City/City.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

namespace
{
// The numbered preference: the fewest units in a battle (both leaders and
// their army members) for which the attacking player is asked first.
constexpr int32_t OPTION_BATTLE_THRESHOLD = 25;

bool IsAliveUnit(const CUnit* unit)
{
    return unit != nullptr && !unit->IsDestroyed() && unit->GetHitPoints() > 0;
}

bool IsStandingCity(const CCity* city)
{
    return city != nullptr && city->HasLiveHub();
}

int32_t GetLocalPlayerIndex()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->LocalPlayerIndex : -1;
}

// The leader's own id is not compared here; InvolvesObject tests both leaders before it calls
// this.
bool ContainsArmyMember(const CUnit* leader, int32_t objectId)
{
    if (leader == nullptr) {
        return false;
    }
    for (uint32_t i = 0; i < leader->GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> member;
        member.Attach(leader->GetArmyMember(i));
        if (member && member->GetObjectID() == objectId) {
            return true;
        }
    }
    return false;
}

void TickUnit(CUnit* unit, float seconds)
{
    if (unit == nullptr || unit->IsDestroyed()) {
        return;
    }
    // A unit without a path still moves toward its target position, so both cases need a tick.
    if (unit->IsMovingAlongPath()) {
        unit->UpdateMovement(seconds);
    } else {
        unit->MoveTowardTargetPosition(seconds);
    }
}
} // namespace

CBattleEntry::CBattleEntry(int32_t battleId, CUnit* attacker, CUnit* defender, CCity* city, int32_t tileX,
                           int32_t tileY, const char* tacticalMapName, int32_t tactical, int32_t attackerAlone)
    : m_BattleId(battleId)
    , m_Attacker(attacker)
    , m_Defender(defender)
    , m_City(city)
    , m_TileX(tileX)
    , m_TileY(tileY)
    , m_Tactical(tactical)
    , m_TacticalMapName(tacticalMapName != nullptr ? tacticalMapName : "")
    , m_AttackerAlone(attackerAlone)
{
    if (m_Attacker) {
        m_AttackerPlayer = m_Attacker->GetOwner();
    }
    // A city outranks the defender passed in: its owner becomes the defending player, and the
    // refresh replaces the unit with the garrison's best, which may be none.
    if (m_City) {
        m_DefenderPlayer = m_City->GetOwnerPlayerId();
        RefreshCityDefender();
    } else if (m_Defender) {
        m_DefenderPlayer = m_Defender->GetOwner();
    }
    // One missing coordinate discards both: (-1, 7) becomes the city's hub tile or the defender's
    // tile. Without either target the pair stays as given.
    if (m_TileX == -1 || m_TileY == -1) {
        if (m_City) {
            m_TileX = m_City->GetHubTileX();
            m_TileY = m_City->GetHubTileY();
        } else if (m_Defender) {
            m_TileX = m_Defender->GetTileX();
            m_TileY = m_Defender->GetTileY();
        }
    }
}

CBattleEntry::~CBattleEntry() = default;

// Compares the owners of this moment, not the players stored at construction: if the attacker's
// player has come to own the city while the battle waited, the entry is no longer valid.
bool CBattleEntry::IsValid() const
{
    if (!IsAliveUnit(m_Attacker.Get())) {
        return false;
    }
    int32_t defendingSide = -1;
    // A city without a live hub does not end the battle by itself; a living defender can still
    // keep the entry valid.
    if (!m_City || !IsStandingCity(m_City.Get())) {
        if (!IsAliveUnit(m_Defender.Get())) {
            return false;
        }
        defendingSide = m_Defender->GetOwner();
    } else {
        defendingSide = m_City->GetOwnerPlayerId();
    }
    return defendingSide != m_Attacker->GetOwner();
}

bool CBattleEntry::InvolvesObject(int32_t objectId, int32_t includeArmy) const
{
    if (m_Attacker && m_Attacker->GetObjectID() == objectId) {
        return true;
    }
    if (m_Defender && m_Defender->GetObjectID() == objectId) {
        return true;
    }
    if (includeArmy == 0) {
        return false;
    }
    // The garrison is not gathered under m_Defender while the battle waits, so its units are found
    // through the city.
    return ContainsArmyMember(m_Attacker.Get(), objectId) || ContainsArmyMember(m_Defender.Get(), objectId) ||
           (m_City && m_City->IsObjectStationed(objectId));
}

int32_t CBattleEntry::GetAttackerId() const
{
    return m_Attacker ? m_Attacker->GetObjectID() : -1;
}

std::string CBattleEntry::GetDefenderName() const
{
    if (m_City) {
        const char* name = m_City->GetName();
        // A std::string must not be built from a null pointer, so a nameless city gives an empty
        // name.
        return name != nullptr ? name : "";
    }
    return m_Defender ? m_Defender->GetName() : std::string();
}

const std::string& CBattleEntry::GetDefenderDescription()
{
    if (m_DescriptionCached == 0) {
        // Set before the lookup and whatever it finds, so a city or a defender without a type
        // answers with an empty text and is not looked up again.
        m_DescriptionCached = 1;
        if (!m_City && m_Defender && m_Defender->GetUnitType() != nullptr) {
            m_DefenderDescription = m_Defender->GetUnitType()->GetDescription();
        }
    }
    return m_DefenderDescription;
}

// Answers with what the attack request returns, or 0 when the attacker is gone.
int32_t CBattleEntry::Launch()
{
    if (!m_Attacker || m_Attacker->IsDestroyed()) {
        return 0;
    }
    if (!m_City) {
        return m_Attacker->RequestAttackUnit(m_Defender.Get(), 0);
    }
    // Asks for the hub tile again in case the constructor could not get one.
    if (m_TileX == -1 || m_TileY == -1) {
        m_TileX = m_City->GetHubTileX();
        m_TileY = m_City->GetHubTileY();
    }
    return m_Attacker->RequestAttackCity(m_City.Get(), m_TileX, m_TileY, 0);
}

void CBattleEntry::PromptPlayers()
{
    // The garrison may have changed since the last prompt, and the questions below depend on who
    // defends now.
    RefreshCityDefender();
    const int32_t local = GetLocalPlayerIndex();
    IGamePresentation& presentation = GetGamePresentation();
    if (m_AttackerReady != 0) {
        if (m_DefenderReady != 0) {
            return;
        }
        // A caravan is caught, not defended: its owner is not asked.
        const bool defenderAsks = !m_Defender || !m_Defender->IsCaravan();
        if (defenderAsks && local == m_DefenderPlayer && presentation.OpenBattleInitiation(this) != 0) {
            return;
        }
        // Reached for a caravan, for a defender who is not the local player, and when the dialog
        // did not open. The flag is set directly with no request sent, so it marks this entry
        // alone.
        m_DefenderReady = 1;
        return;
    }
    if (local != m_AttackerPlayer) {
        // Only the attacker's own machine answers for it; on a single
        // machine no one else could, so the attacker goes ahead.
        if (!GetGameContext().IsMultiplayer()) {
            PostUpdate(UPDATE_ATTACKER_READY);
        }
        return;
    }
    // Stays false for a battle already marked tactical, so the attacker goes ahead without a
    // question.
    bool ask = false;
    if (m_Tactical == 0) {
        if (m_Defender) {
            const CPrefsOptionTable* options = GetPrefsOptionTable();
            // Six members against four make 6 + 4 + 2 leaders = 12 units: a threshold of 12 asks,
            // 13 does not. The sum is taken in 64 bits so that the counts cannot wrap. For a
            // garrisoned city the best defender's army is the one counted.
            const int64_t units = int64_t(m_Attacker ? m_Attacker->GetArmyMemberCount() : 0) +
                                  int64_t(m_Defender->GetArmyMemberCount()) + 2;
            ask = options == nullptr || units >= options->GetIntOption(OPTION_BATTLE_THRESHOLD);
        } else if (m_City) {
            ask = m_Defender.Get() != nullptr;
        } else {
            ask = true;
        }
    }
    // A dialog that did not open counts as consent; otherwise the battle would wait for an answer
    // to a question nobody saw.
    if (ask && presentation.OpenBattleInitiation(this) != 0) {
        return;
    }
    PostUpdate(UPDATE_ATTACKER_READY);
}

// The mark remembers that this entry raised the popup flag, so switching off lowers it once and
// leaves alone a flag this entry did not raise. Switching on does nothing while the main map view
// is hidden, but switching off works from any view.
void CBattleEntry::SetPopupMark(int32_t on)
{
    IGamePresentation& presentation = GetGamePresentation();
    if (on != 0) {
        if (presentation.IsMainMapViewShown()) {
            m_PopupMark = 1;
            presentation.SetBattlePopupFlag(1);
        }
        return;
    }
    if (m_PopupMark != 0) {
        m_PopupMark = 0;
        presentation.SetBattlePopupFlag(0);
    }
}

void CBattleEntry::TickUnits(float elapsedMs)
{
    // The movement calls take seconds: 250 ms becomes 0.25.
    const float seconds = elapsedMs / 1000.0f;
    TickUnit(m_Attacker.Get(), seconds);
    TickUnit(m_Defender.Get(), seconds);
}

void CBattleEntry::CancelAttack() const
{
    if (m_Attacker) {
        m_Attacker->RequestCancelAttack(m_BattleId);
    }
}

// Requests go through the attacking unit, so without one the update is dropped. Asking an attacker
// who is already ready is dropped too.
void CBattleEntry::PostUpdate(int32_t kind)
{
    if (!m_Attacker || (kind == UPDATE_ASK_ATTACKER && m_AttackerReady != 0)) {
        return;
    }
    if (kind == UPDATE_ATTACKER_READY_ASK_DEFENDER) {
        // Noted here at once, before the request goes out.
        m_DefenderAsked = 1;
    }
    m_Attacker->RequestUpdateBattle(m_BattleId, kind);
}

// Does nothing for a battle between units, whose defender stays fixed.
void CBattleEntry::RefreshCityDefender()
{
    if (!m_City) {
        return;
    }
    // Only looked at: gathering the garrison now would hold the stationed
    // units in one army for as long as the battle waits. The attack gathers
    // them when it is fought.
    SmartPtr<CUnit> best;
    best.Attach(m_City->PeekBestDefender());
    // Replaces the old defender even when the garrison has none to offer, so m_Defender can become
    // null here.
    m_Defender = best;
}
