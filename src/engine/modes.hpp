#pragma once

namespace velkor::engine {

// Which column of the vocabulary a text's words are looked up in, and which they are replaced by.
enum class direction { english_to_velkor, velkor_to_english };

// The rule set a converter follows; what each means is in rules.hpp.
enum class rules { pipeline, classic };

}  // namespace velkor::engine
