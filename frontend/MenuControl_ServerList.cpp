// The web server list: a load every 5 s of real time while its panel shows, one card per
// listed server, then a round-trip probe to each server's game port, one after another.
#include <map>

#include "engine/core/Application.h"
#include "engine/core/ChildComponent.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/net/PingProbe.h"
#include "engine/net/Transport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/web/WebRequest.h"
#include "frontend/GameSettings.h"
#include "frontend/MenuControl.h"
#include "frontend/ServerListRules.h"
#include "match/CustomNetworkManager.h"

namespace {
constexpr float kListTimeout = 10.f;
const Color kRedInfo{1.f, 0.f, 0.f, 1.f};

void SetStatus(const Ref<Text>& status, const std::string& text) {
  if (Text* label = status.get()) label->text = text;
}

void DestroyAll(std::vector<Ref<Object>>& cards) {
  for (const Ref<Object>& card : cards)
    if (Object* object = card.get()) Object::Destroy(object);
  cards.clear();
}

void ShowJoin(Object& card, const ServerListRules::Card& state) {
  Button* join = ChildComponent<Button>(card.transform(), 3);
  if (!join) return;
  join->interactable = state.joinUsable;
  if (Text* label = ChildComponent<Text>(join->transform(), 0)) label->text = state.joinLabel;
}
}  // namespace

// Counts down in unscaled time and starts a load once the counter is below zero. The early return
// stops the countdown during a load, so the interval is measured from the end of one load to the
// start of the next, however long the probes take.
void MenuControl::RefreshServerList() {
  if (currentMenu != SERVER_LIST_PANEL || serverListLoading) return;
  if (serverListRefresh < 0.f) StartRoutine(GetServers());
  serverListRefresh -= Time::unscaledDeltaTime;
}

Routine MenuControl::GetServers() {
  // Blocks further loads until it is cleared, so each way out of this routine has to reset it; a
  // missed one would stop the list from refreshing.
  serverListLoading = true;
  serverListRefresh = ServerListRules::REFRESH_SECONDS;
  // The loading text appears only when no cards are on show, so a periodic refresh does not
  // flicker.
  SetStatus(serverListStatus, serverListCache.empty() ? "LOADING.." : "");
  WebRequest request = WebRequest::PostForm(
      serverLink, ServerListRules::ListForm(GameSettings::CrossPlay.Read() == 1, serverListPlatform), kListTimeout);
  co_await request;
  // The old cards stay up while the request runs and go once it has ended, whether it succeeded or
  // not, so an error text never stands above stale servers.
  DestroyAll(serverListCache);
  if (!request.error().empty()) {
    serverListLoading = false;
    SetStatus(serverListStatus, "ERR: " + request.error());
    co_return;
  }
  const auto rows = ServerListRules::Rows(request.text());
  if (!rows) {
    SetStatus(serverListStatus, "NO SERVER");
    serverListLoading = false;
    co_return;
  }
  SetStatus(serverListStatus, "");
  for (const std::vector<std::string>& fields : *rows) MakeServerCard(fields);
  co_await ProbeServers();
  serverListLoading = false;
}

// A row needs at least seven fields: index 2 is read here, and 1 and 6 in JoinServer, without a
// length check.
void MenuControl::MakeServerCard(const std::vector<std::string>& fields) {
  Object* card = Object::Instantiate(serverCard.name, serverListParent.get());
  if (!card) return;
  card->transform().SetLocalScale(Vector3::one);
  const ServerListRules::Card state = ServerListRules::MakeCard(fields, Application::version);
  // ProbeServers reads the address back from the object's name, both to reach the server and to
  // recognise duplicates.
  card->name = state.address;
  const Transform& parts = card->transform();
  if (Text* title = ChildComponent<Text>(parts, 0)) title->text = state.title;
  if (Text* players = ChildComponent<Text>(parts, 1)) players->text = state.players;
  if (Text* info = ChildComponent<Text>(parts, 2)) {
    info->text = state.info;
    if (state.infoRed) info->color = kRedInfo;
  }
  if (Button* join = ChildComponent<Button>(parts, 3)) {
    const Ref<MenuControl> self = this;
    // The listener takes copies of the fields, because the parsed rows are gone by the time the
    // player presses.
    join->onClick.AddListener([self, svAddress = fields[2], svData = fields] {
      if (MenuControl* menu = self.get()) menu->JoinServer(svAddress, svData);
    });
    // With no label in the state, the button keeps the text and usability its prefab gave it.
    if (!state.joinLabel.empty()) ShowJoin(*card, state);
  }
  serverListCache.emplace_back(card);
}

// A server listed twice is probed once a load, so that no list makes the menu send more
// than one probe a server every few seconds.
Routine MenuControl::ProbeServers() {
  std::map<std::string, int> probed;
  // A copy, since the routine is suspended between frames and the cache may change under the loop.
  const std::vector<Ref<Object>> cards = serverListCache;
  for (const Ref<Object>& card : cards) {
    if (!card) continue;
    const std::string address = card->name;
    auto known = probed.find(address);
    if (known == probed.end()) {
      // Stays at -1 when the address does not split into host and port. That result is remembered
      // too, so a repeat of the address is not tried again.
      int ms = -1;
      if (const auto endpoint = ServerListRules::SplitAddress(address)) {
        PingProbe probe(endpoint->address, endpoint->port);
        serverPingTimeout = 0.f;
        // The wait ends at PING_TIMEOUT even if the probe has not, so a silent server holds up the
        // ones behind it only that long.
        while (!probe.isDone() && serverPingTimeout < ServerListRules::PING_TIMEOUT) {
          serverPingTimeout += Time::unscaledDeltaTime;
          co_await NextFrame();
        }
        serverPingTimeout = 0.f;
        ms = probe.time();
      }
      known = probed.emplace(address, ms).first;
    }
    // Fetched again because the card may have been destroyed while the probe ran; the result stays
    // in the map for a later card with the same address.
    Object* shown = card.get();
    if (!shown) continue;
    // The state is rebuilt from the texts on the card, changed by ApplyPing and written back. Only
    // info and joinLabel are carried over; the button's usability is whatever ApplyPing leaves in
    // the state.
    ServerListRules::Card state;
    Text* info = ChildComponent<Text>(shown->transform(), 2);
    if (info) state.info = info->text;
    if (Button* join = ChildComponent<Button>(shown->transform(), 3))
      if (Text* label = ChildComponent<Text>(join->transform(), 0)) state.joinLabel = label->text;
    ServerListRules::ApplyPing(state, known->second);
    if (info) info->text = state.info;
    ShowJoin(*shown, state);
  }
}

// Address and port must be in place before LocalJoin starts the connection. An address that does
// not split, or an absent manager, makes the press do nothing.
void MenuControl::JoinServer(const std::string& svAddress, const std::vector<std::string>& svData) {
  const auto endpoint = ServerListRules::SplitAddress(svAddress);
  CustomNetworkManager* manager = CustomNetworkManager::Instance();
  if (!endpoint || !manager) return;
  manager->networkAddress = endpoint->address;
  if (manager->transport) manager->transport->port = endpoint->port;
  LocalJoin();
  // Only the first five characters of the address go into the log.
  Log::Info("[Menu] Joining - " + svData[1] + " - (" + svAddress.substr(0, 5) + "..) - " + svData[6]);
}
