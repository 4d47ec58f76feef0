// wide_text_windows.cpp -- UTF-8 and UTF-16 through the system's own conversions.
#include "shell/wide_text.h"
#include <windows.h>

// Converts in two passes: a call without a buffer returns the size needed, then a second fills a
// string of that size. system_reason sends the system's wide message through utf8_text.
std::wstring wide_text(const std::string &utf8)
{
   const int size = static_cast<int>(utf8.size());
   const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
   std::wstring wide(static_cast<size_t>(length), L'\0');
   MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &wide[0], length);
   return wide;
}

std::string utf8_text(const wchar_t *wide)
{
   // The -1 means zero-terminated input, so the count includes the terminator: "abc" gives 4, cut
   // to 3 below.
   const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
   if (length <= 1)
      return "";
   std::string utf8(static_cast<size_t>(length), '\0');
   WideCharToMultiByte(CP_UTF8, 0, wide, -1, &utf8[0], length, nullptr, nullptr);
   utf8.resize(static_cast<size_t>(length - 1));  // without the terminating zero
   return utf8;
}

std::string system_reason(unsigned long error)
{
   wchar_t *text = nullptr;
   // The system allocates the buffer and stores its address in text, which stays null on failure;
   // LocalFree accepts null.
   FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                  nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
   std::string reason = text ? utf8_text(text) : "error " + std::to_string(error);
   LocalFree(text);
   while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                              reason.back() == '.' || reason.back() == ' '))
      reason.pop_back();
   return reason;
}
