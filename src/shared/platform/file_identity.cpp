/*
 * Tells whether two identities are one file by device and index alone, and identifies standard
 * output afresh on each call.
 */
#include "platform/file_identity.hpp"

#include "platform/file_system.hpp"

namespace velkor::platform {

bool same_file(const file_identity& a, const file_identity& b)
{
    return a.device == b.device && a.index == b.index;
}

bool is_standard_output(const file_identity& identity)
{
    file_identity out;
    return identify(standard_output, out) && out.regular && same_file(out, identity);
}

}  // namespace velkor::platform
