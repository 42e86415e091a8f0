# Included by the mingw-w64 toolchain right after project(krovel): every program of the Windows
# tree starts at wmain or wWinMain.
add_link_options(-municode)
