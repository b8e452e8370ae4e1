#pragma once

#include <cstdint>
#include <map>
#include <vector>

class CPlayer;
class CResourceType;
class CSaveArchive;
class CTreatyType;
class CWorld;

// One side of a diplomatic deal: what the giver hands to the receiver.
// Holds a reference on each treaty and resource type. The worth is the
// receiver's view of the gifts, kept up to date by every add and remove.
//
// Archive form, int32 unless noted: giver, receiver; treaty count, per entry
// present flag and internal name; unit count, ids; tech count (always 0
// here); city count (always 0 here); resource count, per entry internal name
// and amount; giver member id, receiver member id (-1); reserved float;
// war-target count, indices; knowledge count (always 0 here). Reading refuses
// the whole offer on an unknown name, a count beyond MAX_ENTRIES or a part
// this build cannot hand over (techs, cities, members, knowledge).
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
    int32_t AddResource(CResourceType* type, int32_t amount);
    int32_t RemoveResource(CResourceType* type, int32_t amount);
    int32_t AddWarTarget(int32_t player);
    bool IsEmpty() const;
    void Clear();

    const std::vector<CTreatyType*>& GetTreatyTypes() const { return m_Treaties; }
    const std::vector<int32_t>& GetUnits() const { return m_Units; }
    const std::map<CResourceType*, int32_t>& GetResources() const { return m_Resources; }
    const std::vector<int32_t>& GetWarTargets() const { return m_WarTargets; }

    void Write(CSaveArchive& archive) const;
    // 1 when read whole; 0 with an "ERROR: " line and the offer cleared.
    int32_t Read(CSaveArchive& archive);

    // 1 when the giver holds everything offered: both players exist and
    // differ, every amount is positive and covered by the giver's stock,
    // every unit is the giver's, every war target is another existing
    // player. 0 with an "ERROR: " line otherwise.
    int32_t CheckGiverCanPay(CWorld& world) const;
    // Hands everything over; nothing when either player is missing.
    void Apply(CWorld& world) const;

private:
    float GetResourceWorth(const CResourceType* type, int32_t amount) const;
    bool IsGiverAI() const;

    CWorld* m_World = nullptr;
    int32_t m_Giver = -1;
    int32_t m_Receiver = -1;
    std::vector<CTreatyType*> m_Treaties;
    std::vector<int32_t> m_Units;
    std::map<CResourceType*, int32_t> m_Resources;
    std::vector<int32_t> m_WarTargets;
    float m_Worth = 0.0f;
    float m_TreatyWorth = 0.0f;
};
