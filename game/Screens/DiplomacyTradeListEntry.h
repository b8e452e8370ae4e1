#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CPlayer;
class CResourceType;
class CTechCategory;
class CUnit;

// An entry of the diplomacy screen's trade and treaty lists: what one side
// puts into the offer, as a picture and a text. A click on it takes it out
// of the offer again (the screen's offer composition).
//
// The war target is held as a player index and the unit by object id,
// looked up at use. Types are reference-held and released with the row.
//
// Layout "screens/DiplomacyTradeListEntry.zudedo", loaded ahead by the
// screen.
//
// Threads: main thread.
class CDiplomacyTradeListEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/DiplomacyTradeListEntry.zudedo";
    static constexpr uint32_t CONTROL_IMAGE = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_BACK = 2;

    explicit CDiplomacyTradeListEntry(CCustomListBox* list);
    ~CDiplomacyTradeListEntry() override;

    // Rows leave their clicks to the list (0); hover and tooltips go the
    // base row's way.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Each setter replaces the previous object of its kind; a null object
    // changes nothing on screen.
    // The text shows the whole part of the amount.
    void SetResource(CResourceType* type, float amount);
    void SetKnowledge(CTechCategory* category, int32_t amount);
    void SetUnit(CUnit* unit);
    // The crest and "Declare war on %s" with the faction short name.
    void SetWarTarget(const CPlayer* player);
    // A picture and text of the caller's (a treaty, a family member).
    void SetPictureAndText(const char* picture, const char* text);

    bool IsResource(const CResourceType* type) const;
    bool IsKnowledge(const CTechCategory* category) const;

    // Each with a reference for the caller; null when none is held.
    CUnit* GetUnit() const;
    CResourceType* GetResource() const;
    CTechCategory* GetKnowledge() const;

    int32_t GetUnitId() const { return m_UnitId; }
    float GetResourceAmount() const { return m_ResourceAmount; }
    int32_t GetKnowledgeAmount() const { return m_KnowledgeAmount; }
    // -1 after construction.
    int32_t GetWarTarget() const { return m_WarTarget; }

private:
    void SetPicture(const char* what, const std::string& picture);
    void SetTitle(const char* text);

    SmartPtr<CResourceType> m_Resource;
    float m_ResourceAmount = 0.0f;
    SmartPtr<CTechCategory> m_Knowledge;
    int32_t m_KnowledgeAmount = 0;
    int32_t m_UnitId = -1;
    int32_t m_WarTarget = -1;
};
