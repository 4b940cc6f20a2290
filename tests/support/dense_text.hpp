#pragma once

#include <random>
#include <string>

namespace velkor::test {

// A long text in which every word is in the vocabulary, English or Velkor, most of them found, some in
// capitals, with one or two bytes between them (a byte above 0x7F among them): translations follow each other
// in every block, at every alignment.
std::string dense_text(std::mt19937& random);

}  // namespace velkor::test
