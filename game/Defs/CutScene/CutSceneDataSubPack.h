#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// One entry of a cut-scene pack (XML element "CutSceneDataSubPack", type
// id 102, a child of "CutSceneDataPack"): the cut scene to use for a type
// word ("Mounted", "Flying", ...). Other fields are ignored.
//
// Threads: filled by one loading thread, then read only.
class CCutSceneDataSubPack : public CDataDefObject
{
public:
    static constexpr const char* TAG = "CutSceneDataSubPack";
    static constexpr int32_t TYPE_ID = 102;

    CCutSceneDataSubPack();
    ~CCutSceneDataSubPack() override;

    // After the base: the type and the cut-scene name. 1 when read whole.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "Type" and "CutSceneName" without regard to case; others ignored, 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override;

    const std::string& GetType() const { return m_Type; }
    const std::string& GetCutSceneName() const { return m_CutSceneName; }

private:
    std::string m_Type;
    std::string m_CutSceneName;
};
