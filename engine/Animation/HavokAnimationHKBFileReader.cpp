/*
 * Loads one packfile in the constructor and hands it out by counted reference. A constructor has
 * no return value to fail with, so the pointer member carries the outcome: it is set only after a
 * successful load and stays null otherwise.
 */
#include "engine/Animation/HavokAnimationHKBFileReader.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Core/DebugLog.h"
#include "platform/anim/HkbFile.h"

#include <new>

CHavokAnimationHKBFileReader::CHavokAnimationHKBFileReader(const std::string& path) : m_Path(path)
{
    auto* packfile = new (std::nothrow) platform::anim::CHkbPackfile;
    if (packfile == nullptr) {
        EchoDebugMessage("ERROR Failed to allocate hkBinaryPackfileReader");
        return;
    }
    if (!packfile->Load(path)) {
        EchoDebugMessage("ERROR (CHavokAnimationCore: Failed to load file: %s", path.c_str());
        EchoDebugMessage("ERROR: %s: %s", path.c_str(), packfile->GetError().c_str());
        // Drops the constructor's own reference, since the destructor only releases what reached
        // m_Packfile. The error text is read before this, while the packfile still exists.
        packfile->RemoveReference();
        return;
    }
    // The update runs only when the version check fails. An update that fails is just a warning,
    // and the file is still kept.
    if (!packfile->IsCurrentVersion() && !packfile->UpdateToCurrentVersion()) {
        EchoDebugMessage("WARNING (CHavokAnimationCore): Could not update %s to current version.", path.c_str());
    }
    m_Packfile = packfile;
}

CHavokAnimationHKBFileReader::~CHavokAnimationHKBFileReader()
{
    platform::anim::RemoveAnimReference(m_Packfile);
}

bool CHavokAnimationHKBFileReader::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == ANIMIID_HKB_FILE_READER) {
        *out = static_cast<IAnimationHKBFileReader*>(this);
    } else if (interfaceId == ANIMIID_HAVOK_HKB_FILE_READER) {
        *out = static_cast<IHavokAnimationHKBFileReader*>(this);
    } else {
        *out = nullptr;
        return false;
    }
    AddRef();
    return true;
}

platform::anim::CHkbPackfile* CHavokAnimationHKBFileReader::GetHavokObject()
{
    return platform::anim::AddAnimReference(m_Packfile);
}
