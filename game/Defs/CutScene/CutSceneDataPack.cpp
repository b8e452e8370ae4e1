/*
 * Keeps an ordered set of sub-packs, each pairing a type word with a cut-scene name, and answers a
 * type word with the first matching name. Sub-packs come in through CreateChild followed by
 * AddChild, or from an archive through Load. Both ways end in m_SubPacks with one reference held
 * per entry, which ClearData, a further Load and the destructor give back.
 */
#include "game/Defs/CutScene/CutSceneDataPack.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/CutScene/CutSceneDataSubPack.h"
#include "game/Defs/CutScene/CutSceneDefLists.h"
#include "platform/os/AsciiText.h"

#include <cstring>
#include <new>

CCutSceneDataPack::CCutSceneDataPack() = default;

CCutSceneDataPack::~CCutSceneDataPack()
{
    ReleaseCutSceneChildren(m_SubPacks);
}

int CCutSceneDataPack::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // ReadCutSceneChildren appends. Without this release a second Load would put the new sub-packs
    // behind the old ones, and the old ones would win the look-ups by type. A failed base read
    // returns earlier and leaves the old sub-packs in place.
    ReleaseCutSceneChildren(m_SubPacks);
    return ReadCutSceneChildren(archive, m_SubPacks, "CCutSceneDataPack::Load");
}

int CCutSceneDataPack::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    WriteCutSceneChildren(archive, m_SubPacks);
    return 1;
}

CDataDefObject* CCutSceneDataPack::FindChild(const char*, const char*)
{
    return nullptr;
}

int CCutSceneDataPack::AddChild(CDataDefObject* child)
{
    auto* subPack = dynamic_cast<CCutSceneDataSubPack*>(child);
    if (subPack == nullptr) {
        return 0;
    }
    // The pack takes a reference of its own: a sub-pack fresh from CreateChild goes from one to
    // two here, and back to one when its creator releases it.
    subPack->AddRef();
    m_SubPacks.push_back(subPack);
    return 1;
}

CDataDefObject* CCutSceneDataPack::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || std::strcmp(tag, CCutSceneDataSubPack::TAG) != 0) {
        return nullptr;
    }
    auto* subPack = new (std::nothrow) CCutSceneDataSubPack();
    if (subPack == nullptr) {
        EchoDebugMessage("(ERROR) Failed to allocate memory for cut scene data subpack %s", name != nullptr ? name : "");
        return nullptr;
    }
    subPack->SetKeepAlive(0);
    subPack->SetInternalName(name, 0);
    subPack->AddRef();
    return subPack;
}

int CCutSceneDataPack::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    }
    return 1;
}

int CCutSceneDataPack::OnEndLoadData()
{
    return 1;
}

HRESULT CCutSceneDataPack::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CCutSceneDataPack::ClearData()
{
    ReleaseCutSceneChildren(m_SubPacks);
}

const char* CCutSceneDataPack::GetCutSceneNameByType(const char* type) const
{
    if (type == nullptr) {
        return nullptr;
    }
    // The order of adding decides between sub-packs of equal type.
    for (const CCutSceneDataSubPack* subPack : m_SubPacks) {
        if (platform::EqualsNoCase(subPack->GetType(), type)) {
            // The text belongs to the sub-pack, so the pointer can go stale once the pack is
            // cleared, loaded again or destroyed.
            return subPack->GetCutSceneName().c_str();
        }
    }
    return nullptr;
}

CDataDefObject* CreateCutSceneDataPack()
{
    return new (std::nothrow) CCutSceneDataPack();
}

CCutSceneDataPack* FindCutSceneDataPackByName(const char* name)
{
    return FindListedCutSceneDef<CCutSceneDataPack>(CCutSceneDataPack::TAG, name);
}
