// Transitional: the decoder's headers are core/json/reader.h, record.h and query.h. Include the
// one you need; this file goes once nothing includes it.
#pragma once
#include "core/json/query.h"
#include "core/json/reader.h"
#include "core/json/record.h"
