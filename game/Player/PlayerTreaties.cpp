/*
 * Keeps a player's treaties from signing to expiry, judges what an offered treaty is worth and
 * whether it may be offered, and saves and loads the treaties and relations. m_Treaties owns one
 * reference per entry, given back when the entry is dropped, and m_PlayerLock guards it. Turn
 * steps and in-force checks look into the partner's state, so they run on held copies from
 * GetTreaties without that lock. UpdateTreaties refills the player's bonus and tribute figures and
 * queues expiry notices, which ShowExpiredTreatyNotices shows later. Loaded treaties start without
 * players, and ResolveTreatyPlayers is the pass that has them resolved.
 */
#include "game/Player/Player.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/ValueCalculator.h"
#include "game/Defs/TreatyType.h"
#include "game/Map/MapSettings.h"
#include "game/Player/PlayerCityRefs.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/Player/Treaty.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <strings.h>

namespace
{
// A player holds a treaty per type and partner at most.
constexpr uint32_t MAX_SAVED_TREATIES = 4096;
// The computer opponents' surrender threshold (0 to 3) without settings.
constexpr int32_t DEFAULT_SURRENDER_THRESHOLD = 2;

// The list holds a base type, so entries are cast on the way out. A null entry and one of another
// type both give null, which every caller has to check.
CTreaty* AsTreaty(CCoreRefCount* entry)
{
    return dynamic_cast<CTreaty*>(entry);
}

int32_t CurrentTurn()
{
    // Without a world the turn counts as 0.
    const CWorld* world = GetWorld();
    return world != nullptr ? world->TurnNumber : 0;
}
}

// Returns 1 when the treaty took effect, even if it is not kept, and 0 when an argument is
// missing, the same treaty is already held or memory runs out. It adds to this player's list only;
// SignTreaty sees to the partner's side.
int32_t CPlayer::AddTreaty(CPlayer* other, const CTreatyType* type, int32_t apply)
{
    if (other == nullptr || type == nullptr) {
        return 0;
    }
    // Type name and partner index together identify a treaty, compared without regard to case: the
    // same type with another partner is a different treaty. HasActiveTreaty builds its name the
    // same way, so the two must stay in step.
    const std::string name = CTreaty::FormatTreatyName(type->GetInternalName(), other->GetPlayerIndex());
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        for (CCoreRefCount* entry : m_Treaties) {
            const CTreaty* held = AsTreaty(entry);
            if (held != nullptr && strcasecmp(held->GetName().c_str(), name.c_str()) == 0) {
                return 0;
            }
        }
    }
    auto* treaty = new (std::nothrow) CTreaty(this, other, type);
    if (treaty == nullptr) {
        return 0;
    }
    // This one reference is either passed to the list below or released for a treaty that is not
    // kept; push_back must not be paired with another AddRef.
    treaty->AddRef();
    // The first step runs at signing, before the treaty is listed and with no lock held here, as
    // it may reach the partner.
    treaty->UpdateTurn(CurrentTurn(), 0, apply, 1);
    if (type->GetDuration() == 0) {
        // Acts once, kept by no one.
        treaty->Release();
        return 1;
    }
    CRecursiveLockGuard hold(m_PlayerLock);
    m_Treaties.push_back(treaty);
    return 1;
}

// Each side gets its own record: player holds the given type towards other, and other holds the
// matching type, if there is one, towards player. The result speaks for player's side alone.
int32_t SignTreaty(CPlayer* player, CPlayer* other, CTreatyType* type)
{
    if (player == nullptr || other == nullptr || type == nullptr) {
        return 0;
    }
    const int32_t signedFirst = player->AddTreaty(other, type, 1);
    SmartPtr<CTreatyType> matching;
    matching.Attach(type->GetMatchingTreatyType());
    if (matching) {
        other->AddTreaty(player, matching.Get(), 1);
    }
    return signedFirst;
}

// Runs in three stages: under the lock it clears the figures and copies the list, without the lock
// it steps the copies, and under the lock again it rebuilds the list without the ended ones.
void CPlayer::UpdateTreaties(uint32_t turn)
{
    // A treaty's step reads the partner's relation level and capital under
    // the partner's locks. With this player's lock held over it, two players
    // stepping their treaties with each other at once would each wait for the
    // other's lock: the steps run on held copies, unlocked.
    std::vector<CTreaty*> treaties;
    float before = 0.0f;
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        before = m_IncomeBonus + m_TributeFromOthers + m_TributeToOthers;
        // Cleared before the steps, so that what an ended treaty gave disappears and only what
        // this turn's steps put in remains.
        m_IncomeBonus = 0.0f;
        m_ResearchPointsBonus = 0.0f;
        m_TributeFromOthers = 0.0f;
        m_TributeToOthers = 0.0f;
        // GetTreaties takes m_PlayerLock a second time, which works because the lock is recursive.
        // Clearing and copying under one hold keeps a new treaty from slipping in between.
        GetTreaties(treaties);
    }
    // These are bare pointers; the references in treaties keep them valid, so those may be
    // released only after the comparison below.
    std::vector<const CTreaty*> ended;
    for (CTreaty* treaty : treaties) {
        if (treaty->UpdateTurn(int32_t(turn), 1, 1, 0) == 0) {
            ended.push_back(treaty);
        }
    }
    CRecursiveLockGuard hold(m_PlayerLock);
    RecordList kept;
    // The live list is walked again, not the copy, because treaties may have been added or removed
    // during the steps.
    for (CCoreRefCount* entry : m_Treaties) {
        const CTreaty* treaty = AsTreaty(entry);
        // One added meanwhile stays; its step comes next turn.
        if (treaty != nullptr && std::find(ended.begin(), ended.end(), treaty) == ended.end()) {
            // The list's reference moves along with the entry, so a kept treaty needs neither
            // AddRef nor Release.
            kept.push_back(entry);
            continue;
        }
        // The notice is shown when the turn starts, on the game thread.
        if (treaty != nullptr && treaty->GetType() != nullptr && IsLocalPlayer()) {
            const CWorld* world = GetWorld();
            const CPlayer* second = world != nullptr ? world->GetPlayer(treaty->GetSecondIndex()) : nullptr;
            // The names are stored as text because the treaty may be gone by the time the notice
            // is shown. A partner that cannot be found leaves an empty name.
            m_ExpiredTreatyNotices.emplace_back(treaty->GetType()->GetDisplayName(),
                                                second != nullptr ? second->GetFactionShortName() : std::string());
        }
        if (entry != nullptr) {
            entry->Release();
        }
    }
    m_Treaties.swap(kept);
    // Gives back the references from GetTreaties; for an ended treaty the list's own reference
    // went in the loop above.
    ReleaseAllRefs(treaties.begin(), treaties.end());
    // Resources are marked only when the sum has moved: a lone income bonus of 10 that ran out
    // leaves 0 against 10.
    if (m_IncomeBonus + m_TributeFromOthers + m_TributeToOthers != before) {
        MarkResourcesDirty(0);
    }
}

void CPlayer::ShowExpiredTreatyNotices()
{
    std::vector<std::pair<std::string, std::string>> notices;
    {
        CRecursiveLockGuard hold(m_PlayerLock);
        // The swap empties the queue, so a notice is shown once, and the presentation is called
        // without the lock.
        notices.swap(m_ExpiredTreatyNotices);
    }
    IGamePresentation& presentation = GetGamePresentation();
    for (const auto& [treatyName, partner] : notices) {
        const std::string text =
            FormatCheckedText("treaty expiry notice", GetGameText("ReportItem", "TreatyExpired"), "%s (%s)",
                              {SFormatArg::Text(treatyName.c_str()), SFormatArg::Text(partner.c_str())});
        presentation.ShowTextReportItem(text.c_str(), "Action_Negotiations.png");
        presentation.PlaySound("Click_Button1_3", 0, 0);
    }
}

// Drops the treaties on this player's side only; the partner's records need the same call on the
// partner. Unlike an expiry in UpdateTreaties, no notice is queued, and entries that are no treaty
// stay in the list.
void CPlayer::RemoveTreatiesWith(int32_t index)
{
    CRecursiveLockGuard hold(m_PlayerLock);
    RecordList kept;
    for (CCoreRefCount* entry : m_Treaties) {
        const CTreaty* treaty = AsTreaty(entry);
        if (treaty != nullptr && treaty->GetSecondIndex() == index) {
            entry->Release();
        } else {
            kept.push_back(entry);
        }
    }
    m_Treaties.swap(kept);
}

// Counts any listed treaty, whether or not it has ended. HasActiveTreaty and HasTreatyOfKindWith
// also require it to be in force.
bool CPlayer::HasTreatyWith(int32_t index) const
{
    CRecursiveLockGuard hold(m_PlayerLock);
    for (CCoreRefCount* entry : m_Treaties) {
        const CTreaty* treaty = AsTreaty(entry);
        if (treaty != nullptr && treaty->GetSecondIndex() == index) {
            return true;
        }
    }
    return false;
}

bool CPlayer::HasActiveTreaty(int32_t index, const char* typeName) const
{
    const std::string name = CTreaty::FormatTreatyName(typeName, index);
    return HasTreatyInForce([&name](const CTreaty& treaty) {
        return strcasecmp(treaty.GetName().c_str(), name.c_str()) == 0;
    });
}

// Matches by kind, so treaties of different types count alike when they share one.
bool CPlayer::HasTreatyOfKindWith(int32_t index, int32_t kind) const
{
    return HasTreatyInForce([index, kind](const CTreaty& treaty) {
        return treaty.GetType() != nullptr && treaty.GetType()->GetKind() == kind && treaty.GetSecondIndex() == index;
    });
}

bool CPlayer::HasTreatyInForce(const std::function<bool(const CTreaty&)>& matches) const
{
    // Whether a treaty is in force reads the partner's relations under the
    // partner's lock: asked on held copies, without this player's lock.
    std::vector<CTreaty*> treaties;
    GetTreaties(treaties);
    const int32_t turn = CurrentTurn();
    bool found = false;
    for (const CTreaty* treaty : treaties) {
        // Once found is set, the remaining treaties are no longer asked. The loop does not return
        // early, so the references are released in one place.
        found = found || (matches(*treaty) && !treaty->IsEndedAt(turn));
    }
    ReleaseAllRefs(treaties.begin(), treaties.end());
    return found;
}

// Appends to out with a reference added for each treaty, which the caller must release. The result
// tells whether out holds anything, including what was in it before the call.
bool CPlayer::GetTreaties(std::vector<CTreaty*>& out) const
{
    CRecursiveLockGuard hold(m_PlayerLock);
    for (CCoreRefCount* entry : m_Treaties) {
        if (CTreaty* treaty = AsTreaty(entry)) {
            treaty->AddRef();
            out.push_back(treaty);
        }
    }
    return !out.empty();
}

// Finds treaties by the calculator of their type and, like GetTreaties, hands each out with a
// reference to release. This comparison is case-sensitive, unlike the one for treaty names.
void CPlayer::GetTreatiesByValueName(const char* valueName, std::vector<CTreaty*>& out) const
{
    if (valueName == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_PlayerLock);
    for (CCoreRefCount* entry : m_Treaties) {
        CTreaty* treaty = AsTreaty(entry);
        const CTreatyType* type = treaty != nullptr ? treaty->GetType() : nullptr;
        const CValueCalculator* calculator = type != nullptr ? type->GetValueCalculator() : nullptr;
        const char* name = calculator != nullptr ? calculator->GetInternalName() : nullptr;
        if (name != nullptr && std::strcmp(name, valueName) == 0) {
            treaty->AddRef();
            out.push_back(treaty);
        }
    }
}

// Judges a treaty from the two power ratings where its kind allows, and from the type's own
// formula otherwise. Tribute and surrender return their figure directly; the other cases pass
// through AdjustTreatyWorth. A missing partner counts as rating 0.
float CPlayer::GetTreatyPerceivedValue(const CTreatyType* type, const CPlayer* other) const
{
    if (type == nullptr) {
        return 0.0f;
    }
    const float own = float(m_PowerRating);
    const float theirs = other != nullptr ? float(other->GetPowerRating()) : 0.0f;
    if (type->GetSetRelations() != -1 || strcasecmp(type->GetInternalName(), "Non-Aggression Pact") == 0) {
        return AdjustTreatyWorth(type, IsMinorFaction() != 0 ? own / 2.0f : own, other);
    }
    const int32_t kind = type->GetKind();
    if (kind == CTreatyType::KIND_RECEIVE_TRIBUTE || kind == CTreatyType::KIND_DEMAND_SURRENDER) {
        // With 400 against 100 the answer is -1, since 400 is above 300; at exactly 300 the test
        // fails and the player's own rating is returned.
        if (kind == CTreatyType::KIND_RECEIVE_TRIBUTE && own > 3.0f * theirs) {
            return -1.0f;
        }
        return own;
    }
    if (kind == CTreatyType::KIND_GIVE_TRIBUTE || kind == CTreatyType::KIND_OFFER_SURRENDER) {
        const CWorld* world = GetWorld();
        float factor = 1.0f;
        if (kind == CTreatyType::KIND_OFFER_SURRENDER) {
            // The readier the opponents are to surrender, the less a
            // surrender is worth.
            const int32_t threshold = world != nullptr && world->MapSettings != nullptr
                                          ? world->MapSettings->GetOpponentSurrenderThreshold()
                                          : DEFAULT_SURRENDER_THRESHOLD;
            // The added 0.1 keeps threshold 0 from dividing by zero. Threshold 0 gives a factor of
            // 75, 2 gives about 3.6 and 3 about 2.4.
            factor = 7.5f / (float(threshold) + 0.1f);
        }
        // A recent war with the local player doubles it; -1 is no war at
        // all, never recent.
        if (world != nullptr && m_LastWarYearWithLocal != -1 &&
            uint32_t(world->GetYearOfTurn(world->TurnNumber) - m_LastWarYearWithLocal) < 10u) {
            // A war in year 12 counts up to year 21. A war year later than the present one makes
            // the difference negative, which as an unsigned number is huge and so not recent.
            factor *= 2.0f;
        }
        // With factor 1, a rating of 100 against 400 is worth 100, as 300 is below 400; against
        // 200 it is worth 150.
        return 3.0f * own < theirs ? own * factor : own * 1.5f * factor;
    }
    // The formula reads this player and the other: a copy is bound, so the
    // listed type stays as every other reader finds it.
    CTreatyType copy(*type);
    copy.SetKeepAlive(0);
    copy.BindPlayers(const_cast<CPlayer*>(this), const_cast<CPlayer*>(other));
    std::string valueName;
    double value = 0.0;
    copy.ComputeValue(valueName, value);
    // The computed value is raised by a fifth before the adjustment: 50 goes in as 60.
    return AdjustTreatyWorth(type, float(1.2 * value), other);
}

bool CPlayer::IsTreatyAvailableWith(const CTreatyType* type, const CPlayer* other) const
{
    if (type == nullptr || other == nullptr || !type->ArePrerequisitesMet(this) ||
        !type->IsRelationLevelAllowed(int32_t(GetRelationLevelWith(other->GetPlayerIndex())))) {
        return false;
    }
    // A trade route needs a capital on both sides. Both are fetched before either is judged, and
    // their references go back before the refusal, so no path keeps one.
    if (type->IsTradeRouteTreaty()) {
        CCity* own = GetCapitalCity();
        CCity* theirs = other->GetCapitalCity();
        const bool both = own != nullptr && theirs != nullptr;
        // A player without a capital holds no reference to give back.
        if (own != nullptr) {
            ReleaseCityRef(own);
        }
        if (theirs != nullptr) {
            ReleaseCityRef(theirs);
        }
        if (!both) {
            return false;
        }
    }
    SmartPtr<CTreatyType> matching;
    matching.Attach(const_cast<CTreatyType*>(type)->GetMatchingTreatyType());
    // A treaty of the matching kind already in force with this partner rules the offer out. A type
    // with no match is not held back here.
    return !matching || !HasTreatyOfKindWith(other->GetPlayerIndex(), matching->GetKind());
}

void CPlayer::ResolveTreatyPlayers()
{
    CRecursiveLockGuard hold(m_PlayerLock);
    for (CCoreRefCount* entry : m_Treaties) {
        if (CTreaty* treaty = AsTreaty(entry)) {
            treaty->ResolvePlayers();
        }
    }
}

int CPlayer::SaveTreaties(CSaveArchive* archive) const
{
    CRecursiveLockGuard hold(m_PlayerLock);
    // The count goes first, so every entry has to be written: one that is no treaty fails the save
    // instead of being skipped. On failure the archive already holds the count and the earlier
    // entries.
    archive->WriteInt32(int32_t(m_Treaties.size()));
    for (CCoreRefCount* entry : m_Treaties) {
        const CTreaty* treaty = AsTreaty(entry);
        if (treaty == nullptr || treaty->Save(archive) == 0) {
            return 0;
        }
    }
    return 1;
}

int CPlayer::LoadTreaties(CSaveArchive* archive)
{
    // Read into a list of its own, so a failed load leaves the player's present treaties
    // untouched.
    RecordList loaded;
    const uint32_t count = archive->ReadCount(CTreaty::MIN_SAVED_BYTES);
    // Too high a count sets the error, which also keeps the loop below from making a single
    // treaty.
    if (count > MAX_SAVED_TREATIES) {
        archive->SetError("CPlayer::Load: more treaties than a player holds");
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        auto* treaty = new (std::nothrow) CTreaty(nullptr, nullptr, nullptr);
        if (treaty == nullptr) {
            archive->SetError("CPlayer::Load: a treaty could not be made");
            break;
        }
        treaty->AddRef();
        // Listed before it is read, so that a treaty whose load fails is released with the rest.
        loaded.push_back(treaty);
        // A message set by the treaty itself is kept; the general one is used only when there is
        // none.
        if (treaty->Load(archive) == 0 && !archive->HasError()) {
            archive->SetError("CPlayer::Load: a treaty could not be read");
        }
    }
    if (archive->HasError()) {
        ReleaseAllAndClear(loaded);
        return 0;
    }
    CRecursiveLockGuard hold(m_PlayerLock);
    // The old references are released first, so the swap leaves loaded empty. The lock is taken
    // just for this exchange.
    ReleaseAllAndClear(m_Treaties);
    m_Treaties.swap(loaded);
    return 1;
}

// Same layout as the treaties: the count, then every record, with failure at the first entry that
// is not a relation.
int CPlayer::SaveRelations(CSaveArchive* archive) const
{
    archive->WriteInt32(int32_t(m_Relations.size()));
    for (CCoreRefCount* entry : m_Relations) {
        const auto* relation = dynamic_cast<const CPlayerRelationsType*>(entry);
        if (relation == nullptr || relation->Save(archive) == 0) {
            return 0;
        }
    }
    return 1;
}

// Works like LoadTreaties: records gather in a separate list, the first error releases them all,
// and m_Relations is replaced only after a complete read.
int CPlayer::LoadRelations(CSaveArchive* archive)
{
    RecordList loaded;
    // One record per other player at most.
    const uint32_t count = archive->ReadCount(CPlayerRelationsType::SAVED_BYTES);
    if (count > uint32_t(CWorld::MAX_PLAYERS)) {
        archive->SetError("CPlayer::Load: more relations than there are players");
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        auto* relation = new (std::nothrow) CPlayerRelationsType(-1, 6, -1);
        if (relation == nullptr) {
            archive->SetError("CPlayer::Load: a relation could not be made");
            break;
        }
        relation->AddRef();
        loaded.push_back(relation);
        if (relation->Load(archive) == 0 && !archive->HasError()) {
            archive->SetError("CPlayer::Load: a relation could not be read");
        }
    }
    if (archive->HasError()) {
        ReleaseAllAndClear(loaded);
        return 0;
    }
    ReleaseAllAndClear(m_Relations);
    m_Relations.swap(loaded);
    return 1;
}
