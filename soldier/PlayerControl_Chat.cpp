// The chat of a player object: the host resolves each line (slash commands into reply
// lines, ordinary lines prefixed with the sender's name) and relays it to every copy; every
// copy counts vote answers, turns replies into the sender's own notices, runs the sender's
// local toggles on the sender's device and shows what remains in the chat feed.
#include <chrono>
#include <initializer_list>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkConnection.h"
#include "frontend/MyLog.h"
#include "frontend/ServerEntityInspector.h"
#include "frontend/ServerLocalUsers.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/PlayersManager.h"
#include "soldier/ChatRules.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "world/TerrainDetailsManager.h"

namespace {
constexpr float GRASS_ON_DISTANCE = 130.f;
// Serves as the border between off and on, both for the toggle and for its notice.
constexpr float GRASS_MIN_DISTANCE = 10.f;

// Puts the marker on lines the host has worded itself. CmdSendChat strips it again before relaying
// a reply.
std::string Raw(std::string_view line) { return std::string(ChatRules::RAW) + std::string(line); }

// Compares the whole line, so a command followed by further words does not match.
bool Is(std::string_view line, std::initializer_list<std::string_view> commands) {
  for (const std::string_view command : commands)
    if (line == command) return true;
  return false;
}
}  // namespace

// Gives an empty string when this player has no client connection on the host.
std::string PlayerControl::ConnectionAddress() const {
  const NetworkConnection* connection = connectionToClient();
  return connection ? connection->address : std::string();
}

// Runs on the host in a fixed order: rate limit, escaping, command table, relay. Each later step
// relies on the earlier ones, and the check of both instances here is what lets ResolveChatCommand
// use them untested.
void PlayerControl::CmdSendChat(const std::string& _chat) {
  GameManager* match = GameManager::Instance;
  if (!match || !ServerLocalUsers::Instance) return;
  // Counted before the limit, so dropped lines are included.
  ++chatRate;
  // The host's own player speaks for the host (the vote result, the inspector's notices).
  if (!IsHostsOwnPlayer()) {
    // Only the first dropped line is answered; the following ones vanish silently, so a flood does
    // not cause a flood of replies.
    const RateWindow::Verdict verdict = chatLines_.Count(Time::realtimeAsDouble);
    if (verdict == RateWindow::Verdict::dropFirst)
      SendRpc(&PlayerControl::RpcSendChat, std::string(ChatRules::TOO_FAST));
    if (verdict != RateWindow::Verdict::accept) return;
  }
  const bool command = _chat.starts_with('/');
  // Only a line of the host's own player that carries the marker keeps its markup. All other text,
  // commands included, has its tags escaped.
  const bool hostNotice = IsHostsOwnPlayer() && !command && StringUtil::Contains(_chat, ChatRules::RAW);
  std::string line = hostNotice ? _chat : ChatRules::EscapeTags(_chat);
  if (command) line = ResolveChatCommand(std::move(line));
  // An empty result means that nothing is to be sent, as with admin codes tried past the limit.
  if (line.empty()) return;
  // Ordinary text goes out as "P7: hello" for a player named P7. RpcSendChat builds the same
  // prefix to cut it off again, so the two must stay alike.
  SendRpc(&PlayerControl::RpcSendChat, command || hostNotice ? StringUtil::Replace(line, ChatRules::RAW, "")
                                                             : _playerID + ": " + line);
}

// The host's command table, in its order; each row sees the line as the rows before left it.
std::string PlayerControl::ResolveChatCommand(std::string line) {
  GameManager& match = *GameManager::Instance;
  ServerLocalUsers& users = *ServerLocalUsers::Instance;
  // Read once for the whole table, so a sender who becomes admin through a code gains the
  // privileged rows only with the next command.
  const UserState standing = StandingOnHost();
  const bool privileged = standing == UserState::host || standing == UserState::admin;
  const std::string& sender = _playerID;
  const auto now = std::chrono::system_clock::now();
  // Set by each row that has dealt with the line. If it is still false at the end, the answer is
  // the wrong-command reply.
  bool handled = false;

  if (privileged && StringUtil::Contains(line, "/timescale ")) {
    const std::optional<float> scale = ChatRules::Timescale(line);
    // The host's time scale changes only if the value could be read; otherwise the line becomes an
    // error reply.
    if (scale) Time::timeScale = *scale;
    line = scale ? ChatRules::TimescaleLine(sender, *scale) : Raw(ChatRules::WRONG_COMMAND);
    handled = true;
  }
  // Open to everyone, since this is how a player gains the admin standing.
  if (const std::optional<int32_t> code = ChatRules::AdminCode(line)) {
    const std::string address = ConnectionAddress();
    handled = true;
    // Past the limit every further try is ignored, the right code too.
    if (users.WrongCodes(address, deviceID) > ChatRules::MAX_CODE_TRIES) return {};
    // A secret code of 0 or below switches this way in off, whatever number is typed.
    if (users.secretAdminCode > 0 && *code == users.secretAdminCode) {
      ServerLocalUsers::CreateAddUser(sender, address, deviceID, UserState::admin, "admin", now);
      Log::Info("[Server][PlayerControl] " + sender + " got admin with code.");
      line = Raw("/admin password correct");
    } else {
      Log::Info("[Server][PlayerControl] " + sender + " tried admin code.");
      // The wrong try that takes the count past the limit also enters the sender as kicked. With a
      // limit of 3 that would be the fourth, and the test above then silences the tries after it.
      if (users.CountWrongCode(address, deviceID) > ChatRules::MAX_CODE_TRIES) {
        Log::Info("[Server][PlayerControl] " + sender + " too many code tries.");
        // The host's own player is never kicked for wrong codes, though its tries are counted.
        if (!IsHostsOwnPlayer())
          ServerLocalUsers::CreateAddUser(sender, address, deviceID, UserState::kicked, "too many tries.", now);
      }
      line = Raw("/admin password wrong");
    }
  }
  if (privileged && StringUtil::Contains(line, "/inspect "))
    if (const std::optional<uint32_t> id = NumberText::ParseUInt(ChatRules::Word(line, 1))) {
      // Players are searched first and bots only if no player has the id.
      const PlayerControl* player = PlayersManager::GetPlayerById(*id);
      const NpcControl* bot = player ? nullptr : NpcManager::GetNpcById(*id);
      const std::string name = player ? player->_playerID : bot ? bot->gameObject().name : std::string();
      // OwnReply splits this at the colons: "/inspect:42:P7" gives it the id 42. The name stands
      // last, so a colon inside it cannot shift the id.
      line = player || bot ? Raw("/inspect:" + NumberText::Int(*id) + ":" + name) : Raw("/inspect not found");
      handled = true;
    }
  for (const UserState verdict : {UserState::banned, UserState::kicked}) {
    const bool ban = verdict == UserState::banned;
    if (!privileged || !StringUtil::Contains(line, ban ? "/ban " : "/kick ")) continue;
    handled = true;
    const std::string idWord = ChatRules::Word(line, 1);
    // The sender types only the part after the prefix; the full player name is put together here.
    PlayerControl* target = PlayersManager::GetPlayer(std::string(PlayersManager::PLAYER_ID_PREFIX) + idWord);
    if (!target) {
      line = Raw(ChatRules::PLAYER_NOT_FOUND);
    } else if (target->IsHostsOwnPlayer() || target->StandingOnHost() == UserState::admin) {
      line = Raw("<i>" + sender + (ban ? " tried to ban" : " tried to kick") + " the host or admin.</i>");
    } else {
      // The reason is taken from the typed line, so this has to happen before the line is replaced
      // by the reply.
      ServerLocalUsers::CreateAddUser(target->_playerID, target->ConnectionAddress(), target->deviceID, verdict,
                                      ChatRules::Reason(line, idWord), now);
      line = ban ? Raw("<color=red>" + target->_playerID + " has been banned.</color>")
                 : Raw("<i>" + sender + " kicked " + target->_playerID + "</i>");
    }
  }
  // Needs no standing, as it acts only on the sender's own soldier.
  if (line == "/kill") {
    SendRpc(&PlayerControl::RpcKillMe);
    line = Raw("<i>" + sender + " committed suicide.</i>");
    handled = true;
  }
  // The console's labels show soldiers through walls, so only the privileged may switch it.
  if (Is(line, {"/hud", "/grass"}) || (privileged && line == "/debug")) {
    // The host only passes the command back; the switch itself is made in OwnReply on the sender's
    // device.
    line = Raw(line);
    handled = true;
  }
  if (StringUtil::Contains(line, "/votekick ")) {
    // A refusal contains "failed:", the text by which OthersReply keeps it off the other devices.
    // An accepted line goes back as typed, and the sender's device then asks for the vote.
    line = myServerLifeTime < ChatRules::VOTEKICK_AFTER
               ? Raw("/votekick failed:" + ChatRules::VoteKickWait(myServerLifeTime))
               : Raw(line);
    handled = true;
  }
  // When the fly camera is not allowed, the command falls through to the wrong-command reply like
  // an unknown one.
  if (Is(line, {"/freecam", "/flycam"}) && match.allowFlyCam)
    line = Raw(line);
  else if (!handled)
    line = Raw(ChatRules::WRONG_COMMAND);
  return line;
}

// A leading slash marks a reply. The owning copy acts on it and the others filter it, while
// ordinary text is first tried as a vote answer.
void PlayerControl::RpcSendChat(const std::string& _chat) {
  GameManager* match = GameManager::Instance;
  if (!match) return;
  std::string line = _chat;
  if (line.starts_with('/')) {
    line = isOwned() ? OwnReply(line) : OthersReply(line);
  } else {
    // A vote answer is read from what the player wrote, not from the name before it.
    const std::string prefix = _playerID + ": ";
    // "P7: yes" is read as "yes". A line without the prefix, such as a notice from the host, is
    // tested whole.
    const std::string_view said = line.starts_with(prefix) ? std::string_view(line).substr(prefix.size()) : line;
    // A line counted as an answer is not shown in the feed.
    if (match->CountVoteAnswer(*this, said)) return;
  }
  match->CreateChat(this, line);
}

// What a reply line shows on the sender's own device, after the toggles it asks for.
std::string PlayerControl::OwnReply(const std::string& line) {
  GameManager& match = *GameManager::Instance;
  // Comes before the notices because a matching notice ends the method, and the inspector would
  // then not be updated.
  if (StringUtil::Contains(line, "/inspect") && (myState == UserState::host || myState == UserState::admin)) {
    const std::vector<std::string> fields = StringUtil::Split(line, ':');
    // A reply without a readable id, such as "/inspect not found", selects id 0.
    const uint32_t id = fields.size() > 1 ? NumberText::ParseUInt(fields[1]).value_or(0) : 0;
    if (ServerEntityInspector* inspector = ServerEntityInspector::Instance) {
      inspector->CheckEntities();
      inspector->InspectEntity(id);
    }
  }
  if (std::optional<std::string> notice = ChatRules::ReplyNotice(line)) return *notice;
  if (line == "/debug") {
    MyLog* console = MyLog::instance;
    // A toggle whose target does not exist on this device yields an empty line instead of a
    // notice.
    if (!console) return {};
    console->ToggleLog();
    return ChatRules::ToggleNotice(console->debug, "debug");
  }
  if (StringUtil::Contains(line, "/votekick ")) {
    // The sender's device starts the vote with its own netId, which CmdVoteKick compares on the
    // host.
    if (const std::optional<uint32_t> id = NumberText::ParseUInt(ChatRules::Word(line, 1)))
      SendCommand(&PlayerControl::CmdVoteKick, *id, netId());
    return line;
  }
  if (line == "/grass") {
    TerrainDetailsManager* grass = TerrainDetailsManager::Instance;
    if (!grass) return {};
    // Any distance from 10 upwards counts as on and is set to 0; anything below becomes 130. A
    // custom distance of 60 is therefore not restored by toggling twice.
    grass->grassViewDistance = grass->grassViewDistance < GRASS_MIN_DISTANCE ? GRASS_ON_DISTANCE : 0.f;
    return ChatRules::ToggleNotice(grass->grassViewDistance >= GRASS_MIN_DISTANCE, "grass");
  }
  if (line == "/hud") {
    PlayerHUD* hud = playerHUD.get();
    if (!hud) return {};
    hud->ToggleHud();
    // Read after the toggle, so the notice tells the new state.
    return ChatRules::ToggleNotice(hud->hudOpacity > 0.f, "HUD");
  }
  if (Is(line, {"/freecam", "/flycam"}) && match.allowFlyCam) {
    GameLibrary* library = GameLibrary::Instance;
    if (!library) return {};
    library->ToggleFreeFly();
    return ChatRules::ToggleNotice(library->IsFreeFlyCamera(), "fly camera");
  }
  return line;
}

// Other copies show only the start of a vote kick.
std::string PlayerControl::OthersReply(const std::string& line) {
  // "/votekick 12" is passed on, while a refused vote becomes an empty line.
  const bool voteKick = StringUtil::Contains(line, "/votekick ") && !StringUtil::Contains(line, "failed:");
  return voteKick ? line : std::string();
}

// The vote must carry the netId of the player object that sent it, so nobody can start one in
// another's name.
void PlayerControl::CmdVoteKick(uint32_t _id, uint32_t _by) {
  GameManager* match = GameManager::Instance;
  if (!match || !ServerLocalUsers::Instance || _by != netId()) return;
  const PlayerControl* target = PlayersManager::GetPlayerById(_id);
  if (!target) {
    Log::Info("[Server][PlayerControl] vote target not found.");
    return;
  }
  // The chat row tests only how long the sender has been on the server, so the host and admins are
  // protected from votes here.
  if (target->IsHostsOwnPlayer() || target->StandingOnHost() == UserState::admin) {
    Log::Info("[Server][PlayerControl] can't vote admin or host.");
    return;
  }
  // A new vote needs an idle timer, votes being allowed and a player who has not started one yet.
  if (match->voteKickTimer != 0.f || !match->allowVotekick || voteKicked) return;
  // Set only after all the tests, so a refused attempt does not use up the player's vote.
  voteKicked = true;
  match->SendRpc(&GameManager::RpcVoteKick, _id, _by);
}
