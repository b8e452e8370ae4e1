#pragma once

#include <cstdint>
#include <map>
#include <vector>

class CPlayer;
class CResourceType;
class CSaveArchive;
class CTechCategory;
class CTechData;
class CTreatyType;
class CWorld;

// One side of a diplomatic deal: what the giver hands to the receiver.
// Holds a reference on each treaty type, resource type, technology and
// technology category. The worth is the computer players' view of the
// gifts, kept up to date by every add and remove. A marriage joins the
// giver's dynasty member to the receiver's (members by dynasty id).
//
// Archive form, int32 unless noted: giver, receiver; treaty count, per entry
// present flag and internal name; unit count, ids; tech count, per entry
// internal name; city count (always 0 here); resource count, per entry
// internal name and amount; giver member id, receiver member id (-1 for
// none); reserved float (0.0); war-target count, indices; knowledge count,
// per entry category internal name and points. Reading refuses the whole
// offer on an unknown or repeated name, a count beyond MAX_ENTRIES, a member
// id below -1 or a part this build cannot hand over (cities: they change
// hands by conquest only until cities can be given).
//
// Threads: game thread only.
class CTradeOffer
{
public:
    static constexpr int32_t MAX_ENTRIES = 64;
    // A computer player hands over bulk at a premium: past this amount each
    // unit is worth BULK_WORTH_FACTOR times its diplomatic value.
    static constexpr int32_t BULK_AMOUNT = 100;
    static constexpr float BULK_WORTH_FACTOR = 25.0f;

    CTradeOffer() = default;
    CTradeOffer(int32_t giver, int32_t receiver) : m_Giver(giver), m_Receiver(receiver) {}
    ~CTradeOffer();
    CTradeOffer(const CTradeOffer&) = delete;
    CTradeOffer& operator=(const CTradeOffer&) = delete;

    // Worth lookups go through world; null gives plain values.
    void SetWorld(CWorld* world) { m_World = world; }
    int32_t GetGiver() const { return m_Giver; }
    int32_t GetReceiver() const { return m_Receiver; }
    float GetWorth() const { return m_Worth; }

    // Replaces any held treaty (a deal carries at most one); null clears.
    int32_t SetTreaty(CTreatyType* type, float worth);
    int32_t AddUnit(int32_t unitId);
    // A signed change of the held amount; the worth is that of the new
    // total however it was stepped, and a total of 0 drops the entry.
    int32_t AddResource(CResourceType* type, int32_t amount);
    // The whole entry goes (amount only needs to be non-zero), with its worth.
    int32_t RemoveResource(CResourceType* type, int32_t amount);
    // A computer giver adds its worth of the war (GetWarWorthAsGiver), a
    // computer receiver its own (GetWarWorthAsReceiver).
    int32_t AddWarTarget(int32_t player);
    // 1 when the unit (the war target) was held and is now out; a war
    // target's worth leaves with it.
    int32_t RemoveUnit(int32_t unitId);
    int32_t RemoveWarTarget(int32_t player);
    // The held amount of the resource; 0 when none.
    int32_t GetResourceAmount(const CResourceType* type) const;
    // A held treaty of that kind (CTreatyType::EKind).
    bool HasTreatyOfKind(int32_t kind) const;
    // A held treaty whose type allows no other trading beside it.
    bool HasExclusiveTreaty() const;
    bool IsEmpty() const;
    void Clear();

    const std::vector<CTreatyType*>& GetTreatyTypes() const { return m_Treaties; }
    const std::vector<int32_t>& GetUnits() const { return m_Units; }
    const std::map<CResourceType*, int32_t>& GetResources() const { return m_Resources; }
    const std::vector<int32_t>& GetWarTargets() const { return m_WarTargets; }

    // ---- Technologies, knowledge and marriage (TradeOfferResearch.cpp,
    // TradeOfferMarriage.cpp) ----
    // 0 for null or a technology already held. A computer giver adds what
    // giving the technology away is worth to it, a computer receiver what
    // getting it is worth (1000 without a hint for its personality).
    int32_t AddTech(CTechData* tech);
    int32_t RemoveTech(CTechData* tech);
    // Research points of the category (a signed change; a total of 0 drops
    // the entry); 0 for null or 0 points. Each point
    // is worth 3, or 4 plus the category's giving worth from a computer
    // giver, plus its receiving worth for a computer receiver.
    int32_t AddTechKnowledge(CTechCategory* category, int32_t points);
    int32_t GetTechKnowledgeAmount(const CTechCategory* category) const;
    // The giver's member marries the receiver's (dynasty ids, -1 for none).
    void SetMarriage(int32_t giverMember, int32_t receiverMember);
    // 1 when the id was the giver's member, now cleared.
    int32_t RemoveMarriageCandidate(int32_t memberId);
    bool HasMarriage() const { return m_GiverMember != -1 || m_ReceiverMember != -1; }
    int32_t GetGiverMember() const { return m_GiverMember; }
    int32_t GetReceiverMember() const { return m_ReceiverMember; }
    const std::vector<CTechData*>& GetTechs() const { return m_Techs; }
    const std::map<CTechCategory*, int32_t>& GetKnowledge() const { return m_Knowledge; }

    void Write(CSaveArchive& archive) const;
    // 1 when read whole; 0 with an "ERROR: " line and the offer cleared.
    int32_t Read(CSaveArchive& archive);

    // 1 when the giver holds everything offered: both players exist and
    // differ, every amount is positive and covered by the giver's stock,
    // every unit is the giver's, every war target is another existing
    // player, the giver knows every technology and the receiver can still
    // learn it, the giver holds the knowledge points, and a marriage joins
    // two living, grown, unmarried members of opposite sex, one of each
    // side. 0 with an "ERROR: " line otherwise.
    int32_t CheckGiverCanPay(CWorld& world) const;
    // Hands everything over; nothing when either player is missing.
    void Apply(CWorld& world) const;

private:
    float GetResourceWorth(const CResourceType* type, int32_t amount) const;
    // What each computer side makes of the giver's war on the player.
    float GetWarTargetWorth(int32_t player) const;
    bool IsGiverAI() const;
    float GetTechWorth(const CTechData* tech) const;
    float GetKnowledgeWorthPerPoint(const CTechCategory* category) const;
    void ReleaseResearch();
    void WriteTechs(CSaveArchive& archive) const;
    void WriteKnowledge(CSaveArchive& archive) const;
    // Each 1 when read whole; 0 after an "ERROR: " line.
    int32_t ReadTechs(CSaveArchive& archive, int32_t count);
    int32_t ReadKnowledge(CSaveArchive& archive);
    int32_t CheckResearch(CWorld& world) const;
    int32_t CheckMarriage(CWorld& world) const;
    void ApplyTechs(CPlayer& receiver) const;
    void ApplyKnowledge(CPlayer& giver, CPlayer& receiver) const;
    void ApplyMarriage(CWorld& world) const;

    CWorld* m_World = nullptr;
    int32_t m_Giver = -1;
    int32_t m_Receiver = -1;
    std::vector<CTreatyType*> m_Treaties;
    std::vector<int32_t> m_Units;
    std::map<CResourceType*, int32_t> m_Resources;
    std::vector<int32_t> m_WarTargets;
    std::vector<CTechData*> m_Techs;
    std::map<CTechCategory*, int32_t> m_Knowledge;
    int32_t m_GiverMember = -1;
    int32_t m_ReceiverMember = -1;
    float m_Worth = 0.0f;
    float m_TreatyWorth = 0.0f;
};
