/*
 * Pins down the text formats used for web requests: form bodies, plain http addresses and escaped
 * path segments. The functions are called directly, with no engine and no network. Decode and
 * Parse return an empty optional for input they refuse, so the tests check for a result before
 * reading it where a refusal is possible.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/web/WebForm.h"
#include "engine/web/WebUrl.h"

using Fields = std::vector<std::pair<std::string, std::string>>;

// A space becomes a plus, so a real plus has to be escaped as %2B to survive the way back.
// Characters outside ASCII are escaped byte by byte, and an empty value keeps its equals sign.
TEST(WebForm, FieldsEncodeInTheirOrderAndDecodeBackExactly) {
  const WebForm form{{"name", "Kampf & Spiel = 100%"}, {"a b", "x+y"}, {"\xC3\xA9t\xC3\xA9", ""}, {"ip", "1.2.3.4:7777"}};
  const std::string body = form.Encode();
  EXPECT_EQ(body, "name=Kampf+%26+Spiel+%3D+100%25&a+b=x%2By&%C3%A9t%C3%A9=&ip=1.2.3.4%3A7777");
  const auto decoded = WebForm::Decode(body);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->fields, form.fields);
}

// One bad escape, in a name or a value, refuses the whole body and not just its field.
TEST(WebForm, BrokenEscapesRefuseTheBodyAndBareNamesHaveEmptyValues) {
  for (const char* broken : {"%", "a=%4", "a=%GG", "%zz=1", "a=1&b=%"})
    EXPECT_FALSE(WebForm::Decode(broken)) << broken;
  EXPECT_EQ(WebForm::Decode("")->fields, Fields{});
  EXPECT_EQ(WebForm::Decode("a&b=&=v")->fields, (Fields{{"a", ""}, {"b", ""}, {"", "v"}}));
  // A trailing separator yields one more field with an empty name and value, whereas an empty body
  // yields none.
  EXPECT_EQ(WebForm::Decode("a=1&")->fields, (Fields{{"a", "1"}, {"", ""}}));
}

TEST(WebUrl, PlainHttpAddressesSplitIntoHostPortAndTarget) {
  struct Case {
    const char* url;
    const char* host;
    int port;
    const char* target;
  };
  // The fragment is dropped and the query kept. A missing port means 80, and a missing path
  // becomes a slash, also in front of a bare query.
  for (const Case& c : {Case{"http://127.0.0.1:8080/maps/resources/a_t.jpg?x=1#top", "127.0.0.1", 8080,
                             "/maps/resources/a_t.jpg?x=1"},
                        Case{"HTTP://example.org", "example.org", 80, "/"},
                        Case{"http://list.example-host.net?list=ok", "list.example-host.net", 80, "/?list=ok"},
                        Case{"http://h:65535/a b", "h", 65535, "/a b"}}) {
    const auto url = WebUrl::Parse(c.url);
    ASSERT_TRUE(url) << c.url;
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
  }
}

// Ports must be whole numbers from 1 to 65535. A line break in the target is refused because it
// would end the request line and start a header.
TEST(WebUrl, OtherSchemesPortsUserNamesAndControlCharactersAreRefused) {
  for (const char* url : {"", "127.0.0.1/x", "ftp://127.0.0.1/x", "https://127.0.0.1/", "http://", "http:///x",
                          "http://127.0.0.1:/", "http://127.0.0.1:0/", "http://127.0.0.1:70000/",
                          "http://127.0.0.1:80a/", "http://user@127.0.0.1/", "http://[::1]/",
                          "http://127.0.0.1/a\r\nX-Injected: 1", "http://exa mple.org/"})
    EXPECT_FALSE(WebUrl::Parse(url)) << url;
}

TEST(WebUrl, APathSegmentKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(WebUrl::EscapePathSegment("Map-7_a.b~"), "Map-7_a.b~");
  EXPECT_EQ(WebUrl::EscapePathSegment("../x?y#z"), "..%2Fx%3Fy%23z");
  // A space becomes %20 here, not the plus used in form bodies.
  EXPECT_EQ(WebUrl::EscapePathSegment("a b%\xC3\x9C"), "a%20b%25%C3%9C");
  // The length is passed because the string starts with a zero byte, which would otherwise end it
  // at once.
  EXPECT_EQ(WebUrl::EscapePathSegment(std::string("\0\r\n", 3)), "%00%0D%0A");
  const auto url = WebUrl::Parse("http://127.0.0.1/maps/resources/" + WebUrl::EscapePathSegment("../../etc") + "_m.txt");
  ASSERT_TRUE(url);
  // Parse leaves the escapes alone, so the slashes inside the name stay encoded and it remains a
  // single segment.
  EXPECT_EQ(url->target, "/maps/resources/..%2F..%2Fetc_m.txt");
}
