#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Color.h"
#include "engine/web/WebForm.h"

struct DiscoveryResponse;

// The rules of the menu's two server lists: the web list's reply, its cards and their
// round-trip test, and the LAN list's row for a discovery answer.
struct ServerListRules {
  static constexpr std::string_view ROW_MARKER = "<br>";
  // The em dash between the fields of a row.
  static constexpr std::string_view FIELD_SEPARATOR = "\u2014";
  static constexpr int MIN_ROW_CHARACTERS = 11;
  static constexpr int MIN_FIELDS = 7;
  static constexpr float REFRESH_SECONDS = 5.f;
  static constexpr float PING_TIMEOUT = 0.4f;
  static constexpr int HIGH_PING_MS = 250;
  // What a server that does not answer the probe counts as.
  static constexpr int NO_ANSWER_MS = 999;
  static constexpr std::string_view FULL_LABEL = "FULL";
  static constexpr std::string_view UPDATE_LABEL = "<color=grey><size=14>UPDATE</size></color>";
  static constexpr std::string_view HIGH_PING_LABEL = "<color=grey><size=12>HIGH PING!</size></color>";
  static constexpr std::string_view JOIN_LABEL = "JOIN";

  // The platform's name in the list request, as dedicated servers register it.
  static std::string PlatformName(RuntimePlatform platform);
  // The list request; the platform field is empty with cross-play on.
  static WebForm ListForm(bool crossPlay, std::string_view platform);
  // The reply's rows, each split into its fields; none when the reply holds no row marker
  // (nothing listed). Rows too short or of too few fields are left out.
  static std::optional<std::vector<std::vector<std::string>>> Rows(std::string_view reply);
  // "8/8" is full, "08/8" is not: the halves are compared as text.
  static bool IsFull(std::string_view players);

  // What a card of the web list shows, from its row and then from its probe.
  struct Card {
    std::string title;
    // The server's address and game port, the card's name.
    std::string address;
    std::string players;
    // Rich text; the server's own texts in it read as written.
    std::string info;
    bool infoRed = false;
    // Empty while the card passed the full and version tests.
    std::string joinLabel;
    bool joinUsable = false;
  };
  static Card MakeCard(const std::vector<std::string>& fields, std::string_view ownVersion);
  // "#" and six hexadecimal digits, from green at no delay to red from 270 ms on.
  static std::string PingColor(int ms);
  // The probe's result: -1 (no answer) counts as NO_ANSWER_MS.
  static void ApplyPing(Card& card, int ms);

  struct Endpoint {
    std::string address;
    uint16_t port = 0;
  };
  // "address:port"; none without a port or with one that is no number from 0 to 65535.
  static std::optional<Endpoint> SplitAddress(std::string_view address);

  // What the LAN list's row shows for an answer.
  struct LanRow {
    std::string name;
    std::string address;
    std::string players;
    std::string version;
    Color versionColor;
    bool sameVersion = false;
    bool full = false;
    Endpoint endpoint;
  };
  static LanRow MakeLanRow(const DiscoveryResponse& response, const std::string& sender, std::string_view ownVersion);
};
