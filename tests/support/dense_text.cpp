/*
 * Builds a random text by joining vocabulary words with short separators. Each choice draws from
 * the caller's generator, which moves on with every text.
 */
#include "support/dense_text.hpp"

#include "engine/keywords.hpp"

#include <iterator>

namespace velkor::test {

std::string dense_text(std::mt19937& random)
{
    std::uniform_int_distribution<std::size_t> row(0, std::size(engine::keywords) - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    const std::string separators[] = {" ", ", ", ".\n", "-", "'", " \xE9", "\t"};
    std::uniform_int_distribution<std::size_t> separator(0, std::size(separators) - 1);
    std::string text;
    // percent gives 0 to 99, so a text has 200 to 1190 words.
    const int words = 200 + percent(random) * 10;
    for (int k = 0; k < words; ++k) {
        std::string word
            = percent(random) < 70 ? engine::keywords[row(random)].english : engine::keywords[row(random)].velkor;
        // One draw settles the whole word: below 10 capitalizes every letter, 10 to 29 only the
        // first, 30 and up none.
        const int kind = percent(random);
        for (std::size_t i = 0; i < word.size(); ++i)
            if ((kind < 10 || (kind < 30 && i == 0)) && word[i] >= 'a' && word[i] <= 'z')
                word[i] = static_cast<char>(word[i] - 'a' + 'A');
        text += word + separators[separator(random)];
    }
    return text;
}

}  // namespace velkor::test
