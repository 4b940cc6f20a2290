/*
 * Lists the built-in vocabulary in table order, one pair to a row, and waits for a key between
 * full pages.
 */
#include "screens.hpp"

#include "platform/console.hpp"
#include "platform/screen.hpp"

#include <velkor/velkor.hpp>

#include <string>

using velkor::platform::screen;

namespace {

// A 25-line screen: 23 rows, then the prompt.
constexpr std::size_t rows_per_page = 23;
constexpr std::size_t english_field_width = 20;

}  // namespace

void list_translations()
{
    for (std::size_t k = 0; k < velkor::vocabulary_size(); ++k) {
        // Pauses before rows 23, 46 and so on, so a list that ends on a full page has no prompt
        // after it.
        if (k > 0 && k % rows_per_page == 0) {
            screen.text("\n Tolchock a key to continue...\n");
            velkor::platform::wait_for_key();
        }
        const velkor::word_pair pair = velkor::vocabulary_pair(k);
        std::string row = "\n";
        row += pair.english;
        // The 1 is for the leading line feed. A longer word is kept whole and pushes its row to
        // the right.
        if (row.size() < 1 + english_field_width)
            row.resize(1 + english_field_width, ' ');
        row += " =  ";
        row += pair.velkor;
        screen.text(row);
    }
}
