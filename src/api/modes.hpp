#pragma once

#include "engine/modes.hpp"

#include <velkor/velkor.h>

namespace velkor::api {

// The engine's modes for the C API's enums, which are their one public spelling: velkor.hpp's scoped enums
// hold the same values, so a C++ caller's mode is the C one cast. The C API refuses an unknown value before
// it gets here.
constexpr engine::direction engine_direction(velkor_direction direction)
{
    return direction == VELKOR_VELKOR_TO_ENGLISH ? engine::direction::velkor_to_english
                                                 : engine::direction::english_to_velkor;
}

constexpr engine::rules engine_rules(velkor_rules rules)
{
    return rules == VELKOR_RULES_CLASSIC ? engine::rules::classic : engine::rules::pipeline;
}

}  // namespace velkor::api
