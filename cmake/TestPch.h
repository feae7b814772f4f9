// Precompiled for the test binaries.
#pragma once

#include "cmake/CommonPch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
