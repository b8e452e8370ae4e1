/*
 * Plays, stops and releases the one sound a source can hold, and places the listener. A play goes
 * from name to file and category, then to a sample and a file image kept in the source; a failure
 * after the sample is taken leaves the source idle. m_Emitters lists the sources that hold a
 * sample, and m_OrphanedSounds takes over the sounds of sources destroyed on another thread.
 * m_EmitterLock guards both lists and is not held across library calls.
 */
#include "game/platform/SoundSystem.h"

#include "engine/Core/DebugLog.h"
#include "game/platform/SoundSystemEmitter.h"

#include <algorithm>

// Returns 1 when the sound starts or is already playing, else 0. A refusal up to the end of the
// category switch leaves the source untouched, so whatever it was playing goes on.
int32_t CSoundSystem::PlayOnEmitter(CSoundSystemEmitter& source, const char* name, int32_t loopCount)
{
    if (loopCount == 0) {
        loopCount = 3;
    }
    if (name == nullptr) {
        return 0;
    }
    uint32_t category = 0;
    const char* found = FindSoundFile(name, &category);
    if (found == nullptr) {
        return 0;
    }
    const std::string path = found;
    // Each category at its own volume: a positional effect is an effect, a
    // positional music file is music.
    float volume = m_SoundEffectsVolume;
    switch (category) {
    case SOUND_FORMAT_EFFECT:
        if (m_SoundEffectsDisabled != 0 || m_SoundEffectsMuted != 0) {
            return 0;
        }
        break;
    case SOUND_FORMAT_MUSIC:
        if (m_MusicMuted != 0 || m_MusicDisabled != 0) {
            return 0;
        }
        volume = m_MusicVolume;
        break;
    case SOUND_FORMAT_EVENT_MUSIC:
        if (m_EventMusicMuted != 0 || m_EventMusicDisabled != 0) {
            return 0;
        }
        volume = m_EventMusicVolume;
        break;
    default:
        DebugMessage("Attempted to play unknown format");
        return 0;
    }

    // The sample of an earlier play is reused. The same name still playing counts as success and
    // does not restart; another sound is ended before its image is freed, because the library
    // reads the image while it plays.
    if (source.m_Sample != nullptr) {
        if (m_Library->SampleStatus(source.m_Sample) == platform::SOUND_STATUS_PLAYING) {
            if (source.m_Name == name) {
                return 1;
            }
            m_Library->EndSample(source.m_Sample);
            source.m_Name.clear();
        }
        if (source.m_Image != nullptr) {
            m_Library->MemFreeLock(source.m_Image);
            source.m_Image = nullptr;
        }
    } else {
        source.m_Sample = AllocateSample();
        if (source.m_Sample == nullptr) {
            // An unavailable system has logged its driver failure already.
            if (m_Unavailable == 0) {
                LogLibraryError();
            }
            return 0;
        }
        // From here on AdoptOrphanedEmitterSound can find the source. The lock must end with this
        // block: DropEmitterSample below reaches ForgetEmitter, which takes the same non-recursive
        // mutex.
        std::lock_guard<std::mutex> hold(m_EmitterLock);
        m_Emitters.push_back(&source);
    }

    source.m_Image = m_Library->FileRead(path.c_str());
    if (source.m_Image == nullptr) {
        LogLibraryError();
        DropEmitterSample(source);
        return 0;
    }
    const int32_t accepted =
        category == SOUND_FORMAT_EFFECT
            ? m_Library->SetSampleFile(source.m_Sample, source.m_Image, 0)
            : m_Library->SetNamedSampleFile(source.m_Sample, ".mp3", source.m_Image,
                                            m_Library->FileSize(path.c_str()), 0);
    if (accepted == 0) {
        LogLibraryError();
        DropEmitterSample(source);
        return 0;
    }
    // Values set while the source had no sample were only stored, so they reach the library here.
    ApplyEmitterPosition(source);
    ApplyEmitterDistances(source);
    m_Library->SetSampleLoopCount(source.m_Sample, loopCount);
    m_Library->StartSample(source.m_Sample);
    m_Library->SetSampleVolumePan(source.m_Sample, volume, 0.5f);
    source.m_Name = name;
    return 1;
}

void CSoundSystem::ApplyEmitterDistances(CSoundSystemEmitter& source)
{
    if (source.m_Sample != nullptr) {
        m_Library->SetSample3DDistances(source.m_Sample, source.m_MaxDistance, source.m_MinDistance, 1);
    }
}

void CSoundSystem::ApplyEmitterPosition(CSoundSystemEmitter& source)
{
    if (source.m_Sample != nullptr) {
        m_Library->SetSample3DPosition(source.m_Sample, source.m_Position[0], source.m_Position[1],
                                       source.m_Position[2]);
    }
}

// The flag is tested again after OpenDigitalDriver because opening the driver can itself mark the
// system unavailable.
platform::HSoundSample CSoundSystem::AllocateSample()
{
    if (m_Unavailable != 0) {
        return nullptr;
    }
    OpenDigitalDriver();
    if (m_Unavailable != 0) {
        return nullptr;
    }
    return m_Library->AllocateSampleHandle(m_Driver);
}

// Keeps the sample and its image. A later play of the same name finds the sample not playing and
// reads the file afresh, so it does not continue from here.
int32_t CSoundSystem::StopEmitterSound(CSoundSystemEmitter& source)
{
    if (source.m_Sample == nullptr ||
        m_Library->SampleStatus(source.m_Sample) != platform::SOUND_STATUS_PLAYING) {
        return 0;
    }
    m_Library->StopSample(source.m_Sample);
    return 1;
}

// Returns 1 if there was a sample, playing or not. The image goes last, once no sample can read
// it, and a second call finds nothing and returns 0.
int32_t CSoundSystem::ReleaseEmitterSound(CSoundSystemEmitter& source)
{
    int32_t released = 0;
    if (source.m_Sample != nullptr) {
        if (m_Library->SampleStatus(source.m_Sample) == platform::SOUND_STATUS_PLAYING) {
            m_Library->EndSample(source.m_Sample);
        }
        m_Library->ReleaseSampleHandle(source.m_Sample);
        source.m_Sample = nullptr;
        source.m_Name.clear();
        released = 1;
    }
    if (source.m_Image != nullptr) {
        m_Library->MemFreeLock(source.m_Image);
        source.m_Image = nullptr;
    }
    ForgetEmitter(source);
    return released;
}

void CSoundSystem::SetListenerPosition(float x, float y, float z)
{
    if (m_Unavailable != 0) {
        return;
    }
    OpenDigitalDriver();
    if (m_Driver != nullptr) {
        m_Library->SetListener3DPosition(m_Driver, x, y, z);
    }
}

int32_t CSoundSystem::SetListenerOrientation(float facingX, float facingY, float facingZ, float upX, float upY,
                                             float upZ)
{
    if (m_Unavailable != 0) {
        return 0;
    }
    OpenDigitalDriver();
    if (m_Driver == nullptr) {
        return 0;
    }
    return m_Library->SetListener3DOrientation(m_Driver, facingX, facingY, facingZ, upX, upY, upZ);
}

// Clears up after a play that failed before its sample was started, so there is nothing to end
// first.
void CSoundSystem::DropEmitterSample(CSoundSystemEmitter& source)
{
    if (source.m_Image != nullptr) {
        m_Library->MemFreeLock(source.m_Image);
        source.m_Image = nullptr;
    }
    if (source.m_Sample != nullptr) {
        m_Library->ReleaseSampleHandle(source.m_Sample);
        source.m_Sample = nullptr;
    }
    source.m_Name.clear();
    ForgetEmitter(source);
}

// Called away from the game thread, so it only moves the handles and makes no library call. A
// source that is not listed holds no sample and is left alone.
void CSoundSystem::AdoptOrphanedEmitterSound(CSoundSystemEmitter& source)
{
    std::lock_guard<std::mutex> hold(m_EmitterLock);
    const auto found = std::find(m_Emitters.begin(), m_Emitters.end(), &source);
    if (found == m_Emitters.end()) {
        return;
    }
    m_Emitters.erase(found);
    m_OrphanedSounds.push_back(SEffectSample{source.m_Sample, source.m_Image});
    source.m_Sample = nullptr;
    source.m_Image = nullptr;
}

void CSoundSystem::ReleaseOrphanedSounds()
{
    // The list is swapped out under the lock and released after it, so a source being destroyed on
    // another thread does not wait for the library.
    std::vector<SEffectSample> orphans;
    {
        std::lock_guard<std::mutex> hold(m_EmitterLock);
        orphans.swap(m_OrphanedSounds);
    }
    for (SEffectSample& orphan : orphans) {
        ReleaseEffect(orphan);
    }
}

void CSoundSystem::ForgetEmitter(CSoundSystemEmitter& source)
{
    std::lock_guard<std::mutex> hold(m_EmitterLock);
    m_Emitters.erase(std::remove(m_Emitters.begin(), m_Emitters.end(), &source), m_Emitters.end());
}
