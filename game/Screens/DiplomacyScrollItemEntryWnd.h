#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CDynastyMember;
class CPlayer;
class CResourceType;
class CTechCategory;
class CTreatyType;
class CUnit;

// An item of the diplomacy screen's asset scrolls and statistics lists:
// picture, title and value. One row holds one asset of one side, by kind:
// a resource with its amount, a recruited champion, knowledge of a tech
// category, a war target, a family member, or (kind -1) a treaty type or a
// statistic. The offer composition reads the held object back when the
// row is chosen.
//
// Players are held as indices and units by object id, looked up at use:
// a row must never keep a dead player or a destroyed unit alive. Types and
// family members are reference-held and released with the row.
//
// A disabled row looks it: its back keeps image state 4, its title and
// value turn grey and its picture takes the greyed tint; the list ignores
// its clicks. A row without a picture leaves its picture's well out too.
//
// Layout "screens/DiplomacyScrollItemEntryWnd.zudedo", loaded ahead by the
// screen.
//
// Threads: main thread.
class CDiplomacyScrollItemEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/DiplomacyScrollItemEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_VALUE = 1;
    static constexpr uint32_t CONTROL_IMAGE = 2;
    static constexpr uint32_t CONTROL_BACK = 3;
    // The dark square behind the picture.
    static constexpr uint32_t CONTROL_WELL = 4;

    // The row kinds the selection rules switch on; treaty and statistic
    // rows stay KIND_NONE.
    static constexpr int32_t KIND_NONE = -1;
    static constexpr int32_t KIND_RESOURCE = 1;
    static constexpr int32_t KIND_CHAMPION = 3;
    static constexpr int32_t KIND_KNOWLEDGE = 4;
    static constexpr int32_t KIND_WAR_TARGET = 6;
    static constexpr int32_t KIND_FAMILY_MEMBER = 7;

    // The opaque red of a value below 0.
    static constexpr uint32_t NEGATIVE_VALUE_COLOUR = 0xFFFF0000u;
    // A disabled row's texts, grey (0.3, 0.3, 0.3, 1), and its picture's tint.
    static constexpr uint32_t DISABLED_TEXT_COLOUR = 0xFF4D4D4Du;
    static constexpr uint32_t GREYED_TINT = 0x80C0C0C0u;

    explicit CDiplomacyScrollItemEntryWnd(CCustomListBox* list);
    ~CDiplomacyScrollItemEntryWnd() override;

    // Rows leave their clicks to the list (0); hover and tooltips go the
    // base row's way.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // As every row, and the disabled look on or off.
    void SetDisabled(bool disabled, bool grey) override;
    // State 4 while the row is disabled, else the state asked for.
    void SetImageState(int32_t state) override;

    // Each setter replaces the previous object of its kind; a null object
    // changes nothing on screen (the held one is still dropped).
    //
    // A copy of the type is held (the screen binds its players on it). The
    // value is hidden unless the type allows additional trading (SetValue
    // shows it again). A type whose "Image" names no picture: one WARNING,
    // the row without picture.
    void SetTreatyType(const CTreatyType* type);
    // Crest and faction short name; the war-target index becomes the
    // player's index. The value is left as it is.
    void SetPlayer(const CPlayer* player);
    // The value shows the whole part of the amount.
    void SetResource(CResourceType* type, float amount);
    void SetKnowledge(CTechCategory* category, int32_t amount);
    // The unit's portrait and name; the value emptied.
    void SetUnit(CUnit* unit);
    // "Female_Icon.png" or "Male_Icon.png" and the member's name.
    void SetFamilyMember(CDynastyMember* member);
    // No decimals, no sign; opaque red below 0, else the layout's colour.
    // The value is shown, 0 too, whatever the treaty type hid.
    void SetValue(float value);
    // A statistic: picture (null or "" none), title and value as given.
    void SetStat(const char* picture, const char* title, const char* value);

    int32_t GetKind() const { return m_Kind; }
    void SetKind(int32_t kind) { m_Kind = kind; }
    // The index of the player whose scroll holds the row; -1 for none.
    int32_t GetOwner() const { return m_Owner; }
    void SetOwner(int32_t playerIndex) { m_Owner = playerIndex; }
    // Treaty rows: the type may be offered now / is already in force.
    int32_t IsAvailable() const { return m_Available; }
    void SetAvailable(int32_t available) { m_Available = available; }
    int32_t IsExisting() const { return m_Existing; }
    void SetExisting(int32_t existing) { m_Existing = existing; }

    // Whether the row holds that very object.
    bool IsResource(const CResourceType* type) const;
    bool IsKnowledge(const CTechCategory* category) const;

    // Each with a reference for the caller; null when none is held. The
    // unit is looked up in the world by its id: null once it is gone.
    CUnit* GetUnit() const;
    CResourceType* GetResource() const;
    CTechCategory* GetKnowledge() const;
    CTreatyType* GetTreatyType() const;
    CDynastyMember* GetFamilyMember() const;

    // -1 when none is held.
    int32_t GetUnitId() const { return m_UnitId; }
    int32_t GetFamilyMemberId() const;
    float GetResourceAmount() const { return m_ResourceAmount; }
    int32_t GetKnowledgeAmount() const { return m_KnowledgeAmount; }
    // The player a war-target row names; -1 after construction.
    int32_t GetWarTarget() const { return m_WarTarget; }
    float GetValue() const { return m_Value; }

private:
    void SetPicture(const char* what, const std::string& picture);
    void SetTitle(const char* text);
    void SetValueText(const char* text);
    // The value as its text shows it: 0 for one that rounds to nothing.
    float ShownValue() const;
    // The colour the value has while the row is enabled.
    uint32_t GetEnabledValueColour() const;

    int32_t m_Kind = KIND_NONE;
    int32_t m_Owner = -1;
    int32_t m_Available = 1;
    int32_t m_Existing = 0;
    SmartPtr<CTreatyType> m_Treaty;             // the row's own copy
    int32_t m_UnitId = -1;
    SmartPtr<CDynastyMember> m_FamilyMember;
    SmartPtr<CResourceType> m_Resource;
    float m_ResourceAmount = 0.0f;
    SmartPtr<CTechCategory> m_Knowledge;
    int32_t m_KnowledgeAmount = 0;
    int32_t m_WarTarget = -1;
    float m_Value = 0.0f;
    uint32_t m_ValueColour = 0xFFFFFFFFu;       // control 1's colour in the layout
    uint32_t m_TitleColour = 0xFFFFFFFFu;       // control 0's colour in the layout
};
