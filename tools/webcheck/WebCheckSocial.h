#pragma once

#include <cstdint>
#include <string>

struct SWebCheckOptions
{
    std::string url;
    std::string body;
    std::string settingsFile;
    std::string storeFile;
    std::string imageFile;
    std::string message = "Sent by webcheck";
    bool acceptAnyStatus = false;
    uint32_t timeoutMs = 30000;
    uint32_t seconds = 20;   // of simulated frames the sign-in may take
};

// Signs in with the service's addresses under options.url (the operator's
// "/fbauth/..." pages, the Graph interface under "/graph", the dialog under
// "/dialog/oauth") and the application id and secret of the settings file, on
// 50 ms frames; the browser is not opened, its page printed. Prints each
// state change and result; 0 when signed in (and posted, with an image).
int RunWebCheckSocial(const SWebCheckOptions& options);
