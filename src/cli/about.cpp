/*
 * Shows the about screen: a fixed text, the author's name and mail address, then a postal address,
 * after which it waits for a key. Everything goes through the shared `screen`, and the prompt is
 * written before the wait so that the user knows what is expected.
 */
#include "screens.hpp"

#include "credits.hpp"
#include "platform/console.hpp"
#include "platform/screen.hpp"

#include <string>
#include <string_view>

using velkor::platform::screen;

namespace {

constexpr std::string_view prose[] = {
    "The author read modern languages and phonetics at Harrowmere",
    "College, and wrote his thesis there on the made-up slangs of",
    "novels: how a writer builds a street tongue from borrowed roots,",
    "nursery sounds and rhyme. Since then he has spent his evenings",
    "collecting the words of teenage gangs, real and imagined, and",
    "this translator grew out of those notebooks. The word list is",
    "his own and is far from finished.",
    "If you know a word that is missing, a better rendering of one",
    "that is here, or simply have an idea for the program, please",
    "write: every letter is read, and most suggestions are tried.",
};

constexpr std::string_view postal_address[] = {
    "Flat 3, Corvin House",
    "12 Tallow Lane",
    "Easthollow EH4 7QX",
    "Nordvale",
};

}  // namespace

void about_vesk()
{
    // Each line brings its own line feed in front, so the cursor rests at the end of the last one
    // and a further "\n" is needed for a blank line.
    for (const std::string_view line : prose)
        screen.text(std::string("\n ").append(line));
    screen.text("\n");
    screen.text(std::string("\n ").append(velkor::author_name).append(":\t").append(velkor::author_email));
    screen.text("\n");
    // The 17 spaces indent the address as a block below the name.
    for (const std::string_view line : postal_address)
        screen.text(std::string("\n").append(17, ' ').append(line));
    screen.text("\n\n Tolchock any key to go on...\n");
    velkor::platform::wait_for_key();
}
