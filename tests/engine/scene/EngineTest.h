#pragma once
// Engine suites use the shared fixture under their old name.

#include "support/EngineFixture.h"

using EngineTest = EngineFixture;
