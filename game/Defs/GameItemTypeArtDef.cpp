/*
 * Answers which model pack, and which models, an item shows on a unit of a given model type. While
 * definitions are read, CreateChild hands out a pack found by name or a new one, and AddChild puts
 * it in m_Packs; Load fills the same vector from an archive. The look-ups scan m_Packs from the
 * front, so reading order decides between packs that match alike. FindListingPack lends its
 * result, while FindPack and GetDefaultPack add a reference that the caller must release.
 */
#include "game/Defs/GameItemTypeArtDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/GameItemTypeArtDefList.h"
#include "game/Defs/GameItemTypeModel.h"
#include "game/Defs/GameItemTypeModelPack.h"
#include "game/Defs/OwnedDefChild.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <string>

CGameItemTypeArtDef::~CGameItemTypeArtDef()
{
    ReleasePacks();
}

void CGameItemTypeArtDef::ReleasePacks()
{
    ReleaseDefChildren(m_Packs);
}

CDataDefObject* CGameItemTypeArtDef::FindChild(const char* tag, const char* name)
{
    if (tag == nullptr || name == nullptr || !platform::EqualsNoCase(tag, CGameItemTypeModelPack::TAG)) {
        return nullptr;
    }
    const int32_t nameHash = HashDefName(name);
    for (CGameItemTypeModelPack* pack : m_Packs) {
        // The hash comparison spares most text comparisons; the name still has to match, because
        // different names can share a hash.
        if (pack->GetNameHash() == nameHash && platform::EqualsNoCase(pack->GetInternalName(), name)) {
            pack->AddRef();
            return pack;
        }
    }
    return nullptr;
}

int CGameItemTypeArtDef::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child->GetTypeID() != CGameItemTypeModelPack::TYPE_ID) {
        return 0;
    }
    // A pack named again in the same art def comes back here: listing it
    // twice would hold it twice and show it twice.
    if (std::find(m_Packs.begin(), m_Packs.end(), child) != m_Packs.end()) {
        return 1;
    }
    return AdoptDefChild(child, m_Packs);
}

// The caller gets a reference either way: FindChild adds one to a listed pack, and a new pack
// comes with its own. A new pack is not in m_Packs until AddChild receives it, so FindChild cannot
// see it before then.
CDataDefObject* CGameItemTypeArtDef::CreateChild(const char* tag, const char* name)
{
    if (CDataDefObject* found = FindChild(tag, name)) {
        return found;
    }
    if (tag == nullptr || !platform::EqualsNoCase(tag, CGameItemTypeModelPack::TAG)) {
        return nullptr;
    }
    CGameItemTypeModelPack* pack = NewOwnedDefChild<CGameItemTypeModelPack>();
    if (pack != nullptr) {
        pack->SetInternalName(name, 0);
    }
    return pack;
}

CGameItemTypeModelPack* CGameItemTypeArtDef::FindListingPack(const char* modelType) const
{
    for (CGameItemTypeModelPack* pack : m_Packs) {
        if (pack->SupportsModelType(modelType)) {
            return pack;
        }
    }
    return nullptr;
}

CGameItemTypeModelPack* CGameItemTypeArtDef::FindPack(const char* modelType) const
{
    // The default type is held in a named local because its c_str() must stay valid through the
    // FindListingPack call.
    const std::string defaultType = modelType == nullptr ? GetDefaultItemModelType() : std::string();
    CGameItemTypeModelPack* pack = FindListingPack(modelType != nullptr ? modelType : defaultType.c_str());
    if (pack == nullptr) {
        return GetDefaultPack();
    }
    pack->AddRef();
    return pack;
}

CGameItemTypeModelPack* CGameItemTypeArtDef::GetDefaultPack() const
{
    if (m_Packs.empty()) {
        return nullptr;
    }
    // The front pack stands in when no pack reports itself as the default, so a non-empty list
    // always yields a pack.
    CGameItemTypeModelPack* chosen = m_Packs.front();
    for (CGameItemTypeModelPack* pack : m_Packs) {
        if (pack->IsDefaultPack()) {
            chosen = pack;
            break;
        }
    }
    chosen->AddRef();
    return chosen;
}

// Stricter than FindPack, which falls back to the front pack. With a single pack listing only "A",
// a query for "B" is false here, yet FindPack still returns that pack.
bool CGameItemTypeArtDef::HasPackFor(const char* modelType) const
{
    return std::any_of(m_Packs.begin(), m_Packs.end(), [modelType](const CGameItemTypeModelPack* pack) {
        return pack->IsDefaultPack() || pack->SupportsModelType(modelType);
    });
}

void CGameItemTypeArtDef::GetModels(std::vector<CGameItemTypeModel*>& out, const char* modelType) const
{
    // This pack is borrowed and must not be released; the one from GetDefaultPack below carries a
    // reference and must be.
    if (CGameItemTypeModelPack* pack = FindListingPack(modelType)) {
        pack->GetModels(out);
        return;
    }
    if (CGameItemTypeModelPack* pack = GetDefaultPack()) {
        pack->GetModels(out);
        pack->Release();
    }
}

CGameItemTypeModel* CGameItemTypeArtDef::GetModel(int32_t index, const char* modelType) const
{
    CGameItemTypeModelPack* pack = FindPack(modelType);
    if (pack == nullptr) {
        return nullptr;
    }
    CGameItemTypeModel* model = pack->GetModel(index);
    // The model carries its own reference, so the pack's can be dropped before returning.
    pack->Release();
    return model;
}

int CGameItemTypeArtDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    return WriteDefChildren(archive, m_Packs);
}

int CGameItemTypeArtDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const bool whole = AppendDefChildren(archive, CGameItemTypeModelPack::TYPE_ID, m_Packs,
                                         [] { return NewOwnedDefChild<CGameItemTypeModelPack>(); });
    return whole ? 1 : 0;
}
