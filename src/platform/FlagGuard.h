// SPDX-License-Identifier: GPL-3.0-or-later
// Sets a flag for a scope and restores its previous state, also when an exception passes.
#pragma once

namespace gs {

class TFlagGuard {
public:
  explicit TFlagGuard(bool& flag) : m_flag(flag), m_previous(flag) { m_flag = true; }
  ~TFlagGuard() { m_flag = m_previous; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
  bool& m_flag;
  bool m_previous;
};

} // namespace gs
