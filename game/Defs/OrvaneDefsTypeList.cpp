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
    m_SetAsideForm.clear();
    if (m_SetAside == nullptr) {
        return;
    }
    m_SetAside->AddRef();
    CSaveArchive copy("OrvaneDefs set aside", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    if (m_SetAside->Save(&copy) != 0 && copy.GetBuffer(&bytes, &length) != 0) {
        m_SetAsideForm.assign(bytes, bytes + length);
    }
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
    m_SetAsideForm.clear();
}

void COrvaneDefsTypeList::RollbackReplace()
{
    if (!m_Replacing) {
        return;
    }
    m_Replacing = false;
    ReleaseGlobalDefs();
    if (m_SetAside != nullptr && !m_SetAsideForm.empty()) {
        CSaveArchive copy("OrvaneDefs set aside", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
        if (copy.OpenFromMemory(m_SetAsideForm.data(), m_SetAsideForm.size(), 0, 1) == 0 ||
            LoadGlobalDefs(&copy) == 0) {
            EchoDebugMessage("ERROR: COrvaneDefsTypeList: the global constants record could not be restored");
            ReleaseGlobalDefs();
        } else if (COrvaneDefs* restored = GetGlobalDefs()) {
            // The record set aside had been through its end-of-load step;
            // its copy must be as ready for use.
            restored->OnEndLoadData();
        }
    }
    if (m_SetAside != nullptr) {
        m_SetAside->Release();
        m_SetAside = nullptr;
    }
    m_SetAsideForm.clear();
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
