// The numeric edit controls: edit boxes that accept only the characters of a number and read
// their text back as a clamped integer or a float. CFloatEdit, CIntegerEdit and CCardinalEdit
// narrow the characters further (sign only in front, one separator, no sign).
#pragma once

#include <windows.h>

#include <string>

#include "platform/classlib/controls.h"

class CNumericEdit : public CEdit {
  DECLARE_DYNAMIC(CNumericEdit)
 public:
  CNumericEdit();

  // ---- Virtual operations -------------------------------------------------------------------
  // The leading real number of the trimmed window text; `text` becomes it formatted "%f".
  // Nothing here.
  virtual void GetFloat(float& value, std::wstring& text);
  // The leading integer of the trimmed window text (0 without one), clamped to the bounds;
  // `text` becomes it in decimal.
  virtual void GetInt(int& value, std::wstring& text);
  // Shows the integer value.
  virtual void ShowValue();

  // ---- Attributes ---------------------------------------------------------------------------
  void SetRange(int minimum, int maximum) {
    m_nMin = minimum;
    m_nMax = maximum;
  }
  wchar_t GetSeparator() const { return m_chSeparator; }

  wchar_t m_chSeparator;
  int m_nValue = 0;
  int m_nMin = 0;
  int m_nMax = 0;
  float m_fValue = 0.0f;

 protected:
  // The window text without white space at either end.
  std::wstring TrimmedText() const;
  // Whether this kind of edit takes character `c` at the current selection.
  virtual bool Accepts(wchar_t c) const;
  // Float edits' rule for '-' (only at the start, only once) and the separator (only once).
  bool AcceptsSignedNumberChar(wchar_t c, bool separatorAllowed) const;
  void FloatParse(float& value, std::wstring& text) const;

  void OnChar(UINT key, UINT repeat, UINT flags);

  DECLARE_MESSAGE_MAP()
};

class CFloatEdit : public CNumericEdit {
  DECLARE_DYNAMIC(CFloatEdit)
 public:
  void GetFloat(float& value, std::wstring& text) override;
  void ShowValue() override;  // the float value, "%f"

 protected:
  bool Accepts(wchar_t c) const override;
};

class CIntegerEdit : public CNumericEdit {
  DECLARE_DYNAMIC(CIntegerEdit)
 public:
  void GetFloat(float& value, std::wstring& text) override;

 protected:
  bool Accepts(wchar_t c) const override;
};

class CCardinalEdit : public CNumericEdit {
  DECLARE_DYNAMIC(CCardinalEdit)
 public:
  void GetFloat(float& value, std::wstring& text) override;

 protected:
  bool Accepts(wchar_t c) const override;
};
