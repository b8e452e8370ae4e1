/*
 * Holds, values, stores, checks and carries out one direction of a trade between two players. The
 * add and remove methods keep a running worth beside the contents, so each removal has to take out
 * what the matching addition put in. Read rebuilds an offer and refuses malformed data, but leaves
 * ownership and stock to CheckGiverCanPay, which needs the live world. Apply repeats none of those
 * checks, so it belongs after a successful CheckGiverCanPay. The references held on types go back
 * in the remove methods or in Clear.
 */
#include "game/Player/TradeOffer.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/Treaty.h"
#include "game/World/World.h"

#include <algorithm>
#include <string>

CTradeOffer::~CTradeOffer()
{
    Clear();
}

bool CTradeOffer::IsGiverAI() const
{
    // Without a world the giver counts as human, so no bulk premium applies.
    const CPlayer* giver = m_World != nullptr ? m_World->GetPlayer(m_Giver) : nullptr;
    return giver != nullptr && giver->IsAI();
}

float CTradeOffer::GetResourceWorth(const CResourceType* type, int32_t amount) const
{
    float perUnit = float(type->GetDiplomaticValue(m_Giver, m_Receiver, m_World));
    // The premium covers the whole amount, not just the part past the limit. From a computer giver
    // at 2 per unit, 100 units are worth 200, while 101 units are worth 101 * 2 * 25 = 5050.
    if (IsGiverAI() && amount > BULK_AMOUNT) {
        perUnit *= BULK_WORTH_FACTOR;
    }
    return float(amount) * perUnit;
}

int32_t CTradeOffer::SetTreaty(CTreatyType* type, float worth)
{
    for (CTreatyType* held : m_Treaties) {
        held->Release();
    }
    m_Treaties.clear();
    // The treaty's share is kept apart in m_TreatyWorth so that it can be taken out without
    // touching the rest. With a total of 130, of which 30 is the treaty, a new treaty worth 50
    // gives 130 - 30 + 50 = 150.
    m_Worth -= m_TreatyWorth;
    m_TreatyWorth = 0.0f;
    if (type == nullptr) {
        return 0;
    }
    // The offer takes its own reference; the caller keeps and releases the one it came with.
    type->AddRef();
    m_Treaties.push_back(type);
    m_TreatyWorth = worth;
    m_Worth += worth;
    return 1;
}

int32_t CTradeOffer::AddUnit(int32_t unitId)
{
    if (unitId < 0 || std::find(m_Units.begin(), m_Units.end(), unitId) != m_Units.end()) {
        return 0;
    }
    m_Units.push_back(unitId);
    return 1;
}

int32_t CTradeOffer::AddResource(CResourceType* type, int32_t amount)
{
    if (type == nullptr || amount == 0) {
        return 0;
    }
    auto found = m_Resources.find(type);
    const int32_t held = found != m_Resources.end() ? found->second : 0;
    // Held 60 plus 60 from a computer giver at 2 per unit: the old 60 were worth 120, the new 120
    // are worth 120 * 50 = 6000, so 5880 is added and the sum matches a single step of 120.
    const int32_t total = held + amount;
    // Worth follows the held total, never the steps that made it: the bulk
    // premium makes +50 +50 +50 and +150 differ otherwise.
    m_Worth += GetResourceWorth(type, total) - GetResourceWorth(type, held);
    // A new entry cannot total 0, since nothing was held and amount is not 0. It may be negative,
    // which CheckGiverCanPay refuses later.
    if (found == m_Resources.end()) {
        type->AddRef();
        m_Resources.emplace(type, total);
    } else if (total == 0) {
        m_Resources.erase(found);
        type->Release();
    } else {
        found->second = total;
    }
    return 1;
}

int32_t CTradeOffer::RemoveResource(CResourceType* type, int32_t amount)
{
    if (type == nullptr || amount == 0) {
        return 0;
    }
    auto found = m_Resources.find(type);
    if (found == m_Resources.end()) {
        return 0;
    }
    // The entry goes whole, and with it all it was worth.
    m_Worth -= GetResourceWorth(type, found->second);
    m_Resources.erase(found);
    type->Release();
    return 1;
}

float CTradeOffer::GetWarTargetWorth(int32_t player) const
{
    // Each computer side weighs the war on the third player.
    const CPlayer* giver = m_World != nullptr ? m_World->GetPlayer(m_Giver) : nullptr;
    const CPlayer* receiver = m_World != nullptr ? m_World->GetPlayer(m_Receiver) : nullptr;
    const CPlayer* target = m_World != nullptr ? m_World->GetPlayer(player) : nullptr;
    float worth = 0.0f;
    if (giver != nullptr && target != nullptr) {
        worth += giver->GetWarWorthAsGiver(target, receiver);
    }
    if (receiver != nullptr && target != nullptr) {
        worth += receiver->GetWarWorthAsReceiver(target, giver);
    }
    return worth;
}

int32_t CTradeOffer::AddWarTarget(int32_t player)
{
    if (player < 0 || player == m_Giver || player == m_Receiver ||
        std::find(m_WarTargets.begin(), m_WarTargets.end(), player) != m_WarTargets.end()) {
        return 0;
    }
    m_WarTargets.push_back(player);
    m_Worth += GetWarTargetWorth(player);
    return 1;
}

int32_t CTradeOffer::RemoveUnit(int32_t unitId)
{
    auto found = std::find(m_Units.begin(), m_Units.end(), unitId);
    if (found == m_Units.end()) {
        return 0;
    }
    m_Units.erase(found);
    return 1;
}

int32_t CTradeOffer::RemoveWarTarget(int32_t player)
{
    auto found = std::find(m_WarTargets.begin(), m_WarTargets.end(), player);
    if (found == m_WarTargets.end()) {
        return 0;
    }
    m_WarTargets.erase(found);
    // Weighed afresh rather than remembered, so it cancels the addition exactly only while both
    // players still value the war the same.
    m_Worth -= GetWarTargetWorth(player);
    return 1;
}

int32_t CTradeOffer::GetResourceAmount(const CResourceType* type) const
{
    // The map's key type is a non-const pointer; the cast serves the lookup alone and the type is
    // not changed.
    const auto found = m_Resources.find(const_cast<CResourceType*>(type));
    return found != m_Resources.end() ? found->second : 0;
}

bool CTradeOffer::HasTreatyOfKind(int32_t kind) const
{
    return std::any_of(m_Treaties.begin(), m_Treaties.end(),
                       [kind](const CTreatyType* type) { return type->GetKind() == kind; });
}

bool CTradeOffer::HasExclusiveTreaty() const
{
    return std::any_of(m_Treaties.begin(), m_Treaties.end(),
                       [](const CTreatyType* type) { return type->GetAllowsAdditionalTrading() == 0; });
}

bool CTradeOffer::IsEmpty() const
{
    // One marriage member alone already makes the offer non-empty, so a half-filled marriage still
    // reaches CheckMarriage and is refused there.
    return m_Treaties.empty() && m_Units.empty() && m_Resources.empty() && m_WarTargets.empty() && m_Techs.empty() &&
           m_Knowledge.empty() && !HasMarriage();
}

void CTradeOffer::Clear()
{
    // The giver, the receiver and the world stay as they are, so a cleared offer can be filled
    // again for the same two players.
    for (CTreatyType* held : m_Treaties) {
        held->Release();
    }
    m_Treaties.clear();
    for (auto& entry : m_Resources) {
        entry.first->Release();
    }
    m_Resources.clear();
    ReleaseResearch();
    m_Units.clear();
    m_WarTargets.clear();
    m_GiverMember = -1;
    m_ReceiverMember = -1;
    m_Worth = 0.0f;
    m_TreatyWorth = 0.0f;
}

void CTradeOffer::Write(CSaveArchive& archive) const
{
    archive.WriteInt32(m_Giver);
    archive.WriteInt32(m_Receiver);
    archive.WriteInt32(int32_t(m_Treaties.size()));
    for (const CTreatyType* type : m_Treaties) {
        // The present flag; Read skips an entry whose flag is 0 and expects no name after it.
        archive.WriteInt32(1);
        archive.WriteString(type->GetInternalName());
    }
    archive.WriteInt32(int32_t(m_Units.size()));
    for (int32_t id : m_Units) {
        archive.WriteInt32(id);
    }
    WriteTechs(archive);
    archive.WriteInt32(0);   // cities
    archive.WriteInt32(int32_t(m_Resources.size()));
    // The map is ordered by pointer, so the order of entries can differ between runs; Read accepts
    // them in any order.
    for (const auto& entry : m_Resources) {
        archive.WriteString(entry.first->GetInternalName());
        archive.WriteInt32(entry.second);
    }
    archive.WriteInt32(m_GiverMember);
    archive.WriteInt32(m_ReceiverMember);
    archive.WriteFloat(0.0f);   // reserved
    archive.WriteInt32(int32_t(m_WarTargets.size()));
    for (int32_t target : m_WarTargets) {
        archive.WriteInt32(target);
    }
    WriteKnowledge(archive);
}

namespace
{
// A count read from the archive, 0..MAX_ENTRIES, or -1 (logged) past that.
int32_t ReadBoundedCount(CSaveArchive& archive, const char* what)
{
    const int32_t count = archive.ReadInt32();
    // The bounds include both ends: 0 and 64 pass, -1 and 65 do not. The error state is tested
    // first because a failed read gives no usable count.
    if (archive.HasError() || count < 0 || count > CTradeOffer::MAX_ENTRIES) {
        EchoDebugMessage("ERROR: CTradeOffer: %s count %d out of range", what, count);
        return -1;
    }
    return count;
}
} // namespace

int32_t CTradeOffer::Read(CSaveArchive& archive)
{
    Clear();
    // Both players are needed before the resources, whose worth depends on them.
    m_Giver = archive.ReadInt32();
    m_Receiver = archive.ReadInt32();
    bool ok = true;
    const int32_t treaties = ReadBoundedCount(archive, "treaty");
    ok = treaties >= 0;
    for (int32_t i = 0; ok && i < treaties; ++i) {
        if (archive.ReadInt32() == 0) {
            continue;
        }
        std::string name;
        archive.ReadString(name);
        CTreatyType* type = FindTreatyTypeByName(name.c_str());
        if (type == nullptr) {
            EchoDebugMessage("ERROR: CTradeOffer: unknown treaty type \"%s\"", name.c_str());
            ok = false;
            break;
        }
        // The archive form carries no treaty worth, so it goes in as 0. SetTreaty takes its own
        // reference, and the one from the lookup is released right after.
        SetTreaty(type, 0.0f);
        type->Release();
    }
    // From here on a failure turns each later count into -1 without touching the archive, so the
    // remaining parts are skipped down to the common cleanup.
    const int32_t units = ok ? ReadBoundedCount(archive, "unit") : -1;
    ok = units >= 0;
    for (int32_t i = 0; ok && i < units; ++i) {
        // AddUnit leaves out negative and repeated ids without failing the read: 7, 7, 9 loads as
        // 7, 9.
        AddUnit(archive.ReadInt32());
    }
    const int32_t techs = ok ? ReadBoundedCount(archive, "tech") : -1;
    ok = techs >= 0 && ReadTechs(archive, techs) != 0;
    const int32_t cities = ok ? ReadBoundedCount(archive, "city") : -1;
    // Catches a count that could not be read (-1) as well as a positive one.
    if (ok && cities != 0) {
        EchoDebugMessage("ERROR: CTradeOffer: cities cannot be traded");
        ok = false;
    }
    const int32_t resources = ok ? ReadBoundedCount(archive, "resource") : -1;
    ok = ok && resources >= 0;
    for (int32_t i = 0; ok && i < resources; ++i) {
        std::string name;
        archive.ReadString(name);
        const int32_t amount = archive.ReadInt32();
        CResourceType* type = FindResourceTypeTimed(name.c_str());
        // A repeated type has to be refused, because emplace would leave the first entry in place
        // while the extra reference and worth were still added.
        if (type == nullptr || m_Resources.count(type) != 0) {
            EchoDebugMessage("ERROR: CTradeOffer: unknown or repeated resource \"%s\"", name.c_str());
            if (type != nullptr) {
                type->Release();
            }
            ok = false;
            break;
        }
        // Kept as sent, even when not positive: the host check refuses it.
        type->AddRef();
        m_Resources.emplace(type, amount);
        m_Worth += GetResourceWorth(type, amount);
        type->Release();
    }
    if (ok) {
        const int32_t giverMember = archive.ReadInt32();
        const int32_t receiverMember = archive.ReadInt32();
        const float reserved = archive.ReadFloat();
        if (giverMember < -1 || receiverMember < -1 || reserved != 0.0f) {
            EchoDebugMessage("ERROR: CTradeOffer: damaged marriage part (%d, %d)", giverMember, receiverMember);
            ok = false;
        }
        m_GiverMember = ok ? giverMember : -1;
        m_ReceiverMember = ok ? receiverMember : -1;
    }
    const int32_t targets = ok ? ReadBoundedCount(archive, "war target") : -1;
    ok = ok && targets >= 0;
    for (int32_t i = 0; ok && i < targets; ++i) {
        // Stored unfiltered; CheckGiverCanPay refuses either trading player or a missing one as a
        // target.
        m_WarTargets.push_back(archive.ReadInt32());
    }
    ok = ok && ReadKnowledge(archive) != 0;
    // A stream that ends early may still have delivered plausible values, so its error state is
    // tested once more after the last part.
    if (!ok || archive.HasError()) {
        if (ok) {
            EchoDebugMessage("ERROR: CTradeOffer: offer cut short");
        }
        Clear();
        return 0;
    }
    return 1;
}

int32_t CTradeOffer::CheckGiverCanPay(CWorld& world) const
{
    CPlayer* giver = world.GetPlayer(m_Giver);
    if (giver == nullptr || world.GetPlayer(m_Receiver) == nullptr || m_Giver == m_Receiver) {
        EchoDebugMessage("ERROR: CTradeOffer: players %d and %d cannot trade", m_Giver, m_Receiver);
        return 0;
    }
    for (const auto& [type, amount] : m_Resources) {
        // The sign matters as much as the stock: an amount of -50 would pass the stock test, and
        // Apply would then take 50 from the receiver and credit the giver.
        if (amount <= 0 || float(amount) > giver->GetResourceAmountOfType(type)) {
            EchoDebugMessage("ERROR: CTradeOffer: player %d cannot give %d %s", m_Giver, amount,
                             type->GetInternalName());
            return 0;
        }
    }
    for (int32_t id : m_Units) {
        CUnit* unit = world.GetUnitByID(id);
        // A missing unit counts as owned by -1 and is refused like another player's. The owner is
        // read before the reference is released.
        const int32_t owner = unit != nullptr ? unit->GetOwner() : -1;
        if (unit != nullptr) {
            unit->Release();
        }
        if (owner != m_Giver) {
            EchoDebugMessage("ERROR: CTradeOffer: unit %d is not player %d's to give", id, m_Giver);
            return 0;
        }
    }
    for (int32_t target : m_WarTargets) {
        if (target == m_Giver || target == m_Receiver || world.GetPlayer(target) == nullptr) {
            EchoDebugMessage("ERROR: CTradeOffer: player %d cannot be a war target", target);
            return 0;
        }
    }
    return CheckResearch(world) != 0 && CheckMarriage(world) != 0 ? 1 : 0;
}

void CTradeOffer::Apply(CWorld& world) const
{
    CPlayer* giver = world.GetPlayer(m_Giver);
    CPlayer* receiver = world.GetPlayer(m_Receiver);
    if (giver == nullptr || receiver == nullptr) {
        return;
    }
    for (CTreatyType* type : m_Treaties) {
        SignTreaty(giver, receiver, type);
    }
    for (int32_t id : m_Units) {
        // A unit that no longer exists is passed over, and the rest of the offer still goes
        // through.
        if (CUnit* unit = world.GetUnitByID(id)) {
            giver->TradeUnit(unit, receiver);
            unit->Release();
        }
    }
    ApplyTechs(*receiver);
    for (const auto& [type, amount] : m_Resources) {
        // The same amount leaves one side and reaches the other, which relies on CheckGiverCanPay
        // having found it positive and covered.
        giver->AdjustResourceOfType(type, -float(amount), 0, 0.0f, 1);
        receiver->AdjustResourceOfType(type, float(amount), 0, 0.0f, 1);
    }
    ApplyKnowledge(*giver, *receiver);
    ApplyMarriage(world);
    for (int32_t target : m_WarTargets) {
        giver->RequestDeclareWarOn(target, 1);
    }
}
