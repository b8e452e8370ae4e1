#pragma once

#include "platform/os/HResult.h"

#include <string>

// Rebuilds the definition image by running the builder program "DataZip"
// found in builderFolder, as the game does at start-up unless told not to.
// The builder works on the working folder it inherits (the install folder).
// While the builder runs, pumpOneMessage (may be null) is called every 30 ms
// so that the window stays responsive.
//
// S_OK when the builder exited with 0. E_FAIL when it is missing
// ("CalcCreateDataZipFile FAILED: could not find %s"), cannot be started
// ("Failed to create process: %s") or exits with another code
// ("ERROR: %s returned an error code: %d").
//
// Threads: the game thread.
HRESULT CalcCreateDataZipFile(const std::string& builderFolder, void (*pumpOneMessage)());
