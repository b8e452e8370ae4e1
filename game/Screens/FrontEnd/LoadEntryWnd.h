#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCoreRefCount;
struct SDateTime;

// One row of the load and save dialog: a picture, the title, a details line
// (or the date of the file, when it has one) and, for saved games, the time
// played. The row holds the object it stands for (a saved game's list item,
// a map, a tile design...), which the dialog hands to its caller.
//
// The title is the key of the name sort, the details text that of the
// details sort even while the date is shown in its place: for saved games
// and tile designs it is the "YYYY-MM-DD hh:mm:ss:ms" stamp of the file, so
// that text order is time order.
//
// Ownership: one reference on the held object, dropped when replaced and
// when the row is destroyed.
//
// Threads: main thread.
class CLoadEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;
    static constexpr uint32_t CONTROL_DETAILS = 3;
    static constexpr uint32_t CONTROL_HOURS = 4;

    // The row layout loaded at once; the row takes the size of its back.
    explicit CLoadEntryWnd(CCustomListBox* list);
    ~CLoadEntryWnd() override;

    // The picture frame shows the file (a name with an extension) or the
    // named texture; "" shows none.
    void SetImage(const char* path);
    void SetTitle(const char* text);
    void SetDetails(const char* text);
    // "<day> M/D/YYYY h:mm<am|pm>" of the "SaveGames" table in place of the
    // details text, on a 12-hour clock (0 h is 12 am, 13 h is 1 pm).
    void SetDate(const SDateTime& time);
    // "<TimeInGame> hh:mm" once hours or minutes are not 0; with both 0 the
    // line keeps its text. Seconds are not shown.
    void SetTimeInGame(int32_t hours, int32_t minutes, int32_t seconds);
    // Null lets the held object go.
    void SetHeldObject(CCoreRefCount* object);
    // With a reference added for the caller; null when none.
    CCoreRefCount* GetHeldObject() const;
    // Borrowed; valid while the row holds it.
    CCoreRefCount* PeekHeldObject() const { return m_Held.Get(); }

    const std::string& GetImage() const { return m_Image; }
    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetDetails() const { return m_Details; }
    const std::string& GetDateText() const { return m_DateText; }
    const std::string& GetTimeInGameText() const { return m_TimeInGameText; }

    // The list's orders: the titles' or the details texts' comparison,
    // ignoring ASCII letter case (UTF-8 sequences compare by their bytes,
    // which keeps code-point order); 0 when either row is no CLoadEntryWnd.
    static int CompareTitles(CCustomListBoxEntry* a, CCustomListBoxEntry* b);
    static int CompareDetails(CCustomListBoxEntry* a, CCustomListBoxEntry* b);

private:
    std::string m_Image;
    std::string m_Title;
    std::string m_Details;
    std::string m_DateText;
    std::string m_TimeInGameText;
    SmartPtr<CCoreRefCount> m_Held;
};
