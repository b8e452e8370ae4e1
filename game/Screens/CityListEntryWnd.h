#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCity;
class CCustomListBox;

// A row of the ledger's city list: a city row or a category header. Every
// row carries its city category (CCityListWnd::GetCityCategory: 0 plain,
// 1 conclave, 2 fortress, 3 trade guild, 4 none). The twelve value
// operations are what the list's columns sort by; the base answers "no
// value" (null texts, -1, the largest finite float).
//
// Threads: main thread.
class CCityListEntryWnd : public CCustomListBoxEntry
{
public:
    CCityListEntryWnd(CCustomListBox* list, int32_t category);
    ~CCityListEntryWnd() override;

    virtual bool IsHeader() const = 0;
    virtual const char* GetNameKey();
    virtual int32_t GetLevel();
    virtual float GetGold();
    virtual int32_t GetUnrest();
    virtual float GetPrestige();
    virtual float GetResearch();
    virtual float GetProduction();
    virtual float GetMana();
    virtual int32_t GetEnchantmentCount();
    virtual int32_t GetCombatRating();
    virtual const char* GetConstructionKey();

    int32_t GetCategory() const { return m_Category; }

private:
    int32_t m_Category = 0;
};

// The row of one city: medallion of its hub, name, level, gold, unrest,
// prestige, research, production, mana, enchantments against essence,
// the garrison's threat level and the first entry of its production queue.
// Values are fetched from the city on first request and kept; gold,
// prestige and research are fetched again while they read exactly zero
// (zero also marks "not fetched").
//
// The resource cells' tooltips are the city's breakdown cards of their
// resources.
//
// Layout "screens/CityListEntryWnd.zudedo" (loaded ahead by the page),
// window name "CityListEntryWnd"; its size that of "City_List_Entry_back".
//
// Ownership: one reference on the city.
class CCityListEntryWnd_City : public CCityListEntryWnd
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/CityListEntryWnd.zudedo";
    static constexpr const char* WINDOW_NAME = "CityListEntryWnd";
    static constexpr const char* BACK_NAME = "City_List_Entry_back";
    static constexpr uint32_t MSG_CLICK_NOTIFY = 0x8036;
    // The progress bar's tint: opaque red.
    static constexpr uint32_t PROGRESS_TINT = 0xFFFF0000u;

    enum EControl : uint32_t
    {
        CONTROL_MEDALLION = 0,
        CONTROL_NAME = 1,
        CONTROL_LEVEL = 2,
        CONTROL_GOLD = 3,
        CONTROL_UNREST = 4,
        CONTROL_PRESTIGE = 5,
        CONTROL_RESEARCH = 6,
        CONTROL_PRODUCTION = 7,
        CONTROL_MANA = 8,
        CONTROL_ENCHANTMENTS = 9,
        CONTROL_COMBAT_RATING = 10,
        CONTROL_TRAINING_IMAGE = 11,
        CONTROL_TRAINING_STATUS = 12,
        CONTROL_TRAINING_STATUS_BACK = 13,
        CONTROL_TRAINING_TITLE = 14,
        CONTROL_COUNT = 15
    };

    // city may be null (an empty row). The row's layout is loaded (cached)
    // and its controls made; a layout without a control warns once.
    CCityListEntryWnd_City(CCustomListBox* list, CCity* city, int32_t category);
    ~CCityListEntryWnd_City() override;

    // 0x8036 from control 4 selects the row; every 0x8036 is handled.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    bool IsHeader() const override { return false; }
    const char* GetNameKey() override;
    int32_t GetLevel() override;
    float GetGold() override;
    int32_t GetUnrest() override;
    float GetPrestige() override;
    float GetResearch() override;
    float GetProduction() override;
    float GetMana() override;
    int32_t GetEnchantmentCount() override;
    int32_t GetCombatRating() override;
    // The construction cell's title; "~" before it when the city builds
    // nothing, so that such rows sort after the others.
    const char* GetConstructionKey() override;

    // Borrowed; null for an empty row.
    CCity* GetCity() const { return m_City.Get(); }
    // The city's essence, fetched with the enchantment count.
    float GetEssence();

    // "%s%%" of the value with no decimals (35 → "35%").
    static std::string FormatUnrest(float unrest);
    // One decimal, none when the fraction is below 0.01 (12 → "12",
    // 12.5 → "12.5"): the gold, prestige, research, production and mana
    // cells and the totals.
    static std::string FormatAmount(float value);

private:
    void FillRow();
    void FillConstruction();
    void SetBreakdownToolTip(uint32_t controlIndex, const char* resourceName);

    SmartPtr<CCity> m_City;
    std::string m_Name;
    std::string m_ConstructionKey;
    int32_t m_Level = -1;
    int32_t m_Unrest = -1;
    int32_t m_EnchantmentCount = -1;
    int32_t m_CombatRating = -1;
    float m_Gold = 0.0f;
    float m_Prestige = 0.0f;
    float m_Research = 0.0f;
    float m_Production = 0.0f;
    float m_Mana = 0.0f;
    float m_Essence = 0.0f;
    bool m_NameFetched = false;
    bool m_ProductionFetched = false;
    bool m_ManaFetched = false;
    bool m_ConstructionFetched = false;
};

// A category header: the category's picture in a medallion and its name.
// Never selectable (the page disables it).
//
// Layout "screens/CityListTypeEntryWnd.zudedo", window name
// "CityListHeaderEntryWnd"; its size that of control 0.
class CCityListEntryWnd_Header : public CCityListEntryWnd
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/CityListTypeEntryWnd.zudedo";
    static constexpr const char* WINDOW_NAME = "CityListHeaderEntryWnd";
    static constexpr uint32_t CONTROL_MEDALLION = 0;
    static constexpr uint32_t CONTROL_NAME = 1;

    CCityListEntryWnd_Header(CCustomListBox* list, const char* name, const char* picture, int32_t category);

    bool IsHeader() const override { return true; }
};
