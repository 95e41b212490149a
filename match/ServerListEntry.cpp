/*
 * Keeps this server on a public list by posting forms to source_.serverLink. Share asks for the
 * public address, registers under it and stores the id from the reply in sharedSvId_; from then on
 * it loops, posting the player count under that id. A failed request or unusable reply ends the
 * routine without a retry. Members are read again after the waits, so the object must outlive the
 * routine.
 */
#include "match/ServerListEntry.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "engine/web/WebRequest.h"
#include "frontend/GameSettings.h"

namespace {
constexpr std::string_view kUnreachable = "Cannot connect to destination host";
}  // namespace

std::string ServerListEntry::PlayersText() const {
  const int limit = source_.connectionLimit();
  // A count of 12 with a limit of 10 gives "10/10". The max keeps the upper bound from falling
  // below 0, which std::clamp does not allow.
  const int players = std::clamp(source_.playerCount(), 0, std::max(0, limit));
  return std::to_string(players) + "/" + std::to_string(limit);
}

Routine ServerListEntry::Share() {
  for (;;) {
    // Zero means not registered yet; with an id already stored, Share goes straight to refreshing.
    if (sharedSvId_ == 0) {
      co_await Wait(2.f);
      WebRequest addressRequest = WebRequest::PostForm(source_.serverLink, WebForm{{"publicip", "ok"}}, requestTimeout);
      co_await addressRequest;
      if (addressRequest.error() == kUnreachable) {
        // A server run without a list service (the default address has none) is simply not
        // listed: that is no fault of the run.
        Log::Info("[GameManager] no server list answers at " + source_.serverLink + "; this server is not listed.");
        co_return;
      }
      if (!addressRequest.error().empty()) {
        Log::Warning("[GameManager] failed to get public ip: " + addressRequest.error());
        co_return;
      }
      // Trailing whitespace would otherwise end up between the address and the port.
      const std::string publicAddress = StringUtil::TrimEnd(addressRequest.text());

      WebForm create;
      create.AddField("create", "0");
      create.AddField("region", GameSettings::Region.Read());
      create.AddField("ip", publicAddress + ":" + std::to_string(source_.port()));
      create.AddField("password", "none");
      create.AddField("name", source_.serverName());
      create.AddField("players", PlayersText());
      if (GameSettings::Platforms.Stored()) create.AddField("platform", GameSettings::Platforms.Read());
      create.AddField("version", Application::version);
      WebRequest createRequest = WebRequest::PostForm(source_.serverLink, create, requestTimeout);
      co_await createRequest;
      if (!createRequest.error().empty()) {
        Log::Warning("[GameManager] failed to create server list: " + createRequest.error());
        co_return;
      }
      const std::string reply = StringUtil::TrimEnd(createRequest.text());
      // Makes sure that the split below has a second part: "ok:42" gives the id 42.
      if (reply.find(':') == std::string::npos) {
        Log::Warning("[GameManager] invalid response: " + createRequest.text());
        co_return;
      }
      const auto id = NumberText::ParseInt(StringUtil::Split(reply, ':')[1]);
      if (!id) {
        Log::Error("[GameManager] the server list replied with an entry id that is not a number: " + reply);
        co_return;
      }
      sharedSvId_ = *id;
      Log::Info("[GameManager] created server list #" + std::to_string(sharedSvId_));
      // Goes round again, so that the first refresh is sent without a wait.
      continue;
    }

    WebForm refresh;
    // The field that held "0" on registration now carries the entry's id.
    refresh.AddField("create", std::to_string(sharedSvId_));
    refresh.AddField("players", PlayersText());
    WebRequest refreshRequest = WebRequest::PostForm(source_.serverLink, refresh, requestTimeout);
    co_await refreshRequest;
    // Ends without a log line, and sharedSvId_ keeps its value.
    if (!refreshRequest.error().empty()) co_return;
    co_await Wait(3.f);
  }
}
