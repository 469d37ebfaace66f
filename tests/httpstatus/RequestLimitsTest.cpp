#include <gtest/gtest.h>

#include "httpstatus/HttpResponse.h"
#include "httpstatus/RequestHeadGuard.h"
#include "httpstatus/TrafficRing.h"

namespace kelvarin {
namespace {

using State = RequestHeadGuard::State;

TEST(RequestHeadGuardTest, HeadEndsAndLimits) {
  const std::string get = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
  struct Case {
    const char* what;
    std::vector<std::string> feeds;
    State expected;
  } cases[] = {
      {"whole head", {get}, State::Complete},
      {"end split over reads", {"GET / HTTP/1.1\r\n", "Host: x\r", "\n", "\r\n"}, State::Complete},
      {"bare line feeds", {"GET / HTTP/1.0\n\n"}, State::Complete},
      {"two pipelined heads", {get + get}, State::Complete},
      {"unfinished", {"GET / HTTP/1.1\r\nHost: x\r\n"}, State::Head},
      {"at the limit",
       {"GET / HTTP/1.1\r\nX: " + std::string(RequestHeadGuard::kMaxHeadBytes - 23, 'a') +
        "\r\n\r\n"},
       State::Complete},
      {"one byte over",
       {"GET / HTTP/1.1\r\nX: " + std::string(RequestHeadGuard::kMaxHeadBytes - 22, 'a') +
        "\r\n\r\n"},
       State::TooLarge},
      {"many small reads", std::vector<std::string>(9000, "a"), State::TooLarge},
      {"each head counted anew", std::vector<std::string>(3, get + std::string(5000, 'a') + "\r\n\r\n"),
       State::Complete},
  };
  for (const Case& c : cases) {
    RequestHeadGuard guard;
    State state = State::Complete;
    for (const std::string& f : c.feeds) state = guard.Feed(f);
    EXPECT_EQ(state, c.expected) << c.what;
  }
}

TEST(TrafficRingTest, KeepsTheNewestInOrder) {
  TrafficRing ring(3);
  EXPECT_TRUE(ring.Since(0).empty());
  for (int i = 1; i <= 5; ++i) ring.Add(i, "Port1", "digi", "widen", std::to_string(i));
  EXPECT_EQ(ring.lastSeq(), 5u);
  const auto all = ring.Since(0);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all.front().seq, 3u);
  EXPECT_EQ(all.back().text, "5");
  const auto newer = ring.Since(4);
  ASSERT_EQ(newer.size(), 1u);
  EXPECT_EQ(newer[0].seq, 5u);
  EXPECT_TRUE(ring.Since(5).empty());
  EXPECT_TRUE(ring.Since(99).empty());
}

TEST(HttpResponseTest, HeadOmitsOnlyTheBody) {
  const std::string get = FormatHttpResponse(200, "text/plain", "hello", false);
  const std::string head = FormatHttpResponse(200, "text/plain", "hello", true);
  EXPECT_TRUE(get.starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_NE(head.find("Content-Length: 5\r\n"), std::string::npos);
  EXPECT_EQ(get, head + "hello");
  EXPECT_TRUE(FormatHttpError(405, false, "Allow: GET, HEAD\r\n")
                  .starts_with("HTTP/1.1 405 Method Not Allowed\r\n"));
}

}  // namespace
}  // namespace kelvarin
