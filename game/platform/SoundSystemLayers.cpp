// The layered-music operations of the sound system: one stream a playing
// layer, keyed by the layer's file name, each fading by 0.01 a tick towards
// the level its group gives it; a group's intro layers play once and their
// end starts its main layers.
#include "game/platform/SoundSystem.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/platform/MusicLayer.h"
#include "game/platform/MusicLayerGroup.h"
#include "game/platform/MusicLayerGroupManager.h"
#include "game/platform/MusicLayerInfo.h"

#include <algorithm>
#include <new>

namespace
{
// The change in level for one call of UpdateLayerFades: going from 0.2 to 0.5 takes about thirty
// calls.
constexpr float LAYER_FADE_STEP = 0.01f;
constexpr float LAYER_PAN_CENTRE = 0.5f;

// Empty when there is no manager, when the name is null or when no group has that name, so callers
// need just one test.
SmartPtr<CMusicLayerGroup> FindLayerGroup(const char* name)
{
    SmartPtr<CMusicLayerGroup> group;
    if (CMusicLayerGroupManager* manager = GetMusicLayerGroupManager(); manager != nullptr && name != nullptr) {
        group.Attach(manager->FindGroup(name));
    }
    return group;
}

SmartPtr<CMusicLayer> LayerAt(const CMusicLayerGroup& group, bool intro, int32_t index)
{
    SmartPtr<CMusicLayer> layer;
    layer.Attach(intro ? group.GetIntroLayer(index) : group.GetMainLayer(index));
    return layer;
}
// Whether any layer of the group names a file among the sound files.
bool HasPlayableLayer(const CSoundSystem& system, const CMusicLayerGroup& group)
{
    for (const bool intros : {true, false}) {
        const int32_t count = intros ? group.GetIntroLayerCount() : group.GetMainLayerCount();
        for (int32_t index = 0; index < count; ++index) {
            SmartPtr<CMusicLayer> layer = LayerAt(group, intros, index);
            if (layer && system.FindSoundFile(layer->GetFileName().c_str(), nullptr) != nullptr) {
                return true;
            }
        }
    }
    return false;
}
} // namespace

// Starts the intro layers and records the main layers as a follow-up, or starts the main layers at
// once when the group has no intros. Returns 1 for a known group with a playable file, even when
// muting keeps its layers from starting.
int32_t CSoundSystem::PlayLayeredMusicGroup(const char* name, int32_t loopCount)
{
    SmartPtr<CMusicLayerGroup> group = FindLayerGroup(name);
    if (!group) {
        return 0;
    }
    // A group none of whose files is among the sound files would fade out
    // what plays and put nothing in its place, and report that as played.
    if (!HasPlayableLayer(*this, *group)) {
        EchoDebugMessage("WARNING: CSoundSystem: no layer file of music group %s is among the sound files", name);
        return 0;
    }
    // A newer group takes over: the follow-up an older group left pending
    // would otherwise start that group's main layers over this one.
    m_PendingGroup.clear();
    m_PendingLoopCount = -1;
    if (group->GetIntroLayerCount() > 0) {
        // Intros get a loop count of 1 whatever the caller asked for, because the follow-up
        // depends on their streams finishing. The caller's count is kept for the main layers.
        const int32_t played = PlayLayeredMusicGroupLayers(name, 1, 1);
        bool introStarted = false;
        for (int32_t i = 0; played != 0 && i < group->GetIntroLayerCount() && !introStarted; ++i) {
            SmartPtr<CMusicLayer> layer = LayerAt(*group, true, i);
            const CMusicLayerInfo* entry = layer ? FindPlayingLayer(layer->GetFileName()) : nullptr;
            introStarted = entry != nullptr && entry->GetStream() != nullptr;
        }
        if (introStarted) {
            // The follow-up waits for an intro's end; only a started intro
            // can end, so without one nothing is recorded (muted or disabled
            // layered music would otherwise count as playing for ever).
            m_PendingGroup = name;
            // The name and the count together mark a follow-up: an empty name or a count of -1
            // means that none is waiting.
            m_PendingLoopCount = loopCount;
        } else if (played != 0) {
            // The intros could not start (their files are missing): the main
            // layers follow at once rather than never.
            PlayLayeredMusicGroupLayers(name, 0, loopCount);
        }
    } else {
        PlayLayeredMusicGroupLayers(name, 0, loopCount);
    }
    return 1;
}

// Crossfades to one half of a group, its intros or its main layers. It only sets directions and
// opens streams; UpdateLayerFades then moves the volumes. Each return of 0 comes before any layer
// is touched, so the layers playing then carry on unchanged. A layer that cannot be found or
// opened is skipped and the result is still 1.
int32_t CSoundSystem::PlayLayeredMusicGroupLayers(const char* name, int32_t intro, int32_t loopCount)
{
    if (m_Unavailable != 0 || m_LayeredMusicMuted != 0 || m_LayeredMusicDisabled != 0 || name == nullptr ||
        GetMusicLayerGroupManager() == nullptr) {
        return 0;
    }
    OpenDigitalDriver();
    if (m_Unavailable != 0 || m_Driver == nullptr) {
        return 0;
    }
    SmartPtr<CMusicLayerGroup> group = FindLayerGroup(name);
    if (!group) {
        return 0;
    }
    // Whatever the group names again turns back below; the rest fades away.
    for (auto& [fileName, entry] : m_PlayingLayers) {
        entry->SetFadeState(CMusicLayerInfo::FADE_OUT);
        entry->SetTargetLevel(0.0f);
    }
    const bool intros = intro != 0;
    const int32_t count = intros ? group->GetIntroLayerCount() : group->GetMainLayerCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CMusicLayer> layer = LayerAt(*group, intros, index);
        if (!layer) {
            EchoDebugMessage("Could not find music layer with index:%d in music group: %s", index, name);
            continue;
        }
        uint32_t category = 0;
        const char* path = FindSoundFile(layer->GetFileName().c_str(), &category);
        if (path == nullptr) {
            EchoDebugMessage("Could not find music file name for layer with index:%d in music group: %s", index,
                             name);
            continue;
        }
        // The group's volume becomes a target between 0 and 1, so 1.4 is taken as 1.0.
        const float volume = std::clamp(layer->GetVolume(), 0.0f, 1.0f);
        if (CMusicLayerInfo* playing = FindPlayingLayer(layer->GetFileName())) {
            // Wanted again: it only changes direction, never restarts while
            // it plays.
            playing->SetTargetLevel(volume);
            // A layer at level 0.6 that is now wanted at 0.3 fades down and stops at 0.3, while
            // one at 0.2 fades up to it. At an equal level the state is FADE_OUT, but the target
            // holds the level where it is.
            playing->SetFadeState(volume > playing->GetLevel() ? CMusicLayerInfo::FADE_IN
                                                               : CMusicLayerInfo::FADE_OUT);
            platform::HSoundStream stream = playing->GetStream();
            if (stream != nullptr && m_Library->StreamStatus(stream) != platform::SOUND_STATUS_PLAYING) {
                // A paused stream goes on from where it stopped. In any other state that is not
                // playing, such as finished, it is started again with the new loop count. A stream
                // that is still playing keeps its old count.
                if (m_Library->StreamStatus(stream) == platform::SOUND_STATUS_STOPPED) {
                    m_Library->ResumeSample(m_Library->StreamSampleHandle(stream));
                } else {
                    m_Library->SetStreamLoopCount(stream, loopCount);
                    m_Library->StartStream(stream);
                }
            }
            continue;
        }
        // The entry gets a layer of its own, holding the file name and the minimum volume, so the
        // layer owned by the group is not changed from here.
        SmartPtr<CMusicLayer> privateLayer(new (std::nothrow) CMusicLayer());
        SmartPtr<CMusicLayerInfo> entry(new (std::nothrow) CMusicLayerInfo());
        if (!privateLayer || !entry) {
            EchoDebugMessage("ERROR: CSoundSystem: out of memory for music layer '%s'", layer->GetFileName().c_str());
            continue;
        }
        privateLayer->SetFileName(layer->GetFileName().c_str());
        privateLayer->SetVolume(CMusicLayer::MIN_VOLUME);
        entry->SetLayer(privateLayer.Get());
        entry->SetFadeState(CMusicLayerInfo::FADE_IN);
        entry->SetTargetLevel(volume);
        platform::HSoundStream stream = m_Library->OpenStream(m_Driver, path, 0);
        // The entry is not in the map yet, so leaving now lets the smart pointers free it and its
        // layer.
        if (stream == nullptr) {
            LogLibraryError();
            continue;
        }
        entry->SetStream(stream);
        m_Library->SetStreamLoopCount(stream, loopCount);
        // The volume is lowered before the stream starts; otherwise the layer would be heard at
        // another volume until the first fade step.
        m_Library->SetSampleVolumePan(m_Library->StreamSampleHandle(stream), CMusicLayer::MIN_VOLUME,
                                      LAYER_PAN_CENTRE);
        m_Library->StartStream(stream);
        // The map stores plain pointers, so it needs a reference of its own that outlasts the
        // smart pointer. Whoever takes an entry out of the map must call Release once, as
        // UpdateLayerFades, UpdateFinishedIntros and CloseAllLayers do.
        entry->AddRef();
        m_PlayingLayers[layer->GetFileName()] = entry.Get();
    }
    // Ordinary music that is playing gives way to the layers by fading out.
    if (m_MusicStream != nullptr && m_Library->StreamStatus(m_MusicStream) == platform::SOUND_STATUS_PLAYING) {
        SetMusicFadeOut(1);
    }
    return 1;
}

// Decides what UpdateLayerFades does with the group's layers once they are silent: nonzero closes
// them, zero keeps them paused for a later return. Only layers in the map at this moment are
// changed, so the call has to follow the one that starts them.
void CSoundSystem::SetGroupCloseOnFadeOut(const char* name, int32_t flag)
{
    if (m_LayeredMusicMuted != 0 || m_LayeredMusicDisabled != 0) {
        return;
    }
    SmartPtr<CMusicLayerGroup> group = FindLayerGroup(name);
    if (!group) {
        return;
    }
    for (const bool intros : {true, false}) {
        const int32_t count = intros ? group->GetIntroLayerCount() : group->GetMainLayerCount();
        for (int32_t index = 0; index < count; ++index) {
            SmartPtr<CMusicLayer> layer = LayerAt(*group, intros, index);
            if (CMusicLayerInfo* entry = layer ? FindPlayingLayer(layer->GetFileName()) : nullptr) {
                entry->SetCloseWhenSilent(flag);
            }
        }
    }
}

void CSoundSystem::FadeOutAllLayers()
{
    // A waiting follow-up counts as playing here, so it is cancelled even when no stream sounds.
    if (IsLayeredMusicPlaying() == 0) {
        return;
    }
    // Layered music gives way as a whole: main layers following an intro
    // would start over the music that faded it out, and an intro closed
    // silent would leave the follow-up waiting for ever.
    m_PendingGroup.clear();
    m_PendingLoopCount = -1;
    for (auto& [fileName, entry] : m_PlayingLayers) {
        entry->SetFadeState(CMusicLayerInfo::FADE_OUT);
        entry->SetTargetLevel(0.0f);
    }
}

// Stops the streams but leaves fade states, levels and the follow-up alone, so ResumeLayers can
// carry on from them.
void CSoundSystem::PauseLayers()
{
    for (auto& [fileName, entry] : m_PlayingLayers) {
        if (entry->GetStream() != nullptr) {
            m_Library->StopSample(m_Library->StreamSampleHandle(entry->GetStream()));
        }
    }
}

// Resumes every open stream, including one that a finished fade had paused. The volume is set
// first, so a change made during the pause is heard from the start: level 0.5 at a music volume of
// 0.8 gives 0.4.
void CSoundSystem::ResumeLayers()
{
    for (auto& [fileName, entry] : m_PlayingLayers) {
        if (entry->GetStream() == nullptr) {
            continue;
        }
        platform::HSoundSample sample = m_Library->StreamSampleHandle(entry->GetStream());
        m_Library->SetSampleVolumePan(sample, entry->GetLevel() * m_LayeredMusicVolume, LAYER_PAN_CENTRE);
        m_Library->ResumeSample(sample);
    }
}

void CSoundSystem::ResumeStoppedLayers()
{
    if (m_LayeredMusicMuted != 0) {
        return;
    }
    for (auto& [fileName, entry] : m_PlayingLayers) {
        platform::HSoundStream stream = entry->GetStream();
        // Only a stopped stream is resumed; a finished one is left for UpdateFinishedIntros to
        // close.
        if (stream != nullptr && m_Library->StreamStatus(stream) == platform::SOUND_STATUS_STOPPED) {
            m_Library->ResumeSample(m_Library->StreamSampleHandle(stream));
        }
    }
}

// Taken before a pause, this list lets ResumeLayersNamed bring back just the layers that were
// sounding and leave those already paused by a fade silent. It holds names, not entries, since an
// entry may be closed and released in between.
void CSoundSystem::CollectPlayingLayers(std::vector<std::string>& fileNames) const
{
    fileNames.clear();
    for (const auto& [fileName, entry] : m_PlayingLayers) {
        if (entry->GetStream() != nullptr &&
            m_Library->StreamStatus(entry->GetStream()) == platform::SOUND_STATUS_PLAYING) {
            fileNames.push_back(fileName);
        }
    }
}

void CSoundSystem::ResumeLayersNamed(const std::vector<std::string>& fileNames)
{
    if (m_LayeredMusicMuted != 0) {
        return;
    }
    // A layer closed since then is gone from the map and skipped.
    for (const std::string& fileName : fileNames) {
        const CMusicLayerInfo* entry = FindPlayingLayer(fileName);
        platform::HSoundStream stream = entry != nullptr ? entry->GetStream() : nullptr;
        if (stream != nullptr && m_Library->StreamStatus(stream) == platform::SOUND_STATUS_STOPPED) {
            m_Library->ResumeSample(m_Library->StreamSampleHandle(stream));
        }
    }
}

void CSoundSystem::ApplyLayeredMusicVolume()
{
    for (auto& [fileName, entry] : m_PlayingLayers) {
        if (entry->GetStream() != nullptr) {
            m_Library->SetSampleVolumePan(m_Library->StreamSampleHandle(entry->GetStream()),
                                          entry->GetLevel() * m_LayeredMusicVolume, LAYER_PAN_CENTRE);
        }
    }
}

// Moves each layer one step towards its target. The iterator advances by hand because a silent
// layer may be erased on the way.
void CSoundSystem::UpdateLayerFades()
{
    for (auto it = m_PlayingLayers.begin(); it != m_PlayingLayers.end();) {
        CMusicLayerInfo* entry = it->second;
        platform::HSoundStream stream = entry->GetStream();
        if (entry->GetFadeState() == CMusicLayerInfo::FADE_IN) {
            // Both limits apply after the step, so the level cannot overshoot: 0.495 with a target
            // of 0.5 becomes 0.505 and is cut to 0.5. If the music volume has dropped below the
            // level, the level comes down to it at once.
            float level = entry->GetLevel() + LAYER_FADE_STEP;
            level = std::min(level, m_LayeredMusicVolume);
            level = std::min(level, entry->GetTargetLevel());
            if (stream != nullptr) {
                m_Library->SetSampleVolumePan(m_Library->StreamSampleHandle(stream), level, LAYER_PAN_CENTRE);
                entry->SetLevel(level);
            }
        } else if (entry->GetFadeState() == CMusicLayerInfo::FADE_OUT) {
            // The target is the floor here: 0.305 with a target of 0.3 becomes 0.3, not 0.295.
            float level = std::max(entry->GetLevel() - LAYER_FADE_STEP, 0.0f);
            level = std::max(level, entry->GetTargetLevel());
            platform::HSoundSample sample = stream != nullptr ? m_Library->StreamSampleHandle(stream) : nullptr;
            if (sample != nullptr) {
                // The level is not stored on this branch. The entry keeps its last audible level,
                // each later call lands here again, and a new fade-in starts from that level.
                if (level < CMusicLayer::MIN_VOLUME) {
                    // A layer kept for later is paused once, not every tick.
                    if (m_Library->SampleStatus(sample) == platform::SOUND_STATUS_PLAYING) {
                        m_Library->StopSample(sample);
                    }
                    // The entry leaves the map before Release, which may destroy it, so it must
                    // not be used afterwards. The erase already returned the next position, hence
                    // the continue past the increment.
                    if (entry->GetCloseWhenSilent() != 0) {
                        m_Library->CloseStream(stream);
                        entry->SetStream(nullptr);
                        entry->SetLayer(nullptr);
                        it = m_PlayingLayers.erase(it);
                        entry->Release();
                        continue;
                    }
                } else {
                    // Capped like a fade-in, so a layer fading out never
                    // sounds above the layered-music volume.
                    m_Library->SetSampleVolumePan(sample, std::min(level, m_LayeredMusicVolume), LAYER_PAN_CENTRE);
                    // The stored level is the uncapped one. With a level of 0.9 and a music volume
                    // of 0.6 the layer sounds at 0.6 until its level has fallen below that.
                    entry->SetLevel(level);
                }
            }
        }
        ++it;
    }
}

// Closes every stream that has reached its end, main layers as well as intros, then starts the
// follow-up if one is waiting. The first stream to finish triggers it; intros still playing are
// faded out by the call that starts the main layers.
void CSoundSystem::UpdateFinishedIntros()
{
    int32_t finished = 0;
    for (auto it = m_PlayingLayers.begin(); it != m_PlayingLayers.end();) {
        CMusicLayerInfo* entry = it->second;
        platform::HSoundStream stream = entry->GetStream();
        if (stream == nullptr || m_Library->StreamStatus(stream) != platform::SOUND_STATUS_FINISHED) {
            ++it;
            continue;
        }
        m_Library->StopSample(m_Library->StreamSampleHandle(stream));
        m_Library->CloseStream(stream);
        entry->SetStream(nullptr);
        entry->SetLayer(nullptr);
        it = m_PlayingLayers.erase(it);
        entry->Release();
        ++finished;
    }
    if (finished > 0 && !m_PendingGroup.empty() && m_PendingLoopCount != -1) {
        // The name is copied because the member is cleared before the call. Clearing it makes the
        // follow-up start once, even if another intro ends later. This runs after the loop, so the
        // map does not grow while it is being walked.
        const std::string group = m_PendingGroup;
        const int32_t loopCount = m_PendingLoopCount;
        m_PendingGroup.clear();
        m_PendingLoopCount = -1;
        PlayLayeredMusicGroupLayers(group.c_str(), 0, loopCount);
    }
}

// Cuts the layers off without a fade and gives back the map's references. The pointers left in the
// map may be dangling until the clear below, so nothing may read them in between. A waiting
// follow-up is not cancelled here.
void CSoundSystem::CloseAllLayers()
{
    for (auto& [fileName, entry] : m_PlayingLayers) {
        if (platform::HSoundStream stream = entry->GetStream()) {
            m_Library->StopSample(m_Library->StreamSampleHandle(stream));
            m_Library->CloseStream(stream);
            entry->SetStream(nullptr);
        }
        entry->SetLayer(nullptr);
        entry->Release();
    }
    m_PlayingLayers.clear();
}

// Also returns 1 while main layers wait for an intro, which covers the gap between the intro's end
// and their start.
int32_t CSoundSystem::IsLayeredMusicPlaying() const
{
    if (!m_PendingGroup.empty() && m_PendingLoopCount != -1) {
        return 1;
    }
    return IsLayerStreamPlaying();
}

// Looks at the streams alone: paused and finished layers do not count, nor does a waiting
// follow-up.
int32_t CSoundSystem::IsLayerStreamPlaying() const
{
    for (const auto& [fileName, entry] : m_PlayingLayers) {
        if (entry->GetStream() != nullptr &&
            m_Library->StreamStatus(entry->GetStream()) == platform::SOUND_STATUS_PLAYING) {
            return 1;
        }
    }
    return 0;
}
