#include "game/Defs/OrvaneDefsTypeList.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefinitionStream.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"

COrvaneDefsTypeList::~COrvaneDefsTypeList()
{
    if (m_SetAside != nullptr) {
        m_SetAside->Release();
    }
}

CDataDefObject* COrvaneDefsTypeList::Obtain(const char* name)
{
    return CreateGlobalDefs();
}

int COrvaneDefsTypeList::SaveAll(CSaveArchive& archive)
{
    if (GetGlobalDefs() != nullptr) {
        return SaveGlobalDefs(&archive);
    }
    COrvaneDefs* defaults = new COrvaneDefs();
    defaults->AddRef();
    defaults->SetTagName(COrvaneDefs::TAG);
    defaults->SetTypeID(COrvaneDefs::TYPE_ID);
    const int saved = defaults->Save(&archive);
    defaults->Release();
    return saved;
}

int COrvaneDefsTypeList::LoadAll(CSaveArchive& archive)
{
    if (LoadGlobalDefs(&archive) == 0 || archive.HasError()) {
        EchoDebugMessage("ERROR: COrvaneDefsTypeList::LoadAll: the global constants record could not be read");
        return 0;
    }
    return 1;
}

int COrvaneDefsTypeList::FinishLoading(EDataDefFinishPass pass)
{
    COrvaneDefs* defs = GetGlobalDefs();
    if (pass != DATADEF_FINISH_MAIN || defs == nullptr) {
        return 1;
    }
    return defs->OnEndLoadData();
}

void COrvaneDefsTypeList::BeginReplace()
{
    if (m_Replacing) {
        return;
    }
    m_Replacing = true;
    m_SetAside = GetGlobalDefs();
    if (m_SetAside == nullptr) {
        return;
    }
    // Kept by reference, not by a copy of its binary form: writing the
    // record out cost a tenth of a load from the image.
    m_SetAside->AddRef();
    // The load that follows makes a fresh record, as reading XML does.
    ReleaseGlobalDefs();
}

void COrvaneDefsTypeList::CommitReplace()
{
    if (!m_Replacing) {
        return;
    }
    m_Replacing = false;
    if (m_SetAside != nullptr) {
        m_SetAside->Release();
        m_SetAside = nullptr;
    }
}

void COrvaneDefsTypeList::RollbackReplace()
{
    if (!m_Replacing) {
        return;
    }
    m_Replacing = false;
    // Whatever the load made goes; with nothing set aside there was no
    // record before, and there is none again.
    RestoreGlobalDefs(m_SetAside);
    if (m_SetAside != nullptr) {
        m_SetAside->Release();
        m_SetAside = nullptr;
    }
}

size_t COrvaneDefsTypeList::GetCount() const
{
    return GetGlobalDefs() != nullptr ? 1 : 0;
}

void COrvaneDefsTypeList::CollectDefinitions(std::vector<CDataDefObject*>& out) const
{
    if (COrvaneDefs* defs = GetGlobalDefs()) {
        out.push_back(defs);
    }
}
