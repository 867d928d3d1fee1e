#include "vesko_play/support/windows/wide_text.h"

#include <windows.h>

namespace vesko {

std::wstring to_wide(std::string_view text)
{
    std::wstring wide(text.size(), L'\0'); // never more units than bytes
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return wide;
}

std::string from_wide(std::wstring_view text)
{
    std::string narrow(text.size() * 3, '\0'); // never more than three bytes a unit
    narrow.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                                      static_cast<int>(narrow.size()), nullptr, nullptr));
    return narrow;
}

} // namespace vesko
