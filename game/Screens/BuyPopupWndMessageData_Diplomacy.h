#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/BuyPopupWndMessageData.h"

#include <cstdint>

class CResourceType;
class CTechCategory;

// The diplomacy screen's amount popups: how much of a resource (or of a
// tech category's knowledge) goes into, or comes out of, one side's offer.
// Each change the popup reports goes to the diplomacy window
// (ChangeOfferedResource / ChangeOfferedKnowledge) as it happens, negated
// when taking out; a cancel arrives as the negated total and so takes back
// everything. Nothing happens while the diplomacy window does not exist.
//
// The constructor fills the base: title "AddToOffer" (adding) or
// "RemoveFromOffer" of the "DiplomacyWnd" table, initial value the whole
// part of the initial amount, range 0 .. the whole part of the available
// amount, the anchor and the side, the default steps.
//
// Ownership: reference counted; holds one reference on the resource type
// (the tech category). The player is an index, looked up at use.
//
// Threads: game thread.
class CBuyPopupWndMessageData_DiplomacyResourceTrading : public CBuyPopupWndMessageData
{
public:
    // anchor may be null.
    CBuyPopupWndMessageData_DiplomacyResourceTrading(CResourceType* type, float available, float initial,
                                                     int32_t playerIndex, int32_t add, const platform::RECT* anchor,
                                                     int32_t placeRight);
    ~CBuyPopupWndMessageData_DiplomacyResourceTrading() override;

    void OnValueChanged(int32_t change, int32_t cancelled) override;

    // Borrowed; valid while the record lives.
    CResourceType* GetResourceType() const { return m_Type.Get(); }
    float GetAvailable() const { return m_Available; }
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    int32_t GetAdd() const { return m_Add; }

private:
    SmartPtr<CResourceType> m_Type;
    float m_Available = 0.0f;
    int32_t m_PlayerIndex = -1;
    int32_t m_Add = 1;
};

class CBuyPopupWndMessageData_DiplomacyKnowledgeTrading : public CBuyPopupWndMessageData
{
public:
    // anchor may be null.
    CBuyPopupWndMessageData_DiplomacyKnowledgeTrading(CTechCategory* category, float available, float initial,
                                                      int32_t playerIndex, int32_t add, const platform::RECT* anchor,
                                                      int32_t placeRight);
    ~CBuyPopupWndMessageData_DiplomacyKnowledgeTrading() override;

    void OnValueChanged(int32_t change, int32_t cancelled) override;

    // Borrowed; valid while the record lives.
    CTechCategory* GetCategory() const { return m_Category.Get(); }
    float GetAvailable() const { return m_Available; }
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    int32_t GetAdd() const { return m_Add; }

private:
    SmartPtr<CTechCategory> m_Category;
    float m_Available = 0.0f;
    int32_t m_PlayerIndex = -1;
    int32_t m_Add = 1;
};
