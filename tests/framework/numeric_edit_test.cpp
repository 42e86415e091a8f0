// Numeric edits: the character filter of each kind, the clamped integer and float readings,
// and showing the value.
#include <gtest/gtest.h>

#include <memory>

#include "framework/numeric_edit.h"

namespace {

// A hidden top-level window to hold the edits.
class EditHost {
 public:
  EditHost() { host.CreateEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr); }
  ~EditHost() { host.DestroyWindow(); }
  template <class Edit>
  std::unique_ptr<Edit> Make(const wchar_t* text) {
    auto edit = std::make_unique<Edit>();
    CRect r(0, 0, 150, 20);
    EXPECT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, r, &host, 1));
    edit->SetWindowText(text);
    return edit;
  }
  CWnd host;
};

// Types `c` at position `at` (a caret, no selection); the text afterwards.
std::wstring Type(CNumericEdit& edit, int at, wchar_t c) {
  edit.SetSel(at, at);
  edit.SendMessage(WM_CHAR, c, 1);
  return edit.GetWindowText();
}

enum class Kind { Numeric, Float, Integer, Cardinal };

std::unique_ptr<CNumericEdit> MakeKind(EditHost& host, Kind kind, const wchar_t* text) {
  switch (kind) {
    case Kind::Numeric: return host.Make<CNumericEdit>(text);
    case Kind::Float: return host.Make<CFloatEdit>(text);
    case Kind::Integer: return host.Make<CIntegerEdit>(text);
    case Kind::Cardinal: return host.Make<CCardinalEdit>(text);
  }
  return nullptr;
}

}  // namespace

TEST(framework_numeric_edit, each_kind_filters_the_characters_of_a_number) {
  EditHost host;
  const wchar_t sep = CNumericEdit().GetSeparator();
  const std::wstring one_sep_five = std::wstring(L"1") + sep + L"5";
  struct Case {
    Kind kind;
    std::wstring text;
    int at;
    wchar_t typed;
    std::wstring expected;
  } cases[] = {
      {Kind::Numeric, L"12", 2, L'3', L"123"},
      {Kind::Numeric, L"12", 2, L'a', L"12"},
      {Kind::Numeric, L"12", 2, L' ', L"12"},
      {Kind::Numeric, L"12", 2, L'-', L"12-"},  // the base takes '-' anywhere
      {Kind::Numeric, one_sep_five, 3, sep, one_sep_five + sep},
      {Kind::Numeric, L"12", 2, 8, L"1"},    // backspace
      {Kind::Float, L"12", 2, L'-', L"12"},  // '-' only at the start
      {Kind::Float, L"12", 0, L'-', L"-12"},
      {Kind::Float, L"-12", 0, L'-', L"-12"},  // only one '-'
      {Kind::Float, L"12", 2, sep, std::wstring(L"12") + sep},
      {Kind::Float, one_sep_five, 3, sep, one_sep_five},  // only one separator
      {Kind::Float, L"12", 2, L'e', L"12"},
      {Kind::Float, L"12", 2, 8, L"1"},
      {Kind::Integer, L"12", 2, sep, L"12"},
      {Kind::Integer, L"12", 0, L'-', L"-12"},
      {Kind::Integer, L"12", 1, L'-', L"12"},
      {Kind::Integer, L"12", 2, L'7', L"127"},
      {Kind::Cardinal, L"12", 0, L'-', L"12"},
      {Kind::Cardinal, L"12", 2, sep, L"12"},
      {Kind::Cardinal, L"12", 2, L'0', L"120"},
      {Kind::Cardinal, L"12", 2, 8, L"1"},
  };
  for (const Case& c : cases) {
    auto edit = MakeKind(host, c.kind, c.text.c_str());
    EXPECT_EQ(Type(*edit, c.at, c.typed), c.expected)
        << "kind " << static_cast<int>(c.kind) << " text '" << testing::PrintToString(c.text) << "' char "
        << static_cast<int>(c.typed);
  }
}

TEST(framework_numeric_edit, get_int_clamps_the_leading_number_to_the_bounds) {
  EditHost host;
  struct Case {
    const wchar_t* text;
    int minimum, maximum;
    int value;
    const wchar_t* shown;
  } cases[] = {
      {L" 250 ", 0, 100, 100, L"100"}, {L"-5", 0, 100, 0, L"0"},
      {L"42abc", 0, 100, 42, L"42"},   {L"", 0, 100, 0, L"0"},
      {L"abc", 5, 100, 5, L"5"},       {L"77", 0, 0, 0, L"0"},  // default bounds
      {L"-30", -50, 50, -30, L"-30"},  {L"99999999999", 0, 65535, 65535, L"65535"},
  };
  for (const Case& c : cases) {
    auto edit = host.Make<CIntegerEdit>(c.text);
    edit->SetRange(c.minimum, c.maximum);
    int value = 12345;
    std::wstring text = L"junk";
    edit->GetInt(value, text);
    EXPECT_EQ(value, c.value) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(text, c.shown);
  }
}

TEST(framework_numeric_edit, get_float_reads_the_leading_real_number) {
  EditHost host;
  auto edit = host.Make<CFloatEdit>(L" 2.5x ");
  float value = 0;
  std::wstring text;
  edit->GetFloat(value, text);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(text, L"2.500000");
  edit->SetWindowText(L"none");
  edit->GetFloat(value, text);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_EQ(text, L"0.000000");
  // The base kind reads no floats at all.
  auto plain = host.Make<CNumericEdit>(L"3.5");
  value = 9.0f;
  text = L"kept";
  plain->GetFloat(value, text);
  EXPECT_FLOAT_EQ(value, 9.0f);
  EXPECT_EQ(text, L"kept");
}

TEST(framework_numeric_edit, show_value_writes_the_integer_or_the_float) {
  EditHost host;
  auto integer = host.Make<CIntegerEdit>(L"");
  integer->m_nValue = -7;
  integer->ShowValue();
  EXPECT_EQ(integer->GetWindowText(), L"-7");
  auto real = host.Make<CFloatEdit>(L"");
  real->m_fValue = 1.25f;
  real->ShowValue();
  EXPECT_EQ(real->GetWindowText(), L"1.250000");
}
