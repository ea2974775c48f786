// The store reader on whatever a disk may hold: the game starts, reads what it can, writes
// the store back, and reading that again gives the same values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/desktop/FileStore.hpp"

using namespace dulcora;
namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
    static const fs::path f = [] {
        const char* shm = "/dev/shm";
        fs::path base = fs::exists(shm) ? fs::path(shm) : fs::temp_directory_path();
        return base / ("dulcora-fuzz-store-" + std::to_string(::getpid()));
    }();
    return f;
}

const char* const kKeys[] = {"jucat1", "jucat2", "jucat3", "jucat4", "jucat5", "agree_privacy"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = folder();
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / FileStore::fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FileStore store(dir);
    std::optional<StoreValue> before[6];
    for (int i = 0; i < 6; ++i) before[i] = store.get(kKeys[i]);
    (void)store.onDisk();
    store.set("jucat1", 1);
    if (!store.flush()) std::abort(); // a file it could read, or one it kept aside: never a failed write
    FileStore again(dir);
    if (!again.get("jucat1") || again.get("jucat1")->number() != 1) std::abort();
    for (int i = 1; i < 6; ++i)
        if (again.get(kKeys[i]) != before[i]) std::abort();
    fs::remove_all(dir);
    return 0;
}
