#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CSaveArchive;
class IDataDefTypeList;

// One named number the rules consult for a player (XML element
// "PlayerAbilityType", type id 36): "A_MaxArmySize", "A_RoadLevel" and so on.
// The type declares the name; the values live in the player's maps.
//
// Threads: filled by the loading threads, then read only.
class CPlayerAbilityType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "PlayerAbilityType";
    static constexpr int32_t TYPE_ID = 36;
    // Archives older than this stored the default value as an int32.
    static constexpr int32_t FLOAT_DEFAULT_VERSION = 84;

    CPlayerAbilityType();
    ~CPlayerAbilityType() override;

    // After the base: DisplayName, Description, Icon, DefaultValue (float32;
    // int32 below FLOAT_DEFAULT_VERSION), UsedAsMultiplier (int32). 1 when
    // read whole; 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // Tags without regard to case: "InternalName" (not forced),
    // "DisplayName", "Description", "Icon", "DefaultValue",
    // "UsedAsMultiplier"; 0 for any other or a null tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override { ResetFields(); }
    // Empty texts, default value 0, used as multiplier 1.
    void ResetFields();

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetIcon() const { return m_Icon; }
    float GetDefaultValue() const { return m_DefaultValue; }
    // Nonzero: the value is a factor (1.0 leaves a quantity as it is).
    int32_t GetUsedAsMultiplier() const { return m_UsedAsMultiplier; }

private:
    std::string m_DisplayName;
    std::string m_Description;
    std::string m_Icon;
    float m_DefaultValue = 0.0f;
    int32_t m_UsedAsMultiplier = 1;
};

// The list of ability types in creation order; one reference held on each.
// Functions returning a type add a reference for the caller. Threads: every
// function locks.
int32_t GetPlayerAbilityTypeCount();
// Null out of range.
CPlayerAbilityType* GetPlayerAbilityTypeByIndex(int32_t index);
// The first type whose name hash (HashName, so letter case does not matter)
// is that of the name; null when none or for a null or empty name.
CPlayerAbilityType* FindPlayerAbilityTypeByName(const char* name);
bool IsPlayerAbilityTypeName(const char* name);
// The default of the type of exactly that name (letter case counts, as in a
// faction's values); 0 when no type has the name.
float GetPlayerAbilityDefaultValue(const char* name);
// Every type, in list order, whose default is not 0 and whose name the values
// do not hold yet, enters its default under its name.
void AddPlayerAbilityDefaultValues(std::map<std::string, float>& values);
// The type found by name (as it is), or a new one appended and named.
CPlayerAbilityType* FindOrCreatePlayerAbilityType(const char* name);
// int32 count and each type's record. SavePlayerAbilityTypes always 1.
int SavePlayerAbilityTypes(CSaveArchive* archive);
// Appends the block's types; 1 when read whole, else 0 (logged) with the
// block's types dropped again.
int LoadPlayerAbilityTypes(CSaveArchive* archive);
// ResetFields on every type.
void ResetPlayerAbilityTypes();
// Empties the list. A type still held elsewhere is released, not deleted
// under its holder: it is logged and goes with its last reference.
void DeletePlayerAbilityTypes();

// The list for the definition registry (tag "PlayerAbilityType").
std::unique_ptr<IDataDefTypeList> CreatePlayerAbilityTypeList();

// Ability names built from a prefix and a name ("%s%s") into the caller's
// text of that size; the text is empty for a null name.
void MakeResourceAbilityName(const char* resourceName, char* out, size_t size);
void MakeAdditiveResourceAbilityName(const char* resourceName, char* out, size_t size);
void MakeUnitStatAbilityName(const char* statName, char* out, size_t size);
void MakeTrophyAbilityName(const char* name, char* out, size_t size);
void MakeTrainingAbilityName(const char* name, char* out, size_t size);
void MakeStationedAbilityName(const char* statName, char* out, size_t size);

// True when the name is "A_" (or "A_Additive_") and a resource type's
// internal name; tileYieldIcon (may be null) then receives whether that
// resource type shows a tile-yield icon. False for a null name.
bool ParseResourceAbilityName(const char* name, bool* tileYieldIcon);
bool ParseAdditiveResourceAbilityName(const char* name, bool* tileYieldIcon);
