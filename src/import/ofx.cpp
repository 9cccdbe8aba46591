#include "ofx.h"

namespace sharetide::import {

} // namespace sharetide::import
