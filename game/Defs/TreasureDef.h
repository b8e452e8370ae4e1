#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CAbilityBonusOption;
class CPlayer;
class CTreasureApplication;
class CWorld;

// A reward (XML element "Treasure", type id 68): the title, description,
// picture and sound of its message, a weight ("Liklihood") for the random
// choice among the treasures of one source, the game modifiers that do the
// giving and the names of "City_Trophy" ability bonuses. Treasures are
// children of goodie-hut types, dungeon rooms and unit instances, which own
// them, and pick one by weight (ChooseTreasureIndex). Giving one
// (ApplyTreasureToObjects) sends each modifier to its receiver through the
// world's modifier dispatch, tells the quest it is given for what it made,
// and offers its trophies: the local player's through the trophy window, a
// computer player's straight to one of its cities.
//
// Threads: filled by one loading thread, then read only; given on the game
// thread.
class CTreasureDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "Treasure";
    static constexpr int32_t TYPE_ID = 68;
    // Stream version from which the disabled flag is stored.
    static constexpr int32_t VERSION_DISABLED = 148;
    // More modifiers or trophy names than this in a record marks it as
    // hostile.
    static constexpr uint32_t MAX_STORED_ENTRIES = 256;

    CTreasureDef();
    ~CTreasureDef() override;
    CTreasureDef(const CTreasureDef&) = delete;
    CTreasureDef& operator=(const CTreasureDef&) = delete;

    // The base form; Title, Desc, Image, SFX (texts); Liklihood; the
    // modifiers (int32 count and records); the trophy names (int32 count and
    // texts); disabled (from version 148). Load resets first; 1 when read
    // whole, 0 for a null archive or a short or hostile stream (a count over
    // MAX_STORED_ENTRIES among them).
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

    // Gives the treasure: nothing while disabled or without a world. The
    // player is the record's, else the owner of its unit or city. Each
    // modifier, in order, gets an instance whose source is this treasure:
    // unit effects go to the unit ("GiveExperience" on a quest's behalf is
    // raised by the player's "A_Adventure" ability and shared with the
    // champions of the unit's army), item gifts to the unit (the name of a
    // random item given lands in the record), player-wide effects and
    // one-time resources to the player, city effects to the city, map
    // effects to the record's tile; a quest's record registers what each
    // made (CQuestData::RegisterSpawnedObject). Then each "City_Trophy"
    // option goes to the player: a computer player places it
    // (CAISkeleton::GrantTrophy), the local player gets the trophy window
    // (without one: a "WARNING: " and the trophy is not placed), a human
    // at another machine is not asked on this one. A modifier that cannot
    // be given is logged and passed over.
    void ApplyTreasureToObjects(CTreasureApplication& record) const;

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

// The loot of a battle: a treasure whose title and description are the
// "BattleReport" string table's "ResourceDescription" (with bonus set,
// "BonusResourceDescription") filled with the amount and the resource's
// display name (our own text when the table's does not take them), and whose
// one modifier "Mod1" gives that much of the resource once. One reference
// for the caller; null (logged) when the definition classes are missing.
CTreasureDef* CreateResourceTreasure(const char* resourceName, int32_t amount, int32_t bonus);

// The weighted choice among the treasures of one source with the game's
// seeded generator (platform::CrtRand): r = rand % sum + 1, the first
// treasure at which the running r drops below 1. Weights of 0 or below and
// null entries never win. -1 when nothing weighs.
int32_t ChooseTreasureIndex(const std::vector<CTreasureDef*>& treasures);

// A trophy (an option of a "City_Trophy" ability bonus) won by the player
// from a slain monster or, with questTrophy 1, a finished quest named
// sourceName: a computer player places it at once in one of its cities; a
// human's waits as pending (on every machine) and the local human's opens
// the trophy window. Game thread only.
void OfferTrophy(const CWorld& world, CPlayer& player, CAbilityBonusOption& option, const char* sourceName,
                 int32_t questTrophy);
