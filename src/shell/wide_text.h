// wide_text.h -- the game's UTF-8 text in the UTF-16 form that Windows' wide calls take, and back.
#pragma once
#include <string>

std::wstring wide_text(const std::string &utf8);
std::string utf8_text(const wchar_t *wide);

// The system's reason for an error number, as a phrase without its full stop ("Access is
// denied"), for the player's messages.
std::string system_reason(unsigned long error);
