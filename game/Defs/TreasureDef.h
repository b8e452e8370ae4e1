#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

// A reward (XML element "Treasure", type id 68): the title, description,
// picture and sound of its message, a weight ("Liklihood") for the random
// choice among the treasures of one source, the game modifiers that do the
// giving and the names of "City_Trophy" ability bonuses. Treasures are
// children of goodie-hut types, dungeon rooms and unit instances, which own
// them. Giving a treasure to a unit, player, city or tile is not built yet:
// the holders store, save and hand them on.
//
// Threads: filled by one loading thread, then read only.
class CTreasureDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "Treasure";
    static constexpr int32_t TYPE_ID = 68;
    // Stream version from which the disabled flag is stored.
    static constexpr int32_t VERSION_DISABLED = 148;

    CTreasureDef();
    ~CTreasureDef() override;
    CTreasureDef(const CTreasureDef&) = delete;
    CTreasureDef& operator=(const CTreasureDef&) = delete;

    // The base form; Title, Desc, Image, SFX (texts); Liklihood; the
    // modifiers (int32 count and records); the trophy names (int32 count and
    // texts); disabled (from version 148). Load resets first; 1 when read
    // whole, 0 for a null archive or a short or hostile stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // A game modifier (type id 3), with a reference; 0 for anything else.
    int AddChild(CDataDefObject* child) override;
    // A game modifier named name for "GameModifier" (any case); else null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "InternalName", "Title", "Desc", "Image", "SFX", "Liklihood",
    // "City_Trophy" (appends), any letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    // Texts empty, Image "GoldPouch.png", SFX "GoldCoins_3", Liklihood 100,
    // modifiers released, trophies emptied, not disabled.
    void Reset();

    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetImage() const { return m_Image; }
    const std::string& GetSFX() const { return m_SFX; }
    int32_t GetLikelihood() const { return m_Likelihood; }
    int32_t IsDisabled() const { return m_Disabled; }
    void SetDisabled(int32_t disabled) { m_Disabled = disabled; }
    int32_t GetModifierCount() const { return int32_t(m_Modifiers.size()); }
    // With a reference for the caller; null outside the list.
    CDataDefObject* GetModifier(int32_t index) const;
    int32_t GetCityTrophyCount() const { return int32_t(m_CityTrophies.size()); }
    // Empty outside the list.
    const char* GetCityTrophy(int32_t index) const;

private:
    std::string m_Title;
    std::string m_Description;
    std::string m_Image;
    std::string m_SFX;
    int32_t m_Likelihood = 100;
    std::vector<CDataDefObject*> m_Modifiers;   // one reference each, owned
    std::vector<std::string> m_CityTrophies;
    int32_t m_Disabled = 0;
};
