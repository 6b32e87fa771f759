/*
 * Builds the single shared registry on the first instance() call.
 */
#include "engine/core/ProcessValues.h"

namespace eng {

ProcessValues& ProcessValues::instance() {
    static ProcessValues v;
    return v;
}

} // namespace eng
