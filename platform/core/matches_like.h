#pragma once
#include <QString>

// Case-sensitive wildcard match of the whole text: "*" any run of characters (also none), "?" one
// character, "#" one digit, "[list]" one character of the list, "[!list]" one character not in
// it; a list may hold ranges such as "a-z". A "[" without its "]" stands for itself.
bool MatchesLike(const QString& text, const QString& pattern);
