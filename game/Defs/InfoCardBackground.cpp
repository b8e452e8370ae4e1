/*
 * Keeps the list of info card backgrounds and the links from unit types to them. Backgrounds are
 * filled from XML through SetField or from an archive through Load, and unit types are linked by
 * name in the main finishing pass. Unit types hold plain borrowed pointers, so the paths here that
 * destroy or replace backgrounds clear those pointers first. Linking must therefore come after
 * both backgrounds and unit types are loaded.
 */
#include "game/Defs/InfoCardBackground.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "platform/os/AsciiText.h"


namespace
{
CNamedDefList<CInfoCardBackground>& GetInfoCardList()
{
    // Built on first use, so it does not depend on the order in which static objects of other
    // sources are constructed.
    static CNamedDefList<CInfoCardBackground> list("InfoCardBackground", NAMED_DEF_ALWAYS_NEW);
    return list;
}

// Unit types borrow their background: before the list drops any, every
// unit type lets go of its own.
void UnlinkUnitTypeInfoCardBackgrounds()
{
    const int32_t count = GetUnitTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(i));
        // The count was taken before the walk and each look-up stands alone, so an index may no
        // longer have a type.
        if (type.Get() != nullptr) {
            type->SetInfoCardBackground(nullptr);
        }
    }
}

class CInfoCardBackgroundDefList : public CForwardingDefTypeList
{
public:
    CInfoCardBackgroundDefList() : CForwardingDefTypeList(&GetInfoCardList()) {}

    CDataDefObject* Obtain(const char* name) override { return NewInfoCardBackground(name); }

    void DestroyPass() override
    {
        // The order matters: once the base pass has dropped the list's references, a unit type
        // still linked would point at a freed background.
        UnlinkUnitTypeInfoCardBackgrounds();
        CForwardingDefTypeList::DestroyPass();
    }

    int FinishLoading(EDataDefFinishPass pass) override
    {
        // The list finishes its own pass before the linking looks names up in it. Other passes
        // link nothing, and the base result is returned unchanged.
        const int result = CForwardingDefTypeList::FinishLoading(pass);
        if (pass == DATADEF_FINISH_MAIN) {
            LinkUnitTypeInfoCardBackgrounds();
        }
        return result;
    }

    void CommitReplace() override
    {
        // Unit types may be linked to backgrounds that the commit drops, so the links go first.
        UnlinkUnitTypeInfoCardBackgrounds();
        CForwardingDefTypeList::CommitReplace();
    }

    void RollbackReplace() override
    {
        // A rollback drops backgrounds too, so links to them must be gone before it runs.
        UnlinkUnitTypeInfoCardBackgrounds();
        CForwardingDefTypeList::RollbackReplace();
    }
};
} // namespace

CInfoCardBackground::CInfoCardBackground() = default;

CInfoCardBackground::~CInfoCardBackground() = default;

int CInfoCardBackground::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // The reading order must match Save: StretchToFit, then Image. Both go straight into the
    // members, so after a 0 the object may be partly filled.
    m_StretchToFit = archive->ReadInt32();
    archive->ReadString(m_Image);
    return archive->HasError() ? 0 : 1;
}

int CInfoCardBackground::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_StretchToFit);
    archive->WriteString(m_Image);
    return 1;
}

CDataDefObject* CInfoCardBackground::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CInfoCardBackground::AddChild(CDataDefObject* child)
{
    return 0;
}

int CInfoCardBackground::SetField(const char* name, const char* value)
{
    // A null name is accepted and ignored like an unknown tag.
    if (name == nullptr) {
        return 1;
    }
    if (platform::EqualsNoCase(name, "Image")) {
        m_Image = DefText(value);
    } else if (platform::EqualsNoCase(name, "StretchToFit")) {
        m_StretchToFit = ParseDefInt(value);
    }
    return 1;
}

int CInfoCardBackground::OnEndLoadData()
{
    return 1;
}

HRESULT CInfoCardBackground::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CInfoCardBackground::ClearData()
{
    // The list index is left alone, since clearing the data does not move the background in its
    // list.
    m_Image.clear();
    m_StretchToFit = 0;
}

CInfoCardBackground* NewInfoCardBackground(const char* name)
{
    CInfoCardBackground* background = GetInfoCardList().CreateNewIndexed(name);
    if (background == nullptr) {
        EchoDebugMessage("NewInfoCardBackground FAILED - out of memory");
    }
    return background;
}

CInfoCardBackground* FindInfoCardBackground(const char* name)
{
    return GetInfoCardList().Find(name);
}

CInfoCardBackground* GetInfoCardBackgroundByIndex(int32_t index)
{
    return GetInfoCardList().GetAt(index);
}

int32_t GetInfoCardBackgroundCount()
{
    return int32_t(GetInfoCardList().GetCount());
}

void SaveAllInfoCardBackgrounds(CSaveArchive* archive)
{
    // The list's save takes a reference, so a null archive has to be turned away here; nothing is
    // written then.
    if (archive != nullptr) {
        GetInfoCardList().SaveAll(*archive);
    }
}

int LoadAllInfoCardBackgrounds(CSaveArchive* archive)
{
    return GetInfoCardList().LoadAllOrNothing(archive);
}

void ResetInfoCardBackgrounds()
{
    GetInfoCardList().ClearPass();
}

void DeleteAllInfoCardBackgrounds()
{
    // Unlink before destroying, as in the definition list's DestroyPass; the other way round
    // leaves unit types with dangling pointers.
    UnlinkUnitTypeInfoCardBackgrounds();
    GetInfoCardList().DestroyPass();
}

void LinkUnitTypeInfoCardBackgrounds()
{
    // No list lock is held across the walk: loading the unit types takes the
    // unit type lock and then this list's (to find a background), so holding
    // this one while asking for unit types would take the two the other way
    // round. Each look-up locks on its own, and a background found is kept
    // by its reference, as the unlinking walk does.
    const int32_t count = GetUnitTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(i));
        // A unit type that already has a background keeps it, so running this again only fills
        // gaps. To pick up a changed name, the type must be unlinked first.
        if (type.Get() == nullptr || type->GetInfoCardBackground() != nullptr) {
            continue;
        }
        SmartPtr<CInfoCardBackground> background;
        // The reference from the look-up lasts only for this turn of the loop; afterwards the
        // list's own reference keeps the background alive for the borrowing unit type. An
        // unmatched name sets null.
        background.Attach(FindInfoCardBackground(type->GetInfoCardBackgroundName()));
        type->SetInfoCardBackground(background.Get());
    }
}

std::unique_ptr<IDataDefTypeList> CreateInfoCardBackgroundDefList()
{
    return std::make_unique<CInfoCardBackgroundDefList>();
}
