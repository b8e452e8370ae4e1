#pragma once

#include <string>

class PostToFacebookWnd;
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
// The post window's Post without a sign-in: signs in (the browser only when
// no stored token will do), opens the sign-in popup and makes the window the
// popup's waiting window, which shows again when the popup closes. Signed in
// already, or with no service to sign in to, the window shows again at once.
void PostOrSignIn(PostToFacebookWnd* window);
