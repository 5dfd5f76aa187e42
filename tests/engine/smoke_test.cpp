/*
 * Passes as soon as the engine's umbrella header compiles into a test binary.
 */
#include <kavrino/engine.h>

#include <gtest/gtest.h>

TEST(EngineBuild, UmbrellaHeaderCompiles) { SUCCEED(); }
