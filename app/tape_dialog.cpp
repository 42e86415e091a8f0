// The tape browser's window: the list of blocks, the choice of a select block, the deck buttons.
#include "app/tape_dialog.h"

#include "app/app_container.h"
#include "app/dialogs_resource.h"
#include "app/tape_browser.h"
#include "core/machine/spectrum_machine.h"

namespace {
// Controls that widen with the dialog, and those that keep their distance from its right edge.
constexpr int kStretched[] = {IDC_TAPE_STATUS, IDC_TAPE_BLOCKS, IDC_TAPE_CHOICES};
constexpr int kRightAligned[] = {IDC_TAPE_CHOOSE, IDCANCEL};

bool IsIn(const int* ids, size_t count, int id)
{
    for (size_t i = 0; i < count; ++i) {
        if (ids[i] == id) {
            return true;
        }
    }
    return false;
}
}  // namespace

IMPLEMENT_DYNAMIC(CTapeDialog, CDialogBase)

BEGIN_MESSAGE_MAP(CTapeDialog, CDialogBase)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_TAPE_PLAY, OnPlay)
    ON_BN_CLICKED(IDC_TAPE_STOP, OnStop)
    ON_BN_CLICKED(IDC_TAPE_REWIND, OnRewind)
    ON_BN_CLICKED(IDC_TAPE_CHOOSE, OnChoose)
    ON_CONTROL(LBN_SELCHANGE, IDC_TAPE_BLOCKS, OnBlockPicked)
END_MESSAGE_MAP()

CTapeDialog::CTapeDialog(CAppContainer& owner, CWnd* parent) : CDialogBase(IDD_TAPE, parent), view(owner)
{
    // Nothing here is typed: the input panel stays down and leaves the list in sight.
    m_bUseInputPanel = FALSE;
}

krovel::TapeDeck* CTapeDialog::Deck() const
{
    return view.machine ? &view.machine->Tape() : nullptr;
}

BOOL CTapeDialog::OnInitDialog()
{
    // The template's places first: the base's move to the full width already resizes.
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    designWidth = client.right;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        Place place{::GetDlgCtrlID(child), {}};
        ::GetWindowRect(child, &place.rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place.rect), 2);
        design.push_back(place);
    }
    ::SendDlgItemMessageW(m_hWnd, IDC_TAPE_BLOCKS, LB_SETTABSTOPS, 3,
                          reinterpret_cast<LPARAM>(const_cast<int*>(kTabStops)));
    CDialogBase::OnInitDialog();
    Refresh();
    return TRUE;
}

void CTapeDialog::OnSize(UINT type, int width, int height)
{
    CDialogBase::OnSize(type, width, height);
    Layout(width);
}

void CTapeDialog::Layout(int width)
{
    if (design.empty() || width <= 0) {
        return;
    }
    const int grow = width > designWidth ? width - designWidth : 0;
    for (const Place& place : design) {
        HWND control = ::GetDlgItem(m_hWnd, place.id);
        if (!control) {
            continue;
        }
        RECT r = place.rect;
        if (IsIn(kStretched, std::size(kStretched), place.id)) {
            r.right += grow;
        } else if (IsIn(kRightAligned, std::size(kRightAligned), place.id)) {
            r.left += grow;
            r.right += grow;
        } else {
            continue;
        }
        ::MoveWindow(control, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

void CTapeDialog::OnTimer(UINT_PTR id)
{
    CDialogBase::OnTimer(id);
    const krovel::TapeDeck* deck = Deck();
    if (m_hWnd && deck && deck->ChangeCount() != shownChanges) {
        Refresh();
    }
}

void CTapeDialog::Refresh()
{
    if (!m_hWnd) {
        return;
    }
    const krovel::TapeDeck* deck = Deck();
    HWND list = ::GetDlgItem(m_hWnd, IDC_TAPE_BLOCKS);
    HWND choices = ::GetDlgItem(m_hWnd, IDC_TAPE_CHOICES);
    refreshing = true;

    std::vector<std::wstring> rows;
    if (deck) {
        for (const krovel::TapeBlockInfo& block : deck->Blocks()) {
            rows.push_back(krovel::app::TapeRowText(block));
        }
    }
    if (!shownOnce || rows != shownRows) {
        ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
        for (const std::wstring& row : rows) {
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
        }
        shownRows = rows;
    }
    const int current = deck ? deck->CurrentBlock() : -1;
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(current), 0);

    const bool pending = deck && deck->SelectionPending();
    std::vector<std::wstring> offered = pending ? deck->Choices() : std::vector<std::wstring>();
    if (!shownOnce || offered != shownChoices) {
        ::SendMessageW(choices, CB_RESETCONTENT, 0, 0);
        for (const std::wstring& choice : offered) {
            ::SendMessageW(choices, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
        }
        ::SendMessageW(choices, CB_SETCURSEL, offered.empty() ? static_cast<WPARAM>(-1) : 0, 0);
        shownChoices = offered;
    }
    ::EnableWindow(choices, pending && !offered.empty());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TAPE_CHOOSE), pending && !offered.empty());

    const bool open = deck && deck->IsOpen();
    const bool playing = deck && deck->IsPlaying();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TAPE_PLAY), open && !playing && current >= 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TAPE_STOP), playing);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_TAPE_REWIND), open);
    const std::wstring status = deck ? krovel::app::TapeStatusText(*deck) : std::wstring(L"No tape");
    ::SetDlgItemTextW(m_hWnd, IDC_TAPE_STATUS, status.c_str());

    shownChanges = deck ? deck->ChangeCount() : 0;
    shownOnce = true;
    refreshing = false;
}

void CTapeDialog::OnPlay()
{
    if (krovel::TapeDeck* deck = Deck()) {
        deck->Play();
    }
    Refresh();
}

void CTapeDialog::OnStop()
{
    if (krovel::TapeDeck* deck = Deck()) {
        deck->Stop();
    }
    Refresh();
}

void CTapeDialog::OnRewind()
{
    if (krovel::TapeDeck* deck = Deck()) {
        deck->Rewind();
    }
    Refresh();
}

void CTapeDialog::OnBlockPicked()
{
    if (refreshing) {
        return;
    }
    const LRESULT picked = ::SendDlgItemMessageW(m_hWnd, IDC_TAPE_BLOCKS, LB_GETCURSEL, 0, 0);
    krovel::TapeDeck* deck = Deck();
    if (deck && picked != LB_ERR) {
        deck->SelectBlock(static_cast<int>(picked));
    }
    Refresh();
}

void CTapeDialog::OnChoose()
{
    const LRESULT picked = ::SendDlgItemMessageW(m_hWnd, IDC_TAPE_CHOICES, CB_GETCURSEL, 0, 0);
    krovel::TapeDeck* deck = Deck();
    if (deck && picked != CB_ERR) {
        deck->Choose(static_cast<int>(picked));
    }
    Refresh();
}
