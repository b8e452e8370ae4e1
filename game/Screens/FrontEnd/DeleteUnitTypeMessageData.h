#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/MessageBoxData.h"

#include <cstdint>

class CUnitType;

// The question before the player's own sovereign is deleted from the
// choose sovereign screen: a Yes/No box naming the sovereign. Yes deletes
// it through the screen (CChooseSovereignWnd::DeleteUnitType); any other
// answer does nothing.
//
// Ownership: reference counted as every message box record; holds the
// unit type with a reference.
//
// Threads: the main thread.
class CDeleteUnitTypeMessageData : public CMessageBoxData
{
public:
    static constexpr const char* TEXT_TABLE = "DeleteUnitTypeMessageBox";
    static constexpr const char* PICTURE = "Scroll1.png";

    explicit CDeleteUnitTypeMessageData(CUnitType* type);

    void OnMessageBoxResult(const char* text, int32_t checkboxState, int32_t result) override;
    // Borrowed; null for a record made without one.
    CUnitType* GetUnitType() const { return m_UnitType.Get(); }

private:
    SmartPtr<CUnitType> m_UnitType;
};

// Queues the question for the type as an urgent message box (kind 61,
// next in the queue); nothing for null.
void AskDeleteUnitType(CUnitType* type);
