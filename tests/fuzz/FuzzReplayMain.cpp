// Replays fuzz inputs through a fuzz target's entry without libFuzzer, so a
// normal build (any compiler) runs the corpus as a test: every file named, and
// every file in every folder named, in name order. A target that finds a fault
// aborts, which fails the run; so does an input that takes longer than
// MAX_INPUT_TIME, as a reader that hangs on it would hang the game. A
// target's LLVMFuzzerInitialize (its one-time set-up, such as reading the
// definitions) runs first, as libFuzzer runs it, outside any input's time.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Weak: most targets set nothing up.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace
{
constexpr std::chrono::milliseconds MAX_INPUT_TIME{2000};

bool ReplayFuzzInput(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "ERROR: cannot read %s\n", path.string().c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Never a null pointer, as libFuzzer passes none.
    const uint8_t empty = 0;
    const auto start = std::chrono::steady_clock::now();
    LLVMFuzzerTestOneInput(bytes.empty() ? &empty : reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const auto taken = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    if (taken > MAX_INPUT_TIME) {
        std::fprintf(stderr, "ERROR: %s took %lld ms, more than the %lld ms an input may take\n",
                     path.string().c_str(), static_cast<long long>(taken.count()),
                     static_cast<long long>(MAX_INPUT_TIME.count()));
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize != nullptr) {
        LLVMFuzzerInitialize(&argc, &argv);
    }
    size_t replayed = 0;
    bool sound = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path root(argv[i]);
        std::error_code error;
        std::vector<std::filesystem::path> inputs;
        if (std::filesystem::is_directory(root, error)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
                if (entry.is_regular_file(error)) {
                    inputs.push_back(entry.path());
                }
            }
            std::sort(inputs.begin(), inputs.end());
        } else {
            inputs.push_back(root);
        }
        if (inputs.empty()) {
            std::fprintf(stderr, "ERROR: no inputs in %s\n", argv[i]);
            sound = false;
        }
        for (const std::filesystem::path& input : inputs) {
            sound = ReplayFuzzInput(input) && sound;
            ++replayed;
        }
    }
    std::printf("%zu inputs replayed\n", replayed);
    return sound && replayed > 0 ? 0 : 1;
}
