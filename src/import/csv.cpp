#include "csv.h"

namespace sharetide::import {

} // namespace sharetide::import
