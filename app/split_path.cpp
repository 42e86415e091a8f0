// Path splitting for the start-up file and the remembered last file.
#include "app/split_path.h"

#include <cwctype>

namespace krovel::app {

int SplitPath(const std::wstring& path, std::wstring& folder, std::wstring& name)
{
    if (path.empty()) {
        return 0;
    }
    size_t first = 0;
    size_t last = path.size();
    while (first < last && std::iswspace(path[first])) {
        ++first;
    }
    while (last > first && std::iswspace(path[last - 1])) {
        --last;
    }
    const std::wstring trimmed = path.substr(first, last - first);
    const size_t slash = trimmed.rfind(L'\\');
    if (slash == std::wstring::npos) {
        folder = L"\\";
        name = trimmed;
    } else {
        folder = trimmed.substr(0, slash + 1);
        name = trimmed.substr(slash + 1);
    }
    return 1;
}

std::wstring StripQuotes(std::wstring path)
{
    if (!path.empty() && path.front() == L'"') {
        path.erase(0, 1);
    }
    if (!path.empty() && path.back() == L'"') {
        path.pop_back();
    }
    return path;
}

}  // namespace krovel::app
