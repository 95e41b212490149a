/*
 * Multiplies physical pages by page size in 64 bits, giving 0 when sysconf cannot tell either.
 */
#include "engine/core/SystemInfo.h"

#include <unistd.h>

int SystemInfo::systemMemorySize() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}
