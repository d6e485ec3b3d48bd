#include "shell/Buffers.h"

namespace gs {

TColBuffer& ColBuffer() {
  static TColBuffer buffer;
  return buffer;
}

} // namespace gs
