/*
 * Writes the usage, help and info texts through the shared screen object, each opening with the
 * same version line and ending with a newline.
 */
#include "screens.hpp"

#include "credits.hpp"
#include "platform/screen.hpp"

#include <velkor/velkor.hpp>

#include <string>

using velkor::platform::screen;

namespace {

// Leaves its line open: each caller's next text starts with the newline that ends it.
void print_version_line()
{
    screen.text("\n ");
    screen.text(versionstring);
}

}  // namespace

void print_usage()
{
    print_version_line();
    screen.text("\n Useage: VELKOR <infile> <outfile>");
    screen.text("\n Type VELKOR -h for more help\n");
}

void print_help()
{
    print_version_line();
    screen.text("\n Usage :  velkor [options] <infile> <outfile>");
    // These lines are kept by hand beside the options table in main.cpp, which also takes H, I, L,
    // N and A but d in lower case only.
    screen.text("\n Options: -h  or -?  Help");
    screen.text("\n          -i         Info");
    screen.text("\n          -d         Dump translation to screen as well");
    screen.text("\n          -l         List translations");
    screen.text("\n          -n         Translate from Velkor to English");
    screen.text("\n          -a         About the Author...\n");
}

void print_info()
{
    print_version_line();
    screen.text("\n VELKOR vocabulary currently: ");
    // The count is asked of the library at each call, so no figure is kept here.
    screen.text(std::to_string(velkor::vocabulary_size()) + " words.\n");
}
