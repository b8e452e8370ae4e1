/*
 * Stores the models, icon, tint, sounds and particles of one pack, filled either from text or from
 * an archive. On the text side CreateChild makes a model, AddChild stores it and SetField sets one
 * value for each tag; on the archive side Load reads back the exact sequence that Save wrote. Both
 * routes append to the lists, so a pack that is to be filled again has to go through Reset first.
 * Models are shared by reference count: the pack keeps a reference to those in m_Models, and a
 * model obtained from FindChild, GetModel or GetModels must be released by the caller.
 */
#include "game/Defs/GameItemTypeModelPack.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GameItemTypeModel.h"
#include "game/Defs/OwnedDefChild.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

namespace
{
// The result points into the chosen string, so it is good only until that list is changed or the
// pack goes away. With 3 sounds and a draw of 7, 7 % 3 = 1 picks the second. An empty list returns
// before the draw, which avoids a modulo by zero and leaves the random sequence where it was.
const char* PickModelPackSound(const std::vector<std::string>& sounds)
{
    if (sounds.empty()) {
        return "";
    }
    return sounds[size_t(platform::CrtRand()) % sounds.size()].c_str();
}
} // namespace

CGameItemTypeModelPack::CGameItemTypeModelPack()
{
    Reset();
}

CGameItemTypeModelPack::~CGameItemTypeModelPack()
{
    ReleaseDefChildren(m_Models);
}

void CGameItemTypeModelPack::Reset()
{
    // Only this class's own fields are put back; the name held by the base object is not touched
    // here, so a pack can be emptied and refilled under the same name.
    ReleaseDefChildren(m_Models);
    m_IconFile.clear();
    m_SFX.clear();
    m_EquipSFX.clear();
    m_AttackSFX.clear();
    m_OnHitParticleName.clear();
    m_BattleParticle.clear();
    m_MapParticle.clear();
    m_SoundPack.clear();
    m_MountedAnimationPack.clear();
    m_SupportedModelTypes.clear();
    m_TintR = 255;
    m_TintG = 255;
    m_TintB = 255;
    m_BattleParticleScale = 100;
    m_MapParticleScale = 100;
}

CDataDefObject* CGameItemTypeModelPack::FindChild(const char* tag, const char* name)
{
    if (tag == nullptr || name == nullptr || !platform::EqualsNoCase(tag, CGameItemTypeModel::TAG)) {
        return nullptr;
    }
    const int32_t nameHash = HashDefName(name);
    for (CGameItemTypeModel* model : m_Models) {
        // The hash comparison cheaply drops most candidates; the text comparison is still needed
        // because two different names can share a hash.
        if (model->GetNameHash() == nameHash && platform::EqualsNoCase(model->GetInternalName(), name)) {
            model->AddRef();
            return model;
        }
    }
    return nullptr;
}

int CGameItemTypeModelPack::AddChild(CDataDefObject* child)
{
    // The type id must be tested before adoption: m_Models holds CGameItemTypeModel pointers, and
    // the getters hand them out without a check of their own.
    if (child == nullptr || child->GetTypeID() != CGameItemTypeModel::TYPE_ID) {
        return 0;
    }
    return AdoptDefChild(child, m_Models);
}

CDataDefObject* CGameItemTypeModelPack::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, CGameItemTypeModel::TAG)) {
        return nullptr;
    }
    // The new model is not in m_Models yet. It becomes part of the pack when it is passed to
    // AddChild.
    CGameItemTypeModel* model = NewOwnedDefChild<CGameItemTypeModel>();
    if (model != nullptr) {
        model->SetInternalName(name, 0);
    }
    return model;
}

int CGameItemTypeModelPack::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 1;
    }
    // A null value counts as empty text. It clears a text field, but on a list field it adds an
    // empty entry, and one such entry in m_SupportedModelTypes is enough to make IsDefaultPack
    // false.
    const char* text = value != nullptr ? value : "";
    struct STextField
    {
        const char* tag;
        std::string CGameItemTypeModelPack::*field;
    };
    using P = CGameItemTypeModelPack;
    // Each row pairs a tag with a pointer to the member it fills, so a further text field needs
    // one more row and no new branch. Save and Load have their own lists and must be extended as
    // well.
    static const STextField TEXT_FIELDS[] = {
        {"IconFile", &P::m_IconFile},
        {"BattleParticle", &P::m_BattleParticle},
        {"MapParticle", &P::m_MapParticle},
        {"OnHitParticleName", &P::m_OnHitParticleName},
        {"SoundPack", &P::m_SoundPack},
        {"MountedAnimationPack", &P::m_MountedAnimationPack},
    };
    for (const STextField& row : TEXT_FIELDS) {
        if (platform::EqualsNoCase(row.tag, name)) {
            // A repeated text tag replaces the earlier value, so the last one stands. The list
            // tags below keep them all: two SFX elements leave two entries to draw from.
            this->*(row.field) = text;
            return 1;
        }
    }
    struct SListField
    {
        const char* tag;
        std::vector<std::string> CGameItemTypeModelPack::*list;
    };
    static const SListField LIST_FIELDS[] = {
        {"SupportedUnitModelType", &P::m_SupportedModelTypes},
        {"SFX", &P::m_SFX},
        {"EquipSFX", &P::m_EquipSFX},
        {"AttackSFX", &P::m_AttackSFX},
    };
    for (const SListField& row : LIST_FIELDS) {
        if (platform::EqualsNoCase(row.tag, name)) {
            (this->*(row.list)).push_back(text);
            return 1;
        }
    }
    if (platform::EqualsNoCase(name, "TintR")) {
        // The parsed number is narrowed to the 16 bits that Save writes for a tint; it is not
        // limited to 0..255 here.
        m_TintR = int16_t(ParseDefInt(text));
    } else if (platform::EqualsNoCase(name, "TintG")) {
        m_TintG = int16_t(ParseDefInt(text));
    } else if (platform::EqualsNoCase(name, "TintB")) {
        m_TintB = int16_t(ParseDefInt(text));
    } else if (platform::EqualsNoCase(name, "BattleParticleScale")) {
        m_BattleParticleScale = ParseDefInt(text);
    } else if (platform::EqualsNoCase(name, "MapParticleScale")) {
        m_MapParticleScale = ParseDefInt(text);
    }
    return 1;
}

CGameItemTypeModel* CGameItemTypeModelPack::GetModel(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Models.size()) {
        return nullptr;
    }
    m_Models[size_t(index)]->AddRef();
    return m_Models[size_t(index)];
}

void CGameItemTypeModelPack::GetModels(std::vector<CGameItemTypeModel*>& out) const
{
    for (CGameItemTypeModel* model : m_Models) {
        model->AddRef();
        out.push_back(model);
    }
}

// A pack with an empty list answers false for every type. Callers that want the default pack to
// match have to ask IsDefaultPack as well.
bool CGameItemTypeModelPack::SupportsModelType(const char* modelType) const
{
    if (modelType == nullptr) {
        return false;
    }
    for (const std::string& supported : m_SupportedModelTypes) {
        if (platform::EqualsNoCase(supported, modelType)) {
            return true;
        }
    }
    return false;
}

const char* CGameItemTypeModelPack::GetRandomSFX() const
{
    return PickModelPackSound(m_SFX);
}

const char* CGameItemTypeModelPack::GetRandomEquipSFX() const
{
    return PickModelPackSound(m_EquipSFX);
}

const char* CGameItemTypeModelPack::GetRandomAttackSFX() const
{
    return PickModelPackSound(m_AttackSFX);
}

void CGameItemTypeModelPack::AddSFX(const char* text)
{
    if (text != nullptr) {
        m_SFX.push_back(text);
    }
}

void CGameItemTypeModelPack::AddEquipSFX(const char* text)
{
    if (text != nullptr) {
        m_EquipSFX.push_back(text);
    }
}

void CGameItemTypeModelPack::AddAttackSFX(const char* text)
{
    if (text != nullptr) {
        m_AttackSFX.push_back(text);
    }
}

void CGameItemTypeModelPack::SetOnHitParticleName(const char* text)
{
    m_OnHitParticleName = DefText(text);
}

void CGameItemTypeModelPack::SetBattleParticle(const char* text)
{
    m_BattleParticle = DefText(text);
}

void CGameItemTypeModelPack::SetSoundPack(const char* text)
{
    m_SoundPack = DefText(text);
}

void CGameItemTypeModelPack::SetMountedAnimationPack(const char* text)
{
    m_MountedAnimationPack = DefText(text);
}

int CGameItemTypeModelPack::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // The values after the base record carry no tags, so their order and widths are the format. A
    // change here needs the same change in Load, or each later value is read from the wrong place.
    archive->WriteStringVector(m_SupportedModelTypes);
    if (WriteDefChildren(archive, m_Models) == 0) {
        return 0;
    }
    archive->WriteString(m_IconFile);
    archive->WriteInt16(m_TintR);
    archive->WriteInt16(m_TintG);
    archive->WriteInt16(m_TintB);
    archive->WriteStringVector(m_SFX);
    archive->WriteStringVector(m_EquipSFX);
    archive->WriteStringVector(m_AttackSFX);
    archive->WriteString(m_OnHitParticleName);
    archive->WriteString(m_BattleParticle);
    archive->WriteInt32(m_BattleParticleScale);
    archive->WriteString(m_MapParticle);
    archive->WriteInt32(m_MapParticleScale);
    archive->WriteString(m_SoundPack);
    archive->WriteString(m_MountedAnimationPack);
    // The writes above are not checked one by one; an error stays recorded in the archive and this
    // single test reports it.
    return archive->HasError() ? 0 : 1;
}

int CGameItemTypeModelPack::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    AppendDefStrings(archive, m_SupportedModelTypes);
    // The error test comes first so that a broken list of model types is not followed by an
    // attempt to read models from the wrong position.
    if (archive->HasError() ||
        !AppendDefChildren(archive, CGameItemTypeModel::TYPE_ID, m_Models,
                           [] { return NewOwnedDefChild<CGameItemTypeModel>(); })) {
        return 0;
    }
    archive->ReadString(m_IconFile);
    m_TintR = archive->ReadInt16();
    m_TintG = archive->ReadInt16();
    m_TintB = archive->ReadInt16();
    AppendDefStrings(archive, m_SFX);
    AppendDefStrings(archive, m_EquipSFX);
    AppendDefStrings(archive, m_AttackSFX);
    archive->ReadString(m_OnHitParticleName);
    archive->ReadString(m_BattleParticle);
    m_BattleParticleScale = archive->ReadInt32();
    archive->ReadString(m_MapParticle);
    m_MapParticleScale = archive->ReadInt32();
    archive->ReadString(m_SoundPack);
    archive->ReadString(m_MountedAnimationPack);
    // On failure the values read so far stay in the pack, so a caller that gets 0 should not use
    // it without a Reset.
    return archive->HasError() ? 0 : 1;
}
