#pragma once

#include "support/reference_converter.hpp"

#include <random>
#include <string>
#include <vector>

namespace velkor::test {

// A vocabulary drawn at random to try the rules on: short keys from a few letters, a byte above 0x7F and
// capitals, so that keys share first words, differ only in case and run into each other; phrases of up to
// three words joined by spaces, hyphens and apostrophes; now and then a key too long for the fast compare,
// one that can never match, an empty value or a long one.
struct random_vocabulary {
    std::vector<reference_pair> pairs;
    std::string file;  // the pairs as a vocabulary file's text
};

random_vocabulary draw_vocabulary(std::mt19937& random);

// A text of the vocabulary's keys and values, in changed case, among other words, separators and any bytes.
std::string draw_text(std::mt19937& random, const random_vocabulary& words);

}  // namespace velkor::test
