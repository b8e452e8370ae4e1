#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>

class CSaveArchive;

// One kind of cloud of an environment (XML element "EnvironmentCloud", type
// id 30, a child of "EnvironmentType"): its texture, the size of a group of
// clouds, the size of one cloud and how many a group holds. Owned by its
// environment type (one reference); freed at its last release.
//
// Threads: filled by one loading thread, then read only.
class CEnvironmentCloudType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "EnvironmentCloud";
    static constexpr int32_t TYPE_ID = 30;

    CEnvironmentCloudType();
    ~CEnvironmentCloudType() override;

    // After the base: texture (text); minimum and maximum cloud count
    // (int32); minimum and maximum cloud size (4 float32); the reserved
    // vector, minimum and maximum group size (9 float32). 1 when read whole;
    // on 0 the fields are unchanged.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override { return nullptr; }
    int AddChild(CDataDefObject* child) override { return 0; }
    // "InternalName" (not forced), "Texture", the counts and the vectors
    // ("x, y, z" or "x, y"; a missing component reads 0), compared without
    // letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override { return E_FAIL; }

    const std::string& GetTexture() const { return m_Texture; }
    const float* GetMinimumGroupSize() const { return m_MinimumGroupSize; }
    const float* GetMaximumGroupSize() const { return m_MaximumGroupSize; }
    const float* GetMinimumCloudSize() const { return m_MinimumCloudSize; }
    const float* GetMaximumCloudSize() const { return m_MaximumCloudSize; }
    int32_t GetMinimumCloudCount() const { return m_MinimumCloudCount; }
    int32_t GetMaximumCloudCount() const { return m_MaximumCloudCount; }

private:
    std::string m_Texture;
    float m_ReservedVector[3] = {0.0f, 0.0f, 0.0f};   // no tag; carried by the binary form only
    float m_MinimumGroupSize[3] = {0.0f, 0.0f, 0.0f};
    float m_MaximumGroupSize[3] = {0.0f, 0.0f, 0.0f};
    float m_MinimumCloudSize[2] = {0.0f, 0.0f};
    float m_MaximumCloudSize[2] = {0.0f, 0.0f};
    int32_t m_MinimumCloudCount = 0;
    int32_t m_MaximumCloudCount = 0;
};
