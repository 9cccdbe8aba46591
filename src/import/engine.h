#pragma once

#include "statement.h"

namespace sharetide::import {

} // namespace sharetide::import
