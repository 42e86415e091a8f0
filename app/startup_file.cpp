// Start-up file choice: quotes stripped, then split into folder and name.
#include "app/startup_file.h"

#include "app/split_path.h"

namespace krovel::app {

bool QuotedNameFromCommandLine(const std::wstring& raw, std::wstring& name)
{
    const size_t open = raw.find(L'"');
    if (open == std::wstring::npos) {
        return false;
    }
    const size_t close = raw.find(L'"', open + 1);
    if (close == std::wstring::npos) {
        return false;
    }
    name = raw.substr(open + 1, close - open - 1);
    return true;
}

bool ChooseStartupFile(const CommandLineFile& given, const std::wstring& lastFile, std::wstring& folder,
                       std::wstring& name)
{
    if (given.open) {
        const std::wstring path = StripQuotes(given.quotedFound ? given.quotedName : given.fileName);
        return SplitPath(path, folder, name) == 1;
    }
    if (!lastFile.empty() && SplitPath(lastFile, folder, name) == 0) {
        folder.clear();
        name.clear();
    }
    return true;
}

}  // namespace krovel::app
