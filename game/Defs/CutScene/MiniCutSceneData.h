#pragma once

#include "engine/Data/DataDefObject.h"
#include "engine/Data/PropertyBucket.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// The first-encounter cut-scene record that improvement types, wildlands
// types and spells carry (XML element "MiniCutSceneData", type id 171): the
// cut scene shown to a kingdom and to a fallen player, and the string-table
// tags of its title and text. Every other field is kept as text.
//
// It exists only as a child of another definition, which makes it with
// new, sets keep-alive 0 and releases it when done.
//
// Threads: filled by one loading thread, then read only.
class CMiniCutSceneData : public CDataDefObject
{
public:
    static constexpr const char* TAG = "MiniCutSceneData";
    static constexpr int32_t TYPE_ID = 171;

    CMiniCutSceneData();
    ~CMiniCutSceneData() override;

    // After the base: the property bucket's record, then the four texts.
    // 1 when read whole; 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // The four tags compared without letter case; "InternalName" names the
    // record; anything else goes into the bucket. Always 1 for a named field.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override;

    const std::string& GetKingdomCutScene() const { return m_KingdomCutScene; }
    const std::string& GetFallenCutScene() const { return m_FallenCutScene; }
    const std::string& GetTitleTag() const { return m_TitleTag; }
    const std::string& GetTextTag() const { return m_TextTag; }
    const CPropertyBucket& GetValues() const { return m_Values; }

private:
    CPropertyBucket m_Values;
    std::string m_KingdomCutScene;   // "FirstTimeEncounterCutscene_Kingdom"
    std::string m_FallenCutScene;    // "FirstTimeEncounterCutscene_Fallen"
    std::string m_TitleTag;          // "FirstTimeEncounterCutscene_TitleTag"
    std::string m_TextTag;           // "FirstTimeEncounterCutscene_TextTag"
};
