// Replay driver for the fuzz targets in the normal build: one program holding every target runs
// the named target on every file of its seed corpus, then a fixed number of pseudo-random
// mutations of each, the same ones on every run, so that CI exercises each decoder beyond its
// seeds in a few seconds. With the libFuzzer build each target is a program of its own, linked
// against libFuzzer instead of this file.
//
//   fuzz_replay <target> [-runs=N] [-seed=S] [file or folder ...]
//
// <target> is the name of the target's test without "fuzz_" (order_json for fuzz_order_json).
// Without file arguments the target's corpus folder is used, and without -runs= the target's own
// replay count. When an input makes the target abort or crash, it is written to
// "fuzz-failure-input" in the current folder.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "FuzzReplayTargets.h"

// The driver shares its batch with the targets: its names stay in a namespace of their own.
namespace velkor::fuzz::fuzz_driver {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kMaxInputSize = 64 * 1024;

// The input being run, kept where the signal handler can write it out.
const uint8_t* g_current = nullptr;
size_t g_current_size = 0;

void WriteCurrentInput(int signal) {
    const int fd = ::open("fuzz-failure-input", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
        size_t done = 0;
        while (g_current != nullptr && done < g_current_size) {
            const ssize_t n = ::write(fd, g_current + done, g_current_size - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<size_t>(n);
        }
        ::close(fd);
    }
    static const char note[] = "fuzz driver: failing input written to fuzz-failure-input\n";
    (void)!::write(2, note, sizeof(note) - 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// SplitMix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform enough below `bound` (> 0) for mutation choices.
    size_t Below(size_t bound) { return static_cast<size_t>(Next() % bound); }

private:
    uint64_t state_;
};

// Pieces that turn valid JSON, decimals and paths into edge cases quickly.
const std::string_view kTokens[] = {
    "{",
    "}",
    "[",
    "]",
    "\"",
    ",",
    ":",
    "null",
    "true",
    "false",
    "0",
    "-1",
    "1e400",
    "-1e400",
    "1.5",
    "1e-400",
    "nan",
    "inf",
    "-inf",
    "\"nan\"",
    "\"inf\"",
    "\"\"",
    "{}",
    "[]",
    "\\u0000",
    "\\ud800",
    "18446744073709551616",
    "-9223372036854775809",
    "9223372036854775807",
    "4294967296",
    "0.000000000000000000000000000000000000001",
    "1e+2147483648",
    "m/",
    "'",
    "2147483648",
    "\"data\":",
    "\"type\":",
    "\xff",
    "\xc3\xa9",
    "/*",
    "*/",
};

// Interesting bytes for single-byte replacement.
const uint8_t kBytes[] = {0x00, 0x01, 0x7f, 0x80, 0xff, '"', '\\', '{',
                          '}',  '[',  ']',  '-',  '.',  'e', '0',  '9'};

void Mutate(Bytes& input, const std::vector<Bytes>& seeds, Random& random) {
    const size_t steps = 1 + random.Below(4);
    for (size_t step = 0; step < steps; ++step) {
        const size_t where = input.empty() ? 0 : random.Below(input.size() + 1);
        switch (random.Below(9)) {
            case 0:  // flip one bit
                if (!input.empty()) {
                    input[random.Below(input.size())] ^= static_cast<uint8_t>(1u << random.Below(8));
                }
                break;
            case 1:  // replace a byte
                if (!input.empty()) {
                    input[random.Below(input.size())] = kBytes[random.Below(sizeof(kBytes))];
                }
                break;
            case 2:  // insert a random byte
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(where),
                             static_cast<uint8_t>(random.Next()));
                break;
            case 3: {  // delete a range
                if (input.empty()) {
                    break;
                }
                const size_t from = random.Below(input.size());
                const size_t count = 1 + random.Below(std::min<size_t>(16, input.size() - from));
                input.erase(input.begin() + static_cast<std::ptrdiff_t>(from),
                            input.begin() + static_cast<std::ptrdiff_t>(from + count));
                break;
            }
            case 4: {  // duplicate a range
                if (input.empty()) {
                    break;
                }
                const size_t from = random.Below(input.size());
                const size_t count = 1 + random.Below(std::min<size_t>(32, input.size() - from));
                const Bytes piece(input.begin() + static_cast<std::ptrdiff_t>(from),
                                  input.begin() + static_cast<std::ptrdiff_t>(from + count));
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(where), piece.begin(), piece.end());
                break;
            }
            case 5:
            case 6: {  // insert a token
                const std::string_view token = kTokens[random.Below(std::size(kTokens))];
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(where), token.begin(), token.end());
                break;
            }
            case 7: {  // overwrite a range with a token
                const std::string_view token = kTokens[random.Below(std::size(kTokens))];
                const size_t count =
                    std::min(input.size() - std::min(where, input.size()), 1 + random.Below(8));
                input.erase(input.begin() + static_cast<std::ptrdiff_t>(where),
                            input.begin() + static_cast<std::ptrdiff_t>(where + count));
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(where), token.begin(), token.end());
                break;
            }
            default: {  // splice the tail of another seed in
                const Bytes& other = seeds[random.Below(seeds.size())];
                if (other.empty()) {
                    break;
                }
                const size_t from = random.Below(other.size());
                input.resize(std::min(where, input.size()));
                input.insert(input.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
                break;
            }
        }
    }
    if (input.size() > kMaxInputSize) {
        input.resize(kMaxInputSize);
    }
}

void Run(const ReplayTarget& target, const Bytes& input) {
    g_current = input.data();
    g_current_size = input.size();
    target.test_one_input(input.data(), input.size());
    g_current = nullptr;
    g_current_size = 0;
}

bool ReadFile(const std::filesystem::path& path, Bytes& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

const ReplayTarget* FindTarget(std::string_view name) {
    for (const ReplayTarget& target : ReplayTargets()) {
        if (name == target.name) {
            return &target;
        }
    }
    return nullptr;
}

}  // namespace

int Main(int argc, char** argv) {
    const ReplayTarget* target = argc > 1 ? FindTarget(argv[1]) : nullptr;
    if (target == nullptr) {
        std::fprintf(stderr, "usage: %s <target> [-runs=N] [-seed=S] [file or folder ...]\ntargets:",
                     argc > 0 ? argv[0] : "fuzz_replay");
        for (const ReplayTarget& known : ReplayTargets()) {
            std::fprintf(stderr, " %s", known.name);
        }
        std::fprintf(stderr, "\n");
        return 2;
    }
    long runs = target->replay_runs;
    uint64_t seed = 1;
    std::vector<std::filesystem::path> paths;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.rfind("-runs=", 0) == 0) {
            runs = std::strtol(argv[i] + 6, nullptr, 10);
        } else if (arg.rfind("-seed=", 0) == 0) {
            seed = std::strtoull(argv[i] + 6, nullptr, 10);
        } else {
            paths.emplace_back(arg);
        }
    }
    if (paths.empty()) {
        paths.emplace_back(target->corpus_dir);
    }

    std::vector<std::filesystem::path> files;
    for (const auto& path : paths) {
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        } else {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Bytes> seeds;
    for (const auto& file : files) {
        Bytes bytes;
        if (!ReadFile(file, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 2;
        }
        seeds.push_back(std::move(bytes));
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no seed inputs found\n");
        return 2;
    }

    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        std::signal(signal, WriteCurrentInput);
    }
    const auto start = std::chrono::steady_clock::now();
    size_t count = 0;
    for (const Bytes& input : seeds) {
        Run(*target, input);
        ++count;
    }
    for (size_t s = 0; s < seeds.size(); ++s) {
        Random random(seed * 0x100000001B3ULL + s);
        for (long i = 0; i < runs; ++i) {
            Bytes input = seeds[s];
            Mutate(input, seeds, random);
            Run(*target, input);
            ++count;
        }
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("%zu seeds, %zu inputs run in %lld ms\n", seeds.size(), count,
                static_cast<long long>(ms.count()));
    return 0;
}

}  // namespace velkor::fuzz::fuzz_driver

int main(int argc, char** argv) {
    return velkor::fuzz::fuzz_driver::Main(argc, argv);
}
