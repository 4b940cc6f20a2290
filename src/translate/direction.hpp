/*
 * Names the two ways a translation can run between the languages.
 */
#pragma once

namespace velkor {

enum class direction { english_to_velkor, velkor_to_english };

}  // namespace velkor
