#pragma once

#include <unistd.h>

#include "sound/tone/UniqueHandle.h"

namespace rollavox::tone {

using FileDescriptor = UniqueHandle<int, -1, &::close>;

}  // namespace rollavox::tone
