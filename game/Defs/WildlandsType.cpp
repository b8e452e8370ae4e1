/*
 * Fills a wildlands type in two ways: from XML through SetField, CreateChild and AddChild, or from
 * a binary archive through Load, whose record Save writes in the same order. The conquer condition
 * is a number in memory but a name in both sources, and the two name functions convert between
 * them. HoldMiniCutScene is the one place that changes the held cut-scene, which keeps its
 * reference count balanced for loading, replacing and destruction.
 */
#include "game/Defs/WildlandsType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "platform/os/AsciiText.h"

#include <cstring>
#include <new>

namespace
{
// Compared exactly: the data files write the conditions in this case.
const char* const CONQUER_CONDITION_NAMES[] = {"DefeatGuardian", "ClearGoodieHuts", "DefeatAllCreatures",
                                               "BuildCity", "ConquerCity"};
// Must equal the number of names above, whose order follows the CONQUER_ values: "BuildCity" is at
// index 3, which is CONQUER_BUILD_CITY.
constexpr int32_t CONQUER_CONDITION_COUNT = 5;

// The order must match TAGS in FindWildlandsTag, because an index into that table is cast straight
// to this enum. TAG_UNKNOWN stays last, as its value is also the length of the table.
enum EWildlandsTag
{
    TAG_DISPLAY_NAME,
    TAG_STAMP,
    TAG_CONQUER_CONDITION,
    TAG_GUARDIAN_UNIT_TYPE,
    TAG_CONQUER_CONDITION_DESCRIPTION,
    TAG_IMAGE,
    TAG_UNKNOWN
};

EWildlandsTag FindWildlandsTag(const char* tag)
{
    static const char* const TAGS[] = {"DisplayName", "Stamp", "ConquerCondition", "GuardianUnitType",
                                       "ConquerConditionDescription", "Image"};
    for (int32_t index = 0; index < int32_t(TAG_UNKNOWN); ++index) {
        if (platform::EqualsNoCase(tag, TAGS[index])) {
            return EWildlandsTag(index);
        }
    }
    return TAG_UNKNOWN;
}
} // namespace

CWildlandsType::CWildlandsType()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CWildlandsType::~CWildlandsType()
{
    // Holding null drops the one reference this type owns.
    HoldMiniCutScene(nullptr);
}

int32_t CWildlandsType::ConquerConditionFromName(const char* text)
{
    if (text == nullptr || text[0] == '\0') {
        return CONQUER_NONE;
    }
    for (int32_t index = 0; index < CONQUER_CONDITION_COUNT; ++index) {
        if (std::strcmp(text, CONQUER_CONDITION_NAMES[index]) == 0) {
            return index;
        }
    }
    return CONQUER_NONE;
}

// CONQUER_NONE is -1 and gives "", which ConquerConditionFromName turns back into CONQUER_NONE, so
// a type without a condition survives a save and a load.
const char* CWildlandsType::ConquerConditionName(int32_t condition)
{
    if (condition < 0 || condition >= CONQUER_CONDITION_COUNT) {
        return "";
    }
    return CONQUER_CONDITION_NAMES[condition];
}

int CWildlandsType::Load(CSaveArchive* archive)
{
    // The base's part comes first in the stream, so it has to be read before the type's own
    // fields.
    if (archive == nullptr || CMapObjectPlacementDef::Load(archive) == 0) {
        return 0;
    }
    // Everything is read into locals and moved into the members only after the last error check,
    // so a short stream cannot leave the type's own fields half changed.
    const int32_t id = archive->ReadInt32();
    std::string stamp;
    std::string condition;
    std::string guardian;
    archive->ReadString(stamp);
    archive->ReadString(condition);
    archive->ReadString(guardian);
    CMiniCutSceneData* scene = nullptr;
    if (archive->ReadUInt32() != 0 && !archive->HasError()) {
        scene = new (std::nothrow) CMiniCutSceneData();
        if (scene == nullptr) {
            archive->SetError("out of memory for a wildlands type's mini cut-scene");
        } else {
            scene->SetKeepAlive(0);
            scene->SetTagName(CMiniCutSceneData::TAG);
            scene->SetTypeID(CMiniCutSceneData::TYPE_ID);
            // This reference belongs to Load itself; it is released on the error path or once the
            // member holds its own.
            scene->AddRef();
            if (scene->Load(archive) == 0) {
                archive->SetError("a wildlands type's mini cut-scene could not be read");
            }
        }
    }
    // These start as copies of the members, so that the swaps at the end change nothing for a text
    // the stream's version lacks. At version 50, for example, the display name is read while the
    // description and the image keep their values.
    std::string displayName = m_DisplayName;
    std::string description = m_ConquerConditionDescription;
    std::string image = m_Image;
    if (archive->GetVersion() >= VERSION_DISPLAY_NAME) {
        archive->ReadString(displayName);
    }
    if (archive->GetVersion() >= VERSION_DESCRIPTION_AND_IMAGE) {
        archive->ReadString(description);
        archive->ReadString(image);
    }
    if (archive->HasError()) {
        if (scene != nullptr) {
            scene->Release();
        }
        return 0;
    }
    m_WildlandsTypeID = id;
    m_Stamp.swap(stamp);
    // A name that is not known becomes CONQUER_NONE and does not fail the load.
    m_ConquerCondition = ConquerConditionFromName(condition.c_str());
    m_GuardianUnitType.swap(guardian);
    if (scene != nullptr) {
        HoldMiniCutScene(scene);
        scene->Release();
    }
    m_DisplayName.swap(displayName);
    m_ConquerConditionDescription.swap(description);
    m_Image.swap(image);
    return 1;
}

int CWildlandsType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CMapObjectPlacementDef::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_WildlandsTypeID);
    archive->WriteString(m_Stamp);
    // Written as a name, so the stream does not depend on the numbering of the conditions.
    archive->WriteString(ConquerConditionName(m_ConquerCondition));
    archive->WriteString(m_GuardianUnitType);
    // The flag tells Load whether a cut-scene record follows; without it the next string would be
    // read from the wrong place.
    archive->WriteUInt32(m_MiniCutScene != nullptr ? 1 : 0);
    if (m_MiniCutScene != nullptr) {
        m_MiniCutScene->Save(archive);
    }
    // The last three texts are written without a version check, so the record has the layout that
    // Load expects from VERSION_DESCRIPTION_AND_IMAGE on.
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_ConquerConditionDescription);
    archive->WriteString(m_Image);
    return archive->HasError() ? 0 : 1;
}

int CWildlandsType::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    if (child->GetTypeID() == CMiniCutSceneData::TYPE_ID) {
        // The type id is only a number that a caller sets, so the cast confirms the class before
        // the pointer is used. The type takes its own reference and leaves the caller's alone.
        if (auto* scene = dynamic_cast<CMiniCutSceneData*>(child)) {
            HoldMiniCutScene(scene);
        }
    }
    return 1;
}

CDataDefObject* CWildlandsType::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, CMiniCutSceneData::TAG)) {
        return nullptr;
    }
    // The new scene is not attached here; it becomes part of the type only when it is passed to
    // AddChild.
    CMiniCutSceneData* scene = new (std::nothrow) CMiniCutSceneData();
    if (scene == nullptr) {
        EchoDebugMessage("(ERROR) Failed to allocate memory for mini cutscene data%s", name != nullptr ? name : "");
        return nullptr;
    }
    scene->SetKeepAlive(0);
    scene->SetTagName(CMiniCutSceneData::TAG);
    scene->SetTypeID(CMiniCutSceneData::TYPE_ID);
    scene->AddRef();
    return scene;
}

int CWildlandsType::SetField(const char* name, const char* value)
{
    // The base is asked first, so a tag that it accepts never reaches the type's own fields.
    if (CMapObjectPlacementDef::SetField(name, value) != 0) {
        return 1;
    }
    // An empty text is refused rather than stored, so an empty element cannot clear a field set
    // earlier.
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    switch (FindWildlandsTag(name)) {
    case TAG_DISPLAY_NAME:
        m_DisplayName = value;
        break;
    case TAG_STAMP:
        m_Stamp = value;
        break;
    case TAG_CONQUER_CONDITION:
        m_ConquerCondition = ConquerConditionFromName(value);
        // The condition's text describes it until a description is given.
        if (m_ConquerConditionDescription.empty()) {
            // "BuildCity" sets condition 3 and, with no description yet, also the description
            // "BuildCity". A ConquerConditionDescription element overwrites that text if it comes
            // later and is kept if it came first.
            m_ConquerConditionDescription = value;
        }
        break;
    case TAG_GUARDIAN_UNIT_TYPE:
        m_GuardianUnitType = value;
        break;
    case TAG_CONQUER_CONDITION_DESCRIPTION:
        m_ConquerConditionDescription = value;
        break;
    case TAG_IMAGE:
        m_Image = value;
        break;
    case TAG_UNKNOWN:
        return 0;
    }
    return 1;
}

CMiniCutSceneData* CWildlandsType::GetMiniCutScene() const
{
    if (m_MiniCutScene != nullptr) {
        m_MiniCutScene->AddRef();
    }
    return m_MiniCutScene;
}

void CWildlandsType::HoldMiniCutScene(CMiniCutSceneData* scene)
{
    // The new scene gains its reference before the old one loses its own. If both are the same
    // object, the count goes up and down again instead of reaching zero and destroying the scene.
    if (scene != nullptr) {
        scene->AddRef();
    }
    CMiniCutSceneData* previous = m_MiniCutScene;
    m_MiniCutScene = scene;
    if (previous != nullptr) {
        previous->Release();
    }
}
