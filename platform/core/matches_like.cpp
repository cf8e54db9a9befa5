#include "platform/core/matches_like.h"

namespace {

// Matches one character against the list that starts after the "[" at listStart; returns the
// position after the closing "]", or -1 when the list has no closing "]".
qsizetype matchList(QChar c, const QString& pattern, qsizetype listStart, bool& matched) {
    qsizetype pos = listStart;
    const bool negated = pos < pattern.size() && pattern[pos] == u'!';
    if (negated)
        ++pos;
    bool inList = false;
    while (pos < pattern.size() && pattern[pos] != u']') {
        const QChar first = pattern[pos];
        if (pos + 2 < pattern.size() && pattern[pos + 1] == u'-' && pattern[pos + 2] != u']') {
            inList = inList || (c >= first && c <= pattern[pos + 2]);
            pos += 3;
        } else {
            inList = inList || c == first;
            ++pos;
        }
    }
    if (pos >= pattern.size())
        return -1;
    matched = inList != negated;
    return pos + 1;
}

// Matches one character of the text at the pattern's position; returns the position after the
// pattern element, or -1 when the character does not match.
qsizetype matchOne(QChar c, const QString& pattern, qsizetype pos) {
    const QChar p = pattern[pos];
    if (p == u'?')
        return pos + 1;
    if (p == u'#')
        return (c >= u'0' && c <= u'9') ? pos + 1 : -1;
    if (p == u'[') {
        bool matched = false;
        const qsizetype next = matchList(c, pattern, pos + 1, matched);
        if (next >= 0)
            return matched ? next : -1;
    }
    return c == p ? pos + 1 : -1;
}

} // namespace

bool MatchesLike(const QString& text, const QString& pattern) {
    qsizetype t = 0;
    qsizetype p = 0;
    // Where the last "*" stood, and the text position it has swallowed up to.
    qsizetype starPattern = -1;
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starPattern = ++p;
            starText = t;
            continue;
        }
        const qsizetype next = p < pattern.size() ? matchOne(text[t], pattern, p) : -1;
        if (next >= 0) {
            p = next;
            ++t;
        } else if (starPattern >= 0) {
            p = starPattern;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}
