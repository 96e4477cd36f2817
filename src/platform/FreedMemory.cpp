/*
 * Trims glibc's heap, asking for no extra slack on top.
 */
#include "platform/FreedMemory.h"

#include <malloc.h>

namespace rollavox {

void ReturnFreedMemory() {
    malloc_trim(0);
}

}  // namespace rollavox
