#include "engine.h"

namespace sharetide::import {

} // namespace sharetide::import
