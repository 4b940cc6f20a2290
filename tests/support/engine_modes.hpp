#pragma once

#include "engine/modes.hpp"

#include <velkor/velkor.hpp>

namespace velkor::test {

// The engine's own names for what the public API calls a direction and a rule set.
constexpr engine::direction engine_direction(direction from)
{
    return from == direction::english_to_velkor ? engine::direction::english_to_velkor
                                                : engine::direction::velkor_to_english;
}

constexpr engine::rules engine_rules(rules rules)
{
    return rules == rules::classic ? engine::rules::classic : engine::rules::pipeline;
}

}  // namespace velkor::test
