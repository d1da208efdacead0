// Small blocks for the embedded engine: per-thread free lists by size, with a
// header before each block that says which list it goes back to.
#include "platform/db/sqlite_memory_p.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define TAVRO_SYSTEM_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TAVRO_SYSTEM_MEMORY 1
#endif
#endif

namespace tavro::db::engine {

#ifndef TAVRO_SYSTEM_MEMORY

namespace {

constexpr std::size_t granule = 16;
constexpr std::size_t classes = 64; // blocks of 16, 32, ... 1,024 bytes
constexpr std::size_t largest = granule * classes;
constexpr std::uint32_t kept = 128; // blocks a list keeps; more go back to the system
constexpr std::uint32_t large = UINT32_MAX;

// Sixteen bytes, so that the block after it keeps malloc's alignment.
struct Header
{
    std::uint32_t sizeClass;
    std::uint32_t unused;
    std::uint64_t size; // of a large block
};
static_assert(sizeof(Header) == 16);

struct FreeBlock
{
    FreeBlock* next;
};

// Trivially destructible, so that it is still there for blocks freed while
// the thread's other objects are destroyed; `drained` then sends them to the
// system.
struct Lists
{
    std::array<FreeBlock*, classes> head;
    std::array<std::uint32_t, classes> count;
    bool drained;
};
thread_local Lists t_lists{};

void drain() noexcept
{
    t_lists.drained = true;
    for (std::size_t c = 0; c < classes; ++c) {
        while (FreeBlock* block = t_lists.head[c]) {
            t_lists.head[c] = block->next;
            std::free(reinterpret_cast<Header*>(block) - 1);
        }
        t_lists.count[c] = 0;
    }
}

struct Drainer
{
    Drainer() = default;
    Drainer(const Drainer&) = delete;
    Drainer& operator=(const Drainer&) = delete;
    ~Drainer() { drain(); }
};

std::size_t classOf(std::size_t bytes)
{
    return bytes == 0 ? 0 : (bytes - 1) / granule;
}

void* allocate(int requested)
{
    const std::size_t bytes = requested > 0 ? std::size_t(requested) : 1;
    if (bytes <= largest && !t_lists.drained) {
        thread_local Drainer drainer;
        const std::size_t c = classOf(bytes);
        if (FreeBlock* block = t_lists.head[c]) {
            t_lists.head[c] = block->next;
            --t_lists.count[c];
            return block;
        }
        auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + (c + 1) * granule));
        if (!header)
            return nullptr;
        header->sizeClass = std::uint32_t(c);
        return header + 1;
    }
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
    if (!header)
        return nullptr;
    header->sizeClass = large;
    header->size = bytes;
    return header + 1;
}

void release(void* pointer)
{
    if (!pointer)
        return;
    Header* header = static_cast<Header*>(pointer) - 1;
    const std::uint32_t c = header->sizeClass;
    if (c == large || t_lists.drained || t_lists.count[c] >= kept) {
        std::free(header);
        return;
    }
    auto* block = static_cast<FreeBlock*>(pointer);
    block->next = t_lists.head[c];
    t_lists.head[c] = block;
    ++t_lists.count[c];
}

int sizeOf(void* pointer)
{
    const Header* header = static_cast<Header*>(pointer) - 1;
    return header->sizeClass == large ? int(header->size) : int((header->sizeClass + 1) * granule);
}

void* reallocate(void* pointer, int requested)
{
    if (!pointer)
        return allocate(requested);
    const int have = sizeOf(pointer);
    const Header* header = static_cast<Header*>(pointer) - 1;
    if (header->sizeClass != large && requested <= have)
        return pointer;
    void* fresh = allocate(requested);
    if (!fresh)
        return nullptr;
    std::memcpy(fresh, pointer, std::size_t(std::min(have, requested)));
    release(pointer);
    return fresh;
}

int roundUp(int requested)
{
    if (requested <= 0)
        return int(granule);
    if (std::size_t(requested) <= largest)
        return int((classOf(std::size_t(requested)) + 1) * granule);
    return (requested + 7) & ~7;
}

int noInit(void*)
{
    return SQLITE_OK;
}

void noShutdown(void*) {}

} // namespace

bool useSmallBlockMemory()
{
    static sqlite3_mem_methods methods{allocate, release, reallocate, sizeOf,
                                       roundUp,  noInit,  noShutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}

#else

bool useSmallBlockMemory()
{
    return false;
}

#endif

} // namespace tavro::db::engine
