/*
 * Compares a text with a wildcard pattern that must cover it from end to end, minding letter case:
 * * stands for any run, ? for one character, # for one digit and brackets for a set.
 */
#include "platform/core/matches_like.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    QString text;
    QString pattern;
    bool matches;
};

TEST(MatchesLike, MatchesTheWholeTextByWildcards) {
    // Inside brackets * and a hyphen at the end stand for themselves, and a bracket that is never
    // closed is an ordinary character. For "*abd" on "abcabd" the star has to give up the first
    // "ab" and take "abc".
    const std::vector<Case> cases = {
        {"ES", "ES*", true},
        {"ESx12", "ES*", true},
        {"xES", "ES*", false},
        {"es", "ES*", false},
        {"", "ES*", false},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"  12 ES", "*ES*", true},
        {"12 g", "*ES*", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"a1c", "a#c", true},
        {"abc", "a#c", false},
        {"abc", "a[a-c]c", true},
        {"adc", "a[a-c]c", false},
        {"adc", "a[!a-c]c", true},
        {"abc", "a[!a-c]c", false},
        {"a-c", "a[x-]c", true},
        {"a*c", "a[*]c", true},
        {"abc", "a[*]c", false},
        {"a[c", "a[c", true},
        {"aXbXc", "*X*X*", true},
        {"aXbc", "*X*X*", false},
        {"mississippi", "*ss*ss*i", true},
        {"abcabd", "*abd", true},
        {"abc", "abc*d", false},
        {"abc", "ab", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesLike(c.text, c.pattern), c.matches)
            << c.text.toStdString() << " like " << c.pattern.toStdString();
}

} // namespace
