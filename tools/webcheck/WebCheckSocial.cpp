/*
 * Drives a CFacebookService through a sign-in and an optional photo post on simulated frames,
 * printing each step as text. The service's result handler writes into local variables of
 * RunWebCheckSocial, and the stop tests handed to RunFrames read them before each frame.
 * Addresses, time-out and store file are set before the sign-in starts, and the upload is asked
 * for only after the sign-in's frames are over.
 */
#include "tools/webcheck/WebCheckSocial.h"

#include "game/Shell/SocialPostingSettings.h"
#include "game/platform/FacebookService.h"

#include <cstdio>
#include <optional>

namespace
{
constexpr float FRAME_SECONDS = 0.05f;
// Frames run on after a refusal or time-out, to show that nothing more is asked.
constexpr uint32_t FRAMES_AFTER_END = 60;

const char* NameOf(ESocialResult result)
{
    switch (result) {
    case ESocialResult::SIGNED_IN: return "SIGNED_IN";
    case ESocialResult::REFUSED: return "REFUSED";
    case ESocialResult::TIMED_OUT: return "TIMED_OUT";
    case ESocialResult::POST_FAILED: return "POST_FAILED";
    case ESocialResult::POSTED: return "POSTED";
    }
    // Reached by a value outside the listed results; the switch has no default, so a compiler can
    // warn when a new enumerator is left out.
    return "?";
}

// The page's path and the names of its query's fields: the values hold the
// sign-in's state.
void PrintBrowserPage(const std::string& url)
{
    const size_t question = url.find('?');
    // The search starts behind the "//" of the scheme, so it finds the slash that opens the path.
    // With "/dialog/oauth?a=1&b=2" after the host, the line reads "browser /dialog/oauth
    // keys=a,b".
    const size_t pathStart = url.find('/', url.find("//") + 2);
    std::string keys;
    // Without a query this is npos: the loop is skipped and the whole rest of the address is
    // printed as the path.
    size_t pos = question;
    while (pos != std::string::npos) {
        const size_t equals = url.find('=', pos + 1);
        keys += (keys.empty() ? "" : ",") + url.substr(pos + 1, equals - pos - 1);
        pos = url.find('&', equals);
    }
    std::printf("browser %s keys=%s\n", url.substr(pathStart, question - pathStart).c_str(), keys.c_str());
}

// Runs frames until the stop test holds or the frames run out; each frame
// waits for the web worker when a request is out, as a real frame would not.
void RunFrames(CFacebookService& service, uint32_t frames, const SWebCheckOptions& options,
               int32_t& lastState, const std::function<bool()>& done)
{
    for (uint32_t frame = 0; frame < frames && !done(); ++frame) {
        if (!service.IsIdle()) {
            // Waits a second longer than the request's own time-out, leaving the request room to
            // end by itself first.
            service.WaitForRequests(options.timeoutMs + 1000);
        }
        service.Update(FRAME_SECONDS);
        // The last state belongs to the caller and is carried from one run of frames to the next,
        // so a state is printed once and not again when the upload's frames begin.
        if (service.GetState() != lastState) {
            lastState = service.GetState();
            std::printf("state %d\n", int(lastState));
        }
    }
}
} // namespace

int RunWebCheckSocial(const SWebCheckOptions& options)
{
    const SSocialPostingSettings settings = LoadSocialPostingSettings(options.settingsFile);
    CFacebookService service;
    std::optional<ESocialResult> last;
    bool ended = false;
    service.SetResultHandler([&](ESocialResult result) {
        std::printf("result %s\n", NameOf(result));
        last = result;
        // Latches on the two results that end a sign-in; a failed post is left to the upload's own
        // test.
        ended = ended || result == ESocialResult::REFUSED || result == ESocialResult::TIMED_OUT;
    });
    service.SetBrowserOpener([](const std::string& url) {
        PrintBrowserPage(url);
        return true;
    });
    service.SetRequestTimeoutMs(options.timeoutMs);
    if (settings.IsComplete()) {
        const std::string& base = options.url;
        service.Configure(base + "/fbauth/getguid.aspx", base + "/fbauth/savedata.aspx", base + "/fbauth/getauth.aspx",
                          SOCIAL_POSTING_FIRST_TEXT, SOCIAL_POSTING_SECOND_TEXT, settings.applicationId,
                          settings.secret, SOCIAL_POSTING_PRODUCT);
        service.SetGraphAddresses(base + "/graph", base);
        service.SetStoreFile(options.storeFile);
    }
    std::printf("configured %d\n", service.IsConfigured() ? 1 : 0);
    int32_t lastState = service.GetState();
    std::printf("state %d\n", int(lastState));

    service.StartSignIn();
    // The default 20 seconds at 0.05 each give 400 frames. The upload gets the same number again,
    // so a run can take twice that.
    const uint32_t frames = uint32_t(float(options.seconds) / FRAME_SECONDS);
    // With incomplete settings the service stays unconfigured, and this test then holds before the
    // first frame.
    RunFrames(service, frames, options, lastState, [&] {
        return ended || last == ESocialResult::SIGNED_IN || !service.IsConfigured();
    });
    if (ended) {
        RunFrames(service, FRAMES_AFTER_END, options, lastState, [] { return false; });
    }
    bool ok = service.GetState() == 3;
    if (!options.imageFile.empty()) {
        // Clears the sign-in's result, which would otherwise satisfy the stop test below before a
        // single upload frame had run.
        last.reset();
        service.StartPhotoUpload(options.imageFile, options.message);
        RunFrames(service, frames, options, lastState, [&] { return last.has_value(); });
        // The sign-in's outcome was taken before the upload and still counts: a post can't turn a
        // failed sign-in into success.
        ok = ok && last == ESocialResult::POSTED;
    }
    std::printf("final state %d\n", int(service.GetState()));
    return ok ? 0 : 1;
}
