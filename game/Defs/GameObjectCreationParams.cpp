/*
 * Holds the settings for creating one game object and moves them between three forms: named text
 * fields, the binary archive and XML. SetField finds a field through a tag table built once, on
 * first need. Load and Save must go through the same values in the same order, since the archive
 * calls carry no field names. WriteXML wraps the element from WriteElement in a document of its
 * own and saves it.
 */
#include "game/Defs/GameObjectCreationParams.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/DefTextParsing.h"

#include <charconv>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <system_error>

namespace
{
// In table order; the numbers are the tags' indexes.
enum ECreationParamTag
{
    CREATION_TAG_DISPLAY_NAME,
    CREATION_TAG_POSITION,
    CREATION_TAG_OBJECT_TYPE,
    CREATION_TAG_DATA_TYPE_NAME,
    CREATION_TAG_FACING,
    CREATION_TAG_SPAWN_OPTION,
    CREATION_TAG_DESIRED_SPAWN_RATING,
    CREATION_TAG_WANDER_RADIUS,
    CREATION_TAG_OWNER,
    CREATION_TAG_SPAWN_COUNT,
    CREATION_TAG_LEVEL,
    CREATION_TAG_BATTLE_IDENTIFIER,
};

// Each name must stand at the index of its enum entry. A name inserted in only one of the two
// lists would shift the ones after it, and SetField would then store values in the wrong fields.
const char* const CREATION_TAG_NAMES[] = {
    "DisplayName", "Position",     "ObjectType", "DataTypeName", "Facing", "SpawnOption",
    "DesiredSpawnRating", "WanderRadius", "Owner", "SpawnCount", "Level", "BattleIdentifier",
};

// Images of this version and older have no battle identifier.
constexpr int32_t LAST_VERSION_WITHOUT_BATTLE_IDENTIFIER = 111;

// A local static is built on first use, so the table is ready even when it is asked for during the
// start-up of another source file.
std::map<std::string, int>& GetCreationParamTagTable()
{
    static std::map<std::string, int> table;
    return table;
}

std::once_flag g_CreationParamTagTableOnce;

int FindCreationParamTag(const char* name)
{
    // Making sure of the table here frees callers from any set-up order. Once built, the table is
    // only read, so look-ups need no lock.
    BuildCreationParamsTagTable();
    const std::map<std::string, int>& table = GetCreationParamTagTable();
    // The match is exact, letter case included: DisplayName is found, displayname is not. The name
    // must not be null, which SetField checks first.
    const auto found = table.find(name);
    return found == table.end() ? -1 : found->second;
}

// "%.4f" with a decimal point whatever the locale.
void AppendFixed4(std::string& text, float value)
{
    // Room enough for any finite float: the largest has 39 digits before the point, which with a
    // sign, the point and four decimals makes 45 characters.
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value), std::chars_format::fixed, 4);
    if (result.ec == std::errc()) {
        text.append(buffer, result.ptr);
    } else {
        text += "0.0000";
    }
}
}

void BuildCreationParamsTagTable()
{
    // When several threads arrive at once, one fills the table and the others wait until it is
    // complete.
    std::call_once(g_CreationParamTagTableOnce, [] {
        std::map<std::string, int>& table = GetCreationParamTagTable();
        for (int index = 0; index < static_cast<int>(std::size(CREATION_TAG_NAMES)); ++index) {
            table[CREATION_TAG_NAMES[index]] = index;
        }
    });
}

// The object is returned with one reference, which the caller owns and must release. Null when
// memory runs out, as the nothrow form of new does not throw.
CGameObjectCreationParams* CreateGameObjectCreationParams()
{
    CGameObjectCreationParams* params = new (std::nothrow) CGameObjectCreationParams();
    if (params != nullptr) {
        params->AddRef();
    }
    return params;
}

CGameObjectCreationParams::CGameObjectCreationParams()
{
    // Held only by references: the last release frees it.
    SetKeepAlive(0);
}

CGameObjectCreationParams::~CGameObjectCreationParams() = default;

// Gives 1 when everything was read, else 0. The values go into locals first, so an archive that
// breaks off midway leaves the fields declared by this class as they were; the base part has been
// loaded by then.
int CGameObjectCreationParams::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The base part comes first in the archive because Save writes it first.
    if (!CDataDefObject::Load(archive)) {
        return 0;
    }
    SDefVector3 position;
    position.x = archive->ReadFloat();
    position.y = archive->ReadFloat();
    position.z = archive->ReadFloat();
    std::string objectType;
    std::string dataTypeName;
    std::string displayName;
    archive->ReadString(objectType);
    archive->ReadString(dataTypeName);
    archive->ReadString(displayName);
    const int32_t facing = archive->ReadInt32();
    const int32_t spawnOption = archive->ReadInt32();
    const int32_t desiredSpawnRating = archive->ReadInt32();
    const int32_t wanderRadius = archive->ReadInt32();
    const int32_t owner = archive->ReadInt32();
    const int32_t spawnCount = archive->ReadInt32();
    const int32_t level = archive->ReadInt32();
    std::string battleIdentifier;
    // An archive of version 111 ends with the level, while one of version 112 has the identifier
    // after it. For the older form the local stays empty, and storing it below clears any
    // identifier the object held.
    if (archive->GetVersion() > LAST_VERSION_WITHOUT_BATTLE_IDENTIFIER) {
        archive->ReadString(battleIdentifier);
    }
    // One check covers all the reads above, so nothing is stored before it.
    if (archive->HasError()) {
        return 0;
    }
    m_Position = position;
    m_ObjectType = std::move(objectType);
    m_DataTypeName = std::move(dataTypeName);
    m_DisplayName = std::move(displayName);
    m_Facing = facing;
    m_SpawnOption = spawnOption;
    m_DesiredSpawnRating = desiredSpawnRating;
    m_WanderRadius = wanderRadius;
    m_Owner = owner;
    m_SpawnCount = spawnCount;
    m_Level = level;
    m_BattleIdentifier = std::move(battleIdentifier);
    return 1;
}

// The order of the writes is the format: changing, adding or dropping one needs the same change in
// Load, with a version test if older archives are still to be read.
int CGameObjectCreationParams::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    CDataDefObject::Save(archive);
    archive->WriteFloat(m_Position.x);
    archive->WriteFloat(m_Position.y);
    archive->WriteFloat(m_Position.z);
    archive->WriteString(m_ObjectType);
    archive->WriteString(m_DataTypeName);
    archive->WriteString(m_DisplayName);
    archive->WriteInt32(m_Facing);
    archive->WriteInt32(m_SpawnOption);
    archive->WriteInt32(m_DesiredSpawnRating);
    archive->WriteInt32(m_WanderRadius);
    archive->WriteInt32(m_Owner);
    archive->WriteInt32(m_SpawnCount);
    archive->WriteInt32(m_Level);
    // The form of the archive's version, as Load reads it back.
    if (archive->GetVersion() > LAST_VERSION_WITHOUT_BATTLE_IDENTIFIER) {
        archive->WriteString(m_BattleIdentifier);
    }
    // The archive remembers a failed write, so one look at the end answers for the whole record.
    return archive->HasError() ? 0 : 1;
}

// These parameters have no child definitions, so no tag or name finds one, and AddChild takes
// none.
CDataDefObject* CGameObjectCreationParams::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CGameObjectCreationParams::AddChild(CDataDefObject* child)
{
    return 0;
}

// Gives 1 when the field was taken and 0 for an unknown name, an empty name or a null argument. An
// empty value is accepted and clears a text field.
int CGameObjectCreationParams::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0' || value == nullptr) {
        return 0;
    }
    // An unknown name comes back as -1, which matches no case and ends in the default.
    switch (FindCreationParamTag(name)) {
    case CREATION_TAG_DISPLAY_NAME:
        m_DisplayName = value;
        return 1;
    case CREATION_TAG_POSITION:
        m_Position = ParseDefVector3(value);
        return 1;
    case CREATION_TAG_OBJECT_TYPE:
        m_ObjectType = value;
        return 1;
    case CREATION_TAG_DATA_TYPE_NAME:
        m_DataTypeName = value;
        return 1;
    case CREATION_TAG_FACING:
        m_Facing = ParseDefInt(value);
        return 1;
    case CREATION_TAG_SPAWN_OPTION:
        m_SpawnOption = ParseDefInt(value);
        return 1;
    case CREATION_TAG_DESIRED_SPAWN_RATING:
        m_DesiredSpawnRating = ParseDefInt(value);
        return 1;
    case CREATION_TAG_WANDER_RADIUS:
        m_WanderRadius = ParseDefInt(value);
        return 1;
    case CREATION_TAG_OWNER:
        m_Owner = ParseDefInt(value);
        return 1;
    case CREATION_TAG_SPAWN_COUNT:
        m_SpawnCount = ParseDefInt(value);
        return 1;
    case CREATION_TAG_LEVEL:
        m_Level = ParseDefInt(value);
        return 1;
    case CREATION_TAG_BATTLE_IDENTIFIER:
        m_BattleIdentifier = value;
        return 1;
    default:
        return 0;
    }
}

// Nothing here refers to another definition that would have to be looked up after loading, so the
// step just reports success.
int CGameObjectCreationParams::OnEndLoadData()
{
    return 1;
}

HRESULT CGameObjectCreationParams::WriteXML(const char* path, int overwrite)
{
    if (path == nullptr || path[0] == '\0') {
        return E_FAIL;
    }
    std::error_code error;
    // The file system is asked only when overwriting is not allowed. If the question itself fails,
    // exists answers false and Save decides the outcome.
    if (!overwrite && std::filesystem::exists(std::filesystem::path(path), error)) {
        return E_FAIL;
    }
    CXMLFileCreator writer("GameObjectCreationParamsDefs", nullptr, nullptr, true);
    pugi::xml_node checksum = writer.AddElement(pugi::xml_node(), "DataChecksum");
    writer.AddAttribute(checksum, nullptr, "NoParse", "1");
    writer.AddTextElement(checksum, "Ignore", "DisplayName, Facing");
    writer.AddTextElement(checksum, "Translate", "DisplayName");
    // The element goes directly under the root, after the checksum header. Its failure is passed
    // on before anything is saved.
    const HRESULT elementResult = WriteElement(&writer, writer.GetRoot());
    if (FAILED(elementResult)) {
        return elementResult;
    }
    return writer.Save(path, 1);
}

// Separate from WriteXML so that a caller with its own writer can place the element under any
// parent node.
HRESULT CGameObjectCreationParams::WriteElement(CXMLFileCreator* writer, pugi::xml_node parent) const
{
    if (writer == nullptr) {
        return E_FAIL;
    }
    pugi::xml_node element = writer->AddElement(parent, TAG);
    writer->AddAttribute(element, nullptr, "InternalName", GetInternalName());
    writer->AddTextElement(element, "DisplayName", m_DisplayName);
    // The three parts are joined by commas without spaces: 1, 2.5 and -3 become
    // 1.0000,2.5000,-3.0000. Anything finer than four decimals is lost in the XML, while the
    // archive keeps the full floats.
    std::string position;
    AppendFixed4(position, m_Position.x);
    position += ',';
    AppendFixed4(position, m_Position.y);
    position += ',';
    AppendFixed4(position, m_Position.z);
    writer->AddTextElement(element, "Position", position);
    writer->AddTextElement(element, "ObjectType", m_ObjectType);
    writer->AddTextElement(element, "DataTypeName", m_DataTypeName);
    writer->AddLongElement(element, "Facing", m_Facing);
    writer->AddLongElement(element, "SpawnOption", m_SpawnOption);
    writer->AddLongElement(element, "DesiredSpawnRating", m_DesiredSpawnRating);
    writer->AddLongElement(element, "WanderRadius", m_WanderRadius);
    writer->AddLongElement(element, "Owner", m_Owner);
    writer->AddLongElement(element, "SpawnCount", m_SpawnCount);
    writer->AddLongElement(element, "Level", m_Level);
    writer->AddTextElement(element, "BattleIdentifier", m_BattleIdentifier);
    return S_OK;
}

// Null is stored as an empty text, because a std::string must not be assigned from a null pointer.
// The three setters after this one do the same.
void CGameObjectCreationParams::SetObjectType(const char* kindName)
{
    m_ObjectType = kindName != nullptr ? kindName : "";
}

void CGameObjectCreationParams::SetDisplayName(const char* name)
{
    m_DisplayName = name != nullptr ? name : "";
}

void CGameObjectCreationParams::SetDataTypeName(const char* name)
{
    m_DataTypeName = name != nullptr ? name : "";
}

void CGameObjectCreationParams::SetBattleIdentifier(const char* identifier)
{
    m_BattleIdentifier = identifier != nullptr ? identifier : "";
}
