#include "game/Defs/Terrain/EnvironmentType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

namespace
{
CNamedDefList<CEnvironmentType>& GetEnvironmentTypeList()
{
    static CNamedDefList<CEnvironmentType> list("EnvironmentType");
    return list;
}

// "r, g, b" integers 0..255 as a colour with alpha 1.
void ParseEnvironmentColour(const char* value, float colour[4])
{
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    ParseIntTriple(value, red, green, blue);
    colour[0] = float(red) / 255.0f;
    colour[1] = float(green) / 255.0f;
    colour[2] = float(blue) / 255.0f;
    colour[3] = 1.0f;
}

void WriteFloats(CSaveArchive* archive, const float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        archive->WriteFloat(values[i]);
    }
}

void ReadFloats(CSaveArchive* archive, float* values, int count)
{
    for (int i = 0; i < count; ++i) {
        values[i] = archive->ReadFloat();
    }
}

// Reads past a decal or cloud record: the definition base, then its own
// texts, integers and floats.
void SkipChildRecord(CSaveArchive* archive, int texts, int integers, int floats)
{
    std::string text;
    for (int i = 0; i < 4 + texts; ++i) {
        archive->ReadString(text);
    }
    for (int i = 0; i < 3 + integers; ++i) {
        archive->ReadInt32();
    }
    for (int i = 0; i < floats; ++i) {
        archive->ReadFloat();
    }
}
} // namespace

CEnvironmentType::CEnvironmentType() = default;

CEnvironmentType::~CEnvironmentType() = default;

int CEnvironmentType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    m_EnvironmentCode = archive->ReadInt32();
    archive->ReadString(m_DisplayName);
    for (std::string* text :
         {&m_MountainRange, &m_Forest, &m_CliffModelTexture, &m_ChasmEdgeModelTexture, &m_RockMaterialTexture}) {
        archive->ReadString(*text);
    }
    archive->ReadString(m_SnowcapTexture);
    archive->ReadString(m_DisplayNameShort);
    archive->ReadString(m_LifeShardType);
    m_LifeShardTypeHash = int32_t(HashName(m_LifeShardType.c_str()));
    if (archive->GetVersion() >= VERSION_CHANGE_EFFECT) {
        archive->ReadString(m_EnvironmentChangeEffect);
    }
    m_SnowLevel = archive->ReadFloat();
    m_ClothMapColorWeight = archive->ReadFloat();
    ReadFloats(archive, m_WaterColor, 4);
    ReadFloats(archive, m_ClothMapColor, 4);
    ReadFloats(archive, m_AmbientColor, 4);
    ReadFloats(archive, m_DiffuseColor, 4);
    ReadFloats(archive, m_RimLightColor0, 4);
    ReadFloats(archive, m_RimLightColor1, 4);
    // The writer stores one cost; only the first is kept.
    const uint32_t costCount = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < costCount && !archive->HasError(); ++i) {
        const int32_t cost = archive->ReadInt32();
        if (i == 0) {
            m_JobCostBuildRoad = cost;
        }
    }
    // TODO: keep decal and cloud types once the map generator places them.
    const uint32_t decalCount = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < decalCount && !archive->HasError(); ++i) {
        SkipChildRecord(archive, 2, 0, 5);
    }
    const uint32_t cloudCount = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < cloudCount && !archive->HasError(); ++i) {
        SkipChildRecord(archive, 1, 2, 13);
    }
    return archive->HasError() ? 0 : 1;
}

int CEnvironmentType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_EnvironmentCode);
    archive->WriteString(m_DisplayName);
    for (const std::string* text :
         {&m_MountainRange, &m_Forest, &m_CliffModelTexture, &m_ChasmEdgeModelTexture, &m_RockMaterialTexture}) {
        archive->WriteString(*text);
    }
    archive->WriteString(m_SnowcapTexture);
    archive->WriteString(m_DisplayNameShort);
    archive->WriteString(m_LifeShardType);
    archive->WriteString(m_EnvironmentChangeEffect);
    archive->WriteFloat(m_SnowLevel);
    archive->WriteFloat(m_ClothMapColorWeight);
    WriteFloats(archive, m_WaterColor, 4);
    WriteFloats(archive, m_ClothMapColor, 4);
    WriteFloats(archive, m_AmbientColor, 4);
    WriteFloats(archive, m_DiffuseColor, 4);
    WriteFloats(archive, m_RimLightColor0, 4);
    WriteFloats(archive, m_RimLightColor1, 4);
    archive->WriteInt32(1);
    archive->WriteInt32(m_JobCostBuildRoad);
    archive->WriteInt32(0);   // decal types
    archive->WriteInt32(0);   // cloud types
    return 1;
}

CDataDefObject* CEnvironmentType::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CEnvironmentType::AddChild(CDataDefObject* child)
{
    return 0;
}

int CEnvironmentType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    struct STextField
    {
        const char* tag;
        std::string* field;
    };
    const STextField textFields[] = {
        {"DisplayName", &m_DisplayName},
        {"DisplayNameShort", &m_DisplayNameShort},
        {"MountainRange", &m_MountainRange},
        {"Forest", &m_Forest},
        {"CliffModelTexture", &m_CliffModelTexture},
        {"ChasmEdgeModelTexture", &m_ChasmEdgeModelTexture},
        {"RockMaterialTexture", &m_RockMaterialTexture},
        {"EnvironmentChangeEffect", &m_EnvironmentChangeEffect},
        {"SnowcapTexture", &m_SnowcapTexture},
    };
    for (const STextField& field : textFields) {
        if (platform::EqualsNoCase(name, field.tag)) {
            *field.field = text;
            return 1;
        }
    }
    struct SColourField
    {
        const char* tag;
        float* colour;
    };
    const SColourField colourFields[] = {
        {"ClothMapColor", m_ClothMapColor},
        {"AmbientColor", m_AmbientColor},
        {"DiffuseColor", m_DiffuseColor},
        {"RimLightColor0", m_RimLightColor0},
        {"RimLightColor1", m_RimLightColor1},
    };
    for (const SColourField& field : colourFields) {
        if (platform::EqualsNoCase(name, field.tag)) {
            ParseEnvironmentColour(text, field.colour);
            return 1;
        }
    }
    if (platform::EqualsNoCase(name, "LifeShardType")) {
        m_LifeShardType = text;
        m_LifeShardTypeHash = int32_t(HashName(text));
    } else if (platform::EqualsNoCase(name, "SnowLevel")) {
        m_SnowLevel = ParseDefFloat(text);
    } else if (platform::EqualsNoCase(name, "WaterColor_RedChannel")) {
        m_WaterColor[0] = ParseDefFloat(text);
    } else if (platform::EqualsNoCase(name, "WaterColor_GreenChannel")) {
        m_WaterColor[1] = ParseDefFloat(text);
    } else if (platform::EqualsNoCase(name, "WaterColor_BlueChannel")) {
        m_WaterColor[2] = ParseDefFloat(text);
    } else if (platform::EqualsNoCase(name, "ClothMapColorWeight")) {
        m_ClothMapColorWeight = ParseDefFloat(text);
    } else if (platform::EqualsNoCase(name, "JobCostBuildRoad")) {
        m_JobCostBuildRoad = ParseDefInt(text);
    } else {
        return 0;
    }
    return 1;
}

int CEnvironmentType::OnEndLoadData()
{
    m_EnvironmentCode = ::GetEnvironmentCode(GetInternalName());
    return 1;
}

HRESULT CEnvironmentType::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CEnvironmentType::ClearData()
{
    m_DisplayNameShort.clear();
    m_SnowcapTexture.clear();
    m_LifeShardType.clear();
    m_LifeShardTypeHash = 0;
    m_EnvironmentChangeEffect.clear();
    m_JobCostBuildRoad = 0;
}

CForestType* CEnvironmentType::GetForestType() const
{
    return FindForestType(m_Forest.c_str());
}

int32_t GetEnvironmentCode(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "DeadEnvironment")) {
        return 1;
    }
    if (platform::EqualsNoCase(name, "GrasslandEnvironment")) {
        return 2;
    }
    return 0;
}

const char* GetEnvironmentCodeName(int32_t code)
{
    if (code == 1) {
        return "DeadEnvironment";
    }
    if (code == 2) {
        return "GrasslandEnvironment";
    }
    return "BarrenEnvironment";
}

CEnvironmentType* FindEnvironmentType(const char* name)
{
    return GetEnvironmentTypeList().Find(name);
}

CEnvironmentType* FindOrCreateEnvironmentType(const char* name)
{
    return GetEnvironmentTypeList().FindOrCreate(name);
}

CEnvironmentType* FindEnvironmentTypeByCode(int32_t code)
{
    return GetEnvironmentTypeList().FindIf([code](const CEnvironmentType* type) { return type->GetEnvironmentCode() == code; });
}

CEnvironmentType* GetEnvironmentTypeByIndex(int32_t index)
{
    return GetEnvironmentTypeList().GetAt(index);
}

int32_t GetEnvironmentTypeCount()
{
    return int32_t(GetEnvironmentTypeList().GetCount());
}

void SaveAllEnvironmentTypes(CSaveArchive* archive)
{
    if (archive != nullptr) {
        GetEnvironmentTypeList().SaveAll(*archive);
    }
}

int LoadAllEnvironmentTypes(CSaveArchive* archive)
{
    return GetEnvironmentTypeList().LoadAllOrNothing(archive);
}

void ResetEnvironmentTypes()
{
    GetEnvironmentTypeList().ClearPass();
}

void DeleteAllEnvironmentTypes()
{
    GetEnvironmentTypeList().DestroyPass();
}

void FinishEnvironmentTypes()
{
    GetEnvironmentTypeList().FinishLoading(DATADEF_FINISH_MAIN);
}

std::unique_ptr<IDataDefTypeList> CreateEnvironmentTypeDefList()
{
    return std::make_unique<CForwardingDefTypeList>(&GetEnvironmentTypeList());
}
