// Resource numbers of setup: dialogs, controls, bitmaps and texts.
#pragma once

// Document template (menu, icon, document strings).
#define IDR_MAINFRAME 128

// Bitmaps.
#define IDB_SPLASH 130
#define IDB_PLATFORM_PICTURE 133  // named by the platform choice; deliberately not in the resources
#define IDB_WIZARD_PICTURE 152

// Dialogs.
#define IDD_PLATFORM 134
#define IDD_UPDATE_COMCTL 148
#define IDD_GO_PAGE 1010
#define IDD_REG_PAGE 1011
#define IDD_WELCOME_PAGE 1012

// Controls.
#define IDC_PLATFORM_PICTURE 1001
#define IDC_PLATFORM_TEXT 1004
#define IDC_PSION_EPOC32 1002
#define IDC_WINDOWS_CE 1003
#define IDC_GO_NEXT_STEP 1018
#define IDC_GO_CONNECTED 1019
#define IDC_GO_NOT_CONNECTED 1020
#define IDC_UPDATE_STATUS 1023
#define IDC_PAGE_PICTURE 1035
#define IDC_PAGE_PICTURE_EDGE 1036
#define IDC_REG_COMPLETED 1037
#define IDC_REG_VISIT 1038
#define IDC_REG_ADDRESS 1039
#define IDC_TITLE_BUTTON 1

// Texts.
#define IDS_APP_TITLE 57344
#define IDS_PRODUCT_TITLE 57346
#define IDS_VERSION 61212
#define IDS_MAKER_ADDRESS 61213
#define IDS_QUIT_QUESTION 61214
#define IDS_GO_NEXT_STEP 61215
#define IDS_GO_CONNECTED 61216
#define IDS_GO_NOT_CONNECTED 61217
#define IDS_PRODUCT_NAME 61218
#define IDS_CLOSE 61223
#define IDS_UPDATER_FILE 61226
#define IDS_UPDATE_QUESTION 61228
#define IDS_UPDATE 61229
#define IDS_UPDATE_STARTED 61230
#define IDS_START_FAILED 61231
#define IDS_INSTALL_START_FAILED 61232

// Caption painter's request to the frame.
#define WM_SETUP_PAINT_CAPTION 1029
