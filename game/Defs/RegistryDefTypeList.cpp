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
    // TODO: the technology-bonus pass links the definitions to the techs
    // that unlock them or that they grant bonuses to, once technologies exist.
    if (pass == DATADEF_FINISH_MAIN) {
        m_Calls.endLoad();
    }
    return 1;
}
