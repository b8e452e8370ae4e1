/*
 * Stands in for a sound library without playing anything: calls are written down as text lines,
 * and the settings they make are kept for a caller to look up. Handles are the addresses of
 * entries in m_Records, so an entry must keep its place while others are added; releasing one only
 * clears its live flag. Calls that take a handle resolve it through FindRecord, which turns down
 * unknown, released and wrong-kind handles. Failures set up with FailCall are consulted through
 * Fails, and sample or stream status changes only through calls, never by time passing.
 */
#include "platform/sound/RecordingSoundLibrary.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform
{
namespace
{
constexpr char RECORDED_DRIVER = 'd';
constexpr char RECORDED_SAMPLE = 's';
constexpr char RECORDED_STREAM = 't';
constexpr char RECORDED_IMAGE = 'i';

// Index into m_Counts, which therefore needs room for four kinds. Images take the default branch,
// and so would a new kind without a case of its own.
int RecordCountIndex(char kind)
{
    switch (kind) {
    case RECORDED_DRIVER:
        return 0;
    case RECORDED_SAMPLE:
        return 1;
    case RECORDED_STREAM:
        return 2;
    default:
        return 3;
    }
}

// The names become part of the recorded lines, as in "sample#3", so changing one changes the
// prefixes that callers search for.
const char* RecordKindName(char kind)
{
    switch (kind) {
    case RECORDED_DRIVER:
        return "driver";
    case RECORDED_SAMPLE:
        return "sample";
    case RECORDED_STREAM:
        return "stream";
    default:
        return "image";
    }
}

// %g drops trailing zeros and keeps six significant digits: 1.0 is written as "1", 0.25 as "0.25"
// and 1234567 as "1.23457e+06".
std::string FormatRecordedNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// A std::string can't be built from a null pointer, so null is written as a word, the same word
// Name uses for a null handle.
std::string FormatRecordedText(const char* text)
{
    return text != nullptr ? std::string(text) : std::string("null");
}
} // namespace

CRecordingSoundLibrary::CRecordingSoundLibrary() = default;
CRecordingSoundLibrary::~CRecordingSoundLibrary() = default;

// Adds to the failures already set, which stay until ClearFailures. An empty path fails the call
// for any file, a given one only for that file. It takes effect just for methods that ask Fails,
// and call must be the exact method name.
void CRecordingSoundLibrary::FailCall(const std::string& call, const std::string& errorText, const std::string& path)
{
    m_Failures.push_back({call, errorText, path});
}

void CRecordingSoundLibrary::ClearFailures()
{
    m_Failures.clear();
}

// Compares from the start of the line only, so "SetSample" finds SetSampleFile and
// SetSampleVolumePan alike, and "StartSample sample#1" also finds sample#10. An empty prefix
// returns the whole list, in call order.
std::vector<std::string> CRecordingSoundLibrary::GetCallsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& line : m_Calls) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

size_t CRecordingSoundLibrary::CountCalls(const std::string& prefix) const
{
    return GetCallsStartingWith(prefix).size();
}

void CRecordingSoundLibrary::ClearCalls()
{
    m_Calls.clear();
}

// Lets a caller play the part of the device, for example to let a sample run out. It leaves no
// line in the call list, and an unknown or released handle is ignored.
void CRecordingSoundLibrary::SetSampleStatus(HSoundSample sample, int32_t status)
{
    if (SSampleState* state = FindSampleState(sample)) {
        state->status = status;
    }
}

void CRecordingSoundLibrary::SetStreamStatus(HSoundStream stream, int32_t status)
{
    // A stream has no status of its own in use here: it is that of its sample, so both handles
    // report the same value.
    if (SRecord* record = FindRecord(stream, RECORDED_STREAM)) {
        record->streamSample->sample.status = status;
    }
}

// Returns null once the sample is released, because FindRecord accepts live records only. The
// sample of an open stream is found here too.
const CRecordingSoundLibrary::SSampleState* CRecordingSoundLibrary::FindSample(HSoundSample sample) const
{
    const SRecord* record = FindRecord(sample, RECORDED_SAMPLE);
    return record != nullptr ? &record->sample : nullptr;
}

const CRecordingSoundLibrary::SSampleState* CRecordingSoundLibrary::FindStream(HSoundStream stream) const
{
    const SRecord* record = FindRecord(stream, RECORDED_STREAM);
    return record != nullptr ? &record->streamSample->sample : nullptr;
}

size_t CRecordingSoundLibrary::GetLiveSampleCount() const
{
    size_t count = 0;
    for (const SRecord& record : m_Records) {
        // Samples that belong to a stream are left out, as they go with it: one allocated sample
        // and one open stream count as 1 here and 1 in GetLiveStreamCount.
        count += record.kind == RECORDED_SAMPLE && record.live && record.owner == nullptr ? 1 : 0;
    }
    return count;
}

size_t CRecordingSoundLibrary::GetLiveStreamCount() const
{
    size_t count = 0;
    for (const SRecord& record : m_Records) {
        count += record.kind == RECORDED_STREAM && record.live ? 1 : 0;
    }
    return count;
}

size_t CRecordingSoundLibrary::GetLiveImageCount() const
{
    size_t count = 0;
    for (const SRecord& record : m_Records) {
        count += record.kind == RECORDED_IMAGE && record.live ? 1 : 0;
    }
    return count;
}

void CRecordingSoundLibrary::SetRedistDirectory(const char* path)
{
    Record("SetRedistDirectory " + FormatRecordedText(path));
}

int32_t CRecordingSoundLibrary::Startup()
{
    // Recorded before the failure check, so a failed attempt shows in the list too.
    Record("Startup");
    if (Fails("Startup", std::string())) {
        return 0;
    }
    m_Started = true;
    return 1;
}

HSoundDriver CRecordingSoundLibrary::OpenDigitalDriver(int32_t rate, int32_t bits, int32_t speakerCode,
                                                       uint32_t flags)
{
    // The line is built up to the arrow first, and each way out appends its result: "null" on
    // failure, otherwise the name of the new record, such as "driver#1". A failure makes no record
    // and uses up no number.
    std::string line = "OpenDigitalDriver " + std::to_string(rate) + " " + std::to_string(bits) + " " +
                       std::to_string(speakerCode) + " " + std::to_string(flags) + " -> ";
    if (Fails("OpenDigitalDriver", std::string())) {
        Record(line + "null");
        return nullptr;
    }
    SRecord* record = NewRecord(RECORDED_DRIVER);
    Record(line + Name(record, RECORDED_DRIVER));
    return reinterpret_cast<HSoundDriver>(record);
}

// The pointer refers to m_LastError itself, so a later failing call can change the text or
// invalidate the pointer. A successful call doesn't clear it.
const char* CRecordingSoundLibrary::LastError()
{
    return m_LastError.c_str();
}

// Leaves the records alone: handles not released before this still count as live afterwards and
// still resolve.
void CRecordingSoundLibrary::Shutdown()
{
    Record("Shutdown");
    m_Started = false;
}

HSoundSample CRecordingSoundLibrary::AllocateSampleHandle(HSoundDriver driver)
{
    std::string line = "AllocateSampleHandle " + Name(driver, RECORDED_DRIVER) + " -> ";
    // Checked before the set-up failures, so a bad driver reports "no driver" even when a failure
    // is set for this call.
    if (FindRecord(driver, RECORDED_DRIVER) == nullptr) {
        m_LastError = "no driver";
        Record(line + "null");
        return nullptr;
    }
    if (Fails("AllocateSampleHandle", std::string())) {
        Record(line + "null");
        return nullptr;
    }
    SRecord* record = NewRecord(RECORDED_SAMPLE);
    Record(line + Name(record, RECORDED_SAMPLE));
    return reinterpret_cast<HSoundSample>(record);
}

// Nothing is read from disk: any path that isn't null or set to fail succeeds, whether or not the
// file exists. The result is the address of a record holding the path, not file content, so it is
// only good for passing back to this library.
void* CRecordingSoundLibrary::FileRead(const char* path)
{
    const std::string file = path != nullptr ? path : "";
    std::string line = "FileRead " + FormatRecordedText(path) + " -> ";
    if (path == nullptr || Fails("FileRead", file)) {
        Record(line + "null");
        return nullptr;
    }
    SRecord* record = NewRecord(RECORDED_IMAGE);
    record->path = file;
    Record(line + Name(record, RECORDED_IMAGE));
    return record;
}

int32_t CRecordingSoundLibrary::FileSize(const char* path)
{
    const std::string file = path != nullptr ? path : "";
    Record("FileSize " + FormatRecordedText(path));
    if (path == nullptr || Fails("FileSize", file)) {
        return -1;
    }
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    // A file that can't be measured is given a size of 1000, so that made-up paths work; a file on
    // disk reports its real size. Only a null path or a set-up failure gives -1.
    return error ? 1000 : int32_t(size);
}

// Name and FindRecord both take any address, so a call with bad handles is still recorded before
// it is turned down with 0.
int32_t CRecordingSoundLibrary::SetSampleFile(HSoundSample sample, const void* image, int32_t flags)
{
    Record("SetSampleFile " + Name(sample, RECORDED_SAMPLE) + " " + Name(image, RECORDED_IMAGE) + " " + std::to_string(flags));
    SSampleState* state = FindSampleState(sample);
    const SRecord* read = FindRecord(image, RECORDED_IMAGE);
    if (state == nullptr || read == nullptr) {
        m_LastError = "no sample or no image";
        return 0;
    }
    // The call gets only an image, so the path remembered by FileRead is what lets a failure be
    // tied to one file.
    if (Fails("SetSampleFile", read->path)) {
        return 0;
    }
    // The sample takes over the path rather than the image handle, so the image may be freed
    // afterwards. A sample that was playing counts as finished with its new file.
    state->file = read->path;
    state->status = SOUND_STATUS_FINISHED;
    return 1;
}

// Works as SetSampleFile does; the decoder name, size and flags go into the line only and are not
// checked against the image.
int32_t CRecordingSoundLibrary::SetNamedSampleFile(HSoundSample sample, const char* decoderName, const void* image,
                                                   int32_t size, int32_t flags)
{
    Record("SetNamedSampleFile " + Name(sample, RECORDED_SAMPLE) + " " + FormatRecordedText(decoderName) + " " + Name(image, RECORDED_IMAGE) + " " +
           std::to_string(size) + " " + std::to_string(flags));
    SSampleState* state = FindSampleState(sample);
    const SRecord* read = FindRecord(image, RECORDED_IMAGE);
    if (state == nullptr || read == nullptr) {
        m_LastError = "no sample or no image";
        return 0;
    }
    if (Fails("SetNamedSampleFile", read->path)) {
        return 0;
    }
    state->file = read->path;
    state->status = SOUND_STATUS_FINISHED;
    return 1;
}

void CRecordingSoundLibrary::SetSampleLoopCount(HSoundSample sample, int32_t count)
{
    Record("SetSampleLoopCount " + Name(sample, RECORDED_SAMPLE) + " " + std::to_string(count));
    if (SSampleState* state = FindSampleState(sample)) {
        // Kept as given, negative values included, so a caller sees exactly what was passed.
        state->loopCount = count;
    }
}

// Succeeds even without a file set. starts goes up on each call, also when the sample is already
// playing, which makes repeated starts visible; the status stays playing until another call
// changes it.
void CRecordingSoundLibrary::StartSample(HSoundSample sample)
{
    Record("StartSample " + Name(sample, RECORDED_SAMPLE));
    if (SSampleState* state = FindSampleState(sample)) {
        state->status = SOUND_STATUS_PLAYING;
        ++state->starts;
    }
}

void CRecordingSoundLibrary::StopSample(HSoundSample sample)
{
    Record("StopSample " + Name(sample, RECORDED_SAMPLE));
    SSampleState* state = FindSampleState(sample);
    // Only a playing sample can be stopped. A finished one stays finished, so a later ResumeSample
    // doesn't bring it back.
    if (state != nullptr && state->status == SOUND_STATUS_PLAYING) {
        state->status = SOUND_STATUS_STOPPED;
    }
}

void CRecordingSoundLibrary::ResumeSample(HSoundSample sample)
{
    Record("ResumeSample " + Name(sample, RECORDED_SAMPLE));
    SSampleState* state = FindSampleState(sample);
    if (state != nullptr && state->status == SOUND_STATUS_STOPPED) {
        state->status = SOUND_STATUS_PLAYING;
    }
}

void CRecordingSoundLibrary::EndSample(HSoundSample sample)
{
    Record("EndSample " + Name(sample, RECORDED_SAMPLE));
    if (SSampleState* state = FindSampleState(sample)) {
        state->status = SOUND_STATUS_FINISHED;
    }
}

// Polling leaves no line in the call list. A handle that is unknown, released or of another kind
// gives 0.
int32_t CRecordingSoundLibrary::SampleStatus(HSoundSample sample)
{
    const SSampleState* state = FindSampleState(sample);
    return state != nullptr ? state->status : 0;
}

void CRecordingSoundLibrary::SetSampleVolumePan(HSoundSample sample, float volume, float pan)
{
    Record("SetSampleVolumePan " + Name(sample, RECORDED_SAMPLE) + " " + FormatRecordedNumber(volume) + " " + FormatRecordedNumber(pan));
    if (SSampleState* state = FindSampleState(sample)) {
        state->volume = volume;
        state->pan = pan;
    }
}

void CRecordingSoundLibrary::ReleaseSampleHandle(HSoundSample sample)
{
    Record("ReleaseSampleHandle " + Name(sample, RECORDED_SAMPLE));
    SRecord* record = FindRecord(sample, RECORDED_SAMPLE);
    // The sample of a stream is refused, since only CloseStream may end it. A second release ends
    // here as well, because the record is no longer live.
    if (record == nullptr || record->owner != nullptr) {
        m_LastError = "not a sample that can be released";
        return;
    }
    record->live = false;
    record->sample.released = true;
}

// Samples set from this image keep working, as they hold the path themselves.
void CRecordingSoundLibrary::MemFreeLock(void* image)
{
    Record("MemFreeLock " + Name(image, RECORDED_IMAGE));
    if (SRecord* record = FindRecord(image, RECORDED_IMAGE)) {
        record->live = false;
    }
}

HSoundStream CRecordingSoundLibrary::OpenStream(HSoundDriver driver, const char* path, int32_t flags)
{
    const std::string file = path != nullptr ? path : "";
    std::string line = "OpenStream " + Name(driver, RECORDED_DRIVER) + " " + FormatRecordedText(path) + " " + std::to_string(flags) + " -> ";
    if (FindRecord(driver, RECORDED_DRIVER) == nullptr) {
        m_LastError = "no driver";
        Record(line + "null");
        return nullptr;
    }
    if (path == nullptr || Fails("OpenStream", file)) {
        Record(line + "null");
        return nullptr;
    }
    // One stream takes two records, and its sample is numbered along with the allocated ones: if
    // it becomes sample#3, the next AllocateSampleHandle returns sample#4. The stream pointer is
    // used again after the second NewRecord, so adding a record must not move the first.
    SRecord* stream = NewRecord(RECORDED_STREAM);
    stream->path = file;
    SRecord* sample = NewRecord(RECORDED_SAMPLE);
    sample->owner = stream;
    sample->sample.file = file;
    // This link is set before the handle is given out, which is why the stream calls follow
    // streamSample without a null check.
    stream->streamSample = sample;
    Record(line + Name(stream, RECORDED_STREAM));
    return reinterpret_cast<HSoundStream>(stream);
}

void CRecordingSoundLibrary::SetStreamLoopCount(HSoundStream stream, int32_t count)
{
    Record("SetStreamLoopCount " + Name(stream, RECORDED_STREAM) + " " + std::to_string(count));
    if (SRecord* record = FindRecord(stream, RECORDED_STREAM)) {
        record->streamSample->sample.loopCount = count;
    }
}

// Status and starts are kept on the stream's sample, so FindSample with the handle from
// StreamSampleHandle shows the same values as FindStream.
void CRecordingSoundLibrary::StartStream(HSoundStream stream)
{
    Record("StartStream " + Name(stream, RECORDED_STREAM));
    if (SRecord* record = FindRecord(stream, RECORDED_STREAM)) {
        record->streamSample->sample.status = SOUND_STATUS_PLAYING;
        ++record->streamSample->sample.starts;
    }
}

int32_t CRecordingSoundLibrary::StreamStatus(HSoundStream stream)
{
    const SRecord* record = FindRecord(stream, RECORDED_STREAM);
    return record != nullptr ? record->streamSample->sample.status : 0;
}

// The handle works with the sample calls for volume, pan and 3D placement while the stream is
// open. It is the same one each time, and null for a closed or unknown stream.
HSoundSample CRecordingSoundLibrary::StreamSampleHandle(HSoundStream stream)
{
    SRecord* record = FindRecord(stream, RECORDED_STREAM);
    return record != nullptr ? reinterpret_cast<HSoundSample>(record->streamSample) : nullptr;
}

void CRecordingSoundLibrary::CloseStream(HSoundStream stream)
{
    Record("CloseStream " + Name(stream, RECORDED_STREAM));
    if (SRecord* record = FindRecord(stream, RECORDED_STREAM)) {
        record->live = false;
        // Both records end together; otherwise a sample handle taken from the stream would still
        // resolve after the close.
        record->streamSample->live = false;
        record->streamSample->sample.released = true;
    }
}

// The maximum comes before the minimum, in the arguments as in the line. autoWet is only written
// down.
void CRecordingSoundLibrary::SetSample3DDistances(HSoundSample sample, float maxDistance, float minDistance,
                                                  int32_t autoWet)
{
    Record("SetSample3DDistances " + Name(sample, RECORDED_SAMPLE) + " " + FormatRecordedNumber(maxDistance) + " " + FormatRecordedNumber(minDistance) +
           " " + std::to_string(autoWet));
    if (SSampleState* state = FindSampleState(sample)) {
        state->maxDistance = maxDistance;
        state->minDistance = minDistance;
    }
}

void CRecordingSoundLibrary::SetSample3DPosition(HSoundSample sample, float x, float y, float z)
{
    Record("SetSample3DPosition " + Name(sample, RECORDED_SAMPLE) + " " + FormatRecordedNumber(x) + " " + FormatRecordedNumber(y) + " " + FormatRecordedNumber(z));
    if (SSampleState* state = FindSampleState(sample)) {
        // No call here sets this back, so it tells a sample placed at 0, 0, 0 from one never
        // placed.
        state->positioned = true;
        state->position[0] = x;
        state->position[1] = y;
        state->position[2] = z;
    }
}

void CRecordingSoundLibrary::SetListener3DPosition(HSoundDriver driver, float x, float y, float z)
{
    Record("SetListener3DPosition " + Name(driver, RECORDED_DRIVER) + " " + FormatRecordedNumber(x) + " " + FormatRecordedNumber(y) + " " + FormatRecordedNumber(z));
    // An unknown driver leaves the listener where it was and sets no error, unlike
    // SetListener3DOrientation.
    if (FindRecord(driver, RECORDED_DRIVER) != nullptr) {
        m_Listener[0] = x;
        m_Listener[1] = y;
        m_Listener[2] = z;
    }
}

int32_t CRecordingSoundLibrary::SetListener3DOrientation(HSoundDriver driver, float facingX, float facingY,
                                                         float facingZ, float upX, float upY, float upZ)
{
    Record("SetListener3DOrientation " + Name(driver, RECORDED_DRIVER) + " " + FormatRecordedNumber(facingX) + " " + FormatRecordedNumber(facingY) + " " +
           FormatRecordedNumber(facingZ) + " " + FormatRecordedNumber(upX) + " " + FormatRecordedNumber(upY) + " " + FormatRecordedNumber(upZ));
    if (FindRecord(driver, RECORDED_DRIVER) == nullptr) {
        m_LastError = "no driver";
        return 0;
    }
    if (Fails("SetListener3DOrientation", std::string())) {
        return 0;
    }
    // Order of m_Orientation: facing in 0 to 2, up in 3 to 5.
    const float values[6] = {facingX, facingY, facingZ, upX, upY, upZ};
    for (int i = 0; i < 6; ++i) {
        m_Orientation[i] = values[i];
    }
    return 1;
}

CRecordingSoundLibrary::SRecord* CRecordingSoundLibrary::NewRecord(char kind)
{
    SRecord& record = m_Records.emplace_back();
    record.kind = kind;
    // Each kind counts for itself, and numbers are not reused after a release, so a name in the
    // call list stands for one record only.
    record.number = ++m_Counts[RecordCountIndex(kind)];
    return &record;
}

// The address is compared first; kind and live decide only after a match. The cast lets const
// lookups and changing calls share this one search, so const callers must not write through the
// result.
CRecordingSoundLibrary::SRecord* CRecordingSoundLibrary::FindRecord(const void* handle, char kind) const
{
    // Only addresses this library gave out are looked at, so a stray handle
    // is never read through.
    for (const SRecord& record : m_Records) {
        if (&record == handle) {
            return record.kind == kind && record.live ? const_cast<SRecord*>(&record) : nullptr;
        }
    }
    return nullptr;
}

CRecordingSoundLibrary::SSampleState* CRecordingSoundLibrary::FindSampleState(HSoundSample sample)
{
    SRecord* record = FindRecord(sample, RECORDED_SAMPLE);
    return record != nullptr ? &record->sample : nullptr;
}

// The first match in the order of FailCall wins and its text becomes the last error. Calls without
// a file pass an empty path, so a failure set for "a.wav" never hits them, while one with an empty
// path does.
bool CRecordingSoundLibrary::Fails(const char* call, const std::string& path)
{
    for (const SFailure& failure : m_Failures) {
        if (failure.call == call && (failure.path.empty() || failure.path == path)) {
            m_LastError = failure.errorText;
            return true;
        }
    }
    return false;
}

void CRecordingSoundLibrary::Record(std::string line)
{
    m_Calls.push_back(std::move(line));
}

// Looks at neither kind nor live: a released sample keeps its name, and a stream passed where a
// sample belongs shows up as "stream#1". The kind argument is used only for an address not found,
// giving for example "sample#?".
std::string CRecordingSoundLibrary::Name(const void* handle, char kind) const
{
    if (handle == nullptr) {
        return "null";
    }
    for (const SRecord& record : m_Records) {
        if (&record == handle) {
            return std::string(RecordKindName(record.kind)) + "#" + std::to_string(record.number);
        }
    }
    return std::string(RecordKindName(kind)) + "#?";
}
} // namespace platform
