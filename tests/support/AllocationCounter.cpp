/*
 * Counts heap allocations on the current thread while a ScopedAllocationCount is alive, by
 * replacing the global operator new and delete. Without a sanitiser it also replaces malloc,
 * calloc and realloc, forwarding each to the C library's own. The thread-local flag and counter
 * are the only shared state: the constructor zeroes the counter and turns counting on, count reads
 * it, and the destructor turns counting off. Under the address sanitiser, allocate counts for
 * itself. Under the thread sanitiser nothing is replaced and available reports false.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // Under either sanitiser, malloc and its relatives stay the sanitiser's own, so the counting
 // moves into operator new.
 #define MYR_SANITIZED 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define MYR_SANITIZED 1
 #endif
#endif

// The thread sanitiser brings its own allocation functions, so nothing can be counted under it.
#if defined(__SANITIZE_THREAD__)
 #define MYR_NO_COUNTING 1
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define MYR_NO_COUNTING 1
 #endif
#endif

namespace
{
// Per thread, so only allocations made on the thread that holds a ScopedAllocationCount are
// counted.
thread_local bool counting = false;
thread_local size_t allocations = 0;
} // namespace

#if ! defined(MYR_SANITIZED)
// malloc and friends too (JUCE's HeapBlock uses them), forwarded to the C library's own.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);

    void* malloc (size_t size)
    {
        if (counting)
            ++allocations;
        return __libc_malloc (size);
    }

    void* calloc (size_t n, size_t size)
    {
        if (counting)
            ++allocations;
        return __libc_calloc (n, size);
    }

    // Counted on every call, including shrinking and a null pointer.
    void* realloc (void* p, size_t size)
    {
        if (counting)
            ++allocations;
        return __libc_realloc (p, size);
    }
}
#endif

#if ! defined(MYR_NO_COUNTING)
namespace
{
void* allocate (size_t size)
{
 #if defined(MYR_SANITIZED)
    if (counting)
        ++allocations;
 #endif
    // A zero-byte request asks malloc for one byte. This stops malloc's permitted null result for
    // size 0 from becoming a bad_alloc.
    if (void* p = std::malloc (size == 0 ? 1 : size)) // counted by malloc itself
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (size_t size, std::align_val_t alignment)
{
    if (counting)
        ++allocations;
    const auto a = static_cast<size_t> (alignment);
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up.
    // For example, 100 bytes at alignment 64 becomes 128. Counted here because aligned_alloc is
    // not replaced.
    if (void* p = std::aligned_alloc (a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
} // namespace

// The test binary's global allocation functions, so that a test can see what the audio thread allocates.
// clang-format off
void* operator new (size_t size) { return allocate (size); }
void* operator new[] (size_t size) { return allocate (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow form turns allocate's bad_alloc into a null result.
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (size_t size, const std::nothrow_t& t) noexcept { return operator new (size, t); }
void* operator new (size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (size_t size, std::align_val_t a) { return allocateAligned (size, a); }
// Every operator new here gets its memory from malloc or aligned_alloc, so each delete form
// releases it with free.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, size_t) noexcept { std::free (p); }
void operator delete[] (void* p, size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { std::free (p); }
// clang-format on

#endif

namespace myr::test
{
// Nested scopes on one thread share one counter. An inner scope resets the count, and its
// destructor stops counting for the outer scope as well.
ScopedAllocationCount::ScopedAllocationCount()
{
    allocations = 0;
    counting = true;
}
ScopedAllocationCount::~ScopedAllocationCount()
{
    counting = false;
}
size_t ScopedAllocationCount::count() const
{
    return allocations;
}

bool ScopedAllocationCount::available()
{
#if defined(MYR_NO_COUNTING)
    return false;
#else
    return true;
#endif
}
} // namespace myr::test
