/*
 * Keeps one process-wide list of background pictures, with free functions that create, count,
 * read, save and load them. A record is filled tag by tag through SetField or from an archive
 * through Load, and its image text is then read by list position. Creation through the definition
 * registry and by direct call meet in NewWorldZarididorurBackground, so both go through the list's
 * indexed creation.
 */
#include "game/Defs/WorldZarididorurBackground.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

namespace
{
CNamedDefList<CWorldZarididorurBackground>& GetWorldBackgroundList()
{
    // Built on the first call, so code that runs during static initialisation can use the list
    // whatever the order of the source files.
    static CNamedDefList<CWorldZarididorurBackground> list("WorldZarididorurBackground", NAMED_DEF_ALWAYS_NEW);
    return list;
}

// The registry's step records each background's position as the list's
// own creation does.
class CWorldBackgroundDefList : public CForwardingDefTypeList
{
public:
    CWorldBackgroundDefList() : CForwardingDefTypeList(&GetWorldBackgroundList()) {}

    CDataDefObject* Obtain(const char* name) override { return NewWorldZarididorurBackground(name); }
};
} // namespace

CWorldZarididorurBackground::CWorldZarididorurBackground() = default;

CWorldZarididorurBackground::~CWorldZarididorurBackground() = default;

int CWorldZarididorurBackground::Load(CSaveArchive* archive)
{
    // The null test must come first, as the base class reads from the archive next. The base
    // record precedes the image in the stream, and Save has to keep the same order.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_Image);
    // The error state is asked after the read, so a failed load returns 0 with m_Image not put
    // back to its earlier value.
    return archive->HasError() ? 0 : 1;
}

int CWorldZarididorurBackground::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Image);
    return 1;
}

CDataDefObject* CWorldZarididorurBackground::FindChild(const char* tag, const char* name)
{
    // A background has no child elements: lookups find nothing and AddChild refuses whatever it is
    // given.
    return nullptr;
}

int CWorldZarididorurBackground::AddChild(CDataDefObject* child)
{
    return 0;
}

int CWorldZarididorurBackground::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (platform::EqualsNoCase(name, "Image")) {
        m_Image = DefText(value);
    } else {
        return 0;
    }
    return 1;
}

int CWorldZarididorurBackground::OnEndLoadData()
{
    return 1;
}

HRESULT CWorldZarididorurBackground::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CWorldZarididorurBackground::ClearData()
{
    m_Image.clear();
}

CWorldZarididorurBackground* NewWorldZarididorurBackground(const char* name)
{
    CWorldZarididorurBackground* background = GetWorldBackgroundList().CreateNewIndexed(name);
    if (background == nullptr) {
        EchoDebugMessage("NewWorldZarididorurBackground FAILED - out of memory");
    }
    return background;
}

int32_t GetWorldZarididorurBackgroundCount()
{
    return int32_t(GetWorldBackgroundList().GetCount());
}

const char* GetWorldZarididorurBackgroundImage(int32_t index)
{
    SmartPtr<CWorldZarididorurBackground> background;
    // Attach takes over the reference that GetAt hands out, and the smart pointer drops it on
    // return.
    background.Attach(GetWorldBackgroundList().GetAt(index));
    // The list keeps the background alive, and with it the text.
    return background.Get() != nullptr ? background->GetImage().c_str() : nullptr;
}

void SaveAllWorldZarididorurBackgrounds(CSaveArchive* archive)
{
    // SaveAll takes a reference, so a null archive has to be stopped here.
    if (archive != nullptr) {
        GetWorldBackgroundList().SaveAll(*archive);
    }
}

int LoadAllWorldZarididorurBackgrounds(CSaveArchive* archive)
{
    return GetWorldBackgroundList().LoadAllOrNothing(archive);
}

void ResetWorldZarididorurBackgrounds()
{
    GetWorldBackgroundList().ClearPass();
}

void DeleteAllWorldZarididorurBackgrounds()
{
    GetWorldBackgroundList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateWorldZarididorurBackgroundDefList()
{
    // Every call makes a new forwarding object, but all of them work on the same static list.
    return std::make_unique<CWorldBackgroundDefList>();
}
