#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CCity;
class CCityHUDEnchantmentEntry_Blank;
class CCityHUDEnchantmentEntry_Empty;
class CCityHUDEnchantmentEntry_Full;
class CCityHUDImageEntry_Basic;
class CCityHUDImageEntry_Conclave;
class CCityHUDImageEntry_Fortress;
class CCityHUDImageEntry_Trade;
class CCustomListBox;
class CCustomListBoxEntry;

// The banner over a city on the map: the owner's colour over the whole
// panel, the city's name (black on bright colours, white on dark ones), the
// crest of the city's rank (basic, conclave, fortress or trade guild) with
// the owner's logo, the current production with its progress, and five
// enchantment cells (the city's enchantments, then one empty cell per free
// slot, then blank cells). A long name widens the banner; the next short
// one brings it back to the layout's width.
//
// One window serves every city (the HUD manager fills it and renders it
// into the city's texture), so SetCity sets every control it shows. The
// rows of the two lists are made on the first fill and kept; which of them
// show is decided by the lists' filters.
//
// Ownership: the window owns its 19 rows (the lists do not), deleted in
// ReleaseResources and in the destructor.
//
// Threads: as CUnitHPHUDWnd.
class CCityHUDWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_CONTAINER = 0;
    static constexpr uint32_t CONTROL_CREST_LIST = 1;
    static constexpr uint32_t CONTROL_ENCHANTMENT_LIST = 2;
    static constexpr uint32_t CONTROL_NAME = 3;
    static constexpr uint32_t CONTROL_PRODUCTION_BAR = 4;
    static constexpr uint32_t CONTROL_PRODUCTION_TEXT = 5;
    static constexpr uint32_t ENCHANTMENT_CELLS = 5;
    // The width the banner has until Initialize reads the container's.
    static constexpr int32_t DEFAULT_BASE_WIDTH = 256;

    explicit CCityHUDWnd(MWin* parent);
    ~CCityHUDWnd() override;

    // Once: the controls from the layout, the window sized from the
    // container, the base width taken from it, the lists' pointers, then
    // the base.
    void Initialize() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // The seven row layouts and their texture packs first (queued once).
    void LoadResources() override;
    // 0 until the seven row packs are loaded, then the base's answer.
    int PollResources() override;
    // Every row out of the lists and deleted, then the base.
    void ReleaseResources() override;

    // Null, or a city without an owner player, does nothing.
    void SetCity(CCity* city);
    // Make and add the missing rows; a row that cannot be made stays
    // missing and the fill skips it.
    void CreateCrestEntries();
    void CreateEnchantmentEntries();

    int32_t GetBaseWidth() const { return m_BaseWidth; }
    // For tests and the HUD manager's restore: null until made.
    CCustomListBox* GetCrestList() const { return m_CrestList; }
    CCustomListBox* GetEnchantmentList() const { return m_EnchantmentList; }

private:
    void FillTitle(CCity* city, uint32_t colour);
    void FillCrest(CCity* city, const char* logo, uint32_t colour);
    void FillProduction(CCity* city);
    void FillEnchantments(CCity* city, uint32_t colour);
    // Width, height and position of the window and the container together.
    void SetBannerWidth(int32_t width);
    void DeleteRows();

    bool m_RowPacksQueued = false;
    int32_t m_BaseWidth = DEFAULT_BASE_WIDTH;
    MWin* m_Container = nullptr;                 // borrowed: controls of this window
    CCustomListBox* m_CrestList = nullptr;
    CCustomListBox* m_EnchantmentList = nullptr;
    MWin* m_Title = nullptr;
    int32_t m_TitleLayoutWidth = 0;              // the title's width when first sized
    uint32_t m_ConclaveHash;
    uint32_t m_FortressHash;
    uint32_t m_TradeGuildHash;
    CCityHUDImageEntry_Basic* m_BasicCrest = nullptr;
    CCityHUDImageEntry_Conclave* m_ConclaveCrest = nullptr;
    CCityHUDImageEntry_Fortress* m_FortressCrest = nullptr;
    CCityHUDImageEntry_Trade* m_TradeCrest = nullptr;
    CCityHUDEnchantmentEntry_Full* m_FullCells[ENCHANTMENT_CELLS] = {};
    CCityHUDEnchantmentEntry_Empty* m_EmptyCells[ENCHANTMENT_CELLS] = {};
    CCityHUDEnchantmentEntry_Blank* m_BlankCells[ENCHANTMENT_CELLS] = {};
};
