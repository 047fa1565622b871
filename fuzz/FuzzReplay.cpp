// SPDX-License-Identifier: GPL-3.0-or-later
// A plain main for the fuzz entry functions: feeds every kept input of the
// corpus folder (or of the files and folders given as arguments) through
// LLVMFuzzerTestOneInput once, so that the normal build replays past crashes
// without libFuzzer or clang.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

bool Replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A buffer of exactly the input's size, so that a sanitizer sees every read past its end.
    auto data = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.get());
    std::printf("%s\n", file.c_str());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> roots;
    for (int i = 1; i < argc; ++i)
        roots.emplace_back(argv[i]);
#ifdef LUMTARIS_FUZZ_CORPUS
    if (roots.empty())
        roots.emplace_back(LUMTARIS_FUZZ_CORPUS);
#endif
    if (roots.empty()) {
        std::fprintf(stderr, "usage: %s FILE|FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> files;
    for (const fs::path& root : roots) {
        std::error_code error;
        if (fs::is_directory(root, error)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(root))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else if (fs::is_regular_file(root, error)) {
            files.push_back(root);
        } else {
            std::fprintf(stderr, "no such corpus: %s\n", root.c_str());
            return 1;
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        if (!Replay(file))
            return 1;
    std::printf("replayed %zu inputs\n", files.size());
    return 0;
}
