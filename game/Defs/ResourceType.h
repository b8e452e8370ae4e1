#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CSaveArchive;

// One resource of the economy (XML element "ResourceType", type id 4) or an
// element shard ("ResourceShardType", type id 5, IsShard set): what players
// and cities count ("Gold", "Mana", "Food", ...) and the deposits on the
// map. It is known by its internal name and by its "Type" text, the
// economic key; the type flags say which of the special resources it is.
//
// The fields the game reads so far are kept as values; the other tags of
// the resource tag table and the placement rules are kept as (tag, text)
// pairs in document order for the binary image. A tag outside them is
// refused with a "WARNING: " line. Child elements are not taken yet.
//
// Threads: filled by one loading thread, then read only.
class CResourceType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "ResourceType";
    static constexpr int32_t TYPE_ID = 4;
    static constexpr const char* SHARD_TAG = "ResourceShardType";
    static constexpr int32_t SHARD_TYPE_ID = 5;

    // The type flags, in the order of the table of special Types.
    enum EFlag
    {
        FLAG_POPULATION,
        FLAG_GOLD,
        FLAG_PRESTIGE,
        FLAG_RESEARCH,
        FLAG_TROOP_TRAINING,
        FLAG_MANA,
        FLAG_EARTH_SHARD,
        FLAG_FIRE_SHARD,
        FLAG_AIR_SHARD,
        FLAG_WATER_SHARD,
        FLAG_LIFE_SHARD,
        FLAG_DEATH_SHARD,
        FLAG_ELEMENT_MANA,
        FLAG_FOOD,
        FLAG_UNREST,
        NUM_FLAGS
    };

    CResourceType();
    ~CResourceType() override;
    CResourceType(const CResourceType&) = delete;
    CResourceType& operator=(const CResourceType&) = delete;

    // After the base: the kept values and pairs (see the .cpp). 1 when read
    // whole; 0 for a null archive or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Takes nothing yet: 0.
    int AddChild(CDataDefObject* child) override;
    // A placeholder (one reference, freed when not adopted) for "Medallions",
    // "GameModifier" and "AIData", so that their fields stay theirs; null
    // for other tags.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Exact tag compare; 0 for a null or empty tag and for a tag outside the
    // table (logged with "WARNING: ").
    int SetField(const char* name, const char* value) override;
    // Computes the type flags and the shard index. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Reset.
    void ClearData() override;

    // Every field to its default.
    void Reset();

    // Null stores an empty text and a type hash of -1.
    void SetType(const char* type);
    const std::string& GetType() const { return m_Type; }
    int32_t GetTypeHash() const { return m_TypeHash; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetIcon() const { return m_Icon; }
    int32_t GetWorth() const { return m_Worth; }
    float GetProduction() const { return m_Production; }
    int32_t IsGlobal() const { return m_Global; }
    int32_t IsShard() const { return m_IsShard; }
    void SetIsShard(int32_t isShard) { m_IsShard = isShard; }
    int32_t IsStored() const { return m_Stored; }
    int32_t IsShared() const { return m_Shared; }
    int32_t NeedsToBeUnlocked() const { return m_NeedsToBeUnlocked; }
    int32_t GetDiplomaticPerceivedValuePerUnit() const { return m_DiplomaticPerceivedValuePerUnit; }
    int32_t IsShownInGlobalDisplay() const { return m_ShownInGlobalDisplay; }
    // Meaningful once OnEndLoadData has run; 0 for a flag out of range.
    int32_t HasFlag(int32_t flag) const;
    bool IsGold() const { return HasFlag(FLAG_GOLD) != 0; }
    bool IsMana() const { return HasFlag(FLAG_MANA) != 0; }
    // 0..5 for an element shard, else -1.
    int32_t GetShardIndex() const { return m_ShardIndex; }

    const char* FindKeptField(const char* tag) const;

private:
    std::string m_DisplayName;
    std::string m_Description;
    std::string m_Type;
    int32_t m_TypeHash = -1;
    std::string m_Icon;
    float m_Production = 0.0f;
    int32_t m_Worth = 0;
    int32_t m_Global = 0;
    int32_t m_IsShard = 0;
    int32_t m_Stored = 1;
    int32_t m_Shared = 1;
    int32_t m_NeedsToBeUnlocked = 1;
    int32_t m_DiplomaticPerceivedValuePerUnit = 1;
    int32_t m_ShownInGlobalDisplay = 0;
    int32_t m_Flags[NUM_FLAGS] = {};
    int32_t m_ShardIndex = -1;
    std::vector<std::pair<std::string, std::string>> m_KeptFields;
};
