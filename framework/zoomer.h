// CZoomer: the table of font sizes (tenths of a point) a contained window steps through, with the
// index of the size in use. Indexes outside the table are clamped to its ends.
#pragma once

#include "platform/classlib/runtime_class.h"

class CZoomer : public CObject {
  DECLARE_DYNCREATE(CZoomer)
 public:
  static constexpr int kMaxSizes = 32;

  CZoomer();

  // Entry `index`, clamped to 0 .. count - 1.
  int GetValue(int index) const;
  // Stores only when 0 <= index < count.
  void SetValue(int index, int size);
  // The current index, clamped as in GetValue.
  void SetIndex(int index);
  // The entry nearest to `size` becomes current; ties go to the lower index.
  void SelectNearest(int size);
  // Count limited to 1 .. 32; entries are kept.
  void SetCount(int n);

  int GetIndex() const { return m_nIndex; }
  int GetCount() const { return m_nCount; }
  int GetCurrentValue() const { return GetValue(m_nIndex); }

 private:
  int Clamp(int index) const;

  int m_nIndex = 0;
  int m_nCount = 4;
  int m_sizes[kMaxSizes] = {80, 100, 120, 140};
};
