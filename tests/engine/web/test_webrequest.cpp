#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/web/WebRequest.h"
#include "tests/support/LocalHttpService.h"

using namespace std::chrono_literals;

namespace {
// Adds nothing to Component. It gives routines an owner, which the last test destroys while a
// request is still running.
class Host : public Component {};

struct Outcome {
  bool done = false;
  // Starts at -1 because 0 is a real result here: a request that got no reply reports 0.
  int responseCode = -1;
  std::string text;
  std::string error;
  float finalProgress = -1.f;
  // downloadProgress as the routine saw it once a frame while the request ran.
  std::vector<float> progress;
};

// What the game's routines do: send, then look once a frame until the request is done.
Routine Send(std::function<WebRequest()> send, Outcome* outcome) {
  // The callable is a by-value parameter, so the coroutine frame keeps its own copy. Whatever it
  // captured by reference must still exist when this call runs.
  WebRequest request = send();
  while (!request.isDone()) {
    // Read before suspending, so the list holds only readings from an unfinished request. The
    // value after completion goes to finalProgress.
    outcome->progress.push_back(request.downloadProgress());
    co_await NextFrame();
  }
  // Nothing suspends from here on, so the loop that steps frames cannot find done set with the
  // other fields still unfilled.
  outcome->done = true;
  outcome->responseCode = request.responseCode();
  outcome->text = request.text();
  outcome->error = request.error();
  outcome->finalProgress = request.downloadProgress();
}

// The same, awaiting the request itself.
Routine Await(std::function<WebRequest()> send, Outcome* outcome) {
  WebRequest request = send();
  // Takes no progress readings: progress stays empty and finalProgress stays -1, so tests about
  // progress need Send.
  co_await request;
  outcome->done = true;
  outcome->responseCode = request.responseCode();
  outcome->text = request.text();
  outcome->error = request.error();
}

// A port on 127.0.0.1 that is held but never listened on, so every connection is refused.
class DeadPort {
 public:
  DeadPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    // Zero-initialising leaves sin_port at 0, which asks bind for any free port. getsockname then
    // writes the chosen one back into the same struct.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  // Closing gives the port up to other programs, so the object has to outlive the requests aimed
  // at it.
  ~DeadPort() { ::close(socket_); }
  int port() const { return port_; }

 private:
  int socket_;
  int port_ = 0;
};

// Members are built in declaration order: the engine exists before host's initialiser creates an
// object, and the service is destroyed first.
struct WebRequestTest : ::testing::Test {
  Engine engine;
  Host* host = Object::Create("host")->AddComponent<Host>();
  LocalHttpService service;

  // Steps frames until `done`, for at most `budget` of real time.
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds budget = 5s) {
    const auto until = std::chrono::steady_clock::now() + budget;
    // The condition is tested before each frame, so one that already holds steps no frame at all.
    while (!done() && std::chrono::steady_clock::now() < until) {
      engine.Frame(1.f / 60.f);
      std::this_thread::sleep_for(1ms);
    }
    // Asks once more, so a condition met by the very last frame still counts although the budget
    // is spent.
    return done();
  }

  Outcome Run(std::function<WebRequest()> send) {
    Outcome outcome;
    host->StartRoutine(Await(std::move(send), &outcome));
    // The result is dropped here, so callers assert outcome.done before they look at the other
    // fields.
    StepUntil([&] { return outcome.done; });
    return outcome;
  }
};
}  // namespace

TEST_F(WebRequestTest, AFormPostArrivesWithItsFieldsInOrderAndItsReplyIsRead) {
  service.Script("POST", "/svlist.php", {.body = "created:42:\n"});
  // The values carry what form encoding has to escape: spaces, &, =, %, +, / and a two-byte UTF-8
  // letter, plus one empty value. Left raw, the & in the name would split that field in two.
  const WebForm form{{"create", "0"},         {"region", "Europe West"}, {"ip", "203.0.113.5:7777"},
                     {"password", "none"},    {"name", "Kampf & Spiel = 100% \xC3\xBC"},
                     {"players", "3/16"},     {"platform", ""},          {"version", "1.0.3+b"}};

  const Outcome outcome = Run([&] { return WebRequest::PostForm(service.Url("/svlist.php"), form, 2.f); });

  ASSERT_TRUE(outcome.done);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.responseCode, 200);
  EXPECT_EQ(outcome.text, "created:42:\n");
  const auto received = service.Received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].path, "/svlist.php");
  EXPECT_EQ(received[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  // An assertion rather than an expectation, because the next line dereferences form.
  ASSERT_TRUE(received[0].form);
  EXPECT_EQ(received[0].form->fields, form.fields);
}

TEST_F(WebRequestTest, AByteDownloadReportsItsProgressWhileTheReplyArrives) {
  std::string file(200000, '\0');
  // 7 * i repeats every 256 bytes, and i / 256 shifts each block by one: byte 0 is 0, byte 256 is
  // 1793, which is 1 modulo 256. Neighbouring blocks therefore differ, and a lost or doubled one
  // breaks the comparison.
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i * 7 + i / 256);
  service.Script("GET", "/maps/resources/m1_h.jpg", {.body = file, .contentType = "image/jpeg", .pauseAfter = 50000});
  Outcome outcome;
  host->StartRoutine(Send([&] { return WebRequest::GetBytes(service.Url("/maps/resources/m1_h.jpg"), 5.f); }, &outcome));

  // Early readings may still be 0, so this waits for the first one that shows data arriving.
  ASSERT_TRUE(StepUntil([&] { return !outcome.progress.empty() && outcome.progress.back() > 0.f; }));
  EXPECT_FALSE(outcome.done);
  // The service holds back after 50000 of 200000 bytes, so no reading before the release may
  // exceed 0.25.
  EXPECT_LE(outcome.progress.back(), 0.25f);
  service.Release("/maps/resources/m1_h.jpg");
  ASSERT_TRUE(StepUntil([&] { return outcome.done; }));

  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.text, file);
  EXPECT_EQ(outcome.finalProgress, 1.f);
  // Equal neighbours are allowed, since several frames can pass without new data. Only a step
  // backwards fails.
  EXPECT_TRUE(std::is_sorted(outcome.progress.begin(), outcome.progress.end()));
}

TEST_F(WebRequestTest, NobodyAnsweringAndAServiceThatNeverRepliesBothEndWithAnErrorWithinTheTimeout) {
  DeadPort dead;
  service.NeverReply("/svlist.php");
  struct Case {
    std::string url;
    std::string error;
  };
  // The first case is refused at the connection, the second connects and waits. Only the second
  // has to run into the 0.5 s timeout, which lies well inside the 5 s that Run steps for.
  for (const Case& c : {Case{"http://127.0.0.1:" + std::to_string(dead.port()) + "/svlist.php",
                             "Cannot connect to destination host"},
                        Case{service.Url("/svlist.php"), "Request timeout"}}) {
    const Outcome outcome = Run([&] { return WebRequest::PostForm(c.url, {{"list", "ok"}}, 0.5f); });
    ASSERT_TRUE(outcome.done) << c.url;
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_EQ(outcome.responseCode, 0);
    EXPECT_EQ(outcome.text, "");
  }
  // The unanswered request is recorded too. The one to the dead port never got here, hence one and
  // not two.
  EXPECT_EQ(service.Received().size(), 1u);
}

TEST_F(WebRequestTest, RepliesOutsideSuccessOrOverTheSizeBoundEndWithAnError) {
  service.Script("GET", "/gone", {.status = 404, .body = "no such map"});
  service.Script("GET", "/big", {.body = std::string(5000, 'x')});
  struct Case {
    std::string path;
    size_t maxBytes;
    int responseCode;
    std::string error;
    std::string text;
  };
  // A 404 keeps its body as text, while an oversized reply keeps status 200 but loses its text.
  // The bound is inclusive: 5000 bytes pass with maxBytes 5000 and fail with 1000.
  for (const Case& c : {Case{"/gone", 1000, 404, "HTTP 404 Not Found", "no such map"},
                        Case{"/unscripted", 1000, 404, "HTTP 404 Not Found", "not found"},
                        Case{"/big", 1000, 200, "Response too large", ""},
                        Case{"/big", 5000, 200, "", std::string(5000, 'x')}}) {
    const Outcome outcome = Run([&] { return WebRequest::Get(service.Url(c.path), 2.f, c.maxBytes); });
    ASSERT_TRUE(outcome.done) << c.path;
    EXPECT_EQ(outcome.responseCode, c.responseCode) << c.path;
    EXPECT_EQ(outcome.error, c.error) << c.path;
    EXPECT_EQ(outcome.text, c.text) << c.path;
  }
}

TEST_F(WebRequestTest, AHeadRequestReportsTheStatusWithoutABody) {
  // Scripted under GET, yet the HEAD request below gets its status from it. The body is there so
  // that an empty text means something.
  service.Script("GET", "/", {.body = "front page"});
  const Outcome outcome = Run([&] { return WebRequest::Head(service.Url("/"), 2.f); });
  ASSERT_TRUE(outcome.done);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.responseCode, 200);
  EXPECT_EQ(outcome.text, "");
  ASSERT_EQ(service.Received().size(), 1u);
  EXPECT_EQ(service.Received()[0].method, "HEAD");
}

TEST_F(WebRequestTest, AnAddressThatCannotBeUsedFailsAtOnceWithoutAConnection) {
  struct Case {
    std::string url;
    std::string error;
  };
  // Port 99999 is above the largest TCP port, 65535. The line break in the fourth address would
  // otherwise start a header line of its own within the request.
  for (const Case& c : {Case{"", "Malformed URL"}, Case{"ftp://127.0.0.1/list", "Malformed URL"},
                        Case{"http://127.0.0.1:99999/", "Malformed URL"},
                        Case{service.Url("/a\r\nX-Injected: 1"), "Malformed URL"},
                        Case{"https://127.0.0.1:" + std::to_string(service.port()) + "/", "https is not supported"}}) {
    // No frame is stepped between this call and the checks, so the failure must already be set
    // when Get returns.
    const WebRequest request = WebRequest::Get(c.url, 1.f);
    EXPECT_TRUE(request.isDone()) << c.url;
    EXPECT_EQ(request.error(), c.error) << c.url;
    EXPECT_EQ(request.responseCode(), 0);
  }
  EXPECT_TRUE(service.Received().empty());
}

TEST_F(WebRequestTest, ARequestAbortedDroppedOrLeftByItsDestroyedRoutineEndsWithoutHarm) {
  service.NeverReply("/held");
  WebRequest aborted = WebRequest::Get(service.Url("/held"), 5.f);
  aborted.Abort();
  // Checked without stepping a frame: Abort itself has to finish the request.
  EXPECT_TRUE(aborted.isDone());
  EXPECT_EQ(aborted.error(), "Request aborted");

  { WebRequest dropped = WebRequest::Get(service.Url("/held"), 5.f); }

  Outcome outcome;
  host->StartRoutine(Await([&] { return WebRequest::Get(service.Url("/held"), 5.f); }, &outcome));
  ASSERT_TRUE(service.WaitForRequests(1));
  Object::Destroy(&host->gameObject());
  engine.Advance(0.1f);
  // The request could wait 5 s and only 0.1 s has passed, so done would be set here only if
  // tearing the request down had resumed the routine.
  EXPECT_FALSE(outcome.done);
}
