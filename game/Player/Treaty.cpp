/*
 * Runs one treaty through its life: the constructor copies the type and fixes the turns,
 * UpdateTurn applies it turn by turn, and IsEndedAt decides when it is over. The figure comes from
 * the type's formula, which works on the two players handed over by Bind. Save keeps indexes and
 * turns but neither the player pointers nor the name, so ResolvePlayers has to follow Load before
 * the treaty can act on its players.
 */
#include "game/Player/Treaty.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/TreatyType.h"
#include "game/City/City.h"
#include "game/City/CityTradeInfo.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/World/World.h"

#include <cstdio>
#include <new>

namespace
{
// Looks one way only, and is false for a player who is no computer. IsEndedAt therefore asks both
// ways, and a treaty between two such players does not end by its levels.
bool IsLevelOutside(const CPlayer* from, const CPlayer* to, const CTreatyType& type)
{
    return from->IsAI() && !type.IsRelationLevelAllowed(int32_t(from->GetRelationLevelWith(to->GetPlayerIndex())));
}

// true when the home city's route to the partner has its living caravan or
// one on its way back (a respawn counting down).
bool IsRouteServed(const CCity& home, const CCity& partner)
{
    const CCityTradeInfo* route = home.FindTradeRouteTo(partner.GetCityID());
    if (route == nullptr || route->HasCaravan() == 0) {
        return false;
    }
    int32_t turns = 0;
    if (route->GetRespawnTurns(turns) != 0) {
        return true;
    }
    SmartPtr<CUnit> caravan;
    caravan.Attach(home.GetCaravanTo(&partner));
    // A missing or destroyed caravan leaves the route unserved, so UpdateTurn can ask for a new
    // one.
    return caravan && !caravan->IsDestroyed();
}
}

CTreaty::CTreaty(CPlayer* first, CPlayer* second, const CTreatyType* type)
    : m_First(first)
    , m_Second(second)
{
    if (type != nullptr) {
        m_Type = new (std::nothrow) CTreatyType(*type);
        // If the copy cannot be allocated the treaty stays without a type: IsEndedAt reports it
        // ended and UpdateTurn does nothing.
        if (m_Type != nullptr) {
            // The copy is no list's: its last holder frees it.
            m_Type->SetKeepAlive(0);
            m_Type->AddRef();
        }
    }
    const CWorld* world = GetWorld();
    m_StartTurn = world != nullptr ? world->TurnNumber : 0;
    if (m_Type != nullptr) {
        // Signed on turn 40 with a duration of 15, the treaty gets expiry turn 55.
        m_ExpiryTurn = m_Type->GetDuration() == -1 ? -1 : m_StartTurn + m_Type->GetDuration();
    }
    if (first != nullptr) {
        m_FirstIndex = first->GetPlayerIndex();
    }
    if (second != nullptr) {
        m_SecondIndex = second->GetPlayerIndex();
        if (m_Type != nullptr) {
            m_Name = FormatTreatyName(m_Type->GetInternalName(), m_SecondIndex);
        }
    }
    Bind();
}

CTreaty::~CTreaty()
{
    if (m_Type != nullptr) {
        m_Type->Release();
        m_Type = nullptr;
    }
}

std::string CTreaty::FormatTreatyName(const char* typeName, int32_t index)
{
    char buffer[32];
    // Index 3 gives "_3". The longest suffix, "_4294967295" for index -1, needs 12 bytes with its
    // terminator and fits the buffer.
    std::snprintf(buffer, sizeof(buffer), "_%lu", static_cast<unsigned long>(uint32_t(index)));
    return std::string(typeName != nullptr ? typeName : "") + buffer;
}

// The type is handed the pointers themselves, so this has to run again after m_First or m_Second
// changes, as in ResolvePlayers.
void CTreaty::Bind()
{
    if (m_Type != nullptr) {
        m_Type->BindPlayers(m_First, m_Second);
    }
}

bool CTreaty::IsEndedAt(int32_t turn) const
{
    if (m_Type == nullptr || !IsLivingPlayer(m_First) || !IsLivingPlayer(m_Second)) {
        return true;
    }
    // Comes after the living test because the level check reads both players through their
    // pointers.
    if (IsLevelOutside(m_First, m_Second, *m_Type) || IsLevelOutside(m_Second, m_First, *m_Type)) {
        return true;
    }
    // The expiry turn itself still counts: with expiry 55 the treaty stands on turn 55 and is over
    // on 56.
    return uint32_t(m_ExpiryTurn) < uint32_t(turn);
}

float CTreaty::GetTurnValue() const
{
    if (m_Type == nullptr) {
        return 0.0f;
    }
    std::string valueName;
    double value = 0.0;
    return m_Type->ComputeValue(valueName, value) != 0 ? float(value) : 0.0f;
}

int CTreaty::UpdateTurn(int32_t turn, int32_t endCheck, int32_t apply, int32_t applyRelations)
{
    if (m_Type == nullptr || (endCheck != 0 && IsEndedAt(turn))) {
        return 0;
    }
    std::string valueName;
    double value = 0.0;
    if (m_Type->ComputeValue(valueName, value) != 0 && m_First != nullptr) {
        char text[64];
        // The player takes the figure as text, under the name the formula gives. 2.5 goes over as
        // "2.500000"; digits past the sixth decimal are rounded off.
        std::snprintf(text, sizeof(text), "%lf", value);
        m_First->SetValueFromText(valueName.c_str(), text);
    }
    CWorld* world = GetWorld();
    if (m_Type->IsTradeRouteTreaty() && apply != 0 && world != nullptr && m_First != nullptr && m_Second != nullptr) {
        SmartPtr<CCity> home;
        home.Attach(m_First->GetCapitalCity());
        SmartPtr<CCity> partner;
        partner.Attach(m_Second->GetCapitalCity());
        // The treaty steps every turn, but the route keeps one caravan: the
        // road is asked for until it stands, then a caravan whenever the
        // route has none living and none on its way back. A caravan sent
        // before its road would find no route to take up and stay behind.
        if (home && partner && !IsRouteServed(*home, *partner)) {
            const char* trader = m_First->GetTraderUnitType();
            // The road is asked for even when the player has no trader unit type, which matters to
            // the caravan alone.
            if (!home->HasTradeRoadTo(partner.Get())) {
                world->PostCreateTradeRouteForTreaty(home.Get(), partner.Get());
            } else if (trader != nullptr && trader[0] != '\0') {
                world->PostRespawnCaravan(partner->GetCityID(), m_FirstIndex, trader, home->GetHubTileX(),
                                          home->GetHubTileY(), trader);
            }
        }
    }
    // Depends on neither apply nor applyRelations. A first party that is the local player gets no
    // pending hand-over here, but its kill is posted all the same.
    if (m_Type->IsOfferSurrenderTreaty() && m_First != nullptr && world != nullptr) {
        // The sovereign changes lists of two players: the hand-over waits for
        // the game thread, which runs it just before the kill below.
        if (m_Second != nullptr && m_FirstIndex != world->LocalPlayerIndex && m_First->IsDead() == 0) {
            m_First->SetPendingSurrender(m_SecondIndex);
        }
        if (m_First->IsDead() != 0) {
            EchoDebugMessage("WARNING: Surrender treaty being applied to player %ld %s, who's already dead",
                             long(m_FirstIndex), m_First->GetFactionInternalName());
        } else {
            // The surrender crosses players: the kill runs on the game
            // thread through its event.
            m_First->SetKillerIndex(m_SecondIndex);
            world->PostKillPlayer(m_FirstIndex);
        }
    }
    // The start turn test makes this a single step: a relation that changes later is not set back
    // by the treaty.
    if (applyRelations != 0 && turn == m_StartTurn && m_Type->GetRequiredRelations() != -1 && m_First != nullptr) {
        const int32_t level = m_Type->GetSetRelations();
        // War and alliance levels are taken out first, so the last range is left with levels below
        // an alliance that are not war. A level that fits no branch changes nothing.
        if (level == CPlayerRelationsType::LEVEL_PERMANENT_WAR || level == CPlayerRelationsType::LEVEL_WAR) {
            m_First->RequestDeclareWarOn(m_SecondIndex, 1);
        } else if (level == CPlayerRelationsType::LEVEL_ALLY || level == CPlayerRelationsType::LEVEL_TEAM) {
            m_First->MakeAllianceWith(m_SecondIndex, 0);
        } else if (level >= 0 && level < CPlayerRelationsType::LEVEL_ALLY) {
            // When the two are at war, peace is made and the level itself is not set.
            if (m_First->IsAtWarWith(m_SecondIndex)) {
                m_First->MakePeaceWith(m_SecondIndex);
            } else {
                m_First->SetRelationLevel(m_SecondIndex, level);
            }
        }
    }
    return 1;
}

void CTreaty::ResolvePlayers()
{
    // An index that finds no player leaves the earlier pointer in place.
    if (CPlayer* first = PeekWorldPlayer(m_FirstIndex)) {
        m_First = first;
    }
    if (CPlayer* second = PeekWorldPlayer(m_SecondIndex)) {
        m_Second = second;
    }
    Bind();
    if (m_Type != nullptr) {
        m_Name = FormatTreatyName(m_Type->GetInternalName(), m_SecondIndex);
    }
}

int CTreaty::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_FirstIndex);
    archive->WriteInt32(m_SecondIndex);
    archive->WriteInt32(m_StartTurn);
    archive->WriteInt32(m_ExpiryTurn);
    archive->WriteInt32(m_Type != nullptr ? 1 : 0);
    if (m_Type != nullptr && m_Type->Save(archive) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

int CTreaty::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    m_FirstIndex = archive->ReadInt32();
    m_SecondIndex = archive->ReadInt32();
    m_StartTurn = archive->ReadInt32();
    m_ExpiryTurn = archive->ReadInt32();
    const int32_t hasType = archive->ReadInt32();
    // Tested before hasType is used, so a short record cannot lead to a type being made.
    if (archive->HasError()) {
        return 0;
    }
    if (hasType != 0) {
        auto* type = new (std::nothrow) CTreatyType();
        if (type == nullptr) {
            archive->SetError("CTreaty::Load: the treaty type could not be made");
            return 0;
        }
        type->SetKeepAlive(0);
        type->AddRef();
        if (type->Load(archive) == 0) {
            // An error already set while reading the type is kept, as it is nearer the cause. The
            // half-read type is then released and m_Type stays as it was.
            if (!archive->HasError()) {
                archive->SetError("CTreaty::Load: the treaty type could not be read");
            }
            type->Release();
            return 0;
        }
        m_Type = type;
    }
    return 1;
}
