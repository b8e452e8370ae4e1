/*
 * Makes one row of the load and save list: it loads the row layout, fills the controls, holds the
 * object the row stands for and compares rows for sorting. Texts are stored before they are
 * written to a control, and are stored even when the layout lacks that control, so the getters and
 * the two comparisons work from the strings alone.
 */
#include "game/Screens/FrontEnd/LoadEntryWnd.h"

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/TimeStamp.h"

#include <cstdio>

namespace
{
constexpr const char* LOAD_ENTRY_LAYOUT = "screens/LoadEntryWnd.zudedo";
constexpr const char* LOAD_ENTRY_SIZE_CONTROL = "LoadWnd_Entry_Back";
constexpr const char* LOAD_ENTRY_TABLE = "SaveGames";
constexpr int32_t LOAD_ENTRY_HALF_DAY_HOURS = 12;

// ASCII letters folded to lower case, every other byte as it is: a UTF-8
// sequence then orders by its code point, after every ASCII character.
int CompareLoadEntryTexts(const std::string& a, const std::string& b)
{
    // Only the shared length is compared byte by byte. When it matches, the shorter text comes
    // first: "Save" against "SAVE 2" agrees over 4 bytes, then 4 < 6 gives -1. Texts that differ
    // only in ASCII letter case compare as 0.
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        // Plain char may be signed, which would make UTF-8 bytes from 0x80 up negative and sort
        // them before the letters instead of after them.
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z') {
            ca = static_cast<unsigned char>(ca - 'A' + 'a');
        }
        if (cb >= 'A' && cb <= 'Z') {
            cb = static_cast<unsigned char>(cb - 'A' + 'a');
        }
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

const char* LoadEntryTableText(const char* key)
{
    // A missing text becomes "" because the results go to snprintf as %s arguments, where a null
    // pointer is undefined behaviour.
    const char* text = classEditFieldWin::GetTableString(LOAD_ENTRY_TABLE, key, 0, 0);
    return text != nullptr ? text : "";
}
} // namespace

CLoadEntryWnd::CLoadEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("LoadEntryWnd");
    SetControlName("LoadWnd_Entry_Back", CONTROL_BACK);
    SetControlName("LoadWnd_Entry_Image", CONTROL_IMAGE);
    SetControlName("LoadWnd_Entry_Title", CONTROL_TITLE);
    SetControlName("LoadWnd_Entry_Details_Title", CONTROL_DETAILS);
    SetControlName("LoadWnd_Entry_Hours_Title", CONTROL_HOURS);
    // A row whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(LOAD_ENTRY_LAYOUT))) {
        return;
    }
    if (MWin* back = FindDescendantByName(LOAD_ENTRY_SIZE_CONTROL)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // The picture must not take the clicks meant for the row.
    SetControlMouseTransparent(CONTROL_IMAGE, true, true);
}

CLoadEntryWnd::~CLoadEntryWnd() = default;

void CLoadEntryWnd::SetImage(const char* path)
{
    m_Image = path != nullptr ? path : "";
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_IMAGE, m_Image.c_str(), true);
    }
}

void CLoadEntryWnd::SetTitle(const char* text)
{
    m_Title = text != nullptr ? text : "";
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, m_Title.c_str());
    }
}

void CLoadEntryWnd::SetDetails(const char* text)
{
    m_Details = text != nullptr ? text : "";
    if (GetControl(CONTROL_DETAILS) != nullptr) {
        SetStaticText(CONTROL_DETAILS, m_Details.c_str());
    }
}

void CLoadEntryWnd::SetDate(const SDateTime& time)
{
    char key[32];
    // The remainder keeps the number within the seven keys of a week: a day of 7 reads DayOfWeek0.
    std::snprintf(key, sizeof(key), "DayOfWeek%d", int(time.dayOfWeek % 7));
    // Noon takes the same path as midnight: 12 % 12 is 0 and becomes 12, while the test on the
    // unreduced hour below picks the PM text. Hour 15 gives 3 with PM.
    int32_t hour = int32_t(time.hour) % LOAD_ENTRY_HALF_DAY_HOURS;
    if (hour == 0) {
        hour = LOAD_ENTRY_HALF_DAY_HOURS;
    }
    const char* half = LoadEntryTableText(time.hour < LOAD_ENTRY_HALF_DAY_HOURS ? "TimeOfDayAM" : "TimeOfDayPM");
    char text[256];
    // Month, day and year are not padded, but hour and minute take two digits: hour 13 and minute
    // 7 read 01:07.
    std::snprintf(text, sizeof(text), "%s %d/%d/%d %02d:%02d%s", LoadEntryTableText(key), int(time.month),
                  int(time.day), int(time.year), int(hour), int(time.minute), half);
    m_DateText = text;
    if (GetControl(CONTROL_DETAILS) != nullptr) {
        SetStaticText(CONTROL_DETAILS, m_DateText.c_str());
    }
}

void CLoadEntryWnd::SetTimeInGame(int32_t hours, int32_t minutes, int32_t /*seconds*/)
{
    if (hours == 0 && minutes == 0) {
        return;
    }
    char text[256];
    // The widths are minimums, so a long game is not cut: 125 hours and 5 minutes read 125:05.
    std::snprintf(text, sizeof(text), "%s %02ld:%02ld", LoadEntryTableText("TimeInGame"), long(hours),
                  long(minutes));
    m_TimeInGameText = text;
    if (GetControl(CONTROL_HOURS) != nullptr) {
        SetStaticText(CONTROL_HOURS, m_TimeInGameText.c_str());
    }
}

void CLoadEntryWnd::SetHeldObject(CCoreRefCount* object)
{
    m_Held.Reset(object);
}

CCoreRefCount* CLoadEntryWnd::GetHeldObject() const
{
    CCoreRefCount* object = m_Held.Get();
    if (object != nullptr) {
        object->AddRef();
    }
    return object;
}

int CLoadEntryWnd::CompareTitles(CCustomListBoxEntry* a, CCustomListBoxEntry* b)
{
    const auto* rowA = dynamic_cast<const CLoadEntryWnd*>(a);
    const auto* rowB = dynamic_cast<const CLoadEntryWnd*>(b);
    if (rowA == nullptr || rowB == nullptr) {
        return 0;
    }
    return CompareLoadEntryTexts(rowA->m_Title, rowB->m_Title);
}

int CLoadEntryWnd::CompareDetails(CCustomListBoxEntry* a, CCustomListBoxEntry* b)
{
    const auto* rowA = dynamic_cast<const CLoadEntryWnd*>(a);
    const auto* rowB = dynamic_cast<const CLoadEntryWnd*>(b);
    if (rowA == nullptr || rowB == nullptr) {
        return 0;
    }
    return CompareLoadEntryTexts(rowA->m_Details, rowB->m_Details);
}
