/*
 * Draws vocabularies and texts from the caller's generator, so its state alone decides what a
 * given build produces. Syllables make words, words make keys, and keys and values make pairs. A
 * text is then drawn from those pairs, so the vocabulary has to come first and hold at least one
 * pair.
 */
#include "support/random_vocabulary.hpp"

#include <cstddef>

namespace velkor::test {

namespace {

int percent(std::mt19937& random)
{
    return std::uniform_int_distribution<int>(0, 99)(random);
}

template <class Choices>
const auto& pick(std::mt19937& random, const Choices& choices)
{
    // Both bounds are inclusive; with no choices, size minus one would wrap round.
    return choices[std::uniform_int_distribution<std::size_t>(0, std::size(choices) - 1)(random)];
}

std::string draw_word(std::mt19937& random)
{
    static const char* const syllables[] = {"a", "b", "ab", "ba", "A", "B", "\xC3\xA9", "an", "no"};
    std::string word;
    const int syllable_count = 1 + percent(random) % 3;
    for (int k = 0; k < syllable_count; ++k)
        word += pick(random, syllables);
    if (percent(random) < 4)
        word.append(17 + percent(random) % 20, 'z');
    return word;
}

std::string draw_key(std::mt19937& random)
{
    static const char* const joints[] = {" ", "-", "'", "  ", ", "};
    std::string key = draw_word(random);
    for (int words = percent(random) < 35 ? 1 + percent(random) % 2 : 0; words > 0; --words)
        key += std::string(pick(random, joints)) + draw_word(random);
    // Such a key never matches in the reference, which wants a word byte at both ends.
    if (percent(random) < 4)
        key = percent(random) < 50 ? "-" + key : key + " ";
    return key;
}

std::string draw_value(std::mt19937& random)
{
    static const char alphabet[] = "abcxyzABZ -'\xC3\xA9";
    std::string value;
    // Empty 8 times in 100; of the rest, one in ten has 30 to 129 bytes and the others 1 to 12.
    const int size = percent(random) < 8 ? 0 : percent(random) < 10 ? 30 + percent(random) : 1 + percent(random) % 12;
    // The modulus leaves out the closing NUL. The last two bytes are drawn separately, so a value
    // need not be valid UTF-8.
    for (int k = 0; k < size; ++k)
        value += alphabet[static_cast<std::size_t>(percent(random)) % (sizeof alphabet - 1)];
    return value;
}

// `text` with its letters changed as a writer might: all in capitals, a capital first, or now and then any.
std::string in_some_case(std::mt19937& random, std::string text)
{
    // Drawn once for the whole text: below 20 every small letter is raised, from 20 to 54 each by
    // an even chance (below 45 a first one for certain), up to 89 nothing changes, and from 90
    // capitals are lowered.
    const int how = percent(random);
    for (std::size_t k = 0; k < text.size(); ++k) {
        char& c = text[k];
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        if ((how < 20 || (how < 45 && k == 0) || (how < 55 && percent(random) < 50)) && lower)
            c = static_cast<char>(c - 'a' + 'A');
        else if (how >= 90 && upper)
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

random_vocabulary draw_vocabulary(std::mt19937& random)
{
    random_vocabulary words;
    // From 1 to 40, never 0, as draw_text picks from the pairs.
    const int count = 1 + percent(random) % 40;
    for (int k = 0; k < count; ++k) {
        reference_pair pair{draw_key(random), draw_value(random)};
        if (pair.to.empty() || percent(random) < 30) {
            // The way back needs keys too: a word or phrase of the same kind.
            pair.to = draw_key(random);
        }
        // Now and then a key again, in another case.
        if (!words.pairs.empty() && percent(random) < 10)
            pair.from = in_some_case(random, pick(random, words.pairs).from);
        // No piece that keys and values are drawn from holds a tab or newline, so each pair stays
        // on one line.
        words.file += pair.from + "\t" + pair.to + (percent(random) < 20 ? "\r\n" : "\n");
        if (percent(random) < 5)
            words.file += percent(random) < 50 ? "# a comment\n" : "\n";
        words.pairs.push_back(std::move(pair));
    }
    return words;
}

std::string draw_text(std::mt19937& random, const random_vocabulary& words)
{
    static const char* const separators[] = {" ", " ", "  ", "-", "'", ", ", ".\n", "\xC3\xA9"};
    std::string text;
    const int tokens = percent(random);
    for (int k = 0; k < tokens; ++k) {
        const int kind = percent(random);
        const reference_pair& pair = pick(random, words.pairs);
        if (kind < 40)
            text += in_some_case(random, pair.from);
        else if (kind < 65)
            text += in_some_case(random, pair.to);
        else if (kind < 85)
            text += in_some_case(random, draw_word(random));
        else
            text += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        // The last separator is made of word bytes, so it can run two tokens into one word.
        text += pick(random, separators);
    }
    return text;
}

}  // namespace velkor::test
