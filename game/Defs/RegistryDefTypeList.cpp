#include "game/Defs/RegistryDefTypeList.h"

CRegistryDefTypeList::CRegistryDefTypeList(const SRegistryDefCalls& calls)
    : m_Calls(calls)
{
}

CDataDefObject* CRegistryDefTypeList::Obtain(const char* name)
{
    return m_Calls.obtain(name);
}

int CRegistryDefTypeList::SaveAll(CSaveArchive& archive)
{
    m_Calls.saveAll(&archive);
    return 1;
}

int CRegistryDefTypeList::LoadAll(CSaveArchive& archive)
{
    return m_Calls.loadAll(&archive);
}

void CRegistryDefTypeList::ClearPass()
{
    m_Calls.resetAll();
}

void CRegistryDefTypeList::DestroyPass()
{
    m_Calls.destroyAll();
}

int CRegistryDefTypeList::FinishLoading(EDataDefFinishPass pass)
{
    // Registries whose definitions technologies unlock (improvement, item and
    // unit types, treaties, groupings, qualities) link them in their own
    // technology-bonus pass; a plain registry only finishes loading.
    if (pass == DATADEF_FINISH_MAIN) {
        m_Calls.endLoad();
    }
    return 1;
}
