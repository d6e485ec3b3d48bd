// SPDX-License-Identifier: GPL-3.0-or-later
// The upper halves of the processor's vector registers. Some library code (QtGui's painting
// and its start-up among it) uses 256-bit instructions and returns without clearing their
// upper halves. While they stay dirty, every ordinary 128-bit vector instruction of the thread
// is slowed, and a thread started meanwhile may inherit the dirty state (it does where the C
// library's thread start leaves the registers alone): a generation job started from the window
// ran at two thirds of its speed. Threads that do long work clear the state when they start,
// and the window's thread before each event it handles.
#pragma once

#include <QObject>
#include <thread>
#include <utility>

namespace gs {

// Clears the upper halves when the processor has them; nothing elsewhere. A few cycles.
void ClearUpperVectorState();

// A thread that clears the state it inherited before it runs work.
template <typename F>
std::thread CleanThread(F work) {
  return std::thread([work = std::move(work)]() mutable {
    ClearUpperVectorState();
    work();
  });
}

// Installed on the application: clears the state before every event.
class TVectorStateFilter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace gs
