#include "shell/Buffers.h"

namespace gs {

TColBuffer& ColBuffer() {
  static TColBuffer buffer;
  return buffer;
}

TConBuffer& ConBuffer() {
  static TConBuffer buffer;
  return buffer;
}

TDicBuffer& DicBuffer() {
  static TDicBuffer buffer;
  return buffer;
}

void ClearBuffers() {
  ColBuffer().Clear();
  ConBuffer().Clear();
  DicBuffer().Clear();
}

} // namespace gs
