#pragma once

#include <string>

struct SSocialPostingSettings;
enum class ESocialResult;

// The shell's side of social posting: makes the one social-network service,
// configured from the user's settings (signed out for good without them),
// with its state file in the user folder, and turns the service's results
// into the processes that carry them to the posting windows.
void StartShellSocialPosting(const SSocialPostingSettings& settings, const std::string& userFolder);
void StopShellSocialPosting();
// Main thread, from the service's Update.
void OnShellSocialResult(ESocialResult result);
