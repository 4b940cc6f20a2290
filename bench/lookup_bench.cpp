// The cost of looking up one word, through the converter's index and, for scale, by walking the vocabulary
// from row 0.

#include "engine/keywords.hpp"
#include "support/linear_walk.hpp"
#include "support/lookup.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using velkor::direction;

std::vector<std::string> vocabulary_words()
{
    std::vector<std::string> words;
    for (const velkor::engine::keyword_entry& row : velkor::engine::keywords)
        if (std::string_view(row.english).find_first_of(" -") == std::string_view::npos)
            words.emplace_back(row.english);
    return words;
}

// Common words of English prose that the vocabulary lacks, as most words of a text are.
const std::vector<std::string> unknown_words = {
    "the",      "of",      "and",       "to",           "in",         "is",      "that",      "for",
    "it",       "as",      "was",       "on",           "be",         "by",      "this",      "license",
    "software", "program", "copyright", "distribution", "conditions", "whether", "including",
};

template <typename Lookup>
void run(benchmark::State& state, const std::vector<std::string>& words, Lookup lookup)
{
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lookup(words[k], direction::english_to_velkor));
        k = k + 1 == words.size() ? 0 : k + 1;
    }
}

void index_found(benchmark::State& state)
{
    run(state, vocabulary_words(), velkor::find_translation);
}

void index_not_found(benchmark::State& state)
{
    run(state, unknown_words, velkor::find_translation);
}

void walk_found(benchmark::State& state)
{
    run(state, vocabulary_words(), velkor::test::linear_walk);
}

void walk_not_found(benchmark::State& state)
{
    run(state, unknown_words, velkor::test::linear_walk);
}

BENCHMARK(index_found);
BENCHMARK(index_not_found);
BENCHMARK(walk_found);
BENCHMARK(walk_not_found);

}  // namespace

BENCHMARK_MAIN();
