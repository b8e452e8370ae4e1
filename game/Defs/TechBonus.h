#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class COrvaneGameModifier;
class CPlayer;
class CPrereqType;

// One line of what learning a technology gives (XML element "TechBonus",
// type id 71): the texts and icon the research screens show, the technology
// and tech level it belongs to, and the game modifiers applied to the player
// who learns it. "TechBonus" children of a "TechDef" are of this base kind;
// the link step makes the unlock kinds (TechUnlockBonuses.h), which name
// what the technology opens.
//
// Threads: filled by one loading thread, read-only afterwards;
// ApplyTechBonus runs on the game thread.
class CTechBonus : public CDataDefObject
{
public:
    static constexpr const char* TAG = "TechBonus";
    static constexpr int32_t TYPE_ID = 71;

    CTechBonus();
    CTechBonus(const CTechBonus&) = delete;
    CTechBonus& operator=(const CTechBonus&) = delete;
    ~CTechBonus() override;

    // After the base: Text, DisplayName, Tech, Description, Icon (texts),
    // TechLevel, TechLevelIncrement (float32), Infinite (int32), the
    // modifiers (int32 count and records), then for the unlock kinds the
    // unlocked object's name. Load resets first; 1 when read whole, 0 for a
    // null archive, a short stream, a hostile count or a child of another
    // type (the archive's error is set and nothing half-read is kept).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // Takes a game modifier (type id 3 of the modifier class) with a
    // reference: 1; anything else 0.
    int AddChild(CDataDefObject* child) override;
    // A game modifier named name for "GameModifier" (any letter case), one
    // reference for the caller; null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "InternalName" (unless named), "DisplayName" (also the Text), "Tech",
    // "TechLevel", "TechLevelIncrement", "Description", "Icon", "Infinite",
    // any letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    // Texts emptied, levels 0, modifiers released; Infinite and UnlockKind
    // stay.
    virtual void Reset();
    // "GenericTechBonus" and the kinds' own names.
    virtual const char* GetTypeName() const;
    // The icon name; a kind that finds its icon elsewhere may answer null.
    virtual const char* GetIcon();
    // Applies every modifier to the player (the base and generic kinds);
    // the unlock kinds do nothing. A null player does nothing.
    virtual void ApplyTechBonus(CPlayer* player);
    virtual int IsItemUnlock() const { return 0; }

    void SetText(const char* text) { m_Text = DefTextOf(text); }
    const char* GetText() const { return m_Text.c_str(); }
    void SetDisplayName(const char* text) { m_DisplayName = DefTextOf(text); }
    const char* GetDisplayName() const { return m_DisplayName.c_str(); }
    void SetTech(const char* text) { m_Tech = DefTextOf(text); }
    const char* GetTech() const { return m_Tech.c_str(); }
    void SetTechLevel(float level) { m_TechLevel = level; }
    float GetTechLevel() const { return m_TechLevel; }
    void SetTechLevelIncrement(float step) { m_TechLevelIncrement = step; }
    float GetTechLevelIncrement() const { return m_TechLevelIncrement; }
    void SetDescription(const char* text) { m_Description = DefTextOf(text); }
    const char* GetDescription() const { return m_Description.c_str(); }
    void SetIcon(const char* text) { m_Icon = DefTextOf(text); }
    void SetInfinite(int32_t infinite) { m_Infinite = infinite; }
    int32_t GetInfinite() const { return m_Infinite; }
    void SetUnlockKind(int32_t kind) { m_UnlockKind = kind; }
    int32_t GetUnlockKind() const { return m_UnlockKind; }

    // Adds TechLevelIncrement to TechLevel and answers 1, unless the step is
    // within 0.0001 of 0 (FloatsNearlyEqual): then 0 and nothing changes.
    int AdvanceTechLevel();

    int32_t GetModifierCount() const { return int32_t(m_Modifiers.size()); }
    // Borrowed; null out of range.
    COrvaneGameModifier* PeekModifier(int32_t index) const;

protected:
    // The unlocked object's name that the unlock kinds add to the record;
    // null for the kinds that add nothing.
    virtual std::string* GetUnlockedNameField() { return nullptr; }
    // Fills the fields the unlock kinds share from the prerequisite that
    // caused them: Tech and TechLevel from its Attribute and Value.
    void TakePrereqLevel(const CPrereqType* prereq);
    // The checked string-table format of table "TechBonus" with the name
    // as its one argument.
    static std::string FormatUnlockText(const char* key, const char* name);
    static std::string DefTextOf(const char* text) { return text != nullptr ? text : ""; }

    std::string m_Icon;

private:
    std::string m_Text;
    std::string m_DisplayName;
    std::string m_Tech;
    float m_TechLevel = 0.0f;
    float m_TechLevelIncrement = 0.0f;
    std::string m_Description;
    int32_t m_Infinite = 0;
    int32_t m_UnlockKind = 0;                        // not saved
    std::vector<COrvaneGameModifier*> m_Modifiers;   // one reference each
};
