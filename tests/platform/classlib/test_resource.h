// Resource identifiers of the class library tests.
#pragma once

#define IDD_EXCHANGE 200
#define IDC_CHECK 1001
#define IDC_RADIO_A 1002
#define IDC_RADIO_B 1003
#define IDC_RADIO_C 1004
#define IDC_TEXT 1005
#define IDC_AFTER 1006

#define IDD_PAGE_A 301
#define IDD_PAGE_B 302
#define IDC_PAGE_TEXT 1010

#define IDR_TEST_FRAME 400
#define IDM_VIEW_ONLY 500
#define IDM_DOC_ALSO 501
#define IDM_FRAME_ALSO 502
#define IDM_APP_ONLY 503
#define IDM_NOBODY 504
#define IDM_UPDATE_ONLY 505

#define IDS_GREETING 600
#define IDS_SHEET_CAPTION 601
