// Translates its arguments into Velkor with libvelkor's C++ API, one line each, and says which version did.
#include <velkor/velkor.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        std::cout << velkor::translate(argv[i], velkor::direction::english_to_velkor, velkor::rules::pipeline) << '\n';
    std::cout << "libvelkor " << velkor::version() << ", " << velkor::vocabulary_size() << " word pairs\n";
}
