#pragma once

#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>
#include <string>

class CCustomListGrid;
class CInfoCardWnd;

// What a generic card is about, for windows and rows that fill a card
// themselves: its one operation writes rows into the card window's list
// grid (rows from CInfoCardWnd::AcquireEntryWnd, appended in display
// order). Both pointers are good for the call; the grid is already empty.
class IGenericInfoCardSubject
{
public:
    virtual void SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid) = 0;

protected:
    ~IGenericInfoCardSubject() = default;
};

// The simplest card (kind 0): a title and a text, or whatever its subject
// writes. Rebuilt every time it is shown (rebuild-always), so it always
// shows the model as it is; its key stays empty and it never counts as
// empty.
//
// Without a subject: a Title row (or, with an icon, a large stat row with
// the icon and the title), then, with a text, a divider and a Text row.
// With the fit-width flag every row is given the widest row's width, at
// least the minimum width.
//
// Ownership: the subject is borrowed; a subject that may go first detaches
// itself (DetachSubject): the card is reference counted and may outlive it.
//
// Threads: main thread.
class CGenericInfoCard : public CInfoCardToolTipBase
{
public:
    static constexpr int16_t DEFAULT_MIN_WIDTH = 150;

    // The subject writes the rows; title, text and icon empty.
    CGenericInfoCard(IGenericInfoCardSubject* subject, int32_t titleTint, int32_t fitWidth);
    // A title and a text (null counts as ""); no subject, no title tint.
    CGenericInfoCard(const char* title, const char* text, int32_t fitWidth);
    // The same under an icon (a texture file; empty: the title row).
    CGenericInfoCard(const char* icon, const char* title, const char* text, int32_t fitWidth);
    ~CGenericInfoCard() override;

    // Nothing to clear: the card keeps what it was made with.
    void Clear() override {}
    bool IsEmpty() const override { return false; }
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return m_TitleTint != 0; }
    // Opaque black.
    void GetTitleTintColor(float colour[4]) const override;
    bool FitWidthToRows() const override { return m_FitWidth != 0; }

    void DetachSubject() { m_Subject = nullptr; }
    IGenericInfoCardSubject* GetSubject() const { return m_Subject; }
    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetIcon() const { return m_Icon; }
    // The least common row width with the fit-width flag (pixels).
    void SetMinWidth(int16_t width) { m_MinWidth = width; }
    int16_t GetMinWidth() const { return m_MinWidth; }

private:
    IGenericInfoCardSubject* m_Subject = nullptr;   // borrowed
    std::string m_Title;
    std::string m_Description;
    std::string m_Icon;
    int32_t m_TitleTint = 0;
    int32_t m_FitWidth = 0;
    int16_t m_MinWidth = DEFAULT_MIN_WIDTH;
};
