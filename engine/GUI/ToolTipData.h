#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <string>

// What a window's tooltip holds: its text and the kind of tooltip window
// that shows it (CToolTipManager picks the registered window of that kind;
// -1 means no window shows it). The game derives info cards from it that
// keep the text empty and build their own content.
//
// Reference counted: a window keeps one reference on its tooltip
// (MWin::SetToolTipData), the delay process one on the tooltip it waits to
// show. Main thread only.
class CToolTipData : public CCoreRefCount
{
public:
    // Empty text, refresh 0, placement with the usual offsets.
    explicit CToolTipData(int32_t windowKind = 0);
    // Text, kind, refresh flag and exact placement; a new count.
    CToolTipData(const CToolTipData& other);
    CToolTipData& operator=(const CToolTipData& other) = default;
    ~CToolTipData() override;

    // Null gives an empty text.
    static CToolTipData* CToolTipDataWithText(const char* text, int32_t windowKind);

    // Empty text, kind 0.
    virtual void Clear();
    // True for an empty text; info cards override it.
    virtual bool IsEmpty() const;
    // Case-insensitive (ASCII letters); false for null.
    virtual bool IsSameToolTip(const CToolTipData* other) const;

    // Null gives an empty text.
    void SetText(const char* text) { m_Text = text != nullptr ? text : ""; }
    const std::string& GetText() const { return m_Text; }
    void SetWindowKind(int32_t kind) { m_WindowKind = kind; }
    int32_t GetWindowKind() const { return m_WindowKind; }
    // Read by the game's tooltip windows: rebuild even when the text is the same.
    void SetRefresh(int32_t refresh) { m_Refresh = refresh; }
    int32_t GetRefresh() const { return m_Refresh; }
    // Shown exactly at the given point, without the 32-pixel offsets.
    void SetExactPlacement(bool exact) { m_ExactPlacement = exact ? 1 : 0; }
    bool HasExactPlacement() const { return m_ExactPlacement != 0; }

private:
    std::string m_Text;
    int32_t m_WindowKind = 0;
    int32_t m_Refresh = 0;
    int32_t m_ExactPlacement = 0;
};
