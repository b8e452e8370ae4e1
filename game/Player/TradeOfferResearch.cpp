/*
 * Holds the research side of a trade offer: technologies and points of knowledge by category, with
 * a running total in m_Worth. Adding and removing a technology keep the list, the reference counts
 * and the worth in step. The lists travel through an archive by internal name, and reading adds up
 * the worth again. CheckResearch tests the offer against the world without changing it; ApplyTechs
 * and ApplyKnowledge make the change and do not test knowledge or balances again, so the check has
 * to pass first.
 */
#include "game/Player/TradeOffer.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/AI/AISkeleton.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Player/Player.h"
#include "game/Player/TechManager.h"
#include "game/World/World.h"

#include <algorithm>
#include <string>

namespace
{
// Points a computer player sees in each point of knowledge it gets or
// gives; any other player sees the plain worth.
constexpr float KNOWLEDGE_POINT_WORTH = 3.0f;
constexpr float KNOWLEDGE_POINT_WORTH_FROM_AI = 4.0f;

// The computer player's personality, which keys its hints; null for any
// other player (and for a computer player without one: the hints' defaults).
const char* TradeResearchPersonality(const CPlayer* player)
{
    const auto* computer = dynamic_cast<const CAISkeleton*>(player);
    return computer != nullptr ? computer->GetPersonalityName() : nullptr;
}
} // namespace

// The hints of both sides add up: a computer giver's hint of 5 and a computer receiver's hint of 8
// make 13. A side that is no computer player adds nothing, so without one, or without a world, the
// worth is 0.
float CTradeOffer::GetTechWorth(const CTechData* tech) const
{
    const CPlayer* giver = m_World != nullptr ? m_World->GetPlayer(m_Giver) : nullptr;
    const CPlayer* receiver = m_World != nullptr ? m_World->GetPlayer(m_Receiver) : nullptr;
    float worth = 0.0f;
    if (giver != nullptr && giver->IsAI()) {
        worth += float(tech->GetAITradeOutValue(TradeResearchPersonality(giver)));
    }
    if (receiver != nullptr && receiver->IsAI()) {
        worth += float(tech->GetAITradeToGetValue(TradeResearchPersonality(receiver)));
    }
    return worth;
}

float CTradeOffer::GetKnowledgeWorthPerPoint(const CTechCategory* category) const
{
    const CPlayer* giver = m_World != nullptr ? m_World->GetPlayer(m_Giver) : nullptr;
    const CPlayer* receiver = m_World != nullptr ? m_World->GetPlayer(m_Receiver) : nullptr;
    float perPoint = KNOWLEDGE_POINT_WORTH;
    if (giver != nullptr && giver->IsAI()) {
        // A computer giver replaces the base rate instead of adding to it. With its hint at 2 and
        // a computer receiver's at 1, a point is worth 4 + 2 + 1 = 7; with that receiver alone it
        // is 3 + 1 = 4.
        perPoint = KNOWLEDGE_POINT_WORTH_FROM_AI + float(category->GetAITradeOutValue(TradeResearchPersonality(giver)));
    }
    if (receiver != nullptr && receiver->IsAI()) {
        perPoint += float(category->GetAITradeToGetValue(TradeResearchPersonality(receiver)));
    }
    return perPoint;
}

int32_t CTradeOffer::AddTech(CTechData* tech)
{
    // A repeat is refused because worth and reference are taken once per entry, and RemoveTech
    // erases one entry.
    if (tech == nullptr || std::find(m_Techs.begin(), m_Techs.end(), tech) != m_Techs.end()) {
        return 0;
    }
    tech->AddRef();
    m_Techs.push_back(tech);
    m_Worth += GetTechWorth(tech);
    return 1;
}

int32_t CTradeOffer::RemoveTech(CTechData* tech)
{
    const auto found = std::find(m_Techs.begin(), m_Techs.end(), tech);
    if (tech == nullptr || found == m_Techs.end()) {
        return 0;
    }
    // Worked out again, not stored, so it cancels what AddTech added only while the two players
    // and their hints are the same. It comes before Release, which may free the technology.
    m_Worth -= GetTechWorth(tech);
    m_Techs.erase(found);
    tech->Release();
    return 1;
}

// Negative points take back part of an entry: 5, then -2, leaves 3. An entry holds one reference
// however often its points change. A negative first amount makes a negative entry, which
// CheckResearch refuses.
int32_t CTradeOffer::AddTechKnowledge(CTechCategory* category, int32_t points)
{
    if (category == nullptr || points == 0) {
        return 0;
    }
    auto found = m_Knowledge.find(category);
    if (found == m_Knowledge.end()) {
        category->AddRef();
        m_Knowledge.emplace(category, points);
    } else if (found->second + points == 0) {
        // Taken back to nothing: the entry goes, so the offer can be empty.
        m_Knowledge.erase(found);
        category->Release();
    } else {
        found->second += points;
    }
    m_Worth += float(points) * GetKnowledgeWorthPerPoint(category);
    return 1;
}

int32_t CTradeOffer::GetTechKnowledgeAmount(const CTechCategory* category) const
{
    const auto found = m_Knowledge.find(const_cast<CTechCategory*>(category));
    return found != m_Knowledge.end() ? found->second : 0;
}

// Gives back the one reference held for each entry. m_Worth is not touched here.
void CTradeOffer::ReleaseResearch()
{
    for (CTechData* tech : m_Techs) {
        tech->Release();
    }
    m_Techs.clear();
    for (auto& entry : m_Knowledge) {
        entry.first->Release();
    }
    m_Knowledge.clear();
}

void CTradeOffer::WriteTechs(CSaveArchive& archive) const
{
    // ReadTechs gets this count as an argument and does not read it, so its caller has to take the
    // word from the archive first.
    archive.WriteInt32(int32_t(m_Techs.size()));
    for (const CTechData* tech : m_Techs) {
        archive.WriteString(tech->GetInternalName());
    }
}

void CTradeOffer::WriteKnowledge(CSaveArchive& archive) const
{
    archive.WriteInt32(int32_t(m_Knowledge.size()));
    for (const auto& [category, points] : m_Knowledge) {
        archive.WriteString(category->GetInternalName());
        archive.WriteInt32(points);
    }
}

int32_t CTradeOffer::ReadTechs(CSaveArchive& archive, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        archive.ReadString(name);
        if (archive.HasError()) {
            return 0;
        }
        if (name.empty()) {
            continue;
        }
        CTechData* tech = FindTechData(name.c_str());
        // AddTech takes a reference of its own, so the look-up's is given back whether or not the
        // technology was added. An unknown name arrives as null, which AddTech refuses just as it
        // does a repeat.
        const int32_t added = AddTech(tech);
        if (tech != nullptr) {
            tech->Release();
        }
        if (added == 0) {
            EchoDebugMessage("ERROR: CTradeOffer: unknown or repeated technology \"%s\"", name.c_str());
            return 0;
        }
    }
    return 1;
}

int32_t CTradeOffer::ReadKnowledge(CSaveArchive& archive)
{
    const int32_t count = archive.ReadInt32();
    if (archive.HasError() || count < 0 || count > MAX_ENTRIES) {
        EchoDebugMessage("ERROR: CTradeOffer: knowledge count %d out of range", count);
        return 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        archive.ReadString(name);
        const int32_t points = archive.ReadInt32();
        if (archive.HasError()) {
            return 0;
        }
        CTechCategory* category = FindTechCategory(name.c_str());
        // Repeats are refused here, where AddTechKnowledge would add them together. No entry takes
        // the look-up's reference in that case, so it is released.
        if (category == nullptr || m_Knowledge.count(category) != 0) {
            EchoDebugMessage("ERROR: CTradeOffer: unknown or repeated technology category \"%s\"", name.c_str());
            if (category != nullptr) {
                category->Release();
            }
            return 0;
        }
        // Kept as sent, even when not positive: the host check refuses it.
        m_Knowledge.emplace(category, points);   // takes the look-up's reference
        m_Worth += float(points) * GetKnowledgeWorthPerPoint(category);
    }
    return 1;
}

// The players are tested per entry, so an offer without research passes even when one of them is
// missing.
int32_t CTradeOffer::CheckResearch(CWorld& world) const
{
    const CPlayer* giver = world.GetPlayer(m_Giver);
    const CPlayer* receiver = world.GetPlayer(m_Receiver);
    const CTechManager* learner = receiver != nullptr ? receiver->GetTechManager() : nullptr;
    for (const CTechData* tech : m_Techs) {
        const char* name = tech->GetInternalName();
        if (giver == nullptr || giver->IsTechUnlocked(name) == 0) {
            EchoDebugMessage("ERROR: CTradeOffer: player %d does not know %s to give it", m_Giver, name);
            return 0;
        }
        // Only a technology of the receiver's own tree can be learned, and
        // a learned one only again when it repeats.
        if (learner == nullptr || learner->HasTech(name) == 0 ||
            (learner->IsTechUnlocked(name) != 0 && learner->IsTechRepeatable(name) == 0)) {
            EchoDebugMessage("ERROR: CTradeOffer: player %d cannot learn %s", m_Receiver, name);
            return 0;
        }
    }
    const CTechManager* teacher = giver != nullptr ? giver->GetTechManager() : nullptr;
    for (const auto& [category, points] : m_Knowledge) {
        // A giver may give all it has: 10 points held against 10 offered pass, 9.5 do not.
        if (points <= 0 || teacher == nullptr || learner == nullptr ||
            teacher->GetKnowledgeForCategory(category) < float(points)) {
            EchoDebugMessage("ERROR: CTradeOffer: player %d cannot give %d points of %s knowledge", m_Giver, points,
                             category->GetInternalName());
            return 0;
        }
    }
    return 1;
}

void CTradeOffer::ApplyTechs(CPlayer& receiver) const
{
    if (m_Techs.empty() || receiver.GetTechManager() == nullptr) {
        return;
    }
    // Learned on every machine through this deal: no unlock notice of its own.
    for (const CTechData* tech : m_Techs) {
        receiver.OnTechnologyUnlocked(tech->GetInternalName(), 0);
    }
}

// The giver's points go down by a negative addition, while the receiver's go through its own
// method for traded knowledge. A side without a tech manager is passed over and the other still
// changes.
void CTradeOffer::ApplyKnowledge(CPlayer& giver, CPlayer& receiver) const
{
    CTechManager* teacher = giver.GetTechManager();
    CTechManager* learner = receiver.GetTechManager();
    for (const auto& [category, points] : m_Knowledge) {
        if (teacher != nullptr) {
            teacher->AddKnowledge(category, -float(points));
        }
        if (learner != nullptr) {
            learner->ApplyTradedTechKnowledge(category, points);
        }
    }
}
