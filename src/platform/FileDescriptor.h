#pragma once

#include <unistd.h>

#include "platform/UniqueHandle.h"

namespace rollavox {

using FileDescriptor = UniqueHandle<int, -1, &::close>;

}  // namespace rollavox
