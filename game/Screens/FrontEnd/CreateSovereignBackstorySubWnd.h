#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CUnitType;

// Page 4 of the sovereign creator: one text field with the sovereign's
// backstory. Until the player types in it the creator keeps writing a
// default backstory into the unit type and the field shows it; the first
// keystroke marks the page edited, after which the player's text stays.
// Leaving the page (hiding it) stores the text in the unit type. The
// placeholder "DefaultBackstoryText" is never stored as a backstory.
//
// Made by the creator and attached to its page container; the one page is
// kept in g_pCreateSovereignBackstorySubWnd.
//
// Ownership: the unit type is held with a reference.
//
// Threads: main thread.
class CCreateSovereignBackstorySubWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TEXT = 0;
    // The page's ground.
    static constexpr uint32_t CONTROL_BACK = 1;
    // The field's text wrapped over the page: the field shows one line.
    static constexpr uint32_t CONTROL_PREVIEW = 2;

    static constexpr const char* LAYOUT = "CreateSovereignBackstorySubWnd";
    static constexpr const char* TEXT_TABLE = "CreateSovereignBackstorySubWnd";
    static constexpr const char* PLACEHOLDER_KEY = "DefaultBackstoryText";

    explicit CCreateSovereignBackstorySubWnd(MWin* parent = nullptr);
    ~CCreateSovereignBackstorySubWnd() override;

    // Once: the controls from the layout; the field's length unlimited.
    void Initialize() override;
    // CommitText, then the base.
    void Hide(bool notifyParent = false) override;
    // Initializes when data is given; the data is not read.
    void SetMessageData(CMessageData* data) override;
    // LoadText.
    void Refresh() override;
    // On the first show the held type is let go before the base (the
    // creator hands it over again after showing the page).
    void OnFirstShow() override;
    // A text change marks the page edited (and shows in the preview).
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Held with a reference (then LoadText); null lets go.
    void SetUnitType(CUnitType* type);
    // Borrowed; null without one.
    CUnitType* GetUnitType() const { return m_UnitType.Get(); }

    // Unless edited, the field shows the type's backstory, or the
    // placeholder when it has none. Nothing without type.
    void LoadText();
    // 1 when the field's text became the type's backstory; 0 without type
    // or when the field holds the placeholder (any letter case), and the
    // creator then makes the default backstory.
    int CommitText();
    int32_t IsEdited() const { return m_Edited; }
    // The creator clears the mark when it starts a new sovereign.
    void SetEdited(int32_t edited) { m_Edited = edited != 0 ? 1 : 0; }

private:
    void ShowPreview();

    SmartPtr<CUnitType> m_UnitType;
    int32_t m_Edited = 0;
};

// The one page; null before the creator made it and once it is deleted.
extern CCreateSovereignBackstorySubWnd* g_pCreateSovereignBackstorySubWnd;
