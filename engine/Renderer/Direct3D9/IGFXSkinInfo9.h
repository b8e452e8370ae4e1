#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"

class CSkinInfo;

// A skin-information object's native face, answered for GFXIID_SKIN_INFO9.
class IGFXSkinInfo9 : public ICoreUnknown
{
public:
    virtual SmartPtr<CSkinInfo> GetNativeSkinInfo() = 0;
};
