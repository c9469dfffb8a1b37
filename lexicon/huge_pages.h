// Memory of 2 MB pages for the check's large tables (the lexicon image, the memories of the
// word model and of the slips). The check reads these at random places; with 4 KB pages almost
// every read also misses the address cache of the processor, with 2 MB pages a few hundred
// entries cover them all. The kernel is asked for such pages only (madvise); where it gives none
// the memory is ordinary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/status.h"

namespace quorvex::lexicon {

// Asks for 2 MB pages over the whole 2 MB blocks of [p, p + bytes) not yet touched.
void AdviseHugePages(void* p, size_t bytes);

// The address ranges at which the file `path` is mapped read-only, as [begin, end) pairs.
std::vector<std::pair<uintptr_t, uintptr_t>> ReadOnlyMappingsOf(const std::string& path);
// Moves a read-only mapping of a file (one that a library made and only reads, such as the
// word model's) into private memory of 2 MB pages at the same addresses, its bytes unchanged
// (the page cache of a file gets no such pages). False, and the mapping as it was, when the
// memory cannot be had.
bool MoveMappingToHugePages(uintptr_t begin, uintptr_t end);

// Reads a whole regular file into *out, its buffer asked for 2 MB pages.
Status ReadFileHuge(const std::string& path, std::string* out);

// An allocator for std::vector whose large blocks (1 MB or more) are aligned to 2 MB and
// asked for 2 MB pages.
template <class T>
struct HugePageAllocator {
  using value_type = T;
  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) {}
  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < kLarge) return static_cast<T*>(::operator new(bytes));
    const size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
    void* p = std::aligned_alloc(kHuge, rounded);
    if (!p) throw std::bad_alloc();
    AdviseHugePages(p, rounded);
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) {
    if (n * sizeof(T) < kLarge) ::operator delete(p);
    else std::free(p);
  }
  template <class U>
  bool operator==(const HugePageAllocator<U>&) const { return true; }
  static constexpr size_t kHuge = size_t{1} << 21;
  static constexpr size_t kLarge = size_t{1} << 20;
};

}  // namespace quorvex::lexicon
