#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class COrvaneGameModifier;
class CPrereqType;

// A grade of unit training ("UnitQualityType", type id 85): its name, text,
// image, training factor, the game modifiers it grants and the
// prerequisites it needs. It holds one reference on each modifier and
// prerequisite; the list (UnitQualityTypeList.h) holds the types and links
// their technology prerequisites to the technologies after loading.
//
// Threads: filled by one loading thread, then read only.
class CUnitQualityType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "UnitQualityType";
    static constexpr int32_t TYPE_ID = 85;
    // More modifiers or prerequisites than this in a record marks it as hostile.
    static constexpr uint32_t MAX_STORED_CHILDREN = 256;

    CUnitQualityType();
    ~CUnitQualityType() override;
    CUnitQualityType(const CUnitQualityType&) = delete;
    CUnitQualityType& operator=(const CUnitQualityType&) = delete;

    // Base form, DisplayName, Description, Image, TrainingMultiplier
    // (float32), then the game modifiers and the prerequisites (each an int32
    // count and the records), appended. 1 when read whole; 0 for a null
    // archive, a short stream or a count over MAX_STORED_CHILDREN (logged).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // A prerequisite (type id 63) or a game modifier (type id 3), with a
    // reference: 1; anything else 0.
    int AddChild(CDataDefObject* child) override;
    // A new "Prereq" or "GameModifier" (any letter case) named name, one
    // reference for the caller; null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "DisplayName", "Description", "Image", "TrainingMultiplier", any
    // letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Never written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override;

    // Description and Image emptied, modifiers and prerequisites released;
    // DisplayName and TrainingMultiplier stay.
    void Reset();

    // Hands every "Tech" prerequisite to its technology as a prerequisite
    // bonus; a technology that does not exist is passed over. Once: a later
    // call adds nothing until Reset.
    void LinkTechBonuses();

    const std::string& GetDisplayName() const { return m_DisplayName; }
    float GetTrainingMultiplier() const { return m_TrainingMultiplier; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetImage() const { return m_Image; }
    const std::vector<COrvaneGameModifier*>& GetModifiers() const { return m_Modifiers; }
    const std::vector<CPrereqType*>& GetPrereqs() const { return m_Prereqs; }

private:
    std::string m_DisplayName;
    float m_TrainingMultiplier = 1.0f;
    std::string m_Description;
    std::string m_Image;
    std::vector<COrvaneGameModifier*> m_Modifiers;   // one reference each
    std::vector<CPrereqType*> m_Prereqs;             // one reference each
    bool m_TechBonusesLinked = false;
};
