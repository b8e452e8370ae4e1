#pragma once

#include "engine/Animation/IAnimationHKBFileReader.h"
#include "engine/Core/CoreUnknownImpl.h"

#include <string>

// Opens one animation file and holds the kit's loaded file, which owns every
// kit object read from it. The object always exists after construction; a
// file that cannot be loaded (missing, unreadable or refused by the
// format's checks) leaves it without a loaded file, logged with an "ERROR "
// line that names the path and the reason. A file of an older version of
// ours is brought up to the current one; a version that differs only in
// letter case is taken as current.
//
// Threads: made and used on the loading thread.
class CHavokAnimationHKBFileReader : public CCoreUnknownImpl<IAnimationHKBFileReader, IHavokAnimationHKBFileReader>
{
public:
    explicit CHavokAnimationHKBFileReader(const std::string& path);

    // Ids 126 and 120.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    const char* GetFileName() const override { return m_Path.c_str(); }
    platform::anim::CHkbPackfile* GetHavokObject() override;

protected:
    ~CHavokAnimationHKBFileReader() override;

private:
    platform::anim::CHkbPackfile* m_Packfile = nullptr;   // one kit reference; null after a failed load
    std::string m_Path;
};
