#pragma once
// Test suites that play to an audio server of their own: one server for the whole suite,
// started before its first test; every test finds it ready or fails at once.
#include <gtest/gtest.h>

#include "null_sink_server.h"

namespace velqor::testing {

class AudioServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new NullSinkServer; }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(server_->Ready()) << "the test's audio server did not start"; }

  static inline NullSinkServer* server_ = nullptr;
};

}  // namespace velqor::testing
