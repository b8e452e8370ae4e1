/*
 * Fills one banner window for whichever city SetCity is given. Initialize binds the controls
 * first; without it the title, crest and enchantment fills find null pointers and return. The
 * fills make the list rows on demand, keep them in member pointers and show or hide them by filter
 * key instead of adding and removing them. ReleaseResources empties the lists and deletes the
 * rows, and a later fill makes them again.
 */
#include "game/hud/CityHUDWnd.h"

#include "engine/Core/Hash.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/LoadTexturePack.h"
#include "game/City/City.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"
#include "game/hud/CityHUDEntries.h"
#include "game/hud/HUDWndSupport.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace
{
// The rows' layouts, loaded and packed with the banner's own.
constexpr const char* CITY_ROW_LAYOUTS[] = {
    "CityHudBlankEntryWnd.zudedo",    "CityHudEmptyEntryWnd.zudedo",    "CityHudFullEntryWnd.zudedo",
    "CityHudBasicEntryWnd.zudedo",    "CityHudConclaveEntryWnd.zudedo", "CityHudFortressEntryWnd.zudedo",
    "CityHudTradeEntryWnd.zudedo",
};

// The lists' filter values: crests by rank; cells shown or hidden.
constexpr uint32_t CITY_CREST_BASIC = 1;
// A crest row keeps the key it was added with, and no two share one, so filtering by a rank's key
// leaves a single row showing.
constexpr uint32_t CITY_CREST_CONCLAVE = 2;
constexpr uint32_t CITY_CREST_FORTRESS = 3;
constexpr uint32_t CITY_CREST_TRADE = 4;
constexpr uint32_t CITY_CELL_SHOWN = 1;
constexpr uint32_t CITY_CELL_HIDDEN = 2;

constexpr uint32_t CITY_TEXT_BLACK = 0xFF000000u;
constexpr uint32_t CITY_TEXT_WHITE = 0xFFFFFFFFu;
// Room beyond the name when a long name widens the banner, in pixels.
constexpr int32_t CITY_TITLE_MARGIN = 10;

// Perceived brightness of an ARGB colour, 0..1.
float CityColourLuminance(uint32_t argb)
{
    const float red = float((argb >> 16) & 0xFF) / 255.0f;
    const float green = float((argb >> 8) & 0xFF) / 255.0f;
    const float blue = float(argb & 0xFF) / 255.0f;
    // The weights add up to 1, so white gives 1.0 and black 0.0; alpha plays no part. Pure green,
    // 0xFF00FF00, gives 0.587 and stays under the title's 0.6 limit, while yellow, 0xFFFFFF00,
    // gives 0.886 and passes it.
    return 0.299f * red + 0.587f * green + 0.114f * blue;
}

CFontManager* GetCityHUDFonts()
{
    CDrawManager* drawManager = GetDrawManager();
    return drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
}

// Takes the member pointer by reference, so the new row is stored where the next fill finds it. A
// pointer already set means the row is in the list and must not be added twice. When allocation
// fails the pointer stays null, and the next fill tries again.
template <class TRow>
void CreateCityRow(TRow*& row, CCustomListBox* list, uint32_t filter)
{
    if (row != nullptr) {
        return;
    }
    row = new (std::nothrow) TRow(list);
    if (row != nullptr) {
        list->AddEntry(row, filter, false);
    }
}

void SetCityCell(CCustomListBoxEntry* cell, uint32_t filter, uint32_t colour)
{
    if (cell != nullptr) {
        cell->SetFilterKey(filter);
        cell->SetTintColorIfChanged(colour);
    }
}

// Setting the pointer to null makes a second call harmless and tells CreateCityRow to build the
// row afresh.
template <class TRow>
void DeleteCityRow(TRow*& row)
{
    delete row;
    row = nullptr;
}
} // namespace

CCityHUDWnd::CCityHUDWnd(MWin* parent)
    : classEditFieldWin(parent), m_ConclaveHash(HashName("UnlockConclave")),
      m_FortressHash(HashName("UnlockFortress")), m_TradeGuildHash(HashName("UnlockTradeGuild"))
{
    SetName("CityHUDWnd");
    SetLayoutFile("screens/CityHUDWnd.zudedo");
}

CCityHUDWnd::~CCityHUDWnd()
{
    DeleteRows();
}

void CCityHUDWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // Names are tied to control numbers before CreateControlsFromLayout runs, because the
    // GetControl calls below ask for the controls by number.
    SetControlName("City_Hud_Container", CONTROL_CONTAINER);
    SetControlName("City_Hud_Gird_Back", CONTROL_CREST_LIST);
    SetControlName("City_Hud_Enchantments_Gridlist", CONTROL_ENCHANTMENT_LIST);
    SetControlName("City_Hud_Name_Title", CONTROL_NAME);
    SetControlName("City_Hud_Improvment_Status", CONTROL_PRODUCTION_BAR);
    SetControlName("City_Hud_Stats_Grid_List", CONTROL_PRODUCTION_TEXT);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    m_Container = GetControl(CONTROL_CONTAINER);
    if (m_Container != nullptr) {
        SetSize(uint16_t(m_Container->GetWidth()), uint16_t(m_Container->GetHeight()));
        m_BaseWidth = m_Container->GetWidth();
    }
    m_CrestList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_CREST_LIST));
    m_EnchantmentList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ENCHANTMENT_LIST));
    // The rows are the window's, kept from fill to fill.
    for (CCustomListBox* list : {m_CrestList, m_EnchantmentList}) {
        if (list != nullptr) {
            list->SetOwnsEntries(false);
        }
    }
    m_Title = GetControl(CONTROL_NAME);
    if (m_Title != nullptr) {
        // Taken before any name can widen the banner, so FillTitle measures from the layout's own
        // width. A design width of 0 falls back to the current width.
        m_TitleLayoutWidth = m_Title->GetDesignWidth() != 0 ? m_Title->GetDesignWidth() : m_Title->GetWidth();
    }
    classEditFieldWin::Initialize();
}

intptr_t CCityHUDWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t /*data*/)
{
    return HUDWndHandleMessage(message);
}

void CCityHUDWnd::LoadResources()
{
    if (!m_RowPacksQueued) {
        m_RowPacksQueued = true;
        CDrawManager* drawManager = GetDrawManager();
        for (const char* layout : CITY_ROW_LAYOUTS) {
            // The pack task opens the file it is given: the resolved path.
            std::string path;
            ResolveFilePath(path, layout);
            LoadCachedLayout(path.c_str());
            if (drawManager != nullptr) {
                SmartPtr<CLoadTexturePack> task(new CLoadTexturePack(path.c_str(), this));
                // Only a task that does not complete at once goes to the draw manager.
                if (task->CompleteIfReady() == 0) {
                    drawManager->AddTask(task.Get());
                }
            }
        }
    }
    classEditFieldWin::LoadResources();
}

int CCityHUDWnd::PollResources()
{
    for (const char* layout : CITY_ROW_LAYOUTS) {
        if (!IsTextureResourceLoaded(layout)) {
            return 0;
        }
    }
    return classEditFieldWin::PollResources();
}

void CCityHUDWnd::ReleaseResources()
{
    // The lists hold plain pointers to the rows, so they are emptied before DeleteRows frees what
    // those point to.
    for (CCustomListBox* list : {m_CrestList, m_EnchantmentList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    DeleteRows();
    classEditFieldWin::ReleaseResources();
}

void CCityHUDWnd::SetCity(CCity* city)
{
    if (city == nullptr) {
        return;
    }
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(city->GetOwnerPlayerId()) : nullptr;
    if (player == nullptr) {
        return;
    }
    const uint32_t colour = player->GetDisplayColor(1);
    SetTintColor(colour, false);
    FillTitle(city, colour);
    FillCrest(city, player->GetLogoName(), colour);
    FillProduction(city);
    FillEnchantments(city, colour);
}

void CCityHUDWnd::CreateCrestEntries()
{
    if (m_CrestList == nullptr) {
        return;
    }
    CreateCityRow(m_BasicCrest, m_CrestList, CITY_CREST_BASIC);
    CreateCityRow(m_ConclaveCrest, m_CrestList, CITY_CREST_CONCLAVE);
    CreateCityRow(m_FortressCrest, m_CrestList, CITY_CREST_FORTRESS);
    CreateCityRow(m_TradeCrest, m_CrestList, CITY_CREST_TRADE);
}

void CCityHUDWnd::CreateEnchantmentEntries()
{
    if (m_EnchantmentList == nullptr) {
        return;
    }
    // Full cells go in first, then empty, then blank, the order in which FillEnchantments hands
    // out the five places. They start hidden until that fill gives them a key.
    for (CCityHUDEnchantmentEntry_Full*& cell : m_FullCells) {
        CreateCityRow(cell, m_EnchantmentList, CITY_CELL_HIDDEN);
    }
    for (CCityHUDEnchantmentEntry_Empty*& cell : m_EmptyCells) {
        CreateCityRow(cell, m_EnchantmentList, CITY_CELL_HIDDEN);
    }
    for (CCityHUDEnchantmentEntry_Blank*& cell : m_BlankCells) {
        CreateCityRow(cell, m_EnchantmentList, CITY_CELL_HIDDEN);
    }
}

void CCityHUDWnd::FillTitle(CCity* city, uint32_t colour)
{
    if (m_Title == nullptr) {
        return;
    }
    // Exactly 0.6 counts as dark: white text.
    m_Title->SetTextColor(CityColourLuminance(colour) > 0.6f ? CITY_TEXT_BLACK : CITY_TEXT_WHITE);
    const char* name = city->GetName() != nullptr ? city->GetName() : "";
    CFontManager* fonts = GetCityHUDFonts();
    const int32_t width = fonts != nullptr ? fonts->MeasureText(m_Title->GetFontName(), name) : 0;
    if (width > m_BaseWidth) {
        // Swaps the title's layout width for the measured one and keeps the rest of the banner as
        // it was. With a base of 256, a title of 200 and a name of 300 pixels this gives 256 - 200
        // + 300 + 10 = 366.
        SetBannerWidth(int32_t(uint16_t(m_BaseWidth - m_TitleLayoutWidth + width + CITY_TITLE_MARGIN)));
    } else if (GetWidth() != m_BaseWidth) {
        SetBannerWidth(m_BaseWidth);
    }
    m_Title->SetText(name);
}

void CCityHUDWnd::FillCrest(CCity* city, const char* logo, uint32_t colour)
{
    if (m_CrestList == nullptr) {
        return;
    }
    CreateCrestEntries();
    // Basic is the fallback. The tests run in order and the first match wins, so a city with both
    // the conclave and the fortress option shows the conclave crest.
    CCityHUDImageEntry* row = m_BasicCrest;
    uint32_t filter = CITY_CREST_BASIC;
    if (city->HasAbilityBonusOption(int32_t(m_ConclaveHash))) {
        row = m_ConclaveCrest;
        filter = CITY_CREST_CONCLAVE;
    } else if (city->HasAbilityBonusOption(int32_t(m_FortressHash))) {
        row = m_FortressCrest;
        filter = CITY_CREST_FORTRESS;
    } else if (city->HasAbilityBonusOption(int32_t(m_TradeGuildHash))) {
        row = m_TradeCrest;
        filter = CITY_CREST_TRADE;
    }
    // Only the chosen row is updated. The others may keep an earlier logo, but the filter hides
    // them and each is set again before it is shown.
    SetCrestEntryImage(row, logo, colour);
    m_CrestList->SetFilter(filter, false);
}

void CCityHUDWnd::FillProduction(CCity* city)
{
    const char* none = GetTableString("MainGeneralContextSubWnd", "NoConstruction", 0, 0);
    // These values stand wherever GetCurrentProduction leaves its arguments unchanged: the
    // no-construction text and an empty bar, 0 of 1, so the range is not zero.
    std::string text = none != nullptr ? none : "";
    int32_t total = 1;
    int32_t progress = 0;
    city->GetCurrentProduction(total, progress, text);
    SetStaticText(CONTROL_PRODUCTION_TEXT, text.c_str());
    // The range goes in before the value, so that progress is set against this city's total and
    // not that of the city shown before.
    SetControlRange(CONTROL_PRODUCTION_BAR, total, 0);
    SetControlValue(CONTROL_PRODUCTION_BAR, progress);
}

void CCityHUDWnd::FillEnchantments(CCity* city, uint32_t colour)
{
    if (m_EnchantmentList == nullptr) {
        return;
    }
    CreateEnchantmentEntries();
    // Moving the filter to hidden first makes the SetFilter at the end a real change of value,
    // made once every cell has its new key.
    m_EnchantmentList->SetFilter(CITY_CELL_HIDDEN, false);
    const int32_t slots = int32_t(city->GetResourceValue("TileYieldEssence", nullptr));
    uint32_t used = 0;
    CSpellRepository* spells = GetSpellRepository();
    if (slots != 0 && spells != nullptr) {
        std::vector<COrvaneGameModifierInstance*> enchantments;
        city->GetSpellModifierInstances(enchantments);
        std::vector<int32_t> shownCasts;
        for (COrvaneGameModifierInstance* instance : enchantments) {
            SmartPtr<COrvaneGameModifierInstance> held;
            held.Attach(instance);
            // Skips with continue rather than leaving the loop, so held also takes the instances
            // past the fifth cell. The test on used comes before m_FullCells is indexed, which
            // keeps the index below 5.
            if (used >= ENCHANTMENT_CELLS || instance == nullptr) {
                continue;
            }
            SmartPtr<CSpellDef> spell;
            spell.Attach(spells->FindSpell(instance->GetSourceName().c_str()));
            // One cast of a spell may leave several instances: one cell.
            const int32_t cast = instance->GetCastID();
            // Two instances with cast 7 fill one cell, while casts 7 and 9 of the same spell fill
            // two. The null test stands first because the other tests read the spell.
            if (!spell || spell->IsHiddenInZarididorur() != 0 ||
                spell->GetSpellTargetType() != CSpellDef::TARGET_FRIENDLY_CITY ||
                std::find(shownCasts.begin(), shownCasts.end(), cast) != shownCasts.end()) {
                continue;
            }
            if (CCityHUDEnchantmentEntry_Full* cell = m_FullCells[used]) {
                cell->SetFilterKey(CITY_CELL_SHOWN);
                // The spell goes in before the tint, since the cell's SetTintColor puts the
                // spell's own colour back on its colour control.
                cell->SetSpell(spell.Get());
                cell->SetTintColorIfChanged(colour);
            }
            shownCasts.push_back(cast);
            ++used;
        }
    }
    for (uint32_t index = used; index < ENCHANTMENT_CELLS; ++index) {
        SetCityCell(m_FullCells[index], CITY_CELL_HIDDEN, colour);
    }
    // Free slots beyond the fifth cell are not shown: the line holds five
    // cells, and a sixth would wrap out of the banner.
    int32_t filled = int32_t(used);
    // Carries on counting from the full cells. With 3 slots and 1 enchantment, two empty cells
    // bring filled to 3 and two blank cells bring it to 5. With 2 slots and 4 enchantments no
    // empty cell shows and one blank follows.
    for (CCityHUDEnchantmentEntry_Empty* cell : m_EmptyCells) {
        const bool shown = filled < slots && filled < int32_t(ENCHANTMENT_CELLS);
        filled += shown ? 1 : 0;
        SetCityCell(cell, shown ? CITY_CELL_SHOWN : CITY_CELL_HIDDEN, colour);
    }
    for (CCityHUDEnchantmentEntry_Blank* cell : m_BlankCells) {
        const bool shown = filled < int32_t(ENCHANTMENT_CELLS);
        filled += shown ? 1 : 0;
        SetCityCell(cell, shown ? CITY_CELL_SHOWN : CITY_CELL_HIDDEN, colour);
    }
    m_EnchantmentList->SetFilter(CITY_CELL_SHOWN, false);
}

// Height and position are read back and passed on, so only the width changes.
void CCityHUDWnd::SetBannerWidth(int32_t width)
{
    SetRectAndRelayout(width, GetHeight(), GetX(), GetY());
    SetNodeDirty();
    if (m_Container != nullptr) {
        m_Container->SetPositionAndSize(width, GetHeight(), m_Container->GetX(), m_Container->GetY(), true);
    }
}

void CCityHUDWnd::DeleteRows()
{
    DeleteCityRow(m_BasicCrest);
    DeleteCityRow(m_ConclaveCrest);
    DeleteCityRow(m_FortressCrest);
    DeleteCityRow(m_TradeCrest);
    for (CCityHUDEnchantmentEntry_Full*& cell : m_FullCells) {
        DeleteCityRow(cell);
    }
    for (CCityHUDEnchantmentEntry_Empty*& cell : m_EmptyCells) {
        DeleteCityRow(cell);
    }
    for (CCityHUDEnchantmentEntry_Blank*& cell : m_BlankCells) {
        DeleteCityRow(cell);
    }
}
