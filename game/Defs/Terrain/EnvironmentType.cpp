/*
 * Keeps the environment definitions in one shared list and gives each its fields, its decal and
 * cloud children and its numeric code. From text, the registry creates a type, sets its fields,
 * makes children through CreateChild and at the end runs OnEndLoadData, which derives the code
 * from the name. From an image, Load restores the same state, code included, in exactly the order
 * Save wrote it. Children are counted by reference: the vectors own one each, and the Find
 * functions add one that the caller must release. The free functions at the end pass their work to
 * the shared list.
 */
#include "game/Defs/Terrain/EnvironmentType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/ContainerUtils.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/Terrain/EnvironmentCloudType.h"
#include "game/Defs/Terrain/EnvironmentDecalType.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstring>

namespace
{
// Built on the first call, so code that runs during static initialisation can use it too. The free
// functions and the registry's forwarder all reach this same list.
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
    // Scales bytes to 0..1: "51, 102, 255" becomes 0.2, 0.4, 1.0.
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

// The least bytes of a child record: the definition base (four texts and
// three integers), then the child's own texts and numbers. Counts in an
// image are checked against these.
constexpr size_t ENVIRONMENT_CHILD_BASE_BYTES = 4 * sizeof(int32_t) + 3 * sizeof(int32_t);
// 28 bytes of base, 8 for two texts and 20 for five floats make 56. A text counts as 4 bytes,
// since an empty one still stores its length. A field added to the decal's Save has to be added
// here as well.
constexpr size_t ENVIRONMENT_DECAL_RECORD_BYTES = ENVIRONMENT_CHILD_BASE_BYTES + 2 * sizeof(int32_t) + 5 * sizeof(float);
// The same sum for a cloud: 28 + 4 + 8 + 52 = 92 bytes.
constexpr size_t ENVIRONMENT_CLOUD_RECORD_BYTES = ENVIRONMENT_CHILD_BASE_BYTES + sizeof(int32_t) + 2 * sizeof(int32_t) +
                                                  13 * sizeof(float);

// Has no general body, so using LoadChildren with a further child type needs a specialization here
// or the program does not link.
template <class T>
size_t GetEnvironmentChildRecordBytes();

template <>
size_t GetEnvironmentChildRecordBytes<CEnvironmentDecalType>()
{
    return ENVIRONMENT_DECAL_RECORD_BYTES;
}

template <>
size_t GetEnvironmentChildRecordBytes<CEnvironmentCloudType>()
{
    return ENVIRONMENT_CLOUD_RECORD_BYTES;
}

// The child whose internal name the test accepts, with a reference; or null.
template <class T, class Test>
T* FindEnvironmentChild(const std::vector<T*>& children, Test test)
{
    for (T* child : children) {
        if (test(child)) {
            // Taken for the caller, who has to release it even when the search was just a test for
            // existence.
            child->AddRef();
            return child;
        }
    }
    return nullptr;
}

// Does not look for duplicates; AddDecalType and AddCloudType do that first. The name is set
// before the child enters the list, as later searches go by it.
template <class T>
bool AddEnvironmentChild(std::vector<T*>& children, const char* name)
{
    T* child = NewOwnedDefChild<T>();
    if (child == nullptr) {
        return false;
    }
    child->SetInternalName(name, 0);
    // The caller's reference from NewOwnedDefChild becomes the list's.
    children.push_back(child);
    return true;
}
} // namespace

CEnvironmentType::CEnvironmentType()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CEnvironmentType::~CEnvironmentType()
{
    ReleaseChildren();
}

// Reads straight into the members, so after a 0 the object may hold a mix of old and new values.
// Single reads go unchecked; the archive's error state is looked at in the loops and at the end.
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
    // The hash is not part of the image and is worked out again from the text.
    m_LifeShardTypeHash = int32_t(HashName(m_LifeShardType.c_str()));
    // Images before version 144 have no such text. Reading it anyway would take the bytes of the
    // snow level for a string and shift everything after it; the member keeps its value instead.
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
    // Surplus costs are read and dropped to keep the stream in step: a count of 3 with 50, 60, 70
    // keeps 50 and stands at the decal count afterwards. With a count of 0 the old cost stays.
    for (uint32_t i = 0; i < costCount && !archive->HasError(); ++i) {
        const int32_t cost = archive->ReadInt32();
        if (i == 0) {
            m_JobCostBuildRoad = cost;
        }
    }
    if (LoadChildren(archive, m_DecalTypes) == 0 || LoadChildren(archive, m_CloudTypes) == 0) {
        return 0;
    }
    return archive->HasError() ? 0 : 1;
}

// A child enters the list only once its own Load has succeeded, and its first reference goes with
// it. Records are appended without comparing names, so loading into an object that already has
// children adds to them.
template <class T>
int CEnvironmentType::LoadChildren(CSaveArchive* archive, std::vector<T*>& children)
{
    const uint32_t count = archive->ReadCount(GetEnvironmentChildRecordBytes<T>());
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        T* child = NewOwnedDefChild<T>();
        if (child == nullptr) {
            archive->SetError("out of memory while loading environment children");
            break;
        }
        if (child->Load(archive) == 0) {
            // Nothing half-read is kept: the last release frees it.
            child->Release();
            // Marks the whole archive as failed, which turns this function's result, and with it
            // the environment's Load, into 0.
            archive->SetError("an environment decal or cloud could not be read");
            break;
        }
        children.push_back(child);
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
    // The number of costs that follow; Load expects this count before the cost itself.
    archive->WriteInt32(1);
    archive->WriteInt32(m_JobCostBuildRoad);
    archive->WriteInt32(int32_t(m_DecalTypes.size()));
    for (CEnvironmentDecalType* decal : m_DecalTypes) {
        decal->Save(archive);
    }
    archive->WriteInt32(int32_t(m_CloudTypes.size()));
    for (CEnvironmentCloudType* cloud : m_CloudTypes) {
        cloud->Save(archive);
    }
    return 1;
}

// Tags are compared with their exact letter case here and in CreateChild, unlike the field tags in
// SetField. The reference on the result comes from the Find function called.
CDataDefObject* CEnvironmentType::FindChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (std::strcmp(tag, CEnvironmentDecalType::TAG) == 0) {
        return FindDecalType(name);
    }
    if (std::strcmp(tag, CEnvironmentCloudType::TAG) == 0) {
        return FindCloudType(name);
    }
    return nullptr;
}

// Compares addresses, not names: another object with the name of a held child gives 0. No
// reference is taken or dropped.
int CEnvironmentType::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    const bool held = std::find(m_DecalTypes.begin(), m_DecalTypes.end(), child) != m_DecalTypes.end() ||
                      std::find(m_CloudTypes.begin(), m_CloudTypes.end(), child) != m_CloudTypes.end();
    return held ? 1 : 0;
}

// The result of the add is ignored on purpose: whether the child is new or was there before, the
// search afterwards returns it with a reference for the caller. A new child thus ends with two,
// the list's and the caller's. If none could be made, the search gives null.
CDataDefObject* CEnvironmentType::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    if (std::strcmp(tag, CEnvironmentDecalType::TAG) == 0) {
        AddDecalType(name);
        return FindDecalType(name);
    }
    if (std::strcmp(tag, CEnvironmentCloudType::TAG) == 0) {
        AddCloudType(name);
        return FindCloudType(name);
    }
    return nullptr;
}

int CEnvironmentType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value acts as empty text for every field below.
    const char* text = value != nullptr ? value : "";
    struct STextField
    {
        const char* tag;
        std::string* field;
    };
    // Points into this object, so it cannot be static: the fields of the first environment would
    // then receive the values of all others.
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
    // Kept out of the text table because the hash has to change together with the text.
    if (platform::EqualsNoCase(name, "LifeShardType")) {
        m_LifeShardType = text;
        m_LifeShardTypeHash = int32_t(HashName(text));
    } else if (platform::EqualsNoCase(name, "SnowLevel")) {
        m_SnowLevel = ParseDefFloat(text);
    } else if (platform::EqualsNoCase(name, "WaterColor_RedChannel")) {
        // Water channels come one per tag and are stored as parsed, without the division by 255
        // that the colour triples get.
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

// The leading :: is needed, as the member of the same name hides the free function. Until this has
// run, a type built from text has code 0 and FindEnvironmentTypeByCode takes it for barren.
int CEnvironmentType::OnEndLoadData()
{
    m_EnvironmentCode = ::GetEnvironmentCode(GetInternalName());
    return 1;
}

HRESULT CEnvironmentType::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

// Clears just these fields. The display name, the forest and mountain range names, the snow level,
// the colours and the code keep their values until they are set again.
void CEnvironmentType::ClearData()
{
    m_DisplayNameShort.clear();
    m_SnowcapTexture.clear();
    m_LifeShardType.clear();
    m_LifeShardTypeHash = 0;
    m_EnvironmentChangeEffect.clear();
    m_JobCostBuildRoad = 0;
    ReleaseChildren();
}

bool CEnvironmentType::AddDecalType(const char* name)
{
    if (CEnvironmentDecalType* found = FindDecalType(name)) {
        // The search added a reference that is not needed here; without this release the decal
        // would never be freed.
        found->Release();
        return false;
    }
    return AddEnvironmentChild(m_DecalTypes, name);
}

bool CEnvironmentType::AddCloudType(const char* name)
{
    if (CEnvironmentCloudType* found = FindCloudType(name)) {
        found->Release();
        return false;
    }
    return AddEnvironmentChild(m_CloudTypes, name);
}

CEnvironmentDecalType* CEnvironmentType::FindDecalType(const char* name) const
{
    const char* wanted = name != nullptr ? name : "";
    return FindEnvironmentChild(m_DecalTypes, [wanted](const CEnvironmentDecalType* decal) {
        return platform::EqualsNoCase(decal->GetInternalName(), wanted);
    });
}

// Compares hashes only, so the result depends on HashDefName giving the same number as the child's
// stored name hash.
CEnvironmentCloudType* CEnvironmentType::FindCloudType(const char* name) const
{
    const int32_t hash = HashDefName(name);
    return FindEnvironmentChild(m_CloudTypes, [hash](const CEnvironmentCloudType* cloud) {
        return cloud->GetNameHash() == hash;
    });
}

CEnvironmentDecalType* CEnvironmentType::GetDecalType(int32_t index) const
{
    if (index < 0 || index >= int32_t(m_DecalTypes.size())) {
        return nullptr;
    }
    // No reference is added, so the caller must not release it, and the pointer may dangle once
    // ClearData or the destructor has let go of the children.
    return m_DecalTypes[size_t(index)];
}

CEnvironmentCloudType* CEnvironmentType::GetCloudType(int32_t index) const
{
    if (index < 0 || index >= int32_t(m_CloudTypes.size())) {
        return nullptr;
    }
    return m_CloudTypes[size_t(index)];
}

// Empties the vectors as well as releasing, so the destructor finds nothing left to release after
// a ClearData.
void CEnvironmentType::ReleaseChildren()
{
    ReleaseAllAndClear(m_DecalTypes);
    ReleaseAllAndClear(m_CloudTypes);
}

CForestType* CEnvironmentType::GetForestType() const
{
    return FindForestType(m_Forest.c_str());
}

// The barren name needs no test of its own, since it shares 0 with null and unknown names. Code 7
// therefore becomes "BarrenEnvironment" in GetEnvironmentCodeName and comes back as 0.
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

std::string GetEnvironmentChangeEffect(int32_t code)
{
    CEnvironmentType* type = FindEnvironmentTypeByCode(code);
    if (type == nullptr) {
        return std::string();
    }
    // Copied before the release, because the type, and the string inside it, may be gone
    // afterwards.
    std::string effect = type->GetEnvironmentChangeEffect();
    type->Release();
    return effect;
}

CEnvironmentType* FindEnvironmentType(const char* name)
{
    return GetEnvironmentTypeList().Find(name);
}

CEnvironmentType* FindOrCreateEnvironmentType(const char* name)
{
    return GetEnvironmentTypeList().FindOrCreate(name);
}

// For code 0 this can also find a type whose name is none of the known ones, if it stands first in
// the list.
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

// Has to run after the text definitions are read and before lookups by code, because it sets the
// codes.
void FinishEnvironmentTypes()
{
    GetEnvironmentTypeList().FinishLoading(DATADEF_FINISH_MAIN);
}

std::unique_ptr<IDataDefTypeList> CreateEnvironmentTypeDefList()
{
    return std::make_unique<CForwardingDefTypeList>(&GetEnvironmentTypeList());
}
