/*
 * Checks how log lines reach listeners and standard output. Listeners get a level and the bare
 * text, in the order they were added, and belong to the thread that added them. The tests mostly
 * collect lines through one helper, then remove the listener before comparing.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"

using Lines = std::vector<std::pair<LogLevel, std::string>>;

// The listener holds a reference to the caller's list, so it must be removed by the returned id
// before that list goes out of scope.
static int Capture(Lines& lines) {
  return Log::AddListener([&lines](LogLevel level, const std::string& line) { lines.emplace_back(level, line); });
}

TEST(Log, ListenersHearEveryLineAsWrittenUntilRemoved) {
  Lines lines;
  const int id = Capture(lines);
  Log::Info("[GameManager] started");
  Log::Warning("[PlayerControl] late");
  Log::Error("[Server][PlayerControl] lost");
  Log::Exception("bad cast");
  Log::RemoveListener(id);
  Log::Info("[GameManager] unheard");

  EXPECT_EQ(lines, (Lines{{LogLevel::Info, "[GameManager] started"},
                          {LogLevel::Warning, "[PlayerControl] late"},
                          {LogLevel::Error, "[Server][PlayerControl] lost"},
                          {LogLevel::Exception, "bad cast"}}));
}

TEST(Log, AnExceptionCarriesWhereItWasCaughtToTracedListenersOnly) {
  std::vector<std::string> traced;
  Lines lines;
  const int tracing = Log::AddListener(
      [&](LogLevel, const std::string& line, const std::string& trace) { traced.push_back(line + "|" + trace); });
  const int plain = Capture(lines);
  Log::Exception("bad cast", "  at Handler");
  Log::Warning("late");
  Log::RemoveListener(tracing);
  Log::RemoveListener(plain);
  EXPECT_EQ(traced, (std::vector<std::string>{"bad cast|  at Handler", "late|"}));
  EXPECT_EQ(lines, (Lines{{LogLevel::Exception, "bad cast"}, {LogLevel::Warning, "late"}}));
}

TEST(Log, ALineLoggedInsideAListenerIsNotHandedBackToListeners) {
  Lines lines;
  // Without the guard against nested lines, this listener would set itself off without end.
  const int echoing = Log::AddListener([](LogLevel, const std::string& line) { Log::Info("again: " + line); });
  const int capture = Capture(lines);
  Log::Info("once");
  Log::RemoveListener(echoing);
  Log::RemoveListener(capture);
  EXPECT_EQ(lines, (Lines{{LogLevel::Info, "once"}}));
}

TEST(Log, AListenerRemovedDuringALineIsNotCalledForIt) {
  Lines lines;
  int second = 0;
  // Takes the id by reference because the second listener is added only afterwards. The remover
  // must be added first, so that it runs before its target is reached.
  const int first = Log::AddListener([&second](LogLevel, const std::string&) { Log::RemoveListener(second); });
  second = Capture(lines);
  Log::Info("line");
  Log::RemoveListener(first);
  EXPECT_TRUE(lines.empty());
}

TEST(Log, ListenersBelongToTheirPeer) {
  Lines lines;
  const int id = Capture(lines);
  std::thread other([] {
    Lines otherLines;
    const int otherId = Capture(otherLines);
    Log::Info("other peer");
    Log::RemoveListener(otherId);
    EXPECT_EQ(otherLines, (Lines{{LogLevel::Info, "other peer"}}));
  });
  other.join();
  Log::Info("this peer");
  Log::RemoveListener(id);
  EXPECT_EQ(lines, (Lines{{LogLevel::Info, "this peer"}}));
}

TEST(Log, EchoWritesWholePrefixedLinesToStandardOutputFromEveryPeer) {
  constexpr int kLinesPerPeer = 200;
  const std::string body(300, 'x');
  testing::internal::CaptureStdout();
  // Echo and prefix are set inside each thread, as each peer has its own.
  const auto peer = [&](const std::string& name) {
    Log::SetEcho(true);
    Log::SetEchoPrefix("[" + name + "] ");
    for (int i = 0; i < kLinesPerPeer; ++i) i % 2 ? Log::Warning(body) : Log::Info(body);
    Log::Error("done");
  };
  std::thread a(peer, "host");
  std::thread b(peer, "client1");
  a.join();
  b.join();
  const std::vector<std::string> lines = StringUtil::SplitLines(testing::internal::GetCapturedStdout());

  // Each peer writes 200 lines plus one error: 2 x 201 = 402. The final newline makes splitting
  // yield one more, empty entry.
  ASSERT_EQ(lines.size(), 2u * (kLinesPerPeer + 1) + 1);
  EXPECT_EQ(lines.back(), "");
  int errors = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Two threads write at once, so a line broken up by the other's output would match none of
    // these forms. Info carries no level word, the others do.
    const bool known = line == "[host] " + body || line == "[host] Warning: " + body ||
                       line == "[client1] " + body || line == "[client1] Warning: " + body ||
                       line == "[host] Error: done" || line == "[client1] Error: done";
    EXPECT_TRUE(known) << line.substr(0, 40);
    errors += StringUtil::EndsWith(line, "Error: done");
  }
  EXPECT_EQ(errors, 2);
}
