// The zoom table: clamped reads, guarded writes and the nearest-size search.
#include "framework/zoomer.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CZoomer, CObject)

CZoomer::CZoomer() = default;

int CZoomer::Clamp(int index) const {
  if (index < 0) return 0;
  if (index > m_nCount - 1) return m_nCount - 1;
  return index;
}

int CZoomer::GetValue(int index) const { return m_sizes[Clamp(index)]; }

void CZoomer::SetValue(int index, int size) {
  if (index >= 0 && index < m_nCount) m_sizes[index] = size;
}

void CZoomer::SetIndex(int index) { m_nIndex = Clamp(index); }

void CZoomer::SelectNearest(int size) {
  long long best = 100000;
  int chosen = m_nIndex;
  for (int i = 0; i < m_nCount; ++i) {
    long long distance = std::llabs(static_cast<long long>(size) - m_sizes[i]);
    if (distance < best) {
      best = distance;
      chosen = i;
    }
  }
  SetIndex(chosen);
}

void CZoomer::SetCount(int n) {
  if (n <= 0) n = 1;
  if (n > kMaxSizes) n = kMaxSizes;
  m_nCount = n;
}
