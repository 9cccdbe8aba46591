#include "qif.h"

namespace sharetide::import {

} // namespace sharetide::import
